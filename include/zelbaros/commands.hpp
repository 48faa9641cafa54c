// zelbaros/commands.hpp: what the zelbaros commands need of the library
// beside a run (zelbaros.hpp): the names of statuses, stops and Newton
// endings in their files and the exit status of each outcome, the figures of
// a case that the case check shows, and the lock of a case directory.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "zelbaros/zelbaros.hpp"

namespace zelbaros {

// ---------------------------------------------------------------------------
// Names of outcomes

// The one name of each status in the files of the library's writers
// ("finished", "refused", "stopped", "out_of_memory"), its words on a page,
// and the exit status of the zelbaros command after a run that ended so
// (0 finished, 2 stopped, 1 otherwise).
const char* status_name(Status status);
const char* status_text(Status status);
int exit_status(Status status);

// The name of a stop in the result files of the library's writers
// ("pass_limit", "attitude_limit", ..., "not_finite"; "none").
const char* stop_kind_name(StopKind kind);

// The name of an ending in the result files of the library's writers
// ("step_limit", "singular_stiffness", "no_descent").
const char* newton_ending_name(NewtonEnding ending);

// ---------------------------------------------------------------------------
// Figures of a case as the run computes them (what `zelbaros check` shows)

// The rotor's own weight [N], as the run loads the shaft with it (with the
// calculation's own constants), and its mass [kg]: the weight over kGravity
// (zelbaros.hpp).

struct RotorWeight {
  double weight = 0.0;
  double mass = 0.0;
};
RotorWeight rotor_weight(const CaseData& data);

// The first estimate of each bearing's load, as the first pass takes it (the
// negated reactions of the lever rule): x and y [N] per support.
std::vector<std::array<double, 2>> first_loads(const CaseData& data);

// The Sommerfeld number ETA N D LB / W (R / C)^2 (N in rev/s) of a bearing at
// speed OBR [rev/min] under the load W [N].
double sommerfeld(const BearingData& bearing, double OBR, double W);

// Preload of a lobe: how far its centre of curvature is set from the bearing
// centre towards the far side of the bore, in units of C (0 for a plain bore).
double lobe_preload(const Segment& lobe);

// The thinnest film of a lobe in units of C with the journal centre at EPS
// (units of C) and GAM [degrees] from the bearing centre; 0 or below when the
// journal lies beyond the lobe's arc of the bore.
double thinnest_film(const Segment& lobe, double EPS, double GAM);

// ---------------------------------------------------------------------------
// The case directory of a run

// A case directory held for one run (an advisory lock on the directory
// itself, released when the object goes, whatever the ending): a second run in
// the same directory finds it held and is refused at once instead of writing
// the same files. write_reports takes it; so do the studies.
class CaseDirectoryLock {
 public:
  explicit CaseDirectoryLock(const std::filesystem::path& dir);
  ~CaseDirectoryLock();
  CaseDirectoryLock(const CaseDirectoryLock&) = delete;
  CaseDirectoryLock& operator=(const CaseDirectoryLock&) = delete;
  // True when this run holds the directory, or when the file system keeps
  // no locks (the run goes on as before there); false when another run holds
  // it or when the directory cannot be opened.
  bool held() const { return state_ == State::Held || state_ == State::NoLocks; }
  // False only when another run holds the directory.
  bool in_use() const { return state_ == State::InUse; }
  // The directory could not be opened; error() says why.
  bool cannot_open() const { return state_ == State::CannotOpen; }
  const std::string& error() const { return error_; }

 private:
  enum class State { Held, NoLocks, InUse, CannotOpen };
  int fd_ = -1;
  State state_ = State::CannotOpen;
  std::string error_;
};

}  // namespace zelbaros
