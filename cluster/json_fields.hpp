// Reading the JSON of a job directory against its schema: every value is
// taken through one of these, which throw BadField naming the field (its
// path in the document, "points[2].bearings[0].EPS") and what was expected.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace zelbaros::cluster {

struct BadField {
  std::string what;
};

using nlohmann::json;

// The member `name` of the object `obj` found at `where`.
const json& field(const json& obj, const std::string& where, const char* name);
// `where` joined with a member or an index, as the messages name it.
std::string at(const std::string& where, const char* name);
std::string at(const std::string& where, std::size_t index);

// A whole number in [lo, hi] (2.5, -1 and "3" are refused).
std::uint64_t whole(const json& v, const std::string& where, std::uint64_t lo, std::uint64_t hi);
// A text.
std::string text(const json& v, const std::string& where);
// A text that is shown (on the console, in the tables): every byte outside
// printable ASCII other than tab and line feed comes back as '?', as the
// pages show case texts, so no control sequence of a tampered file reaches a
// terminal.
std::string shown_text(const json& v, const std::string& where);
// A double as a part holds it: a JSON number, or "nan", "inf", "-inf", "-nan".
double exact(const json& v, const std::string& where);
// The same, finite and within [lo, hi].
double finite(const json& v, const std::string& where, double lo, double hi);
// An array of at most `most` elements.
const json& array(const json& v, const std::string& where, std::size_t most);

}  // namespace zelbaros::cluster
