// The speeds of a sweep as the command line gives them, and their folder names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/study.hpp"

namespace {

// The expected speeds of a range are written as FROM + k * STEP, so the 0.1:0.3:0.1 row checks
// that the third step still counts as reaching TO although its sum rounds differently from 0.3,
// and 1000:2900:500 shows that a TO between steps ends the range at the last step below it.
TEST(Speeds, RangesAndListsGiveTheSpeedsInOrder) {
  const struct {
    const char* text;
    std::vector<double> speeds;
  } rows[] = {
      {"1000:3000:500", {1000, 1500, 2000, 2500, 3000}},
      {"1000:2900:500", {1000, 1500, 2000, 2500}},         // TO between two steps
      {"0.1:0.3:0.1", {0.1, 0.1 + 1 * 0.1, 0.1 + 2 * 0.1}},  // TO reached despite rounding
      {"3000:3000:10", {3000}},
      {"4500", {4500}},
      {"6000, 1500,+2500.5", {6000, 1500, 2500.5}},  // list order kept
      {"1e3,2E3", {1000, 2000}},
  };
  for (const auto& r : rows) {
    std::vector<double> got;
    // An empty returned string means the text was read; it is checked before the speeds so that a
    // refusal prints its message.
    EXPECT_EQ(zelbaros::study::parse_speeds(r.text, got), "") << r.text;
    EXPECT_EQ(got, r.speeds) << r.text;
  }
}

// Each row's why is only a part of the returned message, found with find, so the wording around it
// can change without breaking the row.
TEST(Speeds, TextsThatAreNoSpeedsAreNamed) {
  const struct {
    const char* text;
    const char* why;  // part of the message
  } rows[] = {
      {"", "is not a number"},
      {"1000:2000", "is not FROM:TO:STEP"},
      {"1000:2000:100:5", "is not FROM:TO:STEP"},
      {"1000:x:100", "three numbers"},
      {"0:2000:100", "FROM must be above 0"},
      {"2000:1000:100", "TO is below FROM"},
      {"1000:2000:0", "STEP must be above 0"},
      {"1000:2000:-5", "STEP must be above 0"},
      {"1:1e5:1e-3", "more than 100000 speeds"},
      {"1000,,2000", "'' is not a number"},
      {"1000,abc", "'abc' is not a number"},
      {"1000,-5", "must be above 0"},
      {"-0", "must be above 0"},
      {"nan", "is not a number"},
      {"1000,2000,1e3", "speed 1000 is given twice"},
      {"999999.9999:999999.9999001:5e-11", "is given twice"},  // steps lost in rounding
      {"1000,1.7e308", "must be above 0 and at most 1000000 rev/min"},
      {"1e308,1.7976931348623157e308", "at most 1000000"},
      {"1000:2e6:1000", "TO must be above 0 and at most 1000000"},
      {"1000000.0000000001", "at most 1000000"},
      {"inf", "is not a number"},
      {"1000rpm", "is not a number"},
  };
  for (const auto& r : rows) {
    std::vector<double> got;
    const std::string e = zelbaros::study::parse_speeds(r.text, got);
    // Only the message is checked here; what got holds after a refusal is not.
    EXPECT_NE(e.find(r.why), std::string::npos) << r.text << " -> " << e;
  }
}

// Each label names a folder under the kept path, so it holds no slash and must read back with stod
// to the very same double, 0.1 + 0.2 included.
TEST(Speeds, FolderNamesReadBackAsTheSpeed) {
  for (double v : {3000.0, 2500.5, 0.1 + 0.2, 1.0e-3, 123456789.0}) {
    const std::string s = zelbaros::study::speed_label(v);
    EXPECT_EQ(std::stod(s), v) << s;
    EXPECT_EQ(s.find('/'), std::string::npos);
  }
  // A whole speed is labelled without a decimal point or trailing zeros.
  EXPECT_EQ(zelbaros::study::speed_label(3000.0), "3000");
  EXPECT_EQ(zelbaros::study::speed_label(2500.5), "2500.5");
}

}  // namespace
