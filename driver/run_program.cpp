// run_program: the command line. With no option the case of the working
// directory is computed; -C DIR computes the case in DIR; --notice TEXT sets
// the notice line of the file headings. Returns the exit status: 0 results
// written, 1 data refused or unreadable, 2 calculation stopped.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "driver/driver.hpp"

namespace driver {

namespace {

constexpr const char* kUsage =
    "Uzycie: zelbaros [-C KATALOG] [--notice TEKST] [--help] [--version]\n"
    "\n"
    "Oblicza przypadek wskazany w DAN/AANAZWA katalogu roboczego (lub KATALOG):\n"
    "rownowage statyczna wirnika w lozyskach hydrodynamicznych. Dane: DAN/,\n"
    "wyniki: WYN/ (.PRZ .REA .GAB .EPK .SLD .CHI), mapka iteracji na konsoli.\n"
    "\n"
    "  -C KATALOG       katalog roboczy przypadku\n"
    "  --notice TEKST   tekst wiersza uwagi w naglowkach zbiorow wynikowych\n"
    "  --help           ten opis\n"
    "  --version        wersja programu\n"
    "\n"
    "Kod wyjscia: 0 wyniki zapisane, 1 bledne dane, 2 obliczenia przerwane.\n";

}  // namespace

int run_program(int argc, char** argv) {
  zelbaros::ReportOptions opt;
  std::string dir;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::fputs("zelbaros 1.0.0\n", stdout);
      return 0;
    }
    if ((arg == "-C" || arg == "--notice") && a + 1 < argc) {
      (arg == "-C" ? dir : opt.notice) = argv[++a];
      continue;
    }
    std::fprintf(stderr, "zelbaros: NIEZNANA OPCJA '%s'\n%s", arg.c_str(), kUsage);
    return 1;
  }
  // The directory must be one that the program could enter.
  if (!dir.empty() && (!std::filesystem::is_directory(dir) || ::access(dir.c_str(), X_OK) != 0)) {
    std::fprintf(stderr, "zelbaros: NIE MOZNA PRZEJSC DO KATALOGU '%s'\n", dir.c_str());
    return 1;
  }
  opt.console = stdout;
  return static_cast<int>(zelbaros::write_reports(dir.empty() ? "." : dir, opt));
}

}  // namespace driver
