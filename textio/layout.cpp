// Parses a record layout in the system's notation into a flat list of
// elements: literal text "..." (a doubled "" inside stands for one quote),
// moves nX, record ends /, fields Iw, Fw.d, Ew.d, Aw and A, repeat factors
// before a field (3A1) and repeat groups n(...), nested to any depth.
// Elements are separated by commas; a slash needs none; blanks outside
// quotes are ignored. Repeats are unrolled, and neighbouring texts and
// neighbouring moves are merged, so 80("*") becomes one text of 80 stars.
// In: the layout. Out: the elements, and ok = false when the layout is
// malformed (parsing stops there and a one-star text marks the spot).
#include <cctype>
#include <string>

#include "textio/layout.hpp"

namespace zelbaros::textio::detail {

namespace {

constexpr long kMaxCount = 100000;     // a repeat count or width beyond this is a typo
constexpr std::size_t kMaxOps = 100000;  // unrolled elements of one layout
constexpr int kMaxDepth = 16;          // nesting of repeat groups
// Characters that the unrolled layout can write (texts, moves and field
// widths together): merged texts and nested repeats cannot build a larger one.
constexpr std::size_t kMaxChars = 1000000;

class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::vector<Op> run(bool& ok) {
    std::vector<Op> ops;
    list(ops, 0);
    if (ok_ && pos_ < s_.size()) fail(ops);  // a ')' without its '('
    ok = ok_;
    return ops;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
  bool ok_ = true;
  std::size_t chars_ = 0;  // characters of the elements emitted so far

  void skip_blanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  char peek() {
    skip_blanks();
    return pos_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[pos_]))) : '\0';
  }
  bool digit() { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; }

  // An unsigned number; -1 when there are no digits or it is absurdly large.
  long number() {
    skip_blanks();
    if (!digit()) return -1;
    long n = 0;
    while (digit()) {
      n = n * 10 + (s_[pos_++] - '0');
      if (n > kMaxCount) return -1;
    }
    return n;
  }

  void fail(std::vector<Op>& ops) {
    if (!ok_) return;
    ok_ = false;
    emit(ops, Op{Op::Kind::Text, 0, 0, "*"});
    pos_ = s_.size();
  }

  // Appends an element, merging it with a preceding text or move of its kind.
  void emit(std::vector<Op>& ops, const Op& op) {
    const std::size_t size = op.text.size() + static_cast<std::size_t>(op.w < 0 ? 0 : op.w);
    if (size > kMaxChars - chars_) {
      ok_ = false;
      return;
    }
    chars_ += size;
    if (!ops.empty() && ops.back().kind == op.kind) {
      if (op.kind == Op::Kind::Text) {
        ops.back().text += op.text;
        return;
      }
      if (op.kind == Op::Kind::Move) {
        if (ops.back().w > kMaxCount - op.w) {
          ok_ = false;
          return;
        }
        ops.back().w += op.w;
        return;
      }
    }
    if (ops.size() >= kMaxOps) {
      ok_ = false;
      return;
    }
    ops.push_back(op);
  }

  // Elements up to the end of the layout (depth 0) or the closing ')'.
  void list(std::vector<Op>& ops, int depth) {
    while (ok_) {
      const char c = peek();
      if (c == '\0') {
        if (depth > 0) fail(ops);  // unclosed group
        return;
      }
      if (c == ')') {
        if (depth == 0) return;  // run() reports it
        ++pos_;
        return;
      }
      if (c == ',') {
        ++pos_;
        continue;
      }
      if (c == '/') {
        ++pos_;
        emit(ops, Op{Op::Kind::End, 0, 0, {}});
        continue;
      }
      if (c == '"') {
        literal(ops);
        continue;
      }
      long count = 1;
      if (digit()) count = number();
      if (count < 0) return fail(ops);
      const char k = peek();
      if (k == 'X') {
        ++pos_;
        emit(ops, Op{Op::Kind::Move, static_cast<int>(count), 0, {}});
        continue;
      }
      if (k == '(') {
        if (depth + 1 > kMaxDepth) return fail(ops);
        ++pos_;
        std::vector<Op> body;
        list(body, depth + 1);
        for (long r = 0; r < count && ok_; ++r)
          for (const Op& op : body) emit(ops, op);
        continue;
      }
      Op f{};
      if (!field(f)) return fail(ops);
      for (long r = 0; r < count && ok_; ++r) emit(ops, f);
    }
  }

  // "text" with "" standing for one quote.
  void literal(std::vector<Op>& ops) {
    ++pos_;  // opening quote
    Op t{Op::Kind::Text, 0, 0, {}};
    for (;;) {
      if (pos_ >= s_.size()) return fail(ops);  // unterminated
      const char c = s_[pos_++];
      if (c == '"') {
        if (pos_ < s_.size() && s_[pos_] == '"') {
          t.text += '"';
          ++pos_;
          continue;
        }
        break;
      }
      t.text += c;
    }
    if (!t.text.empty()) emit(ops, t);
  }

  // Iw, Fw.d, Ew.d, Aw or A.
  bool field(Op& f) {
    const char k = peek();
    if (k != 'I' && k != 'F' && k != 'E' && k != 'A') return false;
    ++pos_;
    if (k == 'A') {
      f.kind = Op::Kind::Chars;
      skip_blanks();
      f.w = digit() ? static_cast<int>(number()) : -1;
      return f.w != 0;
    }
    const long w = number();
    if (w <= 0) return false;
    f.w = static_cast<int>(w);
    if (k == 'I') {
      f.kind = Op::Kind::Int;
      return true;
    }
    f.kind = (k == 'F') ? Op::Kind::Fixed : Op::Kind::Exp;
    if (peek() != '.') return false;
    ++pos_;
    const long d = number();
    if (d < 0) return false;
    f.d = static_cast<int>(d);
    return true;
  }
};

}  // namespace

std::vector<Op> parse_layout(std::string_view layout, bool& ok) {
  return Parser(layout).run(ok);
}

}  // namespace zelbaros::textio::detail
