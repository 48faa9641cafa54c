// Placeholder: the record writer.
#include "textio/textio.hpp"
namespace textio {
std::vector<std::string> render(std::string_view, std::span<const Item>) { return {}; }
std::vector<std::string> render(std::string_view layout, std::initializer_list<Item> items) {
  return render(layout, std::span<const Item>(items.begin(), items.size()));
}
void write(Channel& out, std::string_view layout, std::span<const Item> items) {
  for (const auto& r : render(layout, items)) out.record(r);
}
void write(Channel& out, std::string_view layout, std::initializer_list<Item> items) {
  write(out, layout, std::span<const Item>(items.begin(), items.size()));
}
void write_text(Channel& out, std::string_view text) {
  std::string r = " ";
  r.append(text);
  out.record(r);
}
}  // namespace textio
