// read_case: a case directory read into a CaseData value. Reads the case name
// from DAN/AANAZWA, then .WIR, .DOK, .EPP, every support's bearing data file,
// when IGAF is 2 the .GAF stiffnesses, the discs of .TAR when there is
// one (they matter to the rotor's dynamics only) and, when asked for, the oil
// of .OLE when there is one (runs at the running temperature), refusing the first thing that the
// model cannot take: a missing file, a case name that could lead outside DAN/
// or WYN/, a value that breaks the rules of the data, a file that ends too
// early. Every path is formed from the directory given; the messages name the
// files by their paths within it. Nothing is written.
#include <climits>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.hpp"

namespace zelbaros::driver {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxPasses = 10000;  // ITERGM: unconverged passes of the global loop
// Sizes beyond any rotor of journal bearings: data in millimetres, most likely.
constexpr double kLongest = 20.0;   // an element, or the whole rotor [m]
constexpr double kWidest = 5.0;     // a diameter [m]
constexpr int kTarUnit = 41;       // channel of the discs' file .TAR
constexpr double kMaxDiscMass = 1e8;      // [kg]
constexpr double kMaxDiscInertia = 1e10;  // [kg m^2]
constexpr int kOleUnit = 42;       // channel of the oil's file .OLE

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

// The reading of one case directory.
class Reader {
 public:
  Reader(const fs::path& dir, zelbaros::ReadResult& out, zelbaros::Search search, bool oil)
      : dir_(dir), out_(out), search_(search), oil_(oil) {}
  void read();
  // After a refusal: the notes of the file that was being read, so that the
  // case check shows what it met before the refusal.
  void keep_pending_notes() {
    for (textio::Input* in : {&wir_, &dok_, &epp_, &in5_, &gaf_, &tar_, &ole_})
      if (in->is_open()) keep_notes(*in);
  }

 private:
  void open(textio::Input& in, const std::string& shown, int unit) {
    if (!in.open((dir_ / shown).string(), unit, shown)) missing(in, shown, unit);
  }
  // A file that could not be opened: missing, or not a regular file.
  [[noreturn]] static void missing(const textio::Input& in, const std::string& shown, int unit) {
    if (in.not_regular())
      throw textio::Refused{
          "ZBIOR " + shown + " NIE JEST ZWYKLYM PLIKIEM - KANAL " + std::to_string(unit), shown};
    throw textio::Refused{"BRAK ZBIORU " + shown + " - KANAL " + std::to_string(unit), shown};
  }
  void read_wir(textio::Input& wir);
  // The notes of a file that has been read, as warnings of the case; the
  // file is done with.
  void keep_notes(textio::Input& in) {
    for (const textio::Input::Note& n : in.notes())
      out_.warnings.push_back({in.path(), n.line, n.text, n.impossible});
    in.close();
  }
  void read_bearings();
  void read_gaf(textio::Input& gaf);
  void read_tar(textio::Input& tar);

  fs::path dir_;
  zelbaros::ReadResult& out_;
  zelbaros::Search search_;
  bool oil_;
  std::string dan_;
  int NE_ = 0, NQ_ = 0;
  textio::Input wir_, dok_, epp_, in5_, gaf_, tar_, ole_;
  std::vector<SupportLines> lines_;  // where each support's values stand
  std::vector<int> load_lines_;  // the .WIR line of each load
};

void Reader::read() {
  zelbaros::CaseData& cs = out_.data;

  // 1. The case name, line 10 of DAN/AANAZWA.
  {
    textio::Input in1;
    open(in1, "DAN/AANAZWA", 1);
    textio::skip_lines(in1, 9);
    cs.NAZWA = textio::read_text(in1, 8);
    if (!safe_name(cs.NAZWA)) textio::refuse(in1, "NAZWA", shown_name(cs.NAZWA));
  }

  // 2. The input files of the case; .GAF only matters when IGAF is 2, which
  // is checked once IGAF is known. From here on the program has emptied the
  // result files of the case.
  dan_ = "DAN/" + cs.NAZWA;
  textio::Input &wir = wir_, &dok = dok_, &epp = epp_, &gaf = gaf_;
  open(wir, dan_ + ".WIR", 2);
  open(dok, dan_ + ".DOK", 3);
  open(epp, dan_ + ".EPP", 4);
  const bool gaf_present = gaf.open((dir_ / (dan_ + ".GAF")).string(), 40, dan_ + ".GAF");
  if (gaf.not_regular()) missing(gaf, dan_ + ".GAF", 40);
  textio::Input& tar = tar_;
  const bool tar_present = tar.open((dir_ / (dan_ + ".TAR")).string(), kTarUnit, dan_ + ".TAR");
  if (tar.not_regular()) missing(tar, dan_ + ".TAR", kTarUnit);
  out_.past_results = true;

  // 3. .WIR: its text lines (kept for the page of the results), sizes and
  // flags; the .GAF file when it is needed.
  for (int i = 0; i < 9; ++i) {
    std::string line = textio::read_text(wir, 256);
    line.erase(line.find_last_not_of(' ') + 1);
    cs.remarks.push_back(std::move(line));
  }
  int NE = 0, NP = 0, NQ = 0;
  textio::read(wir, NE, NP, NQ, cs.IGAF, cs.IBELKA, cs.OBR);
  if (NE < 1) textio::refuse(wir, "NE", NE);
  if (NP < 1 || NP > 9) textio::refuse(wir, "NP", NP);
  if (NQ < 0) textio::refuse(wir, "NQ", NQ);
  if (cs.IBELKA != 0 && cs.IBELKA != 1) textio::refuse(wir, "IBELKA", cs.IBELKA);
  // Every scale of the bearing model is proportional to the speed.
  if (cs.OBR == 0.0) textio::refuse(wir, "OBR", cs.OBR);
  // The Newton search takes the sense of rotation as fixed (x towards y): a
  // film turning the other way would be computed without cavitation.
  if (cs.OBR < 0.0 && search_ == zelbaros::Search::Newton) textio::refuse(wir, "OBR", cs.OBR);
  if (NE > INT_MAX / 4 - 1) textio::refuse(wir, "NE", NE);
  if (NP == 1)
    wir.note("one support leaves the shaft free to tilt about it: its rotations are not "
             "determined and the results mean nothing");
  if (cs.IGAF != 0 && cs.IGAF != 2)
    wir.note("IGAF = " + std::to_string(cs.IGAF) +
             ": only 2 takes the support structure into account, any other value is rigid");
  if (cs.IGAF == 2 && !gaf_present)
    throw textio::Refused{"BRAK ZBIORU " + dan_ + ".GAF - KANAL 40", dan_ + ".GAF"};

  // 4. The arrays of the model must be obtainable for these sizes.
  try {
    Model probe;
    probe.NE = NE;
    probe.NP = NP;
    probe.NQ = NQ;
    obtain_arrays(probe);
  } catch (const std::bad_alloc&) {
    throw textio::Refused{"BRAK PAMIECI NA TABLICE MODELU - NE = " + std::to_string(NE)};
  }
  NE_ = NE;
  NQ_ = NQ;
  cs.supports.assign(static_cast<std::size_t>(NP), zelbaros::Support{});
  lines_.assign(static_cast<std::size_t>(NP), SupportLines{});

  // 5.-6. The rest of .WIR; 7. .DOK; 8. .EPP.
  read_wir(wir);
  keep_notes(wir);
  textio::skip_lines(dok, 9);
  textio::read(dok, cs.RELAXG, cs.RTOL, cs.ATOL, cs.ITERGM);
  // A negative tolerance can never be met; the pass limit is bounded far
  // above any real case so that the pass counter cannot overflow.
  if (!(cs.RTOL >= 0.0)) textio::refuse(dok, "RTOL", cs.RTOL);
  if (!(cs.ATOL >= 0.0)) textio::refuse(dok, "ATOL", cs.ATOL);
  if (cs.ITERGM > kMaxPasses) textio::refuse(dok, "ITERGM", cs.ITERGM);
  if (!(cs.RELAXG > 0.0 && cs.RELAXG <= 1.0))
    dok.note("RELAXG = " + textio::shown(cs.RELAXG) +
             ": outside 0 < RELAXG <= 1 the bearing loads do not move towards the reactions");
  if (cs.ITERGM < 1)
    dok.note("ITERGM = " + std::to_string(cs.ITERGM) + ": the run stops after the first pass");
  keep_notes(dok);
  textio::skip_lines(epp, 9);
  for (zelbaros::Support& s : cs.supports) {
    textio::read(epp, s.EPS0, s.GAM0);
    lines_[static_cast<std::size_t>(&s - cs.supports.data())].epp = epp.line();
    if (!(s.EPS0 >= 0.0 && s.EPS0 < 1.0))
      epp.note("EPS = " + textio::shown(s.EPS0) +
               ": a start eccentricity ratio outside 0 <= EPS < 1 puts the journal outside its bore");
  }
  const std::string epp_path = epp.path();
  keep_notes(epp);

  // 9. Every support's bearing data, then the support structure.
  read_bearings();
  if (cs.IGAF == 2) {
    read_gaf(gaf);
    keep_notes(gaf);
  }

  // 10. What no single file shows.
  case_warnings(cs, lines_, epp_path, out_.warnings);

  // 11. The discs, when the case has them.
  if (tar_present) read_tar(tar);

  // 12. The oil, when it is asked for and the case has it.
  if (oil_) {
    textio::Input& ole = ole_;
    if (ole.open((dir_ / (dan_ + ".OLE")).string(), kOleUnit, dan_ + ".OLE")) {
      read_oil(ole, cs);
      keep_notes(ole);
    } else if (ole.not_regular()) {
      missing(ole, dan_ + ".OLE", kOleUnit);
    }
  }
}

void Reader::read_wir(textio::Input& wir) {
  zelbaros::CaseData& cs = out_.data;
  const int NE = NE_, NP = static_cast<int>(cs.supports.size()), NQ = NQ_;
  const int NDOF = common::dof_fy(NE + 1);

  // 5. Material, and the elements, each stored at its own number J.
  textio::skip_lines(wir, 1);
  textio::read(wir, cs.E, cs.RO, cs.NU);
  // A shaft without stiffness, with negative mass, or of a material whose
  // shear modulus E / (2 (1 + NU)) is not positive gives no meaningful result.
  if (!(cs.E > 0.0)) textio::refuse(wir, "E", cs.E);
  if (!(cs.RO >= 0.0)) textio::refuse(wir, "RO", cs.RO);
  if (!(cs.NU > -1.0 && cs.NU <= 0.5)) textio::refuse(wir, "NU", cs.NU);
  textio::skip_lines(wir, 1);
  std::vector<char> seen(static_cast<std::size_t>(NE) + 1, 0);
  std::vector<std::pair<int, zelbaros::Element>> lines;  // in the order read
  double length = 0.0;                                   // of the rotor so far
  bool too_long = false;
  for (int n = 1; n <= NE; ++n) {
    int J = 0, N1 = 0, N2 = 0;
    zelbaros::Element e;
    textio::read(wir, J, N1, N2, e.L, e.DZM, e.DWM, e.DZB, e.DWB);
    if (J < 1 || J > NE) textio::refuse(wir, "NUMER ELEMENTU", J);
    if (seen[J]) textio::refuse(wir, "NUMER ELEMENTU POWTORZONY", J);
    seen[J] = 1;
    if (N1 != J) textio::refuse(wir, "PIERWSZY WEZEL ELEMENTU " + std::to_string(J), N1);
    if (N2 != J + 1) textio::refuse(wir, "DRUGI WEZEL ELEMENTU " + std::to_string(J), N2);
    // A length, a bending section and a mass section that a beam can have; an
    // element without mass (DZM = DWM = 0) stays allowed.
    const std::string j = "(" + std::to_string(J) + ")";
    if (!(e.L > 0.0)) textio::refuse(wir, "L" + j, e.L);
    if (!(e.DZB > 0.0)) textio::refuse(wir, "DZB" + j, e.DZB);
    if (!(e.DWB >= 0.0 && e.DWB < e.DZB)) textio::refuse(wir, "DWB" + j, e.DWB);
    if (!(e.DZM >= 0.0)) textio::refuse(wir, "DZM" + j, e.DZM);
    if (!(e.DWM >= 0.0 && e.DWM <= e.DZM)) textio::refuse(wir, "DWM" + j, e.DWM);
    if (e.L > kLongest) {
      wir.note("L" + j + " = " + textio::shown(e.L) +
               " m: longer than any rotor (20 m); lengths are in metres (100 mm is 0.1)");
      too_long = true;
    }
    length += e.L;
    if (length > kLongest && !too_long) {
      wir.note("the rotor is " + textio::shown(length) + " m long up to element " +
               std::to_string(J) + ": longer than any rotor (20 m); lengths are in metres");
      too_long = true;
    }
    if (e.DZM > kWidest || e.DZB > kWidest)
      wir.note("DZM" + j + " = " + textio::shown(e.DZM) + ", DZB" + j + " = " +
               textio::shown(e.DZB) +
               " m: a diameter over 5 m; diameters are in metres (80 mm is 0.08)");
    lines.emplace_back(J, e);
  }
  cs.elements.resize(static_cast<std::size_t>(NE));
  for (const auto& [J, e] : lines) cs.elements[static_cast<std::size_t>(J - 1)] = e;

  // 6. Concentrated loads and support nodes.
  textio::skip_lines(wir, 1);
  for (int i = 1; i <= NQ; ++i) {
    zelbaros::Load q;
    textio::read(wir, q.NKQ, q.QQ);
    if (q.NKQ < 1 || q.NKQ > NDOF) textio::refuse(wir, "NKQ", q.NKQ);
    // A node number where a degree of freedom belongs lands, for an even
    // number, on a rotation: the force becomes a moment.
    if (q.NKQ % 2 == 0 && q.NKQ <= NE + 1) {
      const int node = (q.NKQ + 3) / 4, n = q.NKQ;
      wir.note("NKQ = " + std::to_string(n) + " is a rotation (a moment in the " +
               (n % 4 == 2 ? "x" : "y") + " plane at node " + std::to_string(node) +
               "); if node " + std::to_string(n) + " was meant, its force in y is NKQ = " +
               std::to_string(4 * n - 1) + " and in x NKQ = " + std::to_string(4 * n - 3));
    }
    cs.loads.push_back(q);
    load_lines_.push_back(wir.line());
  }
  textio::skip_lines(wir, 1);
  std::vector<textio::Target> t;
  for (zelbaros::Support& s : cs.supports) t.emplace_back(s.NWP);
  textio::read_targets(wir, t);
  for (int s = 1; s <= NP; ++s) {
    const int NWP = cs.supports[s - 1].NWP;
    if (NWP < 1 || NWP > NE + 1) textio::refuse(wir, "NWP", NWP);
    if (s > 1 && NWP <= cs.supports[s - 2].NWP) textio::refuse(wir, "NWP", NWP);
  }
}

void Reader::read_bearings() {
  zelbaros::CaseData& cs = out_.data;
  for (std::size_t s = 0; s < cs.supports.size(); ++s) {
    textio::Input& in5 = in5_;
    open(in5, bearing_file(cs.NAZWA, static_cast<int>(s) + 1), 5);
    bearing::read_bearing(in5, cs.supports[s].bearing, cs.OBR, &lines_[s].bearing);
    lines_[s].bearing_file = in5.path();
    keep_notes(in5);
  }
}

// The eight values of each support's line; a null value keeps the value that
// the same entry had on the line before.
void Reader::read_gaf(textio::Input& gaf) {
  zelbaros::CaseData& cs = out_.data;
  FVec<double, 8> GAF;
  textio::skip_lines(gaf, 9);
  for (zelbaros::Support& s : cs.supports) {
    textio::read(gaf, GAF(1), GAF(2), GAF(3), GAF(4), GAF(5), GAF(6), GAF(7), GAF(8));
    if (GAF(1) == 0.0) textio::refuse(gaf, "GAF(1)", GAF(1));
    if (GAF(4) == 0.0) textio::refuse(gaf, "GAF(4)", GAF(4));
    if (GAF(1) > 0.0 || GAF(4) > 0.0)
      gaf.note("a positive stiffness moves the support against its load; a physical spring is "
               "entered as a negative number, as .GAB prints a film's stiffness");
    for (int k = 1; k <= 8; ++k) s.GAF[static_cast<std::size_t>(k - 1)] = GAF(k);
  }
}

// The discs, one group each up to the end of the file: node, mass [kg],
// diametral and polar moments of inertia [kg m^2]. Every value must be given.
// A disc's weight is a load of .WIR like any other; a disc without a downward
// load at its node, and a large downward load without a disc, are noted.
void Reader::read_tar(textio::Input& tar) {
  zelbaros::CaseData& cs = out_.data;
  const int nodes = static_cast<int>(cs.elements.size()) + 1;
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  textio::skip_lines(tar, 9);
  std::vector<int> lines;  // the line of each disc
  while (!tar.only_blank_lines_left()) {
    zelbaros::Disc t;
    t.node = INT_MIN;
    t.mass = t.Id = t.Ip = kNone;
    textio::read(tar, t.node, t.mass, t.Id, t.Ip);
    const std::string k = "(" + std::to_string(cs.discs.size() + 1) + ")";
    const std::string_view none = "(BRAK WARTOSCI)";
    if (t.node == INT_MIN) textio::refuse(tar, "WEZEL TARCZY" + k, none);
    if (std::isnan(t.mass)) textio::refuse(tar, "MASA TARCZY" + k, none);
    if (std::isnan(t.Id)) textio::refuse(tar, "ID TARCZY" + k, none);
    if (std::isnan(t.Ip)) textio::refuse(tar, "IP TARCZY" + k, none);
    if (t.node < 1 || t.node > nodes) textio::refuse(tar, "WEZEL TARCZY" + k, t.node);
    if (!(t.mass >= 0.0)) textio::refuse(tar, "MASA TARCZY" + k, t.mass);
    if (!(t.Id >= 0.0)) textio::refuse(tar, "ID TARCZY" + k, t.Id);
    if (!(t.Ip >= 0.0)) textio::refuse(tar, "IP TARCZY" + k, t.Ip);
    // No rotor has a disc of such a size (the largest weigh some 1e6 kg, with
    // moments of inertia some 1e8 kg m^2); values beyond these are typing
    // errors, and they put the dynamics' matrices out of the range of
    // double precision.
    if (t.mass > kMaxDiscMass) textio::refuse(tar, "MASA TARCZY" + k, t.mass);
    if (t.Id > kMaxDiscInertia) textio::refuse(tar, "ID TARCZY" + k, t.Id);
    if (t.Ip > kMaxDiscInertia) textio::refuse(tar, "IP TARCZY" + k, t.Ip);
    // Ip is the integral of r^2 dm and Id that of (r^2 / 2 + z^2) dm.
    if (t.Ip > 2.0 * t.Id)
      tar.note("Ip = " + textio::shown(t.Ip) + " is more than twice Id = " + textio::shown(t.Id) +
               ": no body of revolution has that (a thin disc has Ip = 2 Id); the order is "
               "node, mass, Id, Ip");
    cs.discs.push_back(t);
    lines.push_back(tar.line());
  }
  keep_notes(tar);

  // The weights: the downward force entered at each node.
  std::vector<double> down(static_cast<std::size_t>(nodes) + 1, 0.0);
  std::vector<double> disc_weight(static_cast<std::size_t>(nodes) + 1, 0.0);
  for (const zelbaros::Load& q : cs.loads)
    if ((q.NKQ - 1) % 4 == 2) down[static_cast<std::size_t>((q.NKQ + 3) / 4)] -= q.QQ;
  for (const zelbaros::Disc& t : cs.discs)
    disc_weight[static_cast<std::size_t>(t.node)] += t.mass * zelbaros::kGravity;
  for (std::size_t i = 0; i < cs.discs.size(); ++i) {
    const zelbaros::Disc& t = cs.discs[i];
    const double W = disc_weight[static_cast<std::size_t>(t.node)];
    const double Q = down[static_cast<std::size_t>(t.node)];
    if (t.mass > 0.0 && Q < 0.99 * W)
      out_.warnings.push_back(
          {tar.path(), lines[i],
           "the downward load at node " + std::to_string(t.node) + " is " + textio::shown(Q) +
               " N, less than the weight of its discs, " + textio::shown(W) +
               " N: a disc's weight is entered as a load of .WIR (force in y, negative)"});
  }
  // A load heavier than a tenth of the shaft is probably a mass on it.
  const double shaft = zelbaros::rotor_weight(cs).weight;
  for (std::size_t i = 0; i < cs.loads.size(); ++i) {
    const zelbaros::Load& q = cs.loads[i];
    const int node = (q.NKQ + 3) / 4;
    if ((q.NKQ - 1) % 4 == 2 && -q.QQ > 0.1 * shaft &&
        disc_weight[static_cast<std::size_t>(node)] == 0.0)
      out_.warnings.push_back(
          {dan_ + ".WIR", load_lines_[i],
           "a downward load of " + textio::shown(-q.QQ) + " N at node " + std::to_string(node) +
               " and no disc there in .TAR: if it is the weight of a mass on the shaft, that "
               "mass is missing from the rotor's dynamics"});
  }
}

}  // namespace

std::string bearing_file(const std::string& NAZWA, int LP) {
  return "DAN/" + NAZWA + ".II" + static_cast<char>(48 + LP);
}

}  // namespace zelbaros::driver

zelbaros::ReadResult zelbaros::read_case(const std::filesystem::path& dir, Search search,
                                         bool oil) {
  ReadResult out;
  driver::Reader reader(dir, out, search, oil);
  try {
    reader.read();
  } catch (const textio::Refused& r) {
    out.status = ReadStatus::Refused;
    out.refusal = r.message;
    out.refusal_file = r.file;
    out.refusal_line = r.line;
    reader.keep_pending_notes();
  } catch (const std::bad_alloc&) {
    out.status = ReadStatus::Refused;
    out.refusal = "BRAK PAMIECI - OBLICZENIA PRZERWANO";
  }
  return out;
}
