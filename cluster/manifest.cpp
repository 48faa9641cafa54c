// The manifest of a job directory: where its files live, the work written as
// JOBDIR/manifest.json, and read back checked against its schema.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "cluster/cluster.hpp"
#include "cluster/json_fields.hpp"
#include "report/report.hpp"

namespace zelbaros::cluster {

// manifest_file: where the files of a job directory live.
std::filesystem::path manifest_file(const std::filesystem::path& jobdir) {
  return jobdir / "manifest.json";
}

// For example, task 3 gives JOBDIR/parts/task-3.json. The .failed file below shares the stem, so a
// task's part and its failure note sit side by side.
std::filesystem::path part_file(const std::filesystem::path& jobdir, std::size_t task) {
  return jobdir / "parts" / ("task-" + std::to_string(task) + ".json");
}

std::filesystem::path failed_file(const std::filesystem::path& jobdir, std::size_t task) {
  return jobdir / "parts" / ("task-" + std::to_string(task) + ".failed");
}

std::filesystem::path snapshot_dir(const std::filesystem::path& jobdir) { return jobdir / "case"; }

// write_manifest: the work of a job directory as JOBDIR/manifest.json.
std::string write_manifest(const std::filesystem::path& jobdir, const Manifest& m) {
  // ordered_json keeps insertion order, so the file lists its members in the order they are set
  // here.
  nlohmann::ordered_json j;
  j["program"] = "zelbaros";
  j["format"] = 1;
  j["kind"] = m.kind;
  j["id"] = m.id;
  j["executable"] = m.executable.string();
  j["chunk"] = m.chunk;
  // The count is written from m.tasks(). read_fields recomputes it from the chunk and refuses a
  // manifest where the two disagree.
  j["tasks"] = m.tasks();
  j["sbatch"] = m.sbatch;
  j["search"] = report::search_name(m.search);
  j["report"] = m.report;
  // Thermal is written only when true. flag reads an absent member as false, so both values read
  // back the same.
  if (m.thermal) j["thermal"] = true;
  if (m.kind == "sweep") {
    j["case"] = m.case_dir.string();
    j["speeds_rpm"] = m.speeds;  // shortest round-trip text: read back exactly
    j["keep"] = m.keep;
    j["continuation"] = m.continuation;
  } else {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // This indexes m.given with the indices of m.cases, so the two lists must be of equal length.
    // read_fields fills them pair by pair.
    for (std::size_t i = 0; i < m.cases.size(); ++i)
      list.push_back({{"given", m.given[i]}, {"path", m.cases[i].string()}});
    j["cases"] = std::move(list);
  }
  std::string text;
  try {
    // The strict handler throws on invalid UTF-8 in any text, such as a path. The error is
    // returned as a message, and no manifest is written that read_manifest would then refuse.
    text = j.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::strict) + "\n";
  } catch (const nlohmann::json::type_error& e) {
    return "cannot write " + manifest_file(jobdir).string() + ": " + e.what();
  }
  return write_whole(manifest_file(jobdir), text);
}

// read_manifest: JOBDIR/manifest.json back into a Manifest, checked against its schema.
namespace {

// An absolute path, as the job directory was written with.
std::filesystem::path absolute_path(const json& v, const std::string& where) {
  const std::string t = text(v, where);
  // This refuses an empty path, a relative one, and one holding a NUL byte. A NUL would cut the
  // path short when it is handed to system calls.
  if (t.empty() || t[0] != '/' || t.find('\0') != std::string::npos)
    throw BadField{"field '" + where + "': an absolute path expected, not '" + t + "'"};
  return t;
}

// A yes/no field that older manifests do not have (absent: no).
bool flag(const json& j, const char* name) {
  if (!j.contains(name)) return false;
  // A member that is present but not a boolean, including null, is refused rather than taken as
  // false.
  if (!j[name].is_boolean()) throw BadField{std::string("field '") + name + "': true or false expected"};
  return j[name].get<bool>();
}

void read_fields(const json& j, Manifest& m) {
  // Program and format are checked first, so an unrelated JSON file gets this one message instead
  // of a complaint about some later field.
  if (text(field(j, "", "program"), "program") != "zelbaros" ||
      whole(field(j, "", "format"), "format", 0, 1000) != 1)
    throw BadField{"not a manifest of this zelbaros (program, format)"};
  m.kind = text(field(j, "", "kind"), "kind");
  if (m.kind != "sweep" && m.kind != "batch")
    throw BadField{"field 'kind': 'sweep' or 'batch' expected, not '" + m.kind + "'"};
  m.id = text(field(j, "", "id"), "id");
  // Exactly 16 lowercase hexadecimal digits: uppercase letters are refused.
  if (m.id.size() != 16 || m.id.find_first_not_of("0123456789abcdef") != std::string::npos)
    throw BadField{"field 'id': 16 hexadecimal digits expected, not '" + m.id + "'"};
  m.executable = absolute_path(field(j, "", "executable"), "executable");
  m.sbatch = text(field(j, "", "sbatch"), "sbatch");
  if (m.sbatch.find_first_of("\n\r") != std::string::npos)
    throw BadField{"field 'sbatch': one line expected"};
  if (m.kind == "sweep") {
    m.case_dir = absolute_path(field(j, "", "case"), "case");
    const json& list = array(field(j, "", "speeds_rpm"), "speeds_rpm", kMaxItems);
    for (std::size_t i = 0; i < list.size(); ++i)
      m.speeds.push_back(finite(list[i], at("speeds_rpm", i), 0.0, kMaxSpeed));
    for (std::size_t i = 0; i < m.speeds.size(); ++i)
      if (m.speeds[i] == 0.0) throw BadField{"field '" + at("speeds_rpm", i) + "': a speed above 0 expected"};
    // A copy is sorted so the manifest's order is kept. Sorting puts equal speeds next to each
    // other: for example, 3000, 1500, 3000 sorts to 1500, 3000, 3000, and adjacent_find reports
    // the pair.
    std::vector<double> sorted = m.speeds;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
      throw BadField{"field 'speeds_rpm': a speed is listed twice"};
  } else {
    const json& list = array(field(j, "", "cases"), "cases", kMaxItems);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string w = at("cases", i);
      m.given.push_back(text(field(list[i], w, "given"), at(w, "given")));
      m.cases.push_back(absolute_path(field(list[i], w, "path"), at(w, "path")));
    }
  }
  if (m.items() == 0)
    throw BadField{std::string("field '") + (m.kind == "sweep" ? "speeds_rpm" : "cases") +
                   "': at least one expected"};
  // Written since the studies took a search and result files; absent: the defaults.
  const std::string search = j.contains("search") ? text(j["search"], "search") : "standard";
  if (!report::search_named(search, m.search))
    throw BadField{"field 'search': 'standard' or 'newton' expected, not '" + search + "'"};
  m.report = flag(j, "report");
  // Written only for a study at the running temperature.
  m.thermal = flag(j, "thermal");
  if (m.kind == "sweep") {
    m.keep = flag(j, "keep");
    m.continuation = flag(j, "continuation");
  }
  // This must follow the lists, because m.items() counts them. The chunk is limited to 1..items.
  m.chunk = whole(field(j, "", "chunk"), "chunk", 1, m.items());
  // The range lo = hi = m.tasks() demands exact equality, and the value itself is discarded. This
  // step must follow the chunk, because m.tasks() depends on it.
  whole(field(j, "", "tasks"), "tasks", m.tasks(), m.tasks());
}

}  // namespace

std::string read_manifest(const std::filesystem::path& jobdir, Manifest& m) {
  const std::filesystem::path file = manifest_file(jobdir);
  // `m` is cleared on entry and again in each failure branch, so a caller never sees a half-filled
  // manifest.
  m = {};
  std::string bytes;
  bool absent = false;
  if (std::string e = read_job_file(file, kMaxManifestBytes, bytes, absent); !e.empty())
    return absent ? "cannot read " + file.string() + ": not a job directory of zelbaros"
                  : "cannot read " + file.string() + ": " + e;
  try {
    // json::parse throws json::exception on bad syntax. read_fields throws BadField on a schema
    // breach, and both are turned into one "is damaged" message.
    read_fields(json::parse(bytes), m);
  } catch (const json::exception& e) {
    m = {};
    return file.string() + " is damaged: " + e.what();
  } catch (const BadField& e) {
    m = {};
    return file.string() + " is damaged: " + e.what;
  }
  return {};
}

}  // namespace zelbaros::cluster
