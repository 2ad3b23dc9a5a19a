// Small builders for the dense-helper tests.
#pragma once

#include <initializer_list>
#include <random>
#include <string>

#include "core/array.h"

namespace tavro::test {

// A matrix given as a list of rows.
inline Array2<double> rows_matrix(const std::string& name,
                                  std::initializer_list<std::initializer_list<double>> rows) {
  Array2<double> a(name);
  const long n = static_cast<long>(rows.size());
  const long m = static_cast<long>(rows.begin()->size());
  a.allocate(n, m);
  long i = 0;
  for (const auto& r : rows) {
    ++i;
    long j = 0;
    for (double v : r) a(i, ++j) = v;
  }
  return a;
}

inline Array1<double> vector_of(const std::string& name, std::initializer_list<double> values) {
  Array1<double> v(name);
  v.allocate(static_cast<long>(values.size()));
  long i = 0;
  for (double x : values) v(++i) = x;
  return v;
}

inline Array2<double> square(const std::string& name, long n) {
  Array2<double> a(name);
  a.allocate(n, n);
  return a;
}

// Random entries in [-1, 1] plus a diagonal that dominates every row.
inline Array2<double> well_conditioned(std::mt19937& gen, long n) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Array2<double> a = square("A", n);
  for (long j = 1; j <= n; ++j)
    for (long i = 1; i <= n; ++i) a(i, j) = u(gen);
  for (long i = 1; i <= n; ++i)
    a(i, i) += (u(gen) < 0 ? -1.0 : 1.0) * (static_cast<double>(n) + 1.0);
  return a;
}

}  // namespace tavro::test
