// Running an example case into a scratch directory, with or without the
// result file and the page, and a case whose texts hold markup.
#pragma once

#include <filesystem>
#include <string>

#include "report/report.hpp"
#include "tests/support/scratch_dir.hpp"
#include "zelbaros/zelbaros.hpp"

#ifndef ZELBAROS_EXAMPLES
#error "ZELBAROS_EXAMPLES must name the examples folder"
#endif

// Copies DAN/ of examples/<name> into the scratch directory.
inline void copy_example(const ScratchDir& scratch, const std::string& name) {
  std::filesystem::remove_all(scratch.path() / "DAN");
  std::filesystem::copy(std::filesystem::path(ZELBAROS_EXAMPLES) / name / "DAN",
                        scratch.path() / "DAN", std::filesystem::copy_options::recursive);
}

struct Outcome {
  zelbaros::Status status;
  std::string console;
  std::string name;  // NAZWA
};

inline Outcome run_example(const ScratchDir& scratch, const std::string& name, bool report,
                           const std::string& notice = "") {
  copy_example(scratch, name);
  Outcome o{};
  zelbaros::ReportOptions opt;
  opt.notice = notice;
  if (report) zelbaros::report::add_report_files(opt);
  opt.keep_console = true;
  zelbaros::ReportRun run = zelbaros::write_reports(scratch.path(), opt);
  o.status = run.status;
  o.console = std::move(run.console);
  o.name = zelbaros::read_case(scratch.path()).data.NAZWA;
  return o;
}

// The demo case renamed to `nazwa` (8 characters) with `remark` as the first
// text line of its .WIR file.
inline void hostile_case(const ScratchDir& scratch, const std::string& nazwa,
                         const std::string& remark) {
  copy_example(scratch, "demo");
  const std::filesystem::path dan = scratch.path() / "DAN";
  for (const char* ext : {".WIR", ".DOK", ".EPP", ".II1", ".II2"})
    std::filesystem::rename(dan / (std::string("PRZYKLAD") + ext), dan / (nazwa + ext));
  std::string aanazwa = scratch.get("DAN/AANAZWA");
  aanazwa.replace(aanazwa.find("PRZYKLAD"), 8, nazwa);
  scratch.put("DAN/AANAZWA", aanazwa);
  const std::string wir = scratch.get("DAN/" + nazwa + ".WIR");
  scratch.put("DAN/" + nazwa + ".WIR", remark + wir.substr(wir.find('\n')));
}
