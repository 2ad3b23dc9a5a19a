#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <csignal>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "solver_run.h"
#include "solvers/sparse_assembly.h"
#include "solvers/sparse_direct.h"
#include "solvers/sparse_engine.h"
#include "solvers/sparse_ordering.h"
#include "solvers/sparse_pattern.h"
#include "spring_system.h"

namespace tavro {
namespace {

using test::SolverRun;
using test::SpringSystem;

// Sparse data of one model: connectivity (MNODE slots per element, 0 for an
// unused slot), equation numbers and the arrays the pattern builds.
struct SparseModel {
  int NPOIN = 0, MNODE = 0, D = 1, NEQ = 0;
  std::vector<std::vector<int>> elements;
  Array1<int> IPERM{"IPERM"};
  Array2<int> NEIG_NODES{"NEIG_NODES"};
  bool lower = false;  // only the lower triangle (a symmetric system)
  int NNZ_PARD = 0;
  Array1<int> IA_PARD{"IA_PARD"}, JA_PARD{"JA_PARD"};
  Array1<double> A_PARD{"A_PARD"}, B_PARD{"B_PARD"}, X_PARD{"X_PARD"};

  // `iperm` lists the equation number of every global degree of freedom.
  SparseModel(int npoin, int mnode, int d, std::vector<std::vector<int>> elems,
              const std::vector<int>& iperm)
      : NPOIN(npoin), MNODE(mnode), D(d), elements(std::move(elems)) {
    IPERM.allocate(static_cast<int>(iperm.size()));
    for (std::size_t i = 0; i < iperm.size(); ++i) {
      IPERM(static_cast<int>(i) + 1) = iperm[i];
      NEQ = std::max(NEQ, iperm[i]);
    }
  }
  void build() {
    PARD_NEIGHBORNODES(NPOIN, static_cast<int>(elements.size()), MNODE,
                       [this](int e, int k) {
                         const auto& el = elements[e - 1];
                         return k <= static_cast<int>(el.size()) ? el[k - 1] : 0;
                       },
                       NEIG_NODES);
    PARD_POSVECTORS(NEQ, NPOIN, [this](int n) { return std::pair(D * (n - 1) + 1, D); },
                    NEIG_NODES, IPERM, {NNZ_PARD, IA_PARD, JA_PARD, A_PARD, B_PARD, X_PARD, lower});
  }
  // Adds one element with its matrix, load column and prescribed values.
  void assemble(int e, const Array2<double>& ESTIF, const Array2<double>& load,
                const Array1<double>& prescribed) {
    const auto& el = elements[e - 1];
    const int nnode = static_cast<int>(el.size());
    std::vector<int> EDOF;
    for (int i = 1; i <= nnode; ++i)
      for (int k = 1; k <= D; ++k) EDOF.push_back((el[i - 1] - 1) * D + k);
    assemble_sparse_element(nnode, D, EDOF, ESTIF, load, prescribed,
                            {IPERM, IA_PARD, JA_PARD, A_PARD, B_PARD, lower});
  }
  EquationBlocks blocks() const {
    return node_equation_blocks(NPOIN, [this](int n) { return std::pair(D * (n - 1) + 1, D); },
                                NEIG_NODES, IPERM);
  }
  std::vector<int> ja() const { return {JA_PARD.storage().begin(), JA_PARD.storage().end()}; }
  std::vector<int> ia() const { return {IA_PARD.storage().begin(), IA_PARD.storage().end()}; }
};

// Element matrix and loads of `nevab` degrees of freedom, prescribed values
// of `ntotv` global ones, all zero.
struct ElementArrays {
  Array2<double> ESTIF{"ESTIF"}, ELOAD{"ELOAD"};
  Array1<double> FIXED{"FIXED"};
  ElementArrays(int nevab, int ntotv) {
    ESTIF.allocate(nevab, nevab);
    ELOAD.allocate(nevab, 3);
    FIXED.allocate(ntotv);
  }
};

// Three 4-node elements in a strip, two degrees of freedom per node, nodes 1
// and 5 fully prescribed.
SparseModel strip(int extra_nodes = 0) {
  std::vector<int> iperm{0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12};
  int neq = 12;
  for (int i = 0; i < 2 * extra_nodes; ++i) iperm.push_back(++neq);
  return SparseModel(8 + extra_nodes, 4, 2, {{1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}}, iperm);
}

TEST(SparsePattern, WorkedExampleOfTheStrip) {
  SparseModel m = strip();
  m.build();
  const std::vector<std::vector<int>> patches{{1, 2, 5, 6},       {1, 2, 3, 5, 6, 7},
                                              {2, 3, 4, 6, 7, 8}, {3, 4, 7, 8},
                                              {1, 2, 5, 6},       {1, 2, 3, 5, 6, 7},
                                              {2, 3, 4, 6, 7, 8}, {3, 4, 7, 8}};
  ASSERT_EQ(m.NEIG_NODES.extent(1), 7);
  ASSERT_EQ(m.NEIG_NODES.extent(2), 8);
  for (int n = 1; n <= 8; ++n) {
    const auto& p = patches[n - 1];
    EXPECT_EQ(m.NEIG_NODES(1, n), static_cast<int>(p.size()));
    for (int b = 1; b <= 6; ++b)
      EXPECT_EQ(m.NEIG_NODES(b + 1, n), b <= static_cast<int>(p.size()) ? p[b - 1] : 0);
  }
  EXPECT_EQ(m.ia(), (std::vector<int>{1, 9, 17, 29, 41, 49, 57, 65, 73, 85, 97, 105, 113}));
  EXPECT_EQ(m.NNZ_PARD, 112);
  const std::vector<int> node2{1, 2, 3, 4, 7, 8, 9, 10};
  const std::vector<int> node3{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<int> node4{3, 4, 5, 6, 9, 10, 11, 12};
  std::vector<int> ja;
  for (int half = 0; half < 2; ++half)  // nodes 2..4, then 6..8 (same patches)
    for (const auto* cols : {&node2, &node3, &node4})
      for (int dof = 0; dof < 2; ++dof) ja.insert(ja.end(), cols->begin(), cols->end());
  EXPECT_EQ(m.ja(), ja);
  EXPECT_EQ(m.A_PARD.size(), 112u);
  EXPECT_EQ(m.B_PARD.size(), 12u);
  EXPECT_EQ(m.X_PARD.size(), 12u);

  // A second build in the same increment gives the same contents.
  const auto ia1 = m.ia(), ja1 = m.ja();
  m.build();
  EXPECT_EQ(m.ia(), ia1);
  EXPECT_EQ(m.ja(), ja1);
}

TEST(SparsePattern, NodeInNoElementHasEmptyRows) {
  SparseModel m = strip(1);  // node 9, free, in no element: equations 13 and 14
  m.build();
  EXPECT_EQ(m.NEIG_NODES(1, 9), 0);
  EXPECT_EQ(m.IA_PARD(13), 113);
  EXPECT_EQ(m.IA_PARD(14), 113);
  EXPECT_EQ(m.IA_PARD(15), 113);
  EXPECT_EQ(m.NNZ_PARD, 112);
}

TEST(SparsePattern, RepeatedAndEmptySlotsChangeNoPatch) {
  SparseModel a = strip();
  a.build();
  SparseModel b = strip();
  b.MNODE = 6;  // two unused slots per element, and a node listed twice
  b.elements = {{1, 2, 6, 5, 0, 0}, {2, 3, 7, 6, 3, 0}, {3, 4, 8, 7, 0, 0}};
  b.build();
  EXPECT_EQ(b.ia(), a.ia());
  EXPECT_EQ(b.ja(), a.ja());
}

TEST(SparsePattern, NoEquations) {
  SparseModel m(2, 2, 1, {{1, 2}}, {0, 0});
  m.build();
  EXPECT_EQ(m.ia(), std::vector<int>{1});
  EXPECT_EQ(m.NNZ_PARD, 0);
  EXPECT_EQ(m.JA_PARD.size(), 0u);
  EXPECT_EQ(m.A_PARD.size(), 0u);
  SolverRun run;
  sparse_solve(run.A, 0, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD);
}

// The assembly places a coefficient in the row of its element row: row 1
// (first degree of freedom of node 2) meets column 3 (node 3) at the third
// position of its row, through element 2 alone.
TEST(SparseAssembly, CoefficientsGoToTheirPatternPositions) {
  SparseModel m = strip();
  m.build();
  ElementArrays el(8, 16);
  auto& [ESTIF, ELOAD, FIXED] = el;
  for (int e = 1; e <= 3; ++e) {
    for (int i = 1; i <= 8; ++i)
      for (int j = 1; j <= 8; ++j) ESTIF(i, j) = 100.0 * e + 10.0 * i + j;
    m.assemble(e, ESTIF, ELOAD, FIXED);
  }
  // Element 2 (nodes 2 3 7 6): node 2 is slot 1, node 3 slot 2.
  EXPECT_EQ(m.A_PARD(3), 200.0 + 10.0 * 1 + 3);
  // Diagonal of row 1: slot 2 of element 1 (node 2) and slot 1 of element 2.
  EXPECT_EQ(m.A_PARD(1), (100.0 + 10.0 * 3 + 3) + (200.0 + 10.0 * 1 + 1));
}

// Every coupling of an element lands at the pattern entry of its row and
// column, in full and lower patterns, also when the element lists a node
// twice (its couplings add up): the assembled values equal those of a
// dense matrix summed element by element, read at every pattern entry.
TEST(SparseAssembly, AssemblyMatchesADenseSum) {
  for (const bool lower : {false, true}) {
    SparseModel m = strip();
    m.lower = lower;
    m.elements = {{1, 2, 6, 5}, {2, 3, 7, 6, 3}, {3, 4, 8, 7}};
    m.MNODE = 5;
    m.build();
    std::vector<std::vector<double>> dense(13, std::vector<double>(13, 0.0));
    for (int e = 1; e <= 3; ++e) {
      const auto& el = m.elements[e - 1];
      const int nevab = 2 * static_cast<int>(el.size());
      ElementArrays arrays(nevab, 16);
      for (int f = 1; f <= nevab; ++f)
        for (int g = 1; g <= nevab; ++g) {
          arrays.ESTIF(f, g) = 1000.0 * e + 10.0 * f + g;
          const int r = m.IPERM(2 * (el[(f - 1) / 2] - 1) + (f - 1) % 2 + 1);
          const int c = m.IPERM(2 * (el[(g - 1) / 2] - 1) + (g - 1) % 2 + 1);
          if (r != 0 && c != 0) dense[r][c] += arrays.ESTIF(f, g);
        }
      m.assemble(e, arrays.ESTIF, arrays.ELOAD, arrays.FIXED);
    }
    for (int r = 1; r <= 12; ++r)
      for (int k = m.IA_PARD(r); k < m.IA_PARD(r + 1); ++k)
        EXPECT_EQ(m.A_PARD(k), dense[r][m.JA_PARD(k)]) << r << " " << m.JA_PARD(k);
  }
}

// Two bricks sharing a face, three degrees of freedom per node, the nodes
// listed in different orders, one node fully and one partly prescribed:
// every pattern entry, full or lower, holds the dense element-by-element
// sum, and the right-hand side takes the load minus the prescribed
// couplings.
TEST(SparseAssembly, BricksMatchADenseSum) {
  const std::vector<std::vector<int>> bricks{{1, 2, 5, 4, 7, 8, 11, 10},
                                             {6, 5, 2, 3, 12, 11, 8, 9}};
  std::vector<int> iperm;
  int neq = 0;
  for (int d = 1; d <= 36; ++d) iperm.push_back(d <= 3 || d == 29 ? 0 : ++neq);  // node 1, 10y
  for (const bool lower : {false, true}) {
    SparseModel m(12, 8, 3, bricks, iperm);
    m.lower = lower;
    m.build();
    std::vector<std::vector<double>> dense(neq + 1, std::vector<double>(neq + 1, 0.0));
    std::vector<double> rhs(neq + 1, 0.0);
    ElementArrays arrays(24, 36);
    for (int d = 1; d <= 36; ++d) arrays.FIXED(d) = 0.5 * d;
    for (int e = 1; e <= 2; ++e) {
      const auto dof = [&](int f) {
        return 3 * (bricks[e - 1][(f - 1) / 3] - 1) + (f - 1) % 3 + 1;
      };
      for (int f = 1; f <= 24; ++f) {
        arrays.ELOAD(f, 1) = 7.0 * e + f;
        for (int g = 1; g <= 24; ++g) arrays.ESTIF(f, g) = 1000.0 * e + 25.0 * f + g;
      }
      for (int f = 1; f <= 24; ++f) {
        const int r = m.IPERM(dof(f));
        if (r == 0) continue;
        double b = rhs[r] + arrays.ELOAD(f, 1);
        for (int g = 1; g <= 24; ++g) {
          const int c = m.IPERM(dof(g));
          if (c == 0) b -= arrays.ESTIF(f, g) * arrays.FIXED(dof(g));
          else dense[r][c] += arrays.ESTIF(f, g);
        }
        rhs[r] = b;
      }
      m.assemble(e, arrays.ESTIF, arrays.ELOAD, arrays.FIXED);
    }
    for (int r = 1; r <= neq; ++r) {
      EXPECT_EQ(m.B_PARD(r), rhs[r]) << r;
      int count = 0;
      for (int k = m.IA_PARD(r); k < m.IA_PARD(r + 1); ++k, ++count)
        EXPECT_EQ(m.A_PARD(k), dense[r][m.JA_PARD(k)]) << r << " " << m.JA_PARD(k);
      int expected = 0;  // pattern entries: the couplings of the dense sum
      for (int c = 1; c <= (lower ? r : neq); ++c) expected += dense[r][c] != 0.0;
      EXPECT_EQ(count, expected) << r;
    }
  }
}

// Elements of more freedoms than the work lists on the stack (two of 120
// nodes, one freedom each, the nodes in scrambled orders, every seventh
// freedom prescribed): the pattern entries and the right-hand side are the
// dense element-by-element sums, full and lower.
TEST(SparseAssembly, LargeElementsMatchADenseSum) {
  const int npoin = 140, nn = 120;
  std::vector<std::vector<int>> elems(2);
  for (int k = 0; k < nn; ++k) {
    elems[0].push_back((37 * k) % nn + 1);   // nodes 1..120
    elems[1].push_back(npoin - (53 * k) % nn);  // nodes 21..140
  }
  std::vector<int> iperm;
  int neq = 0;
  for (int d = 1; d <= npoin; ++d) iperm.push_back(d % 7 == 0 ? 0 : ++neq);
  for (const bool lower : {false, true}) {
    SCOPED_TRACE(lower);
    SparseModel m(npoin, nn, 1, elems, iperm);
    m.lower = lower;
    m.build();
    std::vector<std::vector<double>> dense(neq + 1, std::vector<double>(neq + 1, 0.0));
    std::vector<double> rhs(neq + 1, 0.0);
    ElementArrays arrays(nn, npoin);
    for (int d = 1; d <= npoin; ++d) arrays.FIXED(d) = 0.25 * d;
    for (int e = 1; e <= 2; ++e) {
      const auto& el = elems[static_cast<std::size_t>(e - 1)];
      for (int f = 1; f <= nn; ++f) {
        arrays.ELOAD(f, 1) = 3.0 * e + f;
        for (int g = 1; g <= nn; ++g) arrays.ESTIF(f, g) = 1000.0 * e + 0.5 * f + 0.25 * g;
      }
      for (int f = 1; f <= nn; ++f) {
        const int r = m.IPERM(el[static_cast<std::size_t>(f - 1)]);
        if (r == 0) continue;
        double b = rhs[r] + arrays.ELOAD(f, 1);
        for (int g = 1; g <= nn; ++g) {
          const int node = el[static_cast<std::size_t>(g - 1)], c = m.IPERM(node);
          if (c == 0) b -= arrays.ESTIF(f, g) * arrays.FIXED(node);
          else if (!lower || c <= r) dense[r][c] += arrays.ESTIF(f, g);
        }
        rhs[r] = b;
      }
      m.assemble(e, arrays.ESTIF, arrays.ELOAD, arrays.FIXED);
    }
    for (int r = 1; r <= neq; ++r) {
      ASSERT_EQ(m.B_PARD(r), rhs[r]) << r;
      for (int k = m.IA_PARD(r); k < m.IA_PARD(r + 1); ++k)
        ASSERT_EQ(m.A_PARD(k), dense[r][m.JA_PARD(k)]) << r << " " << m.JA_PARD(k);
    }
  }
}

// An element coupling equations its pattern does not hold stops the run.
TEST(SparseAssembly, ElementOutsideThePatternStops) {
  SparseModel m(3, 2, 1, {{1, 2}, {2, 3}}, {1, 2, 3});
  m.build();
  ElementArrays el(2, 3);
  const std::vector<int> EDOF{1, 3};  // nodes 1 and 3 share no element
  EXPECT_THROW(assemble_sparse_element(2, 1, EDOF, el.ESTIF, el.ELOAD, el.FIXED,
                                       {m.IPERM, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, false}),
               RunStop);
}

// A freedom or equation outside the arrays it reads, or an element load of
// fewer rows than the element, stops the run with the subscript of the
// first read that falls outside (freedoms, then the right-hand side, then
// the pattern rows), and leaves the system as it was up to that read.
TEST(SparseAssembly, SubscriptsOutsideTheSystemStop) {
  struct Case {
    std::vector<int> edof;
    int load_rows;
    const char* fault;
  };
  // The strip of three springs: equations 1..3 of nodes 1..3.
  const Case cases[] = {
      {{2, 4}, 2, "IPERM(4)"},       // no such freedom
      {{5, 1}, 2, "IPERM(5)"},       // the first bad freedom is the one reported
      {{1, 2}, 1, "ELOAD(2,1)"},     // the load holds one row of two
      {{2, 4}, 1, "IPERM(4)"},       // freedoms are read before the load
  };
  for (const Case& c : cases) {
    SparseModel m(3, 2, 1, {{1, 2}, {2, 3}}, {1, 2, 3});
    m.build();
    ElementArrays el(2, 3);
    Array2<double> load("ELOAD");
    load.allocate(c.load_rows, 1);
    try {
      assemble_sparse_element(2, 1, c.edof, el.ESTIF, load, el.FIXED,
                              {m.IPERM, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, false});
      ADD_FAILURE() << c.fault << " not reported";
    } catch (const RunStop& stop) {
      EXPECT_NE(std::string(stop.what()).find(c.fault), std::string::npos) << stop.what();
    }
  }
  // An equation beyond the pattern's rows: the right-hand side has no such
  // row either, and the system is left untouched.
  SparseModel m(3, 2, 1, {{1, 2}, {2, 3}}, {1, 2, 3});
  m.build();
  Array1<int> wide("IPERM");
  wide.allocate(3);
  wide(1) = 1, wide(2) = 2, wide(3) = 4;
  ElementArrays el(2, 3);
  el.ESTIF(1, 1) = 1.0;
  try {
    assemble_sparse_element(2, 1, std::vector<int>{3, 1}, el.ESTIF, el.ELOAD, el.FIXED,
                            {wide, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, false});
    ADD_FAILURE() << "equation 4 not reported";
  } catch (const RunStop& stop) {
    EXPECT_NE(std::string(stop.what()).find("B_PARD(4)"), std::string::npos) << stop.what();
  }
  for (double a : m.A_PARD.storage()) EXPECT_EQ(a, 0.0);
}

// An equation outside the pattern's row starts, above the last or below
// the first, with the right-hand side holding it or skipping it: the row
// start read outside is reported and no coefficient is added.
TEST(SparseAssembly, RowOutsideThePatternStartsStops) {
  struct Case {
    int equation;
    const char* fault;
  };
  for (const Case& c : {Case{4, "IA_PARD(5)"}, Case{-1, "IA_PARD(-1)"}}) {
    SparseModel m(3, 2, 1, {{1, 2}, {2, 3}}, {1, 2, 3});
    m.build();
    Array1<int> wide("IPERM");
    wide.allocate(3);
    wide(1) = 1, wide(2) = 2, wide(3) = c.equation;
    Array1<double> rhs("B_PARD");
    rhs.allocate(4);
    ElementArrays el(2, 3);
    el.ESTIF(1, 1) = 1.0, el.ESTIF(2, 1) = 2.0, el.ESTIF(1, 2) = 2.0, el.ESTIF(2, 2) = 3.0;
    // IA_PARD holds the starts of rows 1..3 and the end: 4 entries.
    ASSERT_EQ(m.IA_PARD.upper(), 4);
    try {
      assemble_sparse_element(2, 1, std::vector<int>{3, 1}, el.ESTIF, el.ELOAD, el.FIXED,
                              {wide, m.IA_PARD, m.JA_PARD, m.A_PARD, rhs, false});
      ADD_FAILURE() << c.fault << " not reported";
    } catch (const RunStop& stop) {
      EXPECT_NE(std::string(stop.what()).find(c.fault), std::string::npos) << stop.what();
    }
    for (double a : m.A_PARD.storage()) EXPECT_EQ(a, 0.0);
  }
}

TEST(SparseAssembly, PrescribedColumnsMoveToTheRightHandSide) {
  // One spring of stiffness 4 between node 1 (free) and node 2 (prescribed 0.5).
  SparseModel m(2, 2, 1, {{1, 2}}, {1, 0});
  m.build();
  ElementArrays el(2, 2);
  auto& [ESTIF, ELOAD, FIXED] = el;
  ESTIF(1, 1) = ESTIF(2, 2) = 4.0;
  ESTIF(1, 2) = ESTIF(2, 1) = -4.0;
  ELOAD(1, 1) = 1.0;
  ELOAD(2, 1) = 7.0;   // a prescribed row receives nothing
  ELOAD(1, 2) = 99.0;  // only column 1 is read
  FIXED(2) = 0.5;
  m.assemble(1, ESTIF, ELOAD, FIXED);
  EXPECT_EQ(m.NNZ_PARD, 1);
  EXPECT_EQ(m.A_PARD(1), 4.0);
  EXPECT_EQ(m.B_PARD(1), 1.0 + 4.0 * 0.5);
}

// A one-element system [[1, 2], [0, 1]] x = (3, 1): x = (1, 1). The rows of
// the element matrix are rows of the system (a transposed storage would give
// (3, -5)). The system is declared non-symmetric (ISIME 1).
TEST(SparseSolve, RowOrientation) {
  SolverRun run;
  run.A.C.ISIME = 1;
  SparseModel m(2, 2, 1, {{1, 2}}, {1, 2});
  m.build();
  ElementArrays el(2, 2);
  auto& [ESTIF, ELOAD, FIXED] = el;
  ESTIF(1, 1) = 1.0;
  ESTIF(1, 2) = 2.0;
  ESTIF(2, 2) = 1.0;
  ELOAD(1, 1) = 3.0;
  ELOAD(2, 1) = 1.0;
  m.assemble(1, ESTIF, ELOAD, FIXED);
  sparse_solve(run.A, 2, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD);
  EXPECT_NEAR(m.X_PARD(1), 1.0, 1e-14);
  EXPECT_NEAR(m.X_PARD(2), 1.0, 1e-14);
  EXPECT_EQ(run.console_text(), "");  // the engine prints nothing
}

TEST(SparseSolve, SymmetricAndSkewSprings) {
  for (double skew : {0.0, 0.3}) {
    SolverRun run;
    run.A.C.ISIME = skew == 0.0 ? 0 : 1;
    SpringSystem sys;
    sys.skew = skew;
    const auto p = sys.iperm();
    std::vector<std::vector<int>> elems;
    for (auto [a, b] : sys.elements) elems.push_back({a, b});
    SparseModel m(SpringSystem::kNodes, 2, 1, elems, {p.begin() + 1, p.end()});
    m.lower = run.A.C.ISIME == 0;
    m.build();
    ElementArrays el(2, SpringSystem::kNodes);
    auto& [ESTIF, ELOAD, FIXED] = el;
    for (int n = 1; n <= SpringSystem::kNodes; ++n) FIXED(n) = sys.prescribed[n];
    // Each node's load enters once, through the first element that holds it.
    std::vector<bool> loaded(SpringSystem::kNodes + 1, false);
    for (std::size_t e = 0; e < sys.elements.size(); ++e) {
      const auto ke = sys.element(static_cast<int>(e));
      const int nodes[2] = {sys.elements[e].first, sys.elements[e].second};
      for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) ESTIF(a + 1, b + 1) = ke[a][b];
        ELOAD(a + 1, 1) = loaded[nodes[a]] ? 0.0 : sys.load[nodes[a]];
        loaded[nodes[a]] = true;
      }
      m.assemble(static_cast<int>(e) + 1, ESTIF, ELOAD, FIXED);
    }
    sparse_solve(run.A, m.NEQ, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD);
    EXPECT_LT(test::relative_error(sys.solution(),
                                   [&](int n) { return p[n] ? m.X_PARD(p[n]) : sys.prescribed[n]; }),
              1e-10);
  }
}

// A symmetric system (ISIME 0) is held and read as its lower triangle, as
// the symmetric band solvers read it: the element matrix [[2, 9], [1, 2]]
// assembles as [[2, 1], [1, 2]], so (3, 3) gives (1, 1); declared
// non-symmetric it gives (4.2, -0.6). A second solve on the same pattern
// keeps the analysis and factorises the new values: [[4, 9], [2, 4]] read as
// [[4, 2], [2, 4]] gives (0.5, 0.5).
TEST(SparseSolve, SymmetricSystemsReadTheLowerTriangle) {
  struct Case {
    int isime, nnz;
    double x1, x2;
  };
  for (const Case& c : {Case{0, 3, 1.0, 1.0}, Case{1, 4, 4.2, -0.6}}) {
    SolverRun run;
    run.A.C.ISIME = c.isime;
    SparseModel m(2, 2, 1, {{1, 2}}, {1, 2});
    m.lower = c.isime == 0;
    m.build();
    ASSERT_EQ(m.NNZ_PARD, c.nnz);
    ElementArrays el(2, 2);
    auto& [ESTIF, ELOAD, FIXED] = el;
    for (const double scale : {1.0, 2.0}) {
      ESTIF(1, 1) = ESTIF(2, 2) = 2.0 * scale;
      ESTIF(1, 2) = 9.0;
      ESTIF(2, 1) = 1.0 * scale;
      ELOAD(1, 1) = ELOAD(2, 1) = 3.0;
      m.A_PARD.fill(0.0);
      m.B_PARD.fill(0.0);
      m.assemble(1, ESTIF, ELOAD, FIXED);
      sparse_solve(run.A, 2, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD);
      if (c.isime == 1) {
        EXPECT_NEAR(m.X_PARD(1), c.x1, 1e-13);
        EXPECT_NEAR(m.X_PARD(2), c.x2, 1e-13);
        break;
      }
      EXPECT_NEAR(m.X_PARD(1), c.x1 / scale, 1e-13);
      EXPECT_NEAR(m.X_PARD(2), c.x2 / scale, 1e-13);
    }
    // The release after the increment leaves nothing held; a second release
    // does nothing.
    release_engine(run.A);
    EXPECT_EQ(run.A.SV.PARD.PT.engine, nullptr);
    release_engine(run.A);
    EXPECT_EQ(run.console_text(), "");
  }
}

// The strip with symmetric element matrices and prescribed values at nodes 1
// and 5: held as its lower triangle (ISIME 0) it keeps, per row, the
// columns <= row of the full pattern (62 of 112 entries: the 12 diagonal
// ones and half the 100 others), with the same values, the same right-hand
// side (the prescribed columns above the diagonal still move to it) and the
// same solution as the full, non-symmetric path.
TEST(SparseSolve, SymmetricSystemHoldsTheLowerTriangle) {
  SparseModel full = strip(), lower = strip();
  lower.lower = true;
  ElementArrays el(8, 16);
  auto& [ESTIF, ELOAD, FIXED] = el;
  for (int n = 1; n <= 16; ++n) FIXED(n) = 0.01 * n;
  std::vector<double> x[2];
  for (SparseModel* m : {&full, &lower}) {
    m->build();
    for (int e = 1; e <= 3; ++e) {
      // Diagonally dominant, so the assembled system is positive definite.
      for (int i = 1; i <= 8; ++i) {
        ELOAD(i, 1) = e + 0.1 * i;
        for (int j = 1; j <= 8; ++j) ESTIF(i, j) = i == j ? 20.0 + e : 1.0 / (i + j + e);
      }
      m->assemble(e, ESTIF, ELOAD, FIXED);
    }
    SolverRun run;
    run.A.C.ISIME = m->lower ? 0 : 1;
    sparse_solve(run.A, 12, 1, m->IA_PARD, m->JA_PARD, m->A_PARD, m->B_PARD, m->X_PARD);
    x[m->lower ? 1 : 0] = m->X_PARD.storage();
  }
  EXPECT_EQ(lower.NNZ_PARD, 62);
  EXPECT_EQ(lower.A_PARD.size(), 62u);
  std::vector<int> ia{1}, ja;
  std::vector<double> a;
  for (int r = 1; r <= 12; ++r) {
    for (int k = full.IA_PARD(r); k < full.IA_PARD(r + 1); ++k)
      if (full.JA_PARD(k) <= r) {
        ja.push_back(full.JA_PARD(k));
        a.push_back(full.A_PARD(k));
      }
    ia.push_back(static_cast<int>(ja.size()) + 1);
  }
  EXPECT_EQ(lower.ia(), ia);
  EXPECT_EQ(lower.ja(), ja);
  EXPECT_EQ(lower.A_PARD.storage(), a);
  EXPECT_EQ(lower.B_PARD.storage(), full.B_PARD.storage());
  for (int r = 0; r < 12; ++r) EXPECT_NEAR(x[1][r], x[0][r], 1e-13 * std::abs(x[0][r]) + 1e-15);
}

// A held analysis is not reused for another pattern with the same rows:
// 2 on the diagonal and -1 between neighbours of a chain of six, first
// 1-2-3-4-5-6, then 5-4-3-2-1-6 (row 6 couples with 1 instead of 5). With
// unit loads the chain gives i (7 - i) / 2 at its i-th link:
// (3, 5, 6, 6, 5, 3), then (5, 6, 6, 5, 3, 3).
TEST(SparseSolve, AnotherPatternIsAnalysedAgain) {
  SolverRun run;
  Array1<int> IA("IA"), JA("JA");
  Array1<double> AV("AV"), B("B"), X("X");
  IA.allocate(7);
  JA.allocate(11);
  AV.allocate(11);
  B.allocate(6);
  X.allocate(6);
  for (int r = 1; r <= 7; ++r) IA(r) = r == 1 ? 1 : 2 * r - 2;
  for (int k = 1; k <= 11; ++k) AV(k) = k % 2 == 1 ? 2.0 : -1.0;
  struct Case {
    int last_coupling;  // column of the off-diagonal entry of row 6
    std::vector<double> x;
  };
  for (const Case& c : {Case{5, {3, 5, 6, 6, 5, 3}}, Case{1, {5, 6, 6, 5, 3, 3}}}) {
    for (int r = 1; r <= 6; ++r) {
      if (r > 1) JA(IA(r)) = r == 6 ? c.last_coupling : r - 1;
      JA(IA(r + 1) - 1) = r;
    }
    B.fill(1.0);
    sparse_solve(run.A, 6, 1, IA, JA, AV, B, X);
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(X(i), c.x[i - 1], 1e-12) << i;
  }
  release_engine(run.A);
}

// The lower triangle of a dense symmetric matrix in compressed rows, every
// entry of that triangle kept (zeros too).
struct LowerSystem {
  Array1<int> IA{"IA"}, JA{"JA"};
  Array1<double> AV{"AV"}, B{"B"}, X{"X"};
  explicit LowerSystem(const std::vector<std::vector<double>>& a) {
    const int n = static_cast<int>(a.size());
    IA.allocate(n + 1);
    JA.allocate(n * (n + 1) / 2);
    AV.allocate(n * (n + 1) / 2);
    B.allocate(n);
    X.allocate(n);
    int k = 0;
    IA(1) = 1;
    for (int r = 1; r <= n; ++r) {
      for (int c = 1; c <= r; ++c) {
        JA(++k) = c;
        AV(k) = a[r - 1][c - 1];
      }
      IA(r + 1) = k + 1;
    }
  }
};

// The analysis held serves later factorisations of new values on the same
// pattern, with the pattern kept (as the later iterations of an increment
// give it) or compared: tridiag(-1, d, -1) (1, 1, 1) = (d - 1, d - 2, d - 1)
// for d = 4, 5, 6, one analysis.
TEST(SparseSolve, LaterFactorisationsOfTheHeldAnalysis) {
  SolverRun run;
  run.A.C.ISIME = 0;
  LowerSystem s({{4, -1, 0}, {-1, 4, -1}, {0, -1, 4}});
  for (const double d : {4.0, 5.0, 6.0}) {
    for (int r = 1; r <= 3; ++r) s.AV(s.IA(r + 1) - 1) = d;
    s.B(1) = s.B(3) = d - 1.0;
    s.B(2) = d - 2.0;
    if (d == 5.0) sparse_engine_pattern_kept(run.A.SV.PARD.PT);
    sparse_solve(run.A, 3, 1, s.IA, s.JA, s.AV, s.B, s.X);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(s.X(i), 1.0, 1e-14) << d;
    const SparseEngineState st = sparse_engine_state(run.A.SV.PARD.PT);
    EXPECT_EQ(st.analyses, 1) << d;
    EXPECT_FALSE(st.general_symmetric);
  }
  release_engine(run.A);
  EXPECT_EQ(run.console_text(), "");
}

// A factorisation given its right-hand side eliminates it forward, and the
// solution of that right-hand side completes it; the solution of another
// right-hand side, or a factorisation without one, is still exact (the
// engine factorises or analyses again). [[4, -1, 0], [-1, 4, -1], [0, -1, 4]]
// (1, 1, 1) = (3, 2, 3) and (1, 2, 3) = (2, 4, 10); factors in memory and
// in files.
TEST(SparseSolve, ForwardEliminationInTheFactorisation) {
  for (const double in_core : {1.0e9, 0.0}) {
    SolverRun run;
    LowerSystem s({{4, -1, 0}, {-1, 4, -1}, {0, -1, 4}});
    SparseHandle& pt = run.A.SV.PARD.PT;
    const SparseControl control{};
    const double b1[] = {3, 2, 3}, b2[] = {2, 4, 10};
    const double x1[] = {1, 1, 1}, x2[] = {1, 2, 3};
    double x[3] = {};
    int error = 0;
    auto phase = [&](int p, const double* b) {
      sparse_engine(pt, p, kMatrixSymmetric, 3, s.AV.data(), s.IA.data(), s.JA.data(), 1, control, b,
                    x, error);
      ASSERT_EQ(error, 0) << p;
    };
    auto expect = [&](const double* want, const char* what) {
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], want[i], 1e-14) << what << " " << in_core;
    };
    sparse_engine_in_core_limit(pt, in_core);
    sparse_engine_forward_in_factorisation(pt);
    phase(11, nullptr);
    phase(22, b1);
    phase(33, b1);
    expect(x1, "the right-hand side eliminated");
    phase(22, b1);
    phase(33, b2);
    expect(x2, "another right-hand side");
    phase(22, nullptr);
    phase(33, b1);
    expect(x1, "a factorisation without its right-hand side");
    phase(22, b2);
    phase(33, b2);
    expect(x2, "the same after it");
    const SparseEngineState st = sparse_engine_state(pt);
    EXPECT_EQ(st.analyses, 2) << "one more analysis without the elimination";
    EXPECT_EQ(st.factors_in_files, in_core == 0.0);
    release_engine(run.A);
  }
}

// A symmetric system is factorised as positive definite first; one that is
// not (a negative pivot, or a zero one as in the saddle point) is solved
// again as general symmetric, and the handle stays in that mode: a second
// solve with the values doubled (solution halved) analyses nothing more.
// The right-hand sides are the products of the matrix with the solution
// written here: [[4, -1, 0], [-1, 4, -1], [0, -1, 4]] (1, 1, 1) = (3, 2, 3);
// [[1, 2], [2, 1]] (-1/3, 2/3) = (1, 0) (eigenvalues 3 and -1); the saddle
// point of K = tridiag(-1, 2, -1) with the constraint x1 + x2 + x3:
// [[K, 1], [1, 0]] (1, 2, 3, 1) = (1, 1, 5, 6). The same with the order
// computed from blocks of equations.
TEST(SparseSolve, IndefiniteSymmetricSystemsFallBackToPivoting) {
  struct Case {
    std::vector<std::vector<double>> a;
    std::vector<double> b, x;
    bool general;
    int analyses;
  };
  const Case cases[] = {
      {{{4, -1, 0}, {-1, 4, -1}, {0, -1, 4}}, {3, 2, 3}, {1, 1, 1}, false, 1},
      {{{1, 2}, {2, 1}}, {1, 0}, {-1.0 / 3.0, 2.0 / 3.0}, true, 2},
      {{{2, -1, 0, 1}, {-1, 2, -1, 1}, {0, -1, 2, 1}, {1, 1, 1, 0}}, {1, 1, 5, 6}, {1, 2, 3, 1},
       true, 2},
  };
  for (const Case& c : cases)
    for (const bool blocks : {false, true}) {
      SolverRun run;
      run.A.C.ISIME = 0;
      LowerSystem s(c.a);
      const int n = static_cast<int>(c.b.size());
      if (blocks) {  // every equation its own block, all adjacent
        EquationBlocks g;
        for (int i = 0; i < n; ++i) {
          g.eqs.push_back(i + 1);
          g.eq_first.push_back(i + 1);
          for (int j = 0; j < n; ++j)
            if (j != i) g.adj.push_back(j);
          g.adj_first.push_back(static_cast<int>(g.adj.size()));
        }
        sparse_engine_blocks(run.A.SV.PARD.PT, g);
      }
      for (const double scale : {1.0, 2.0}) {
        for (int i = 1; i <= n; ++i) s.B(i) = c.b[i - 1];
        sparse_solve(run.A, n, 1, s.IA, s.JA, s.AV, s.B, s.X);
        for (int i = 1; i <= n; ++i)
          EXPECT_NEAR(s.X(i), c.x[i - 1] / scale, 1e-13) << n << " " << i;
        const SparseEngineState st = sparse_engine_state(run.A.SV.PARD.PT);
        EXPECT_TRUE(st.started);
        EXPECT_EQ(st.general_symmetric, c.general) << n;
        EXPECT_EQ(st.analyses, c.analyses) << n;
        for (int k = 1; k <= s.AV.extent(); ++k) s.AV(k) *= 2.0;
      }
      release_engine(run.A);
      EXPECT_FALSE(sparse_engine_state(run.A.SV.PARD.PT).started);
      EXPECT_EQ(run.console_text(), "");
    }
}

// The strip's blocks: its free nodes 2 3 4 6 7 8 (blocks 0..5) with their
// equations, adjacent where they share an element; the prescribed nodes 1
// and 5 are not in the graph.
TEST(SparseOrdering, BlocksOfTheStrip) {
  SparseModel m = strip();
  m.build();
  const EquationBlocks g = m.blocks();
  EXPECT_EQ(g.eq_first, (std::vector<int>{0, 2, 4, 6, 8, 10, 12}));
  EXPECT_EQ(g.eqs, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  const std::vector<std::vector<int>> adjacent{{1, 3, 4}, {0, 2, 3, 4, 5}, {1, 4, 5},
                                               {0, 1, 4}, {0, 1, 2, 3, 5}, {1, 2, 4}};
  ASSERT_EQ(g.blocks(), 6);
  for (int b = 0; b < 6; ++b)
    EXPECT_EQ(std::vector<int>(g.adj.begin() + g.adj_first[b], g.adj.begin() + g.adj_first[b + 1]),
              adjacent[b])
        << b;
}

// Entries of the factor of a symmetric pattern eliminated in `position`
// order (each eliminated vertex joins its later neighbours into a clique).
long factor_entries(const std::vector<std::set<int>>& adjacent, const std::vector<int>& position) {
  const int n = static_cast<int>(adjacent.size());
  std::vector<int> vertex(n);
  for (int v = 0; v < n; ++v) vertex[position[v] - 1] = v;
  std::vector<std::set<int>> later(n);
  for (int v = 0; v < n; ++v)
    for (int w : adjacent[v])
      if (position[w] > position[v]) later[v].insert(w);
  long entries = n;
  for (int v : vertex) {
    entries += static_cast<long>(later[v].size());
    for (int w : later[v])
      for (int u : later[v])
        if (u != w && position[u] > position[w]) later[w].insert(u);
  }
  return entries;
}

// The order of a grid of 30 x 30 four-node elements, one equation per node
// (nodes numbered row by row, equation = node): a permutation, the same
// every time, with a factor at most two thirds of that of the row-by-row
// numbering (its band: about 31 entries a row). Two equations per
// node stay consecutive and keep their order; an equation in no
// block (here the last) comes last.
TEST(SparseOrdering, NestedDissectionOfAGrid) {
  constexpr int k = 31;  // nodes per side
  for (const int d : {1, 2}) {
    std::vector<int> iperm;
    for (int i = 1; i <= d * k * k; ++i) iperm.push_back(i);
    std::vector<std::vector<int>> elems;
    for (int r = 0; r + 1 < k; ++r)
      for (int c = 0; c + 1 < k; ++c) {
        const int n = r * k + c + 1;
        elems.push_back({n, n + 1, n + k + 1, n + k});
      }
    SparseModel m(k * k, 4, d, elems, iperm);
    m.build();
    const int n = d * k * k + (d == 2 ? 1 : 0);
    const std::vector<int> pos = nested_dissection_order(n, m.blocks());
    ASSERT_EQ(static_cast<int>(pos.size()), n);
    EXPECT_EQ(nested_dissection_order(n, m.blocks()), pos);
    std::vector<int> sorted = pos;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < n; ++i) ASSERT_EQ(sorted[i], i + 1);
    if (d == 2) {
      for (int node = 0; node < k * k; ++node) EXPECT_EQ(pos[2 * node + 1], pos[2 * node] + 1);
      EXPECT_EQ(pos[n - 1], n);
      continue;
    }
    std::vector<std::set<int>> adjacent(n);
    for (const auto& e : elems)
      for (int a : e)
        for (int b : e)
          if (a != b) adjacent[a - 1].insert(b - 1);
    std::vector<int> natural(n);
    for (int i = 0; i < n; ++i) natural[i] = i + 1;
    const long band = factor_entries(adjacent, natural);
    EXPECT_GT(band, static_cast<long>(k) * k * (k - 1));
    EXPECT_LT(factor_entries(adjacent, pos), 2 * band / 3);
  }
}

// Blocks without neighbours (nodes in no element, or a single node) are
// ordered too: every equation once, a block's equations together.
TEST(SparseOrdering, BlocksWithoutNeighbours) {
  struct Case {
    std::vector<int> eq_first, eqs;
  };
  for (const Case& c : {Case{{0, 2}, {2, 1}}, Case{{0, 1, 3, 4}, {4, 1, 3, 2}}}) {
    EquationBlocks g;
    g.eq_first = c.eq_first;
    g.eqs = c.eqs;
    g.adj_first.assign(c.eq_first.size(), 0);
    const int n = static_cast<int>(c.eqs.size());
    const std::vector<int> pos = nested_dissection_order(n, g);
    std::vector<int> sorted = pos;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[i], i + 1);
    for (int b = 0; b + 1 < static_cast<int>(c.eq_first.size()); ++b)
      for (int k = c.eq_first[b] + 1; k < c.eq_first[b + 1]; ++k)
        EXPECT_EQ(pos[c.eqs[k] - 1], pos[c.eqs[k - 1] - 1] + 1);
  }
}

TEST(SparseOrdering, EquationOutsideTheSystemStops) {
  EquationBlocks g;
  g.eqs = {1, 3};
  g.eq_first = {0, 1, 2};
  g.adj = {1, 0};
  g.adj_first = {0, 1, 2};
  EXPECT_EQ(nested_dissection_order(3, g).size(), 3u);
  EXPECT_THROW(nested_dissection_order(2, g), RunStop);
  g.eqs = {1, 1};
  EXPECT_THROW(nested_dissection_order(3, g), RunStop);
}

// The engine orders a pattern by the blocks it is given, with the same
// solution as with its own ordering; a second solve on the same pattern
// keeps that analysis, blocks given again or not.
TEST(SparseSolve, BlocksOrderTheAnalysis) {
  std::vector<double> x[2];
  for (const bool ordered : {false, true}) {
    SparseModel m = strip();
    m.lower = true;
    m.build();
    ElementArrays el(8, 16);
    auto& [ESTIF, ELOAD, FIXED] = el;
    for (int n = 1; n <= 16; ++n) FIXED(n) = 0.01 * n;
    for (int e = 1; e <= 3; ++e) {
      for (int i = 1; i <= 8; ++i) {
        ELOAD(i, 1) = e + 0.1 * i;
        for (int j = 1; j <= 8; ++j) ESTIF(i, j) = i == j ? 20.0 + e : 1.0 / (i + j + e);
      }
      m.assemble(e, ESTIF, ELOAD, FIXED);
    }
    SolverRun run;
    run.A.C.ISIME = 0;
    for (int solve = 0; solve < 3; ++solve) {
      if (ordered && solve < 2) sparse_engine_blocks(run.A.SV.PARD.PT, m.blocks());
      sparse_solve(run.A, 12, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD);
      EXPECT_EQ(sparse_engine_state(run.A.SV.PARD.PT).analyses, 1);
    }
    x[ordered] = m.X_PARD.storage();
  }
  for (int r = 0; r < 12; ++r) EXPECT_NEAR(x[1][r], x[0][r], 1e-13 * std::abs(x[0][r]) + 1e-15);
}

// The strip's lower triangle assembled from its three elements: diagonal
// entries d + e, the others 1 / (i + j + e), loads c + e - s i (element e,
// rows and columns i, j), no prescribed values.
SparseModel assembled_lower_strip(double d, double c, double s) {
  SparseModel m = strip();
  m.lower = true;
  m.build();
  ElementArrays el(8, 16);
  auto& [ESTIF, ELOAD, FIXED] = el;
  for (int e = 1; e <= 3; ++e) {
    for (int i = 1; i <= 8; ++i) {
      ELOAD(i, 1) = c + e - s * i;
      for (int j = 1; j <= 8; ++j) ESTIF(i, j) = i == j ? d + e : 1.0 / (i + j + e);
    }
    m.assemble(e, ESTIF, ELOAD, FIXED);
  }
  return m;
}

// The increments of a run: the pattern set up again with the same blocks,
// solved, released. The nested-dissection order is computed once for the
// run; small factors stay in memory, and factors sent to files (a limit of
// 0) give the same bits. Each solution satisfies the strip's equations: the
// residual b - A x of the symmetric matrix read from its lower triangle is
// round-off.
TEST(SparseSolve, IncrementsKeepTheOrderAndSmallFactorsStayInMemory) {
  SparseModel m = assembled_lower_strip(10.0, 0.0, 0.3);
  const std::vector<double> b = m.B_PARD.storage();
  std::vector<double> x[2];
  for (const bool in_files : {false, true}) {
    SolverRun run;
    run.A.C.ISIME = 0;
    for (int increment = 1; increment <= 3; ++increment) {
      sparse_engine_blocks(run.A.SV.PARD.PT, m.blocks());
      if (in_files) sparse_engine_in_core_limit(run.A.SV.PARD.PT, 0.0);
      for (int i = 1; i <= 12; ++i) m.B_PARD(i) = b[i - 1];
      sparse_solve(run.A, 12, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD);
      const SparseEngineState st = sparse_engine_state(run.A.SV.PARD.PT);
      EXPECT_EQ(st.factors_in_files, in_files);
      EXPECT_EQ(st.orderings, 1) << increment;
      if (increment > 1) {
        EXPECT_EQ(m.X_PARD.storage(), x[in_files]);
      }
      x[in_files] = m.X_PARD.storage();
      release_engine(run.A);
    }
    EXPECT_EQ(run.console_text(), "");
  }
  EXPECT_EQ(x[0], x[1]);
  std::vector<double> r = b;
  for (int row = 1; row <= 12; ++row)
    for (int k = m.IA_PARD(row); k < m.IA_PARD(row + 1); ++k) {
      const int col = m.JA_PARD(k);
      r[row - 1] -= m.A_PARD(k) * x[0][col - 1];
      if (col != row) r[col - 1] -= m.A_PARD(k) * x[0][row - 1];
    }
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(r[i], 0.0, 1e-12 * (1.0 + std::abs(b[i]))) << i;
}

// Blocks that differ from those ordered last (here one block's two
// equations listed the other way round, which swaps their places in the
// order) are ordered again, also when they come back after others; the
// same blocks again reuse the order. Every order solves the same system:
// the solutions agree to round-off.
TEST(SparseSolve, ChangedBlocksAreOrderedAgain) {
  SparseModel m = assembled_lower_strip(12.0, 1.0, 0.2);
  const std::vector<double> b = m.B_PARD.storage();
  const EquationBlocks first = m.blocks();
  EquationBlocks swapped = first;
  ASSERT_GE(swapped.eq_first[1] - swapped.eq_first[0], 2);
  std::swap(swapped.eqs[0], swapped.eqs[1]);
  SolverRun run;
  run.A.C.ISIME = 0;
  const EquationBlocks* given[] = {&first, &first, &swapped, &swapped, &first};
  const int orderings[] = {1, 1, 2, 2, 3};
  std::vector<double> x0;
  for (int k = 0; k < 5; ++k) {
    sparse_engine_blocks(run.A.SV.PARD.PT, *given[k]);
    for (int i = 1; i <= 12; ++i) m.B_PARD(i) = b[i - 1];
    sparse_solve(run.A, 12, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD);
    EXPECT_EQ(sparse_engine_state(run.A.SV.PARD.PT).orderings, orderings[k]) << k;
    if (k == 0) x0 = m.X_PARD.storage();
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(m.X_PARD(i + 1), x0[i], 1e-13 * (1.0 + std::abs(x0[i]))) << k;
    release_engine(run.A);
  }
  EXPECT_EQ(run.console_text(), "");
}

// A symmetric system handed over with an entry above the diagonal stops the
// run (the engine would add it to its mirror).
TEST(SparseSolve, SymmetricPatternAboveTheDiagonalStops) {
  SolverRun run;
  SparseModel m(2, 2, 1, {{1, 2}}, {1, 2});
  m.build();  // the full pattern
  for (int k = 1; k <= 4; ++k) m.A_PARD(k) = k == 1 || k == 4 ? 2.0 : 1.0;
  EXPECT_THROW(
      sparse_solve(run.A, 2, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD), RunStop);
}

// The factors are written to files in the working folder while the engine
// holds them and removed with it; a folder that cannot take files (here one
// already deleted) keeps them in memory with the same solution.
TEST(SparseSolve, FactorFilesLeaveNothingBehind) {
  namespace fs = std::filesystem;
  const fs::path home = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("tavro_factor_files_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const bool writable : {true, false}) {
    fs::create_directories(folder);
    fs::current_path(folder);
    if (!writable) fs::remove(folder);
    SolverRun run;
    SparseModel m(2, 2, 1, {{1, 2}}, {1, 2});
    m.lower = true;
    m.build();
    const double values[3] = {4.0, 1.0, 3.0};  // lower triangle, row by row
    for (int k = 1; k <= 3; ++k) m.A_PARD(k) = values[k - 1];
    m.B_PARD(1) = 5.0;
    m.B_PARD(2) = 4.0;
    sparse_engine_in_core_limit(run.A.SV.PARD.PT, 0.0);  // even these factors go to files
    sparse_solve(run.A, 2, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD);
    EXPECT_NEAR(m.X_PARD(1), 1.0, 1e-13);
    EXPECT_NEAR(m.X_PARD(2), 1.0, 1e-13);
    EXPECT_EQ(sparse_engine_state(run.A.SV.PARD.PT).factors_in_files, writable);
    release_engine(run.A);
    EXPECT_EQ(run.console_text(), "");
    fs::current_path(home);
    if (writable) {
      EXPECT_TRUE(fs::is_empty(folder));
    }
  }
  fs::remove_all(folder);
}

// A disc that fills while the factors are written (here a file size limit
// of 2 KB, the factors of a chain of 400 equations taking about 6 KB) keeps
// them in memory with the right solution, instead of leaving the
// factorisation waiting for a writer that gave up. The solve runs in a
// child process with an alarm, so that a hang fails the test.
TEST(SparseSolveDeathTest, AFullDiscKeepsTheFactorsInMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto solve_in_a_full_folder = [] {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tavro_full_disc_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    ::alarm(60);
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    const rlimit limit{2048, 2048};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // A chain of springs: 1 between neighbours and 0.05 to the ground at
    // each end of each; loads of 0.05 at the ends of each spring give x = 1.
    constexpr int n = 400;
    std::vector<std::vector<int>> springs;
    std::vector<int> iperm;
    for (int i = 1; i <= n; ++i) iperm.push_back(i);
    for (int i = 1; i < n; ++i) springs.push_back({i, i + 1});
    SolverRun run;
    SparseModel m(n, 2, 1, springs, iperm);
    m.lower = true;
    m.build();
    ElementArrays el(2, 2);
    auto& [ESTIF, ELOAD, FIXED] = el;
    ESTIF(1, 1) = ESTIF(2, 2) = 1.05;
    ESTIF(1, 2) = ESTIF(2, 1) = -1.0;
    ELOAD(1, 1) = ELOAD(2, 1) = 0.05;
    for (int e = 1; e < n; ++e) m.assemble(e, ESTIF, ELOAD, FIXED);
    sparse_engine_in_core_limit(run.A.SV.PARD.PT, 0.0);  // the factors go to files
    sparse_solve(run.A, n, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD);
    bool right = !sparse_engine_state(run.A.SV.PARD.PT).factors_in_files;
    for (int i = 1; i <= n; ++i) right = right && std::abs(m.X_PARD(i) - 1.0) < 1e-10;
    release_engine(run.A);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    std::_Exit(right ? 0 : 3);
  };
  EXPECT_EXIT(solve_in_a_full_folder(), ::testing::ExitedWithCode(0), "");
}

// A singular matrix is an error of the engine: its number on the console,
// the release, and the end of the run.
TEST(SparseSolve, SingularMatrixStopsWithTheEngineError) {
  struct Case {
    int isime;
    std::vector<double> values;  // 2 x 2 pattern (lower triangle for ISIME 0), row by row
  };
  for (const Case& c : {Case{1, {1.0, 1.0, 1.0, 1.0}}, Case{1, {1.0, 0.0, 0.0, 0.0}},
                        Case{0, {1.0, 1.0, 1.0}}, Case{0, {1.0, 0.0, 0.0}}}) {
    SolverRun run;
    run.A.C.ISIME = c.isime;
    SparseModel m(2, 2, 1, {{1, 2}}, {1, 2});
    m.lower = c.isime == 0;
    m.build();
    ASSERT_EQ(m.NNZ_PARD, static_cast<int>(c.values.size()));
    for (int k = 1; k <= m.NNZ_PARD; ++k) m.A_PARD(k) = c.values[k - 1];
    m.B_PARD(1) = 1.0;
    EXPECT_THROW(
        sparse_solve(run.A, 2, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD), RunStop);
    const std::string out = run.console_text();
    // One list-directed record (its leading blank is line control); the
    // engine's number for a singular matrix is -10. Then the stop's line.
    EXPECT_EQ(out, "The following ERROR was detected: " + fx::I(12, -10) +
                       "\ntavro: >>>> MUMPS SPARSE SOLVER ERROR -10: SINGULAR MATRIX\n");
    // The listing (unit 2, not opened here) holds the error block: the
    // solver, the number and its meaning, then the number and the phase
    // (22, the factorisation, or 33 when only the solution comes out
    // non-finite).
    const std::string listing = run.unit_text(2);
    EXPECT_NE(listing.find("AN ERROR HAS BEEN DETECTED :"), std::string::npos);
    EXPECT_NE(listing.find(" -->        >>>> MUMPS SPARSE SOLVER ERROR -10: SINGULAR MATRIX"), std::string::npos)
        << listing;
    EXPECT_TRUE(listing.find("  -0.1000E+02     0.2200E+02") != std::string::npos ||
                listing.find("  -0.1000E+02     0.3300E+02") != std::string::npos)
        << listing;
    EXPECT_NE(listing.find("STOP CARD FOUND"), std::string::npos);
  }
}

// What the error numbers of the engine mean, as the error block says it.
TEST(SparseSolve, ErrorNumbersInWords) {
  const std::pair<int, const char*> cases[] = {
      {-10, "SINGULAR MATRIX"},       {-6, "SINGULAR STRUCTURE"},   {-40, "NOT POSITIVE DEFINITE"},
      {-5, "OUT OF MEMORY"},          {-7, "OUT OF MEMORY"},        {-13, "OUT OF MEMORY"},
      {-8, "WORKSPACE TOO SMALL"},    {-9, "WORKSPACE TOO SMALL"},  {-16, "SYSTEM SIZE OUT OF RANGE"},
      {-50, "ORDERING FAILED"},       {-90, "FACTOR FILES NOT WRITTEN"},
      {-75, "FACTOR FILES NOT WRITTEN"}, {-1, "INTERNAL ERROR"},    {-800, "INTERNAL ERROR"},
  };
  for (const auto& [error, words] : cases) {
    EXPECT_STREQ(sparse_error_meaning(error), words) << error;
    // The text of the error block fits the 64 characters of the error text.
    EXPECT_LE(std::string("  >>>> MUMPS SPARSE SOLVER ERROR " + std::to_string(error) + ": " + words).size(), 64u);
  }
}

TEST(SparseSolve, EmptyRowOfAFreeNodeIsSingular) {
  SolverRun run;
  SparseModel m(3, 2, 1, {{1, 2}}, {1, 2, 3});  // node 3 in no element
  m.lower = true;
  m.build();
  ASSERT_EQ(m.IA_PARD(3), m.IA_PARD(4));
  ASSERT_EQ(m.NNZ_PARD, 3);
  for (int k = 1; k <= 3; ++k) m.A_PARD(k) = k == 2 ? -1.0 : 2.0;  // [[2, -1], [-1, 2]]
  EXPECT_THROW(
      sparse_solve(run.A, 3, 1, m.IA_PARD, m.JA_PARD, m.A_PARD, m.B_PARD, m.X_PARD), RunStop);
  EXPECT_EQ(run.console_text().rfind("The following ERROR was detected: ", 0), 0u);
}

TEST(SparseAssembly, ColumnOutsideThePatternStops) {
  SparseModel m(2, 2, 1, {{1, 2}}, {1, 2});
  m.build();
  EXPECT_THROW(pattern_position(m.IA_PARD, m.JA_PARD, 1, 3), RunStop);
  EXPECT_EQ(pattern_position(m.IA_PARD, m.JA_PARD, 2, 1), 3);
  m.lower = true;
  m.build();
  EXPECT_THROW(pattern_position(m.IA_PARD, m.JA_PARD, 1, 2), RunStop);
  EXPECT_EQ(pattern_position(m.IA_PARD, m.JA_PARD, 2, 1), 2);
}

}  // namespace
}  // namespace tavro
