// The result file and the page of the demo case (--report): forming the JSON
// value and its text, forming the page around that text, and writing both files; beside them
// the whole fixed-format run with and without --report, for the share of the
// run that the two files cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "report/report.hpp"
#include "tests/support/examples.hpp"
#include "tests/support/scratch_dir.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

namespace fs = std::filesystem;

struct Demo {
  ScratchDir dir;
  zelbaros::CaseData data;
  zelbaros::RunResult result;
  Demo() {
    copy_example("demo", dir.path());
    data = zelbaros::read_case(dir.path()).data;
    zelbaros::RunOptions ro;
    ro.keep_fields = true;
    result = zelbaros::run(data, ro);
  }
};

void json_text(benchmark::State& state) {
  Demo d;
  for (auto _ : state) benchmark::DoNotOptimize(zelbaros::report::results_json(d.data, d.result, "").dump(1));
}

void html_page(benchmark::State& state) {
  Demo d;
  const std::string json = zelbaros::report::results_json(d.data, d.result, "").dump();
  for (auto _ : state) benchmark::DoNotOptimize(zelbaros::report::results_html(d.data, d.result, "", json));
}

void both_files(benchmark::State& state) {
  Demo d;
  for (auto _ : state)
    benchmark::DoNotOptimize(zelbaros::report::write_report_files(d.dir.path() / "WYN" / "PRZYKLAD", d.data,
                                                        d.result, ""));
}

void whole_run(benchmark::State& state, bool report) {
  Demo d;
  for (auto _ : state) {
    zelbaros::ReportOptions opt;
    opt.keep_console = true;
    if (report) zelbaros::report::add_report_files(opt);
    benchmark::DoNotOptimize(zelbaros::write_reports(d.dir.path(), opt));
  }
}

BENCHMARK(json_text)->Unit(benchmark::kMicrosecond);
BENCHMARK(html_page)->Unit(benchmark::kMicrosecond);
BENCHMARK(both_files)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(whole_run, plain, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(whole_run, with_report, true)->Unit(benchmark::kMicrosecond);

}  // namespace
