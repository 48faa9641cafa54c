// write_whole: a file of the job directory written whole or not at all.
#include "cluster/cluster.hpp"
#include "zelbaros/output.hpp"

namespace zelbaros::cluster {

std::string write_whole(const std::filesystem::path& file, const std::string& text,
                        unsigned mode) {
  if (std::string e = output::write_whole(file, text, mode); !e.empty())
    return "cannot write " + file.string() + ": " + e;
  return {};
}

}  // namespace zelbaros::cluster
