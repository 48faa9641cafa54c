// write_reports: the program's whole work on one case directory. Reads the
// case; empties the six result files of WYN/ at the point where the program
// always has; runs the case with the live records on the console, .SLD and
// .CHI; writes the result tables and the closing banner after the final pass.
// Every file keeps what it received, whatever the ending.
#include <sys/stat.h>

#include <string>
#include <utility>

#include "driver/driver.hpp"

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

}  // namespace

}  // namespace driver

zelbaros::Status zelbaros::write_reports(const std::filesystem::path& dir,
                                         const ReportOptions& opt) {
  using driver::Files;
  Files files;
  driver::open_console(files.console, opt);

  // 1. The case.
  const ReadResult in = read_case(dir);
  if (in.status != Status::Finished && !in.past_results) {
    textio::write_text(files.console, in.refusal);
    return driver::finish(files, opt, Status::Refused);
  }

  // 2. The result files, each emptied in turn; a missing WYN/ is created.
  const std::string wyn = "WYN/" + in.data.NAZWA;
  ::mkdir((dir / "WYN").c_str(), 0777);
  const std::pair<textio::Channel*, const char*> results[] = {
      {&files.out16, ".PRZ"}, {&files.out7, ".GAB"}, {&files.out8, ".REA"},
      {&files.out9, ".EPK"},  {&files.out10, ".SLD"}, {&files.out11, ".CHI"}};
  for (const auto& [ch, ext] : results) {
    if (!ch->open_file((dir / (wyn + ext)).string())) {
      textio::write_text(files.console, "NIE MOZNA UTWORZYC ZBIORU " + wyn + ext);
      return driver::finish(files, opt, Status::Refused);
    }
  }
  if (in.status != Status::Finished) {
    textio::write_text(files.console, in.refusal);
    return driver::finish(files, opt, Status::Refused);
  }

  // 3. The run with its live records; 4. the result tables.
  driver::ReportObserver observer(files, opt.notice);
  RunOptions ro;
  ro.observer = &observer;
  ro.keep_fields = false;
  ro.search = opt.search;
  const RunResult r = run(in.data, ro);
  if (r.status == Status::Finished) {
    driver::write_results(files, in.data, r, opt.notice);
    driver::write_closing_banner(files);
  }
  return driver::finish(files, opt, r.status);
}
