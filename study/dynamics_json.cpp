// dynamics_json: the result file of a dynamics study (WYN/NAZWA.dynamics.json),
// also the data of its page. The conventions of the program's other JSON:
// numbers as the shortest text that reads back as the computed double (a
// non-finite one as null, listed under "notes"), field names ending in their
// unit, nodes numbered from 1, x horizontal and y vertical upward.
#include <cmath>

#include <nlohmann/json.hpp>

#include "report/report.hpp"
#include "study/study.hpp"
#include "zelbaros/version.hpp"

namespace zelbaros::study {

namespace dyn = zelbaros::dynamics;
using nlohmann::ordered_json;

namespace {

const char* whirl_name(dyn::Whirl w) { return w == dyn::Whirl::Forward ? "forward" : "backward"; }

// The whirl ratio is the damped frequency over the shaft's angular speed, as in the CSV. The shape
// is written only when asked for, which keeps the per-speed list small.
ordered_json mode_json(const dyn::Mode& m, std::size_t k, double OBR, bool with_shape) {
  ordered_json j;
  j["mode"] = k + 1;
  j["frequency_hz"] = m.freq_hz;
  j["frequency_rad_s"] = m.omega_d;
  j["whirl"] = whirl_name(m.whirl);
  j["whirl_ratio"] = m.omega_d / angular_speed(OBR);
  j["log_decrement"] = m.log_dec;
  j["damping_ratio"] = m.damping_ratio;
  j["real_part_1_s"] = m.lambda.real();
  if (with_shape) {
    // Complex amplitudes of the translations at every node, largest 1.
    ordered_json s = ordered_json::array();
    for (const dyn::NodeShape& n : m.shape)
      s.push_back({{"x_re", n.x.real()}, {"x_im", n.x.imag()}, {"y_re", n.y.real()}, {"y_im", n.y.imag()}});
    j["shape"] = std::move(s);
  }
  return j;
}

ordered_json point_json(const DynamicsPoint& p, const std::vector<int>& nodes, bool with_shapes) {
  const zelbaros::RunResult& r = p.result;
  ordered_json j;
  j["speed_rpm"] = p.OBR;
  j["speed_rad_s"] = angular_speed(p.OBR);
  // As a sweep records its points; statics that finished without modes are
  // "no_modes", with the eigen-analysis's message as their stop.
  const bool finished = r.status == zelbaros::Status::Finished;
  ordered_json outcome;
  // A point that has statics but no modes gets exit status 2 and kind "no_modes"; every other
  // point follows its run's status.
  outcome["status"] = finished && !p.analysed ? "no_modes" : zelbaros::status_name(r.status);
  outcome["exit_status"] = finished && !p.analysed ? 2 : zelbaros::exit_status(r.status);
  // An analysed point has a null stop. A "no_modes" point's stop names support 0 and carries the
  // modal analysis's failure.
  if (p.analysed)
    outcome["stop"] = nullptr;
  else if (finished)
    outcome["stop"] = {{"kind", "no_modes"}, {"support", 0}, {"message", p.failure}};
  else
    outcome["stop"] = {{"kind", zelbaros::stop_kind_name(r.stop.kind)},
                       {"support", r.stop.support},
                       {"message", r.stop.message}};
  j["outcome"] = std::move(outcome);
  // The number of passes is the last pass's ITERG, or 0 when the run recorded no passes.
  j["passes"] = r.passes.empty() ? 0 : r.passes.back().ITERG;
  // Stability is null, not false, when the point was not analysed.
  j["stable"] = p.analysed ? ordered_json(!p.unstable()) : ordered_json(nullptr);
  // This is NaN when the point was not analysed and minus infinity when a real root diverges; both
  // become null by the end of dynamics_json.
  j["min_log_decrement"] = p.min_log_dec();
  ordered_json modes = ordered_json::array();
  for (std::size_t k = 0; k < p.modes.size(); ++k)
    modes.push_back(mode_json(p.modes[k], k, p.OBR, with_shapes));
  j["modes"] = std::move(modes);
  // An empty node list, as modes_at_speed_json passes, leaves out the "response" key altogether.
  // Otherwise the responses pair up with the nodes by index.
  if (!nodes.empty()) {
    ordered_json resp = ordered_json::array();
    for (std::size_t n = 0; n < p.response.size(); ++n) {
      const dyn::NodeResponse& q = p.response[n];
      resp.push_back({{"node", nodes[n]},
                      {"x_amp_m", q.x_amp}, {"x_phase_deg", q.x_phase_deg},
                      {"y_amp_m", q.y_amp}, {"y_phase_deg", q.y_phase_deg},
                      {"major_m", q.major}, {"minor_m", q.minor},
                      {"phase_deg", q.phase_deg},
                      {"orbit", q.forward ? "forward" : "backward"}});
    }
    j["response"] = std::move(resp);
  }
  return j;
}

// This writes null for a value that has no meaning, such as a threshold when the rotor is stable.
ordered_json maybe(double v, bool present) { return present ? ordered_json(v) : ordered_json(nullptr); }

}  // namespace

std::string dynamics_json(const zelbaros::CaseData& data, const DynamicsOptions& options,
                          const DynamicsStudy& st) {
  ordered_json doc;
  doc["program"] = {{"name", "zelbaros"}, {"version", ZELBAROS_VERSION}};

  // The case: what the page draws the rotor and the mode shapes with.
  ordered_json c;
  c["NAZWA"] = data.NAZWA;
  c["speed_rpm"] = data.OBR;
  c["beams"] = data.IBELKA == 1 ? "timoshenko" : "bernoulli";
  c["support_structure"] = data.IGAF == 2 ? "gaf" : "rigid";
  ordered_json at = ordered_json::array();
  // The node positions add up the element lengths from 0, so n elements give n + 1 positions:
  // lengths 0.1 and 0.2 give 0, 0.1 and 0.3.
  double z = 0.0;
  at.push_back(z);
  for (const zelbaros::Element& e : data.elements) at.push_back(z += e.L);
  c["node_position_m"] = std::move(at);
  ordered_json sup = ordered_json::array();
  // Supports are numbered from 1, in the order of data.supports.
  for (std::size_t s = 0; s < data.supports.size(); ++s)
    sup.push_back({{"support", s + 1}, {"node", data.supports[s].NWP}});
  c["supports"] = std::move(sup);
  ordered_json discs = ordered_json::array();
  for (const zelbaros::Disc& d : data.discs)
    discs.push_back({{"node", d.node}, {"mass_kg", d.mass}, {"Id_kg_m2", d.Id}, {"Ip_kg_m2", d.Ip}});
  c["discs"] = std::move(discs);
  doc["case"] = std::move(c);
  doc["frame"] =
      "x horizontal, y vertical upward, the shaft turning from x towards y; forward whirl "
      "turns with the shaft; small motion about the static equilibrium at each speed";
  ordered_json unb = ordered_json::array();
  for (const dyn::Unbalance& u : options.unbalances)
    unb.push_back({{"node", u.node}, {"amount_kg_m", u.amount}, {"phase_deg", u.phase_deg}});
  doc["options"] = {{"search", options.search == zelbaros::Search::Newton ? "newton" : "standard"},
                    {"modes", options.modes},
                    {"unbalance", std::move(unb)}};

  // The answers first.
  const Threshold& t = st.threshold;
  // Both "found" and "at_or_below" count as unstable.
  const bool unstable = t.kind != Threshold::Kind::Stable;
  // At the top level the threshold fields are present but null when the rotor is stable.
  doc["threshold_rpm"] = maybe(t.rpm, unstable);
  doc["whirl_frequency_ratio"] = maybe(t.whirl_ratio, unstable);
  doc["whirl"] = unstable ? ordered_json(whirl_name(t.whirl)) : ordered_json(nullptr);
  ordered_json th;
  th["status"] = t.kind == Threshold::Kind::Stable ? "stable"
                 : t.kind == Threshold::Kind::Found ? "found"
                                                    : "at_or_below";
  // For "at_or_below", last_stable_rpm is NaN and is written as null.
  if (unstable) {
    th["rpm"] = t.rpm;
    th["last_stable_rpm"] = t.lo_rpm;
    th["first_unstable_rpm"] = t.hi_rpm;
    th["frequency_hz"] = t.frequency_hz;
    th["whirl_frequency_ratio"] = t.whirl_ratio;
    th["whirl"] = whirl_name(t.whirl);
  }
  doc["threshold"] = std::move(th);
  ordered_json crit = ordered_json::array(), crit_rows = ordered_json::array();
  // Only st.critical_speeds is written here; the list of critically damped modes is not.
  for (const CriticalSpeed& k : st.critical_speeds) {
    crit.push_back(k.rpm);
    crit_rows.push_back({{"rpm", k.rpm}, {"forward_mode", k.forward_mode},
                         {"between_rpm", {k.lo_rpm, k.hi_rpm}}});
  }
  doc["critical_speeds_rpm"] = std::move(crit);
  doc["critical_speeds"] = std::move(crit_rows);

  // Every speed; the mode shapes at the case's speed and at the threshold.
  ordered_json pts = ordered_json::array();
  // The grid points and the points that narrowed the threshold are written without mode shapes;
  // only the two points below carry them.
  for (const DynamicsPoint& p : st.points) pts.push_back(point_json(p, st.response_nodes, false));
  doc["points"] = std::move(pts);
  ordered_json ref = ordered_json::array();
  for (const DynamicsPoint& p : st.refinement) ref.push_back(point_json(p, st.response_nodes, false));
  doc["threshold_points"] = std::move(ref);
  doc["at_case_speed"] = point_json(st.at_case_speed, st.response_nodes, true);
  if (unstable) {
    // The upper bound of the threshold is the refinement point at hi_point when narrowing found
    // one. Failing that, it is the grid point whose speed equals hi_rpm exactly, and with neither,
    // at_threshold is null.
    const DynamicsPoint* hi = nullptr;
    if (t.hi_point >= 0) hi = &st.refinement[static_cast<std::size_t>(t.hi_point)];
    for (const DynamicsPoint& p : st.points)
      if (hi == nullptr && p.OBR == t.hi_rpm) hi = &p;
    doc["at_threshold"] = hi != nullptr ? point_json(*hi, st.response_nodes, true) : ordered_json(nullptr);
  } else {
    doc["at_threshold"] = nullptr;
  }

  // The resonance peaks of the unbalance response.
  ordered_json peaks = ordered_json::array();
  for (const NodePeaks& np : st.peaks) {
    ordered_json list = ordered_json::array();
    for (const dyn::Peak& k : np.peaks)
      list.push_back({{"speed_rpm", k.speed_rpm}, {"amplitude_m", k.amplitude},
                      {"n1_rpm", k.n1_rpm}, {"n2_rpm", k.n2_rpm},
                      {"amplification_factor", k.amplification},
                      {"separation_margin_pct", k.separation_margin},
                      {"required_separation_margin_pct", k.required_separation_margin}});
    // A node is labelled "support" when any support sits on it, and "disc" otherwise.
    bool support = false;
    for (const zelbaros::Support& s : data.supports) support = support || s.NWP == np.node;
    peaks.push_back({{"node", np.node}, {"at", support ? "support" : "disc"}, {"peaks", std::move(list)}});
  }
  doc["response_peaks"] = std::move(peaks);

  ordered_json notes = ordered_json::array();
  // Every non-finite number in the document becomes null here and is listed in notes, so the dump
  // below never meets NaN or infinity.
  report::null_non_finite(doc, notes);
  doc["notes"] = std::move(notes);
  // The dump indents by one space and keeps non-ASCII characters. Invalid UTF-8, for example in a
  // case name, is replaced instead of throwing.
  return doc.dump(1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

// These are the damped modes at the case's own speed, from a run that has already finished. Any
// failure to form the model or find the modes becomes the message, with null modes data.
std::string modes_at_speed_json(const zelbaros::CaseData& data, const zelbaros::RunResult& result,
                                int modes) {
  DynamicsPoint p;
  p.OBR = data.OBR;
  try {
    const dyn::RotorModel model = dyn::form_rotor(data, result, data.OBR);
    p.modes = dyn::damped_modes(model, data.OBR, modes).modes;
    p.analysed = true;
  } catch (const std::exception& e) {
    p.failure = e.what();
  }
  ordered_json j;
  j["speed_rpm"] = p.OBR;
  // point_json is reused with shapes and no response nodes, so the modes are written exactly as in
  // the study file.
  j["modes"] = point_json(p, {}, true)["modes"];
  j["min_log_decrement"] = p.min_log_dec();
  j["stable"] = p.analysed ? ordered_json(!p.unstable()) : ordered_json(nullptr);
  j["message"] = p.analysed ? ordered_json(nullptr) : ordered_json(p.failure);
  ordered_json notes = ordered_json::array();
  report::null_non_finite(j, notes, "/dynamics");
  j["notes"] = std::move(notes);
  // This dump is compact and uses the library's default, strict error handler.
  return j.dump();
}

}  // namespace zelbaros::study
