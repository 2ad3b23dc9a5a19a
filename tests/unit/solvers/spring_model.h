// The spring fixture as a model of the running family, for the solver
// drivers: the control area, the degree-of-freedom and band arrays, the
// current-element arrays and element routines that stand in for the element
// database (records keep their signed node numbers), the element stiffness
// and the band assembly (the right-hand side of the solve request, prescribed
// couplings moved to it, the band coefficients or the diagonal only).
//
// Mode 1 solves `iteration` (element loads, FIXED); mode 2 solves
// `reference` (RLOAD, FIXWO): the same springs with other loads and
// another prescribed value.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "solver_run.h"
#include "stiffness/global_build.h"
#include "solvers/element_routines.h"
#include "solvers/solve_request.h"
#include "solvers/sparse_direct.h"
#include "spring_system.h"

namespace tavro::test {

struct SpringModel {
  static constexpr int kNodes = SpringSystem::kNodes;
  SolverRun run;
  Analysis& A = run.A;
  SpringSystem iteration, reference;
  std::vector<std::array<int, 2>> records;  // signed node numbers of each element
  int stiffness_calls = 0;
  ElementRoutines R;

  SpringModel(Family f, int ksolv, double skew, int nebuf = 0) : run(f) {
    iteration.skew = reference.skew = skew;
    reference.load = {0, 0.0, 2.0, 1.0, -1.0, 0.5, 0.0};
    reference.prescribed[6] = -0.05;
    for (auto [a, b] : iteration.elements) records.push_back({a, b});
    Control& C = A.C;
    C.KSOLV = ksolv;
    C.NPOIN = kNodes;
    C.NELEM = static_cast<int>(records.size());
    C.MNODE = 2;
    C.MDOFN = 1;
    C.MEVAB = 2;
    C.NTOTV = kNodes;
    C.NEQ = iteration.neq();
    C.NBAND = iteration.nband();
    C.MBAND = 2 * C.NBAND - 1;
    C.KSTIF = 1;
    C.ICOUP = 1;
    C.INCR = 1;
    C.ITER = 1;
    C.NFRON = kNodes;
    C.MFRON = 100;
    C.TOLER = 1e-13;
    C.NKRYLO = 4;
    C.NITER = 50;
    A.L.NELE1 = nebuf ? nebuf : C.NELEM + 1;
    A.L.LGSTIF = 10000;

    DofArrays& G = A.G;
    G.IFFIX.allocate(kNodes, 2);
    G.IPERM.allocate(kNodes);
    G.FIXED.allocate(kNodes);
    G.FIXWO.allocate(kNodes);
    G.ASDIS.allocate(kNodes);
    G.DISPM.allocate(kNodes, 3);
    G.STIFFG.allocate(kNodes, C.MBAND);
    G.ELOADG.allocate(kNodes);
    const auto perm = iteration.iperm();
    for (int n = 1; n <= kNodes; ++n) {
      G.IFFIX(n, 1) = iteration.fixed[n];
      G.IPERM(n) = perm[n];
    }
    set_prescribed();

    ElementWork& E = A.E;
    E.LNODS.allocate(2);
    for (auto* m : {&E.ESTIF, &E.EMASA, &E.EDAMP}) m->allocate(2, 2);
    E.ELOAD.allocate(2, 3);
    E.RLOAD.allocate(2, 3);
    A.M.LPNTN.allocate(kNodes);
    for (int n = 1; n <= kNodes; ++n) A.M.LPNTN(n) = n;
    A.M.FELEM.allocate(C.NELEM);
    A.M.FELEM.fill(1);
    A.M.ACTIV.allocate(2);
    A.M.ACTIV(1) = 1;

    SolverWork& S = A.S;
    S.GSTIF.allocate(A.L.LGSTIF);
    for (auto* v : {&S.EQRHS}) v->allocate(A.L.NELE1);
    S.NAMEV.allocate(A.L.NELE1);
    S.NPIVO.allocate(A.L.NELE1);
    S.EQUAT.allocate(C.MFRON, A.L.NELE1);
    S.EQCOL.allocate(C.MFRON, A.L.NELE1);
    S.GLOAD.allocate(C.MFRON);
    S.VECRV.allocate(C.MFRON);
    S.NACVA.allocate(C.MFRON);
    S.LOCEL.allocate(C.MEVAB);
    S.NDEST.allocate(C.MEVAB);
    S.X.allocate(C.NTOTV);
    S.WORK.allocate(2 * C.NTOTV + 7);

    R.load_element = [this](Analysis& B, int e) { load_element(B, e); };
    R.store_element = [this](Analysis& B, int e) {
      for (int a = 0; a < 2; ++a) records[e - 1][a] = B.E.LNODS(a + 1);
    };
    R.load_node = [](Analysis& B, int n) {
      B.C.NGLIB = 1;
      B.C.IPOSN = std::abs(n);
    };
    R.stiffness = [this](Analysis& B, int e) {
      const auto ke = iteration.element(e - 1);
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) B.E.ESTIF(a + 1, b + 1) = ke[a][b];
      ++B.C.KGAUS;
      ++stiffness_calls;
    };
    R.mass = [](Analysis& B, int) {
      B.E.EMASA.fill(0.0);
      B.C.KGAUS += 100;  // the drivers put the counters back
    };
    R.assemble_element = [this](Analysis& B, int, int mode, int part) { ensamb(B, R, mode, part); };
    R.assemble_global = [this](Analysis& B, int mode) { kglob(B, mode); };
  }

  void set_prescribed() {
    for (int n = 1; n <= kNodes; ++n) {
      A.G.FIXED(n) = iteration.prescribed[n];
      A.G.FIXWO(n) = reference.prescribed[n];
    }
  }

  // Each node's load enters through the first element that holds it.
  void load_element(Analysis& B, int e) {
    Control& C = B.C;
    C.NNODE = 2;
    C.NDOFN = 1;
    C.NEVAB = 2;
    C.NTYPE = 1;
    for (int a = 1; a <= 2; ++a) {
      const int node = records[e - 1][a - 1];
      B.E.LNODS(a) = node;
      const int n = std::abs(node);
      bool first = true;
      for (int f = 1; f < e; ++f)
        for (int m : records[f - 1]) first = first && std::abs(m) != n;
      B.E.ELOAD(a, 1) = first ? iteration.load[n] : 0.0;
      B.E.RLOAD(a, 1) = first ? reference.load[n] : 0.0;
      B.E.ELOAD(a, 2) = B.E.RLOAD(a, 2) = 1e3;  // never read
    }
  }

  // The element assembly into band storage: part 1 the diagonal into
  // column 1 of STIFFG, otherwise the band (lower half for KSOLV >= 4).
  static void ensamb(Analysis& B, const ElementRoutines& R, int mode, int part) {
    Control& C = B.C;
    const SolveRequest q(B, mode);
    auto position = [&](int i, int k) {
      R.load_node(B, B.E.LNODS(i));
      return C.IPOSN - C.NGLIB + k;
    };
    for (int i = 1; i <= C.NNODE; ++i)
      for (int k = 1; k <= C.NDOFN; ++k) {
        const int e = (i - 1) * C.NDOFN + k;
        const int m = position(i, k);
        const int rm = B.G.IPERM(m);
        if (rm > 0) B.G.ELOADG(rm) += q.load()(e, 1);
        for (int j = 1; j <= C.NNODE; ++j)
          for (int l = 1; l <= C.NDOFN; ++l) {
            const int f = (j - 1) * C.NDOFN + l;
            const int u = position(j, l);
            const int ru = B.G.IPERM(u);
            if (ru == 0 && rm > 0) B.G.ELOADG(rm) -= B.E.ESTIF(e, f) * q.prescribed()(u);
            if (!(C.KSTIF < 2 || C.ICOUP == 2) || rm == 0 || ru == 0) continue;
            const int c = ru + C.NBAND - rm;
            if (part == 1) {
              if (c == C.NBAND) B.G.STIFFG(rm, 1) += B.E.ESTIF(e, f);
            } else if (C.KSOLV < 4 || c <= C.NBAND) {
              B.G.STIFFG(rm, c) += B.E.ESTIF(e, f);
            }
          }
      }
  }

  // The global assembly: clears, forms every element, assembles it into the
  // band or the sparse rows.
  void kglob(Analysis& B, int mode) {
    Control& C = B.C;
    const SolveRequest q(B, mode);
    if (C.KSOLV != 6) B.G.ELOADG.fill(0.0);
    q.clear_result();
    if ((C.KSTIF < 2 || C.ICOUP == 2) && C.KSOLV != 6) B.G.STIFFG.fill(0.0);
    C.KGAUS = 0;
    C.KGAUT = 0;
    for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
      R.load_element(B, C.IELEM);
      R.stiffness(B, C.IELEM);
      weaken_inactive_element(B);
      if (C.KSOLV == 6) ASSEMBLEPARDISO(B, R, mode);
      else ensamb(B, R, mode, 2);
    }
  }
};

}  // namespace tavro::test
