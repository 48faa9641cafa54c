// shell_quoted: a text in single quotes, so that the shell reads it back unchanged.
#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

std::string shell_quoted(const std::string& s) {
  // Inside single quotes nothing is special but the closing quote itself:
  // a quote is written as quote, escaped quote, quote.
  std::string q = "'";
  for (char ch : s) {
    if (ch == '\'') q += "'\\''";
    else q += ch;
  }
  return q + "'";
}

}  // namespace zelbaros::cluster
