// The result files of a run are replaced whole and together, or not at all:
// a run that cannot write one of them (a directory in its place, a full or
// read-only file system) is refused with the reason and leaves the earlier
// results byte for byte; so does a run killed on the way, whose temporaries
// the next run removes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "report/report.hpp"
#include "tests/support/examples.hpp"
#include "tests/support/run_reports.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/small_fs.hpp"
#include "zelbaros/output.hpp"
#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

using namespace zelbaros::test_support;

namespace fs = std::filesystem;
using zelbaros::Status;

// WYN/ as it stands: every file's bytes by name.
std::map<std::string, std::string> wyn_of(const fs::path& dir) {
  std::map<std::string, std::string> m;
  for (const fs::directory_entry& e : fs::directory_iterator(dir / "WYN"))
    m[e.path().filename().string()] = e.is_regular_file() ? slurp(e.path()) : "(not a file)";
  return m;
}

// The demo case in `dir`, run once: the earlier results.
void earlier_run(const fs::path& dir) {
  copy_example("demo", dir);
  zelbaros::ReportOptions opt;
  opt.console = nullptr;
  ASSERT_EQ(zelbaros::write_reports(dir, opt).status, Status::Finished);
}

TEST(ResultFiles, AFileThatCannotBeWrittenLeavesTheEarlierResultsWhole) {
  SmallFs small(512 * 1024);
  ScratchDir scratch;
  struct Row {
    const char* what;
    bool small_fs;  // needs a file system of its own
    std::function<void(const fs::path& dir)> fault, undo;
    const char* message;
  };
  const Row rows[] = {
      {"a directory in place of .REA", false,
       [](const fs::path& d) {
         fs::remove(d / "WYN/PRZYKLAD.REA");
         fs::create_directory(d / "WYN/PRZYKLAD.REA");
       },
       [](const fs::path&) {},
       " NIE MOZNA UTWORZYC ZBIORU WYN/PRZYKLAD.REA - a directory stands in its place\n"},
      {"a full file system", true, [&](const fs::path&) { small.fill(); },
       [&](const fs::path&) { fs::remove(small.path() / "filler"); },
       " NIE MOZNA UTWORZYC ZBIORU WYN/PRZYKLAD.PRZ - No space left on device\n"},
      {"a read-only file system", true, [&](const fs::path&) { small.read_only(true); },
       [&](const fs::path&) { small.read_only(false); },
       " NIE MOZNA UTWORZYC ZBIORU WYN/PRZYKLAD.PRZ - Read-only file system\n"},
  };
  for (const Row& r : rows) {
    if (r.small_fs && !small.mounted()) {
      std::printf("skipped '%s': %s\n", r.what, small.why().c_str());
      continue;
    }
    const fs::path dir = (r.small_fs ? small.path() : scratch.path()) / "case";
    earlier_run(dir);
    r.fault(dir);
    const auto before = wyn_of(dir);
    zelbaros::ReportOptions opt;
    const zelbaros::ReportRun run = run_reports(dir, opt);
    const std::string& console = run.console;
    EXPECT_EQ(run.status, Status::Refused) << r.what;
    EXPECT_TRUE(console.ends_with(r.message)) << r.what << "\n" << console;
    EXPECT_EQ(console.find("ZAKONCZONO POPRAWNIE"), std::string::npos) << r.what;
    r.undo(dir);
    EXPECT_TRUE(wyn_of(dir) == before) << r.what;
    fs::remove_all(dir);
  }
}

// With --report, a result file or page that cannot be written refuses the
// run (the six reports are in place) and leaves the earlier pair as it was.
TEST(ResultFiles, AResultFileThatCannotBeWrittenRefusesTheRun) {
  ScratchDir scratch;
  for (const char* blocked : {"PRZYKLAD.json", "PRZYKLAD.html"}) {
    const fs::path dir = scratch.path() / blocked;
    earlier_run(dir);
    fs::create_directory(dir / "WYN" / blocked);
    zelbaros::ReportOptions opt;
    zelbaros::report::add_report_files(opt);
    const zelbaros::ReportRun run = run_reports(dir, opt);
    const std::string& console = run.console;
    EXPECT_EQ(run.status, Status::Refused) << blocked;
    EXPECT_TRUE(console.ends_with("zelbaros: cannot write " + (dir / "WYN" / blocked).string() +
                                  ": a directory stands in its place\n"))
        << blocked << "\n" << console;
    const auto after = wyn_of(dir);
    EXPECT_EQ(after.count("PRZYKLAD.json") + after.count("PRZYKLAD.html"), 1u) << blocked;
    EXPECT_EQ(after.at(blocked), "(not a file)");
  }
}

// A run killed while its console is blocked (the temporaries exist, the
// earlier results stand) leaves the earlier results byte for byte; the next
// run removes the temporaries and writes the same results.
TEST(ResultFiles, AKilledRunLeavesTheEarlierResultsAndTheNextRunClearsUp) {
  ScratchDir scratch;
  const fs::path dir = scratch.path() / "case";
  earlier_run(dir);
  const auto before = wyn_of(dir);
  int pipefd[2];
  ASSERT_EQ(::pipe(pipefd), 0);
  ::fcntl(pipefd[1], F_SETPIPE_SZ, 4096);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipefd[0]);
    zelbaros::ReportOptions opt;
    opt.console = ::fdopen(pipefd[1], "w");
    ::_exit(zelbaros::exit_status(zelbaros::write_reports(dir, opt).status));
  }
  ::close(pipefd[1]);
  // Nobody reads the console: the run blocks once the pipe is full.
  int queued = 0;
  for (int i = 0; i < 5000 && queued < 4096; ++i) {
    ::usleep(1000);
    ::ioctl(pipefd[0], FIONREAD, &queued);
  }
  ::usleep(20000);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(pipefd[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
  auto after = wyn_of(dir);
  int temporaries = 0;
  for (auto it = after.begin(); it != after.end();)
    if (zelbaros::output::is_temporary_name(it->first)) {
      ++temporaries;
      it = after.erase(it);
    } else {
      ++it;
    }
  EXPECT_EQ(temporaries, 6);
  EXPECT_TRUE(after == before);

  zelbaros::ReportOptions opt;
  opt.console = nullptr;
  EXPECT_EQ(zelbaros::write_reports(dir, opt).status, Status::Finished);
  EXPECT_TRUE(wyn_of(dir) == before);
}

}  // namespace
