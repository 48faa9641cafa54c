// read_manifest: JOBDIR/manifest.json back into a Manifest, checked.
#include <fstream>

#include <nlohmann/json.hpp>

#include "cluster/cluster.hpp"

namespace cluster {

// Returns an empty string on success, else a message; m is cleared only once the file opens, so a
// later failure leaves it partly filled.
std::string read_manifest(const std::filesystem::path& jobdir, Manifest& m) {
  const std::filesystem::path file = manifest_file(jobdir);
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot read " + file.string() + ": not a job directory of zelbaros";
  m = {};
  try {
    const nlohmann::json j = nlohmann::json::parse(in);
    // at() throws on a missing key, and that exception ends up in the "damaged" message below;
    // only format 1 is accepted.
    if (j.at("program") != "zelbaros" || j.at("format") != 1)
      return file.string() + " is not a manifest of this zelbaros";
    m.kind = j.at("kind").get<std::string>();
    m.id = j.at("id").get<std::string>();
    m.executable = j.at("executable").get<std::string>();
    m.chunk = j.at("chunk").get<std::size_t>();
    m.sbatch = j.at("sbatch").get<std::string>();
    // Written since the studies took a search and result files; absent: the defaults.
    const std::string search = j.value("search", "standard");
    if (search != "standard" && search != "newton")
      return file.string() + ": unknown search '" + search + "'";
    m.search = search == "newton" ? zelbaros::Search::Newton : zelbaros::Search::Standard;
    m.report = j.value("report", false);
    if (m.kind == "sweep") {
      m.case_dir = j.at("case").get<std::string>();
      m.speeds = j.at("speeds_rpm").get<std::vector<double>>();
      m.keep = j.value("keep", false);
      m.continuation = j.value("continuation", false);
    } else if (m.kind == "batch") {
      // given and cases grow together, so index i of each describes the same case.
      for (const auto& c : j.at("cases")) {
        m.given.push_back(c.at("given").get<std::string>());
        m.cases.emplace_back(c.at("path").get<std::string>());
      }
    } else {
      return file.string() + ": unknown kind '" + m.kind + "'";
    }
    // The task count stored in the file must equal what m.tasks() gives for the items and chunk
    // read here.
    if (m.chunk == 0 || m.items() == 0 || j.at("tasks").get<std::size_t>() != m.tasks())
      return file.string() + ": the counts of items, chunk and tasks do not agree";
  } catch (const nlohmann::json::exception& e) {
    return file.string() + " is damaged: " + e.what();
  }
  return {};
}

}  // namespace cluster
