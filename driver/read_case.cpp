// read_case: the first stage of a run. Reads the case name from DAN/AANAZWA,
// opens the ten files of the case in their fixed order (each result file
// emptied before the next is touched), reads .WIR, .DOK and .EPP into the
// arrays of the model and forms NOK. Writes nothing to the console unless
// the case is refused (status 1): a missing input file, a case name that could
// lead outside DAN/ or WYN/, data that break the rules of the model, arrays
// that cannot be obtained.
#include <sys/stat.h>

#include <climits>
#include <new>
#include <string>
#include <vector>

#include "driver/driver.hpp"

namespace driver {

namespace {

[[noreturn]] void stop_with(textio::Channel& console, const std::string& text) {
  textio::write_text(console, text);
  throw textio::RunEnd{1};
}

void open_input(Files& files, textio::Input& in, const std::string& path, int unit) {
  if (!in.open(path, unit))
    stop_with(files.console, "BRAK ZBIORU " + path + " - KANAL " + std::to_string(unit));
}

void open_result(Files& files, textio::Channel& out, const std::string& path) {
  if (!out.open_file(path))
    stop_with(files.console, "NIE MOZNA UTWORZYC ZBIORU " + path);
}

// A case name becomes part of paths: it must not name a directory or leave DAN/, WYN/.
bool safe_name(const std::string& name) {
  if (name.find("..") != std::string::npos) return false;
  for (unsigned char ch : name)
    if (ch == '/' || ch == '\\' || ch < 32 || ch == 127) return false;
  return true;
}

std::string shown_name(const std::string& name) {
  std::string s = "'";
  for (unsigned char ch : name) s.push_back(ch < 32 || ch == 127 ? '?' : static_cast<char>(ch));
  return s + "'";
}

// Obtains every array of the model with the sizes of the case.
void obtain_arrays(Case& cs) {
  const std::size_t ne = cs.NE, np = cs.NP, np2 = cs.NP2, ndof = cs.NDOF;
  const std::size_t nq = cs.NQ;
  cs.NKQ.resize(nq);
  cs.NWP.resize(np);
  cs.NOK.resize(np2);
  cs.NW.resize(ne, 2);
  for (Vec* v : {&cs.L, &cs.DZM, &cs.DWM, &cs.DZB, &cs.DWB}) v->resize(ne);
  for (Vec* v : {&cs.UG, &cs.RE, &cs.RE1, &cs.RE2}) v->resize(np2);
  cs.QQ.resize(nq);
  cs.F.resize(ndof);
  cs.DISP.resize(ndof);
  cs.POMF.resize(np2);
  cs.QF.resize(np2);
  cs.UF.resize(np2);
  cs.GAMBET.resize(np, 8);
  cs.EPSGAM.resize(np, 2);
  cs.K.resize(ndof, 8);
  cs.POM.resize(np2, ndof);
}

}  // namespace

void read_case(Files& files, Case& cs) {
  // 1. The case name, line 10 of DAN/AANAZWA.
  open_input(files, files.in1, "DAN/AANAZWA", 1);
  textio::skip_lines(files.in1, 9);
  cs.NAZWA = textio::read_text(files.in1, 8);
  if (!safe_name(cs.NAZWA)) textio::refuse(files.in1, "NAZWA", shown_name(cs.NAZWA));
  files.in1.close();

  // 2. The files of the case: inputs first, then each result file emptied in turn.
  const std::string dan = "DAN/" + cs.NAZWA, wyn = "WYN/" + cs.NAZWA;
  open_input(files, files.in2, dan + ".WIR", 2);
  open_input(files, files.in3, dan + ".DOK", 3);
  open_input(files, files.in4, dan + ".EPP", 4);
  // The .GAF file only matters when IGAF is 2; that is checked once IGAF is known.
  files.gaf_present = files.in40.open(dan + ".GAF", 40);
  ::mkdir("WYN", 0777);  // a missing result directory is created
  open_result(files, files.out16, wyn + ".PRZ");
  open_result(files, files.out7, wyn + ".GAB");
  open_result(files, files.out8, wyn + ".REA");
  open_result(files, files.out9, wyn + ".EPK");
  open_result(files, files.out10, wyn + ".SLD");
  open_result(files, files.out11, wyn + ".CHI");

  // 3. .WIR: sizes and flags.
  textio::Input& wir = files.in2;
  textio::skip_lines(wir, 9);
  textio::read(wir, cs.NE, cs.NP, cs.NQ, cs.IGAF, cs.IBELKA, cs.OBR);
  if (cs.NE < 1) textio::refuse(wir, "NE", cs.NE);
  if (cs.NP < 1 || cs.NP > 9) textio::refuse(wir, "NP", cs.NP);
  if (cs.NQ < 0) textio::refuse(wir, "NQ", cs.NQ);
  if (cs.IBELKA != 0 && cs.IBELKA != 1) textio::refuse(wir, "IBELKA", cs.IBELKA);
  // Every scale of the bearing model is proportional to the speed.
  if (cs.OBR == 0.0) textio::refuse(wir, "OBR", cs.OBR);
  if (cs.NE > INT_MAX / 4 - 1) textio::refuse(wir, "NE", cs.NE);
  if (cs.IGAF == 2 && !files.gaf_present)
    stop_with(files.console, "BRAK ZBIORU " + dan + ".GAF - KANAL 40");
  cs.NDOF = 4 * (cs.NE + 1);
  cs.NP2 = 2 * cs.NP;

  // 4. The arrays of the model.
  try {
    obtain_arrays(cs);
  } catch (const std::bad_alloc&) {
    stop_with(files.console, "BRAK PAMIECI NA TABLICE MODELU - NE = " + std::to_string(cs.NE));
  }

  // 5. Material and elements, each stored at its own number J.
  textio::skip_lines(wir, 1);
  textio::read(wir, cs.E, cs.RO, cs.NU);
  textio::skip_lines(wir, 1);
  std::vector<char> seen(static_cast<std::size_t>(cs.NE) + 1, 0);
  for (int n = 1; n <= cs.NE; ++n) {
    int J = 0, N1 = 0, N2 = 0;
    double l = 0.0, dzm = 0.0, dwm = 0.0, dzb = 0.0, dwb = 0.0;
    textio::read(wir, J, N1, N2, l, dzm, dwm, dzb, dwb);
    if (J < 1 || J > cs.NE) textio::refuse(wir, "NUMER ELEMENTU", J);
    if (seen[J]) textio::refuse(wir, "NUMER ELEMENTU POWTORZONY", J);
    seen[J] = 1;
    if (N1 != J) textio::refuse(wir, "PIERWSZY WEZEL ELEMENTU " + std::to_string(J), N1);
    if (N2 != J + 1) textio::refuse(wir, "DRUGI WEZEL ELEMENTU " + std::to_string(J), N2);
    cs.NW(J, 1) = N1;
    cs.NW(J, 2) = N2;
    cs.L(J) = l;
    cs.DZM(J) = dzm;
    cs.DWM(J) = dwm;
    cs.DZB(J) = dzb;
    cs.DWB(J) = dwb;
  }

  // 6. Concentrated loads and support nodes.
  textio::skip_lines(wir, 1);
  for (int i = 1; i <= cs.NQ; ++i) {
    textio::read(wir, cs.NKQ(i), cs.QQ(i));
    if (cs.NKQ(i) < 1 || cs.NKQ(i) > cs.NDOF) textio::refuse(wir, "NKQ", cs.NKQ(i));
  }
  textio::skip_lines(wir, 1);
  {
    std::vector<textio::Target> t;
    for (int s = 1; s <= cs.NP; ++s) t.emplace_back(cs.NWP(s));
    textio::read_targets(wir, t);
    for (int s = 1; s <= cs.NP; ++s) {
      if (cs.NWP(s) < 1 || cs.NWP(s) > cs.NE + 1) textio::refuse(wir, "NWP", cs.NWP(s));
      if (s > 1 && cs.NWP(s) <= cs.NWP(s - 1)) textio::refuse(wir, "NWP", cs.NWP(s));
    }
  }

  // 7. Constrained degrees of freedom.
  for (int s = 1; s <= cs.NP; ++s) {
    cs.NOK(2 * s - 1) = 4 * (cs.NWP(s) - 1) + 1;
    cs.NOK(2 * s) = 4 * (cs.NWP(s) - 1) + 3;
  }

  // 8. .DOK: accuracy settings.
  textio::skip_lines(files.in3, 9);
  textio::read(files.in3, cs.RELAXG, cs.RTOL, cs.ATOL, cs.ITERGM);

  // 9. .EPP: initial journal positions, angles to radians.
  textio::skip_lines(files.in4, 9);
  for (int s = 1; s <= cs.NP; ++s) {
    textio::read(files.in4, cs.EPSGAM(s, 1), cs.EPSGAM(s, 2));
    cs.EPSGAM(s, 2) = cs.EPSGAM(s, 2) * kDegToRad;
  }
}

}  // namespace driver
