// node_positions: the axial coordinate of each node along the shaft.
#include "report/figures.hpp"

namespace report {

std::vector<double> node_positions(const zelbaros::CaseData& data) {
  std::vector<double> x{0.0};
  for (const zelbaros::Element& e : data.elements) x.push_back(x.back() + e.L);
  return x;
}

}  // namespace report
