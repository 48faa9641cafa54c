// outcome_name: the word of the tables for how a run ended.
#include "study/study.hpp"

namespace study {

const char* outcome_name(zelbaros::Status s) {
  switch (s) {
    case zelbaros::Status::Finished: return "finished";
    case zelbaros::Status::Stopped: return "stopped";
    case zelbaros::Status::Refused: return "refused";
  }
  return "refused";
}

}  // namespace study
