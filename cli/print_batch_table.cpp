// print_batch_table: the summary of a batch's cases on standard output, one line per case.
#include <algorithm>
#include <cstdio>

#include "cli/cli.hpp"
#include "study/study.hpp"

namespace zelbaros::cli {

// Prints a header and one row per case, adds one to counts at each case's exit status, and returns
// the worst status. given and rows must be the same length.
zelbaros::Status print_batch_table(const std::vector<std::string>& given,
                                   const std::vector<study::BatchCase>& rows,
                                   std::size_t counts[3]) {
  std::size_t width = 4;
  for (const std::string& d : given) width = std::max(width, d.size());
  // The case column is as wide as the longest given name, at least 4 to fit the heading and at
  // most 60; longer names push the row wider.
  width = std::min<std::size_t>(width, 60);
  std::printf("%-*s  %-8s  %-8s  %6s  %8s  %s\n", static_cast<int>(width), "case", "name",
              "outcome", "passes", "time [s]", "message");
  zelbaros::Status worst = zelbaros::Status::Finished;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const study::BatchCase& c = rows[i];
    worst = study::worst(worst, c.status);
    ++counts[zelbaros::exit_status(c.status)];  // finished, refused (and out of memory), stopped
    std::string msg = c.message;
    // Newlines in a message become spaces so each case stays on one line.
    for (char& ch : msg)
      if (ch == '\n') ch = ' ';
    std::printf("%-*s  %-8s  %-8s  %6d  %8.3f  %s\n", static_cast<int>(width), given[i].c_str(),
                c.NAZWA.c_str(), zelbaros::status_name(c.status), c.passes, c.seconds, msg.c_str());
  }
  return worst;
}

}  // namespace zelbaros::cli
