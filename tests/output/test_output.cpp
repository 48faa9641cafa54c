// The writer of every output file: a file stands under its name whole or not
// at all; what stood there before survives every fault (a blocked target, a
// full or read-only file system, a writer killed on the way), and the reason
// named is that of the first call that failed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "zelbaros/output.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/small_fs.hpp"

namespace {

using namespace zelbaros::test_support;

namespace fs = std::filesystem;

std::vector<std::string> temporaries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (zelbaros::output::is_temporary_name(e.path().filename().string()))
      names.push_back(e.path().filename().string());
  return names;
}

TEST(Output, FilesAreReplacedWholeOrNotAtAll) {
  ScratchDir d;
  const fs::path a = d.path() / "WYN/A.PRZ", b = d.path() / "WYN/A.GAB";
  d.put("WYN/A.PRZ", "old a\n");
  d.put("WYN/A.GAB", "old b\n");

  {  // A directory in place of the second: neither is replaced.
    zelbaros::output::File fa, fb;
    ASSERT_TRUE(fa.open(a));
    ASSERT_TRUE(fb.open(b));
    fa.write("new a\n");
    fb.write("new b\n");
    fs::remove(b);
    fs::create_directory(b);
    EXPECT_FALSE(zelbaros::output::commit_together({&fa, &fb}));
    EXPECT_EQ(fb.error(), "a directory stands in its place");
    EXPECT_EQ(d.get("WYN/A.PRZ"), "old a\n");
    EXPECT_TRUE(temporaries(d.path() / "WYN").empty());
    zelbaros::output::File fc;
    EXPECT_FALSE(fc.open(b));
    EXPECT_EQ(fc.error(), "a directory stands in its place");
    fs::remove(b);
  }

  {  // A link in place of a file is replaced, never written through; a
     // rewind starts the file again.
    d.put("outside", "not a result\n");
    fs::create_symlink(d.path() / "outside", b);
    zelbaros::output::File f;
    ASSERT_TRUE(f.open(b));
    f.write(std::string(100000, 'x'));  // more than the buffer: reaches the file
    f.rewind();
    f.write("new b\n");
    EXPECT_TRUE(f.commit()) << f.error();
    EXPECT_FALSE(fs::is_symlink(b));
    EXPECT_EQ(d.get("WYN/A.GAB"), "new b\n");
    EXPECT_EQ(d.get("outside"), "not a result\n");
  }

  {  // A file never committed leaves the earlier one and no temporary.
    zelbaros::output::File f;
    ASSERT_TRUE(f.open(a));
    f.write("half");
  }
  EXPECT_EQ(d.get("WYN/A.PRZ"), "old a\n");
  EXPECT_TRUE(temporaries(d.path() / "WYN").empty());
  EXPECT_EQ(zelbaros::output::write_whole(d.path() / "no/such/dir/F", "x"), "No such file or directory");
}

// Makes a file's move fail: as root the file is made immutable (a rename
// onto it is "Operation not permitted"); otherwise its directory loses its
// write permission ("Permission denied"). Undone when the object goes.
class Blocked {
 public:
  explicit Blocked(const fs::path& file) : file_(file) {
    if (::geteuid() == 0) {
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags |= FS_IMMUTABLE_FL;
        immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
      }
      if (fd >= 0) ::close(fd);
      if (!immutable_) why_ = "the file system keeps no immutable flag here";
    } else {
      read_only_dir_ = ::chmod(file.parent_path().c_str(), 0555) == 0;
      if (!read_only_dir_) why_ = "cannot take the directory's write permission";
    }
  }
  ~Blocked() { release(); }
  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  bool immutable() const { return immutable_; }
  void release() {
    if (immutable_) {
      const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        (void)::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) ::close(fd);
    }
    if (read_only_dir_) ::chmod(file_.parent_path().c_str(), 0755);
    immutable_ = read_only_dir_ = false;
  }

 private:
  fs::path file_;
  bool immutable_ = false, read_only_dir_ = false;
  std::string why_;
};

// A set whose last file cannot move after the others have: each earlier file
// stands again (a target that had none has none), nothing of the set is left
// behind, and the blocked file's reason is given. Once the block is gone the
// same set is written whole.
TEST(Output, ASetMovedHalfIsTakenBack) {
  ScratchDir d;
  fs::create_directory(d.path() / "OTHER");
  const fs::path wyn = d.path() / "WYN", other = d.path() / "OTHER";
  d.put("WYN/A.PRZ", "old a\n");
  d.put("OTHER/B.GAB", "old b\n");
  {
    zelbaros::output::File fa, fc, fb;
    ASSERT_TRUE(fa.open(wyn / "A.PRZ"));
    ASSERT_TRUE(fc.open(wyn / "C.REA"));
    ASSERT_TRUE(fb.open(other / "B.GAB"));
    fa.write("new a\n");
    fc.write("new c\n");
    fb.write("new b\n");
    Blocked block(other / "B.GAB");
    if (!block.ok()) GTEST_SKIP() << block.why();
    EXPECT_FALSE(zelbaros::output::commit_together({&fa, &fc, &fb}));
    EXPECT_EQ(fb.error(), block.immutable() ? "Operation not permitted" : "Permission denied");
    EXPECT_EQ(d.get("WYN/A.PRZ"), "old a\n");
    EXPECT_FALSE(d.exists("WYN/C.REA"));
    EXPECT_EQ(d.get("OTHER/B.GAB"), "old b\n");
    EXPECT_TRUE(temporaries(wyn).empty());
    if (block.immutable()) {
      EXPECT_TRUE(temporaries(other).empty());
    }
  }
  zelbaros::output::remove_stale(other);  // what a read-only directory kept
  EXPECT_EQ(zelbaros::output::write_together({{wyn / "A.PRZ", "new a\n"}, {other / "B.GAB", "new b\n"}}),
            "");
  EXPECT_EQ(d.get("WYN/A.PRZ"), "new a\n");
  EXPECT_EQ(d.get("OTHER/B.GAB"), "new b\n");
  EXPECT_TRUE(temporaries(wyn).empty());
  EXPECT_TRUE(temporaries(other).empty());
}

// A file-size limit fails a write with EFBIG in any file system, no root
// needed: the earlier file stands and the reason is named.
TEST(Output, AFileSizeLimitKeepsTheEarlierFile) {
  ScratchDir d;
  d.put("WYN/A.PRZ", "earlier\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    const std::string why = zelbaros::output::write_whole(d.path() / "WYN/A.PRZ", std::string(100000, 'n'));
    ::_exit(why == "File too large" ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no limit set, 4: another reason";
  EXPECT_EQ(d.get("WYN/A.PRZ"), "earlier\n");
  EXPECT_TRUE(temporaries(d.path() / "WYN").empty());
}

// A writer killed on the way leaves the earlier file and its temporary; the
// next writer in the directory removes the temporary, but never that of a
// writer still at work.
TEST(Output, AKilledWriterLeavesTheEarlierFileAndItsTemporaryGoesNextTime) {
  ScratchDir d;
  const fs::path wyn = d.path() / "WYN";
  d.put("WYN/A.SLD", "earlier\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    zelbaros::output::File f;
    if (f.open(wyn / "A.SLD")) {
      f.write(std::string(200000, 'n'));
      (void)f.flush();  // the bytes reach the temporary before the kill
      ::raise(SIGKILL);
    }
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(d.get("WYN/A.SLD"), "earlier\n");
  ASSERT_EQ(temporaries(wyn).size(), 1u);

  zelbaros::output::File live;
  ASSERT_TRUE(live.open(wyn / "A.CHI"));
  zelbaros::output::remove_stale(wyn);
  EXPECT_EQ(temporaries(wyn).size(), 1u);  // the live one
  live.write("chi\n");
  EXPECT_TRUE(live.commit());
  EXPECT_TRUE(temporaries(wyn).empty());
  EXPECT_EQ(d.get("WYN/A.CHI"), "chi\n");
}

TEST(Output, AFullOrReadOnlyFileSystemNamesTheFirstReasonAndKeepsTheEarlierFile) {
  SmallFs small(64 * 1024);
  if (!small.mounted()) GTEST_SKIP() << small.why();
  const fs::path f = small.path() / "A.REA";
  ASSERT_EQ(zelbaros::output::write_whole(f, "earlier\n"), "");
  small.fill();
  EXPECT_EQ(zelbaros::output::write_whole(f, std::string(10000, 'n')), "No space left on device");
  zelbaros::output::File big;  // the failure of a write in the middle is kept for the commit
  ASSERT_TRUE(big.open(f));
  big.write(std::string(200000, 'n'));
  EXPECT_FALSE(big.ok());
  EXPECT_FALSE(big.commit());
  EXPECT_EQ(big.error(), "No space left on device");
  ASSERT_TRUE(small.read_only(true));
  EXPECT_EQ(zelbaros::output::write_whole(f, "new\n"), "Read-only file system");
  ASSERT_TRUE(small.read_only(false));
  std::ifstream in(f);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier\n");
  EXPECT_TRUE(temporaries(small.path()).empty());
}

}  // namespace
