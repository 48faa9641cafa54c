// The speeds of a study: the list given on the command line, a point's folder
// name, rad/s of rev/min, and the speeds that did not finish as one line.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string_view>

#include "study/study.hpp"

namespace zelbaros::study {

// parse_speeds: the speeds of a sweep from FROM:TO:STEP or a comma list.
namespace {

constexpr std::size_t kMaxPoints = 100000;  // a step so small is surely a typing error
// Far above any shaft; the tables and the page draw speeds up to this.
constexpr double kMaxSpeed = 1.0e6;
const std::string kRange = "must be above 0 and at most 1000000 rev/min";

bool number(std::string_view t, double& v) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (t.empty()) return false;
  if (t.front() == '+') t.remove_prefix(1);
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && end == t.data() + t.size() && std::isfinite(v);
}

// A speed given twice would have two points writing one folder of reports.
std::string repeated(const std::vector<double>& speeds) {
  std::vector<double> sorted = speeds;
  std::sort(sorted.begin(), sorted.end());
  const auto it = std::adjacent_find(sorted.begin(), sorted.end());
  if (it == sorted.end()) return {};
  return "speed " + speed_label(*it) + " is given twice";
}

}  // namespace

std::string parse_speeds(const std::string& text, std::vector<double>& speeds) {
  speeds.clear();
  const std::string_view t = text;
  if (t.find(':') != std::string_view::npos) {
    const std::size_t a = t.find(':');
    const std::size_t b = t.find(':', a + 1);
    if (b == std::string_view::npos || t.find(':', b + 1) != std::string_view::npos)
      return "speed range '" + text + "' is not FROM:TO:STEP";
    double from = 0.0, to = 0.0, step = 0.0;
    if (!number(t.substr(0, a), from) || !number(t.substr(a + 1, b - a - 1), to) ||
        !number(t.substr(b + 1), step))
      return "speed range '" + text + "' is not FROM:TO:STEP (three numbers)";
    if (from <= 0.0) return "speed range '" + text + "': FROM must be above 0 rev/min";
    if (to < from) return "speed range '" + text + "': TO is below FROM";
    if (to > kMaxSpeed) return "speed range '" + text + "': TO " + kRange;
    if (step <= 0.0) return "speed range '" + text + "': STEP must be above 0";
    // A TO that is a whole number of steps away counts despite rounding.
    const double steps = (to - from) / step;
    if (steps + 1.0 > double(kMaxPoints))
      return "speed range '" + text + "' gives more than " + std::to_string(kMaxPoints) +
             " speeds";
    const std::size_t n = static_cast<std::size_t>(std::floor(steps + 1.0e-9)) + 1;
    for (std::size_t i = 0; i < n; ++i) speeds.push_back(from + double(i) * step);
    return repeated(speeds);
  }
  std::size_t pos = 0;
  for (;;) {
    const std::size_t comma = t.find(',', pos);
    const std::string_view item =
        t.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    double v = 0.0;
    if (!number(item, v)) return "speed '" + std::string(item) + "' is not a number";
    if (!(v > 0.0 && v <= kMaxSpeed)) return "speed '" + std::string(item) + "' " + kRange;
    speeds.push_back(v);
    if (speeds.size() > kMaxPoints)
      return "more than " + std::to_string(kMaxPoints) + " speeds";
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return repeated(speeds);
}

// speed_label: the name of a sweep point's folder: the speed as the shortest text that reads back.
std::string speed_label(double OBR) { return number_text(OBR); }

// angular_speed: rad/s of a shaft speed in rev/min, formed as the bearing scales form it.
double angular_speed(double OBR) {
  const double PI = 4.0 * std::atan(1.0);
  return PI * OBR / 30.0;
}

// stopped_speeds: the speeds of a sweep that did not finish, as one line of text.
std::string stopped_speeds(const std::vector<SweepPoint>& points) {
  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return points[a].OBR < points[b].OBR; });
  auto stopped = [&](std::size_t k) {
    return points[order[k]].result.status != zelbaros::Status::Finished;
  };
  std::string s;
  for (std::size_t k = 0; k < order.size();) {
    if (!stopped(k)) {
      ++k;
      continue;
    }
    std::size_t e = k;  // the run of neighbours that all stopped: k .. e
    while (e + 1 < order.size() && stopped(e + 1)) ++e;
    if (!s.empty()) s += ", ";
    if (e - k + 1 >= 3) {
      s += speed_label(points[order[k]].OBR) + " ... " + speed_label(points[order[e]].OBR) + " (" +
           std::to_string(e - k + 1) + " speeds)";
    } else {
      for (std::size_t i = k; i <= e; ++i)
        s += (i > k ? ", " : "") + speed_label(points[order[i]].OBR);
    }
    k = e + 1;
  }
  return s;
}

}  // namespace zelbaros::study
