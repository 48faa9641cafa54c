// Refusal of bad input data, in the system's message style.
#include <cstdio>
#include <string>

#include "textio/textio.hpp"

namespace textio {

namespace {
Channel* g_report = nullptr;  // the run's console; set once by the driver
}

void set_report_channel(Channel* console) { g_report = console; }

Channel* report_channel() {
  if (g_report == nullptr) {
    static Channel fallback;
    if (!fallback.is_open()) fallback.open_console();
    return &fallback;
  }
  return g_report;
}

void refuse(const Input& in, std::string_view what, std::string_view value) {
  std::string m = "BLEDNE DANE: ";
  m.append(what);
  m.append(" = ");
  m.append(value);
  m.append(" - ");
  m.append(in.where());
  write_text(*report_channel(), m);
  throw RunEnd{1};
}

void refuse(const Input& in, std::string_view what, int value) {
  refuse(in, what, std::to_string(value));
}

void refuse(const Input& in, std::string_view what, double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10G", value);
  refuse(in, what, std::string_view(buf));
}

}  // namespace textio
