// The record writer: layouts of the system rendered with their values, and the
// rounding, width and asterisk rules of every field.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "textio/layout.hpp"
#include "textio/textio.hpp"

namespace {

using zelbaros::textio::Item;
using Records = std::vector<std::string>;

// NaN and infinity are written as text at the left of the field, with a minus when the sign bit is
// set: F6.2 of -NaN gives "-NaN  ", and a field narrower than the text, as F2.1 of NaN, is all
// asterisks.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// One rendering: the layout, the values in the order its fields take them, and the records
// expected, one string per record without its line end.
struct Case {
  const char* layout;
  std::vector<Item> values;
  Records expected;
};

// Runs of n asterisks, the fill of a field whose value does not fit, and of n blanks.
std::string stars(std::size_t n) { return std::string(n, '*'); }
std::string sp(std::size_t n) { return std::string(n, ' '); }

const std::string kMapHeader = "MAPKA ITERACJI W PROC. IZOMES - NR PODPORY =";
// A layout of the system whose A1 fields receive carriage returns and escapes: control bytes pass
// through unchanged and count in the record's length. The ", /" inside quotes is text; only the
// slashes outside quotes end records.
const char* const kNodeHeader =
    R"(9X,"PRZEMIESZCZENIA I OBROTY WEZLOW",A1,35X,", /"//1X,"Nr wezla",2X,"u",10X,"Fi",10X,"u",10X,"Fi",A1,4X,", /",3A1,4X,"X",11X,"X",10X,"Y",11X,"Y",2A1/9X,"[m]",9X,"[st]",7X,"[m]",8X,"[st]"/)";
const std::string kCR = "\r", kESC = "\x1b";

// Built once, on the first call, and kept for every later one.
const std::vector<Case>& cases() {
  // Rules the table pins down: a sign that would not fit drops the leading zero, so F6.4 of
  // -0.12345 gives "-.1235"; a negative that rounds to zero loses its sign, so F6.2 of -0.004
  // gives "  0.00"; halves round away from zero, so F5.2 of 0.125 gives " 0.13"; a three-digit
  // exponent takes the place of the E, so E10.4 of 1.0e-101 gives "0.1000-100"; trailing moves are
  // not written, so 3X,"A",2X gives "   A".
  static const std::vector<Case> table = {
      // Iw
      {"I3", {7}, {"  7"}},
      {"I2", {-5}, {"-5"}},
      {"I2", {100}, {"**"}},
      {"I1", {0}, {"0"}},
      {"I11", {std::numeric_limits<int>::min()}, {"-2147483648"}},
      {"I10", {std::numeric_limits<int>::min()}, {"**********"}},
      // Fw.d
      {"F6.4", {0.12345}, {"0.1235"}},
      {"F6.4", {-0.12345}, {"-.1235"}},
      {"F6.2", {0.5}, {"  0.50"}},
      {"F6.2", {-0.004}, {"  0.00"}},
      {"F6.4", {1.23456}, {"1.2346"}},
      {"F6.4", {12.3}, {"******"}},
      {"F6.2", {123.456}, {"123.46"}},
      {"F6.2", {-100.0}, {"******"}},
      {"F7.5", {0.3}, {"0.30000"}},
      {"F7.3", {-12.5}, {"-12.500"}},
      {"F6.4", {0.0}, {"0.0000"}},
      {"F5.2", {0.125}, {" 0.13"}},
      {"F5.2", {-0.125}, {"-0.13"}},
      {"F6.4", {0.99996}, {"1.0000"}},
      {"F6.4", {9.99995}, {"******"}},
      {"F7.4", {9.99995}, {"10.0000"}},
      {"F6.4", {-0.99996}, {"******"}},
      {"F4.2", {-0.005}, {"-.01"}},
      {"F3.2", {0.005}, {".01"}},
      {"F5.0", {2.5}, {"   3."}},
      {"F5.0", {0.4}, {"   0."}},
      {"F1.0", {0.4}, {"."}},
      {"F11.6", {1e300}, {stars(11)}},
      {"F11.6", {1e-300}, {"   0.000000"}},
      {"F11.6", {-1e-300}, {"   0.000000"}},
      {"F11.6", {-DBL_MAX}, {stars(11)}},
      // Digits beyond the 16th are zeros.
      {"F22.20", {1.0 / 3.0}, {"0.33333333333333330000"}},
      // 16 digits first, correctly rounded from the exact double (an exact
      // tie at the 17th digit goes to even), then half away at the written one.
      {"F20.0", {1000000000000000.5}, {"   1000000000000000."}},
      {"F20.0", {1000000000000001.5}, {"   1000000000000002."}},
      {"F20.1", {1000000000000000.5}, {"  1000000000000000.0"}},
      {"F6.2", {2.675}, {"  2.68"}},  // the double is 2.67499999999999982236431605997495353221893310546875
      // Ew.d
      {"E9.4", {123.456}, {".1235E+03"}},
      {"E9.4", {-123.456}, {stars(9)}},
      {"E9.4", {-1e-30}, {stars(9)}},
      {"E10.4", {123.456}, {"0.1235E+03"}},
      {"E10.4", {-123.456}, {"-.1235E+03"}},
      {"E9.3", {0.0012345}, {"0.123E-02"}},
      {"E9.3", {-0.0012345}, {"-.123E-02"}},
      {"E11.5", {987.654}, {"0.98765E+03"}},
      {"E11.5", {-987.654}, {"-.98765E+03"}},
      {"E9.4", {0.0}, {".0000E+00"}},
      {"E10.4", {0.0}, {"0.0000E+00"}},
      {"E10.4", {9.99996}, {"0.1000E+02"}},
      {"E9.2", {0.125}, {" 0.13E+00"}},
      {"E10.4", {9.99995}, {"0.1000E+02"}},
      {"E10.4", {9.99949}, {"0.9999E+01"}},
      {"E10.4", {1.0e-100}, {"0.1000E-99"}},
      {"E10.4", {1.0e-101}, {"0.1000-100"}},
      {"E10.4", {1.0e99}, {"0.1000+100"}},
      {"E10.4", {9.99996e98}, {"0.1000+100"}},
      {"E10.4", {DBL_MAX}, {"0.1798+309"}},
      {"E10.4", {4.9406564584124654e-324}, {"0.4941-323"}},
      {"E10.4", {-1.0}, {"-.1000E+01"}},
      {"E11.4", {-1.0}, {"-0.1000E+01"}},
      {"E12.4", {-1.0}, {" -0.1000E+01"}},
      {"E12.4", {1.0}, {"  0.1000E+01"}},
      {"E3.1", {1.0}, {"***"}},
      // Negative zero, NaN, infinities
      {"F6.2", {-0.0}, {"  0.00"}},
      {"E10.4", {-0.0}, {"0.0000E+00"}},
      {"I3,F6.2,1X", {1, kNaN}, {"  1NaN   "}},
      {"F6.2", {-kNaN}, {"-NaN  "}},
      {"E9.3", {kInf}, {"Inf      "}},
      {"E9.3", {-kInf}, {"-Inf     "}},
      {"F3.1", {-kInf}, {"***"}},
      {"F2.1", {kNaN}, {"**"}},
      // Aw and A
      {"A8", {"ABC"}, {"     ABC"}},
      {"A2", {"ABC"}, {"AB"}},
      {"A3", {"ABC"}, {"ABC"}},
      {"A,1X,A", {"xyz", ""}, {"xyz"}},
      {R"("*",5X,"ZBIOR",1X,A8,".SLD",3X,"WYNIKI OBLICZEN PROGRAMU ZELBAROS",19X,"*")",
       {"PROBA1  "},
       {"*" + sp(5) + "ZBIOR PROBA1  .SLD" + sp(3) + "WYNIKI OBLICZEN PROGRAMU ZELBAROS" + sp(19) + "*"}},
      // Records and moves
      {"/", {}, {"", ""}},
      {"1X", {}, {""}},
      {"", {}, {""}},
      {R"(80("*"))", {}, {stars(80)}},
      {R"(18("="))", {}, {std::string(18, '=')}},
      {R"("A""B",2X,"""")", {}, {"A\"B  \""}},
      {R"(3X,"A",2X)", {}, {"   A"}},
      {R"(2X,3X,"A")", {}, {"     A"}},
      {R"("A"///"B")", {}, {"A", "", "", "B"}},
      {R"("A",/,/,"B")", {}, {"A", "", "B"}},
      {R"(2(1X,2("ab"),I1))", {1, 2}, {" abab1 abab2"}},
      {R"(2X, "A" , I2)", {3}, {"  A 3"}},
      {R"(//15X,"MAPKA ITERACJI W PROC. IZOMES - NR PODPORY =",I2/)",
       {3},
       {"", "", std::string(15, ' ') + kMapHeader + " 3", ""}},
      {R"(//5X,"OBLICZENIA PRZERWANO ISO.GT.ISOM - IZOMES NR POD.=",I2//)",
       {1},
       {"", "", "     OBLICZENIA PRZERWANO ISO.GT.ISOM - IZOMES NR POD.= 1", "", ""}},
      {R"(1X/2X,"ITERG=",I3/2X,77("-")/)", {12}, {"", "  ITERG= 12", "  " + std::string(77, '-'), ""}},
      {"5X,2(E11.5,2X)", {1234.5, -0.5}, {"     0.12345E+04  -.50000E+00"}},
      {"8(E9.3,1X)",
       {1.0, -1.0, 0.0, 2.5e10, 1e-5, 123456.0, -9.9996, 0.5},
       {"0.100E+01 -.100E+01 0.000E+00 0.250E+11 0.100E-04 0.123E+06 -.100E+02 0.500E+00"}},
      {"I4,4(F11.6)",
       {12, 1.5e-5, -0.25, 0.0, 123.4567894},
       {"  12   0.000015  -0.250000   0.000000 123.456789"}},
      {R"(2X,"LP=",I2,4X,"EPS=",F6.4,4X,"GAM=",F6.2/2X,"UFX=",E9.3,1X,"UFY=",E9.3,1X,"UX=",E9.3,1X,"UY=",E9.3,1X,"QX=",E9.3,1X,"QY=",E9.3)",
       {2, 0.61234, -12.3456, 1.1e-5, -2.25e-5, 3e-6, -4e-6, 1500.0, -27500.0},
       {"  LP= 2    EPS=0.6123    GAM=-12.35",
        "  UFX=0.110E-04 UFY=-.225E-04 UX=0.300E-05 UY=-.400E-05 QX=0.150E+04 QY=-.275E+05"}},
      {kNodeHeader,
       {kCR, kCR, kESC, "S", "1", kESC, "T"},
       {sp(9) + "PRZEMIESZCZENIA I OBROTY WEZLOW" + kCR + sp(35) + ", /",
        "",
        " Nr wezla" + sp(2) + "u" + sp(10) + "Fi" + sp(10) + "u" + sp(10) + "Fi" + kCR + sp(4) + ", /" +
            kESC + "S1" + sp(4) + "X" + sp(11) + "X" + sp(10) + "Y" + sp(11) + "Y" + kESC + "T",
        sp(9) + "[m]" + sp(9) + "[st]" + sp(7) + "[m]" + sp(8) + "[st]",
        ""}},
  };
  return table;
}

// Each layout is rendered twice and both results must match the table, so a cached parse must
// behave as a fresh one.
TEST(Render, LayoutsOfTheSystem) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.layout);
    EXPECT_EQ(zelbaros::textio::render(c.layout, std::span<const Item>(c.values)), c.expected);
    // A second render goes through the parsed-layout cache.
    EXPECT_EQ(zelbaros::textio::render(c.layout, std::span<const Item>(c.values)), c.expected);
  }
}

TEST(Render, RecordLengthsOfTheTables) {
  const Records map = zelbaros::textio::render(
      R"(2X,"LP=",I2,4X,"EPS=",F6.4,4X,"GAM=",F6.2/2X,"UFX=",E9.3,1X,"UFY=",E9.3,1X,"UX=",E9.3,1X,"UY=",E9.3,1X,"QX=",E9.3,1X,"QY=",E9.3)",
      {1, 0.5, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0});
  ASSERT_EQ(map.size(), 2u);
  // 2X, LP=, I2, 4X, EPS=, F6.4, 4X, GAM= and F6.2 take 2+3+2+4+4+6+4+4+6 = 35 characters.
  EXPECT_EQ(map[0].size(), 35u);
  // Each label, its E9.3 field and the 1X after it, the last with no move: 2 + 14 + 14 + 13 + 13 +
  // 13 + 12 = 81.
  EXPECT_EQ(map[1].size(), 81u);
  const Records head = zelbaros::textio::render(kNodeHeader, {kCR, kCR, kESC, "S", "1", kESC, "T"});
  // Five records: the title, the empty one between the two slashes, the column names, the units,
  // and the empty one after the closing slash.
  ASSERT_EQ(head.size(), 5u);
  // 9X and the 31 letters of the title put the first A1, a carriage return, at index 40; one byte,
  // 35X and ", /" then bring the record to 79.
  EXPECT_EQ(head[0].size(), 79u);
  EXPECT_EQ(head[0][40], '\r');  // right after WEZLOW
  // The column-name record: texts, moves and the A1 and 3A1 bytes reach 98 characters, and the
  // closing 2A1 brings it to 100.
  EXPECT_EQ(head[2].size(), 100u);
  // Trailing moves are dropped here too: 5X,2(E11.5,2X) gives 5+11+2+11 = 29, and 8(E9.3,1X) gives
  // 8*10-1 = 79.
  EXPECT_EQ(zelbaros::textio::render("5X,2(E11.5,2X)", {1.0, 2.0})[0].size(), 29u);
  EXPECT_EQ(zelbaros::textio::render("8(E9.3,1X)", {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0})[0].size(), 79u);
}

// Each record ends with a line feed: "/" alone gives two empty records, and write_text puts one
// blank before its text, so even empty text leaves " ".
TEST(Write, RecordsAndFreeFormatText) {
  zelbaros::textio::Channel ch;
  ch.open_memory();
  zelbaros::textio::write(ch, "/", {});
  zelbaros::textio::write(ch, R"("X=",I2)", {5});
  zelbaros::textio::write_text(ch, "UWAGA: TEKST");
  zelbaros::textio::write_text(ch, "");
  EXPECT_EQ(ch.text(), "\n\nX= 5\n UWAGA: TEKST\n \n");
}

// A stream of the caller's: the records go to it; closing the channel
// flushes the stream and leaves it open for the caller.
TEST(Write, ChannelOnACallersStream) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    // The channel is destroyed at the end of this block; its records must already be in the stream
    // by then.
    zelbaros::textio::Channel ch;
    ch.open_stream(f);
    zelbaros::textio::write(ch, R"("X=",I2)", {5});
    zelbaros::textio::write_text(ch, "TEKST");
  }
  std::rewind(f);  // the stream is still the caller's to use
  char buf[64] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  EXPECT_EQ(std::string(buf, n), "X= 5\n TEKST\n");
  std::fclose(f);
}

// Values that do not match their fields are a programmer error: an assertion
// in a debug build, asterisks otherwise.
TEST(Render, MismatchedValues) {
  // Assigned inside EXPECT_DEBUG_DEATH: in a build with NDEBUG the statement runs here and r keeps
  // its records, which the guarded checks compare.
  Records r;
  EXPECT_DEBUG_DEATH(r = zelbaros::textio::render("I3,1X,F6.2", {1.5, 2}), "");
#ifdef NDEBUG
  EXPECT_EQ(r, Records{"*** ******"});
#endif
  // A bare A with no value left for it writes a single asterisk.
  EXPECT_DEBUG_DEATH(r = zelbaros::textio::render("I2,1X,A", {4}), "");
#ifdef NDEBUG
  EXPECT_EQ(r, Records{" 4 *"});
#endif
  // A value beyond the last field is dropped.
  EXPECT_DEBUG_DEATH(r = zelbaros::textio::render("I2", {4, 5}), "");
#ifdef NDEBUG
  EXPECT_EQ(r, Records{" 4"});
#endif
  // The unterminated literal fails the parse, and its one-star text marks the spot after the field
  // already rendered.
  EXPECT_DEBUG_DEATH(r = zelbaros::textio::render(R"(I2,"AB)", {4}), "");
#ifdef NDEBUG
  EXPECT_EQ(r, Records{" 4*"});
#endif
}

// Merged texts and nested repeats cannot build a record beyond a bound: such
// a layout is malformed, and what is returned stays small.
TEST(Layout, RecordSizeIsBounded) {
  // 9999 repeats of 9999 copies of the text would go far past the million-character bound, so the
  // parse stops and reports failure.
  bool ok = true;
  const auto ops = zelbaros::textio::detail::parse_layout(
      R"(9999(9999("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")))", ok);
  EXPECT_FALSE(ok);
  std::size_t chars = 0;
  // Measured as the parser measures: text length plus field or move width, a bare A counting zero;
  // the bound leaves room for one marker star beyond the million.
  for (const auto& op : ops) chars += op.text.size() + static_cast<std::size_t>(op.w > 0 ? op.w : 0);
  EXPECT_LE(chars, 1000001u);
  ok = true;
  // 80 stars, 2X and 9999X merged into one move of 10001, and one letter stay within every bound.
  zelbaros::textio::detail::parse_layout(R"(80("*"),2X,9999X,"a")", ok);
  EXPECT_TRUE(ok);
}

}  // namespace
