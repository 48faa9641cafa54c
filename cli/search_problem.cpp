// search_problem: the value of --search, shared by the commands that run cases.
#include "cli/cli.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::cli {

std::string search_problem(const std::string& text, zelbaros::Search& search) {
  if (text == "newton") {
    search = zelbaros::Search::Newton;
  } else if (text == "standard") {
    search = zelbaros::Search::Standard;
  } else {
    return "unknown search '" + text + "' (standard or newton)";
  }
  return {};
}

}  // namespace zelbaros::cli
