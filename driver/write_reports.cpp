// write_reports: the program's whole work on one case directory. Reads and
// checks the whole case; a refused case touches no result file. Starts the
// six result files of WYN/ beside their names; runs the case with the live
// records on the console, .SLD and .CHI; writes the result tables and the
// closing banner after the final pass; then moves the six files into place
// together, whatever the ending of the calculation. A run killed on the way,
// or one that cannot write a file, leaves the earlier files whole.
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "driver/driver.hpp"
#include "output/output.hpp"
#include "report/report.hpp"

namespace driver {

namespace {

constexpr const char* kExt[] = {".PRZ", ".GAB", ".REA", ".EPK", ".SLD", ".CHI"};

// The result channels in the program's order, matching kExt.
std::array<textio::Channel*, 6> results(Files& files) {
  return {&files.out16, &files.out7, &files.out8, &files.out9, &files.out10, &files.out11};
}

// The console: the caller's stream, or memory handed back at the end (also
// when the log is written).
void open_console(textio::Channel& console, const zelbaros::ReportOptions& opt) {
  if (opt.console_text != nullptr || opt.log != nullptr) {
    console.open_memory();
  } else if (opt.console != nullptr) {
    console.open_stream(opt.console);
  }
}

// The console log as `stem`.LOG, when asked for; a log that cannot be
// written turns the run's status into a refusal, said on the console.
zelbaros::Status write_log(Files& files, const zelbaros::ReportOptions& opt,
                           const std::filesystem::path& stem, const std::string& shown,
                           zelbaros::Status s) {
  if (opt.log == nullptr) return s;
  const std::filesystem::path log = stem.string() + ".LOG";
  if (std::string e = output::write_whole(log, files.console.text()); !e.empty()) {
    textio::write_text(files.console, "NIE MOZNA UTWORZYC ZBIORU " + shown + ".LOG - " + e);
    return zelbaros::Status::Refused;
  }
  *opt.log = log;
  return s;
}

zelbaros::Status finish(Files& files, const zelbaros::ReportOptions& opt, zelbaros::Status s) {
  for (textio::Channel* c : results(files)) c->close();
  if (opt.console_text != nullptr) opt.console_text->append(files.console.text());
  files.console.close();
  return s;
}

// Starts the six result files `stem`.PRZ ... beside their names, in the
// program's order; a file that cannot be made is named as `shown`.EXT on
// the console. False then, and nothing has been replaced.
bool open_results(Files& files, const std::filesystem::path& stem, const std::string& shown) {
  const auto ch = results(files);
  for (std::size_t i = 0; i < ch.size(); ++i) {
    if (!ch[i]->open_file(stem.string() + kExt[i])) {
      textio::write_text(files.console,
                         "NIE MOZNA UTWORZYC ZBIORU " + shown + kExt[i] + " - " + ch[i]->error());
      return false;
    }
  }
  return true;
}

// Moves the six files into place together; a file that cannot be written is
// named on the console, and then none is replaced.
bool commit_results(Files& files, const std::string& shown) {
  const auto ch = results(files);
  if (output::commit_together({&ch[0]->file(), &ch[1]->file(), &ch[2]->file(), &ch[3]->file(),
                               &ch[4]->file(), &ch[5]->file()}))
    return true;
  for (std::size_t i = 0; i < ch.size(); ++i)
    if (!ch[i]->file().ok()) {
      textio::write_text(files.console,
                         "NIE MOZNA UTWORZYC ZBIORU " + shown + kExt[i] + " - " + ch[i]->error());
      break;
    }
  return false;
}

// Everything written so far handed to the system: true when no write failed.
bool written(Files& files) {
  bool ok = true;
  for (textio::Channel* c : results(files)) ok = c->file().flush() && ok;
  return ok;
}

// The run with its live records, then the result tables, and the six files
// moved into place; with opt.report also `stem`.json and `stem`.html. A
// failure to write those two makes the run a refusal, said on standard error
// (on the console kept in memory, when there is one: a batch's or a sweep's).
zelbaros::Status run_into(Files& files, const zelbaros::CaseData& data,
                          const zelbaros::ReportOptions& opt, const std::filesystem::path& stem,
                          const std::string& shown) {
  if (!open_results(files, stem, shown)) return zelbaros::Status::Refused;
  driver::ReportObserver observer(files, opt.notice);
  zelbaros::RunOptions ro;
  ro.observer = &observer;
  ro.keep_fields = opt.report;
  ro.search = opt.search;
  zelbaros::RunResult r = zelbaros::run(data, ro);
  if (r.status == zelbaros::Status::Finished) {
    driver::write_results(files, data, r, opt.notice);
    // No banner of success over results that could not be written.
    if (written(files)) driver::write_closing_banner(files);
  }
  zelbaros::Status s = r.status;
  if (!commit_results(files, shown)) {
    s = zelbaros::Status::Refused;
  } else if (opt.report) {
    const std::string dynamics = r.status == zelbaros::Status::Finished && opt.report_dynamics
                                     ? opt.report_dynamics(data, r)
                                     : std::string();
    if (std::string e = report::write_report_files(stem, data, r, opt.notice, dynamics);
        !e.empty()) {
      if (opt.console_text != nullptr || opt.log != nullptr)
        textio::write_text(files.console, "zelbaros: " + e);
      else
        std::fprintf(stderr, "zelbaros: %s\n", e.c_str());
      s = zelbaros::Status::Refused;
    }
  }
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

  // 1. The case directory, for this run alone; the case. Another run's
  // directory is left without a trace, not even a log.
  const CaseDirectoryLock lock(dir);
  if (!lock.held()) {
    if (opt.console_text != nullptr) {
      textio::write_text(files.console,
                         "the case directory is in use by another run of zelbaros: nothing was "
                         "read or written");
    } else {
      std::fprintf(stderr,
                   "zelbaros: the case directory '%s' is in use by another run of zelbaros: "
                   "nothing was read or written\n",
                   dir.c_str());
    }
    return driver::finish(files, opt, Status::Refused);
  }
  const ReadResult in = read_case(dir, opt.search);
  const std::string wyn = "WYN/" + in.data.NAZWA;
  // A refused case leaves the result files of WYN/ exactly as they were: the
  // whole case is read and checked before any is touched. Its log is written
  // once the case name is known.
  if (in.status != Status::Finished) {
    textio::write_text(files.console, in.refusal);
    Status s = Status::Refused;
    if (in.past_results && opt.log != nullptr) {
      ::mkdir((dir / "WYN").c_str(), 0777);
      s = driver::write_log(files, opt, dir / wyn, wyn, s);
    }
    return driver::finish(files, opt, s);
  }

  // 2. The result files; a missing WYN/ is created, temporaries that a
  // killed run left there are removed. 3. The run with its live records;
  // 4. the result tables.
  ::mkdir((dir / "WYN").c_str(), 0777);
  output::remove_stale(dir / "WYN");
  Status s = driver::run_into(files, in.data, opt, dir / wyn, wyn);
  s = driver::write_log(files, opt, dir / wyn, wyn, s);
  return driver::finish(files, opt, s);
}

zelbaros::Status zelbaros::write_reports(const CaseData& data, const std::filesystem::path& out,
                                         const ReportOptions& opt) {
  driver::Files files;
  driver::open_console(files.console, opt);
  const std::filesystem::path stem = out / data.NAZWA;
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    textio::write_text(files.console, "NIE MOZNA UTWORZYC ZBIORU " + stem.string() +
                                          ".PRZ - the folder " + out.string() +
                                          " cannot be made: " + ec.message());
    return driver::finish(files, opt, Status::Refused);
  }
  output::remove_stale(out);
  Status s = driver::run_into(files, data, opt, stem, stem.string());
  s = driver::write_log(files, opt, stem, stem.string(), s);
  return driver::finish(files, opt, s);
}
