// write_reports: the program's whole work on one case directory. Reads and
// checks the whole case; a refused case touches no file. Empties the six
// result files of WYN/ (each deleted and made anew); runs the case with the
// live records on the console, .SLD and .CHI; writes the result tables and
// the closing banner after the final pass.
// Every file keeps what it received, whatever the ending.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "driver/driver.hpp"
#include "report/report.hpp"

namespace driver {

namespace {

// The console: the caller's stream, or memory handed back at the end.
void open_console(textio::Channel& console, const zelbaros::ReportOptions& opt) {
  if (opt.console_text != nullptr) {
    console.open_memory();
  } else if (opt.console != nullptr) {
    console.open_stream(opt.console);
  }
}

zelbaros::Status finish(Files& files, const zelbaros::ReportOptions& opt, zelbaros::Status s) {
  for (textio::Channel* c : {&files.out16, &files.out7, &files.out8, &files.out9, &files.out10,
                             &files.out11})
    c->close();
  if (opt.console_text != nullptr) opt.console_text->append(files.console.text());
  files.console.close();
  return s;
}

// Empties the six result files `stem`.PRZ ... in the program's order; a file
// that cannot be made is named as `shown`.EXT on the console. False then.
bool open_results(Files& files, const std::filesystem::path& stem, const std::string& shown) {
  const std::pair<textio::Channel*, const char*> results[] = {
      {&files.out16, ".PRZ"}, {&files.out7, ".GAB"}, {&files.out8, ".REA"},
      {&files.out9, ".EPK"},  {&files.out10, ".SLD"}, {&files.out11, ".CHI"}};
  for (const auto& [ch, ext] : results) {
    if (!ch->open_file(stem.string() + ext)) {
      textio::write_text(files.console,
                         "NIE MOZNA UTWORZYC ZBIORU " + shown + ext + " - " + ch->error());
      return false;
    }
  }
  return true;
}

// The run with its live records, then the result tables; with opt.report
// also `stem`.json and `stem`.html (a failure to write them is said on
// standard error and leaves the exit status as it is).
zelbaros::Status run_into(Files& files, const zelbaros::CaseData& data,
                          const zelbaros::ReportOptions& opt, const std::filesystem::path& stem) {
  driver::ReportObserver observer(files, opt.notice);
  zelbaros::RunOptions ro;
  ro.observer = &observer;
  ro.keep_fields = opt.report;
  ro.search = opt.search;
  zelbaros::RunResult r = zelbaros::run(data, ro);
  if (r.status == zelbaros::Status::Finished) {
    driver::write_results(files, data, r, opt.notice);
    driver::write_closing_banner(files);
  }
  if (opt.report)
    if (std::string e = report::write_report_files(stem, data, r, opt.notice); !e.empty())
      std::fprintf(stderr, "zelbaros: %s\n", e.c_str());
  const zelbaros::Status s = r.status;
  if (opt.result != nullptr) *opt.result = std::move(r);
  return s;
}

}  // namespace

}  // namespace driver

zelbaros::Status zelbaros::write_reports(const std::filesystem::path& dir,
                                         const ReportOptions& opt) {
  using driver::Files;
  Files files;
  driver::open_console(files.console, opt);

  // 1. The case directory, for this run alone; the case.
  const CaseDirectoryLock lock(dir);
  if (!lock.held()) {
    textio::write_text(files.console,
                       "the case directory is in use by another run of zelbaros: nothing was "
                       "read or written");
    return driver::finish(files, opt, Status::Refused);
  }
  const ReadResult in = read_case(dir, opt.search);
  // A refused case leaves WYN/ exactly as it was: the whole case is read and
  // checked before any result file is touched.
  if (in.status != Status::Finished) {
    textio::write_text(files.console, in.refusal);
    return driver::finish(files, opt, Status::Refused);
  }

  // 2. The result files, each emptied in turn; a missing WYN/ is created.
  const std::string wyn = "WYN/" + in.data.NAZWA;
  ::mkdir((dir / "WYN").c_str(), 0777);
  if (!driver::open_results(files, dir / wyn, wyn))
    return driver::finish(files, opt, Status::Refused);

  // 3. The run with its live records; 4. the result tables.
  return driver::finish(files, opt, driver::run_into(files, in.data, opt, dir / wyn));
}

zelbaros::Status zelbaros::write_reports(const CaseData& data, const std::filesystem::path& out,
                                         const ReportOptions& opt) {
  driver::Files files;
  driver::open_console(files.console, opt);
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  const std::filesystem::path stem = out / data.NAZWA;
  if (!driver::open_results(files, stem, stem.string()))
    return driver::finish(files, opt, Status::Refused);
  return driver::finish(files, opt, driver::run_into(files, data, opt, stem));
}
