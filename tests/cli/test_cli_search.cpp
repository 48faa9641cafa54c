// --search: the default and `standard` run the program's own search, byte for
// byte; `newton` runs the Newton search and says so at the start of the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_builder.hpp"
#include "tests/support/command_line.hpp"

namespace {

using namespace zelbaros::test_support;

struct Outcome {
  int status;
  std::string out;
  std::string sld;
};

Outcome run_with(const std::vector<std::string>& extra) {
  ScratchDir d;
  small_case().write(d);
  std::vector<std::string> args = {"-C", d.path().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const Ran r = command(args);
  return {r.status, r.out, d.get("WYN/MALY0001.SLD")};
}

TEST(CommandLineSearch, StandardIsTheDefaultAndNewtonIsNamedInTheMap) {
  const Outcome plain = run_with({});
  const Outcome standard = run_with({"--search", "standard"});
  const Outcome newton = run_with({"--search=newton"});
  ASSERT_EQ(plain.status, 0);
  EXPECT_EQ(standard.status, 0);
  EXPECT_EQ(standard.out, plain.out);
  EXPECT_EQ(standard.sld, plain.sld);
  EXPECT_EQ(newton.status, 0);
  const std::string record = "BEARING SEARCH: NEWTON";
  EXPECT_EQ(plain.out.find(record), std::string::npos);
  EXPECT_NE(newton.out.find(record), std::string::npos);
  EXPECT_NE(newton.sld.find(record), std::string::npos);
  EXPECT_NE(newton.out.find("OBLICZENIA ZAKONCZONO POPRAWNIE"), std::string::npos);
}

}  // namespace
