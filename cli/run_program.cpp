// run_program: the whole command line. The first argument names the command
// when it is one of the commands below; otherwise the arguments belong to
// `run`, which computes the case of one directory.
#include <string>
#include <vector>

#include "cli/cli.hpp"

namespace cli {

namespace {

struct Command {
  std::string_view name;
  int (*fn)(const std::vector<std::string>&);
};

constexpr Command kCommands[] = {
    {"run", run_command},
    {"check", check_command},
    {"sweep", sweep_command},
    {"batch", batch_command},
    {"collect", collect_command},
    {"dynamics", dynamics_command},
};

}  // namespace

int run_program(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty()) {
    for (const Command& c : kCommands) {
      if (args.front() == c.name) {
        args.erase(args.begin());
        return c.fn(args);
      }
    }
  }
  return run_command(args);
}

}  // namespace cli
