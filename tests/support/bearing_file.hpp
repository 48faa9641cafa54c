// Test rig shared by the tests and benchmarks of every part: how a call ended
// (returned, stopped the calculation or refused its input), records of a text,
// and the bearing data file of one support written from a BearingData value.
// Nothing here depends on the test framework, so the benchmarks use it too.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/stop.hpp"
#include "textio/textio.hpp"
#include "zelbaros/zelbaros.hpp"

namespace rig {

// ---------------------------------------------------------------------------
// How a call ended

struct Ending {
  zelbaros::Status status = zelbaros::Status::Finished;  // Finished: the call returned
  zelbaros::StopKind kind = zelbaros::StopKind::None;    // when Stopped
  int support = 0;                                       // when Stopped
  std::string refusal;                                   // when Refused: the message
  bool operator==(const Ending&) const = default;
};

inline Ending returned() { return {}; }
inline Ending stopped(zelbaros::StopKind kind, int support = 0) {
  return {zelbaros::Status::Stopped, kind, support, ""};
}
inline Ending refused(std::string message) {
  return {zelbaros::Status::Refused, zelbaros::StopKind::None, 0, std::move(message)};
}

// Runs f and tells how it ended: a stop of the calculation
// (zelbaros::common::RunStopped) or a refusal of input (zelbaros::textio::Refused) is caught.
template <class F>
Ending ending_of(F&& f) {
  try {
    f();
  } catch (const zelbaros::common::RunStopped& s) {
    return stopped(s.kind, s.support);
  } catch (const zelbaros::textio::Refused& r) {
    return refused(r.message);
  }
  return returned();
}

inline const char* name(zelbaros::StopKind k) {
  using K = zelbaros::StopKind;
  switch (k) {
    case K::None: return "None";
    case K::PassLimit: return "PassLimit";
    case K::AttitudeLimit: return "AttitudeLimit";
    case K::EccentricityLimit: return "EccentricityLimit";
    case K::ZeroFilmForce: return "ZeroFilmForce";
    case K::PressureSolver: return "PressureSolver";
    case K::PerturbationSolver: return "PerturbationSolver";
    case K::ZeroPivot: return "ZeroPivot";
    case K::OutOfMemory: return "OutOfMemory";
    case K::Internal: return "Internal";
    case K::NewtonNoConvergence: return "NewtonNoConvergence";
    case K::NotFinite: return "NotFinite";
    case K::DataRefused: return "DataRefused";
  }
  return "?";
}

inline std::ostream& operator<<(std::ostream& o, const Ending& e) {
  switch (e.status) {
    case zelbaros::Status::Finished: return o << "returned";
    case zelbaros::Status::Stopped: return o << "stopped " << name(e.kind) << " support " << e.support;
    case zelbaros::Status::Refused: return o << "refused \"" << e.refusal << "\"";
    case zelbaros::Status::OutOfMemory: return o << "out of memory";
  }
  return o;
}

// ---------------------------------------------------------------------------
// Records

// The records of a text, without their line ends.
inline std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// ---------------------------------------------------------------------------
// Bearing data files

// A plain full bearing of L/D = 1: D = LB = 0.1 m, C = 0.1 mm, ETA = 0.02 Pa s,
// one 360-degree lobe of 72 divisions, 8 axial divisions, no supply pressure.
inline zelbaros::BearingData plain_bearing() {
  zelbaros::BearingData b;
  b.ETA = 0.02;
  b.D = 0.1;
  b.LB = 0.1;
  b.C = 1.0E-4;
  b.NSEG = 1;
  b.HLIM = 1.0E-7;
  b.seg[0] = {0.0, 360.0, 0.0, 0.0, 72};
  b.NZ = 8;
  b.ACC = 1.0E-6;
  b.IMAX = 5000;
  b.DEPS = 0.1;
  b.TOLW = 1.0E-3;
  b.ISOM = 100;
  b.TOLG = 0.1;
  b.ITGMAX = 50;
  b.RELAX = 1.0;
  return b;
}

// Lines of the five data groups in the file that bearing_text writes, and of
// the closing text line that the reader consumes after the last group.
inline constexpr int kLineG1 = 10, kLineG2 = 13, kLineG3 = 16, kLineG4 = 19, kLineG5 = 22,
                     kLineLast = 23;

// The shortest text that reads back as the same double.
inline std::string number(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The bearing data file of `b`: nine description lines, then the five data
// groups, each after two heading lines, and a closing line. A group given in
// `text` (1..5 at index 0..4) is written as it is instead of from `b`.
inline std::string bearing_text(const zelbaros::BearingData& b,
                                const std::array<std::string, 5>& text = {}) {
  const int lobes = std::clamp(b.NSEG, 0, 4);
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
  };
  std::array<std::string, 5> g;
  g[0] = join({number(b.X0), number(b.Y0), number(b.ETA), number(b.D), number(b.LB),
               number(b.C), std::to_string(b.NSEG), number(b.HLIM)});
  std::vector<std::string> fi, off, npts;
  for (int k = 0; k < lobes; ++k) {
    const zelbaros::Segment& s = b.seg[static_cast<std::size_t>(k)];
    fi.insert(fi.end(), {number(s.FI1), number(s.FI2)});
    off.insert(off.end(), {number(s.OFF1), number(s.OFF2)});
    npts.push_back(std::to_string(s.NPTS));
  }
  fi.push_back(number(b.PZ));
  g[1] = join(fi);
  g[2] = join(off);
  g[3] = join(npts);
  g[4] = join({std::to_string(b.NZ), number(b.ACC), std::to_string(b.IMAX), number(b.DEPS),
               number(b.TOLW), std::to_string(b.ISOM), number(b.TOLG),
               std::to_string(b.ITGMAX), number(b.RELAX)});
  for (std::size_t k = 0; k < 5; ++k)
    if (!text[k].empty()) g[k] = text[k];

  std::string t;
  for (int i = 1; i <= 9; ++i) t += "LOZYSKO - WIERSZ OPISU " + std::to_string(i) + "\n";
  t += g[0] + "\n";
  t += "SEGMENTY: FI1 FI2 [ST], PZ [PA]\n-\n" + g[1] + "\n";
  t += "PRZESUNIECIA SRODKOW [C]\n-\n" + g[2] + "\n";
  t += "PODZIALY\n-\n" + g[3] + "\n";
  t += "NZ ACC IMAX DEPS TOLW ISOM TOLG ITGMAX RELAX\n-\n" + g[4] + "\n";
  t += "KONIEC\n";
  return t;
}

}  // namespace rig
