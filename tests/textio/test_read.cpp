// The data reader: text reads, free-format reads of data groups, and the
// refusals of missing or bad data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ending.hpp"
#include "tests/support/scratch_dir.hpp"
#include "textio/textio.hpp"

namespace {

using namespace zelbaros::test_support;

constexpr int kUnit = 5;
constexpr int kIntBefore = -7;       // what an int target holds before the read
constexpr double kRealBefore = -7.5;  // what a real target holds before the read
constexpr double U = 1e300;           // expected: the target is left unchanged
const std::string kShown = "DAN/PROBA.DAT";  // the name the refusals give the file

// Input files in a scratch directory, named in the refusals by kShown.
class Reader : public ::testing::Test {
 protected:
  zelbaros::textio::Input& open(std::string_view text) {
    dir_.put(kShown, std::string(text));
    EXPECT_TRUE(in_.open((dir_.path() / kShown).string(), kUnit, kShown));
    return in_;
  }

  // The message of a read that must be refused, or "" when it was not. A
  // refusal writes nothing anywhere: the caller reports it.
  template <class F>
  std::string report_of(F&& read) {
    testing::internal::CaptureStdout();
    const Ending e = ending_of(read);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(e.status, zelbaros::Status::Stopped);
    return e.refusal;
  }

  std::string where(int line) const {
    return " - KANAL " + std::to_string(kUnit) + ", ZBIOR " + kShown + ", WIERSZ " + std::to_string(line);
  }

  ScratchDir dir_;
  zelbaros::textio::Input in_;
};

struct ReadCase {
  const char* data;
  const char* kinds;  // one letter per target: i int, d double
  std::vector<double> expected;
  const char* after;  // the next line after the read; nullptr: end of file
};

const ReadCase kCases[] = {
    // separators
    {"1 2 3\n", "iii", {1, 2, 3}, nullptr},
    {"1,2,3\n", "iii", {1, 2, 3}, nullptr},
    {"  1 ,\t2 ,3  \n", "iii", {1, 2, 3}, nullptr},
    {"\t1\t\t2 \t 3\n", "iii", {1, 2, 3}, nullptr},
    // real forms
    {"2 2. .5 1.5E-3 0.15D+01 1.5e3 +3 -4d-1 7\n", "ddddddddd", {2, 2, .5, 1.5e-3, 1.5, 1500, 3, -0.4, 7}, nullptr},
    {"-0.0 1E-400 12345678901234567890\n", "ddd", {0, 0, 12345678901234567890.0}, nullptr},
    {"+12 -0 2147483647 -2147483648\n", "iiii", {12, 0, 2147483647, -2147483648.0}, nullptr},
    // a group over several lines; blank lines inside; the rest of the last line ignored
    {"1 2\n3\nNEXT\n", "iii", {1, 2, 3}, "NEXT"},
    {"1\n   \n\t\n\n2 3\n", "iii", {1, 2, 3}, nullptr},
    {"1 2 3 4 5\n6\n", "iii", {1, 2, 3}, "6"},
    {"1,2,\n9\n", "ii", {1, 2}, "9"},
    // comment-like text after the values
    {"0.5 3 ! LUZ, LICZBA\n", "di", {0.5, 3}, nullptr},
    // null values
    {"1,,3\n", "iii", {1, U, 3}, nullptr},
    {"1, \t ,3\n", "iii", {1, U, 3}, nullptr},
    {",2,3\n", "iii", {U, 2, 3}, nullptr},
    {"  , 2, 3\n", "iii", {U, 2, 3}, nullptr},
    {"\n,2\n", "ii", {U, 2}, nullptr},
    {"2*,3\n", "iii", {U, U, 3}, nullptr},
    {"1 2*\n4\n", "iiii", {1, U, U, 4}, nullptr},
    {"1 2* 4\n", "iiii", {1, U, U, 4}, nullptr},
    {"1,,\n5\n", "iii", {1, U, 5}, nullptr},  // the line end after a comma gives no null
    // repeats
    {"2*5 7\n", "iii", {5, 5, 7}, nullptr},
    {"3*1.5\n", "ddd", {1.5, 1.5, 1.5}, nullptr},
    {"5*1 8\nNEXT\n", "iii", {1, 1, 1}, "NEXT"},
    // a slash ends the read
    {"1 2/ 9\nNEXT\n", "iii", {1, 2, U}, "NEXT"},
    {"1,2/\n", "iii", {1, 2, U}, nullptr},
    {"1/\n", "id", {1, U}, nullptr},
    {"/\n", "id", {U, U}, nullptr},
    {"1, /\n", "id", {1, U}, nullptr},
    {"2*/\n", "idd", {U, U, U}, nullptr},
    // commas at line ends and line starts
    {"1,\n2,3\n", "iii", {1, 2, 3}, nullptr},
    {"1\n,2,3\n", "iii", {1, 2, 3}, nullptr},
    {"1,\n,3\n", "iii", {1, U, 3}, nullptr},
    // CR LF line ends
    {"1 2\r\n3\r\nNEXT\r\n", "iii", {1, 2, 3}, "NEXT"},
    {"1,\r\n\r\n2\r\n", "id", {1, 2}, nullptr},
};

TEST_F(Reader, FreeFormatGroups) {
  for (const ReadCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "data: \"" << c.data << "\" targets " << c.kinds);
    zelbaros::textio::Input& in = open(c.data);
    const std::size_t n = std::string_view(c.kinds).size();
    ASSERT_EQ(c.expected.size(), n);
    std::vector<int> ints(n, kIntBefore);
    std::vector<double> reals(n, kRealBefore);
    std::vector<zelbaros::textio::Target> targets;
    for (std::size_t k = 0; k < n; ++k) {
      if (c.kinds[k] == 'i') targets.emplace_back(ints[k]);
      else targets.emplace_back(reals[k]);
    }
    ASSERT_EQ(ending_of([&] { zelbaros::textio::read_targets(in, targets); }), returned());
    for (std::size_t k = 0; k < n; ++k) {
      SCOPED_TRACE(k);
      if (c.kinds[k] == 'i')
        EXPECT_EQ(ints[k], c.expected[k] == U ? kIntBefore : static_cast<int>(c.expected[k]));
      else
        EXPECT_EQ(reals[k], c.expected[k] == U ? kRealBefore : c.expected[k]);
    }
    std::string_view next;
    if (c.after == nullptr) {
      EXPECT_FALSE(in.next_line(next)) << next;
    } else {
      ASSERT_TRUE(in.next_line(next));
      EXPECT_EQ(next, c.after);
    }
  }
}

TEST_F(Reader, TextReadsTakeWholeLines) {
  zelbaros::textio::Input& in = open("ABC\nABCDEFGHIJ\n1 2 3\n4 5\r\nlast");
  EXPECT_EQ(zelbaros::textio::read_text(in, 8), "ABC     ");
  EXPECT_EQ(zelbaros::textio::read_text(in, 8), "ABCDEFGH");
  zelbaros::textio::skip_lines(in, 1);  // a comment line holding numbers
  int a = 0, b = 0;
  zelbaros::textio::read(in, a, b);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(in.line(), 4);
  EXPECT_EQ(zelbaros::textio::read_text(in, 6), "last  ");
  EXPECT_THROW(zelbaros::textio::read_text(in, 0), zelbaros::textio::Refused);
}

TEST_F(Reader, EndOfFileReports) {
  const std::string eof = "KONIEC ZBIORU PRZY ODCZYCIE";
  open("");
  EXPECT_EQ(report_of([&] { zelbaros::textio::read_text(in_); }), eof + where(0));
  open("1 2\n\n");
  EXPECT_EQ(report_of([&] {
              int i = 0, j = 0, k = 0;
              zelbaros::textio::read(in_, i, j, k);
            }),
            eof + where(2));
  open("A\nB\n");
  EXPECT_EQ(report_of([&] { zelbaros::textio::skip_lines(in_, 3); }), eof + where(2));
  open("1,\n");
  EXPECT_EQ(report_of([&] {
              double x = 0, y = 0;
              zelbaros::textio::read(in_, x, y);
            }),
            eof + where(1));
}

TEST_F(Reader, BadValueReports) {
  struct Bad {
    const char* data;
    char kind;          // target of the bad value: i or d
    const char* shown;  // the value in the report
  };
  const Bad bad[] = {
      {"1.5", 'i', "1.5"},
      {"2.", 'i', "2."},
      {"1E3", 'i', "1E3"},
      {"2147483648", 'i', "2147483648"},
      {"-2147483649", 'i', "-2147483649"},
      {"+-5", 'i', "+-5"},
      {"abc", 'd', "abc"},
      {"12a", 'd', "12a"},
      {"1..2", 'd', "1..2"},
      {".", 'd', "."},
      {"-", 'd', "-"},
      {"1e", 'd', "1e"},
      {"1e+", 'd', "1e+"},
      {"1.5+3", 'd', "1.5+3"},
      {"inf", 'd', "inf"},
      {"nan", 'd', "nan"},
      {"0x10", 'd', "0x10"},
      {"1E999", 'd', "1E999"},
      {"-1D400", 'd', "-1D400"},
      {"'x'", 'd', "'x'"},
      {"\"a, b\" 7", 'd', "\"a, b\""},
      {"2*'x'", 'd', "2*'x'"},
      {"0*5", 'i', "0*5"},
      {"-1*5", 'i', "-1*5"},
      {"+2*5", 'i', "+2*5"},
      {"*5", 'i', "*5"},
      {"1.5*2", 'd', "1.5*2"},
      {"3**5", 'd', "3**5"},
      {"2*1.5", 'i', "2*1.5"},
      {"1234567890123456789012345678901234567890123", 'i', "1234567890123456789012345678901234567890"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.data);
    open(std::string("1\n7 ") + b.data + "\n");
    zelbaros::textio::skip_lines(in_, 1);
    int i = kIntBefore;
    double d = kRealBefore;
    int first = 0;
    const std::string msg = report_of([&] {
      if (b.kind == 'i') zelbaros::textio::read(in_, first, i);
      else zelbaros::textio::read(in_, first, d);
    });
    EXPECT_EQ(msg, std::string("BLEDNA WARTOSC '") + b.shown + "' PRZY ODCZYCIE" + where(2));
  }
  // A mantissa of two million digits cannot bring a huge exponent back into
  // range: the value is beyond the doubles and refused, not read as zero.
  {
    const std::string tiny = "0." + std::string(2000000, '0') + "1";
    open("1\n7 " + tiny + "E+99999999999\n");
    zelbaros::textio::skip_lines(in_, 1);
    int first = 0;
    double d = kRealBefore;
    const std::string msg = report_of([&] { zelbaros::textio::read(in_, first, d); });
    EXPECT_EQ(msg.rfind("BLEDNA WARTOSC '0.000", 0), 0u) << msg.substr(0, 60);
    open("1\n7 " + tiny + "E-99999999999\n");
    zelbaros::textio::skip_lines(in_, 1);
    EXPECT_EQ(report_of([&] { zelbaros::textio::read(in_, first, d); }), "");
    EXPECT_EQ(d, 0.0);
  }
  // Control bytes of a bad value are shown as '?'.
  open(std::string("1\x01\0x\r9\n", 7));
  int i = 0;
  EXPECT_EQ(report_of([&] { zelbaros::textio::read(in_, i); }), "BLEDNA WARTOSC '1??x?9' PRZY ODCZYCIE" + where(1));
}

// A number written with a decimal comma splits in two and moves the values
// after it: the refusal of its group names it where it stands, whatever went
// wrong further on. Lists of values and a comma ending the group are not it.
TEST_F(Reader, DecimalCommaIsNamedWhereItStands) {
  struct Row {
    const char* data;  // text line, then the group of targets "ddii" over the next lines
    const char* refusal;
  };
  const Row rows[] = {
      // the integer target meets a real: named at the comma's line
      {"T\n0,018 0.08\n0.04 8.0E-5\n", "BLEDNA WARTOSC '0,018' PRZY ODCZYCIE"},
      {"T\n0.02 -1,5E5 7 8\n", "BLEDNA WARTOSC '-1,5E5' PRZY ODCZYCIE"},
      // a range refusal after the group names the comma too (see RangeRefusal below)
      {"T\n1,2,3.5 4\n", "BLEDNA WARTOSC '3.5' PRZY ODCZYCIE"},       // a list: no decimal comma
      {"T\n2.1E11,0.3 4.5 6\n", "BLEDNA WARTOSC '4.5' PRZY ODCZYCIE"},  // two reals
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.data);
    open(r.data);
    zelbaros::textio::skip_lines(in_, 1);
    double a = 0, b = 0;
    int i = 0, j = 0;
    EXPECT_EQ(report_of([&] { zelbaros::textio::read(in_, a, b, i, j); }), std::string(r.refusal) + where(2));
  }
  // A range refusal of the group holding the comma names the comma.
  open("T\n2,1E11 7850. 0.3\n");
  zelbaros::textio::skip_lines(in_, 1);
  double E = 0, RO = 0, NU = 0;
  zelbaros::textio::read(in_, E, RO, NU);
  EXPECT_EQ(report_of([&] { zelbaros::textio::refuse(in_, "NU", NU); }),
            "BLEDNA WARTOSC '2,1E11' PRZY ODCZYCIE" + where(2));
  // Between integers the comma is a list's: a refusal of the group keeps its text.
  open("1,5\n");
  int n1 = 0, n2 = 0;
  zelbaros::textio::read(in_, n1, n2);
  EXPECT_EQ(report_of([&] { zelbaros::textio::refuse(in_, "NWP", n2); }), "BLEDNE DANE: NWP = 5" + where(1));
  // A comma in the last value of a group moves nothing; a later group's
  // refusal keeps its own text.
  open("0.5 0,3\n-1\n");
  zelbaros::textio::read(in_, E, NU);
  EXPECT_EQ(NU, 0.0);
  zelbaros::textio::read(in_, RO);
  EXPECT_EQ(report_of([&] { zelbaros::textio::refuse(in_, "RO", RO); }), "BLEDNE DANE: RO = -1" + where(2));
}

// The refusal of a value that the model cannot take: the name and the value
// as given (a real with ten significant digits), where the reader stands.
TEST_F(Reader, RefusalOfBadData) {
  open("1 2\n3\n");
  int a = 0, b = 0;
  zelbaros::textio::read(in_, a, b);
  EXPECT_EQ(report_of([&] { zelbaros::textio::refuse(in_, "NZ", 3); }), "BLEDNE DANE: NZ = 3" + where(1));
  EXPECT_EQ(report_of([&] { zelbaros::textio::refuse(in_, "ETA", -0.02); }), "BLEDNE DANE: ETA = -0.02" + where(1));
  EXPECT_EQ(report_of([&] { zelbaros::textio::refuse(in_, "C", 1.0 / 3.0); }),
            "BLEDNE DANE: C = 0.3333333333" + where(1));
  EXPECT_EQ(report_of([&] { zelbaros::textio::refuse(in_, "HLIM", 2.5e-20); }),
            "BLEDNE DANE: HLIM = 2.5E-20" + where(1));
  zelbaros::textio::skip_lines(in_, 1);
  EXPECT_EQ(report_of([&] { zelbaros::textio::refuse(in_, "NAZWA", "'AB      '"); }),
            "BLEDNE DANE: NAZWA = 'AB      '" + where(2));
}

// Any bytes at all end in values or in a refusal that names the file and
// the line reached: no crash, no hang.
TEST_F(Reader, RandomBytes) {
  std::mt19937 gen(20240611u);
  const std::string alphabet = "0123456789 ,/*.+-eEdD'\"\t\r\n\n\n";
  for (int file = 0; file < 300; ++file) {
    std::string data;
    const int len = std::uniform_int_distribution<int>(0, 600)(gen);
    for (int k = 0; k < len; ++k) {
      const int r = std::uniform_int_distribution<int>(0, 255)(gen);
      data.push_back(r < 200 ? alphabet[static_cast<std::size_t>(r) % alphabet.size()] : static_cast<char>(r));
    }
    open(data);
    const Ending e = ending_of([&] {
      for (;;) {
        zelbaros::textio::read_text(in_, 8);
        int i = 0, j = 0;
        double x = 0, y = 0, z = 0;
        zelbaros::textio::read(in_, i, x, j, y, z);
        zelbaros::textio::skip_lines(in_, 1);
      }
    });
    ASSERT_EQ(e.status, zelbaros::Status::Refused) << file;
    const bool eof = e.refusal.rfind("KONIEC ZBIORU PRZY ODCZYCIE - ", 0) == 0;
    const bool bad = e.refusal.rfind("BLEDNA WARTOSC '", 0) == 0;
    EXPECT_TRUE(eof || bad) << e.refusal;
    const std::string tail = where(in_.line());
    EXPECT_TRUE(e.refusal.size() > tail.size() &&
                e.refusal.compare(e.refusal.size() - tail.size(), tail.size(), tail) == 0)
        << e.refusal;
  }
}

// Only a regular file is read: a directory, a FIFO (which would block) and a
// device (which never ends) fail to open at once and say why.
TEST(Input, OnlyRegularFilesOpen) {
  ScratchDir d;
  std::filesystem::create_directory(d.path() / "dir");
  ASSERT_EQ(::mkfifo((d.path() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", d.path() / "device");
  d.put("plain", "1\n");
  for (const char* name : {"dir", "fifo", "device"}) {
    zelbaros::textio::Input in;
    EXPECT_FALSE(in.open((d.path() / name).string(), 2, name)) << name;
    EXPECT_TRUE(in.not_regular()) << name;
  }
  zelbaros::textio::Input missing;
  EXPECT_FALSE(missing.open((d.path() / "none").string(), 2, "none"));
  EXPECT_FALSE(missing.not_regular());
  zelbaros::textio::Input plain;
  EXPECT_TRUE(plain.open((d.path() / "plain").string(), 2, "plain"));
}

}  // namespace
