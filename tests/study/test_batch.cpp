// A batch: a refused case among others, the log and summary of each case, the
// exit status the worst of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/study.hpp"
#include "tests/support/examples.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

TEST(Batch, ARefusedCaseIsReportedAndTheOthersRun) {
  ScratchDir scratch;
  const fs::path good = copy_example(scratch, "demo", "good");
  const fs::path stops = copy_example(scratch, "pass_limit", "stops");
  // Refused after its name was read: the log goes beside the emptied reports.
  const fs::path late = copy_example(scratch, "demo", "late");
  fs::remove(late / "DAN" / "PRZYKLAD.II1");
  // Refused before its name was read: no log, the message in the summary.
  const fs::path early = scratch.path() / "early";
  fs::create_directories(early / "DAN");

  const std::vector<zelbaros::study::BatchCase> cases = zelbaros::study::batch({good, stops, late, early}, 2, nullptr);
  ASSERT_EQ(cases.size(), 4u);
  EXPECT_EQ(cases[0].status, zelbaros::Status::Finished);
  EXPECT_GT(cases[0].passes, 0);
  EXPECT_EQ(cases[0].message, "");
  EXPECT_EQ(cases[1].status, zelbaros::Status::Stopped);
  EXPECT_NE(cases[1].message.find("ITERG > ITERGM"), std::string::npos) << cases[1].message;
  EXPECT_EQ(cases[2].status, zelbaros::Status::Refused);
  EXPECT_NE(cases[2].message.find("PRZYKLAD.II1"), std::string::npos) << cases[2].message;
  EXPECT_EQ(cases[2].log, late / "WYN" / "PRZYKLAD.LOG");
  EXPECT_NE(slurp(cases[2].log).find(cases[2].message), std::string::npos);
  EXPECT_EQ(cases[3].status, zelbaros::Status::Refused);
  EXPECT_NE(cases[3].message.find("AANAZWA"), std::string::npos) << cases[3].message;
  EXPECT_TRUE(cases[3].log.empty());
  EXPECT_FALSE(fs::exists(early / "WYN"));  // as a single run leaves it

  zelbaros::Status w = zelbaros::Status::Finished;
  for (const zelbaros::study::BatchCase& c : cases) w = zelbaros::study::worst(w, c.status);
  EXPECT_EQ(w, zelbaros::Status::Refused);
  EXPECT_EQ(zelbaros::study::worst(zelbaros::Status::Finished, zelbaros::Status::Stopped),
            zelbaros::Status::Stopped);
}

}  // namespace
