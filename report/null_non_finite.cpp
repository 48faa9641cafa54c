// null_non_finite: JSON has no NaN or infinity; such a number becomes null and
// a note says where it was and what it was.
#include <cmath>
#include <string>
#include <vector>

#include "report/report.hpp"

namespace zelbaros::report {

namespace {

// A key as a JSON pointer token: "~" is "~0", "/" is "~1".
std::string pointer_token(const std::string& key) {
  std::string t;
  for (char ch : key) {
    if (ch == '~') t += "~0";
    else if (ch == '/') t += "~1";
    else t.push_back(ch);
  }
  return t;
}

// The walk keeps the path as a stack of keys and indices; the pointer text is
// formed only for a value that is not finite.
struct Step {
  const std::string* key;  // null: an array index
  std::size_t index;
};

using Json = nlohmann::ordered_json;

bool finite_number(const Json& j) {
  const double* v = j.get_ptr<const double*>();  // null unless a floating-point number
  return v == nullptr || std::isfinite(*v);
}

void walk(Json& j, Json& notes, const std::string& at, std::vector<Step>& path) {
  if (!finite_number(j)) {
    const double v = *j.get_ptr<const double*>();
    std::string p = at;
    for (const Step& s : path)
      p += "/" + (s.key != nullptr ? pointer_token(*s.key) : std::to_string(s.index));
    notes.push_back({{"at", p}, {"value", std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf")}});
    j = nullptr;
  } else if (Json::array_t* a = j.get_ptr<Json::array_t*>()) {
    // Most arrays hold finite numbers only: the path grows only where needed.
    for (std::size_t i = 0; i < a->size(); ++i) {
      Json& e = (*a)[i];
      if (finite_number(e) && !e.is_structured()) continue;
      path.push_back({nullptr, i});
      walk(e, notes, at, path);
      path.pop_back();
    }
  } else if (Json::object_t* o = j.get_ptr<Json::object_t*>()) {
    for (auto& [key, value] : *o) {
      if (finite_number(value) && !value.is_structured()) continue;
      path.push_back({&key, 0});
      walk(value, notes, at, path);
      path.pop_back();
    }
  }
}

}  // namespace

void null_non_finite(nlohmann::ordered_json& j, nlohmann::ordered_json& notes,
                     const std::string& at) {
  std::vector<Step> path;
  walk(j, notes, at, path);
}

}  // namespace zelbaros::report
