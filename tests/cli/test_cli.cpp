// The command line: every accepted form of the options, the usage errors of
// every command with their messages and status 64, and the statuses of the
// runs they start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "tests/support/case_builder.hpp"
#include "tests/support/command_line.hpp"
#include "tests/support/examples.hpp"
#include "zelbaros/version.hpp"

namespace {

using namespace zelbaros::test_support;

// True when part occurs anywhere in text; every message check below is a substring match, so a row
// may give only the distinctive end of a message.
bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every command's usage errors: the message, the hint to the command's help,
// status 64, nothing on standard output and nothing written.
TEST(CommandLine, UsageErrorsNameTheProblemAndExitWith64) {
  // One scratch directory serves every row; each row runs -C against it or against the copied
  // example, and the loop checks after every row that neither has gained results.
  ScratchDir d;
  const std::string dir = d.path().string();
  // The dynamics rows need a real case to get past parsing, so the demo_disc example is copied
  // into a "case" subdirectory; the node ranges and the name 'PRZYKLAD' in their expected messages
  // come from that example's shaft.
  const std::string c = copy_example(d, "demo_disc", "case").string();  // for dynamics
  struct Row {
    std::vector<std::string> args;
    const char* message;
  };
  // A row is expected to fail while its arguments are parsed, before any case is read. For
  // example, --jobs 0, 10000 and a 23-digit number all give the range message, while "two" and
  // "-1" give "not a whole number", so a value too large to convert is still reported as out of
  // range.
  const Row rows[] = {
      {{"--bogus"}, "zelbaros: unknown option '--bogus'"},
      {{"-x"}, "zelbaros: unknown option '-x'"},
      {{"-C"}, "zelbaros: option '-C' needs a value (missing)"},
      {{"--notice"}, "zelbaros: option '--notice' needs a value (missing)"},
      {{"-C", dir, "--notice"}, "option '--notice' needs a value (missing)"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"-C", dir, "extra"}, "unexpected argument 'extra'"},
      {{"-C", dir, "--", "-C"}, "unexpected argument '-C'"},
      {{"-C", dir, "--notice", std::string(73, 'N')},
       "the notice has 73 characters; at most 72 fit in the report headings"},
      {{"-C", dir, "--notice=Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"}, "only printable ASCII"},
      {{"-C", dir, "--notice", "tab\there"}, "only printable ASCII"},
      {{"run", "--bogus"}, "zelbaros: unknown option '--bogus'"},
      {{"-C", dir, "--search", "fast"}, "unknown search 'fast' (standard or newton)"},
      {{"-C", dir, "--search="}, "unknown search '' (standard or newton)"},
      {{"--search"}, "option '--search' needs a value (missing)"},
      // sweep and batch
      {{"sweep"}, "the speeds are missing (--speed)"},
      {{"sweep", "--speed"}, "needs a value"},
      {{"sweep", "--speed", "3000:1000:10"}, "TO is below FROM"},
      {{"sweep", "--speed", "1000", "--jobs", "0"}, "give 1 to 1024 threads"},
      {{"sweep", "--speed", "1000", "--jobs", "two"}, "not a whole number"},
      {{"sweep", "--speed", "1000", "--jobs", "10000"}, "--jobs 10000: give 1 to 1024 threads"},
      {{"sweep", "--speed", "1000", "--jobs", "99999999999999999999999"}, "give 1 to 1024 threads"},
      {{"sweep", "--speed", "1000", "extra"}, "unexpected argument 'extra'"},
      {{"sweep", "--speed=1000", "--keep=yes"}, "takes no value"},
      {{"batch"}, "no case directory given"},
      {{"batch", "--jobs", "-1", "a"}, "not a whole number"},
      {{"batch", "a", "./a/"}, "is given twice"},
      {{"batch", "--speed", "1000", "a"}, "unknown option '--speed'"},
      {{"sweep", "--speed", "1000", "--search", "fast"}, "unknown search 'fast'"},
      {{"batch", "--search", "Newton", "a"}, "unknown search 'Newton'"},
      {{"batch", "--continuation", "a"}, "unknown option '--continuation'"},
      {{"batch", "--out", "o", "--slurm", "j", "a"}, "not on a cluster"},
      {{"batch", "--out", "", "a"}, "option '--out' needs a name, not an empty one"},
      // dynamics
      {{"dynamics", "-C", c}, "the speeds are missing (--speed)"},
      {{"dynamics", "-C", c, "--speed", "3000", "--modes", "0"},
       "--modes '0' is not a number of modes"},
      {{"dynamics", "-C", c, "--speed", "3000", "--search", "fast"}, "unknown search 'fast'"},
      {{"dynamics", "-C", c, "--speed", "3000", "--unbalance", "5"}, "is not NODE:AMOUNT[:PHASE]"},
      {{"dynamics", "-C", c, "--speed", "3000", "--unbalance", "5:-1"},
       "the amount is not a number of kg m"},
      {{"dynamics", "-C", c, "--speed", "3000", "--unbalance", "x:1"}, "the node is not a node number"},
      {{"dynamics", "-C", c, "--speed", "3000", "--unbalance", "5:1:north"}, "the phase is not a number"},
      {{"dynamics", "-C", c, "--speed", "3000", "--unbalance", "14:1e-4"},
       "the shaft of 'PRZYKLAD' has nodes 1 to 13"},
      {{"dynamics", "-C", c, "--speed", "3000", "--operating", "0"}, "is not a speed above 0"},
      {{"dynamics", "-C", c, "--speed", "3000", "--range", "3000"}, "is not MIN:MAX"},
      {{"dynamics", "-C", c, "--speed", "3000", "--range", "3200:2800"}, "MIN <= MAX"},
      {{"dynamics", "-C", c, "--speed", "3000", "--range", "3200:3400"},
       "the operating speed 3000 rev/min lies outside --range 3200:3400"},
      {{"dynamics", "-C", c, "--speed", "3000", "--min-log-dec", "high"}, "is not a number"},
      {{"dynamics", "-C", c, "--speed", "3000", "--running-clearance", "5"}, "is not NODE:MICRONS"},
      {{"dynamics", "-C", c, "--speed", "3000", "--running-clearance", "5:0"},
       "the clearance is not a number of micrometres above 0"},
      {{"dynamics", "-C", c, "--speed", "3000", "--running-clearance", "14:200"},
       "running clearance at node 14: the shaft of 'PRZYKLAD' has nodes 1 to 13"},
      {{"dynamics", "-C", c, "--speed", "3000", "--tag", "a/b"}, "may hold only letters, digits"},
      {{"dynamics", "-C", c, "--speed", "3000", "--tag", ".."}, "may hold only letters, digits"},
      {{"dynamics", "-C", c, "--speed", "3000", "--tag=-x"}, "may not begin with '-'"},
      {{"dynamics", "-C", c, "--speed", "3000", "--tag", std::string(65, 't')}, "is not 1 to 64 characters"},
      {{"sweep", "-C", c, "--speed", "3000", "--tag", "x y"}, "may hold only letters, digits"},
      {{"dynamics", "-C", c, "--speed", "3000", "--unbalance", "5:1e305"},
       "unbalance at node 5: 1e+305 kg m at 3000 rev/min pulls with a force too large"},
      {{"dynamics", "-C", c, "--speed", "10,20", "--unbalance", "5:1e306"},
       "1e+306 kg m at 3000 rev/min pulls"},  // the case's own speed is analysed too
      {{"dynamics", "-C", c, "--speed", "3000", "--unbalance-grade", "G0"}, "the grade is not a number above 0"},
      {{"dynamics", "-C", c, "--speed", "3000", "--unbalance-grade", "2.5:0"}, "the node is not a node number"},
      {{"dynamics", "-C", c, "--speed", "3000", "--unbalance-api=14"}, "has nodes 1 to 13"},
      {{"dynamics", "-C", c, "--speed", "3000", "--probe", "14", "--unbalance", "5:1e-4"}, "--probe '14'"},
      {{"dynamics", "-C", c, "--speed", "3000", "--probe", "4"}, "give an unbalance too"},
      {{"dynamics", "-C", c, "--speed", "3000", "--every-node=yes"}, "takes no value"},
  };
  for (const Row& r : rows) {
    const Ran o = command(r.args);
    // The hint points to a command's own help only when the first argument is sweep, batch or
    // dynamics; rows that start with "run" or with an option expect the general hint, so {"run",
    // "--bogus"} must say "Try 'zelbaros --help'.".
    const std::string& name = r.args[0];
    const bool own_help = name == "sweep" || name == "batch" || name == "dynamics";
    // kUsageError is the status 64 that the help text below also lists.
    EXPECT_EQ(o.status, zelbaros::cli::kUsageError) << r.message;
    EXPECT_TRUE(has(o.err, r.message)) << o.err;
    EXPECT_TRUE(has(o.err, own_help ? "Try 'zelbaros " + name + " --help'." : "Try 'zelbaros --help'."))
        << o.err;
    // Usage errors go to standard error only; standard output stays empty even for the messages
    // that name the case's shaft.
    EXPECT_EQ(o.out, "") << r.message;
    EXPECT_TRUE(std::filesystem::is_empty(d.path() / "WYN")) << "a usage error touches no case";
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(c) / "WYN")) << r.message;
  }
}

TEST(CommandLine, HelpVersionAndDirectories) {
  ScratchDir d;
  // "run" is tested through "run --help", so the general help and the help reached through the run
  // command both have to list status 64.
  for (const char* h : {"--help", "-h", "run"}) {
    const Ran o = h == std::string("run") ? command({"run", "--help"}) : command({h});
    EXPECT_EQ(o.status, 0) << h;
    EXPECT_TRUE(has(o.out, "Usage: zelbaros")) << h;
    EXPECT_TRUE(has(o.out, "64 command line not understood")) << h;
  }
  // The version line is compared whole, newline included, against the version macro.
  EXPECT_EQ(command({"--version"}).out, "zelbaros " ZELBAROS_VERSION "\n");

  // A missing directory and a plain file given to -C both end with status 1 and the reason on
  // standard error.
  const Ran missing = command({"-C", (d.path() / "BRAK").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(has(missing.err, "cannot use the case directory")) << missing.err;
  EXPECT_TRUE(has(missing.err, "no such directory")) << missing.err;
  d.put("plik", "x");
  const Ran file = command({"-C", (d.path() / "plik").string()});
  EXPECT_EQ(file.status, 1);
  EXPECT_TRUE(has(file.err, "not a directory")) << file.err;

  // No case in the directory: the program's own refusal, on standard output.
  const Ran none = command({"-C", d.path().string()});
  // An empty but existing directory gets past the directory checks; the refusal then comes from
  // the case reading and goes to standard output, as the run prints it.
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, " BRAK ZBIORU DAN/AANAZWA - KANAL 1\n");
}

TEST(CommandLine, EveryFormOfTheOptionsRunsTheSameCase) {
  // The forms are built as a function of the directory because each one runs in its own fresh
  // scratch directory; forms("") is called only to count them.
  const auto forms = [](const std::string& dir) -> std::vector<std::vector<std::string>> {
    return {
        {"-C", dir, "--notice", "PROBA"},
        {"-C" + dir, "--notice=PROBA"},
        {"run", "--notice", "PROBA", "-C", dir},
        {"--directory=" + dir, "--notice", "PROBA", "--"},
        // options shared by the commands before the command's name
        {"-C", dir, "run", "--notice", "PROBA"},
        {"--directory", dir, "run", "--notice=PROBA", "-C", dir},
        // an option given again: the last value counts
        {"-C", dir + "/BRAK", "run", "--search", "newton", "--notice", "INNA", "-C", dir,
         "--search=standard", "--notice", "PROBA"},
    };
  };
  std::string first_console;
  for (std::size_t i = 0; i < forms("").size(); ++i) {
    ScratchDir d;
    // A new case is written for every form, so each run starts without results left by an earlier
    // one.
    CaseFiles c;
    c.write(d);
    const auto args = forms(d.path().string())[i];
    const Ran o = command(args);
    EXPECT_EQ(o.status, 0) << i;
    EXPECT_EQ(o.err, "") << i;
    // The notice must reach the heading of the .REA report whichever spelling passed it, so each
    // form's parsing is checked by its effect on the run.
    EXPECT_TRUE(has(d.get("WYN/MALY0001.REA"), "*     PROBA")) << i;
    if (i == 0) first_console = o.out;
    // The first form's console output is the reference; since every form runs in a different
    // directory, this also requires the console output not to depend on the directory path.
    EXPECT_EQ(o.out, first_console) << i;
  }
}

// check reads the case as a run would and computes nothing: a summary of
// every example, the run's own refusal, warnings with file and line.
TEST(CommandLine, CheckSummarisesRefusesAndWarnsWithoutWriting) {
  // Each shipped example, the text its summary must contain, and in the loop the Sommerfeld number
  // and zero warnings that every summary must show.
  struct Example {
    const char* name;
    const char* summary_part;
  };
  const Example examples[] = {
      {"demo", "Rotor: 12 Bernoulli elements, 13 nodes, length 1.2 m"},
      {"three_supports", "centre offset (0, 0.4) C, 36 divisions, preload 0.4\n"
                         "    Assembled clearance (the thinnest film of a centred journal): 0.6 C"},
      {"chain", "Case 'PRZYKLAD'"},
      {"first_pass", "Supports: 2"},
      {"pass_limit", "Supports: 3"},
  };
  for (const Example& ex : examples) {
    const std::filesystem::path dir = example_dir(ex.name);
    const Ran o = command({"check", "-C", dir.string()});
    EXPECT_EQ(o.status, 0) << ex.name << o.err;
    EXPECT_TRUE(has(o.out, ex.summary_part)) << o.out;
    EXPECT_TRUE(has(o.out, "Sommerfeld number")) << o.out;
    EXPECT_TRUE(has(o.out, "Warnings: 0")) << o.out;
  }

  // A case with probable mistakes: each warning with its file and line.
  ScratchDir d;
  CaseFiles c;
  c.material = " 2.1E11 7850. 0,3 7 7850. 0.3";
  c.write(d);
  const Ran warned = command({"check", "-C" + d.path().string()});
  EXPECT_EQ(warned.status, 0) << warned.err;
  EXPECT_TRUE(has(warned.out, "DAN/MALY0001.WIR line 12: '0,3': a comma between two digits"))
      << warned.out;
  EXPECT_TRUE(has(warned.out, "DAN/MALY0001.WIR line 12: more values on the line")) << warned.out;
  EXPECT_TRUE(std::filesystem::is_empty(d.path() / "WYN")) << "check writes nothing";

  // A refused case: the run's message, exit 1, nothing written.
  c.material = " -2.1E11 7850. 0.3";
  c.write(d);
  const Ran refused = command({"check", "-C", d.path().string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, " BLEDNE DANE: E = -2.1E+11 - KANAL 2, ZBIOR DAN/MALY0001.WIR, WIERSZ 12\n");
  EXPECT_TRUE(std::filesystem::is_empty(d.path() / "WYN"));
  const Ran run = command({"-C", d.path().string()});
  EXPECT_EQ(run.out, refused.out) << "check and run refuse alike";

  // The shared options may stand before the command's name; a command
  // without them refuses them as its own.
  const Ran before = command({"-C" + d.path().string(), "check"});
  EXPECT_EQ(before.status, refused.status);
  EXPECT_EQ(before.out, refused.out);
  const Ran batch = command({"-C", d.path().string(), "batch", "x"});
  EXPECT_EQ(batch.status, zelbaros::cli::kUsageError);
  EXPECT_TRUE(has(batch.err, "zelbaros batch: unknown option '-C'")) << batch.err;

  EXPECT_EQ(command({"check", "--bogus"}).status, zelbaros::cli::kUsageError);
  EXPECT_TRUE(has(command({"check", "--help"}).out, "Usage: zelbaros check"));
}

// check: the warnings met before a refusal are printed after it; a clearance
// not below the journal radius, which a run computes as given, is refused.
TEST(CommandLine, CheckWarnsBeforeARefusalAndRefusesAnImpossibleClearance) {
  ScratchDir d;
  CaseFiles c;
  c.material = " 2.1E11 7850. 0,3 7\n 7850. 0.3";  // and a .WIR line left without its values
  c.write(d);
  d.put("DAN/MALY0001.WIR", d.get("DAN/MALY0001.WIR").substr(0, d.get("DAN/MALY0001.WIR").find("elementy")));
  const Ran early = command({"check", "-C", d.path().string()});
  EXPECT_EQ(early.status, 1);
  // The refusal is printed first, then the count of warnings gathered before it, then the warnings
  // themselves.
  EXPECT_TRUE(has(early.out, " KONIEC ZBIORU PRZY ODCZYCIE - KANAL 2, ZBIOR DAN/MALY0001.WIR, WIERSZ 13\n"
                             "Warnings before the refusal: 2\n"
                             "  DAN/MALY0001.WIR line 12: '0,3'"))
      << early.out;

  CaseFiles wide;
  // C = 0.06 m is not below the journal radius of 0.05 m; check refuses this case, naming the .II1
  // line.
  wide.bearing.C = 0.06;
  wide.write(d);
  const Ran o = command({"check", "-C", d.path().string()});
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(has(o.out, "Refused: DAN/MALY0001.II1 line 10: C = 0.06 m is not below the journal "
                         "radius D/2 = 0.05 m"))
      << o.out;
  EXPECT_TRUE(std::filesystem::is_empty(d.path() / "WYN"));
}

// --quiet: the closing line, or the message that stopped or refused the run,
// and nothing of the map; the same exit status and the same files.
TEST(CommandLine, QuietPrintsOnlyTheClosingLineAndTheStopMessage) {
  struct Row {
    const char* what;
    // change runs both before and after write: before it to alter the CaseFiles fields, after it
    // to overwrite a file that write produces, as the pass-limit row does with the .DOK file.
    void (*change)(CaseFiles&, const ScratchDir&);
    int status;
    std::vector<std::string> lines;  // what the quiet run prints
    std::vector<std::string> options = {};
    // With prefixes set, each entry must begin a printed line, in the given order, rather than
    // equal one.
    bool prefixes = false;  // `lines` are the beginnings of the lines
  };
  const std::string banner =
      "**          OBLICZENIA ZAKONCZONO POPRAWNIE   ----  PROG. ZELBAROS             *";
  // Statuses 0, 2, 2, 1 and 2: a finished run, two stops, a refusal and a Newton stop. The
  // pass-limit run also prints the closing banner after its stop, so both lines are expected.
  const Row rows[] = {
      {"finished", [](CaseFiles&, const ScratchDir&) {}, 0, {banner}},
      {"attitude limit", [](CaseFiles& c, const ScratchDir&) { c.bearing.ITGMAX = 1; }, 2,
       {"     OBLICZENIA PRZERWANO ITG.GT.ITGMAX - IZOMES NR POD.=  1"}},
      {"pass limit", [](CaseFiles&, const ScratchDir& d) {
         d.put("DAN/MALY0001.DOK", nine_lines("dok") + " 0.8 0. 0. 1\n"); }, 2,
       {"      OBLICZENIA PRZERWANO  ITERG > ITERGM ", banner}},  // the record ends in a blank
      {"refused", [](CaseFiles& c, const ScratchDir&) { c.material = " -2.1E11 7850. 0.3"; }, 1,
       {" BLEDNE DANE: E = -2.1E+11 - KANAL 2, ZBIOR DAN/MALY0001.WIR, WIERSZ 12"}},
      // A Newton search without equilibrium: the stop and every line of its advice.
      {"no equilibrium", [](CaseFiles& c, const ScratchDir&) { c.head = " 4  2  0  0  0  0.3"; }, 2,
       {"     OBLICZENIA PRZERWANO - BRAK ZBIEZNOSCI METODY NEWTONA - IZOMES NR POD.= 1 RESZTA=",
        "      LOAD ", "      LEAST RESIDUAL ", "      CAPACITY ALONG THE LOAD ", "      CHANGE THE LOAD ",
        "      THE NEWTON STEPS FROM THE START "},
       {"--search", "newton"}, true},
  };
  for (const Row& r : rows) {
    std::string sld[2];
    // Each row runs twice in fresh directories, first without and then with --quiet, so the two
    // runs' exit status and .SLD file can be compared.
    for (int quiet = 0; quiet < 2; ++quiet) {
      ScratchDir d;
      CaseFiles c;
      r.change(c, d);
      c.write(d);
      r.change(c, d);  // after write: a file the case writes anew
      std::vector<std::string> args = {"-C", d.path().string()};
      if (quiet) args.insert(args.begin(), "--quiet");
      args.insert(args.end(), r.options.begin(), r.options.end());
      const Ran o = command(args);
      EXPECT_EQ(o.status, r.status) << r.what;
      if (std::filesystem::exists(d.path() / "WYN/MALY0001.SLD")) sld[quiet] = d.get("WYN/MALY0001.SLD");
      if (!quiet) {
        // In the full run, a whole expected line must be followed by a newline, and a prefix must
        // follow a newline; this anchors each one at a line end or a line start.
        for (const std::string& l : r.lines)
          EXPECT_TRUE(has(o.out, r.prefixes ? "\n" + l : l + "\n")) << r.what << o.out;
        continue;
      }
      if (!r.prefixes) {
        // Without prefixes the quiet output must equal the expected lines exactly, each ended by a
        // newline.
        std::string expected;
        for (const std::string& l : r.lines) expected += l + "\n";
        EXPECT_EQ(o.out, expected) << r.what;
        continue;
      }
      std::vector<std::string> printed;
      // The output is split at newlines; a final newline adds no empty line, because the loop ends
      // when a reaches the size.
      for (std::size_t a = 0, e; a < o.out.size(); a = e + 1) {
        e = o.out.find('\n', a);
        if (e == std::string::npos) e = o.out.size();
        printed.push_back(o.out.substr(a, e - a));
      }
      // at only moves forward, so the expected prefixes have to appear in the given order among
      // the printed lines.
      std::size_t at = 0;  // each expected line in turn, among the printed ones
      for (const std::string& l : r.lines) {
        while (at < printed.size() && !printed[at].starts_with(l)) ++at;
        EXPECT_LT(at, printed.size()) << r.what << ": no line '" << l << "' in\n" << o.out;
      }
      // At most two lines beyond the expected ones are allowed, which leaves no room for map lines
      // in the quiet Newton output.
      EXPECT_LE(printed.size(), r.lines.size() + 2) << r.what << ": no map\n" << o.out;
    }
    // --quiet changes only the console: the .SLD file is the same, or absent, in both runs.
    EXPECT_EQ(sld[0], sld[1]) << r.what;
  }
}

}  // namespace
