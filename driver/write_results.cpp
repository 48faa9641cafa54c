// write_results: the result tables after the final pass, each with its
// heading: node displacements and rotations (.PRZ), support reactions
// (.REA), film coefficients (.GAB) and final journal positions (.EPK).
#include <cmath>
#include <string>

#include "driver/driver.hpp"

namespace zelbaros::driver {

namespace {

// The node table: the header with its printer control characters (carriage
// returns, ESC S 1 and ESC T around the subscript axis letters), then one
// record per node with the x and y displacements [m] and rotations [degrees,
// by 180/3.14].
void write_node_table(textio::Channel& out16, const std::vector<zelbaros::NodeResult>& nodes) {
  const char CR[] = "\r", ESC[] = "\x1b";
  textio::write(
      out16,
      R"(9X,"PRZEMIESZCZENIA I OBROTY WEZLOW",A1,35X,", /"//1X,"Nr wezla",2X,"u",10X,"Fi",10X,"u",10X,"Fi",A1,4X,", /",3A1,4X,"X",11X,"X",10X,"Y",11X,"Y",2A1/9X,"[m]",9X,"[st]",7X,"[m]",8X,"[st]"/)",
      {CR, CR, ESC, "S", "1", ESC, "T"});
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const zelbaros::NodeResult& n = nodes[i];
    textio::write(out16, R"(I4,4(F11.6))",
                  {static_cast<int>(i) + 1, n.UX, (180 * n.FX) * kNodeTableDeg, n.UY,
                   (180 * n.FY) * kNodeTableDeg});
  }
}

}  // namespace

void write_results(Files& files, const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                   const std::string& notice) {
  write_file_heading(files.out16, data.NAZWA, ".PRZ", notice);
  write_file_heading(files.out8, data.NAZWA, ".REA", notice);
  write_file_heading(files.out7, data.NAZWA, ".GAB", notice);
  write_file_heading(files.out9, data.NAZWA, ".EPK", notice);

  // .PRZ: beam type, then the node table in node order.
  textio::write_text(files.out16, data.IBELKA == 1 ? " BELKA TIMOSHENKI  " : " BELKA BERNOULIEGO ");
  write_node_table(files.out16, r.nodes);

  // .REA: the reactions from which the final bearing loads were taken.
  for (const auto& q : r.reactions) textio::write(files.out8, R"(5X,2(E11.5,2X))", {q[0], q[1]});

  // .GAB: GAM11, GAM12, GAM21, GAM22, BETA11, BETA12, BETA21, BETA22.
  for (const zelbaros::BearingResult& b : r.bearings)
    textio::write(files.out7, R"(8(E9.3,1X))",
                  {b.K[0], b.K[1], b.K[2], b.K[3], b.B[0], b.B[1], b.B[2], b.B[3]});

  // .EPK: final positions, in the layout of an .EPP file, so that it can be
  // read back as one. An angle too wide for its field (below -99.9995 or from
  // 999.9995 degrees on) is written as the same direction reduced by whole
  // turns into [0, 360); every other angle as it is.
  for (const zelbaros::BearingResult& b : r.bearings)
    textio::write(files.out9, R"(6X,F7.5,5X,F7.3)",
                  {b.EPS, angle_for_field("F7.3", b.GAM * kRadToDeg)});
}

double angle_for_field(std::string_view format, double degrees) {
  if (textio::render(format, {degrees}).front().find('*') == std::string::npos) return degrees;
  return degrees - 360.0 * std::floor(degrees / 360.0);
}

}  // namespace zelbaros::driver
