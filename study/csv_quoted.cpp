// csv_quoted: a text field of the studies' CSV tables.
#include "study/study.hpp"

namespace zelbaros::study {

std::string csv_quoted(const std::string& s) {
  std::string q = "\"";
  for (char ch : s) {
    if (ch == '"') q += "\"\"";
    else if (ch == '\n' || ch == '\r') q += ' ';
    else q += ch;
  }
  while (q.size() > 1 && q.back() == ' ') q.pop_back();
  return q + "\"";
}

}  // namespace zelbaros::study
