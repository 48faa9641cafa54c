// last_record: the last record of a console log that is not blank.
#include "study/study.hpp"

namespace study {

std::string last_record(const std::string& console) {
  const std::size_t end = console.find_last_not_of(" \n");
  if (end == std::string::npos) return {};
  const std::size_t nl = console.rfind('\n', end);
  const std::size_t start = nl == std::string::npos ? 0 : nl + 1;
  std::string line = console.substr(start, end + 1 - start);
  line.erase(0, line.find_first_not_of(' '));
  return line;
}

}  // namespace study
