// An example case run in a scratch directory, with or without the result
// file and the page of `zelbaros run --report`.
#pragma once

#include <string>

#include "report/report.hpp"
#include "tests/support/examples.hpp"
#include "tests/support/run_reports.hpp"

namespace zelbaros::test_support {

// The run of an example, and the name (NAZWA) its files carry.
struct ExampleRun : zelbaros::ReportRun {
  std::string name;
};

// DAN/ of examples/<example> copied into the scratch directory and run there;
// `report`: with the result file and the page.
inline ExampleRun run_example(const ScratchDir& scratch, const std::string& example, bool report,
                              const std::string& notice = "") {
  copy_example(example, scratch.path());
  zelbaros::ReportOptions opt;
  opt.notice = notice;
  if (report) zelbaros::report::add_report_files(opt);
  ExampleRun o{run_reports(scratch.path(), opt), ""};
  o.name = o.data.NAZWA;
  return o;
}

}  // namespace zelbaros::test_support
