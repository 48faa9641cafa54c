// stop_advice: what a study says on standard error when the default bearing
// search stopped at some of its speeds in a way the Newton search can end.
#include "study/study.hpp"

namespace zelbaros::study {

bool newton_may_help(const zelbaros::RunResult& r) {
  if (r.status != zelbaros::Status::Stopped || r.search != zelbaros::Search::Standard) return false;
  switch (r.stop.kind) {
    case zelbaros::StopKind::PassLimit:
    case zelbaros::StopKind::AttitudeLimit:
    case zelbaros::StopKind::EccentricityLimit:
      return true;
    default:
      return false;
  }
}

std::string newton_advice(std::size_t count) {
  if (count == 0) return {};
  return "The default bearing search stopped at " + std::to_string(count) +
         (count == 1 ? " speed" : " speeds") +
         " (ITG.GT.ITGMAX, ISO.GT.ISOM or ITERG > ITERGM): try --search newton, which finishes "
         "most of them (it also halves the global relaxation while the reactions swing, which "
         "ends most ITERG > ITERGM stops on coupled lines); docs/messages.md gives the other "
         "changes.";
}

}  // namespace zelbaros::study
