// Internal to textio: the parsed form of a record layout and the renderers of
// its fields. Not part of the subsystem's interface.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zelbaros::textio::detail {

// One element of a layout after repeat groups and factors are unrolled.
struct Op {
  enum class Kind { Text, Move, End, Int, Fixed, Exp, Chars } kind;
  int w = 0;         // field width, or the columns of a move; -1 for A without width
  int d = 0;         // digits after the point (F) or of the fraction (E)
  std::string text;  // literal text (Kind::Text)
};

// Parses a layout in the system's notation into its unrolled elements.
// `ok` turns false on a malformed layout (a programmer error); what could
// be parsed is returned, with a one-asterisk text in place of the bad part.
std::vector<Op> parse_layout(std::string_view layout, bool& ok);

// Parsed layouts of one channel, keyed by their text: the program writes a few
// dozen distinct layouts, some of them once per evaluation of the bearing
// search, so each is parsed once per channel. Purely a memo.
struct LayoutCache {
  std::map<std::string, std::vector<Op>, std::less<>> parsed;
  const std::vector<Op>& get(std::string_view layout);
};

// Field renderers: each returns exactly w characters (asterisks when the
// value does not fit).
std::string format_int(int value, int w);
std::string format_fixed(double value, int w, int d);
std::string format_exp(double value, int w, int d);
std::string format_chars(std::string_view value, int w);  // w < 0: the whole text

}  // namespace zelbaros::textio::detail
