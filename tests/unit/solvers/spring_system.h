// A small assembled system for the solver tests: six nodes on a line with
// one degree of freedom each, joined by eight springs (neighbours and
// second neighbours, so the band has three diagonals on each side). Node 1
// is held at 0, node 6 is prescribed to 0.1, nodes 2..5 carry loads.
// `skew` adds a non-symmetric coupling to every spring.
//
// The reference solution comes from a dense Gaussian elimination with
// partial pivoting of the partitioned system K_ff x_f = f_f - K_fp u_p,
// written here independently of the solvers under test.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/array.h"

namespace tavro::test {

struct SpringSystem {
  static constexpr int kNodes = 6;
  std::vector<std::pair<int, int>> elements{{1, 2}, {2, 3}, {3, 4}, {4, 5},
                                            {5, 6}, {1, 3}, {2, 4}, {4, 6}};
  std::vector<double> stiffness{10.0, 20.0, 15.0, 30.0, 25.0, 5.0, 8.0, 4.0};
  std::array<int, kNodes + 1> fixed{0, 1, 0, 0, 0, 0, 1};          // 1-based
  std::array<double, kNodes + 1> prescribed{0, 0.0, 0, 0, 0, 0, 0.1};
  std::array<double, kNodes + 1> load{0, 0.0, 1.0, -2.0, 0.5, 3.0, 0.0};
  double skew = 0.0;

  // Element matrix of spring e (0-based), rows and columns (first, second node).
  std::array<std::array<double, 2>, 2> element(int e) const {
    const double k = stiffness[e];
    return {{{k, -k * (1.0 + skew)}, {-k * (1.0 - skew), k}}};
  }
  // Equation numbers in node order, 0 for a prescribed node.
  std::array<int, kNodes + 1> iperm() const {
    std::array<int, kNodes + 1> p{};
    int neq = 0;
    for (int n = 1; n <= kNodes; ++n) p[n] = fixed[n] ? 0 : ++neq;
    return p;
  }
  int neq() const {
    int n = 0;
    for (int i = 1; i <= kNodes; ++i) n += fixed[i] ? 0 : 1;
    return n;
  }
  int nband() const {
    const auto p = iperm();
    int b = 1;
    for (auto [i, j] : elements)
      if (p[i] && p[j]) b = std::max(b, std::abs(p[i] - p[j]) + 1);
    return b;
  }
  // Dense matrix of every node (1-based, row-major vector of vectors).
  std::vector<std::vector<double>> dense() const {
    std::vector<std::vector<double>> K(kNodes + 1, std::vector<double>(kNodes + 1, 0.0));
    for (std::size_t e = 0; e < elements.size(); ++e) {
      const auto ke = element(static_cast<int>(e));
      const int n[2] = {elements[e].first, elements[e].second};
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) K[n[a]][n[b]] += ke[a][b];
    }
    return K;
  }
  // Reduced system of the free equations: matrix and right-hand side.
  void reduced(std::vector<std::vector<double>>& Kff, std::vector<double>& rhs) const {
    const auto K = dense();
    const auto p = iperm();
    const int m = neq();
    Kff.assign(m + 1, std::vector<double>(m + 1, 0.0));
    rhs.assign(m + 1, 0.0);
    for (int i = 1; i <= kNodes; ++i) {
      if (!p[i]) continue;
      rhs[p[i]] = load[i];
      for (int j = 1; j <= kNodes; ++j) {
        if (p[j]) Kff[p[i]][p[j]] = K[i][j];
        else rhs[p[i]] -= K[i][j] * prescribed[j];
      }
    }
  }
  // Reference displacement of every node.
  std::array<double, kNodes + 1> solution() const {
    std::vector<std::vector<double>> M;
    std::vector<double> r;
    reduced(M, r);
    const int m = neq();
    for (int c = 1; c <= m; ++c) {
      int piv = c;
      for (int i = c + 1; i <= m; ++i)
        if (std::fabs(M[i][c]) > std::fabs(M[piv][c])) piv = i;
      std::swap(M[c], M[piv]);
      std::swap(r[c], r[piv]);
      for (int i = c + 1; i <= m; ++i) {
        const double f = M[i][c] / M[c][c];
        for (int k = c; k <= m; ++k) M[i][k] -= f * M[c][k];
        r[i] -= f * r[c];
      }
    }
    std::vector<double> x(m + 1, 0.0);
    for (int i = m; i >= 1; --i) {
      double s = r[i];
      for (int k = i + 1; k <= m; ++k) s -= M[i][k] * x[k];
      x[i] = s / M[i][i];
    }
    std::array<double, kNodes + 1> u{};
    const auto p = iperm();
    for (int n = 1; n <= kNodes; ++n) u[n] = p[n] ? x[p[n]] : prescribed[n];
    return u;
  }
  // Band storage of the free equations: symmetric (c <= r, NBAND columns)
  // or full (2 NBAND - 1 columns), and the right-hand side.
  void band(bool full, Array2<double>& S, Array1<double>& b) const {
    std::vector<std::vector<double>> M;
    std::vector<double> r;
    reduced(M, r);
    const int m = neq(), nb = nband();
    S.allocate(std::max(m, 1), full ? 2 * nb - 1 : nb);
    b.allocate(std::max(m, 1));
    for (int i = 1; i <= m; ++i) {
      b(i) = r[i];
      for (int j = 1; j <= m; ++j) {
        if (std::abs(i - j) >= nb || (!full && j > i)) continue;
        S(i, nb + j - i) = M[i][j];
      }
    }
  }
};

// Largest difference relative to the largest reference value.
template <typename Got>
double relative_error(const std::array<double, SpringSystem::kNodes + 1>& ref, Got got) {
  double num = 0.0, den = 0.0;
  for (int n = 1; n <= SpringSystem::kNodes; ++n) {
    num = std::max(num, std::fabs(got(n) - ref[n]));
    den = std::max(den, std::fabs(ref[n]));
  }
  return num / den;
}

}  // namespace tavro::test
