// fuzz_write: the record writer on any layout and values. The input is a
// layout text, a NUL byte, then values (8 bytes each: a double, or an int or a
// short text by the field met). A layout that parses is rendered; nothing may
// crash, and no record may outgrow the writer's bound.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "textio/layout.hpp"
#include "textio/textio.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = all.find('\0');
  const std::string_view layout = all.substr(0, nul);
  bool ok = true;
  const std::vector<zelbaros::textio::detail::Op> ops = zelbaros::textio::detail::parse_layout(layout, ok);
  if (!ok) return 0;

  // One value per field, of the field's kind, so that the writer's own
  // checks of the program's literal layouts are not what is tested here.
  std::string_view rest = nul == std::string_view::npos ? std::string_view() : all.substr(nul + 1);
  std::vector<std::string> texts;
  texts.reserve(ops.size());
  std::vector<zelbaros::textio::Item> items;
  for (const zelbaros::textio::detail::Op& op : ops) {
    std::uint64_t bits = 0;
    if (!rest.empty()) std::memcpy(&bits, rest.data(), std::min<std::size_t>(8, rest.size()));
    rest.remove_prefix(std::min<std::size_t>(8, rest.size()));
    switch (op.kind) {
      case zelbaros::textio::detail::Op::Kind::Int:
        items.emplace_back(static_cast<int>(bits));
        break;
      case zelbaros::textio::detail::Op::Kind::Fixed:
      case zelbaros::textio::detail::Op::Kind::Exp: {
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        items.emplace_back(v);
        break;
      }
      case zelbaros::textio::detail::Op::Kind::Chars:
        texts.emplace_back(reinterpret_cast<const char*>(&bits), 8);
        items.emplace_back(std::string_view(texts.back()));
        break;
      default:
        break;
    }
  }
  std::size_t total = 0;
  for (const std::string& r : zelbaros::textio::render(layout, items)) total += r.size();
  if (total > 2000000) __builtin_trap();
  return 0;
}
