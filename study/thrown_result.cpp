// thrown_result: the outcome recorded for a point of a study whose run threw.
#include <new>

#include "study/study.hpp"

namespace zelbaros::study {

zelbaros::RunResult thrown_result(const std::exception& e) {
  zelbaros::RunResult r;
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) {
    r.status = zelbaros::Status::OutOfMemory;
    r.stop = {zelbaros::StopKind::OutOfMemory, 0, "out of memory"};
  } else {
    r.status = zelbaros::Status::Stopped;
    r.stop = {zelbaros::StopKind::Internal, 0, e.what()};
  }
  return r;
}

}  // namespace zelbaros::study
