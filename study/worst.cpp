// worst: the exit status of several outcomes (refused over stopped over finished).
#include "study/study.hpp"

namespace study {

zelbaros::Status worst(zelbaros::Status a, zelbaros::Status b) {
  using zelbaros::Status;
  if (a == Status::Refused || b == Status::Refused) return Status::Refused;
  if (a == Status::Stopped || b == Status::Stopped) return Status::Stopped;
  return Status::Finished;
}

}  // namespace study
