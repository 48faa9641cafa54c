// run_program: the command line. With no option the case of the working
// directory is computed; -C DIR runs in DIR; --notice TEXT sets the notice
// line of the file headings. Catches the run-ending exception, closes every
// file (each keeps what it received) and returns the exit status:
// 0 results written, 1 data refused or unreadable, 2 calculation stopped.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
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
  Options opt;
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
  if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "zelbaros: NIE MOZNA PRZEJSC DO KATALOGU '%s'\n", dir.c_str());
    return 1;
  }

  Files files;
  files.console.open_console();
  textio::set_report_channel(&files.console);
  int status = 0;
  bearing::Workspace ws;
  try {
    status = run_case(opt, files, ws);
  } catch (const textio::RunEnd& end) {
    status = end.status;
  } catch (const std::bad_alloc&) {
    textio::write_text(files.console, "BRAK PAMIECI - OBLICZENIA PRZERWANO");
    status = 1;
  } catch (const std::exception& e) {
    textio::write_text(files.console, std::string("BLAD WEWNETRZNY: ") + e.what());
    status = 2;
  }
  close_files(files);
  textio::set_report_channel(nullptr);
  return status;
}

}  // namespace driver
