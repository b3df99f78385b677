// Array<T,N>: a DIM(N) variable, indexed 1..N.
//
// An index outside 1..N is a programming error: it fails an assertion in
// debug builds and throws std::out_of_range in release builds, so it never
// reads or writes outside the array.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace kvl {

template <class T, std::size_t N>
class Array {
  static_assert(N >= 1, "DIM needs at least one element");

 public:
  static constexpr std::size_t kSize = N;

  T& operator[](long long i) { return items_[Index(i)]; }
  const T& operator[](long long i) const { return items_[Index(i)]; }

  static constexpr std::size_t size() { return N; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + N; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + N; }

  // Every element back to its default (blank or zero).
  void Clear() { items_.fill(T{}); }
  void Fill(const T& v) { items_.fill(v); }

  bool operator==(const Array&) const = default;

 private:
  static std::size_t Index(long long i) {
    assert(i >= 1 && static_cast<unsigned long long>(i) <= N && "Array index out of range");
    if (i < 1 || static_cast<unsigned long long>(i) > N)
      throw std::out_of_range("Array index " + std::to_string(i) + " out of 1.." + std::to_string(N));
    return static_cast<std::size_t>(i - 1);
  }
  std::array<T, N> items_{};
};

}  // namespace kvl
