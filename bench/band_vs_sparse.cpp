// Band Cholesky against the sparse direct path on a 3D elasticity-like
// system: a column of 8-node bricks with a square section of `side` x `side`
// nodes, three degrees of freedom per node, the bottom layer held. Nodes are
// numbered layer by layer, so the half band is about three layers of
// unknowns: a slender column (side 10) favours the band, a block (side 15)
// the sparse solver. Each run
// assembles, factorises and solves one system; the sparse path also builds
// its pattern, as it does at every increment.
//
// Run: cmake -DTAVRO_BENCH=ON ... && build/bench_band_vs_sparse

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/analysis.h"
#include "solvers/band_solvers.h"
#include "solvers/sparse_assembly.h"
#include "solvers/sparse_direct.h"
#include "solvers/sparse_pattern.h"

namespace {

using namespace tavro;

constexpr int kDofs = 3;

struct Column {
  int side = 0, layers = 0, NPOIN = 0, NELEM = 0, NTOTV = 0, NEQ = 0, NBAND = 0;
  std::vector<std::array<int, 8>> elements;
  Array1<int> IPERM{"IPERM"};
  Array2<double> ESTIF{"ESTIF"};  // the same brick everywhere
  Array2<double> ELOAD{"ELOAD"};
  Array1<double> FIXED{"FIXED"};

  Column(int equations, int section_side) : side(section_side) {
    layers = std::max(2, equations / (side * side * kDofs) + 1);
    NPOIN = side * side * layers;
    NTOTV = kDofs * NPOIN;
    auto node = [this](int i, int j, int k) { return 1 + i + side * (j + side * k); };
    for (int k = 0; k + 1 < layers; ++k)
      for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i)
          elements.push_back({node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k),
                              node(i, j + 1, k), node(i, j, k + 1), node(i + 1, j, k + 1),
                              node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)});
    NELEM = static_cast<int>(elements.size());
    IPERM.allocate(NTOTV);
    for (int d = kDofs * side * side + 1; d <= NTOTV; ++d) IPERM(d) = ++NEQ;
    // Brick matrix: the node graph Laplacian of the brick times a coupling
    // of the three directions (positive semi-definite, positive definite
    // once the bottom is held).
    const double C[3][3] = {{2.0, 0.5, 0.5}, {0.5, 2.0, 0.5}, {0.5, 0.5, 2.0}};
    ESTIF.allocate(24, 24);
    for (int a = 0; a < 8; ++a)
      for (int b = 0; b < 8; ++b)
        for (int p = 0; p < 3; ++p)
          for (int q = 0; q < 3; ++q)
            ESTIF(3 * a + p + 1, 3 * b + q + 1) = (a == b ? 7.0 : -1.0) * C[p][q];
    ELOAD.allocate(24, 3);
    for (int e = 1; e <= 24; ++e) ELOAD(e, 1) = 1.0;
    FIXED.allocate(NTOTV);
    for (const auto& el : elements)
      for (int a : el)
        for (int b : el)
          if (IPERM(kDofs * a) && IPERM(kDofs * b))
            NBAND = std::max(NBAND, std::abs(IPERM(kDofs * a) - IPERM(kDofs * b)) + kDofs);
  }
  int dof(int node, int p) const { return kDofs * (node - 1) + p; }
};

void BM_BandCholesky(benchmark::State& state) {
  Column m(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Analysis A;
  Array2<double> STIFFG("STIFFG");
  Array1<double> ELOADG("ELOADG");
  for (auto _ : state) {
    STIFFG.allocate(m.NEQ, m.NBAND);
    ELOADG.allocate(m.NEQ);
    for (const auto& el : m.elements)
      for (int a = 0; a < 8; ++a)
        for (int p = 1; p <= kDofs; ++p) {
          const int r = m.IPERM(m.dof(el[a], p));
          if (!r) continue;
          ELOADG(r) += m.ELOAD(3 * a + p, 1);
          for (int b = 0; b < 8; ++b)
            for (int q = 1; q <= kDofs; ++q) {
              const int c = m.IPERM(m.dof(el[b], q));
              if (c && c <= r) STIFFG(r, m.NBAND + c - r) += m.ESTIF(3 * a + p, 3 * b + q);
            }
        }
    COMP_CHO(A, STIFFG, m.NEQ, m.NBAND);
    S_LO_CHO(STIFFG, ELOADG, m.NEQ, m.NBAND);
    S_UP_CHO(STIFFG, ELOADG, m.NEQ, m.NBAND);
    benchmark::DoNotOptimize(ELOADG.data());
  }
  state.counters["NEQ"] = m.NEQ;
  state.counters["NBAND"] = m.NBAND;
}

void BM_SparseDirect(benchmark::State& state) {
  Column m(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Analysis A;
  Array2<int> NEIG_NODES("NEIG_NODES");
  int NNZ_PARD = 0;
  Array1<int> IA_PARD("IA_PARD"), JA_PARD("JA_PARD");
  Array1<double> A_PARD("A_PARD"), B_PARD("B_PARD"), X_PARD("X_PARD");
  std::array<int, 8 * kDofs> EDOF{};
  for (auto _ : state) {
    PARD_NEIGHBORNODES(m.NPOIN, m.NELEM, 8,
                       [&m](int e, int k) { return m.elements[e - 1][k - 1]; }, NEIG_NODES);
    PARD_POSVECTORS(m.NEQ, m.NPOIN, [](int n) { return std::pair(kDofs * (n - 1) + 1, kDofs); },
                    NEIG_NODES, m.IPERM, {NNZ_PARD, IA_PARD, JA_PARD, A_PARD, B_PARD, X_PARD});
    A_PARD.fill(0.0);
    B_PARD.fill(0.0);
    for (const auto& el : m.elements) {
      for (int a = 0; a < 8; ++a)
        for (int p = 1; p <= kDofs; ++p) EDOF[kDofs * a + p - 1] = m.dof(el[a], p);
      assemble_sparse_element(8, kDofs, EDOF, m.ESTIF, m.ELOAD, m.FIXED,
                              {m.IPERM, IA_PARD, JA_PARD, A_PARD, B_PARD});
    }
    sparse_solve(A, m.NEQ, 1, IA_PARD, JA_PARD, A_PARD, B_PARD, X_PARD);
    benchmark::DoNotOptimize(X_PARD.data());
  }
  state.counters["NEQ"] = m.NEQ;
  state.counters["NNZ"] = NNZ_PARD;
}

// Arguments: equations, nodes along a side of the section.
void sizes(benchmark::internal::Benchmark* b) {
  b->Args({10000, 10})->Args({30000, 10})->Args({100000, 10})->Args({10000, 15});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_BandCholesky)->Apply(sizes);
BENCHMARK(BM_SparseDirect)->Apply(sizes);

}  // namespace
