// stop_kind_name: the name of why a run stopped, as the sweep's JSON writes it.
#include "study/study.hpp"

namespace study {

const char* stop_kind_name(zelbaros::StopKind k) {
  using zelbaros::StopKind;
  switch (k) {
    case StopKind::None: return "none";
    case StopKind::PassLimit: return "pass_limit";
    case StopKind::AttitudeLimit: return "attitude_limit";
    case StopKind::EccentricityLimit: return "eccentricity_limit";
    case StopKind::ZeroFilmForce: return "zero_film_force";
    case StopKind::PressureSolver: return "pressure_solver";
    case StopKind::PerturbationSolver: return "perturbation_solver";
    case StopKind::ZeroPivot: return "zero_pivot";
    case StopKind::OutOfMemory: return "out_of_memory";
    case StopKind::Internal: return "internal";
    default: return "other";  // a kind added to the library later
  }
}

}  // namespace study
