// The page: case texts cannot put markup or script into it, neither as text
// nor inside the embedded data; every figure has its place and its data for a
// finished and for a stopped run; nothing is fetched from outside the file.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "report/report.hpp"
#include "tests/support/report_run.hpp"

namespace {

using namespace zelbaros::test_support;

// The demo case renamed to `nazwa` (8 characters) with `remark` as the first
// text line of its .WIR file.
inline void hostile_case(const ScratchDir& scratch, const std::string& nazwa,
                         const std::string& remark) {
  copy_example("demo", scratch.path());
  const std::filesystem::path dan = scratch.path() / "DAN";
  for (const char* ext : {".WIR", ".DOK", ".EPP", ".II1", ".II2"})
    std::filesystem::rename(dan / (std::string("PRZYKLAD") + ext), dan / (nazwa + ext));
  std::string aanazwa = scratch.get("DAN/AANAZWA");
  aanazwa.replace(aanazwa.find("PRZYKLAD"), 8, nazwa);
  scratch.put("DAN/AANAZWA", aanazwa);
  const std::string wir = scratch.get("DAN/" + nazwa + ".WIR");
  scratch.put("DAN/" + nazwa + ".WIR", remark + wir.substr(wir.find('\n')));
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(Page, CaseTextsAreEscaped) {
  // The name, a remark line and the notice, each with markup, quotes and ampersands.
  const std::string nazwa = "<b>\"&'x>";
  const std::string remark = "<script>document.body.dataset.pwned=1</script> \"q\" & 'a' <img src=x>";
  const std::string notice = "<script>alert('n')</script> & \"x\" <!--";
  ScratchDir scratch;
  hostile_case(scratch, nazwa, remark);
  zelbaros::ReportOptions opt;
  opt.notice = notice;
  zelbaros::report::add_report_files(opt);
  ASSERT_EQ(run_reports(scratch.path(), opt).status, zelbaros::Status::Finished);

  const std::string html = scratch.get("WYN/" + nazwa + ".html");
  ASSERT_FALSE(html.empty());
  EXPECT_EQ(count(html, "<script"), 2u);  // the page's data and its script
  EXPECT_EQ(count(html, "</script"), 2u);
  EXPECT_EQ(count(html, "<img"), 0u);
  EXPECT_EQ(count(html, "<!--"), 0u);
  EXPECT_EQ(count(html, "<b>\""), 0u);
  EXPECT_NE(html.find("&lt;b&gt;&quot;&amp;&#39;x&gt;"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;document.body.dataset.pwned=1&lt;/script&gt; &quot;q&quot; "
                      "&amp; &#39;a&#39; &lt;img src=x&gt;"),
            std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(&#39;n&#39;)&lt;/script&gt; &amp; &quot;x&quot; &lt;!--"),
            std::string::npos);

  // The result file holds the texts as they are.
  const auto j = nlohmann::json::parse(scratch.get("WYN/" + nazwa + ".json"));
  EXPECT_EQ(j["case"]["NAZWA"], nazwa);
  EXPECT_EQ(j["case"]["remarks"][0], remark);
  EXPECT_EQ(j["case"]["notice"], notice);
}

// Bytes that are not UTF-8 (a remark and a case name in a one-byte code page)
// are shown replaced; the files keep their exact names.
TEST(Page, TextsThatAreNotUtf8AreShownReplaced) {
  const std::string nazwa = "PRZ\xE9KLAD", remark = "Wa\xB3 g\xB3\xF3wny";
  ScratchDir scratch;
  hostile_case(scratch, nazwa, remark);
  zelbaros::ReportOptions opt;
  zelbaros::report::add_report_files(opt);
  opt.console = nullptr;
  ASSERT_EQ(zelbaros::write_reports(scratch.path(), opt).status, zelbaros::Status::Finished);
  const auto j = nlohmann::json::parse(scratch.get("WYN/" + nazwa + ".json"));
  EXPECT_EQ(j["case"]["NAZWA"], "PRZ\uFFFDKLAD");
  EXPECT_EQ(j["case"]["remarks"][0], "Wa\uFFFD g\uFFFD\uFFFDwny");
  EXPECT_NE(scratch.get("WYN/" + nazwa + ".html").find("Wa? g??wny"), std::string::npos);
}

struct PageCase {
  const char* example;
  int bearings;  // supports with a bore and a pressure figure
  bool finished;
};

class PagePlaces : public ::testing::TestWithParam<PageCase> {};

// The page holds a place for every figure of the run, the result data it
// draws them from (the result file's text), and nothing from outside the file.
TEST_P(PagePlaces, EveryFigureHasItsPlaceAndItsData) {
  const PageCase& c = GetParam();
  ScratchDir scratch;
  const ExampleRun o = run_example(scratch, c.example, true);
  const std::string html = scratch.get("WYN/" + o.name + ".html");
  const std::string json = scratch.get("WYN/" + o.name + ".json");
  EXPECT_EQ(count(html, "<div id=\"rotor\">"), 1u);
  EXPECT_EQ(count(html, "<div id=\"deflection\">"), 1u);
  EXPECT_EQ(count(html, "<div id=\"convergence\">"), 1u);
  EXPECT_EQ(count(html, "<div id=\"bore-"), static_cast<std::size_t>(c.bearings));
  EXPECT_EQ(count(html, "<div id=\"pressure-"), static_cast<std::size_t>(c.bearings));
  EXPECT_EQ(count(html, "id=\"tab-coefficients\""), c.finished ? 1u : 0u);
  EXPECT_EQ(count(html, "id=\"tab-passes\""), 1u);
  // The data: the result file's text, '<' written as \u003c.
  const std::string open = "<script type=\"application/json\" id=\"results\">";
  const std::size_t at = html.find(open);
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = html.find("</script>", at);
  const auto embedded = nlohmann::json::parse(html.substr(at + open.size(), end - at - open.size()));
  EXPECT_EQ(embedded, nlohmann::json::parse(json));
  // Self-contained: no reference to anything outside the file.
  EXPECT_EQ(count(html, "src="), 0u);
  EXPECT_EQ(count(html, "href="), 0u);
  EXPECT_EQ(count(html, "url("), count(html, "url(#"));
  EXPECT_EQ(count(html, "https://"), 0u);
  EXPECT_EQ(count(html, "http://"), count(html, "'http://www.w3.org/2000/svg'"));
}

INSTANTIATE_TEST_SUITE_P(Examples, PagePlaces,
                         ::testing::Values(PageCase{"demo", 2, true}, PageCase{"chain", 2, true},
                                           PageCase{"three_supports", 3, true},
                                           PageCase{"pass_limit", 0, false}));

// Rows of text against the call that produced it.
// The bearing text gives an attitude beyond a turn (as .CHI prints it) also
// in one turn, the angle the bore figure shows.
TEST(Page, AnAttitudeBeyondATurnIsAlsoGivenInOneTurn) {
  ScratchDir scratch;
  copy_example("demo", scratch.path());
  const zelbaros::ReadResult in = zelbaros::read_case(scratch.path());
  zelbaros::RunResult r = zelbaros::run(in.data);
  ASSERT_EQ(r.status, zelbaros::Status::Finished);
  r.bearings[0].chi.GAM = 370.957;
  r.bearings[1].chi.GAM = -12.5;
  const std::string html = zelbaros::report::results_html(in.data, r, "", "{}");
  EXPECT_NE(html.find("GAM = 370.96&#176; (10.957&#176; in one turn)"), std::string::npos);
  EXPECT_NE(html.find("GAM = -12.5&#176; (347.5&#176; in one turn)"), std::string::npos);
  r.bearings[0].chi.GAM = 325.2;
  r.bearings[1].chi.GAM = 0.0;
  EXPECT_EQ(zelbaros::report::results_html(in.data, r, "", "{}").find("in one turn"), std::string::npos);
}

TEST(PageText, Escape) {
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {
      {"plain 1.5 m", "plain 1.5 m"},
      {"<a href=\"x\">", "&lt;a href=&quot;x&quot;&gt;"},
      {"R&D's", "R&amp;D&#39;s"},
      {"tab\tand\nline", "tab\tand\nline"},
      {"bell\x07 and \xc3\xa9", "bell? and ??"},
  };
  for (const Row& r : rows) EXPECT_EQ(zelbaros::report::html_escape(r.in), r.out) << r.in;
}

TEST(PageText, Numbers) {
  struct Row {
    double v;
    int digits;
    const char* out;
  } rows[] = {
      {0.0, 4, "0"},           {-0.0, 4, "0"},           {1241.1, 4, "1241"},
      {0.50430, 4, "0.5043"},  {325.1956, 5, "325.2"},   {-2452.68, 6, "-2452.68"},
      {4.2579e-05, 5, "4.2579e-05"}, {-5.1128e7, 5, "-5.1128e+07"}, {2.5e-3, 3, "0.0025"},
      {100.0, 4, "100"},       {1.0 / 0.0, 4, "-"},
  };
  for (const Row& r : rows) EXPECT_EQ(zelbaros::report::num(r.v, r.digits), r.out) << r.v;
}

// Values that JSON cannot hold become null, each with a note of where and what.
TEST(ResultFileNumbers, NonFiniteBecomeNullWithANote) {
  using nlohmann::ordered_json;
  const double nan = 0.0 / 0.0, inf = 1.0 / 0.0;
  ordered_json j = {{"a", 1.5}, {"b/c", {nan, 2.0, -inf}}, {"d~", {{"e", inf}}}, {"f", 0.1}};
  ordered_json notes = ordered_json::array();
  zelbaros::report::null_non_finite(j, notes);
  EXPECT_EQ(j.dump(), R"({"a":1.5,"b/c":[null,2.0,null],"d~":{"e":null},"f":0.1})");
  EXPECT_EQ(notes.dump(),
            R"([{"at":"/b~1c/0","value":"nan"},{"at":"/b~1c/2","value":"-inf"},)"
            R"({"at":"/d~0/e","value":"inf"}])");
  // The pointers find the values again.
  for (const auto& n : notes)
    EXPECT_TRUE(j.at(ordered_json::json_pointer(n["at"].get<std::string>())).is_null());
}

}  // namespace
