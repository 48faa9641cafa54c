// A case directory run as the zelbaros command runs it (the six reports
// written), in the test's process with the console kept in memory.
#pragma once

#include <string>

#include "tests/support/scratch_dir.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::test_support {

// The six reports of a run, by extension.
inline const char* const kReports[] = {".PRZ", ".GAB", ".REA", ".EPK", ".SLD", ".CHI"};

// What the program did with the case directory `dir`: its status, message,
// case, result and console (kept in memory, not printed).
inline zelbaros::ReportRun run_reports(const fs::path& dir, zelbaros::ReportOptions opt = {}) {
  opt.keep_console = true;
  return zelbaros::write_reports(dir, opt);
}

// The same for a scratch directory, with the notice line of the headings.
inline zelbaros::ReportRun run_reports(const ScratchDir& d, const std::string& notice = "") {
  zelbaros::ReportOptions opt;
  opt.notice = notice;
  return run_reports(d.path(), opt);
}

}  // namespace zelbaros::test_support
