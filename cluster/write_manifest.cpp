// write_manifest: the work of a job directory as JOBDIR/manifest.json.
#include <nlohmann/json.hpp>

#include "cluster/cluster.hpp"

namespace zelbaros::cluster {

std::string write_manifest(const std::filesystem::path& jobdir, const Manifest& m) {
  // ordered_json keeps the keys in the order they are set here.
  nlohmann::ordered_json j;
  j["program"] = "zelbaros";
  j["format"] = 1;
  j["kind"] = m.kind;
  j["id"] = m.id;
  j["executable"] = m.executable.string();
  j["chunk"] = m.chunk;
  j["tasks"] = m.tasks();
  j["sbatch"] = m.sbatch;
  j["search"] = m.search == zelbaros::Search::Newton ? "newton" : "standard";
  j["report"] = m.report;
  if (m.kind == "sweep") {
    j["case"] = m.case_dir.string();
    j["speeds_rpm"] = m.speeds;  // shortest round-trip text: read back exactly
    j["keep"] = m.keep;
    j["continuation"] = m.continuation;
  } else {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < m.cases.size(); ++i)
      list.push_back({{"given", m.given[i]}, {"path", m.cases[i].string()}});
    j["cases"] = std::move(list);
  }
  std::string text;
  try {
    // The strict handler throws type_error on text that is not UTF-8, so such a manifest is
    // refused before any file is written.
    text = j.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::strict) + "\n";
  } catch (const nlohmann::json::type_error& e) {
    return "cannot write " + manifest_file(jobdir).string() + ": " + e.what();
  }
  return write_whole(manifest_file(jobdir), text);
}

}  // namespace zelbaros::cluster
