// The files of a job directory as untrusted input and as output: read whole
// through a checked descriptor, written whole or not at all, and each JSON
// value checked against its range.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cluster/cluster.hpp"
#include "cluster/json_fields.hpp"
#include "study/study.hpp"
#include "zelbaros/output.hpp"

namespace zelbaros::cluster {

// read_job_file: a file of a job directory read whole, trusting nothing about what stands there.
std::string read_job_file(const std::filesystem::path& file, std::size_t limit, std::string& text,
                          bool& absent) {
  text.clear();
  absent = false;
  // Not blocking: a FIFO standing there is found by fstat below instead of
  // waiting for a writer; not following a link out of the job directory.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    if (err == ENOENT) {
      absent = true;
      return "no such file";
    }
    return err == ELOOP ? "a symbolic link (refused)" : std::strerror(err);
  }
  struct stat st {};
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    why = "a directory, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<unsigned long long>(st.st_size) > limit) {
    why = "larger than " + std::to_string(limit) + " bytes";
  } else {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A file that grows while it is read is read up to the size it had.
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  if (!why.empty()) text.clear();
  return why;
}

// write_whole: a file of the job directory written whole or not at all.
std::string write_whole(const std::filesystem::path& file, const std::string& text,
                        unsigned mode) {
  if (std::string e = output::write_whole(file, text, mode); !e.empty())
    return "cannot write " + file.string() + ": " + e;
  return {};
}

// json_fields: the values of a job directory's JSON, each checked against its range.
namespace {

[[noreturn]] void bad(const std::string& where, const std::string& expected, const json& v) {
  std::string shown = v.dump(-1, ' ', false, json::error_handler_t::replace);
  if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  throw BadField{"field '" + where + "': " + expected + " expected, not " + shown};
}

}  // namespace

std::string at(const std::string& where, const char* name) {
  return where.empty() ? name : where + "." + name;
}

std::string at(const std::string& where, std::size_t index) {
  return where + "[" + std::to_string(index) + "]";
}

const json& field(const json& obj, const std::string& where, const char* name) {
  if (!obj.is_object())
    throw BadField{(where.empty() ? std::string("the document") : "field '" + where + "'") +
                   ": an object expected"};
  const auto it = obj.find(name);
  if (it == obj.end()) throw BadField{"field '" + at(where, name) + "' is missing"};
  return *it;
}

std::uint64_t whole(const json& v, const std::string& where, std::uint64_t lo, std::uint64_t hi) {
  const std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  if (!v.is_number_unsigned()) bad(where, range, v);
  const std::uint64_t n = v.get<std::uint64_t>();
  if (n < lo || n > hi) bad(where, range, v);
  return n;
}

std::string text(const json& v, const std::string& where) {
  if (!v.is_string()) bad(where, "a text", v);
  return v.get<std::string>();
}

std::string shown_text(const json& v, const std::string& where) {
  std::string s = text(v, where);
  for (char& ch : s) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if ((u < 0x20 && ch != '\t' && ch != '\n') || u > 0x7e) ch = '?';
  }
  return s;
}

double exact(const json& v, const std::string& where) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "nan") return std::nan("");
    if (s == "-nan") return -std::nan("");
    if (s == "inf") return HUGE_VAL;
    if (s == "-inf") return -HUGE_VAL;
  }
  bad(where, "a number", v);
}

double finite(const json& v, const std::string& where, double lo, double hi) {
  const double d = exact(v, where);
  if (!(d >= lo && d <= hi))
    bad(where, "a number from " + study::number_text(lo) + " to " + study::number_text(hi), v);
  return d;
}

const json& array(const json& v, const std::string& where, std::size_t most) {
  if (!v.is_array()) bad(where, "a list", v);
  if (v.size() > most) bad(where, "a list of at most " + std::to_string(most) + " elements", v);
  return v;
}

}  // namespace zelbaros::cluster
