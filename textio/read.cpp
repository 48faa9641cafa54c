// Placeholder: the free-format reader.
#include "textio/textio.hpp"
namespace textio {
std::string read_text(Input& in, std::size_t n) {
  std::string_view l;
  if (!in.next_line(l)) throw RunEnd{1};
  std::string s(l.substr(0, n));
  s.resize(n, ' ');
  return s;
}
void skip_lines(Input& in, int k) {
  for (int i = 0; i < k; ++i) read_text(in);
}
void read_targets(Input&, std::span<const Target>) {}
}  // namespace textio
