// parse_task_list: "all", "3", "1,4", "0-2,7": the array tasks to run again.
#include <algorithm>
#include <charconv>

#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

namespace {

// At most 9 digits, so from_chars cannot overflow. The end check refuses trailing characters such
// as "3x". An empty item, a sign or a space is refused as well.
bool number(std::string_view s, std::size_t& v) {
  if (s.empty() || s.size() > 9) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::string parse_task_list(const std::string& text, std::size_t tasks,
                            std::vector<std::size_t>& out) {
  out.clear();
  // "all" is accepted even when the job has 0 tasks, giving an empty list before the check below.
  if (text == "all") {
    for (std::size_t i = 0; i < tasks; ++i) out.push_back(i);
    return {};
  }
  if (tasks == 0) return "the job has no tasks";
  std::string_view rest = text;
  if (rest.empty()) return "the task list is empty";
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const std::size_t dash = item.find('-');
    std::size_t a = 0, b = 0;
    // Without a dash, the item is one number and `b` is set to `a`. With a dash, both halves must
    // be numbers with b ≥ a, so "-3" and "5-2" are refused. "2-5-7" is refused too, because its
    // right half, "5-7", is not a number.
    if (dash == std::string_view::npos ? !number(item, a) || !number(item, b = a)
                                       : !number(item.substr(0, dash), a) ||
                                             !number(item.substr(dash + 1), b) || b < a)
      return "'" + std::string(item) + "' in the task list '" + text +
             "' is not a task number or a range FROM-TO";
    // Only `b` needs this check, since `a` ≤ `b`.
    if (b >= tasks)
      return "task " + std::to_string(b) + " does not exist: the job has tasks 0 to " +
             std::to_string(tasks - 1);
    for (std::size_t i = a; i <= b; ++i) out.push_back(i);
    if (comma == std::string_view::npos) break;
    // A trailing comma, as in "1,", leaves an empty item, which the next pass refuses.
    rest = rest.substr(comma + 1);
  }
  // Overlaps are merged: "0-2,7" yields 0,1,2,7, and "1-3,2" yields 1,2,3 once sorted and made
  // unique.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return {};
}

}  // namespace zelbaros::cluster
