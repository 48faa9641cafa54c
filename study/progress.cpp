// Progress: one line on a terminal's standard error while a study runs; nothing elsewhere.
#include <unistd.h>

#include <cmath>

#include "study/study.hpp"

namespace zelbaros::study {

namespace {
constexpr double kRedrawSeconds = 0.1;  // the line is redrawn at most this often
}

Progress::Progress(std::FILE* out, std::string what, std::size_t total)
    : what_(std::move(what)), total_(total), start_(now_seconds()) {
  // Only a terminal is kept; otherwise out_ stays null, so every later draw and close returns at
  // once.
  if (out != nullptr && ::isatty(::fileno(out)) == 1) out_ = out;
  draw(true);
}

Progress::~Progress() { close(); }

void Progress::done(bool stopped) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++done_;
  if (stopped) ++stopped_;
  // The last piece forces a redraw, so the final count shows even within the redraw interval.
  draw(done_ == total_);
}

void Progress::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (out_ == nullptr) return;
  // A carriage return then erase-to-end-of-line blanks the line; nulling out_ makes a second close
  // (the destructor's) write nothing.
  std::fputs("\r\033[K", out_);
  std::fflush(out_);
  out_ = nullptr;
}

void Progress::draw(bool force) {
  if (out_ == nullptr) return;
  const double t = now_seconds() - start_;
  if (!force && last_ >= 0.0 && t - last_ < kRedrawSeconds) return;
  last_ = t;
  char left[64] = "";
  if (done_ > 0 && done_ < total_) {
    // The rate so far, applied to what remains: 3 s for 12 of 64 gives 3/12 × 52 = 13 s.
    const double rest = t / double(done_) * double(total_ - done_);
    std::snprintf(left, sizeof left, ", about %.0f s left", std::ceil(rest));
  }
  std::fprintf(out_, "\r%s %zu/%zu, %zu stopped, %.1f s%s\033[K", what_.c_str(), done_, total_,
               stopped_, t, left);
  std::fflush(out_);
}

}  // namespace zelbaros::study
