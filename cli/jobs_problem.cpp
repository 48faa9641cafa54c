// jobs_problem: the value of --jobs, the number of threads of a sweep or a batch.
#include <string>

#include "cli/cli.hpp"

namespace zelbaros::cli {

std::string jobs_problem(const std::string& text, unsigned& jobs) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    return "--jobs '" + text + "' is not a whole number of threads";
  const unsigned long v = std::stoul(text);
  if (v < 1 || v > 1024) return "--jobs " + text + ": give 1 to 1024 threads";
  jobs = static_cast<unsigned>(v);
  return {};
}

}  // namespace zelbaros::cli
