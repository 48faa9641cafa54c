// The tables of a dynamics study: the CSV, the result file, the page, and the
// three written together.
#include <cmath>
#include <nlohmann/json.hpp>

#include "report/page.hpp"
#include "report/report.hpp"
#include "study/study.hpp"
#include "zelbaros/output.hpp"
#include "zelbaros/version.hpp"

namespace dyn = zelbaros::dynamics;

namespace zelbaros::study {

// dynamics_csv: the tables of a dynamics study: one row per speed and
// mode, and one per speed and response node.
namespace {

// The outcome of a point: the sweep's names, and "no_modes" when the
// statics finished but the modes could not be found.
std::string outcome(const DynamicsPoint& p) {
  // A point reads "no_modes" only when its statics finished but no modes were found (analysed is
  // false). Every other point takes the name of its run's status, so a point whose statics stopped
  // keeps that status even though it is also unanalysed.
  if (p.result.status == zelbaros::Status::Finished && !p.analysed) return "no_modes";
  return zelbaros::status_name(p.result.status);
}

// The message is chosen by the same split as outcome. When the statics finished, the text comes
// from p.failure, which is the eigen-analysis's message. Otherwise it comes from the run's stop
// message. Either way csv_quoted wraps it so that commas or quotes inside it cannot shift the
// columns.
std::string message(const DynamicsPoint& p) {
  return csv_quoted(p.result.status == zelbaros::Status::Finished ? p.failure : p.result.stop.message);
}

// Every value other than Forward prints as "backward", so a Whirl value added later would appear
// as backward here and in the JSON.
const char* whirl_name(dyn::Whirl w) { return w == dyn::Whirl::Forward ? "forward" : "backward"; }

}  // namespace

// Each analysed point gives one row per mode, numbered from 1. A point without modes gives a
// single row with empty mode fields. An analysed point whose mode list is empty gives no row at
// all, so that speed is missing from the table.
std::string dynamics_csv(const DynamicsStudy& study) {
  std::string o =
      "speed_rpm,outcome,mode,frequency_hz,frequency_rad_s,whirl,whirl_ratio,log_decrement,"
      "damping_ratio,real_part_1_s,message,forward_share\n";
  for (const DynamicsPoint& p : study.points) {
    if (!p.analysed) {
      // The nine commas leave the eight mode fields empty and put the message in the eleventh
      // column. The final comma leaves forward_share empty, so the row keeps the header's twelve
      // columns.
      o += number_text(p.OBR) + ',' + outcome(p) + ",,,,,,,,," + message(p) + ",\n";
      continue;
    }
    for (std::size_t k = 0; k < p.modes.size(); ++k) {
      const dyn::Mode& m = p.modes[k];
      // The whirl ratio is the damped frequency over the running angular speed. For example, 150
      // rad/s at a running speed of 300 rad/s gives 0.5. The message column stays empty (",,") on
      // mode rows because only unanalysed points carry one.
      o += number_text(p.OBR) + ",finished," + std::to_string(k + 1) + ',' +
           number_text(m.freq_hz) + ',' + number_text(m.omega_d) + ',' + whirl_name(m.whirl) +
           ',' + number_text(m.omega_d / angular_speed(p.OBR)) + ',' + number_text(m.log_dec) +
           ',' + number_text(m.damping_ratio) + ',' + number_text(m.lambda.real()) + ",," +
           number_text(m.forward_share) + '\n';
    }
  }
  return o;
}

// Each speed gives one row per node in study.table_nodes, in that order. A point without modes
// still gets a row per node, with its outcome and message, so every speed appears in the table.
std::string unbalance_csv(const DynamicsStudy& study) {
  // The amplitudes are 0-peak (semi-axes); the peak-to-peak ones and the phase
  // unwrapped over speed come after the message.
  std::string o =
      "speed_rpm,outcome,node,x_amp_m,x_phase_deg,y_amp_m,y_phase_deg,major_m,minor_m,"
      "phase_deg,orbit,stable,message,x_pp_m,y_pp_m,major_pp_m,phase_unwrapped_deg\n";
  for (const DynamicsPoint& p : study.points) {
    for (int node : study.table_nodes) {
      o += number_text(p.OBR) + ',' + outcome(p) + ',' + std::to_string(node);
      if (!p.analysed) {
        // After the node, the ten commas leave nine fields empty (x_amp up to stable) and put the
        // message in the thirteenth column. The four trailing empty fields fill the peak-to-peak
        // and unwrapped columns, which makes seventeen in all.
        o += ",,,,,,,,,," + message(p) + ",,,,\n";
        continue;
      }
      // Nodes are numbered from 1 and response is indexed from 0. Every table node must therefore
      // lie between 1 and p.response.size(), or the lookup reads out of range.
      const std::size_t k = static_cast<std::size_t>(node - 1);
      const dyn::NodeResponse& r = p.response[k];
      // These seven values are written in the header's order, x_amp_m up to phase_deg.
      for (double v : {r.x_amp, r.x_phase_deg, r.y_amp, r.y_phase_deg, r.major, r.minor, r.phase_deg})
        o += ',' + number_text(v);
      // The orbit sense belongs to the node, but "stable" belongs to the whole point and is
      // repeated on each of its node rows. The trailing comma leaves the message empty on an
      // analysed row.
      o += std::string(r.forward ? ",forward," : ",backward,") + (p.unstable() ? "no" : "yes") + ',';
      // The peak-to-peak values are twice the 0-peak semi-axes. For example, a 12 µm x amplitude
      // gives 24 µm.
      for (double v : {2.0 * r.x_amp, 2.0 * r.y_amp, 2.0 * r.major}) o += ',' + number_text(v);
      // The unwrapped phase is indexed by the same node index k. When the study has not filled
      // that list, the wrapped phase is repeated instead, so the last column is never empty on an
      // analysed row.
      o += ',' + number_text(p.phase_unwrapped_deg.empty() ? r.phase_deg : p.phase_unwrapped_deg[k]) +
           '\n';
    }
  }
  return o;
}

// dynamics_json: the result file of a dynamics study (WYN/NAZWA.dynamics.json),
// also the data of its page. The conventions of the program's other JSON:
// numbers as the shortest text that reads back as the computed double (a
// non-finite one as null, listed under "notes"), field names ending in their
// unit, nodes numbered from 1, x horizontal and y vertical upward.
using nlohmann::ordered_json;

namespace {

// Writes the same quantities as a CSV mode row, with the same whirl ratio. The shape is added only
// when asked, because the file carries shapes just at the case speed and at the threshold.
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
  j["forward_share"] = m.forward_share;
  if (with_shape) {
    // Complex amplitudes of the translations at every node, largest 1.
    ordered_json s = ordered_json::array();
    for (const dyn::NodeShape& n : m.shape)
      s.push_back({{"x_re", n.x.real()}, {"x_im", n.x.imag()}, {"y_re", n.y.real()}, {"y_im", n.y.imag()}});
    j["shape"] = std::move(s);
  }
  return j;
}

// Builds one speed's object: its speed in both units, its outcome, the stability summary, every
// mode, and the response at the given nodes. An empty node list leaves out the "response" key
// altogether.
ordered_json point_json(const DynamicsPoint& p, const std::vector<int>& nodes, bool with_shapes) {
  const zelbaros::RunResult& r = p.result;
  ordered_json j;
  j["speed_rpm"] = p.OBR;
  j["speed_rad_s"] = angular_speed(p.OBR);
  // As a sweep records its points; statics that finished without modes are
  // "no_modes", with the eigen-analysis's message as their stop.
  if (r.status == zelbaros::Status::Finished && !p.analysed)
    j["outcome"] = {{"status", "no_modes"},
                    {"exit_status", 2},
                    {"stop", {{"kind", "no_modes"}, {"support", 0}, {"message", p.failure}}}};
  else
    j["outcome"] = report::outcome_json(r, report::OutcomeDetail::Brief);
  // The pass count is the ITERG of the last recorded pass, or 0 when the run recorded none.
  j["passes"] = r.passes.empty() ? 0 : r.passes.back().ITERG;
  // Stability and divergence are null for a point without modes. A reader can then tell "not
  // known" from false, which a plain boolean could not show.
  j["stable"] = p.analysed ? ordered_json(!p.unstable()) : ordered_json(nullptr);
  j["min_log_decrement"] = p.min_log_dec();
  j["diverges"] = p.analysed ? ordered_json(p.diverges()) : ordered_json(nullptr);
  j["real_roots_1_s"] = p.real_roots;
  ordered_json modes = ordered_json::array();
  for (std::size_t k = 0; k < p.modes.size(); ++k)
    modes.push_back(mode_json(p.modes[k], k, p.OBR, with_shapes));
  j["modes"] = std::move(modes);
  if (!nodes.empty()) {
    ordered_json resp = ordered_json::array();
    // The loop also stops at once when the point has no response. Such a point then gets an empty
    // "response" array rather than a missing key.
    for (std::size_t n = 0; n < nodes.size() && !p.response.empty(); ++n) {
      const std::size_t k = static_cast<std::size_t>(nodes[n] - 1);
      const dyn::NodeResponse& q = p.response[k];
      ordered_json e = {{"node", nodes[n]},
                        {"x_amp_m", q.x_amp}, {"x_phase_deg", q.x_phase_deg},
                        {"y_amp_m", q.y_amp}, {"y_phase_deg", q.y_phase_deg},
                        {"major_m", q.major}, {"minor_m", q.minor},
                        {"phase_deg", q.phase_deg},
                        {"orbit", q.forward ? "forward" : "backward"},
                        {"x_pp_m", 2.0 * q.x_amp}, {"y_pp_m", 2.0 * q.y_amp},
                        {"major_pp_m", 2.0 * q.major}};
      // Unlike the CSV, the JSON has no fallback here. The key is left out when the unwrapped
      // phases were not computed.
      if (!p.phase_unwrapped_deg.empty()) e["phase_unwrapped_deg"] = p.phase_unwrapped_deg[k];
      resp.push_back(std::move(e));
    }
    j["response"] = std::move(resp);
  }
  return j;
}

// Used where a number has meaning only in some states, for example the threshold speed of a rotor
// that never goes unstable. That number is written as null rather than shown as a value.
ordered_json maybe(double v, bool present) { return present ? ordered_json(v) : ordered_json(nullptr); }

// An empty reason becomes null, so the page's reason_text prints nothing for it.
ordered_json text_or_null(const std::string& s) { return s.empty() ? ordered_json(nullptr) : ordered_json(s); }

// Any side that is neither Below nor Above is written as "within".
const char* side_name(Side s) { return s == Side::Below ? "below" : s == Side::Above ? "above" : "within"; }

// speeds_rpm holds one inner list per outer entry, each with one speed per mode. The mode count
// comes from the first inner list. Each mode's list gathers that column across all the inner
// lists, so three inner lists of two speeds give two modes with three speeds each. Every inner
// list must hold at least as many speeds as the first.
ordered_json critical_map_json(const CriticalMap& m) {
  ordered_json j;
  j["stiffness_n_m"] = m.stiffness;
  const std::size_t modes = m.speeds_rpm.empty() ? 0 : m.speeds_rpm.front().size();
  ordered_json list = ordered_json::array();
  for (std::size_t k = 0; k < modes; ++k) {
    ordered_json s = ordered_json::array();
    for (const std::vector<double>& at : m.speeds_rpm) s.push_back(at[k]);
    list.push_back({{"mode", k + 1}, {"critical_speed_rpm", std::move(s)}});
  }
  j["modes"] = std::move(list);
  ordered_json films = ordered_json::array();
  for (const FilmStiffness& f : m.films)
    films.push_back({{"support", f.support}, {"node", f.node}, {"speed_rpm", f.speed_rpm},
                     {"kxx_n_m", f.kxx}, {"kyy_n_m", f.kyy}});
  j["films"] = std::move(films);
  return j;
}

// Each check and each row gets a boolean "pass" derived from its status equalling Check::Pass. A
// not-assessed item therefore shows pass false, just as a failed one does.
ordered_json verdict_json(const Verdict& v) {
  ordered_json j;
  j["operating_rpm"] = v.operating_rpm;
  j["range_rpm"] = {v.lo_rpm, v.hi_rpm};
  j["status"] = check_name(v.status);
  j["pass"] = v.pass();
  j["summary"] = v.summary;
  const StabilityCheck& s = v.stability;
  j["stability"] = {{"status", check_name(s.status)}, {"pass", s.status == Check::Pass},
                    {"min_log_decrement", s.min_log_dec}, {"at_rpm", s.at_rpm},
                    {"limit", s.limit}, {"speeds_rpm", s.speeds}, {"reason", text_or_null(s.reason)}};
  const ResonanceCheck& r = v.resonances;
  ordered_json rows = ordered_json::array();
  // A node of 0 or below is written as null. The page prints such a row's node as "-".
  for (const ResonanceRow& k : r.rows)
    rows.push_back({{"speed_rpm", k.speed_rpm},
                    {"node", k.node > 0 ? ordered_json(k.node) : ordered_json(nullptr)},
                    {"amplification_factor", k.amplification},
                    {"separation_margin_pct", k.margin_pct},
                    {"required_separation_margin_pct", k.required_pct},
                    {"side", side_name(k.side)},
                    {"status", check_name(k.status)},
                    {"pass", k.status == Check::Pass},
                    {"reason", text_or_null(k.reason)}});
  // The source word records whether the resonances were judged from the response peaks or from the
  // critical speeds. The page's verdict row chooses its wording from this word.
  j["resonances"] = {{"status", check_name(r.status)}, {"pass", r.status == Check::Pass},
                     {"source", r.from_peaks ? "response_peaks" : "critical_speeds"},
                     {"checked_rpm", {r.checked_lo_rpm, r.checked_hi_rpm}},
                     {"items", std::move(rows)}, {"reason", text_or_null(r.reason)}};
  const AmplitudeCheck& a = v.amplitude;
  ordered_json arows = ordered_json::array();
  for (const AmplitudeRow& k : a.rows)
    arows.push_back({{"node", k.node}, {"running_clearance_um", k.clearance_um},
                     {"limit_um", k.limit_um}, {"peak_to_peak_um", k.peak_to_peak_um},
                     {"at_rpm", k.at_rpm}, {"status", check_name(k.status)},
                     {"pass", k.status == Check::Pass}});
  j["amplitude"] = {{"status", check_name(a.status)}, {"pass", a.status == Check::Pass},
                    {"items", std::move(arows)}, {"reason", text_or_null(a.reason)}};
  return j;
}

}  // namespace

// Builds the result file in a fixed key order, since ordered_json keeps insertion order. It writes
// the program, the case geometry, the options, the verdict and threshold, the critical speeds,
// every point, the resonance peaks and the optional critical map. Non-finite numbers are turned
// into null at the end. dynamics_html reads this same text back, so every key the page uses must
// be written here.
std::string dynamics_json(const zelbaros::CaseData& data, const DynamicsOptions& options,
                          const DynamicsStudy& st) {
  ordered_json doc;
  doc["program"] = {{"name", "zelbaros"}, {"version", ZELBAROS_VERSION}};

  // The case: what the page draws the rotor and the mode shapes with.
  ordered_json c;
  c["NAZWA"] = data.NAZWA;
  c["speed_rpm"] = data.OBR;
  // Only IBELKA 1 reads as Timoshenko and only IGAF 2 reads as a support structure; every other
  // value falls to the second word. dynamics_html uses the same tests in its header line.
  c["beams"] = data.IBELKA == 1 ? "timoshenko" : "bernoulli";
  c["support_structure"] = data.IGAF == 2 ? "gaf" : "rigid";
  ordered_json at = ordered_json::array();
  // Node positions accumulate the element lengths from node 1 at 0. Elements of 0.2 m and 0.3 m
  // give [0, 0.2, 0.5], so n elements yield n + 1 positions.
  double z = 0.0;
  at.push_back(z);
  for (const zelbaros::Element& e : data.elements) at.push_back(z += e.L);
  c["node_position_m"] = std::move(at);
  ordered_json sup = ordered_json::array();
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
  doc["options"] = {{"search", report::search_name(options.search)},
                    {"modes", options.modes},
                    {"unbalance", std::move(unb)}};
  // The tag, the critical map and the thermal flag are written only when set. An absent key
  // therefore means off, and the same holds for probes and every_node further down.
  if (!options.tag.empty()) doc["options"]["tag"] = options.tag;
  if (options.critical_map_modes > 0) doc["options"]["critical_map"] = true;
  if (options.thermal) doc["options"]["thermal"] = true;
  // What was asked beyond the plain unbalances, only when it was.
  if (!options.standard_unbalances.empty()) {
    ordered_json su = ordered_json::array();
    for (const StandardUnbalance& u : options.standard_unbalances) {
      ordered_json j;
      j["rule"] = u.rule;
      j["node"] = u.node;
      j["place"] = u.place;
      j["max_continuous_rpm"] = u.max_continuous_rpm;
      // The "grade" rule records its grade, eccentricity and rotor mass. Every other rule records
      // the support, the load on it and where that load came from.
      if (u.rule == "grade") {
        j["grade_mm_s"] = u.grade;
        j["eccentricity_g_mm_per_kg"] = u.eccentricity_g_mm_per_kg;
        j["rotor_mass_kg"] = u.rotor_mass_kg;
      } else {
        j["support"] = u.support;
        j["support_load_kg"] = u.support_load_kg;
        j["load_from"] = u.load_from;
      }
      j["amount_g_mm"] = u.amount_g_mm;
      // One g mm is 1e-3 kg times 1e-3 m, that is 1e-6 kg m. So 250 g mm becomes 2.5e-4 kg m.
      j["amount_kg_m"] = u.amount_g_mm * 1e-6;
      su.push_back(std::move(j));
    }
    doc["options"]["standard_unbalance"] = std::move(su);
  }
  if (!options.probes.empty()) doc["options"]["probes"] = options.probes;
  if (options.every_node) doc["options"]["every_node"] = true;

  // The answers first: the verdict, then what it stands on.
  doc["verdict"] = verdict_json(st.verdict);
  const Threshold& t = st.threshold;
  // Every kind other than Stable counts as unstable, both Found and the at-or-below case. Both
  // therefore write the threshold's speed, frequency and whirl.
  const bool unstable = t.kind != Threshold::Kind::Stable;
  doc["threshold_rpm"] = maybe(t.rpm, unstable);
  doc["whirl_frequency_ratio"] = maybe(t.whirl_ratio, unstable);
  doc["whirl"] = unstable ? ordered_json(whirl_name(t.whirl)) : ordered_json(nullptr);
  ordered_json th;
  // A threshold that is neither stable nor found is written as "at_or_below". The page reads this
  // word to phrase its sentence.
  th["status"] = t.kind == Threshold::Kind::Stable ? "stable"
                 : t.kind == Threshold::Kind::Found ? "found"
                                                    : "at_or_below";
  if (unstable) {
    th["rpm"] = t.rpm;
    th["last_stable_rpm"] = t.lo_rpm;
    th["first_unstable_rpm"] = t.hi_rpm;
    th["frequency_hz"] = t.frequency_hz;
    th["whirl_frequency_ratio"] = t.whirl_ratio;
    th["whirl"] = whirl_name(t.whirl);
  }
  doc["threshold"] = std::move(th);
  // The same object describes a critical speed and a critically damped crossing, so both lists
  // carry identical fields.
  auto crossing = [](const CriticalSpeed& k) {
    return ordered_json{{"rpm", k.rpm}, {"forward_mode", k.forward_mode},
                        {"between_rpm", {k.lo_rpm, k.hi_rpm}}, {"mode", k.mode},
                        {"whirl", whirl_name(k.whirl)}, {"forward_share", k.forward_share},
                        {"log_decrement", k.log_dec}, {"damping_ratio", k.damping_ratio}};
  };
  ordered_json crit = ordered_json::array(), crit_rows = ordered_json::array(),
               damped = ordered_json::array();
  // critical_speeds_rpm is a flat list of the speeds, running parallel to the full rows in
  // critical_speeds. The page lists the flat one.
  for (const CriticalSpeed& k : st.critical_speeds) {
    crit.push_back(k.rpm);
    crit_rows.push_back(crossing(k));
  }
  for (const CriticalSpeed& k : st.critically_damped) damped.push_back(crossing(k));
  doc["critical_speeds_rpm"] = std::move(crit);
  doc["critical_speeds"] = std::move(crit_rows);
  doc["critically_damped_crossings"] = std::move(damped);

  // Every speed; the mode shapes at the case's speed and at the threshold.
  ordered_json pts = ordered_json::array();
  // Grid and refinement points are written without shapes to keep the file small. Only the case
  // speed and the threshold point carry them.
  for (const DynamicsPoint& p : st.points) pts.push_back(point_json(p, st.response_nodes, false));
  doc["points"] = std::move(pts);
  ordered_json ref = ordered_json::array();
  for (const DynamicsPoint& p : st.refinement) ref.push_back(point_json(p, st.response_nodes, false));
  doc["threshold_points"] = std::move(ref);
  doc["at_case_speed"] = point_json(st.at_case_speed, st.response_nodes, true);
  // The point shown at the threshold is picked in order. First comes the refinement point at
  // hi_point, when that index is 0 or more. Next comes the first grid point whose speed equals
  // hi_rpm exactly, and last the case-speed point. When none matches, the value is null and the
  // page leaves out the threshold shapes.
  if (unstable) {
    const DynamicsPoint* hi = nullptr;
    // hi_point must index a point within st.refinement.
    if (t.hi_point >= 0) hi = &st.refinement[static_cast<std::size_t>(t.hi_point)];
    for (const DynamicsPoint& p : st.points)
      if (hi == nullptr && p.OBR == t.hi_rpm) hi = &p;
    if (hi == nullptr && st.at_case_speed.OBR == t.hi_rpm) hi = &st.at_case_speed;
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
                      {"required_separation_margin_pct", k.required_separation_margin},
                      {"refined", k.refined},
                      {"af_undefined_because", k.reason.empty() ? ordered_json(nullptr)
                                                                : ordered_json(k.reason)}});
    // A node at both a support and a disc is labelled "support", because that test is checked
    // first. A node that is neither is labelled "probe".
    bool support = false, disc = false;
    for (const zelbaros::Support& s : data.supports) support = support || s.NWP == np.node;
    for (const zelbaros::Disc& d : data.discs) disc = disc || d.node == np.node;
    peaks.push_back({{"node", np.node},
                     {"at", support ? "support" : disc ? "disc" : "probe"},
                     {"peaks", std::move(list)}});
  }
  doc["response_peaks"] = std::move(peaks);
  if (st.critical_map) doc["critical_map"] = critical_map_json(*st.critical_map);

  ordered_json notes = ordered_json::array();
  // This must run after every field is in place so that every number is checked. The notes array
  // is added only afterwards and so is not itself scanned.
  report::null_non_finite(doc, notes);
  doc["notes"] = std::move(notes);
  // Written with a one-space indent and non-ASCII text kept as is. The replace handler turns
  // invalid UTF-8 in a string, such as the case name, into a replacement character instead of
  // throwing. A newline ends the text.
  return doc.dump(1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

// Finds the damped modes at the case speed from an existing static result, through the same point
// and mode writers as the study. Any std::exception from forming the rotor or solving the modes is
// caught into p.failure. The call then still returns JSON, with analysed false, null stability and
// the message.
std::string modes_at_speed_json(const zelbaros::CaseData& data, const zelbaros::RunResult& result,
                                int modes) {
  DynamicsPoint p;
  p.OBR = data.OBR;
  try {
    const dyn::RotorModel model = dyn::form_rotor(data, result);
    dyn::ModeSet set = dyn::damped_modes(model, modes);
    // The modes are copied first and only then moved into tracked. Swapping the two lines would
    // leave p.modes empty.
    p.modes = set.modes;
    p.tracked = std::move(set.modes);
    p.real_roots = std::move(set.real_roots);
    p.window_rad_s = set.window_rad_s;
    p.analysed = true;
  } catch (const std::exception& e) {
    p.failure = e.what();
  }
  ordered_json j;
  j["speed_rpm"] = p.OBR;
  // An empty node list and shapes on: only the "modes" array of the point object is kept.
  j["modes"] = point_json(p, {}, true)["modes"];
  j["min_log_decrement"] = p.min_log_dec();
  j["stable"] = p.analysed ? ordered_json(!p.unstable()) : ordered_json(nullptr);
  j["message"] = p.analysed ? ordered_json(nullptr) : ordered_json(p.failure);
  ordered_json notes = ordered_json::array();
  report::null_non_finite(j, notes, "/dynamics");
  j["notes"] = std::move(notes);
  // Dumped compactly on one line, with no trailing newline.
  return j.dump();
}

// dynamics_html: the page of a dynamics study: the answers in words,
// places for the figures (Campbell diagram, decrement, mode shapes, Bode plot)
// that the page's script draws from the study's JSON embedded in it, and the
// tables of the critical speeds, the peaks and the stopped speeds.
namespace {

using nlohmann::ordered_json;

// Formats a number with report::num at the given digits. Anything else, such as a null left by a
// non-finite value, prints as "-".
std::string n(const ordered_json& v, int digits = 5) {
  return v.is_number() ? report::num(v.get<double>(), digits) : std::string("-");
}

// The raw status word becomes the cell's CSS class, for example td.pass, td.fail or
// td.not_assessed in the page style. Only the visible word is mapped: "pass", "FAIL", and "not
// assessed" for anything else.
std::string status_cell(const ordered_json& status) {
  const std::string s = status.get<std::string>();
  const char* word = s == "pass" ? "pass" : s == "fail" ? "FAIL" : "not assessed";
  return "<td class=\"" + s + "\">" + word + "</td>";
}

// A reason text is escaped for HTML, and a null reason gives an empty cell.
std::string reason_text(const ordered_json& r) {
  return r.is_string() ? report::html_escape(r.get<std::string>()) : std::string();
}

// The verdict: the answer in a box (green only when every item passes), the
// three items against their limits, and every resonance judged.
std::string verdict_html(const ordered_json& v) {
  // The box reuses the outcome styles: "finished" for pass, "stopped" for fail, and "unassessed"
  // for any other status.
  const std::string status = v["status"].get<std::string>();
  const char* box = status == "pass" ? "finished" : status == "fail" ? "stopped" : "unassessed";
  const char* word = status == "pass" ? "PASS: the machine may run in its operating range"
                     : status == "fail" ? "FAIL: the machine may not run in its operating range"
                                        : "NOT ASSESSED: an item could not be checked, so nothing is "
                                          "accepted";
  const double lo = v["range_rpm"][0].get<double>(), hi = v["range_rpm"][1].get<double>();
  std::string range = report::num(lo, 6) + " rev/min";
  // When both ends of the range are equal, a single speed is shown instead of "lo to hi".
  if (lo != hi) range = report::num(lo, 6) + " to " + report::num(hi, 6) + " rev/min";
  std::string h = "<section id=\"verdict\"><h2>Verdict</h2>\n<div class=\"outcome " +
                  std::string(box) + "\" id=\"verdict-box\"><b>" + word + "</b> (operating speed " +
                  n(v["operating_rpm"], 6) + " rev/min, range " + range + ").</div>\n";
  h += "<table class=\"verdict\"><tr><th>item</th><th>result</th><th>found</th><th>limit</th>"
       "<th>note</th></tr>\n";
  const ordered_json& s = v["stability"];
  // The "at ... rev/min" part appears only when the check recorded a speed, that is when at_rpm is
  // a number and not null.
  h += "<tr><td>stability</td>" + status_cell(s["status"]) + "<td>log. decrement " +
       n(s["min_log_decrement"], 3) + (s["at_rpm"].is_number() ? " at " + n(s["at_rpm"], 6) + " rev/min" : "") +
       "</td><td>&#8805; " + n(s["limit"], 3) + "</td><td>" + reason_text(s["reason"]) + "</td></tr>\n";
  const ordered_json& r = v["resonances"];
  std::size_t failing = 0;
  // Every item not marked "pass" counts as too close, so not-assessed rows are counted along with
  // failed ones.
  for (const ordered_json& k : r["items"]) failing += k["status"] != "pass";
  h += "<tr><td>resonances</td>" + status_cell(r["status"]) + "<td>" +
       std::to_string(r["items"].size()) + (r["source"] == "response_peaks" ? " response peaks" : " critical speeds") +
       ", " + std::to_string(failing) + " too close</td><td>the margin for each AF</td><td>" +
       reason_text(r["reason"]) + "</td></tr>\n";
  const ordered_json& a = v["amplitude"];
  std::string found, limit;
  // Each amplitude item adds its found value and its limit, joined with "; ". With no items, the
  // limit cell falls back to the rule's wording.
  for (const ordered_json& k : a["items"]) {
    found += (found.empty() ? "" : "; ") + n(k["peak_to_peak_um"], 3) + " &#181;m at node " +
             std::to_string(k["node"].get<int>());
    limit += (limit.empty() ? "" : "; ") + std::string("&#8804; ") + n(k["limit_um"], 3) + " &#181;m";
  }
  h += "<tr><td>amplitude (peak to peak)</td>" + status_cell(a["status"]) + "<td>" + found +
       "</td><td>" + (limit.empty() ? "75 % of the running clearance" : limit) + "</td><td>" +
       reason_text(a["reason"]) + "</td></tr>\n</table>\n";
  // The per-resonance table is written only when there are items to judge.
  if (!r["items"].empty()) {
    h += "<table class=\"verdict\"><caption>Resonances against the operating range</caption>\n"
         "<tr><th>speed [rev/min]</th><th>node</th><th>AF</th><th>side</th><th>separation margin [%]"
         "</th><th>required [%]</th><th>result</th><th>note</th></tr>\n";
    for (const ordered_json& k : r["items"])
      h += "<tr><td>" + n(k["speed_rpm"], 6) + "</td><td>" +
           (k["node"].is_number() ? std::to_string(k["node"].get<int>()) : std::string("-")) +
           "</td><td>" + n(k["amplification_factor"], 3) + "</td><td>" + k["side"].get<std::string>() +
           "</td><td>" + n(k["separation_margin_pct"], 3) + "</td><td>" +
           n(k["required_separation_margin_pct"], 3) + "</td>" + status_cell(k["status"]) + "<td>" +
           reason_text(k["reason"]) + "</td></tr>\n";
    h += "</table>\n";
  }
  return h + "</section>\n";
}

}  // namespace

// Builds the page from the JSON text that dynamics_json produced, so the tables show exactly what
// the result file holds. The content security policy allows only inline style and inline script,
// so the page loads nothing from elsewhere.
std::string dynamics_html(const zelbaros::CaseData& data, const std::string& json) {
  const ordered_json d = ordered_json::parse(json);
  const std::string name = report::html_escape(data.NAZWA);
  std::string h;
  h += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
       "style-src 'unsafe-inline'; script-src 'unsafe-inline'\">"
       "<title>zelbaros dynamics: " + name + "</title><style>";
  h += report::page_style();
  h += "svg .fwd{stroke-width:1.2}svg .bwd{fill:#fff;stroke-width:1.4}"
       "svg .unstable{stroke:#b00020;stroke-width:2}svg .one-x{stroke:#444;stroke-width:1.5}"
       "svg .marker-line{stroke:#b00020;stroke-dasharray:6 4;stroke-width:1.5}"
       "svg .crit-line{stroke:#2ca02c;stroke-dasharray:3 3;stroke-width:1.2}"
       "svg .op-line{stroke:#555;stroke-dasharray:8 3 2 3;stroke-width:1.2}"
       ".shapes{display:grid;grid-template-columns:repeat(3,minmax(0,1fr));gap:6px}"
       ".shapes figure.fig{margin:4px 0}\n";
  h += ".outcome.note{background:#f4f4f4;border:1px solid #ccc}"
       ".outcome.unassessed{background:#fff8e1;border:1px solid #ffd54f}"
       "table.verdict td.pass{color:#1b5e20;font-weight:bold}"
       "table.verdict td.fail{color:#b00020;font-weight:bold}"
       "table.verdict td.not_assessed{color:#8a6d00;font-weight:bold}\n";
  h += "</style></head>\n<body><main>\n<h1>Rotor dynamics of case <code>" + name + "</code></h1>\n";
  h += verdict_html(d["verdict"]);
  const ordered_json& pts = d["points"];
  std::size_t analysed = 0;
  // Only points whose status is "finished" count as analysed. A "no_modes" point is counted among
  // the speeds but not as analysed.
  for (const ordered_json& p : pts) analysed += p["outcome"]["status"] == "finished";
  // ZELBAROS_VERSION is joined to the neighbouring literal at compile time, so it must expand to a
  // string literal.
  h += "<p class=\"meta\">zelbaros " ZELBAROS_VERSION " &#183; " + std::to_string(pts.size()) + (pts.size() == 1 ? " speed, " : " speeds, ") +
       std::to_string(analysed) + " analysed &#183; case speed " + report::num(data.OBR, 6) +
       " rev/min &#183; " + std::to_string(data.discs.size()) +
       (data.discs.size() == 1 ? " disc" : " discs") + " &#183; " +
       (data.IBELKA == 1 ? "Timoshenko" : "Bernoulli") + " beams" +
       (data.IGAF == 2 ? " &#183; support structure in series with the films" : "") + "</p>\n";

  // The answers in words.
  const ordered_json& t = d["threshold"];
  std::string verdict;
  if (t["status"] == "stable") {
    verdict = "<b>Stable</b> at every speed analysed: every mode's logarithmic decrement is positive.";
  } else {
    // A found threshold names the two analysed speeds that bracket it. The at-or-below case
    // explains instead why no lower bracket exists.
    verdict = std::string("<b>Stability threshold") + (t["status"] == "found" ? "" : " at or below") +
              ": " + n(t["rpm"], 6) + " rev/min</b>: the " + t["whirl"].get<std::string>() +
              " mode at " + n(t["frequency_hz"], 4) + " Hz loses its damping there (whirl frequency "
              "ratio " + n(t["whirl_frequency_ratio"], 3) + ").";
    if (t["status"] == "found")
      verdict += " Between the analysed speeds " + n(t["last_stable_rpm"], 7) + " and " +
                 n(t["first_unstable_rpm"], 7) + " rev/min.";
    else
      verdict += " The speed below it stopped, or it is the lowest speed analysed.";
  }
  // Green only for a machine whose verdict passes: "stable" alone accepts nothing.
  const std::string box = t["status"] != "stable" ? "stopped"
                          : d["verdict"]["pass"] == true ? "finished"
                                                         : "note";
  // The box is "stopped" whenever a threshold exists, "finished" only for a stable rotor whose
  // verdict passes, and "note" otherwise.
  h += "<div class=\"outcome " + box +
       "\" id=\"outcome\">" + verdict + "<br><b>Critical speeds</b> (the damped natural "
       "frequency of a mode that unbalance can excite, forward share 0.25 or more, equal to "
       "the running speed): ";
  // With no critical speeds the sentence reads "none in the range." Otherwise the speeds are
  // joined with commas and followed by the unit.
  if (d["critical_speeds_rpm"].empty()) h += "none in the range";
  for (std::size_t i = 0; i < d["critical_speeds_rpm"].size(); ++i)
    h += (i > 0 ? ", " : "") + n(d["critical_speeds_rpm"][i], 6);
  h += d["critical_speeds_rpm"].empty() ? "." : " rev/min.";
  const ordered_json& damped = d["critically_damped_crossings"];
  if (!damped.empty()) {
    h += " Critically damped crossings (damping ratio above 0.2: no resonance): ";
    for (std::size_t i = 0; i < damped.size(); ++i)
      h += (i > 0 ? ", " : "") + n(damped[i]["rpm"], 6);
    h += " rev/min.";
  }
  h += "</div>\n";
  h += "<noscript><p>The figures are drawn by the page's script; WYN/" + name +
       ".dynamics.json and .csv hold the values.</p></noscript>\n";

  h += "<h2>Campbell diagram</h2>\n<div id=\"campbell\"></div>\n";
  h += "<h2>Logarithmic decrement</h2>\n<div id=\"decrement\"></div>\n";
  // The modes at the operating speed in figures: the grid point at the
  // verdict's operating speed (the grid holds it), else the case's speed.
  const ordered_json* at_operating = &d["at_case_speed"];
  // The grid point is matched by exact equality with the verdict's operating speed. When none
  // matches, the case-speed point is used. Either way the table needs only the mode fields, which
  // grid points carry without shapes.
  if (d.contains("verdict") && d["verdict"].is_object())
    for (const ordered_json& p : d["points"])
      if (p["speed_rpm"] == d["verdict"]["operating_rpm"]) {
        at_operating = &p;
        break;
      }
  const ordered_json& op = *at_operating;
  h += "<h2>Modes at the operating speed</h2>\n";
  // A point with no modes, for example one whose statics stopped, gets a one-line note instead of
  // an empty table.
  if (op["modes"].empty()) {
    h += "<p>No modes at " + n(op["speed_rpm"], 6) + " rev/min.</p>\n";
  } else {
    h += "<table id=\"modes-at-speed\"><caption>Damped modes at " + n(op["speed_rpm"], 6) +
         " rev/min</caption>\n<tr><th>mode</th><th>frequency [Hz]</th><th>log. decrement</th>"
         "<th>damping ratio</th><th>whirl</th><th>forward share</th></tr>\n";
    for (const ordered_json& m : op["modes"])
      h += "<tr><td>" + std::to_string(m["mode"].get<int>()) + "</td><td>" + n(m["frequency_hz"], 5) +
           "</td><td>" + n(m["log_decrement"], 4) + "</td><td>" + n(m["damping_ratio"], 3) +
           "</td><td>" + report::html_escape(m["whirl"].get<std::string>()) + "</td><td>" +
           (m.contains("forward_share") ? n(m["forward_share"], 3) : std::string("-")) + "</td></tr>\n";
    h += "</table>\n";
  }
  h += "<h2>Mode shapes at the case's speed</h2>\n<div id=\"shapes-case\" class=\"shapes\"></div>\n";
  // The threshold shapes section appears only when dynamics_json found a point for the threshold.
  if (!d["at_threshold"].is_null())
    h += "<h2>The mode going unstable, at the threshold</h2>\n<div id=\"shapes-threshold\" "
         "class=\"shapes\"></div>\n";
  // The whole unbalance section, including the Bode plot and the peaks table, depends on plain
  // unbalances being listed in the options.
  if (!d["options"]["unbalance"].empty()) {
    h += "<h2>Unbalance response</h2>\n<p>Unbalance:";
    for (const ordered_json& u : d["options"]["unbalance"])
      h += " " + n(u["amount_kg_m"], 4) + " kg m at node " + std::to_string(u["node"].get<int>()) +
           " (phase " + n(u["phase_deg"], 4) + "&#176;);";
    // Each unbalance entry ends in ";", so the last one is turned into the sentence's full stop.
    // The list is known to be non-empty here.
    h.back() = '.';
    // The grade sentence spells out the product that gives the amount, for example 10 g mm/kg
    // times 50 kg = 500 g mm. The other rule states its formula with the load and the support it
    // came from.
    if (d["options"].contains("standard_unbalance"))
      for (const ordered_json& u : d["options"]["standard_unbalance"])
        h += u["rule"] == "grade"
                 ? " Balance quality grade G" + n(u["grade_mm_s"], 4) + " at " +
                       n(u["max_continuous_rpm"], 6) + " rev/min: e = " +
                       n(u["eccentricity_g_mm_per_kg"], 4) + " g mm/kg times " +
                       n(u["rotor_mass_kg"], 5) + " kg = " + n(u["amount_g_mm"], 5) +
                       " g mm at node " + std::to_string(u["node"].get<int>()) + " (" +
                       report::html_escape(u["place"].get<std::string>()) + ")."
                 : " 6350 W / N at " + n(u["max_continuous_rpm"], 6) + " rev/min, W = " +
                       n(u["support_load_kg"], 5) + " kg at support " +
                       std::to_string(u["support"].get<int>()) + ": " + n(u["amount_g_mm"], 5) +
                       " g mm at node " + std::to_string(u["node"].get<int>()) + " (" +
                       report::html_escape(u["place"].get<std::string>()) + ").";
    h += "</p>\n<div id=\"bode\"></div>\n<table><caption>Resonance peaks (half-power method)"
         "</caption>\n<tr><th>node</th><th>at</th><th>speed [rev/min]</th><th>amplitude [&#181;m]"
         "</th><th>N1 [rev/min]</th><th>N2 [rev/min]</th><th>amplification factor</th>"
         "<th>separation margin [%]</th><th>required [%]</th><th>note</th></tr>\n";
    // Amplitudes are stored in metres and shown in micrometres, so 2.5e-5 m reads as 25. The note
    // gives the reason when no amplification factor exists, and otherwise says whether the peak
    // was refined.
    for (const ordered_json& np : d["response_peaks"])
      for (const ordered_json& k : np["peaks"])
        h += "<tr><td>" + std::to_string(np["node"].get<int>()) + "</td><td>" +
             np["at"].get<std::string>() + "</td><td>" + n(k["speed_rpm"], 6) + "</td><td>" +
             (k["amplitude_m"].is_number() ? report::num(k["amplitude_m"].get<double>() * 1e6, 4)
                                           : std::string("-")) +
             "</td><td>" + n(k["n1_rpm"], 6) + "</td><td>" + n(k["n2_rpm"], 6) + "</td><td>" +
             n(k["amplification_factor"], 3) + "</td><td>" + n(k["separation_margin_pct"], 3) +
             "</td><td>" + n(k["required_separation_margin_pct"], 3) + "</td><td>" +
             (k["af_undefined_because"].is_string()
                  ? "no amplification factor: " +
                        report::html_escape(k["af_undefined_because"].get<std::string>())
                  : std::string(k["refined"] == true ? "refined between the grid speeds" : "")) +
             "</td></tr>\n";
    h += "</table>\n";
  }
  // The critical map gets its figure place only when dynamics_json wrote the key, that is when the
  // study computed a map.
  if (d.contains("critical_map"))
    h += "<h2>Undamped critical speed map</h2>\n<div id=\"critical-map\"></div>\n";
  // Lists every point whose status is not "finished", including the "no_modes" ones. It also shows
  // each point's stop message, which for "no_modes" is the eigen-analysis failure.
  std::string stopped;
  for (const ordered_json& p : pts)
    if (p["outcome"]["status"] != "finished")
      stopped += "<tr><td>" + n(p["speed_rpm"], 7) + "</td><td>" +
                 report::html_escape(p["outcome"]["status"].get<std::string>()) + "</td><td><code>" +
                 report::html_escape(p["outcome"]["stop"]["message"].get<std::string>()) +
                 "</code></td></tr>\n";
  if (!stopped.empty())
    h += "<h2>Speeds without modes</h2>\n<p>Their static solution stopped (or the modes could not "
         "be found); nothing is interpolated across them.</p>\n<table><tr><th>speed [rev/min]</th>"
         "<th>outcome</th><th>message</th></tr>\n" + stopped + "</table>\n";
  h += "<div id=\"hover\"></div>\n";
  // The study's JSON is embedded ahead of the script that draws the figures into the divs with the
  // ids used above.
  h += report::data_element(json);
  h += report::script_element(dynamics_page_script());
  h += "</main></body></html>\n";
  return h;
}

// write_dynamics_tables: the dynamics study's tables, JSON and page, replaced together.
std::vector<std::filesystem::path> dynamics_files(const std::filesystem::path& wyn,
                                                  const zelbaros::CaseData& data,
                                                  const DynamicsOptions& options) {
  // Every output shares one stem built from the output directory, the case name and the tag. The
  // order CSV, JSON, HTML, then the optional unbalance CSV is relied on by index in
  // write_dynamics_tables.
  const std::string stem = study_stem(wyn, data.NAZWA, options.tag).string();
  std::vector<std::filesystem::path> f = {stem + ".dynamics.csv", stem + ".dynamics.json",
                                          stem + ".dynamics.html"};
  if (!options.unbalances.empty()) f.push_back(stem + ".unbalance.csv");
  return f;
}

std::string write_dynamics_tables(const std::filesystem::path& wyn, const zelbaros::CaseData& data,
                                  const DynamicsOptions& options, const DynamicsStudy& study,
                                  std::vector<std::filesystem::path>* replaced) {
  // Stale output is removed first. The files already present are then recorded, so the caller can
  // learn which ones the write replaced.
  output::remove_stale(wyn);
  const std::vector<std::filesystem::path> files = dynamics_files(wyn, data, options);
  const std::vector<std::filesystem::path> earlier = existing_files(files);
  // All texts are built before anything is written. An exception while building them, for example
  // from parsing the JSON, therefore leaves the files untouched.
  const std::string json = dynamics_json(data, options, study);
  const std::string csv = dynamics_csv(study), html = dynamics_html(data, json);
  // files[0] to files[2] are the CSV, JSON and HTML in the order dynamics_files returns them.
  const output::Text csv_file{files[0], csv}, json_file{files[1], json}, html_file{files[2], html};
  std::string e;
  if (options.unbalances.empty()) {
    e = output::write_together({csv_file, json_file, html_file});
  } else {
    const std::string unbalance = unbalance_csv(study);
    // files[3] exists exactly when unbalances are given, the same test dynamics_files uses to add
    // it.
    e = output::write_together({csv_file, json_file, html_file, {files[3], unbalance}});
  }
  // The replaced list is filled only when the write succeeded. The returned text is empty on
  // success and otherwise holds the error from output::write_together.
  if (e.empty() && replaced != nullptr) *replaced = earlier;
  return e;
}

}  // namespace zelbaros::study
