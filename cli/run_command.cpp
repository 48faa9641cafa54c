// run_command: `zelbaros [run] [-C DIR] [--notice TEXT] [--search standard|newton] [--quiet]`:
// computes the case of a directory and writes its fixed-format reports. Exit status: 0 results
// written, 1 case data refused, 2 calculation stopped, 64 usage error.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "report/report.hpp"
#include "study/study.hpp"
#include "zelbaros/version.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::cli {

namespace {

constexpr const char* kHelp =
    "Usage: zelbaros [run] [-C DIR] [--notice TEXT] [--search standard|newton]\n"
    "                [--report] [--thermal] [--quiet]\n"
    "       zelbaros [-C DIR] COMMAND [OPTIONS]   (zelbaros COMMAND --help)\n"
    "       zelbaros --help | --version\n"
    "\n"
    "Computes the static equilibrium of a rotor in hydrodynamic journal bearings\n"
    "for the case named in DIR/DAN/AANAZWA (DIR is the working directory unless\n"
    "given) and writes the reports to DIR/WYN/: node table (.PRZ), reactions\n"
    "(.REA), film coefficients (.GAB), final journal positions (.EPK), iteration\n"
    "map (.SLD, also on the console) and bearing characteristics (.CHI).\n"
    "The report texts are those of the program's reports (Polish, upper case).\n"
    "\n"
    "Commands:\n"
    "  run                  compute the case (the default; the options below)\n"
    "  check                read the case, print a summary and warnings, compute nothing\n"
    "  sweep                the case at many speeds, coefficient tables (docs/sweeps.md)\n"
    "  batch                many case directories on every core\n"
    "  collect              the tables of a sweep or batch run on a cluster (docs/cluster.md)\n"
    "  dynamics             damped modes, stability threshold, critical speeds and\n"
    "                       unbalance response over speed (docs/dynamics.md)\n"
    "\n"
    "Options:\n"
    "  -C DIR, -CDIR        the case directory (holding DAN/ and WYN/)\n"
    "  --notice TEXT        text of the notice line of every report heading:\n"
    "  --notice=TEXT        at most 72 printable ASCII characters\n"
    "  --search standard|newton\n"
    "                       how each bearing finds its journal's position: the\n"
    "                       program's own search (the default), or a damped Newton\n"
    "                       iteration for cases where it stops; with newton the\n"
    "                       global loop also halves its relaxation RELAXG (down to\n"
    "                       RELAXG / 16) while the reactions swing more from pass to\n"
    "                       pass (docs/newton-search.md)\n"
    "  --report             also write WYN/NAZWA.json (every result at full\n"
    "                       precision, docs/results-json.md) and WYN/NAZWA.html\n"
    "                       (figures and tables, opens in any browser), with the\n"
    "                       damped modes at the run's speed (docs/dynamics.md)\n"
    "  --thermal            run the bearings at their running temperature: the oil\n"
    "                       of DAN/NAZWA.OLE replaces their viscosities, and each\n"
    "                       bearing's heat balance sets its viscosity from pass to\n"
    "                       pass; a summary of the balances follows (docs/thermal.md)\n"
    "  --quiet              print only the closing line, or the message that\n"
    "                       stopped or refused the run, not the iteration map\n"
    "                       (WYN/NAZWA.SLD keeps it)\n"
    "  --                   end of options\n"
    "  -h, --help           this text\n"
    "  --version            the program's version\n"
    "\n"
    "-C DIR and --quiet may also stand before the command's name\n"
    "(zelbaros -C DIR check); given twice, the last one counts.\n"
    "\n"
    "Exit status: 0 results written, 1 case data refused or unreadable (or a\n"
    "result file not written), 2 calculation stopped (see the message),\n"
    "64 command line not understood.\n"
    "Case files: docs/case-files.md; messages: docs/messages.md.\n";

// The letters 'C' and 'h' give the short forms -C and -h; the other options have long forms only.
constexpr Option kOptions[] = {
    {"directory", 'C', true, true},
    {"notice", 0, true},
    {"search", 0, true},
    {"report", 0, false},
    {"thermal", 0, false},
    {"quiet", 0, false},
    {"help", 'h', false},
    {"version", 0, false},
};

// The headings hold the notice from column 7 (8 in .PRZ) to column 79.
constexpr std::size_t kNoticeMax = 72;

// Refuses a notice over 72 characters or holding any byte outside 0x20 to 0x7e, so tabs, newlines
// and UTF-8 bytes are all refused.
std::string notice_problem(const std::string& notice) {
  if (notice.size() > kNoticeMax)
    return "the notice has " + std::to_string(notice.size()) + " characters; at most " +
           std::to_string(kNoticeMax) + " fit in the report headings";
  for (unsigned char ch : notice)
    if (ch < 0x20 || ch > 0x7e)
      return "the notice holds a character that the reports cannot hold (only printable ASCII)";
  return {};
}

// True for a line made only of stars, and also for an empty line.
bool banner_rule(std::string_view line) {
  return line.find_first_not_of('*') == std::string_view::npos;
}

// Strips only spaces at both ends, keeping tabs; an all-space or empty line gives an empty view.
std::string_view trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The console of a quiet run: its last line that is not blank or a rule of
// stars (the closing banner's text, a refusal, the message of a stop), and
// before it, when the run stopped at the pass limit, the stop message. A stop
// followed by lines of advice keeps them: the stop and what follows it.
std::string quiet_console(const std::string& console, zelbaros::Status status,
                          const zelbaros::RunResult& r) {
  // Splits on '\n' into views of console. A trailing newline adds no empty line, while 'a\n\nb'
  // gives three lines including the blank one.
  std::vector<std::string_view> lines;
  for (std::size_t a = 0; a < console.size();) {
    std::size_t e = console.find('\n', a);
    if (e == std::string::npos) e = console.size();
    lines.emplace_back(console.data() + a, e - a);
    a = e + 1;
  }
  std::string out;
  std::size_t last = lines.size();
  // Drops trailing blank lines and star rules, so last counts the lines up to the final text line.
  // With none left the quiet console is empty.
  while (last > 0 && (trimmed(lines[last - 1]).empty() || banner_rule(trimmed(lines[last - 1]))))
    --last;
  if (last == 0) return out;
  // A stop with advice keeps everything from the last line matching the stop message through the
  // final text line, skipping blank lines but keeping rules in between. With no match it falls
  // through to the cases below.
  if (status == zelbaros::Status::Stopped && !r.stop.advice.empty())
    for (std::size_t k = last; k-- > 0;)
      if (trimmed(lines[k]) == trimmed(r.stop.message)) {
        for (std::size_t i = k; i < last; ++i)
          if (!trimmed(lines[i]).empty()) out.append(lines[i]).push_back('\n');
        return out;
      }
  // Otherwise, when the run stopped and its last line is not the stop message, the latest earlier
  // line matching the message goes first. For a stop message followed by closing text, both are
  // printed, in that order.
  if (status == zelbaros::Status::Stopped && trimmed(lines[last - 1]) != trimmed(r.stop.message))
    for (std::size_t k = last - 1; k-- > 0;)
      if (trimmed(lines[k]) == trimmed(r.stop.message)) {
        out.append(lines[k]).push_back('\n');
        break;
      }
  // The final text line is always printed as written, untrimmed.
  out.append(lines[last - 1]).push_back('\n');
  return out;
}

}  // namespace

// Parses the options, refuses positional arguments, and builds ReportOptions from notice, search,
// report and thermal. It then checks the directory and runs write_reports, either with the console
// on stdout or, with --quiet, kept and cut down by quiet_console.
int run_command(const std::vector<std::string>& args) {
  Parsed p;
  if (const int status = parse_command("", args, kOptions, kHelp, p); status >= 0)
    return status;
  if (p.has("version")) {
    std::fputs("zelbaros " ZELBAROS_VERSION "\n", stdout);
    return 0;
  }
  if (!p.positional.empty()) return usage_error("", "unexpected argument '" + p.positional[0] + "'");

  zelbaros::ReportOptions opt;
  opt.notice = p.value("notice");
  if (std::string e = notice_problem(opt.notice); !e.empty()) return usage_error("", e);
  // Without --search the standard search is used.
  if (std::string e = search_problem(p.value("search", "standard"), opt.search); !e.empty())
    return usage_error("", e);
  // With --report the result file and the page, with the damped modes at the run's speed.
  if (p.has("report"))
    report::add_report_files(opt, [](const zelbaros::CaseData& data, const zelbaros::RunResult& r) {
      // The callback gets the case and the run's result and returns the damped modes at the run's
      // speed as JSON for the report files.
      return study::modes_at_speed_json(data, r, 6);
    });
  opt.thermal = p.has("thermal");
  // The case directory defaults to the working directory.
  const std::string dir = p.value("directory", ".");
  if (!usable_directory("", dir)) return zelbaros::exit_status(zelbaros::Status::Refused);
  // Without --quiet the reports' console goes straight to stdout, and the thermal summary follows
  // only a finished run.
  if (!p.has("quiet")) {
    opt.console = stdout;
    const zelbaros::ReportRun run = zelbaros::write_reports(dir, opt);
    if (run.status == zelbaros::Status::Finished) print_thermal_summary(run.result);
    return zelbaros::exit_status(run.status);
  }
  // With --quiet the console is collected into run.console instead, and only the lines
  // quiet_console picks reach stdout.
  opt.keep_console = true;
  const zelbaros::ReportRun run = zelbaros::write_reports(dir, opt);
  std::fputs(quiet_console(run.console, run.status, run.result).c_str(), stdout);
  if (run.status == zelbaros::Status::Finished) print_thermal_summary(run.result);
  return zelbaros::exit_status(run.status);
}

}  // namespace zelbaros::cli
