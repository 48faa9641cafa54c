// model: the rotor-bearing matrices at a shaft speed.
//
// Shaft: two-node beam elements with two displacements and two rotations per
// node, the same element in both planes. Interdependent interpolation of a
// Timoshenko beam with shear parameter phi (phi = 0: Bernoulli): the
// displacement and the section rotation are cubic and quadratic in xi = z/L
// and the shear strain is constant along the element. With these shape
// functions N (displacement) and P (rotation):
//   stiffness   E I int P'^T P' + kappa G A int (N' - P)^T (N' - P)
//   mass        RO A int N^T N           (consistent, translational)
//             + RO I int P^T P           (rotary inertia of the section)
//   gyroscopic  RO Ip int P^T P = 2 RO I int P^T P, coupling the two planes.
// Stiffness and phi come from the bending section (DZB, DWB), mass and
// inertia from the mass section (DZM, DWM). phi is the textbook one, with
// Cowper's coefficient for a hollow section, not the static element's: the
// static element's parameter is four times larger for a solid section, which
// moves the bending frequencies of a thick shaft by several per cent; the
// statics keep their own element unchanged.
//
// Gyroscopic coupling: with rotations rx = dx/dz and ry = dy/dz and the shaft
// turning from x towards y at Omega, a disc of polar inertia Ip adds
//   Id rx'' + Omega Ip ry' = moment on rx,   Id ry'' - Omega Ip rx' = moment on ry,
// so G(rx, ry) = +Ip and G(ry, rx) = -Ip; the beam element the same with the
// integral above. Flipping the direction of z flips both rotations and leaves G.
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <tuple>

#include "dynamics/dynamics.hpp"

namespace zelbaros::dynamics {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One plane's 4 x 4 block in the local order (u1, r1, u2, r2).
using Block = std::array<std::array<double, 4>, 4>;

// Shear parameter of the textbook Timoshenko element, 12 E I / (kappa G A L^2)
// with G = E / (2 (1 + NU)), I and A of the bending section, and Cowper's
// shear coefficient of a hollow circular section (m = DWB / DZB; a solid
// section, m = 0, gives 6 (1 + NU) / (7 + 6 NU)). E cancels.
double shear_parameter(double D, double DW, double L, double NU) {
  const double m = D > 0.0 ? DW / D : 0.0;
  const double m2 = m * m, q = (1.0 + m2) * (1.0 + m2);
  const double kappa = 6.0 * (1.0 + NU) * q / ((7.0 + 6.0 * NU) * q + (20.0 + 12.0 * NU) * m2);
  const double I = kPi / 64.0 * (D * D * D * D - DW * DW * DW * DW);
  const double A = kPi / 4.0 * (D * D - DW * DW);
  if (!(A > 0.0) || !(L > 0.0)) return 0.0;
  return 24.0 * (1.0 + NU) * I / (kappa * A * L * L);
}

// Second moment of area of the bending section, with the value of pi of the
// static element of that kind (sbeam, sbeamt), so that both bend alike.
double bending_inertia(double D, double DW, bool timoshenko) {
  const double pi = timoshenko ? double(3.14159f) : double(3.1415927f);
  return ((D * D) * (D * D) - (DW * DW) * (DW * DW)) * pi * 0.015625;
}

Block stiffness_block(double EI, double L, double phi) {
  const double q = 1.0 + phi;
  const double k1 = 12.0 * EI / (L * L * L * q), k2 = 6.0 * EI / (L * L * q);
  const double k3 = (4.0 + phi) * EI / (L * q), k4 = (2.0 - phi) * EI / (L * q);
  return {{{k1, k2, -k1, k2}, {k2, k3, -k2, k4}, {-k1, -k2, k1, -k2}, {k2, k4, -k2, k3}}};
}

// RO A int N^T N dz.
Block translational_mass(double rhoA, double L, double phi) {
  const double p = phi, p2 = phi * phi;
  const double m1 = 13.0 / 35.0 + 7.0 / 10.0 * p + p2 / 3.0;
  const double m2 = (11.0 / 210.0 + 11.0 / 120.0 * p + p2 / 24.0) * L;
  const double m3 = 9.0 / 70.0 + 3.0 / 10.0 * p + p2 / 6.0;
  const double m4 = (13.0 / 420.0 + 3.0 / 40.0 * p + p2 / 24.0) * L;
  const double m5 = (1.0 / 105.0 + p / 60.0 + p2 / 120.0) * L * L;
  const double m6 = (1.0 / 140.0 + p / 60.0 + p2 / 120.0) * L * L;
  const double f = rhoA * L / ((1.0 + p) * (1.0 + p));
  Block b = {{{m1, m2, m3, -m4}, {m2, m5, m4, -m6}, {m3, m4, m1, -m2}, {-m4, -m6, -m2, m5}}};
  for (auto& row : b)
    for (double& v : row) v *= f;
  return b;
}

// RO I int P^T P dz (the gyroscopic block is twice this with RO Ip = 2 RO I).
Block rotary_mass(double rhoI, double L, double phi) {
  const double p = phi, p2 = phi * phi;
  const double m7 = 6.0 / 5.0;
  const double m8 = (1.0 / 10.0 - p / 2.0) * L;
  const double m9 = (2.0 / 15.0 + p / 6.0 + p2 / 3.0) * L * L;
  const double m10 = (1.0 / 30.0 + p / 6.0 - p2 / 6.0) * L * L;
  const double f = rhoI / (L * (1.0 + p) * (1.0 + p));
  Block b = {{{m7, m8, -m7, m8}, {m8, m9, -m8, -m10}, {-m7, -m8, m7, -m8}, {m8, -m10, -m8, m9}}};
  for (auto& row : b)
    for (double& v : row) v *= f;
  return b;
}

void resize(RotorModel& m, int dofs) {
  const int old = m.dofs;
  auto grow = [&](std::vector<double>& A) {
    std::vector<double> B(static_cast<std::size_t>(dofs) * dofs, 0.0);
    for (int i = 0; i < old; ++i)
      for (int j = 0; j < old; ++j)
        B[static_cast<std::size_t>(i) * dofs + j] = A[static_cast<std::size_t>(i) * old + j];
    A.swap(B);
  };
  grow(m.M);
  grow(m.K);
  grow(m.C);
  grow(m.G);
  m.dofs = dofs;
}

// Adds a 2 x 2 block [a b; c d] between the translations (x, y) at dofs
// (ix, iy) and (jx, jy).
void add2(RotorModel& m, std::vector<double>& A, int ix, int iy, int jx, int jy, double a,
          double b, double c, double d) {
  m.at(A, ix, jx) += a;
  m.at(A, ix, jy) += b;
  m.at(A, iy, jx) += c;
  m.at(A, iy, jy) += d;
}

void check_node(const RotorModel& m, int node) {
  if (node < 1 || node > m.nodes)
    throw std::invalid_argument("node " + std::to_string(node) + " is not a node of the shaft (1.." +
                                std::to_string(m.nodes) + ")");
}

}  // namespace

BearingCoefficients coefficients(const BearingResult& b, int node) {
  const ElementCoefficients e = rotordynamic_coefficients(b);
  BearingCoefficients c;
  c.node = node;
  c.kxx = e.kxx;
  c.kxy = e.kxy;
  c.kyx = e.kyx;
  c.kyy = e.kyy;
  c.cxx = e.cxx;
  c.cxy = e.cxy;
  c.cyx = e.cyx;
  c.cyy = e.cyy;
  return c;
}

RotorModel form_shaft(const std::vector<BeamSection>& elements, double E, double RO, double NU,
                      bool timoshenko) {
  RotorModel m;
  m.nodes = static_cast<int>(elements.size()) + 1;
  resize(m, 4 * m.nodes);
  for (std::size_t e = 0; e < elements.size(); ++e) {
    const BeamSection& s = elements[e];
    const double phi = timoshenko ? shear_parameter(s.DZB, s.DWB, s.L, NU) : 0.0;
    const Block k = stiffness_block(E * bending_inertia(s.DZB, s.DWB, timoshenko), s.L, phi);
    const double area = kPi / 4.0 * (s.DZM * s.DZM - s.DWM * s.DWM);
    const double inertia = kPi / 64.0 * (std::pow(s.DZM, 4) - std::pow(s.DWM, 4));
    const Block mt = translational_mass(RO * area, s.L, phi);
    const Block mr = rotary_mass(RO * inertia, s.L, phi);
    const int n = static_cast<int>(e) + 1;
    // Plane x: local (u1, r1, u2, r2) = (x, rx) of nodes n, n + 1; plane y: (y, ry).
    const int px[4] = {RotorModel::dof(n, 0), RotorModel::dof(n, 1), RotorModel::dof(n + 1, 0),
                       RotorModel::dof(n + 1, 1)};
    const int py[4] = {RotorModel::dof(n, 2), RotorModel::dof(n, 3), RotorModel::dof(n + 1, 2),
                       RotorModel::dof(n + 1, 3)};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        for (const int* p : {px, py}) {
          m.at(m.K, p[i], p[j]) += k[i][j];
          m.at(m.M, p[i], p[j]) += mt[i][j] + mr[i][j];
        }
        m.at(m.G, px[i], py[j]) += 2.0 * mr[i][j];
        m.at(m.G, py[i], px[j]) -= 2.0 * mr[i][j];
      }
  }
  return m;
}

RotorModel form_shaft(const CaseData& data) {
  std::vector<BeamSection> el;
  el.reserve(data.elements.size());
  for (const Element& e : data.elements) el.push_back({e.L, e.DZM, e.DWM, e.DZB, e.DWB});
  return form_shaft(el, data.E, data.RO, data.NU, data.IBELKA == 1);
}

void add_disc(RotorModel& m, const Disc& d) {
  check_node(m, d.node);
  const int x = RotorModel::dof(d.node, 0), rx = RotorModel::dof(d.node, 1);
  const int y = RotorModel::dof(d.node, 2), ry = RotorModel::dof(d.node, 3);
  m.at(m.M, x, x) += d.mass;
  m.at(m.M, y, y) += d.mass;
  m.at(m.M, rx, rx) += d.Id;
  m.at(m.M, ry, ry) += d.Id;
  m.at(m.G, rx, ry) += d.Ip;
  m.at(m.G, ry, rx) -= d.Ip;
  m.disc_nodes.push_back(d.node);
}

void add_support(RotorModel& m, const BearingCoefficients& c) {
  check_node(m, c.node);
  const int x = RotorModel::dof(c.node, 0), y = RotorModel::dof(c.node, 2);
  add2(m, m.K, x, y, x, y, c.kxx, c.kxy, c.kyx, c.kyy);
  add2(m, m.C, x, y, x, y, c.cxx, c.cxy, c.cyx, c.cyy);
  SupportModel s;
  s.film = c;
  m.supports.push_back(s);
}

// The film acts on the relative motion of journal (s) and housing (h):
//   force on the journal  -Kf (s - h) - Cf (s' - h'),  its reaction on the housing,
//   force on the housing  -Ks h - Cs h'               from the structure.
// The housing has no mass, so its two equations are algebraic in h (no
// structure damping and no film damping: h = (Kf + Ks)^-1 Kf s, the springs in
// series) or of first order; the eigensolver works on the pencil of the
// second-order system with a singular mass matrix and so takes either exactly.
void add_support_in_series(RotorModel& m, const BearingCoefficients& f,
                           const BearingCoefficients& st) {
  check_node(m, f.node);
  const int h = m.dofs;
  resize(m, m.dofs + 2);
  const int x = RotorModel::dof(f.node, 0), y = RotorModel::dof(f.node, 2);
  const int hx = h, hy = h + 1;
  for (auto [A, a, b, c, d, sa, sb, sc, sd] :
       {std::tuple{&m.K, f.kxx, f.kxy, f.kyx, f.kyy, st.kxx, st.kxy, st.kyx, st.kyy},
        std::tuple{&m.C, f.cxx, f.cxy, f.cyx, f.cyy, st.cxx, st.cxy, st.cyx, st.cyy}}) {
    add2(m, *A, x, y, x, y, a, b, c, d);
    add2(m, *A, x, y, hx, hy, -a, -b, -c, -d);
    add2(m, *A, hx, hy, x, y, -a, -b, -c, -d);
    add2(m, *A, hx, hy, hx, hy, a + sa, b + sb, c + sc, d + sd);
  }
  SupportModel s;
  s.film = f;
  s.has_structure = true;
  s.structure = st;
  s.housing = h;
  m.supports.push_back(s);
}

void add_spring(RotorModel& m, int node, double k, double c) {
  BearingCoefficients b;
  b.node = node;
  b.kxx = b.kyy = k;
  b.cxx = b.cyy = c;
  add_support(m, b);
}

RotorModel form_rotor(const CaseData& data, const RunResult& result) {
  if (result.status != Status::Finished || result.bearings.size() != data.supports.size())
    throw std::invalid_argument("the static solution at " + std::to_string(data.OBR) +
                                " rev/min has no film coefficients");
  RotorModel m = form_shaft(data);
  m.speed_rpm = data.OBR;
  for (const Disc& d : data.discs) add_disc(m, d);
  for (std::size_t s = 0; s < data.supports.size(); ++s) {
    const Support& sp = data.supports[s];
    const BearingCoefficients film = coefficients(result.bearings[s], sp.NWP);
    if (data.IGAF == 2) {
      // .GAF holds the structure in the layout and signs of .GAB.
      BearingResult g;
      for (int k = 0; k < 4; ++k) {
        g.K[static_cast<std::size_t>(k)] = sp.GAF[static_cast<std::size_t>(k)];
        g.B[static_cast<std::size_t>(k)] = sp.GAF[static_cast<std::size_t>(k + 4)];
      }
      add_support_in_series(m, film, coefficients(g, sp.NWP));
    } else {
      add_support(m, film);
    }
  }
  return m;
}

}  // namespace zelbaros::dynamics
