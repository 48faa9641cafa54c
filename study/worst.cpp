// worst: the outcome of several (refused over out of memory over stopped over finished).
#include "study/study.hpp"

namespace zelbaros::study {

zelbaros::Status worst(zelbaros::Status a, zelbaros::Status b) {
  using zelbaros::Status;
  if (a == Status::Refused || b == Status::Refused) return Status::Refused;
  if (a == Status::OutOfMemory || b == Status::OutOfMemory) return Status::OutOfMemory;
  if (a == Status::Stopped || b == Status::Stopped) return Status::Stopped;
  return Status::Finished;
}

}  // namespace zelbaros::study
