// run_case: the stages of one run, in order.
#include "driver/driver.hpp"

namespace driver {

int run_case(const Options& opt, Files& files, bearing::Workspace& ws) {
  Case cs;
  ws.io = textio::Streams{&files.console, &files.out10, &files.out11};

  // 1. Case input: name, files, model arrays; every bearing file checked.
  read_case(files, cs);
  check_bearings(files, cs, ws);

  // 2. Headings of the iteration map and of the characteristics.
  write_file_heading(files.out10, cs.NAZWA, ".SLD", opt.notice);
  write_file_heading(files.out11, cs.NAZWA, ".CHI", opt.notice);

  // 3. The global equilibrium loop.
  if (!global_loop(files, cs, ws)) return 2;

  // 4. Result tables and the closing banner.
  write_file_heading(files.out16, cs.NAZWA, ".PRZ", opt.notice);
  write_file_heading(files.out8, cs.NAZWA, ".REA", opt.notice);
  write_file_heading(files.out7, cs.NAZWA, ".GAB", opt.notice);
  write_file_heading(files.out9, cs.NAZWA, ".EPK", opt.notice);
  write_results(files, cs);
  write_closing_banner(files);
  return 0;
}

}  // namespace driver
