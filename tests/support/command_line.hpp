// The whole command line run in the test's process, its exit status,
// standard output and standard error kept: for the tests of the commands.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.hpp"

namespace zelbaros::test_support {

struct Ran {
  int status = 0;
  std::string out, err;
};

// zelbaros ARGS...
inline Ran command(std::vector<std::string> args) {
  args.insert(args.begin(), "zelbaros");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Ran r;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  r.status = zelbaros::cli::run_program(static_cast<int>(argv.size()), argv.data());
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

}  // namespace zelbaros::test_support
