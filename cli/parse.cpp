// parse, parse_command: the option conventions that every command of the command line
// shares.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "cli/cli.hpp"

namespace zelbaros::cli {

// True if the option was given at least once, whatever its value.
bool Parsed::has(std::string_view name) const {
  for (const auto& [n, v] : options)
    if (n == name) return true;
  return false;
}

// Searches from the back, so the last occurrence of a repeated option wins; fallback comes back
// only when the option never appeared.
std::string Parsed::value(std::string_view name, std::string fallback) const {
  for (auto it = options.rbegin(); it != options.rend(); ++it)
    if (it->first == name) return it->second;
  return fallback;
}

// Appends positional arguments and (name, value) pairs to out in the order given, and stops at the
// first problem, returning its message.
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
      // '--name=value' splits at the first '='; without '=' the whole rest is the name, matched
      // exactly.
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      shown = "--" + name;
      for (const Option& o : accepted)
        if (o.name == name) opt = &o;
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        inline_value = true;
      }
    } else {
      // '-Cdir' is -C with the value 'dir': letters after the option letter are its value.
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
      // Flags refuse any inline value, '--quiet=1' and '-hx' alike, and are stored with an empty
      // value.
      if (inline_value) return "option '" + shown + "' takes no value";
      out.options.emplace_back(std::string(opt->name), "");
      continue;
    }
    // The next argument is taken as the value even if it starts with '-', and the loop skips over
    // it.
    if (!inline_value) {
      if (a + 1 >= args.size()) return "option '" + shown + "' needs a value (missing)";
      value = args[++a];
    }
    // Path options refuse an empty value such as '--directory='.
    if (opt->names_path && value.empty())
      return "option '" + shown + "' needs a name, not an empty one";
    out.options.emplace_back(std::string(opt->name), value);
  }
  return {};
}

// Returns -1 to go on, 0 after printing help, or the usage status after a parse error.
int parse_command(std::string_view command, const std::vector<std::string>& args,
                  std::span<const Option> accepted, const char* help, Parsed& out) {
  if (std::string e = parse(args, accepted, out); !e.empty()) return usage_error(command, e);
  if (out.has("help")) {
    std::fputs(help, stdout);
    return 0;
  }
  return -1;
}

// Names the program, or the program and command, in both the message and the hint, e.g. 'zelbaros
// sweep: ...' and then 'Try 'zelbaros sweep --help'.'.
int usage_error(std::string_view command, const std::string& message) {
  const std::string who = command.empty() ? "zelbaros" : "zelbaros " + std::string(command);
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", who.c_str(), message.c_str(), who.c_str());
  return kUsageError;
}

// Returns an empty string when dir exists, is a directory, and is readable and searchable;
// otherwise a short reason.
std::string directory_problem(const std::string& dir) {
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) return "no such directory";
  if (!std::filesystem::is_directory(dir, ec)) return "not a directory";
  if (::access(dir.c_str(), R_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

// Prints the reason with the command's name and returns false on any problem.
bool usable_directory(std::string_view command, const std::string& dir) {
  const std::string e = directory_problem(dir);
  if (e.empty()) return true;
  const std::string who = command.empty() ? "zelbaros" : "zelbaros " + std::string(command);
  std::fprintf(stderr, "%s: cannot use the case directory '%s': %s\n", who.c_str(), dir.c_str(),
               e.c_str());
  return false;
}

}  // namespace zelbaros::cli
