// figures: the figures and tables of the page, each an HTML fragment.
#pragma once

#include <string>
#include <vector>

#include "zelbaros/zelbaros.hpp"

namespace report {

// Axial position of every node [m], node 1 at 0.
std::vector<double> node_positions(const zelbaros::CaseData& data);

std::string figure_rotor(const zelbaros::CaseData& data);
std::string figure_deflection(const zelbaros::CaseData& data, const zelbaros::RunResult& r);
std::string figure_convergence(const zelbaros::CaseData& data, const zelbaros::RunResult& r);
// Support s (1-based) of a finished run.
std::string figure_bore(const zelbaros::CaseData& data, const zelbaros::RunResult& r, int s);
std::string figure_pressure_map(const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                                int s);
std::string figure_pressure_profile(const zelbaros::CaseData& data, const zelbaros::RunResult& r,
                                    int s);
// The iteration map: every block's journal positions and reactions.
std::string pass_table(const zelbaros::RunResult& r);
// Reactions, journal positions, coefficients and characteristics.
std::string results_tables(const zelbaros::CaseData& data, const zelbaros::RunResult& r);

}  // namespace report
