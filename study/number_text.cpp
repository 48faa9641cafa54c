// number_text: the shortest round-trip text of a double, for the study tables.
#include <charconv>

#include "study/study.hpp"

namespace zelbaros::study {

std::string number_text(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;  // 64 characters hold any double
  return std::string(buf, end);
}

}  // namespace zelbaros::study
