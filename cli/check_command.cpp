// check_command: `zelbaros check [-C DIR]`: reads the whole case as a run
// would (the same refusals with the same messages, exit 1) and computes
// nothing: prints an English summary of the rotor, its loads, discs and bearings,
// then the warnings of what the format accepts but is probably a mistake
// (after a refusal, those met before it). A value that no real machine has
// (a clearance not below the journal radius) is refused here, though a run
// computes it. Writes no file. Exit 0 when nothing is refused.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::cli {

namespace {

constexpr const char* kHelp =
    "Usage: zelbaros check [-C DIR]\n"
    "\n"
    "Reads the case of DIR (the working directory unless given) as a run would,\n"
    "refusing what a run refuses, and computes nothing. Prints a summary of the\n"
    "rotor, the loads, the discs and the bearings, then a warning, with file and\n"
    "line, for everything the case files accept but that is probably a mistake\n"
    "(values in other units, a start outside a preloaded bore, ...;\n"
    "docs/messages.md). A clearance not below the journal radius is refused.\n"
    "Writes no file. Exit status: 0 case readable, 1 case refused, 64 usage error.\n";

constexpr Option kOptions[] = {
    {"directory", 'C', true, true},
    {"help", 'h', false},
};

// Turns rev/min into rad/s through pi/30; for example, 3000 rev/min gives about 314.16 rad/s.
constexpr double kPi = 3.141592653589793;  // for the speed in rad/s

// Indexed by (NKQ - 1) % 4: the degrees of freedom come four to a node, in this order.
const char* const kDofName[4] = {"force in x", "moment in the x plane", "force in y",
                                 "moment in the y plane"};
const char* const kDofUnit[4] = {"N", "N m", "N", "N m"};

// Prints only, computes nothing that is kept. Node positions come from summing the element
// lengths, and the bearing loads come from first_loads.
void summary(const zelbaros::CaseData& c) {
  double length = 0.0;
  // at[0] is 0, and node n sits at at[n - 1]. For example, elements of 0.1 m and 0.2 m give {0,
  // 0.1, 0.3}.
  std::vector<double> at(c.elements.size() + 1, 0.0);  // axial position of each node
  for (std::size_t e = 0; e < c.elements.size(); ++e) {
    const zelbaros::Element& el = c.elements[e];
    length += el.L;
    at[e + 1] = length;
  }
  const zelbaros::RotorWeight w = zelbaros::rotor_weight(c);
  std::printf("Case '%s'\n", c.NAZWA.c_str());
  // The node count is always the element count plus one. IBELKA 1 is printed as Timoshenko and any
  // other value as Bernoulli.
  std::printf("Rotor: %zu %s elements, %zu nodes, length %.6g m, mass %.6g kg (weight %.6g N, "
              "along -y)\n",
              c.elements.size(), c.IBELKA == 1 ? "Timoshenko" : "Bernoulli",
              c.elements.size() + 1, length, w.mass, w.weight);
  std::printf("Material: E = %.6g Pa, density %.6g kg/m^3, Poisson's ratio %.6g\n", c.E, c.RO,
              c.NU);
  std::printf("Speed: %.6g rev/min (%.6g rad/s)\n", c.OBR, c.OBR * kPi / 30.0);
  std::printf("Support structure: %s\n",
              c.IGAF == 2 ? "deflects with the .GAF stiffnesses" : "rigid");

  std::printf("Loads besides the weight: %zu\n", c.loads.size());
  for (const zelbaros::Load& q : c.loads) {
    // For example, NKQ 6 gives node (6 + 3) / 4 = 2 and kind (6 - 1) % 4 = 1, a moment in the x
    // plane at node 2.
    const int node = (q.NKQ + 3) / 4, kind = (q.NKQ - 1) % 4;
    std::printf("  DOF %d: %s of %.6g %s at node %d (%.6g m)\n", q.NKQ, kDofName[kind], q.QQ,
                kDofUnit[kind], node, at[static_cast<std::size_t>(node - 1)]);
  }

  if (!c.discs.empty()) {
    std::printf("Discs (.TAR, for the dynamics only; their weight is a load): %zu\n",
                c.discs.size());
    for (const zelbaros::Disc& t : c.discs)
      std::printf("  Disc at node %d (%.6g m): mass %.6g kg (weight %.6g N), Id %.6g kg m^2, "
                  "Ip %.6g kg m^2\n",
                  t.node, at[static_cast<std::size_t>(t.node - 1)], t.mass, t.mass * zelbaros::kGravity, t.Id,
                  t.Ip);
  }

  if (c.oil.has_value()) {
    const zelbaros::Oil& o = *c.oil;
    double nu40 = 0.0, nu100 = 0.0;
    // A grade is printed only when it is non-zero and grade_viscosities knows it; otherwise the
    // two viscosity points of the file are printed.
    if (o.GRADE != 0 && zelbaros::grade_viscosities(o.GRADE, nu40, nu100)) {
      std::printf("Oil (.OLE, for --thermal): ISO VG %d (%.6g mm^2/s at 40 deg C, %.6g at 100)",
                  o.GRADE, nu40, nu100);
    } else {
      std::printf("Oil (.OLE, for --thermal): %.6g Pa s at %.6g deg C, %.6g Pa s at %.6g deg C",
                  o.ETA1, o.T1, o.ETA2, o.T2);
    }
    std::printf(", density %.6g kg/m^3, specific heat %.6g J/(kg K)\n", o.RHO15, o.CP);
    // The viscosity at each supply temperature comes from oil_viscosity for that temperature.
    std::printf("  Supply at %.6g deg C (%.6g Pa s), hot oil carried over %.6g, effective "
                "temperature inlet + %.6g x rise\n",
                o.TSUP, zelbaros::oil_viscosity(o, o.TSUP), o.LAMBDA, o.KEFF);
    // One line per entry of the oil's supply list, numbered from 1 like the supports.
    for (std::size_t s = 0; s < o.supply.size(); ++s)
      std::printf("  Support %zu supplied at %.6g deg C (%.6g Pa s)\n", s + 1, o.supply[s],
                  zelbaros::oil_viscosity(o, o.supply[s]));
  }

  // The first estimate of the bearing loads, as the first pass takes it.
  const std::vector<std::array<double, 2>> loads = zelbaros::first_loads(c);

  std::printf("Supports: %zu\n", c.supports.size());
  for (std::size_t s = 0; s < c.supports.size(); ++s) {
    const zelbaros::Support& sp = c.supports[s];
    const zelbaros::BearingData& b = sp.bearing;
    const int LP = static_cast<int>(s) + 1;
    // loads holds one (x, y) pair per support, in the order of c.supports; W is its magnitude.
    const double WX = loads[s][0], WY = loads[s][1];
    const double W = std::sqrt(WX * WX + WY * WY);
    std::printf("  Support %d at node %d (%.6g m), start EPS %.6g, GAM %.6g deg\n", LP, sp.NWP,
                at[static_cast<std::size_t>(sp.NWP - 1)], sp.EPS0, sp.GAM0);
    // C/R uses R = D / 2; for example, D 0.1 m and C 0.0001 m give 0.002.
    std::printf("    Bearing: D %.6g m, length %.6g m, L/D %.4g, radial clearance %.6g m "
                "(C/R %.4g), viscosity %.6g Pa s, supply pressure %.6g Pa\n",
                b.D, b.LB, b.LB / b.D, b.C, b.C / (b.D / 2.0), b.ETA, b.PZ);
    bool offset = false;
    // The minimum is taken over all lobes, starting from 1 C, but it is printed only when some
    // lobe has an offset centre.
    double assembled = 1.0;  // the thinnest film of a centred journal [C]
    for (int k = 0; k < b.NSEG; ++k) {
      const zelbaros::Segment& g = b.seg[static_cast<std::size_t>(k)];
      std::printf("    Lobe %d: %.6g to %.6g deg, centre offset (%.6g, %.6g) C, %d divisions",
                  k + 1, g.FI1, g.FI2, g.OFF1, g.OFF2, g.NPTS);
      if (g.OFF1 != 0.0 || g.OFF2 != 0.0) {
        offset = true;
        std::printf(", preload %.4g", zelbaros::lobe_preload(g));
      }
      std::printf("\n");
      assembled = std::min(assembled, zelbaros::thinnest_film(g, 0.0, 0.0));
    }
    if (offset)
      std::printf("    Assembled clearance (the thinnest film of a centred journal): %.4g C = %.6g m\n",
                  assembled, assembled * b.C);
    std::printf("    First load estimate: (%.6g, %.6g) N", WX, WY);
    // The Sommerfeld number needs both a load and a speed; a zero speed with a load is also
    // printed as unloaded.
    if (W > 0.0 && c.OBR != 0.0) {
      std::printf(", Sommerfeld number %.4g\n", zelbaros::sommerfeld(b, c.OBR, W));
    } else {
      std::printf(" (unloaded)\n");
    }
  }
}

// The count line is printed even when there are no warnings.
void print_warnings(const char* title, const std::vector<zelbaros::Warning>& warnings) {
  std::printf("%s: %zu\n", title, warnings.size());
  for (const zelbaros::Warning& w : warnings)
    std::printf("  %s line %d: %s\n", w.file.c_str(), w.line, w.text.c_str());
}

}  // namespace

// Returns the parse status, a usage error, the Refused exit status, or 0 when the case was read
// and no warning is impossible.
int check_command(const std::vector<std::string>& args) {
  Parsed p;
  if (const int status = parse_command("check", args, kOptions, kHelp, p); status >= 0)
    return status;
  // No positional argument is accepted; the directory comes only through -C.
  if (!p.positional.empty())
    return usage_error("check", "unexpected argument '" + p.positional[0] + "'");
  const std::string dir = p.value("directory", ".");
  if (!usable_directory("check", dir)) return zelbaros::exit_status(zelbaros::Status::Refused);

  // The oil too: a run with --thermal reads it.
  const zelbaros::ReadResult in = zelbaros::read_case(dir, zelbaros::Search::Standard, true);
  // The refusal is printed with one leading space, followed by the warnings met before it.
  if (in.status != zelbaros::ReadStatus::Read) {
    std::printf(" %s\n", in.refusal.c_str());  // as the run prints it
    if (!in.warnings.empty()) print_warnings("Warnings before the refusal", in.warnings);
    return zelbaros::exit_status(zelbaros::Status::Refused);
  }
  summary(in.data);
  print_warnings("Warnings", in.warnings);
  // The first impossible warning refuses the case, but only after the whole summary and every
  // warning have been printed.
  for (const zelbaros::Warning& w : in.warnings)
    if (w.impossible) {
      std::printf("Refused: %s line %d: %s\n", w.file.c_str(), w.line, w.text.c_str());
      return zelbaros::exit_status(zelbaros::Status::Refused);
    }
  return 0;
}

}  // namespace zelbaros::cli
