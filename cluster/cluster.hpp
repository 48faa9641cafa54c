// Studies on a Slurm cluster: a sweep or a batch written as a job directory
// (manifest, array script, follow-up step), one array task's share run into
// its own part file, and the parts collected into the tables of the local run.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "study/study.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::cluster {

// What a job directory holds: the work of one sweep or batch, in order, and
// how it is cut into array tasks. Written once, as JOBDIR/manifest.json; the
// tasks and collect read it (paths never pass through the script's text).
struct Manifest {
  std::string kind;                    // "sweep" or "batch"
  std::string id;                      // random, new for every job directory
  std::filesystem::path executable;    // the zelbaros that wrote it (absolute)
  std::size_t chunk = 1;               // points or cases per task
  std::string sbatch;                  // extra sbatch options, as given
  zelbaros::Search search = zelbaros::Search::Standard;  // the bearing search of every run
  bool report = false;                 // NAZWA.json and NAZWA.html beside the reports
  bool thermal = false;                // every run at its running temperature (the .OLE)
  // sweep
  bool keep = false;                   // each point's reports into the case's WYN/sweep/SPEED/
  bool continuation = false;           // each task's points one chain (study::SweepOptions)
  std::filesystem::path case_dir;      // absolute; collect writes its WYN/
  std::vector<double> speeds;          // [rev/min], in order
  // batch
  std::vector<std::string> given;                // the directories as typed
  std::vector<std::filesystem::path> cases;      // the same, absolute
  std::size_t items() const { return kind == "sweep" ? speeds.size() : cases.size(); }
  std::size_t tasks() const { return (items() + chunk - 1) / chunk; }
};

// Bounds of what a job directory may hold; a file beyond them is damaged.
constexpr std::size_t kMaxItems = 1000000;                // points or cases of one job
constexpr double kMaxSpeed = 1.0e6;                       // [rev/min]
constexpr std::size_t kMaxManifestBytes = 64u << 20;      // manifest.json
constexpr std::size_t kMaxPartItemBytes = 64u << 10;      // a part: per point or case
constexpr std::size_t kMaxFailedBytes = 64u << 10;        // a .failed file

// Reads a file of a job directory whole into `text`, when it is a regular
// file (not a link, a directory, a FIFO or a device) of at most `limit`
// bytes; never blocks. Returns an empty string or why not ("no such file",
// with `absent` set, "a directory, not a file", ...).
[[nodiscard]] std::string read_job_file(const std::filesystem::path& file, std::size_t limit, std::string& text,
                          bool& absent);

// Files of a job directory.
std::filesystem::path manifest_file(const std::filesystem::path& jobdir);
std::filesystem::path part_file(const std::filesystem::path& jobdir, std::size_t task);
std::filesystem::path failed_file(const std::filesystem::path& jobdir, std::size_t task);
std::filesystem::path snapshot_dir(const std::filesystem::path& jobdir);  // the sweep's case

// The manifest to and from JOBDIR/manifest.json. Each returns an empty string
// or why it could not (naming the file).
[[nodiscard]] std::string write_manifest(const std::filesystem::path& jobdir, const Manifest& m);
[[nodiscard]] std::string read_manifest(const std::filesystem::path& jobdir, Manifest& m);

// Text that the shell reads back as exactly `s`, whatever it holds: 'it'\''s'.
std::string shell_quoted(const std::string& s);

// Writes JOBDIR: manifest.json, job.sh (the array; task i runs
// `zelbaros KIND --task i JOBDIR`), collect.sh (the follow-up step), parts/,
// logs/, and for a sweep case/DAN/, a copy of the case's input files so that
// edits made while the job waits do not reach it. Refuses a JOBDIR that
// exists and is not empty. Returns an empty string or why not.
[[nodiscard]] std::string write_job_directory(const std::filesystem::path& jobdir, const Manifest& m,
                                const std::filesystem::path& dan);

// The array tasks named by "3", "1,4", "0-2,7" or "all", each below `tasks`,
// in increasing order, each once. Returns an empty string or why the text is
// not understood.
[[nodiscard]] std::string parse_task_list(const std::string& text, std::size_t tasks,
                            std::vector<std::size_t>& out);

// The items [first, last) of a task.
struct Share {
  std::size_t first = 0, last = 0;
};
Share task_share(const Manifest& m, std::size_t task);

// The result of one sweep point as a part carries it: every value the
// sweep's tables read, each double exactly (shortest round-trip text, a
// non-finite one as a string "nan", "-nan", "inf" or "-inf"); the outcome,
// bearings and counters as the result file writes them (report::outcome_json
// in brief, bearing_json, counters_json), statuses, stop kinds and searches
// by name. A part says its format; one of another format (the first, which
// had no such field and wrote enums as numbers) is refused, never misread.
constexpr int kPartFormat = 2;
std::string part_text(const Manifest& m, std::size_t task,
                      const std::vector<study::SweepPoint>& points);
std::string part_text(const Manifest& m, std::size_t task,
                      const std::vector<study::BatchCase>& cases);
// Reads a part back, checked value by value (a sweep's against the case's
// number of supports); an empty string, "no part" when there is none, or why
// it is not a usable part of this task of this job directory.
[[nodiscard]] std::string read_part(const std::filesystem::path& file, const Manifest& m, std::size_t task,
                      std::size_t supports, std::vector<study::SweepPoint>& points);
[[nodiscard]] std::string read_part(const std::filesystem::path& file, const Manifest& m, std::size_t task,
                      std::vector<study::BatchCase>& cases);

// Writes `text` to `file` through a temporary file renamed over it, so that
// a reader sees the old file or the whole new one, never a part of it; with
// permissions `mode` less the umask. Empty, or "cannot write FILE: reason".
[[nodiscard]] std::string write_whole(const std::filesystem::path& file, const std::string& text,
                        unsigned mode = 0666);

// Runs one task of the job directory: its points or cases, on `jobs` threads,
// into its part file (a failure into its .failed file instead). Returns the
// exit status: 0 part written (whatever the points' outcomes), 1 not. A
// batch's directory that `problem` finds unusable is refused as the local
// batch refuses it.
int run_task(const std::filesystem::path& jobdir, const Manifest& m, std::size_t task,
             unsigned jobs, std::string (*problem)(const std::string& dir));

// The parts of a job directory put together, in the manifest's order.
struct Collected {
  std::vector<study::SweepPoint> points;  // sweep
  std::vector<study::BatchCase> cases;    // batch
  std::vector<std::size_t> missing;       // tasks without a usable part
  std::vector<std::string> why;           // for each missing task: why
  double task_seconds = 0.0;              // the work of the parts, summed
};
// `supports`: the number of supports of a sweep's case.
Collected collect(const std::filesystem::path& jobdir, const Manifest& m, std::size_t supports);

// Runs `sbatch --parsable ARGS...` (found through PATH, in the environment
// of this process) and returns the job id in `id`; an empty string or why
// not (with what sbatch said).
[[nodiscard]] std::string sbatch(const std::vector<std::string>& args, std::string& id);

// Submits the job directory: the array (only `tasks` when not empty) and the
// follow-up step after it. Prints the job ids. Returns the exit status.
int submit(const std::filesystem::path& jobdir, const Manifest& m,
           const std::vector<std::size_t>& tasks);

// The task list as sbatch's --array takes it: "0-3,7".
std::string array_text(const std::vector<std::size_t>& tasks);

}  // namespace zelbaros::cluster
