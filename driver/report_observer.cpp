// ReportObserver: the live records of a run in the fixed-format reports: the
// headings of .SLD and .CHI, the iteration map of the global loop and of the
// bearing searches, the warnings of the film and the pressure solver, the
// .CHI lines of the final pass and the stop messages, on the console and in
// .SLD in the order the program has always written them.
#include "driver/driver.hpp"

namespace zelbaros::driver {

namespace {
// The record of a run with the Newton search (new text: English).
constexpr std::string_view kNewtonRecord =
    R"r(/5X,"BEARING SEARCH: NEWTON (DAMPED NEWTON ITERATION ON THE JOURNAL CENTRE)")r";
}  // namespace

void ReportObserver::started(const zelbaros::CaseData& data) {
  write_file_heading(f_.out10, data.NAZWA, ".SLD", notice_);
  write_file_heading(f_.out11, data.NAZWA, ".CHI", notice_);
}

// The initial block: the console heading, then the block on the console and .SLD.
void ReportObserver::initial(const zelbaros::Pass& pass) {
  write_console_heading(f_.console);
  if (newton_) textio::write(f_.console, kNewtonRecord, {});
  for (textio::Channel* out : {&f_.console, &f_.out10}) {
    write_iterg_header(*out, pass.ITERG);
    for (std::size_t s = 0; s < pass.supports.size(); ++s)
      write_map_line(*out, static_cast<int>(s) + 1, pass.supports[s]);
  }
}

// The block of a pass: .SLD first, then the console.
void ReportObserver::pass_done(const zelbaros::Pass& pass) {
  for (textio::Channel* out : {&f_.out10, &f_.console}) {
    write_iterg_header(*out, pass.ITERG);
    for (std::size_t s = 0; s < pass.supports.size(); ++s)
      write_map_line(*out, static_cast<int>(s) + 1, pass.supports[s]);
  }
}

// What follows in .SLD replaces everything before; with the Newton search the
// restarted map says again which search it shows.
void ReportObserver::pass_unconverged(int /*ITERG*/) {
  f_.out10.rewind();
  if (newton_) textio::write(f_.out10, kNewtonRecord, {});
}

// The Newton search says so at the start of .SLD (after its heading) and of
// the console (after its heading, in initial); the standard search writes nothing.
void ReportObserver::search_used(zelbaros::Search search) {
  newton_ = search == zelbaros::Search::Newton;
  if (newton_) textio::write(f_.out10, kNewtonRecord, {});
}

void ReportObserver::search_started(int support) {
  textio::write_each({&f_.console, &f_.out10},
                     R"(//15X,"MAPKA ITERACJI W PROC. IZOMES - NR PODPORY =",I2/)", {support});
}

void ReportObserver::search_step(const zelbaros::SearchStep& s) {
  textio::write_each(
      {&f_.console, &f_.out10},
      R"(2X,"ISO=",I3,1X,"ITG=",I3,1X,"FI=",F6.2,1X,"EPS=",F6.4,1X,"GAM=",F6.2,1X,"WX=",E10.4,1X,"WY=",E10.4)",
      {s.ISO, s.ITG, s.FI, s.EPS, s.GAM, s.WX, s.WY});
}

void ReportObserver::film_floor() {
  textio::write_each({&f_.out10, &f_.console}, R"(//15X," UWAGA :  H(I) .LE. HMIN "//)", {});
}

// Newton search: a pass before the final one without an equilibrium for a bearing.
void ReportObserver::no_equilibrium(int support, double residual) {
  textio::write_each(
      {&f_.out10, &f_.console},
      R"(//15X," UWAGA :  BRAK ROWNOWAGI POWYZEJ HLIM - NR PODPORY =",I2,1X,"RESZTA=",E10.4," N"//)",
      {support, residual});
}

void ReportObserver::pressure_retry(int IOMEG) {
  textio::write_each({&f_.console, &f_.out10}, R"(30X,"UWAGA - IP=IMAX -- SOR, IOMEG= ",I1)",
                     {IOMEG});
}

// The angles as .EPK gives them: as they are where they fit their fields,
// else by whole turns into [0, 360).
void ReportObserver::characteristics(int /*support*/, const zelbaros::Characteristics& c) {
  textio::write(f_.out11, R"(2X,F6.4,5X,F6.2,5X,F6.2,5X,E9.4,2X,E9.4,2X,E9.4,4X,E9.4)",
                {c.EPS, angle_for_field("F6.2", c.GAM), angle_for_field("F6.2", c.FI), c.GM, c.QC,
                 c.PMAX, c.HMIN});
}

// The stop message on the console, then in .SLD. The pass limit ends like a
// run: the closing banner follows. Storage and internal faults reach the
// console only.
void ReportObserver::stopped(const zelbaros::Stop& stop) {
  const StopKindRow& row = stop_kind(stop.kind);
  textio::Channel* map = row.channels == StopChannels::ConsoleAndMap ? &f_.out10 : nullptr;
  if (row.layout.empty()) {
    // A text record; its copy in the map ends in a blank, as it always has.
    textio::write_text(f_.console, stop.message);
    if (map != nullptr) textio::write_text(*map, stop.message + " ");
    return;
  }
  const std::vector<textio::Item> args = stop_arguments(stop);
  textio::write_each({&f_.console, map}, row.layout, args);
  if (stop.kind == zelbaros::StopKind::NewtonNoConvergence) {
    // What to change, in English, line by line.
    for (std::size_t a = 0, b; a < stop.advice.size(); a = b + 1) {
      b = stop.advice.find('\n', a);
      if (b == std::string::npos) b = stop.advice.size();
      for (textio::Channel* out : {&f_.console, map})
        if (out != nullptr) textio::write_text(*out, "     " + stop.advice.substr(a, b - a));
    }
    if (!stop.advice.empty())
      for (textio::Channel* out : {&f_.console, map})
        if (out != nullptr) textio::write_text(*out, "");
  }
  if (stop.kind == zelbaros::StopKind::PassLimit) write_closing_banner(f_);
}

}  // namespace zelbaros::driver
