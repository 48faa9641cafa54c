// Headings of the result files and of the console, the iteration-map
// records, and the closing banner.
#include <stdexcept>
#include <string>

#include "driver/driver.hpp"

namespace zelbaros::driver {

namespace {

// Description records 6 and 7 and the column heading of each file.
struct HeadingText {
  // Each entry is found by exact equality of `ext` with the argument of write_file_heading; rec6
  // and rec7 follow the notice line, and rec9 closes the heading under the dashed rule.
  const char* ext;
  const char* rec6;
  const char* rec7;
  const char* rec9;  // null: none
};

// There are six entries, one per result file; adding a file means adding an entry here, or
// write_file_heading throws for its extension.
constexpr HeadingText kHeadings[] = {
    {".SLD", R"L("*",2X,"ZAWIERA MAPKE ITERACJI W GLOWNEJ PETLI ITERACYJNEJ ORAZ W ",18X,"*")L",
     R"L("*",2X,"PROCEDURZE DO OBLICZEN LOZYSK",47X,"*")L",
     R"L(5X,"MAPKA ITERACJI W GLOWNEJ PETLI ITERACYJNEJ"/)L"},
    {".CHI", R"L("*",2X,"ZAWIERA WYBRANE CHARAKTERYSTYKI STATYCZNE LOZYSK",28X,"*")L",
     R"L("*",2X,"W KOLEJNYCH PODPORACH",55X,"*")L",
     R"L(3X,"EPS",5X,"GAM [STOP]",5X,"FI",8X,"GM [KW]",3X,"QC [M**3/S]",1X,"PMAX [N/M**2]",1X,"HMIN [M]")L"},
    {".PRZ", R"L("*",3X,"ZAWIERA PRZEMIESZCZENIA I OBROTY WSZYSTKICH WEZLOW UKLADU",18X,"*")L",
     R"L("*",3X,"GLOBALNEGO",65X,"*")L", nullptr},
    {".REA",
     R"L("*",2X,"ZAWIERA SKLADOWE  QX I QY  REAKCJI KOLEJNYCH PODPOR (W NEWTONACH)",11X,"*")L",
     R"L("*",78X,"*")L", R"L(10X,"QX",10X,"QY")L"},
    {".GAB",
     R"L("*",2X,"ZAWIERA WSPOLCZYNNIKI SZTYWNOSCI I TLUMIENIA FILMU OLEJOWEGO LOZYSK",9X,"*")L",
     R"L("*",2X,"W KOLEJNYCH PODPORACH    GAM11...[N/M]   BETA11...[NS/M]",20X,"*")L",
     R"L(2X,"GAM11",5X,"GAM12",5X,"GAM21",5X,"GAM22",5X,"BETA11",4X,"BETA12",4X,"BETA21",4X,"BETA22")L"},
    {".EPK",
     R"L("*",2X,"ZAWIERA KONCOWE WARTOSCI  EPS I GAM  W LOZYSKU DLA KOLEJNYCH PODPOR",9X,"*")L",
     R"L("*",78X,"*")L", R"L(7X,"EPS",7X,"GAM [STOP]")L"},
};

// The notice line: "*", blanks, the notice from column 7 (8 in .PRZ), blanks
// up to column 79, "*" in column 80.
std::string notice_line(const std::string& notice, int first_column) {
  // The line is always 80 characters: index 0 and index 79 carry the frame, so an empty notice
  // gives "*", 78 blanks, "*".
  std::string line(80, ' ');
  line[0] = '*';
  line[79] = '*';
  for (std::size_t k = 0; k < notice.size(); ++k) {
    const std::size_t col = static_cast<std::size_t>(first_column - 1) + k;
    // This cut keeps the closing '*'. With first_column 7 the notice starts at index 6, so at most
    // 73 characters (indices 6 to 78) are kept and the rest are dropped.
    if (col >= 79) break;
    line[col] = notice[k];
  }
  return line;
}

}  // namespace

void write_file_heading(textio::Channel& out, const std::string& NAZWA, std::string_view ext,
                        const std::string& notice) {
  const HeadingText* h = nullptr;
  // There is no break, so the last match wins; with distinct extensions it is the only match.
  for (const auto& t : kHeadings)
    if (ext == t.ext) h = &t;
  // Only the six result files have headings; any other name is a programmer's error.
  if (h == nullptr) throw std::logic_error("no heading for " + std::string(ext));
  textio::write(out, R"L(80("*"))L", {});
  // With an eight-character name field and a four-character extension, both title lines add up to
  // 80 columns. .SLD spells its extension and the longer program wording inline and pads with 19X,
  // while the others use 22X, so the '*' still lands in column 80.
  if (ext == ".SLD") {
    textio::write(out, R"L("*",5X,"ZBIOR",1X,A8,".SLD",3X,"WYNIKI OBLICZEN PROGRAMU ZELBAROS",19X,"*")L",
                  {NAZWA});
    textio::write(out, R"L("*",5X,54("="),19X,"*")L", {});
  } else {
    textio::write(out, R"L("*",5X,"ZBIOR",1X,A8,A,3X,"WYNIKI OBLICZEN PROG. ZELBAROS",22X,"*")L",
                  {NAZWA, ext});
    textio::write(out, R"L("*",5X,51("="),22X,"*")L", {});
  }
  // .PRZ starts its notice one column later, in line with its rec6 and rec7, which open with 3X
  // instead of 2X.
  out.record(notice_line(notice, ext == ".PRZ" ? 8 : 7));
  textio::write(out, R"L("*",78X,"*")L", {});
  textio::write(out, h->rec6, {});
  textio::write(out, h->rec7, {});
  textio::write(out, R"L("*",78("-"),"*")L", {});
  // Only .PRZ has no rec9, so its heading ends at the dashed rule.
  if (h->rec9 != nullptr) textio::write(out, h->rec9, {});
}

void write_console_heading(textio::Channel& out) {
  // The console frame opens each line with "**"; for example 2 + 10 + 18 + 49 + 1 = 80 columns on
  // the program-name line.
  textio::write(out, R"L(80("*"))L", {});
  textio::write(out, R"L("**",10X,"PROGRAM  ZELBAROS ",49X,"*")L", {});
  textio::write(out, R"L("**",10X,18("="),49X,"*")L", {});
  textio::write(out, R"L("**",77X,"*")L", {});
  textio::write(out, R"L("**",5X,"KONTROLA PROCESU ZBIEZNOSCI PETLI ITERACYJNYCH",26X,"*")L", {});
  textio::write(out, R"L("**",77X,"*")L", {});
  textio::write(out, R"L("**",77X,"*")L", {});
  textio::write(out, R"L("**",77("-"),"*")L", {});
  // The empty record leaves one blank line between the heading and the first map output.
  out.record("");
}

void write_iterg_header(textio::Channel& out, int ITERG) {
  textio::write(out, R"L(1X/2X,"ITERG=",I3/2X,77("-")/)L", {ITERG});
}

// GAM is held in radians (form_model converts the input with kDegToRad) and is shown here in
// degrees; each support takes two records, its position and then its six displacements and
// reactions.
void write_map_line(textio::Channel& out, int LP, const zelbaros::SupportState& s) {
  textio::write(out,
                R"L(2X,"LP=",I2,4X,"EPS=",F6.4,4X,"GAM=",F6.2/2X,"UFX=",E9.3,1X,"UFY=",E9.3,1X,"UX=",E9.3,1X,"UY=",E9.3,1X,"QX=",E9.3,1X,"QY=",E9.3)L",
                {LP, s.EPS, s.GAM * kRadToDeg, s.UFX, s.UFY, s.UX, s.UY, s.QX, s.QY});
}

void write_closing_banner(Files& files) {
  static constexpr const char* kBanner =
      R"L(/80("*")/"**",10X,"OBLICZENIA ZAKONCZONO POPRAWNIE   ----  PROG. ZELBAROS",13X,"*"/80("*"))L";
  // The same banner goes to both the console and out10 in one call.
  textio::write_each({&files.console, &files.out10}, kBanner, {});
}

}  // namespace zelbaros::driver
