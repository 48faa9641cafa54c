// The result file of every example against the run it comes from (every
// number the same double) and against the fixed-format reports (the same
// value to the printed digits); the fixed-format reports and the console the
// same with and without --report; a stopped run's file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/report_run.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

using nlohmann::json;
namespace fs = std::filesystem;

// The number of `j` equals v exactly (the same double); a value that is not
// finite is null.
void same(const json& j, double v, const std::string& at) {
  if (!std::isfinite(v)) {
    EXPECT_TRUE(j.is_null()) << at;
    return;
  }
  ASSERT_TRUE(j.is_number()) << at << ": " << j.dump();
  EXPECT_EQ(j.get<double>(), v) << at;
}

void same_values(const json& j, const std::vector<double>& v, const std::string& at) {
  ASSERT_EQ(j.size(), v.size()) << at;
  for (std::size_t i = 0; i < v.size(); ++i) same(j[i], v[i], at + "/" + std::to_string(i));
}

// A value agrees with a printed token (F, E or fixed notation) when it lies
// within half a unit of the token's last printed digit.
bool agrees(double v, const std::string& token) {
  const double printed = std::strtod(token.c_str(), nullptr);
  const std::size_t dot = token.find('.');
  const std::size_t e = token.find_first_of("Ee");
  int decimals = 0;
  if (dot != std::string::npos)
    decimals = static_cast<int>((e == std::string::npos ? token.size() : e) - dot - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(token.c_str() + e + 1);
  const double half_unit = 0.5 * std::pow(10.0, exponent - decimals);
  return std::fabs(v - printed) <= half_unit * (1.0 + 1e-9) + 1e-300;
}

// The whitespace-separated tokens of the records `first` .. of a report (1-based).
std::vector<std::vector<std::string>> tokens(const std::string& text, std::size_t first) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  for (std::size_t n = 1; std::getline(in, line); ++n) {
    if (n < first) continue;
    std::istringstream l(line);
    std::vector<std::string> t;
    for (std::string w; l >> w;) t.push_back(w);
    if (!t.empty()) rows.push_back(t);
  }
  return rows;
}

class ResultFile : public ::testing::TestWithParam<const char*> {};

TEST_P(ResultFile, NumbersAreTheRunsAndAgreeWithTheReports) {
  ScratchDir scratch;
  const ExampleRun with = run_example(scratch, GetParam(), true);
  const json j = json::parse(scratch.get("WYN/" + with.name + ".json"));

  // The same case run again through the library, with the pressure fields.
  const zelbaros::ReadResult in = zelbaros::read_case(scratch.path());
  ASSERT_EQ(in.status, zelbaros::ReadStatus::Read);
  zelbaros::RunOptions ro;
  ro.keep_fields = true;
  const zelbaros::RunResult r = zelbaros::run(in.data, ro);

  EXPECT_EQ(j["schema_version"], 2);
  EXPECT_EQ(j["case"]["NAZWA"], in.data.NAZWA);
  EXPECT_EQ(j["outcome"]["exit_status"], static_cast<int>(with.status));
  EXPECT_EQ(j["outcome"]["exit_status"], static_cast<int>(r.status));
  ASSERT_EQ(j["case"]["elements"].size(), in.data.elements.size());
  for (std::size_t e = 0; e < in.data.elements.size(); ++e) {
    same(j["case"]["elements"][e]["L_m"], in.data.elements[e].L, "L");
    same(j["case"]["elements"][e]["DZB_m"], in.data.elements[e].DZB, "DZB");
  }
  ASSERT_EQ(j["case"]["supports"].size(), in.data.supports.size());
  for (std::size_t s = 0; s < in.data.supports.size(); ++s) {
    const zelbaros::BearingData& b = in.data.supports[s].bearing;
    const json& jb = j["case"]["supports"][s]["bearing"];
    same(jb["C_m"], b.C, "C");
    same(jb["ETA_Pa_s"], b.ETA, "ETA");
    ASSERT_EQ(jb["segments"].size(), static_cast<std::size_t>(b.NSEG));
  }

  // Every pass.
  ASSERT_EQ(j["passes"].size(), r.passes.size());
  for (std::size_t p = 0; p < r.passes.size(); ++p) {
    const json& jp = j["passes"][p];
    EXPECT_EQ(jp["ITERG"], r.passes[p].ITERG);
    EXPECT_EQ(jp["final"], r.passes[p].final);
    ASSERT_EQ(jp["supports"].size(), r.passes[p].supports.size());
    for (std::size_t s = 0; s < r.passes[p].supports.size(); ++s) {
      const zelbaros::SupportState& st = r.passes[p].supports[s];
      const json& js = jp["supports"][s];
      const std::string at = "/passes/" + std::to_string(p) + "/" + std::to_string(s);
      same(js["EPS"], st.EPS, at);
      same(js["GAM_rad"], st.GAM, at);
      same(js["UFX_m"], st.UFX, at);
      same(js["UFY_m"], st.UFY, at);
      same(js["UX_m"], st.UX, at);
      same(js["UY_m"], st.UY, at);
      same(js["QX_N"], st.QX, at);
      same(js["QY_N"], st.QY, at);
    }
  }

  // Nodes, reactions and bearings, each the run's double.
  ASSERT_EQ(j["nodes"].size(), r.nodes.size());
  for (std::size_t n = 0; n < r.nodes.size(); ++n) {
    same(j["nodes"][n]["UX_m"], r.nodes[n].UX, "UX");
    same(j["nodes"][n]["FX_rad"], r.nodes[n].FX, "FX");
    same(j["nodes"][n]["UY_m"], r.nodes[n].UY, "UY");
    same(j["nodes"][n]["FY_rad"], r.nodes[n].FY, "FY");
  }
  ASSERT_EQ(j["reactions"].size(), r.reactions.size());
  for (std::size_t s = 0; s < r.reactions.size(); ++s) {
    same(j["reactions"][s]["QX_N"], r.reactions[s][0], "QX");
    same(j["reactions"][s]["QY_N"], r.reactions[s][1], "QY");
  }
  ASSERT_EQ(j["bearings"].size(), r.bearings.size());
  static const char* kK[] = {"GAM11", "GAM12", "GAM21", "GAM22"};
  static const char* kB[] = {"BETA11", "BETA12", "BETA21", "BETA22"};
  static const char* kk[] = {"kxx", "kxy", "kyx", "kyy"};
  static const char* kc[] = {"cxx", "cxy", "cyx", "cyy"};
  for (std::size_t s = 0; s < r.bearings.size(); ++s) {
    const zelbaros::BearingResult& b = r.bearings[s];
    const json& jb = j["bearings"][s];
    same(jb["EPS"], b.EPS, "EPS");
    same(jb["GAM_rad"], b.GAM, "GAM");
    same(jb["x_m"], b.x, "x");
    same(jb["y_m"], b.y, "y");
    same(jb["WX_N"], b.WX, "WX");
    same(jb["WY_N"], b.WY, "WY");
    same(jb["residual_N"], b.residual, "residual");
    for (int k = 0; k < 4; ++k) {
      same(jb["GAM_N_per_m"][kK[k]], b.K[k], kK[k]);
      same(jb["BETA_N_s_per_m"][kB[k]], b.B[k], kB[k]);
      // The bearing element's K and C: the negative of the .GAB entry in its place.
      same(jb["stiffness_N_per_m"][kk[k]], -b.K[k], kk[k]);
      same(jb["damping_N_s_per_m"][kc[k]], -b.B[k], kc[k]);
    }
    const json& c = jb["characteristics"];
    same(c["EPS"], b.chi.EPS, "chi EPS");
    same(c["GAM_deg"], b.chi.GAM, "chi GAM");
    same(c["FI_deg"], b.chi.FI, "chi FI");
    same(c["GM_kW"], b.chi.GM, "GM");
    same(c["QC_m3_per_s"], b.chi.QC, "QC");
    same(c["PMAX_Pa"], b.chi.PMAX, "PMAX");
    same(c["HMIN_m"], b.chi.HMIN, "HMIN");
    ASSERT_EQ(jb["segments"].size(), b.segments.size());
    ASSERT_FALSE(b.segments.empty());
    for (std::size_t g = 0; g < b.segments.size(); ++g) {
      const zelbaros::SegmentField& f = b.segments[g];
      const json& jf = jb["segments"][g];
      same_values(jf["phi_rad"], f.phi, "phi");
      same_values(jf["z_m"], f.z, "z");
      same_values(jf["h_m"], f.h, "h");
      ASSERT_EQ(jf["p_Pa"].size(), static_cast<std::size_t>(f.NZ1));
      for (int z = 0; z < f.NZ1; ++z)
        for (int i = 0; i < f.NFI1; ++i)
          same(jf["p_Pa"][z][i], f.p[static_cast<std::size_t>(i + f.NFI1 * z)], "p");
    }
  }

  // The fixed-format reports print the same values to their digits.
  if (r.status != zelbaros::Status::Finished) return;
  const std::string stem = "WYN/" + with.name;
  const auto rea = tokens(scratch.get(stem + ".REA"), 10);
  const auto gab = tokens(scratch.get(stem + ".GAB"), 10);
  const auto epk = tokens(scratch.get(stem + ".EPK"), 10);
  const auto chi = tokens(scratch.get(stem + ".CHI"), 10);
  ASSERT_EQ(rea.size(), r.bearings.size());
  ASSERT_EQ(gab.size(), r.bearings.size());
  ASSERT_EQ(epk.size(), r.bearings.size());
  ASSERT_EQ(chi.size(), r.bearings.size());
  const double kDeg = 180.0 / (4.0 * std::atan(1.0));
  for (std::size_t s = 0; s < r.bearings.size(); ++s) {
    const json& jb = j["bearings"][s];
    EXPECT_TRUE(agrees(j["reactions"][s]["QX_N"], rea[s][0])) << rea[s][0];
    EXPECT_TRUE(agrees(j["reactions"][s]["QY_N"], rea[s][1])) << rea[s][1];
    for (int k = 0; k < 4; ++k) {
      EXPECT_TRUE(agrees(jb["GAM_N_per_m"][kK[k]], gab[s][k])) << gab[s][k];
      EXPECT_TRUE(agrees(jb["BETA_N_s_per_m"][kB[k]], gab[s][4 + k])) << gab[s][4 + k];
    }
    EXPECT_TRUE(agrees(jb["EPS"], epk[s][0])) << epk[s][0];
    EXPECT_TRUE(agrees(jb["GAM_rad"].get<double>() * kDeg, epk[s][1])) << epk[s][1];
    const json& c = jb["characteristics"];
    const char* kChi[] = {"EPS", "GAM_deg", "FI_deg", "GM_kW", "QC_m3_per_s", "PMAX_Pa", "HMIN_m"};
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(agrees(c[kChi[k]], chi[s][k])) << kChi[k] << " " << chi[s][k];
  }
  // The node table: the last records, one per node; rotations in its degrees (by 180/3.14).
  const auto prz = tokens(scratch.get(stem + ".PRZ"), 1);
  ASSERT_GE(prz.size(), r.nodes.size());
  const double kNodeTableDeg = 180.0 / double(3.14f);
  for (std::size_t n = 0; n < r.nodes.size(); ++n) {
    const auto& row = prz[prz.size() - r.nodes.size() + n];
    ASSERT_EQ(row.size(), 5u);
    const json& jn = j["nodes"][n];
    EXPECT_TRUE(agrees(jn["UX_m"], row[1])) << row[1];
    EXPECT_TRUE(agrees(jn["FX_rad"].get<double>() * kNodeTableDeg, row[2])) << row[2];
    EXPECT_TRUE(agrees(jn["UY_m"], row[3])) << row[3];
    EXPECT_TRUE(agrees(jn["FY_rad"].get<double>() * kNodeTableDeg, row[4])) << row[4];
  }
}

TEST_P(ResultFile, ReportsConsoleAndStatusAreTheSameWithoutIt) {
  ScratchDir plain, with;
  const ExampleRun a = run_example(plain, GetParam(), false);
  const ExampleRun b = run_example(with, GetParam(), true);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.console, b.console);
  for (const char* ext : {".PRZ", ".GAB", ".REA", ".EPK", ".SLD", ".CHI"})
    EXPECT_EQ(plain.get("WYN/" + a.name + ext), with.get("WYN/" + b.name + ext)) << ext;
  EXPECT_FALSE(plain.exists("WYN/" + a.name + ".json"));
  EXPECT_FALSE(plain.exists("WYN/" + a.name + ".html"));
  EXPECT_TRUE(with.exists("WYN/" + b.name + ".json"));
  EXPECT_TRUE(with.exists("WYN/" + b.name + ".html"));
}

INSTANTIATE_TEST_SUITE_P(Examples, ResultFile,
                         ::testing::Values("demo", "chain", "first_pass", "pass_limit",
                                           "three_supports"));

// A stopped run: the passes made, the outcome and the message; no results.
TEST(ResultFileStopped, PassLimitShowsThePassesAndTheMessage) {
  ScratchDir scratch;
  const ExampleRun o = run_example(scratch, "pass_limit", true);
  ASSERT_EQ(o.status, zelbaros::Status::Stopped);
  const json j = json::parse(scratch.get("WYN/" + o.name + ".json"));
  EXPECT_EQ(j["outcome"]["status"], "stopped");
  EXPECT_EQ(j["outcome"]["stop"]["kind"], "pass_limit");
  EXPECT_NE(j["outcome"]["stop"]["message"].get<std::string>().find("ITERG > ITERGM"),
            std::string::npos);
  EXPECT_GT(j["passes"].size(), 1u);
  EXPECT_TRUE(j["bearings"].empty());
  EXPECT_TRUE(j["nodes"].empty());
  const std::string html = scratch.get("WYN/" + o.name + ".html");
  EXPECT_NE(html.find("ITERG &gt; ITERGM"), std::string::npos);
  EXPECT_NE(html.find("<div id=\"convergence\">"), std::string::npos);
  EXPECT_NE(html.find("id=\"tab-passes\""), std::string::npos);
}

// A refused case writes neither file.
TEST(ResultFileRefused, NothingIsWrittenForARefusedCase) {
  ScratchDir scratch;
  copy_example("demo", scratch.path());
  scratch.put("DAN/PRZYKLAD.DOK", "only one line\n");
  zelbaros::ReportOptions opt;
  zelbaros::report::add_report_files(opt);
  EXPECT_EQ(run_reports(scratch.path(), opt).status, zelbaros::Status::Refused);
  EXPECT_FALSE(scratch.exists("WYN/PRZYKLAD.json"));
  EXPECT_FALSE(scratch.exists("WYN/PRZYKLAD.html"));
}

}  // namespace
