// The record writer: renders a layout in the system's notation with its
// values into records, and writes them to a channel.
//
// Records: a write starts with an empty record; "/" closes the current record
// (even an empty one) and starts a new one; the end of the layout closes the
// last record. A move nX only advances the column where the next characters
// go: the columns passed over become blanks once something is written after
// them, and a move still pending when the record closes is dropped.
// Values are taken in order, one per field. A field whose value is missing or
// of the wrong kind, or values left over, are programmer errors: they assert
// in a debug build; otherwise the field is filled with asterisks.
#include <cassert>

#include "textio/layout.hpp"
#include "textio/textio.hpp"

namespace zelbaros::textio {

namespace {

using detail::Op;

std::vector<Op> parse(std::string_view layout) {
  bool ok = true;
  std::vector<Op> ops = detail::parse_layout(layout, ok);
  assert(ok && "malformed record layout");
  return ops;
}

std::string mismatch(const Op& op) {
  assert(false && "value missing or of the wrong kind for its field");
  return std::string(static_cast<std::size_t>(op.w < 0 ? 1 : op.w), '*');
}

std::string field(const Op& op, const Item* v) {
  switch (op.kind) {
    case Op::Kind::Int:
      if (v != nullptr && v->kind == Item::Kind::Int) return detail::format_int(v->i, op.w);
      break;
    case Op::Kind::Fixed:
      if (v != nullptr && v->kind == Item::Kind::Real) return detail::format_fixed(v->d, op.w, op.d);
      break;
    case Op::Kind::Exp:
      if (v != nullptr && v->kind == Item::Kind::Real) return detail::format_exp(v->d, op.w, op.d);
      break;
    case Op::Kind::Chars:
      if (v != nullptr && v->kind == Item::Kind::Text) return detail::format_chars(v->s, op.w);
      break;
    default:
      break;
  }
  return mismatch(op);
}


// In: the parsed layout and its values. Returns the records (without line
// ends), at least one; stops at the end of the layout.
std::vector<std::string> render_ops(const std::vector<Op>& ops, std::span<const Item> items) {
  std::vector<std::string> records;
  std::string cur;
  std::size_t pending = 0;  // columns moved over and not yet filled
  std::size_t next = 0;     // next value
  const auto put = [&](std::string_view s) {
    if (s.empty()) return;
    cur.append(pending, ' ');
    pending = 0;
    cur.append(s);
  };
  for (const Op& op : ops) {
    switch (op.kind) {
      case Op::Kind::Text:
        put(op.text);
        break;
      case Op::Kind::Move:
        pending += static_cast<std::size_t>(op.w);
        break;
      case Op::Kind::End:
        records.push_back(std::move(cur));
        cur.clear();
        pending = 0;
        break;
      default:
        put(field(op, next < items.size() ? &items[next] : nullptr));
        ++next;
        break;
    }
  }
  records.push_back(std::move(cur));
  assert(next >= items.size() && "more values than fields in the layout");
  return records;
}

}  // namespace

const std::vector<Op>& detail::LayoutCache::get(std::string_view layout) {
  const auto it = parsed.find(layout);
  if (it != parsed.end()) return it->second;
  if (parsed.size() >= 1024) parsed.clear();  // layouts built at run time: keep it bounded
  return parsed.emplace(std::string(layout), parse(layout)).first->second;
}

std::vector<std::string> render(std::string_view layout, std::span<const Item> items) {
  return render_ops(parse(layout), items);
}

std::vector<std::string> render(std::string_view layout, std::initializer_list<Item> items) {
  return render(layout, std::span<const Item>(items.begin(), items.size()));
}

void write(Channel& out, std::string_view layout, std::span<const Item> items) {
  for (const auto& r : render_ops(out.layouts().get(layout), items)) out.record(r);
}

void write(Channel& out, std::string_view layout, std::initializer_list<Item> items) {
  write(out, layout, std::span<const Item>(items.begin(), items.size()));
}

void write_each(std::initializer_list<Channel*> outs, std::string_view layout,
                std::initializer_list<Item> items) {
  write_each(outs, layout, std::span<const Item>(items.begin(), items.size()));
}

void write_each(std::initializer_list<Channel*> outs, std::string_view layout,
                std::span<const Item> items) {
  Channel* first = nullptr;
  for (Channel* out : outs)
    if (first == nullptr) first = out;
  if (first == nullptr) return;
  const auto records =
      render_ops(first->layouts().get(layout), items);
  for (Channel* out : outs) {
    if (out == nullptr) continue;
    for (const auto& r : records) out->record(r);
  }
}

void write_text(Channel& out, std::string_view text) {
  std::string r = " ";
  r.append(text);
  out.record(r);
}

}  // namespace zelbaros::textio
