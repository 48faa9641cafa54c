// The case driver: case input, the global equilibrium loop, result files and
// the console log. The arrays of the model keep the system's names.
#pragma once

#include <string>

#include "bearing/bearing.hpp"
#include "common/arrays.hpp"
#include "textio/textio.hpp"

namespace driver {

using common::FVec;
using common::IMat;
using common::IVec;
using common::Mat;
using common::Vec;

// Degrees to radians as the data files are converted (a single-precision
// literal), and its reciprocal for turning angles back into degrees.
constexpr double kDegToRad = double(0.017453292f);
constexpr double kRadToDeg = 57.29577995691645;
// The node table writes rotations in degrees as (180*value)*this, i.e. /3.14f.
constexpr double kNodeTableDeg = 0.3184713269398179;

// Files of a case, by the channel numbers of the system.
struct Files {
  textio::Input in1;   // DAN/AANAZWA
  textio::Input in2;   // .WIR
  textio::Input in3;   // .DOK
  textio::Input in4;   // .EPP
  textio::Input in40;  // .GAF
  textio::Channel out16, out7, out8, out9, out10, out11;  // .PRZ .GAB .REA .EPK .SLD .CHI
  textio::Channel console;
  bool gaf_present = false;
};

// Everything read from the case and the arrays of the model.
struct Case {
  std::string NAZWA;  // 8 characters, blanks included
  int NE = 0, NP = 0, NQ = 0, IGAF = 0, IBELKA = 0;
  double OBR = 0.0;
  double E = 0.0, RO = 0.0, NU = 0.0;
  int NDOF = 0, NP2 = 0;
  double RELAXG = 0.0, RTOL = 0.0, ATOL = 0.0;
  int ITERGM = 0;

  IVec NKQ, NWP, NOK;
  IMat NW;
  Vec L, DZM, DWM, DZB, DWB, UG, RE, RE1, RE2, QQ, F, DISP, POMF, QF, UF;
  Mat GAMBET, EPSGAM, K, POM;
};

// Options of a run.
struct Options {
  std::string notice;  // notice line of the file headings
};

// Runs the program with its command-line arguments; returns the exit status.
int run_program(int argc, char** argv);

// The whole run in the working directory with the bearing workspace ws;
// returns the exit status 0 or 2, or ends with textio::RunEnd.
int run_case(const Options& opt, Files& files, bearing::Workspace& ws);

// Reads DAN/AANAZWA and the case files, opens every file of the case (the
// result files emptied) and obtains the arrays of the model.
void read_case(Files& files, Case& cs);

// Reads every support's bearing data file and the .GAF stiffnesses once, so
// that bad data is refused before anything is calculated.
void check_bearings(Files& files, const Case& cs, bearing::Workspace& ws);

// Headings of the result files and the console.
void write_file_heading(textio::Channel& out, const std::string& NAZWA, const std::string& ext,
                        const std::string& notice);
void write_console_heading(textio::Channel& out);
void write_closing_banner(Files& files);

// One record of the iteration map: the ITERG header and a support's map line.
void write_iterg_header(textio::Channel& out, int ITERG);
void write_map_line(textio::Channel& out, int LP, double EPS, double GAMdeg, double UFX,
                    double UFY, double UX, double UY, double QX, double QY);

// The global equilibrium loop; true when the final pass was made, false when
// the pass limit stopped the run (its message and banner written).
bool global_loop(Files& files, Case& cs, bearing::Workspace& ws);

// The result tables .PRZ, .REA, .GAB, .EPK after the final pass.
void write_results(Files& files, Case& cs);

// Puts DISP back into node order and writes the node table to .PRZ.
void ustaw(textio::Channel& out16, Vec& DISP, const IVec& NOK, const int& NDOF, const int& NP2);

// Closes the files in the order of the system.
void close_files(Files& files);

}  // namespace driver
