// Fixed-format text records: output channels, the record writer and the
// free-format data reader, and the exception that ends a run.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelbaros/output.hpp"

namespace zelbaros::textio {

namespace detail {
struct LayoutCache;
}

// Thrown when an input file is refused: missing, unreadable, ended too early
// or holding a value that the model cannot take. `message` is the report as
// the program prints it (without the leading blank of the record).
struct Refused {
  explicit Refused(std::string m, std::string f = {}, int l = 0)
      : message(std::move(m)), file(std::move(f)), line(l) {}
  std::string message;
  std::string file;  // the file as the message names it (DAN/NAZWA.WIR), or empty
  int line = 0;      // its line, or 0 when the refusal is not of a line
};

// An output channel: the console (standard output), a file, or memory (tests).
// Written record by record; every record ends with '\n'. A file is written to
// a temporary beside it and stands under its name only once committed
// (file()); closed before that, it leaves what stood there as it was.
class Channel {
 public:
  Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  ~Channel();

  void open_console();                 // standard output
  void open_stream(std::FILE* stream);  // a stream of the caller's, flushed but never closed
  // Starts the file that will replace what stands under `path` once
  // committed (a link there is never followed). False when it cannot be
  // made; error() then says why, as it does for a write that failed.
  [[nodiscard]] bool open_file(const std::string& path);
  const std::string& error() const { return file_.error(); }
  output::File& file() { return file_; }
  void open_memory();  // records are kept in text(); for tests

  void record(std::string_view line);  // appends one record
  void rewind();                       // what follows replaces everything written before
  void close();  // a file not committed is discarded
  bool is_open() const { return kind_ != Kind::Closed; }
  const std::string& text() const { return mem_; }  // memory channel contents
  const std::string& path() const { return path_; }
  detail::LayoutCache& layouts();  // the layouts written to this channel, parsed

 private:
  enum class Kind { Closed, Console, File, Memory };
  Kind kind_ = Kind::Closed;
  std::FILE* f_ = nullptr;
  std::string path_;
  std::string mem_;
  output::File file_;
  std::unique_ptr<detail::LayoutCache> layouts_;
};

// One value of a write: an integer, a real or a text.
struct Item {
  enum class Kind { Int, Real, Text } kind;
  int i = 0;
  double d = 0.0;
  std::string_view s;
  Item(int v) : kind(Kind::Int), i(v) {}
  Item(double v) : kind(Kind::Real), d(v) {}
  Item(std::string_view v) : kind(Kind::Text), s(v) {}
  Item(const char* v) : kind(Kind::Text), s(v) {}
  Item(const std::string& v) : kind(Kind::Text), s(v) {}
};

// Renders a layout in the system's notation, e.g.
//   R"(2X,"LP=",I2,4X,"EPS=",F6.4)"
// into its records (without line ends).
std::vector<std::string> render(std::string_view layout, std::span<const Item> items);
std::vector<std::string> render(std::string_view layout, std::initializer_list<Item> items);

// Writes the records of a layout to a channel.
void write(Channel& out, std::string_view layout, std::initializer_list<Item> items);
void write(Channel& out, std::string_view layout, std::span<const Item> items);

// Writes the records of a layout to each channel in turn, in the order given
// (a message that goes to the console and then to .SLD); a null channel is
// skipped. The layout is rendered once.
void write_each(std::initializer_list<Channel*> outs, std::string_view layout,
                std::initializer_list<Item> items);
void write_each(std::initializer_list<Channel*> outs, std::string_view layout,
                std::span<const Item> items);

// The free-format output record: one blank followed by the text.
void write_text(Channel& out, std::string_view text);

// An input channel: a text file read line by line, numbered as the system
// numbers its streams (2 .WIR, 5 bearing data, ...).
class Input {
 public:
  // Opens the file at `path`; `shown` is the name that reports give it (the
  // path relative to the case directory). False when it cannot be opened.
  [[nodiscard]] bool open(const std::string& path, int unit, const std::string& shown);
  // After a failed open: something stands under the path, but not a regular file.
  bool not_regular() const { return not_regular_; }
  void close();
  void rewind();  // the next read starts again at line 1
  bool is_open() const { return open_; }
  int unit() const { return unit_; }
  const std::string& path() const { return path_; }
  int line() const { return line_; }  // number of the last line consumed (0 before any)
  // "KANAL <unit>, ZBIOR <path>, WIERSZ <line>": where a report points.
  std::string where() const;
  std::string where(int line) const;  // the same for another line

  // Low-level access for the reads below.
  bool next_line(std::string_view& out);  // false at end of file
  // True when no unread line holds anything but blanks and tabs (a file of
  // groups up to its end: nothing more to read).
  bool only_blank_lines_left() const;

  // What the reads met that the format accepts but that is probably a
  // mistake (a comma between digits, values left over on a line), with the
  // number of the line; for the case check.
  struct Note {
    int line;
    std::string text;
    bool impossible = false;  // a value no real machine has: the case check refuses it
  };
  void note(std::string text, bool impossible = false) {
    notes_.push_back({line_, std::move(text), impossible});
  }
  const std::vector<Note>& notes() const { return notes_; }

  // A number written with a decimal comma ("0,018") in the data group read
  // last: a refusal of that group names it, since the comma has split it in
  // two and moved every later value of the group by one place.
  struct DecimalComma {
    int line = 0;       // 0: the group held none
    std::string text;   // the number as written, commas included
  };
  const DecimalComma& decimal_comma() const { return comma_; }
  void set_decimal_comma(DecimalComma c) { comma_ = std::move(c); }

 private:
  bool open_ = false;
  int unit_ = 0;
  std::string path_;
  std::string data_;
  std::size_t pos_ = 0;
  int line_ = 0;
  std::vector<Note> notes_;
  DecimalComma comma_;
  bool not_regular_ = false;
};

// A target of a free-format read; a null value leaves it unchanged.
struct Target {
  int* i = nullptr;
  double* d = nullptr;
  Target(int& v) : i(&v) {}
  Target(double& v) : d(&v) {}
};

// Text read: the next line, cut or blank-padded to n characters.
// End of file is refused.
std::string read_text(Input& in, std::size_t n = 80);
// Text reads of k lines whose contents are ignored.
void skip_lines(Input& in, int k);

// Free-format read of one data group into the targets, in order.
void read_targets(Input& in, std::span<const Target> targets);
template <class... T>
void read(Input& in, T&... targets) {
  const Target list[] = {Target(targets)...};
  read_targets(in, std::span<const Target>(list, sizeof...(T)));
}

// Refuses bad data of an input file with the message
//   "BLEDNE DANE: <what> = <value> - KANAL <unit>, ZBIOR <path>, WIERSZ <line>"
// (line = the last line consumed). When the data group read last holds a
// number with a decimal comma, that number is the cause and is named instead:
//   "BLEDNA WARTOSC '0,018' PRZY ODCZYCIE - KANAL <unit>, ZBIOR <path>, WIERSZ <its line>".
[[noreturn]] void refuse(const Input& in, std::string_view what, std::string_view value);
[[noreturn]] void refuse(const Input& in, std::string_view what, int value);
[[noreturn]] void refuse(const Input& in, std::string_view what, double value);

// A real as the refusals show it (%.10G).
std::string shown(double value);

}  // namespace zelbaros::textio
