// Measurement of the bearing searches on generated cases: the examples and
// perturbations of them (speed, load, HLIM, lobes, start), each run with the
// standard and the Newton search. One line per case and search:
//   case  search  status  stop-kind  evaluations
// Build against a build directory B of the project (not part of the build):
//   g++ -std=c++20 -O2 -Iinclude -IB/include scripts/newton_cases.cpp B/libzelbaros_driver.a \
//       B/libzelbaros_shaft.a B/libzelbaros_bearing.a B/libzelbaros_textio.a \
//       B/libzelbaros_output.a -o /tmp/newton_cases
//   /tmp/newton_cases examples
// (-DNEWTON_DIAGNOSIS adds, under a stop of the Newton search, what it says of the load.)
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

using zelbaros::CaseData;

namespace {

struct Variant {
  std::string name;
  std::function<void(CaseData&)> change;
};

void lobes(CaseData& c, int kind) {
  for (zelbaros::Support& s : c.supports) {
    zelbaros::BearingData& b = s.bearing;
    const int npts = b.seg[0].NPTS;
    switch (kind) {
      case 0:  // two lobes offset towards the journal (lemon bore), no supply pressure
        b.NSEG = 2;
        b.seg[0] = {10.0, 170.0, 0.0, 0.5, npts / 2 * 2};
        b.seg[1] = {190.0, 350.0, 0.0, -0.5, npts / 2 * 2};
        b.PZ = 0.0;
        break;
      case 1:  // three offset lobes
        b.NSEG = 3;
        for (int i = 0; i < 3; ++i) {
          const double c0 = 90.0 + 120.0 * i, r = 3.14159265358979 / 180;
          b.seg[i] = {c0 - 50.0, c0 + 50.0, 0.3 * std::cos(c0 * r), 0.3 * std::sin(c0 * r), 24};
        }
        b.PZ = 0.0;
        break;
      case 2:  // partial arc of 150 degrees under the journal
        b.NSEG = 1;
        b.seg[0] = {195.0, 345.0, 0.0, 0.0, 30};
        b.PZ = 0.0;
        break;
      case 3:  // two lobes with their groove under the journal
        b.NSEG = 2;
        b.seg[0] = {280.0, 440.0, 0.0, 0.0, 32};
        b.seg[1] = {100.0, 260.0, 0.0, 0.0, 32};
        b.PZ = 0.0;
        break;
      case 4:  // partial arc of 120 degrees over the journal: load at its open side
        b.NSEG = 1;
        b.seg[0] = {30.0, 150.0, 0.0, 0.0, 24};
        b.PZ = 0.0;
        break;
    }
  }
}

std::vector<Variant> variants() {
  std::vector<Variant> v{{"as is", [](CaseData&) {}}};
  for (double obr : {-3000.0, 300.0, 1000.0, 6000.0, 9000.0, 15000.0, 20000.0, 30000.0})
    v.push_back({"OBR " + std::to_string(int(obr)), [obr](CaseData& c) { c.OBR = obr; }});
  for (double f : {0.25, 0.5, 2.0, 4.0, 8.0, 16.0})
    v.push_back({"load x" + std::to_string(f), [f](CaseData& c) {
                   c.RO *= f;
                   for (auto& q : c.loads) q.QQ *= f;
                 }});
  for (double f : {0.5, 2.0, 4.0, 8.0})
    v.push_back({"HLIM x" + std::to_string(f), [f](CaseData& c) {
                   for (auto& s : c.supports) s.bearing.HLIM *= f;
                 }});
  for (int k = 0; k < 5; ++k)
    for (double f : {0.25, 1.0, 4.0})
      v.push_back({"lobes " + std::to_string(k) + " load x" + std::to_string(f), [k, f](CaseData& c) {
                     lobes(c, k);
                     c.RO *= f;
                     for (auto& q : c.loads) q.QQ *= f;
                   }});
  for (int k = 0; k < 5; ++k)
    for (double obr : {1000.0, 9000.0})
      v.push_back({"lobes " + std::to_string(k) + " OBR " + std::to_string(int(obr)),
                   [k, obr](CaseData& c) {
                     lobes(c, k);
                     c.OBR = obr;
                   }});
  for (int k = 0; k < 5; ++k)
    v.push_back({"lobes " + std::to_string(k) + " HLIM x4", [k](CaseData& c) {
                   lobes(c, k);
                   for (auto& s : c.supports) s.bearing.HLIM *= 4;
                 }});
  for (double e : {0.0, 0.93})
    v.push_back({"start eps " + std::to_string(e), [e](CaseData& c) {
                   for (auto& s : c.supports) s.EPS0 = e;
                 }});
  v.push_back({"start eps 0 lobes 0", [](CaseData& c) {
                 lobes(c, 0);
                 for (auto& s : c.supports) s.EPS0 = 0.0;
               }});
  v.push_back({"ITGMAX 3", [](CaseData& c) {
                 for (auto& s : c.supports) s.bearing.ITGMAX = 3;
               }});
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : "examples";
  for (const char* ex : {"demo", "chain", "first_pass", "three_supports"}) {
    const zelbaros::ReadResult in = zelbaros::read_case(root + "/" + ex);
    if (in.status != zelbaros::ReadStatus::Read) return 1;
    for (const Variant& v : variants()) {
      CaseData c = in.data;
      v.change(c);
      for (zelbaros::Search s : {zelbaros::Search::Standard, zelbaros::Search::Newton}) {
        zelbaros::RunOptions o;
        o.keep_fields = false;
        o.search = s;
        const zelbaros::RunResult r = zelbaros::run(c, o);
        std::printf("%s|%s|%s|%d|%s|%lld\n", ex, v.name.c_str(),
                    s == zelbaros::Search::Newton ? "newton" : "standard",
                    zelbaros::exit_status(r.status), zelbaros::stop_kind_name(r.stop.kind),
                    r.counters.evaluations);
#ifdef NEWTON_DIAGNOSIS
        if (r.stop.kind == zelbaros::StopKind::NewtonNoConvergence)
          std::printf("  support %d W %.1f N dir %.1f capacity %.1f edge %d groove %d lower %.1f\n",
                      r.stop.support, r.stop.newton.W, r.stop.newton.direction,
                      r.stop.newton.capacity, int(r.stop.newton.on_edge), r.stop.newton.groove,
                      r.stop.newton.lower_capacity);
#endif
      }
    }
  }
  return 0;
}
