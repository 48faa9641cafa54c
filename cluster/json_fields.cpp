// json_fields: the values of a job directory's JSON, each checked against its range.
#include "cluster/json_fields.hpp"

#include <cmath>

#include "study/study.hpp"

namespace zelbaros::cluster {

namespace {

// Never returns: it always throws BadField. The value is dumped with the replace handler, so
// invalid UTF-8 from a tampered file cannot throw while the message is being built. Anything
// longer than 40 characters is cut to 37 characters plus "...".
[[noreturn]] void bad(const std::string& where, const std::string& expected, const json& v) {
  std::string shown = v.dump(-1, ' ', false, json::error_handler_t::replace);
  if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  throw BadField{"field '" + where + "': " + expected + " expected, not " + shown};
}

}  // namespace

// An empty `where` is the document itself, so top-level members are named "kind", not ".kind". For
// example, at("points[2]", "seconds") gives "points[2].seconds".
std::string at(const std::string& where, const char* name) {
  return where.empty() ? name : where + "." + name;
}

std::string at(const std::string& where, std::size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

// A non-object is refused before the lookup. At the top level (empty `where`) the message names it
// "the document".
const json& field(const json& obj, const std::string& where, const char* name) {
  if (!obj.is_object())
    throw BadField{(where.empty() ? std::string("the document") : "field '" + where + "'") +
                   ": an object expected"};
  const auto it = obj.find(name);
  if (it == obj.end()) throw BadField{"field '" + at(where, name) + "' is missing"};
  return *it;
}

std::uint64_t whole(const json& v, const std::string& where, std::uint64_t lo, std::uint64_t hi) {
  const std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  // This refuses negative numbers and any floating-point value, even one like 2.0 or 2.5 that
  // falls inside [lo, hi].
  if (!v.is_number_unsigned()) bad(where, range, v);
  const std::uint64_t n = v.get<std::uint64_t>();
  if (n < lo || n > hi) bad(where, range, v);
  return n;
}

std::string text(const json& v, const std::string& where) {
  if (!v.is_string()) bad(where, "a text", v);
  return v.get<std::string>();
}

// Only these four spellings stand for non-finite values. Any other text, and any other JSON type,
// reaches bad.
double exact(const json& v, const std::string& where) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "nan") return std::nan("");
    if (s == "-nan") return -std::nan("");
    if (s == "inf") return HUGE_VAL;
    if (s == "-inf") return -HUGE_VAL;
  }
  bad(where, "a number", v);
}

double finite(const json& v, const std::string& where, double lo, double hi) {
  const double d = exact(v, where);
  // The negated test also catches NaN, since every comparison with NaN is false. Infinities fail
  // through the bounds.
  if (!(d >= lo && d <= hi))
    bad(where, "a number from " + study::number_text(lo) + " to " + study::number_text(hi), v);
  return d;
}

const json& array(const json& v, const std::string& where, std::size_t most) {
  if (!v.is_array()) bad(where, "a list", v);
  // With `most` at 0, only an empty list passes.
  if (v.size() > most) bad(where, "a list of at most " + std::to_string(most) + " elements", v);
  return v;
}

}  // namespace zelbaros::cluster
