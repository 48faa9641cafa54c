// write_whole: a file replaced at once, through a temporary file renamed over it.
#include <unistd.h>

#include <fstream>

#include "cluster/cluster.hpp"

namespace cluster {

std::string write_whole(const std::filesystem::path& file, const std::string& text) {
  // The temporary name holds the process id: two runs of one task (a requeue
  // next to a late original) never write into the same temporary file.
  std::filesystem::path tmp = file;
  tmp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return "cannot write " + file.string();
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return "cannot write " + file.string() + ": " + ec.message();
  }
  return {};
}

}  // namespace cluster
