// 1-based arrays of the model, column-major like the system describes them.
//
// Array1/Array2 own heap storage sized at run time (the arrays of the model);
// FVec/FMat are fixed-size (element buffers, segment tables, the bearing grid).
// Every index reads as in the system's description: V(i), M(i, j), both from 1.
// Bounds are checked in debug builds only.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace zelbaros::common {

// Run-time sized vector, indices 1..n. Storage comes from calloc so that a
// large array costs nothing until it is touched; a failed request throws
// std::bad_alloc, which ends the run with Status::OutOfMemory.
template <class T>
class Array1 {
 public:
  Array1() = default;
  explicit Array1(std::size_t n) { resize(n); }
  Array1(const Array1&) = delete;
  Array1& operator=(const Array1&) = delete;
  Array1(Array1&& o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr; o.n_ = 0; }
  Array1& operator=(Array1&& o) noexcept {
    if (this != &o) { std::free(p_); p_ = o.p_; n_ = o.n_; o.p_ = nullptr; o.n_ = 0; }
    return *this;
  }
  ~Array1() { std::free(p_); }

  // Obtains n zeroed entries (at least one byte, so that n = 0 is valid).
  void resize(std::size_t n) {
    std::free(p_);
    p_ = nullptr;
    n_ = 0;
    void* q = std::calloc(n == 0 ? 1 : n, sizeof(T));
    if (q == nullptr) throw std::bad_alloc();
    p_ = static_cast<T*>(q);
    n_ = n;
  }
  T& operator()(std::ptrdiff_t i) {
    assert(i >= 1 && static_cast<std::size_t>(i) <= n_);
    return p_[i - 1];
  }
  const T& operator()(std::ptrdiff_t i) const {
    assert(i >= 1 && static_cast<std::size_t>(i) <= n_);
    return p_[i - 1];
  }
  std::size_t size() const { return n_; }
  T* data() { return p_; }
  const T* data() const { return p_; }

 private:
  T* p_ = nullptr;
  std::size_t n_ = 0;
};

// Run-time sized matrix (rows x cols), column-major, leading dimension = rows.
template <class T>
class Array2 {
 public:
  Array2() = default;
  Array2(std::size_t rows, std::size_t cols) { resize(rows, cols); }
  void resize(std::size_t rows, std::size_t cols) {
    if (cols != 0 && rows > static_cast<std::size_t>(-1) / sizeof(T) / cols) throw std::bad_alloc();
    a_.resize(rows * cols);
    rows_ = rows;
    cols_ = cols;
  }
  T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) {
    assert(i >= 1 && static_cast<std::size_t>(i) <= rows_);
    assert(j >= 1 && static_cast<std::size_t>(j) <= cols_);
    return a_.data()[(i - 1) + static_cast<std::ptrdiff_t>(rows_) * (j - 1)];
  }
  const T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) const {
    assert(i >= 1 && static_cast<std::size_t>(i) <= rows_);
    assert(j >= 1 && static_cast<std::size_t>(j) <= cols_);
    return a_.data()[(i - 1) + static_cast<std::ptrdiff_t>(rows_) * (j - 1)];
  }
  std::size_t rows() const { return rows_; }  // leading dimension
  std::size_t cols() const { return cols_; }
  T* data() { return a_.data(); }
  const T* data() const { return a_.data(); }

 private:
  Array1<T> a_;
  std::size_t rows_ = 0, cols_ = 0;
};

using Vec = Array1<double>;
using IVec = Array1<int>;
using Mat = Array2<double>;
using IMat = Array2<int>;

// Fixed-size vector, indices 1..N, zero-initialised.
template <class T, int N>
struct FVec {
  T a[N] = {};
  T& operator()(int i) { assert(i >= 1 && i <= N); return a[i - 1]; }
  const T& operator()(int i) const { assert(i >= 1 && i <= N); return a[i - 1]; }
  static constexpr int size() { return N; }
};

// Fixed-size matrix R x C, column-major, zero-initialised.
template <class T, int R, int C>
struct FMat {
  T a[R * C] = {};
  T& operator()(int i, int j) {
    assert(i >= 1 && i <= R && j >= 1 && j <= C);
    return a[(i - 1) + R * (j - 1)];
  }
  const T& operator()(int i, int j) const {
    assert(i >= 1 && i <= R && j >= 1 && j <= C);
    return a[(i - 1) + R * (j - 1)];
  }
  static constexpr int rows() { return R; }
  static constexpr int cols() { return C; }
};

// The bearing grid: 73 circumferential by 9 axial nodes.
inline constexpr int kGridI = 73;  // circumferential nodes, at most
inline constexpr int kGridJ = 9;   // axial nodes, at most
using Grid = FMat<double, kGridI, kGridJ>;
using Line = FVec<double, kGridI>;  // one value per circumferential node

}  // namespace zelbaros::common
