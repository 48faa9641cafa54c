// The command line of zelbaros: a thin layer of subcommands over the library
// (options, messages, exit status). `zelbaros [run]` computes one case.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::study {
struct SweepPoint;
struct BatchCase;
}  // namespace zelbaros::study
namespace zelbaros {
enum class Status;
enum class Search;
struct ReadResult;
}  // namespace zelbaros
namespace zelbaros::cluster {
struct Manifest;
}  // namespace zelbaros::cluster

namespace zelbaros::cli {

// Exit status of a command line that cannot be understood (sysexits EX_USAGE);
// 0, 1 and 2 keep their meaning: results written, data refused, calculation stopped.
constexpr int kUsageError = 64;

// An option a command accepts: "--name" (and "-c" when `letter` is set),
// with a value or without.
struct Option {
  std::string_view name;  // without the dashes
  char letter = 0;        // short form, 0 for none
  bool takes_value = false;
  bool names_path = false;  // its value is a file or directory name: never empty
  bool optional_value = false;  // without takes_value: --name alone, or --name=VALUE
};

struct Parsed {
  std::vector<std::pair<std::string, std::string>> options;  // in the order given
  std::vector<std::string> positional;
  bool has(std::string_view name) const;
  // The last value given for `name`, or `fallback`.
  std::string value(std::string_view name, std::string fallback = {}) const;
};

// Parses a command's arguments. Accepted forms: --name VALUE, --name=VALUE,
// -c VALUE, -cVALUE, flags --name and -c (and --name=VALUE for a flag whose
// value is optional), and "--" after which everything is positional. Returns
// an error message (empty when the arguments parse).
[[nodiscard]] std::string parse(const std::vector<std::string>& args, std::span<const Option> accepted,
                  Parsed& out);

// The start of every command: parses its arguments and prints its help
// text when --help (or -h) is among them. Returns the exit status to end with
// (0 after the help, kUsageError when the arguments do not parse), or -1 to
// go on with `out` filled.
int parse_command(std::string_view command, const std::vector<std::string>& args,
                  std::span<const Option> accepted, const char* help, Parsed& out);

// Writes "zelbaros[ COMMAND]: MESSAGE" and a hint to --help on standard error;
// returns kUsageError.
int usage_error(std::string_view command, const std::string& message);

// Checks the -C directory: empty when it can be used, else why not.
[[nodiscard]] std::string directory_problem(const std::string& dir);

// True when the case directory `dir` can be used; otherwise says why on
// standard error ("zelbaros[ COMMAND]: cannot use the case directory ...").
[[nodiscard]] bool usable_directory(std::string_view command, const std::string& dir);

// Reads a --search value ("standard" or "newton") into `search`: empty when
// understood, else why not.
[[nodiscard]] std::string search_problem(const std::string& text, zelbaros::Search& search);

// Checks a --jobs value (1 to 1024 threads) into `jobs`: empty when usable, else why not.
[[nodiscard]] std::string jobs_problem(const std::string& text, unsigned& jobs);

// The start of the studies of one case over speed (sweep, dynamics): no
// positional argument, --speed into `speeds`, --jobs into `jobs` (0: every
// processor). Returns -1 to go on, or the exit status of the usage error.
int speed_options(std::string_view command, const Parsed& p, std::vector<double>& speeds,
                  unsigned& jobs);
// Reads the case of `dir` for a study into `in`, holding the directory with
// `lock` for as long as the caller keeps it: -1 to go on, or the exit status
// after saying on standard error that the directory cannot be used, is in use
// by another run, or that the case is refused. With `thermal` the oil is read
// too, and a case without it is refused.
int read_study_case(std::string_view command, const std::string& dir,
                    std::optional<zelbaros::CaseDirectoryLock>& lock, zelbaros::ReadResult& in,
                    bool thermal = false);

// The commands; each takes the arguments after its name.
int run_command(const std::vector<std::string>& args);
int check_command(const std::vector<std::string>& args);
int sweep_command(const std::vector<std::string>& args);  // zelbaros sweep
int batch_command(const std::vector<std::string>& args);  // zelbaros batch
int collect_command(const std::vector<std::string>& args);  // zelbaros collect JOBDIR
int dynamics_command(const std::vector<std::string>& args);  // zelbaros dynamics

// The ends of the studies, each one function for the local run and collect.
// A sweep: its tables written into `wyn` (a failure said on standard error as
// "zelbaros COMMAND: ..."), then a line per point, the speeds that did not
// finish (on standard error), "N speeds: a finished, b stopped[, c refused];
// WORK" and the tables' names; returns the exit status (1 when the tables
// could not be written, else that of the worst point). A batch: a line per
// case and "N cases: a finished, b stopped, c refused; WORK"; returns the
// worst outcome. WORK says the time: "0.52 s on 2 threads", "0.52 s of work
// in 3 tasks".
int finish_sweep(std::string_view command, const std::filesystem::path& wyn,
                 const zelbaros::CaseData& data, const std::vector<study::SweepPoint>& points,
                 const std::string& work, const std::string& tag = {});
zelbaros::Status print_batch_summary(const std::vector<std::string>& given,
                                     const std::vector<study::BatchCase>& rows,
                                     const std::string& work);

// The cluster path of sweep and batch (docs/cluster.md): --slurm JOBDIR
// writes the job directory of the manifest `m` (and --submit submits it);
// --task I / --tasks LIST JOBDIR run or resubmit tasks of one.
int write_job(std::string_view kind, const Parsed& p, cluster::Manifest& m,
              const std::filesystem::path& dan);
int task_command(std::string_view kind, const Parsed& p);
// The usage problem of cluster options given to a local run, or empty.
[[nodiscard]] std::string cluster_option_problem(const Parsed& p);

// The whole command line: picks the command by its first argument.
int run_program(int argc, char** argv);

// The heat balances of a run at the running temperature on standard output,
// one line per bearing; nothing for a run without them.
void print_thermal_summary(const zelbaros::RunResult& r);

}  // namespace zelbaros::cli
