// batch_command: `zelbaros batch DIR... [--jobs N] [--search S] [--report]`: many case directories on
// several threads, each written as a single run would write it, with a summary.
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

constexpr const char* kHelp =
    "Usage: zelbaros batch DIR... [--jobs N] [--out OUTDIR] [--search standard|newton]\n"
    "                      [--report] [--thermal]\n"
    "\n"
    "Computes the case of every directory DIR (each holding DAN/ and WYN/), several\n"
    "at a time. Each case writes its WYN/ exactly as `zelbaros -C DIR` would; its\n"
    "console log goes to DIR/WYN/NAZWA.LOG instead of the terminal (a case whose\n"
    "name cannot be read has no log; its message is in the summary).\n"
    "\n"
    "Beside them it writes the comparison of all cases into OUTDIR (default: the\n"
    "working directory), one row per case and bearing:\n"
    "  batch_comparison.csv   case, name, outcome, speed_rpm, support, node,\n"
    "                         eccentricity_ratio, attitude_deg, min_film_m, HLIM_m,\n"
    "                         peak_pressure_Pa, friction_power_W, flow_m3_per_s,\n"
    "                         load_x_N, load_y_N, kxx_N_per_m ... cyy_N_s_per_m, message\n"
    "  batch_comparison.html  the same as a page\n"
    "Coefficients as in the sweep table: F = -K x - C xdot on the journal, x\n"
    "horizontal, y vertical upward, the shaft turning from x towards y\n"
    "(docs/sweeps.md). A case without results has one row with its message.\n"
    "\n"
    "Options:\n"
    "  --jobs N      threads (default: the processors available)\n"
    "  --search standard|newton\n"
    "                the bearing search of every case (as `zelbaros run`)\n"
    "  --report      also WYN/NAZWA.json and WYN/NAZWA.html of every case\n"
    "  --thermal     every case at its running temperature, with the oil of its\n"
    "                DAN/NAZWA.OLE (as `zelbaros run --thermal`, docs/thermal.md)\n"
    "  --out OUTDIR  where the comparison goes (created, when missing, before the\n"
    "                cases run)\n"
    "  --            end of options (for directories starting with '-')\n"
    "  -h, --help    this text\n"
    "\n"
    "On a Slurm cluster (docs/cluster.md):\n"
    "  --slurm JOBDIR        write the job directory JOBDIR (an array job) instead\n"
    "                        of running; `zelbaros collect JOBDIR` prints the summary\n"
    "  --chunk K             cases per array task (default 1)\n"
    "  --sbatch \"OPTIONS\"    extra sbatch options for the job (partition, time, ...)\n"
    "  --submit              also submit it with sbatch and print the job id\n"
    "  --task I JOBDIR       run array task I of JOBDIR here (what the job script does)\n"
    "  --tasks LIST JOBDIR   run the tasks LIST (\"2,5-7\" or \"all\") here, or with\n"
    "                        --submit submit them again\n"
    "\n"
    "A progress line is shown on standard error when it is a terminal; a summary\n"
    "(case, outcome, passes, time) is printed at the end.\n"
    "Exit status: the worst of the cases: 1 when a case was refused (or the\n"
    "comparison could not be written), else 2 when a calculation stopped, else 0;\n"
    "64 command line not understood.\n";

constexpr Option kOptions[] = {
    {"jobs", 0, true},
    {"out", 0, true, true},
    {"help", 'h', false},
    {"slurm", 0, true, true}, {"chunk", 0, true}, {"sbatch", 0, true},
    {"submit", 0, false}, {"task", 0, true}, {"tasks", 0, true},
    {"search", 0, true}, {"report", 0, false}, {"thermal", 0, false},
};

}  // namespace

int batch_command(const std::vector<std::string>& args) {
  constexpr const char* kName = "batch";
  Parsed p;
  // A non-negative status from parse_command ends the command at once with that status; only a
  // negative one means p now holds the parsed options and positional arguments.
  if (const int status = parse_command(kName, args, kOptions, kHelp, p); status >= 0)
    return status;
  if (std::string e = cluster_option_problem(p); !e.empty()) return usage_error(kName, e);
  if (p.has("out") && (p.has("slurm") || p.has("task") || p.has("tasks")))
    return usage_error(kName, "--out belongs to a batch run here, not on a cluster");
  // Cluster tasks are sent to task_command before the checks on case directories below, so none of
  // those checks applies to them.
  if (p.has("task") || p.has("tasks")) return task_command(kName, p);
  if (p.positional.empty()) return usage_error(kName, "no case directory given");
  for (const std::string& d : p.positional)
    if (d.empty()) return usage_error(kName, "a case directory has an empty name");
  // Zero stands for no --jobs given. It is passed on as 0 to study::batch, and for the summary
  // line it is replaced by the available cores.
  unsigned jobs = 0;
  if (p.has("jobs"))
    if (std::string e = jobs_problem(p.value("jobs"), jobs); !e.empty())
      return usage_error(kName, e);

  study::BatchOptions options;
  options.report = p.has("report");
  options.thermal = p.has("thermal");
  // Without --search the standard search is used; an unknown name ends the command as a usage
  // error before anything is read.
  if (std::string e = search_problem(p.value("search", "standard"), options.search); !e.empty())
    return usage_error(kName, e);

  // The same directory twice would have two threads writing one WYN/.
  auto same_place = [](const std::string& a, const std::string& b) {
    // Each name is made absolute and then resolved as far as it exists, so spellings such as 'a',
    // './a' and 'a/' compare as one place. The error code is not looked at.
    auto key = [](const std::string& d) {
      std::error_code ec;
      std::filesystem::path q = std::filesystem::weakly_canonical(std::filesystem::absolute(d), ec);
      return q.has_filename() ? q : q.parent_path();  // "a/" is "a"
    };
    return key(a) == key(b);
  };
  // Each pair is compared once (j below i), and the message names the later of the two spellings.
  for (std::size_t i = 0; i < p.positional.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      if (same_place(p.positional[i], p.positional[j]))
        return usage_error(kName, "the case directory '" + p.positional[i] + "' is given twice");
    }

  // With --slurm nothing runs here: the job directory is written and its status returned. The
  // cases are stored as absolute, normalised paths, while 'given' keeps the names as they were
  // typed.
  if (p.has("slurm")) {
    cluster::Manifest m;
    m.given = p.positional;
    m.search = options.search;
    m.report = options.report;
    m.thermal = options.thermal;
    for (const std::string& d : p.positional)
      m.cases.push_back(std::filesystem::absolute(d).lexically_normal());
    return write_job(kName, p, m, {});
  }

  // The place of the comparison, made before any case runs: a name that
  // cannot be a directory is refused at once, not after the whole batch.
  const std::filesystem::path out = p.value("out", ".");
  {
    // Any error from the creation is only kept for the message. What decides is whether out is a
    // directory afterwards, so an existing directory passes even though nothing was created.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (!std::filesystem::is_directory(out)) {
      // A link whose directory is missing makes the creation say "File exists".
      std::error_code lc;
      const bool dangling = std::filesystem::is_symlink(std::filesystem::symlink_status(out, lc)) &&
                            !std::filesystem::exists(out, lc);
      // The reason is chosen in this order: a dangling link first, then the creation's error, then
      // the plain 'not a directory' when the creation reported nothing.
      const std::string why = dangling  ? "a link to a missing directory"
                              : ec      ? ec.message()
                                        : "not a directory";
      std::fprintf(stderr, "zelbaros batch: cannot use --out '%s': %s; no case was run\n",
                   out.c_str(), why.c_str());
      return static_cast<int>(zelbaros::Status::Refused);
    }
  }

  // Directories that cannot be used are refused here and not run.
  std::vector<std::filesystem::path> dirs;
  // problems is indexed like the positional arguments, while dirs holds only the usable ones, in
  // the same order. The summary below merges the two.
  std::vector<std::string> problems(p.positional.size());
  for (std::size_t i = 0; i < p.positional.size(); ++i) {
    problems[i] = directory_problem(p.positional[i]);
    if (problems[i].empty()) dirs.emplace_back(p.positional[i]);
  }

  // The timed span covers only study::batch; the argument and directory checks above are not
  // included.
  const double t0 = study::now_seconds();
  std::vector<study::BatchCase> cases;
  {
    // The block ends the Progress object's life before the summary is printed.
    study::Progress progress(stderr, "batch", dirs.size());
    cases = study::batch(dirs, jobs, &progress, options);
  }
  const double elapsed = study::now_seconds() - t0;

  // The summary, in the order the directories were given.
  std::vector<study::BatchCase> rows(p.positional.size());
  std::size_t next = 0;
  // next walks through cases as the usable positions come up, so this relies on study::batch
  // returning one case per directory in dirs order. For example, with A unusable and B, C usable:
  // row 0 is refused, and rows 1 and 2 take cases[0] and cases[1].
  for (std::size_t i = 0; i < p.positional.size(); ++i) {
    study::BatchCase& c = rows[i];
    if (!problems[i].empty()) {
      c.dir = p.positional[i];
      c.status = zelbaros::Status::Refused;
      c.message = "cannot use the case directory: " + problems[i];
    } else {
      c = cases[next++];
    }
  }
  char work[64];
  // The thread count shown is jobs (or the available cores when 0), capped by the number of usable
  // directories and never below 1. For example, jobs 0 on 16 cores with 3 directories shows 3;
  // with every directory refused it shows 1.
  std::snprintf(work, sizeof work, "%.2f s on %u threads", elapsed,
                static_cast<unsigned>(std::max<std::size_t>(
                    1, std::min<std::size_t>(jobs == 0 ? study::available_cores() : jobs,
                                             dirs.size()))));
  // The summary gives the worst outcome of the rows. A comparison that cannot be written raises it
  // to Refused below.
  zelbaros::Status worst = print_batch_summary(p.positional, rows, work);

  // The comparison of the cases.
  const std::filesystem::path csv = out / "batch_comparison.csv", html = out / "batch_comparison.html";
  // An empty string means both comparison files were written. Refused directories still get their
  // row with the message.
  if (std::string e = study::write_batch_comparison(out, p.positional, rows); !e.empty()) {
    std::fprintf(stderr, "zelbaros batch: %s\n", e.c_str());
    worst = zelbaros::Status::Refused;
  } else {
    std::printf("comparison: %s, %s\n", csv.c_str(), html.c_str());
  }
  // The worst status is turned into the exit code here, unlike the --out refusal above, which
  // returns the status cast to int.
  return zelbaros::exit_status(worst);
}

}  // namespace zelbaros::cli
