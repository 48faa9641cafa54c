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
#include "zelbaros/output.hpp"

namespace zelbaros::driver {

namespace {

constexpr const char* kExt[] = {".PRZ", ".GAB", ".REA", ".EPK", ".SLD", ".CHI"};

// The result channels in the program's order, matching kExt.
std::array<textio::Channel*, 6> results(Files& files) {
  return {&files.out16, &files.out7, &files.out8, &files.out9, &files.out10, &files.out11};
}

// The console: the caller's stream, or memory handed back at the end (also
// when the log is written).
void open_console(textio::Channel& console, const zelbaros::ReportOptions& opt) {
  if (opt.keep_console || opt.write_log) {
    console.open_memory();
  } else if (opt.console != nullptr) {
    console.open_stream(opt.console);
  }
}

// A refusal: its message on the console, and in the outcome.
void refuse(Files& files, zelbaros::ReportRun& run, std::string message) {
  textio::write_text(files.console, message);
  run.status = zelbaros::Status::Refused;
  run.message = std::move(message);
}

// The console log as `stem`.LOG, when asked for; a log that cannot be
// written turns the outcome into a refusal, said on the console.
void write_log(Files& files, const zelbaros::ReportOptions& opt, const std::filesystem::path& stem,
               const std::string& shown, zelbaros::ReportRun& run) {
  if (!opt.write_log) return;
  const std::filesystem::path log = stem.string() + ".LOG";
  if (std::string e = output::write_whole(log, files.console.text()); !e.empty()) {
    refuse(files, run, "NIE MOZNA UTWORZYC ZBIORU " + shown + ".LOG - " + e);
    return;
  }
  run.log = log;
}

zelbaros::ReportRun finish(Files& files, zelbaros::ReportRun&& run) {
  for (textio::Channel* c : results(files)) c->close();
  run.console = files.console.text();
  files.console.close();
  return std::move(run);
}

// Starts the six result files `stem`.PRZ ... beside their names, in the
// program's order; a file that cannot be made is named as `shown`.EXT on
// the console. False then, and nothing has been replaced.
bool open_results(Files& files, const std::filesystem::path& stem, const std::string& shown,
                  zelbaros::ReportRun& run) {
  const auto ch = results(files);
  for (std::size_t i = 0; i < ch.size(); ++i) {
    if (!ch[i]->open_file(stem.string() + kExt[i])) {
      refuse(files, run, "NIE MOZNA UTWORZYC ZBIORU " + shown + kExt[i] + " - " + ch[i]->error());
      return false;
    }
  }
  return true;
}

// Moves the six files into place together; a file that cannot be written is
// named on the console, and then none is replaced.
bool commit_results(Files& files, const std::string& shown, zelbaros::ReportRun& run) {
  const auto ch = results(files);
  if (output::commit_together({&ch[0]->file(), &ch[1]->file(), &ch[2]->file(), &ch[3]->file(),
                               &ch[4]->file(), &ch[5]->file()}))
    return true;
  run.status = zelbaros::Status::Refused;
  for (std::size_t i = 0; i < ch.size(); ++i)
    if (!ch[i]->file().ok()) {
      refuse(files, run, "NIE MOZNA UTWORZYC ZBIORU " + shown + kExt[i] + " - " + ch[i]->error());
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
// moved into place; then the caller's further files (opt.written), whose
// failure makes the run a refusal, said on the console kept in memory (a
// batch's or a sweep's) or else on standard error.
void run_into(Files& files, const zelbaros::CaseData& data, const zelbaros::ReportOptions& opt,
              const std::filesystem::path& stem, const std::string& shown,
              zelbaros::ReportRun& run) {
  if (!open_results(files, stem, shown, run)) return;
  driver::ReportObserver observer(files, opt.notice);
  zelbaros::RunOptions ro;
  ro.observer = &observer;
  ro.keep_fields = opt.keep_fields;
  ro.search = opt.search;
  ro.thermal = opt.thermal;
  run.result = zelbaros::run(data, ro);
  const zelbaros::RunResult& r = run.result;
  if (r.status == zelbaros::Status::Finished) {
    driver::write_results(files, data, r, opt.notice);
    // No banner of success over results that could not be written.
    if (written(files)) driver::write_closing_banner(files);
  }
  run.status = r.status;
  if (r.status != zelbaros::Status::Finished) run.message = r.stop.message;
  if (!commit_results(files, shown, run) || !opt.written) return;
  if (std::string e = opt.written(stem, data, r); !e.empty()) {
    run.status = zelbaros::Status::Refused;
    run.message = "zelbaros: " + e;
    if (opt.keep_console || opt.write_log)
      textio::write_text(files.console, run.message);
    else
      std::fprintf(stderr, "%s\n", run.message.c_str());
  }
}

}  // namespace

}  // namespace zelbaros::driver

zelbaros::ReportRun zelbaros::write_reports(const std::filesystem::path& dir,
                                            const ReportOptions& opt) {
  using driver::Files;
  Files files;
  driver::open_console(files.console, opt);
  ReportRun run;

  // 1. The case directory, for this run alone; the case. Another run's
  // directory is left without a trace, not even a log. A directory that
  // cannot be opened is refused by the reading, which names it.
  const CaseDirectoryLock lock(dir);
  if (lock.in_use()) {
    run.status = Status::Refused;
    run.message =
        "the case directory is in use by another run of zelbaros: nothing was read or written";
    if (opt.keep_console) {
      textio::write_text(files.console, run.message);
    } else {
      std::fprintf(stderr, "zelbaros: the case directory '%s' is in use by another run of zelbaros: "
                           "nothing was read or written\n",
                   dir.c_str());
    }
    return driver::finish(files, std::move(run));
  }
  ReadResult in = read_case(dir, opt.search, opt.thermal);
  const std::string wyn = "WYN/" + in.data.NAZWA;
  // A refused case leaves the result files of WYN/ exactly as they were: the
  // whole case is read and checked before any is touched. Its log is written
  // once the case name is known.
  if (in.status != ReadStatus::Read) {
    driver::refuse(files, run, in.refusal);
    if (in.past_results && opt.write_log) {
      ::mkdir((dir / "WYN").c_str(), 0777);
      driver::write_log(files, opt, dir / wyn, wyn, run);
    }
    run.data = std::move(in.data);
    return driver::finish(files, std::move(run));
  }

  // 2. The result files; a missing WYN/ is created, temporaries that a
  // killed run left there are removed. 3. The run with its live records;
  // 4. the result tables.
  ::mkdir((dir / "WYN").c_str(), 0777);
  output::remove_stale(dir / "WYN");
  driver::run_into(files, in.data, opt, dir / wyn, wyn, run);
  driver::write_log(files, opt, dir / wyn, wyn, run);
  run.data = std::move(in.data);
  return driver::finish(files, std::move(run));
}

zelbaros::ReportRun zelbaros::write_reports(const CaseData& data, const std::filesystem::path& out,
                                            const ReportOptions& opt) {
  driver::Files files;
  driver::open_console(files.console, opt);
  ReportRun run;
  run.data = data;
  const std::filesystem::path stem = out / data.NAZWA;
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    driver::refuse(files, run, "NIE MOZNA UTWORZYC ZBIORU " + stem.string() +
                                   ".PRZ - the folder " + out.string() +
                                   " cannot be made: " + ec.message());
    return driver::finish(files, std::move(run));
  }
  output::remove_stale(out);
  driver::run_into(files, data, opt, stem, stem.string(), run);
  driver::write_log(files, opt, stem, stem.string(), run);
  return driver::finish(files, std::move(run));
}
