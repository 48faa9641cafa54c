// read_bearing (public): one bearing data file read alone, for a bearing
// without a rotor, with the refusals and notes of the case reader.
#include <new>

#include "driver/driver.hpp"

zelbaros::BearingRead zelbaros::read_bearing(const std::filesystem::path& file) {
  BearingRead out;
  const std::string shown = file.string();
  textio::Input in;
  try {
    if (!in.open(shown, 5, shown)) {
      if (in.not_regular())
        throw textio::Refused{"ZBIOR " + shown + " NIE JEST ZWYKLYM PLIKIEM - KANAL 5", shown};
      throw textio::Refused{"BRAK ZBIORU " + shown + " - KANAL 5", shown};
    }
    // The scales are checked at 1 rev/min here; solve_bearing checks them at
    // the speed it is given.
    bearing::read_bearing(in, out.data, 1.0, nullptr);
  } catch (const textio::Refused& r) {
    out.read = false;
    out.refusal = r.message;
    out.refusal_file = r.file;
    out.refusal_line = r.line;
  } catch (const std::bad_alloc&) {
    out.read = false;
    out.refusal = "BRAK PAMIECI - OBLICZENIA PRZERWANO";
  }
  if (in.is_open())
    for (const textio::Input::Note& n : in.notes())
      out.warnings.push_back({in.path(), n.line, n.text, n.impossible});
  return out;
}
