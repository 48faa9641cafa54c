// How a call of a routine ended: it returned, stopped the calculation or
// refused its input; told apart for the tests and benchmarks (no test
// framework here).
#pragma once

#include <ostream>
#include <string>
#include <utility>

#include "common/stop.hpp"
#include "textio/textio.hpp"
#include "zelbaros/zelbaros.hpp"

namespace zelbaros::test_support {

struct Ending {
  zelbaros::Status status = zelbaros::Status::Finished;  // Finished: the call returned
  zelbaros::StopKind kind = zelbaros::StopKind::None;    // when Stopped
  int support = 0;                                       // when Stopped
  std::string refusal;                                   // when Refused: the message
  bool operator==(const Ending&) const = default;
};

inline Ending returned() { return {}; }
inline Ending stopped(zelbaros::StopKind kind, int support = 0) {
  return {zelbaros::Status::Stopped, kind, support, ""};
}
inline Ending refused(std::string message) {
  return {zelbaros::Status::Refused, zelbaros::StopKind::None, 0, std::move(message)};
}

// Runs f and tells how it ended: a stop of the calculation
// (zelbaros::common::RunStopped) or a refusal of input (zelbaros::textio::Refused) is caught.
template <class F>
Ending ending_of(F&& f) {
  try {
    f();
  } catch (const zelbaros::common::RunStopped& s) {
    return stopped(s.kind, s.support);
  } catch (const zelbaros::textio::Refused& r) {
    return refused(r.message);
  }
  return returned();
}

inline std::ostream& operator<<(std::ostream& o, const Ending& e) {
  switch (e.status) {
    case zelbaros::Status::Finished: return o << "returned";
    case zelbaros::Status::Stopped:
      // The kind by its number: the names are the driver's, which not every
      // test binary links.
      return o << "stopped (kind " << static_cast<int>(e.kind) << ") support " << e.support;
    case zelbaros::Status::Refused: return o << "refused \"" << e.refusal << "\"";
    case zelbaros::Status::OutOfMemory: return o << "out of memory";
  }
  return o;
}

}  // namespace zelbaros::test_support
