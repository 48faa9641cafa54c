// status_name, status_text, exit_status: each status once, with its name in
// the files, its words on a page and the exit status of the command.
#include <cstddef>

#include "zelbaros/commands.hpp"
#include "zelbaros/zelbaros.hpp"

namespace {

struct StatusRow {
  zelbaros::Status status;
  const char* name;
  const char* text;
  int exit;
};

constexpr StatusRow kStatuses[] = {
    {zelbaros::Status::Finished, "finished", "finished: results written", 0},
    {zelbaros::Status::Refused, "refused", "refused", 1},
    {zelbaros::Status::Stopped, "stopped", "stopped: the calculation ended without results", 2},
    {zelbaros::Status::OutOfMemory, "out_of_memory",
     "out of memory: the calculation ended without results", 1},
};

const StatusRow& row(zelbaros::Status s) {
  for (const StatusRow& r : kStatuses)
    if (r.status == s) return r;
  return kStatuses[1];  // not reached: every status has its row
}

}  // namespace

const char* zelbaros::status_name(Status s) { return row(s).name; }
const char* zelbaros::status_text(Status s) { return row(s).text; }
int zelbaros::exit_status(Status s) { return row(s).exit; }
