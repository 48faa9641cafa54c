// The options of the command line: the conventions every command follows, the
// values shared by several commands (--jobs, --search), and the start of the
// studies of one case over speed.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "cli/cli.hpp"
#include "report/report.hpp"
#include "study/study.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::cli {

// parse, parse_command: the option conventions that every command of the command line
// shares.
bool Parsed::has(std::string_view name) const {
  // True if the option was given at least once, whatever its value.
  for (const auto& [n, v] : options)
    if (n == name) return true;
  return false;
}

std::string Parsed::value(std::string_view name, std::string fallback) const {
  // Searches from the back, so a repeated option gives its last value: '-C a -C b' yields 'b'.
  // fallback is returned only when the option was never given.
  for (auto it = options.rbegin(); it != options.rend(); ++it)
    if (it->first == name) return it->second;
  return fallback;
}

// Walks args once, appending positional arguments and (name, value) pairs to out in the order
// given. Returns the first problem as a message, or an empty string.
std::string parse(const std::vector<std::string>& args, std::span<const Option> accepted,
                  Parsed& out) {
  bool only_positional = false;
  for (std::size_t a = 0; a < args.size(); ++a) {
    const std::string& arg = args[a];
    // A lone '-' and anything not starting with '-' are positional, as is everything after '--'.
    if (only_positional || arg.size() < 2 || arg[0] != '-') {
      out.positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_positional = true;
      continue;
    }
    const Option* opt = nullptr;
    std::string value;
    bool inline_value = false;
    std::string shown;  // the option as the user wrote its name
    if (arg[1] == '-') {
      const std::size_t eq = arg.find('=');
      // For '--notice=x' the name is 'notice' and the value 'x'; without '=' the whole rest is the
      // name, which must equal an accepted name exactly.
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      shown = "--" + name;
      for (const Option& o : accepted)
        if (o.name == name) opt = &o;
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        inline_value = true;
      }
    } else {
      // A short option is its first letter, and any characters after it are its value, so '-Cdir'
      // means -C with 'dir'.
      shown = arg.substr(0, 2);
      for (const Option& o : accepted)
        if (o.letter != 0 && o.letter == arg[1]) opt = &o;
      if (arg.size() > 2) {
        value = arg.substr(2);
        inline_value = true;
      }
    }
    if (opt == nullptr) return "unknown option '" + shown + "'";
    if (!opt->takes_value) {
      // A flag refuses '=value' or trailing letters unless it is marked optional_value; otherwise
      // the inline value, possibly empty, is stored.
      if (inline_value && !opt->optional_value) return "option '" + shown + "' takes no value";
      out.options.emplace_back(std::string(opt->name), value);
      continue;
    }
    // Without an inline value the next argument becomes the value even if it starts with '-', and
    // the loop skips past it.
    if (!inline_value) {
      if (a + 1 >= args.size()) return "option '" + shown + "' needs a value (missing)";
      value = args[++a];
    }
    // Options that name a path refuse an empty value, such as '--directory='.
    if (opt->names_path && value.empty())
      return "option '" + shown + "' needs a name, not an empty one";
    out.options.emplace_back(std::string(opt->name), value);
  }
  return {};
}

// Returns -1 when the command should go on, 0 after printing help, or the usage status after a
// parse error. Callers return early on status >= 0.
int parse_command(std::string_view command, const std::vector<std::string>& args,
                  std::span<const Option> accepted, const char* help, Parsed& out) {
  if (std::string e = parse(args, accepted, out); !e.empty()) return usage_error(command, e);
  if (out.has("help")) {
    std::fputs(help, stdout);
    return 0;
  }
  return -1;
}

int usage_error(std::string_view command, const std::string& message) {
  const std::string who = command.empty() ? "zelbaros" : "zelbaros " + std::string(command);
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", who.c_str(), message.c_str(), who.c_str());
  return kUsageError;
}

// Returns an empty string when dir exists, is a directory, and can be read and entered; otherwise
// it returns a short reason. Errors in the filesystem checks count as the check failing.
std::string directory_problem(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) return "no such directory";
  if (!std::filesystem::is_directory(dir, ec)) return "not a directory";
  // Read permission lets the directory be listed and execute permission lets files inside it be
  // opened; on failure the message comes from access's errno.
  if (::access(dir.c_str(), R_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

// Prints the reason to stderr with the command's name and returns false on any problem.
bool usable_directory(std::string_view command, const std::string& dir) {
  const std::string e = directory_problem(dir);
  if (e.empty()) return true;
  const std::string who = command.empty() ? "zelbaros" : "zelbaros " + std::string(command);
  std::fprintf(stderr, "%s: cannot use the case directory '%s': %s\n", who.c_str(), dir.c_str(),
               e.c_str());
  return false;
}

// jobs_problem: the value of --jobs, the number of threads of a sweep or a batch.
std::string jobs_problem(const std::string& text, unsigned& jobs) {
  // Only digits are accepted, so signs, spaces and '+' are refused before stoul sees them.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return "--jobs '" + text + "' is not a whole number of threads";
  // Digits beyond the fourth (leading zeros aside) are more than 1024.
  const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
  // Counting digits after the leading zeros keeps stoul from overflowing. '0008' gives 8, and
  // '12345' becomes 1025 and is refused. All zeros leaves an empty substring, so the prepended '0'
  // gives 0, which the range test refuses.
  const unsigned long v = text.size() - first > 4 ? 1025 : std::stoul("0" + text.substr(first));
  if (v < 1 || v > 1024) return "--jobs " + text + ": give 1 to 1024 threads";
  jobs = static_cast<unsigned>(v);
  return {};
}

// search_problem: the value of --search, shared by the commands that run cases.
std::string search_problem(const std::string& text, zelbaros::Search& search) {
  // search_named sets search from 'standard' or 'newton'; any other text is refused.
  if (!report::search_named(text, search))
    return "unknown search '" + text + "' (standard or newton)";
  return {};
}

// study_case: the start shared by the studies of one case over speed (sweep,
// dynamics): their speeds and threads, and the case read under its lock.
int speed_options(std::string_view command, const Parsed& p, std::vector<double>& speeds,
                  unsigned& jobs) {
  // Returns -1 when the speeds and jobs were read, otherwise the usage status after printing the
  // message. jobs is reset to 0 so an absent --jobs leaves 0.
  if (!p.positional.empty())
    return usage_error(command, "unexpected argument '" + p.positional[0] + "'");
  if (!p.has("speed")) return usage_error(command, "the speeds are missing (--speed)");
  if (std::string e = study::parse_speeds(p.value("speed"), speeds); !e.empty())
    return usage_error(command, e);
  jobs = 0;
  if (p.has("jobs"))
    if (std::string e = jobs_problem(p.value("jobs"), jobs); !e.empty())
      return usage_error(command, e);
  return -1;
}

// Checks the directory, takes its lock, then reads the case, returning -1 to go on or the Refused
// exit status after printing why. The lock lives in the caller's optional, so it lasts as long as
// the caller keeps it.
int read_study_case(std::string_view command, const std::string& dir,
                    std::optional<zelbaros::CaseDirectoryLock>& lock, zelbaros::ReadResult& in,
                    bool thermal) {
  const std::string name(command);
  if (!usable_directory(command, dir)) return zelbaros::exit_status(zelbaros::Status::Refused);
  // The lock is taken before reading; when in_use reports another run holding it, nothing is read.
  lock.emplace(dir);
  if (lock->in_use()) {
    std::fprintf(stderr,
                 "zelbaros %s: the case directory '%s' is in use by another run of zelbaros: "
                 "nothing was read or written\n",
                 name.c_str(), dir.c_str());
    return zelbaros::exit_status(zelbaros::Status::Refused);
  }
  in = zelbaros::read_case(dir, zelbaros::Search::Standard, thermal);
  // The refusal text may or may not end in a newline, and one is added only when missing.
  if (in.status != zelbaros::ReadStatus::Read) {
    std::fprintf(stderr, "zelbaros %s: the case in '%s' is refused:\n%s", name.c_str(), dir.c_str(),
                 in.refusal.c_str());
    if (!in.refusal.empty() && in.refusal.back() != '\n') std::fputc('\n', stderr);
    return zelbaros::exit_status(zelbaros::Status::Refused);
  }
  // --thermal needs the oil data, so a case without it is refused here, before any study starts.
  if (thermal && !in.data.oil.has_value()) {
    std::fprintf(stderr,
                 "zelbaros %s: --thermal needs the oil of the bearings: the case in '%s' has no "
                 "file DAN/%s.OLE (docs/thermal.md)\n",
                 name.c_str(), dir.c_str(), in.data.NAZWA.c_str());
    return zelbaros::exit_status(zelbaros::Status::Refused);
  }
  return -1;
}

}  // namespace zelbaros::cli
