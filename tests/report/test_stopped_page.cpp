// The page of a stopped run: the map of the search that stopped (kept in the
// run's result exactly as the observer saw it), the guide's explanation of
// the stop (one text with docs/messages.md), the passes before the stop; the
// remarks box holds the remark lines only.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/page.hpp"
#include "report/report.hpp"
#include "tests/support/report_run.hpp"

namespace {

using namespace zelbaros::test_support;

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Keeps the evaluations of the last search started, as a live map would.
struct LastSearch : zelbaros::Observer {
  std::vector<zelbaros::SearchStep> steps;
  void search_started(int) override { steps.clear(); }
  void search_step(const zelbaros::SearchStep& s) override { steps.push_back(s); }
};

// The demo at 9000 rev/min stops in the attitude correction at support 2.
zelbaros::CaseData demo_at_9000(const ScratchDir& scratch) {
  copy_example("demo", scratch.path());
  zelbaros::ReadResult in = zelbaros::read_case(scratch.path());
  in.data.OBR = 9000.0;
  return in.data;
}

TEST(StoppedRun, KeepsTheMapOfTheSearchThatStopped) {
  ScratchDir scratch;
  const zelbaros::CaseData data = demo_at_9000(scratch);
  LastSearch seen;
  zelbaros::RunOptions opt;
  opt.observer = &seen;
  const zelbaros::RunResult r = zelbaros::run(data, opt);
  ASSERT_EQ(r.stop.kind, zelbaros::StopKind::AttitudeLimit);
  ASSERT_EQ(r.stop.support, 2);
  ASSERT_EQ(r.stop_search.size(), seen.steps.size());
  ASSERT_GT(r.stop_search.size(), 2u);
  for (std::size_t k = 0; k < seen.steps.size(); ++k) {
    EXPECT_EQ(r.stop_search[k].support, 2);
    EXPECT_EQ(r.stop_search[k].ITG, seen.steps[k].ITG);
    EXPECT_EQ(r.stop_search[k].FI, seen.steps[k].FI);
    EXPECT_EQ(r.stop_search[k].EPS, seen.steps[k].EPS);
    EXPECT_EQ(r.stop_search[k].WY, seen.steps[k].WY);
  }
  // The same without an observer; and nothing kept when the stop is not a search's.
  EXPECT_EQ(zelbaros::run(data).stop_search.size(), seen.steps.size());
  copy_example("pass_limit", scratch.path());
  const zelbaros::RunResult p = zelbaros::run(zelbaros::read_case(scratch.path()).data);
  EXPECT_EQ(p.stop.kind, zelbaros::StopKind::PassLimit);
  EXPECT_TRUE(p.stop_search.empty());
}

TEST(StoppedRun, PageExplainsTheStopAndShowsTheSearch) {
  ScratchDir scratch;
  const zelbaros::CaseData data = demo_at_9000(scratch);
  const zelbaros::RunResult r = zelbaros::run(data);
  const std::string json = zelbaros::report::results_json(data, r, "").dump();
  const std::string html = zelbaros::report::results_html(data, r, "", json);
  EXPECT_EQ(count(html, "id=\"stop-help\""), 1u);
  EXPECT_NE(html.find("\"Calculation stopped: ITG &gt; ITGMAX in the bearing search"), std::string::npos);
  EXPECT_NE(html.find("<li><b>The correction overshoots.</b> Make <b>RELAX</b> 0.5"), std::string::npos);
  EXPECT_EQ(count(html, "<div id=\"search\">"), 1u);
  EXPECT_EQ(count(html, "<h2>The search that stopped (support 2)</h2>"), 1u);
  const std::size_t t0 = html.find("<table id=\"tab-search\">"), t1 = html.find("</table>", t0);
  ASSERT_NE(t0, std::string::npos);
  EXPECT_EQ(count(html.substr(t0, t1 - t0), "<tr><td>"), r.stop_search.size());
  const auto j = nlohmann::json::parse(json);
  EXPECT_EQ(j["outcome"]["stop"]["search"].size(), r.stop_search.size());
  EXPECT_EQ(j["outcome"]["stop"]["search"].back()["ITG"], r.stop_search.back().ITG);
  EXPECT_EQ(count(html, "<h2>The passes before the stop</h2>"), 1u);
}

// Every stop has its section in the guide, and the section is that stop's:
// it shows the message as the program writes it.
TEST(StoppedRun, EveryStopHasItsSectionInTheGuide) {
  using K = zelbaros::StopKind;
  const struct {
    K kind;
    const char* message;
  } rows[] = {
      {K::PassLimit, "OBLICZENIA PRZERWANO  ITERG > ITERGM"},
      {K::AttitudeLimit, "OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.="},
      {K::EccentricityLimit, "OBLICZENIA PRZERWANO ISO.GT.ISOM - IZOMES NR POD.="},
      {K::ZeroFilmForce, "OBLICZENIA PRZERWANO - ZEROWA SILA FILMU - IZOMES NR POD.="},
      {K::PressureSolver, "OBLICZENIA PRZERWANO IP=IMAX--SOR ----  ZWIEKSZ DOKLADNOSC PODZIALU SIATKI"},
      {K::PerturbationSolver, "OBLICZENIA PRZERWANO - IP=IMAX -- SOR1"},
      {K::ZeroPivot, "ZERO NA GLOWNEJ PRZEKATNEJ W PROCEDURZE SOLVEGL"},
      {K::OutOfMemory, "BRAK PAMIECI - OBLICZENIA PRZERWANO"},
      {K::Internal, "BLAD WEWNETRZNY: "},
      {K::NewtonNoConvergence, "OBLICZENIA PRZERWANO - BRAK ZBIEZNOSCI METODY NEWTONA - IZOMES NR POD.="},
      {K::NotFinite, "OBLICZENIA PRZERWANO - WYNIKI NIE SA LICZBAMI SKONCZONYMI"},
  };
  for (const auto& row : rows) {
    const std::string_view md = zelbaros::report::stop_help_markdown(row.kind);
    EXPECT_NE(md.find(std::string("```\n")), std::string_view::npos) << row.message;
    EXPECT_NE(md.find(row.message), std::string_view::npos) << row.message;
    EXPECT_FALSE(zelbaros::report::stop_help_html(row.kind).empty()) << row.message;
  }
  EXPECT_TRUE(zelbaros::report::stop_help_markdown(K::None).empty());

  // Each way the Newton steps of a search without equilibrium end has its own
  // subsection under the Newton stop's, apart from the section itself; the
  // page adds it, under its name, to that section.
  using E = zelbaros::NewtonEnding;
  const std::string_view newton = zelbaros::report::stop_help_markdown(K::NewtonNoConvergence);
  for (const auto& [ending, name] : {std::pair{E::StepLimit, "step_limit"},
                                     std::pair{E::Singular, "singular_stiffness"},
                                     std::pair{E::NoDescent, "no_descent"}}) {
    const std::string_view md = zelbaros::report::newton_ending_markdown(ending);
    EXPECT_GT(md.size(), 100u) << name;
    EXPECT_EQ(newton.find(md), std::string_view::npos) << name;
    zelbaros::Stop stop;
    stop.kind = K::NewtonNoConvergence;
    stop.newton.ending = ending;
    const std::string html = zelbaros::report::stop_help_html(stop);
    EXPECT_EQ(html.rfind(zelbaros::report::stop_help_html(K::NewtonNoConvergence), 0), 0u) << name;
    EXPECT_EQ(count(html, "<h3>"), 1u) << name;
    EXPECT_NE(html.find(std::string("ended: <code>") + name + "</code>"), std::string::npos) << name;
  }
}

// Lines 1-8 of .WIR are remarks (blank ones at their end left out); line 9
// heads the data of line 10.
TEST(PageRemarks, LinesOneToEightWithoutTrailingBlanks) {
  ScratchDir scratch;
  const ExampleRun o = run_example(scratch, "three_supports", true);
  const std::string html = scratch.get("WYN/" + o.name + ".html");
  const std::size_t at = html.find("<pre class=\"remarks\">"), end = html.find("</pre>", at);
  ASSERT_NE(at, std::string::npos);
  const std::string box = html.substr(at, end - at);
  EXPECT_NE(box.find("TRZYPODP: wirnik na trzech podporach"), std::string::npos);
  EXPECT_NE(box.find("(IGAF = 2)\n"), std::string::npos);
  EXPECT_EQ(box.find("NE NP NQ"), std::string::npos);
  EXPECT_EQ(box.back(), '\n');
  EXPECT_NE(box[box.size() - 2], '\n');
}

}  // namespace
