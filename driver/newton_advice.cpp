// newton_advice: the English lines after a stop of the Newton search.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "driver/driver.hpp"

namespace zelbaros::driver {

namespace {

// Output longer than 199 characters is truncated by vsnprintf, and the buffer stays terminated;
// every piece returned ends with a newline so that the pieces concatenate into lines.
[[gnu::format(printf, 1, 2)]] std::string line(const char* format, ...) {
  char buf[200];
  std::va_list a;
  va_start(a, format);
  std::vsnprintf(buf, sizeof buf, format, a);
  va_end(a);
  return std::string(buf) + "\n";
}

}  // namespace

// The load line always comes first. Without an admissible position the advice stops after the HLIM
// line; otherwise it gives the least-residual point, the capacity, a groove remark, a verdict on
// halving HLIM and the closing advice.
std::string newton_advice(const zelbaros::Stop& stop) {
  const zelbaros::NoEquilibrium& d = stop.newton;
  std::string s = line("LOAD %.1f N TOWARDS %.1f DEG (ANGLES FROM X TOWARDS Y)", d.W, d.direction);
  if (!d.admissible) {
    s += line("NO JOURNAL POSITION KEEPS EVERY FILM NODE ABOVE HLIM = %.3E M: HLIM MUST LIE WELL "
              "BELOW THE CLEARANCE",
              d.HLIM);
    return s;
  }
  s += line("LEAST RESIDUAL WITH THE FILM ABOVE HLIM AT EPS %.4f, GAM %.2f DEG: %s", d.EPS, d.GAM,
            d.on_edge ? "THE JOURNAL SITS ON THE HLIM EDGE" : "INSIDE, OFF THE HLIM EDGE");
  s += line("CAPACITY ALONG THE LOAD WITH THE FILM ABOVE HLIM = %.3E M: %.1f N", d.HLIM,
            d.capacity);
  // Only groove values 1 and 2 add a line; any other value adds none.
  if (d.groove == 1)
    s += line("THE LOAD POINTS INTO THE GROOVE BETWEEN LOBES %d AND %d", d.lobe_before,
              d.lobe_after);
  if (d.groove == 2) s += line("THE LOAD POINTS AT THE OPEN SIDE OF THE ARC");
  // Example with capacity 1000 N and a load of 1500 N: a lower_capacity of 1500 N or more means
  // the load is carried, 1011 N counts as a rise (above 1010), and 1005 N is treated as no rise,
  // since gains under 1% are ignored.
  if (d.lower_capacity >= d.W) {
    s += line("WITH HLIM HALVED (%.3E M) THE FILM CARRIES THE LOAD: LOWER HLIM IF SUCH A FILM IS "
              "ACCEPTABLE",
              d.lower_HLIM);
  } else if (d.lower_capacity > 1.01 * d.capacity) {
    s += line("HLIM HALVED (%.3E M) RAISES THE CAPACITY TO %.1f N, STILL BELOW THE LOAD",
              d.lower_HLIM, d.lower_capacity);
  } else {
    s += line("HLIM HALVED (%.3E M) DOES NOT RAISE THE CAPACITY (%.1f N): LOWERING HLIM DOES NOT "
              "HELP",
              d.lower_HLIM, d.lower_capacity);
  }
  s += line("CHANGE THE LOAD ON THIS SUPPORT (SIZE OR DIRECTION) OR THE BEARING (D, LB, C, ETA, "
            "LOBES) OR THE SPEED");
  s += line("THE NEWTON STEPS FROM THE START ENDED %s; NO LATER ATTEMPT FOUND AN EQUILIBRIUM",
            newton_ending(d.ending).phrase);
  return s;
}

}  // namespace zelbaros::driver
