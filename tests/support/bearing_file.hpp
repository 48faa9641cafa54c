// The bearing data file of one support written from a BearingData value, and
// a plain full bearing to start from. Nothing here depends on the test
// framework, so the benchmarks use it too.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "zelbaros/zelbaros.hpp"

namespace zelbaros::test_support {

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

}  // namespace zelbaros::test_support
