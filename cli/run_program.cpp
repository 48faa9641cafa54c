// run_program: the whole command line. The first argument names the command
// when it is one of the commands below; otherwise the arguments belong to
// `run`, which computes the case of one directory. Options that several
// commands share (-C DIR, --quiet) may stand before the command's name, as in
// `zelbaros -C DIR check`: they are handed to the command as if written after
// it, and the command accepts or refuses them as its own.
#include <string>
#include <vector>

#include "cli/cli.hpp"

namespace zelbaros::cli {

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

// How many arguments from `a` on make one leading shared option (2 for
// "-C DIR", 1 for "-CDIR", "--directory=DIR", "--quiet"), or 0.
std::size_t shared_option(const std::vector<std::string>& args, std::size_t a) {
  const std::string& s = args[a];
  if (s == "-C" || s == "--directory") return a + 1 < args.size() ? 2 : 0;
  if (s.rfind("--directory=", 0) == 0 || (s.size() > 2 && s.rfind("-C", 0) == 0)) return 1;
  if (s == "--quiet") return 1;
  return 0;
}

}  // namespace

int run_program(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::size_t lead = 0;  // the shared options before the command's name
  while (lead < args.size())
    if (const std::size_t n = shared_option(args, lead); n != 0) {
      lead += n;
    } else {
      break;
    }
  if (lead < args.size()) {
    for (const Command& c : kCommands) {
      if (args[lead] == c.name) {
        std::vector<std::string> rest(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(lead));
        rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(lead) + 1, args.end());
        return c.fn(rest);
      }
    }
  }
  return run_command(args);
}

}  // namespace zelbaros::cli
