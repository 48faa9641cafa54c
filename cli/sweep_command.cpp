// sweep_command: `zelbaros sweep --speed FROM:TO:STEP|LIST [-C DIR] [--jobs N] [--keep] ...`:
// the case of a directory at many speeds on several threads, with its tables and page.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "cluster/cluster.hpp"
#include "study/study.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::cli {

namespace {

// kHelp is handed to parse_command together with kOptions; an option described here also needs its
// entry in kOptions.
constexpr const char* kHelp =
    "Usage: zelbaros sweep --speed FROM:TO:STEP [-C DIR] [--jobs N] [--keep] [--report]\n"
    "                      [--search standard|newton] [--continuation] [--thermal]\n"
    "       zelbaros sweep --speed S1,S2,... ...\n"
    "\n"
    "Runs the case of DIR (the working directory unless given) at every speed\n"
    "[rev/min]: each point is a full run from the case's own start positions,\n"
    "exactly as a run of the case with that speed in its .WIR file (unless\n"
    "--continuation). The points run in parallel; a point that stops is recorded\n"
    "and the others go on, and the speeds that stopped are listed on standard\n"
    "error at the end.\n"
    "\n"
    "Writes into DIR/WYN/:\n"
    "  NAZWA.sweep.csv    one row per speed and support: speed, outcome, journal\n"
    "                     position, load, friction power, flow, peak pressure,\n"
    "                     minimum film, kxx kxy kyx kyy cxx cxy cyx cyy, frequency\n"
    "  NAZWA.sweep.json   the same, with the stop messages\n"
    "  NAZWA.sweep.html   per support against speed: coefficients, eccentricity,\n"
    "                     attitude, minimum film, friction, flow, load, and the\n"
    "                     journal-centre locus; stopped speeds marked as gaps\n"
    "Coefficients are in SI units for the force on the journal F = -K x - C xdot,\n"
    "x horizontal, y vertical upward, the shaft turning from x towards y\n"
    "(counter-clockwise seen with x to the right and y up); with IGAF = 2 also\n"
    "the support structure, housing_kxx ... housing_cyy, in series with the film\n"
    "(docs/sweeps.md).\n"
    "\n"
    "Options:\n"
    "  --speed FROM:TO:STEP  speeds FROM, FROM+STEP, ... up to TO [rev/min]\n"
    "  --speed S1,S2,...     the listed speeds [rev/min], each once\n"
    "  -C DIR, -CDIR         the case directory (holding DAN/ and WYN/)\n"
    "  --jobs N              threads (default: the processors available)\n"
    "  --keep                also each point's fixed-format reports and console log\n"
    "                        in WYN/sweep/SPEED/\n"
    "  --report              also each point's NAZWA.json and NAZWA.html in\n"
    "                        WYN/sweep/SPEED/ (implies --keep)\n"
    "  --search standard|newton\n"
    "                        the bearing search of every point (as `zelbaros run`)\n"
    "  --continuation        start each point from the journal positions of the last\n"
    "                        finished point before it, in the order of the speeds,\n"
    "                        instead of the case's own: the points then run one after\n"
    "                        another on one thread (--jobs does not change them), and\n"
    "                        their results may differ from single runs\n"
    "  --tag NAME            write WYN/NAZWA.NAME.sweep.* (letters, digits, '-', '_'),\n"
    "                        so that sweeps of one case do not replace each other\n"
    "  --thermal             every point at its running temperature (as `zelbaros run\n"
    "                        --thermal`, docs/thermal.md); the tables then also give\n"
    "                        T_eff_C, T_out_C, viscosity_Pa_s, supply_flow_m3_per_s\n"
    "  -h, --help            this text\n"
    "\n"
    "On a Slurm cluster (docs/cluster.md):\n"
    "  --slurm JOBDIR        write the job directory JOBDIR (an array job) instead\n"
    "                        of running; `zelbaros collect JOBDIR` then writes the tables\n"
    "  --chunk K             speeds per array task (default 1)\n"
    "  --sbatch \"OPTIONS\"    extra sbatch options for the job (partition, time, ...)\n"
    "  --submit              also submit it with sbatch and print the job id\n"
    "  --task I JOBDIR       run array task I of JOBDIR here (what the job script does)\n"
    "  --tasks LIST JOBDIR   run the tasks LIST (\"2,5-7\" or \"all\") here, or with\n"
    "                        --submit submit them again\n"
    "The tasks apply --search, --keep, --report, --continuation and --thermal as given (each\n"
    "task's points one chain).\n"
    "\n"
    "A progress line is shown on standard error when it is a terminal; a summary\n"
    "of the points is printed at the end.\n"
    "Exit status: 0 every point finished, 2 some points stopped, 1 case data\n"
    "refused or a table could not be written, 64 command line not understood.\n";

// Each entry gives the long name, the short letter (0 for none) and whether the option takes a
// value, as `keep` (false) and `speed` (true) show.
constexpr Option kOptions[] = {
    {"directory", 'C', true, true}, {"speed", 0, true}, {"jobs", 0, true},
    {"keep", 0, false},       {"help", 'h', false},
    {"slurm", 0, true, true},       {"chunk", 0, true},      {"sbatch", 0, true},
    {"submit", 0, false},     {"task", 0, true},       {"tasks", 0, true},
    {"search", 0, true},      {"report", 0, false},    {"continuation", 0, false},
    {"tag", 0, true},
    {"thermal", 0, false},
};

}  // namespace

// Returns an exit status: parse_command's own, a usage error, task_command's, write_job's, or
// finish_sweep's for a local sweep.
int sweep_command(const std::vector<std::string>& args) {
  constexpr const char* kName = "sweep";
  Parsed p;
  // A status of 0 or more means parse_command has already dealt with the command (help or a
  // mistake); a negative one means go on.
  if (const int status = parse_command(kName, args, kOptions, kHelp, p); status >= 0)
    return status;
  if (std::string e = cluster_option_problem(p); !e.empty()) return usage_error(kName, e);
  // --task and --tasks leave the local sweep before --speed and the case directory are looked at:
  // the job directory's manifest already holds them.
  if (p.has("task") || p.has("tasks")) return task_command(kName, p);
  std::vector<double> speeds;
  unsigned jobs = 0;
  // speed_options also refuses any positional argument, since a sweep takes only options.
  if (const int status = speed_options(kName, p, speeds, jobs); status >= 0) return status;
  zelbaros::Search search = zelbaros::Search::Standard;
  if (std::string e = search_problem(p.value("search", "standard"), search); !e.empty())
    return usage_error(kName, e);
  const std::string tag = p.value("tag", "");
  // An empty tag, the default, keeps the names NAZWA.sweep.*; a given tag is refused with --slurm
  // because collect writes only the untagged names.
  if (p.has("tag")) {
    if (std::string e = study::tag_problem(tag); !e.empty()) return usage_error(kName, e);
    if (p.has("slurm"))
      return usage_error(kName, "--tag is not taken with --slurm (collect writes NAZWA.sweep.*)");
  }
  // --report implies --keep, as the help text promises.
  const bool keep = p.has("keep") || p.has("report");
  const std::string dir = p.value("directory", ".");

  // 1. The case directory, for this sweep alone; the case, read once.
  std::optional<zelbaros::CaseDirectoryLock> lock;
  zelbaros::ReadResult in;
  const bool thermal = p.has("thermal");
  // The lock lives in this function's scope and is held through the points and the tables, not
  // only while the case is read.
  if (const int status = read_study_case(kName, dir, lock, in, thermal); status >= 0)
    return status;
  const zelbaros::CaseData& data = in.data;
  // With --slurm nothing runs here: the manifest records every setting of the points, with the
  // case directory made absolute so that a task started elsewhere finds it, and write_job is given
  // DAN for the job directory.
  if (p.has("slurm")) {
    cluster::Manifest m;
    m.case_dir = std::filesystem::absolute(dir).lexically_normal();
    m.speeds = speeds;
    m.search = search;
    m.report = p.has("report");
    m.keep = keep;
    m.continuation = p.has("continuation");
    m.thermal = thermal;
    return write_job(kName, p, m, std::filesystem::path(dir) / "DAN");
  }
  const std::filesystem::path wyn = std::filesystem::path(dir) / "WYN";
  std::error_code ec;
  // A failure to create WYN is not checked here (`ec` is never read); a table that then cannot be
  // written is reported by finish_sweep.
  std::filesystem::create_directories(wyn, ec);

  // 2. The points.
  study::SweepOptions opt;
  opt.jobs = jobs;
  // Only with --keep or --report does each point get a directory under WYN/sweep.
  if (keep) opt.keep = wyn / "sweep";
  opt.search = search;
  opt.report = p.has("report");
  opt.continuation = p.has("continuation");
  opt.thermal = thermal;
  const double t0 = study::now_seconds();
  std::vector<study::SweepPoint> points;
  {
    study::Progress progress(stderr, "sweep", speeds.size());
    opt.progress = &progress;
    points = study::sweep(data, speeds, opt);
  }
  const double elapsed = study::now_seconds() - t0;

  // 3. The tables, the page and the summary.
  const unsigned threads =
      opt.continuation ? 1u
                       : static_cast<unsigned>(std::min<std::size_t>(
                             jobs == 0 ? study::available_cores() : jobs, points.size()));
  char work[64];
  // snprintf cuts a text longer than the 64 bytes instead of writing past them.
  std::snprintf(work, sizeof work, "%.2f s on %u threads", elapsed, threads);
  return finish_sweep(kName, wyn, data, points, work, tag);
}

}  // namespace zelbaros::cli
