#include "solution/arc_length.h"

#include <cmath>
#include <vector>

#include "base/stops.h"
#include "core/cards.h"

namespace tavro {

int arc_dof(Analysis& A, const ElementRoutines& R, int m) {
  R.load_node(A, A.M.LPNTN(m));
  // A freedom beyond the node's own would be its neighbour's.
  check_number("INCREMENT CARD", "GRADO DE LIBERTAD", A.C.IDOFA, A.C.NGLIB);
  return A.C.IPOSN - A.C.NGLIB + A.C.IDOFA;
}

namespace {

// The degrees of freedom of the pairs: first and second point of pair k.
struct PairDofs {
  std::vector<int> first, second;
};

PairDofs pair_dofs(Analysis& A, const ElementRoutines& R, int npairs) {
  PairDofs p;
  for (int k = 1; k <= npairs; ++k) {
    // Node numbers are kept as reals; a fraction is cut off.
    p.first.push_back(arc_dof(A, R, static_cast<int>(A.C.NPM(k, 1))));
    p.second.push_back(arc_dof(A, R, static_cast<int>(A.C.NPM(k, 2))));
  }
  return p;
}

// Larger root of a dl^2 + b dl + c = 0 for the spherical types, after the
// checks that both roots exist and that not both turn the increment back.
double larger_root(Analysis& A, double a, double b, double c) {
  const Control& C = A.C;
  const DofArrays& G = A.G;
  if (a == 0.0) return b != 0.0 ? -c / b : 0.0;
  const double h = 0.5 * b / a;
  const double disc = b * b - 4.0 * a * c;
  if (disc < 0.0) runend(A, kRadicandText, disc, 0.0);
  const double rho = 0.5 * std::sqrt(disc) / a;
  const double l1 = rho - h;
  const double l2 = -(h + rho);
  double s1 = 0.0, s2 = 0.0;
  for (int d = 1; d <= C.NTOTV; ++d) {
    const double du = G.DDISP(d, 1), r = G.ASDIS(d), t = G.DISPM(d, 1);
    s1 += (du + r + l1 * t) * du;
    s2 += (du + r + l2 * t) * du;
  }
  if (s1 < 0.0 && s2 <= 0.0) runend(A, kBackwardText, s1, s2);
  return l1;
}

double factor_correction(Analysis& A, const ElementRoutines& R) {
  const Control& C = A.C;
  const DofArrays& G = A.G;
  auto du = [&](int d) { return G.DDISP(d, 1); };
  auto r = [&](int d) { return G.ASDIS(d); };
  auto t = [&](int d) { return G.DISPM(d, 1); };
  const double L = C.ARCLN;
  switch (C.KARCL) {
    case 1: {
      double tdu = 0.0, dudu = 0.0, rdu = 0.0;
      for (int d = 1; d <= C.NTOTV; ++d) {
        tdu += t(d) * du(d);
        dudu += du(d) * du(d);
        rdu += r(d) * du(d);
      }
      return tdu != 0.0 ? (L * L - dudu - rdu) / tdu : 0.0;
    }
    case 2: {
      double st = 0.0, sdu = 0.0, sr = 0.0;
      for (int d = 1; d <= C.NTOTV; ++d) {
        st += t(d);
        sdu += du(d);
        sr += r(d);
      }
      return st != 0.0 ? (L - sdu - sr) / st : 0.0;
    }
    case 3: {
      double a = 0.0, wv = 0.0, vv = 0.0;
      for (int d = 1; d <= C.NTOTV; ++d) {
        const double v = du(d) + r(d);
        a += t(d) * t(d);
        wv += t(d) * v;
        vv += v * v;
      }
      return larger_root(A, a, 2.0 * wv, vv - L * L);
    }
    case 4: {
      const int j = arc_dof(A, R, C.NODAR);
      return t(j) != 0.0 ? (L - du(j) - r(j)) / t(j) : 0.0;
    }
    case 5: {
      const PairDofs p = pair_dofs(A, R, C.NPAIR);
      double n = 0.0, m = 0.0;
      for (std::size_t k = 0; k < p.first.size(); ++k) {
        const int j1 = p.first[k], j2 = p.second[k];
        n += du(j2) - du(j1) + r(j2) - r(j1);
        m += t(j2) - t(j1);
      }
      return m != 0.0 ? (L - n) / m : 0.0;
    }
    case 6: {
      // Only the first half of the pairs read enter this constraint.
      const PairDofs p = pair_dofs(A, R, C.NPAIR / 2);
      double a = 0.0, wv = 0.0, vv = 0.0;
      for (std::size_t k = 0; k < p.first.size(); ++k) {
        const int j1 = p.first[k], j2 = p.second[k];
        const double w = t(j2) - t(j1);
        const double v = (r(j2) - r(j1)) + (du(j2) - du(j1));
        a += w * w;
        wv += w * v;
        vv += v * v;
      }
      return larger_root(A, a, 2.0 * wv, vv - L * L);
    }
    default: return 0.0;
  }
}

}  // namespace

void ARCLE(Analysis& A, const ElementRoutines& R, const SolveDispatch& solve) {
  Control& C = A.C;
  DofArrays& G = A.G;
  for (int d = 1; d <= C.NTOTV; ++d) G.FIXWO(d) = G.FIXEM(d);
  solve(A, 2);
  const double dl = factor_correction(A, R);
  C.DFACT += dl;
  C.FACTO += dl;
  // The whole element load follows the factor: on a restrained freedom it
  // moves no node, but the reaction there is the internal force less it.
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    R.load_element(A, C.IELEM);
    for (int e = 1; e <= C.NEVAB; ++e) A.E.TLOAD(e) += dl * A.E.RLOAD(e, 1);
    R.store_element(A, C.IELEM);
  }
  for (int d = 1; d <= C.NTOTV; ++d) {
    G.ASDIS(d) += dl * G.DISPM(d, 1);
    if (G.IFFIX(d, 1) != 0) G.FIXED(d) += dl * G.FIXEM(d);
  }
}

}  // namespace tavro
