// dynamics_csv: the tables of a dynamics study: one row per speed and
// mode, and one per speed and response node.
#include "study/study.hpp"

namespace zelbaros::study {

namespace dyn = zelbaros::dynamics;

namespace {

// The outcome of a point: the sweep's names, and "no_modes" when the
// statics finished but the modes could not be found.
std::string outcome(const DynamicsPoint& p) {
  // The statics finished, but no modes came from them.
  if (p.result.status == zelbaros::Status::Finished && !p.analysed) return "no_modes";
  return zelbaros::status_name(p.result.status);
}

std::string message(const DynamicsPoint& p) {
  // For finished statics the message is the modal analysis's failure; otherwise it is the run's
  // stop message.
  return csv_quoted(p.result.status == zelbaros::Status::Finished ? p.failure : p.result.stop.message);
}

const char* whirl_name(dyn::Whirl w) { return w == dyn::Whirl::Forward ? "forward" : "backward"; }

}  // namespace

std::string dynamics_csv(const DynamicsStudy& study) {
  std::string o =
      "speed_rpm,outcome,mode,frequency_hz,frequency_rad_s,whirl,whirl_ratio,log_decrement,"
      "damping_ratio,real_part_1_s,message\n";
  for (const DynamicsPoint& p : study.points) {
    if (!p.analysed) {
      // A point that was not analysed gets one row. The nine commas leave the eight mode columns
      // empty, so the message still lands in the eleventh column.
      o += number_text(p.OBR) + ',' + outcome(p) + ",,,,,,,,," + message(p) + '\n';
      continue;
    }
    // An analysed point with an empty mode list writes no row.
    for (std::size_t k = 0; k < p.modes.size(); ++k) {
      const dyn::Mode& m = p.modes[k];
      // The whirl ratio is the damped frequency in rad/s over the shaft's angular speed: 1 means
      // synchronous, and 0.5 means whirl at half the running speed. The message column is left
      // empty.
      o += number_text(p.OBR) + ",finished," + std::to_string(k + 1) + ',' +
           number_text(m.freq_hz) + ',' + number_text(m.omega_d) + ',' + whirl_name(m.whirl) +
           ',' + number_text(m.omega_d / angular_speed(p.OBR)) + ',' + number_text(m.log_dec) +
           ',' + number_text(m.damping_ratio) + ',' + number_text(m.lambda.real()) + ",\n";
    }
  }
  return o;
}

std::string unbalance_csv(const DynamicsStudy& study) {
  std::string o =
      "speed_rpm,outcome,node,x_amp_m,x_phase_deg,y_amp_m,y_phase_deg,major_m,minor_m,"
      "phase_deg,orbit,stable,message\n";
  for (const DynamicsPoint& p : study.points) {
    // Each point gives one row per response node; without unbalance there are no response nodes,
    // and the table is only its header.
    for (std::size_t n = 0; n < study.response_nodes.size(); ++n) {
      o += number_text(p.OBR) + ',' + outcome(p) + ',' + std::to_string(study.response_nodes[n]);
      if (!p.analysed) {
        // Ten commas leave the nine response columns empty, and the message comes thirteenth, as
        // in the header.
        o += ",,,,,,,,,," + message(p) + '\n';
        continue;
      }
      // The responses are in the same order as study.response_nodes.
      const dyn::NodeResponse& r = p.response[n];
      for (double v : {r.x_amp, r.x_phase_deg, r.y_amp, r.y_phase_deg, r.major, r.minor, r.phase_deg})
        o += ',' + number_text(v);
      // The stable column is the point's own answer, repeated on every node's row at that speed.
      o += std::string(r.forward ? ",forward," : ",backward,") + (p.unstable() ? "no" : "yes") + ",\n";
    }
  }
  return o;
}

}  // namespace zelbaros::study
