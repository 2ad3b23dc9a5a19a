// The steps around a law that the dispatches of the general block (MODULP)
// and of the 2D family (MODULP_V2D) share: the trial state, the mapping into
// the isotropic reference space where the laws work, and on the finite-strain
// path the move into the current configuration and back. Entries 1..n of the
// vectors take part; the views are those the law is handed in its LawCall.
#pragma once

#include <array>
#include <cstring>

#include "material/driver/finite_strain.h"
#include "material/driver/work_arrays.h"
#include "material/laws/law_call.h"
#include "numeric/block_helpers.h"

namespace tavro {

// The law call both dispatches build for a point: the trial vectors SIGMA,
// SGTOT, PRESG (set by trial_state) and STRES, the strains, matrices and
// volume as the element hands them, the run accumulators and the point's
// state record with its tangent block. The 2D road adds its own fields.
struct LawCallStrains {
  Vec STRAT, STRAN, STRAP, VSTRAT, VSTRAN;
};
struct LawCallMatrices {
  Mat DMATX, DMANX;
  CMat AEMX, AEMXI, ASMT, ASMTI, F;
};
inline LawCall point_law_call(int n, Vec SIGMA, Vec SGTOT, Vec STRES, Vec PRESG,
                              const LawCallStrains& e, double& FPREV, const LawCallMatrices& m,
                              double GPVOL, double DETF, double& EPSVOL, double& PLWORK,
                              double& PLVOL, Vec ivars, Vec DMATP) {
  return LawCall{.n = n,
                 .SIGMA = SIGMA,
                 .SGTOT = SGTOT,
                 .STRES = STRES,
                 .PRESG = PRESG,
                 .STRAT = e.STRAT,
                 .STRAN = e.STRAN,
                 .STRAP = e.STRAP,
                 .VSTRAT = e.VSTRAT,
                 .VSTRAN = e.VSTRAN,
                 .FPREV = FPREV,
                 .DMATX = m.DMATX,
                 .DMANX = m.DMANX,
                 .AEMX = m.AEMX,
                 .AEMXI = m.AEMXI,
                 .ASMT = m.ASMT,
                 .ASMTI = m.ASMTI,
                 .F = m.F,
                 .GPVOL = GPVOL,
                 .DETF = DETF,
                 .EPSVOL = EPSVOL,
                 .PLWORK = PLWORK,
                 .PLVOL = PLVOL,
                 .ivars = ivars,
                 .DMATP = DMATP};
}

// t_k := t_k - sum over j of d(k, j) e_j, entries k two at a time (one in
// each lane of a pair, each lane's terms in the scalar order), j ascending;
// `Order` the count when fixed (the terms then unroll), else n. Returns
// the entries done.
template <int Order>
inline int subtract_column_pairs(double* t, const double* d, long ld, const double* e, int n) {
  using Pair = double __attribute__((vector_size(16)));
  const int m = Order > 0 ? Order : n;
  int i = 0;
#pragma GCC unroll 3
  for (; i + 2 <= m; i += 2) {
    Pair s;
    std::memcpy(&s, t + i, sizeof s);
#pragma GCC unroll 6
    for (int j = 0; j < m; ++j) {
      Pair column;
      std::memcpy(&column, d + i + j * ld, sizeof column);
      s = s - column * Pair{e[j], e[j]};
    }
    std::memcpy(t + i, &s, sizeof s);
  }
  return i;
}

// STRES := STRES - DMANX (STRAP + STRANT): the plastic and thermal strains
// taken off the elastic stress, each entry j ascending. When STRES shares
// no storage with the others (orders up to 6) the extents are checked once,
// each sum STRAP(j) + STRANT(j) formed once and each entry's terms taken
// in turn on a local value, as the subscripted loop takes them.
inline void remove_inelastic_strains(Vec STRES, CMat DMANX, CVec STRAP, CVec STRANT, int n) {
  if (n < 1) return;
  const auto meets = [&](const double* p, long len) { return storage_meets(STRES.data(), n, p, len); };
  if (n <= 6 && !meets(STRAP.data(), n) && !meets(STRANT.data(), n) &&
      !meets(DMANX.data(), DMANX.rows() * n)) {
    (void)STRES(n), (void)DMANX(n, n), (void)STRAP(n), (void)STRANT(n);
    std::array<double, 6> inelastic{};
    for (int j = 0; j < n; ++j) inelastic[j] = STRAP.data()[j] + STRANT.data()[j];
    const double* const d = DMANX.data();
    const long ld = DMANX.rows();
    double* const stres = STRES.data();
    // Two entries at a time, one in each lane of a pair: each lane takes
    // its terms in the scalar order, so the entries keep their bits.
    int i = n == 6 ? subtract_column_pairs<6>(stres, d, ld, inelastic.data(), n)
                   : subtract_column_pairs<0>(stres, d, ld, inelastic.data(), n);
    for (; i < n; ++i) {
      double t = stres[i];
      for (int j = 0; j < n; ++j) t = t - d[i + j * ld] * inelastic[j];
      stres[i] = t;
    }
    return;
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) STRES(i) = STRES(i) - DMANX(i, j) * (STRAP(j) + STRANT(j));
}

// The trial state over the converged stress STRSG, entries 1..n: PRESG :=
// STRSG, STRES := its increment over PRESG, SIGMA = SGTOT := PRESG + STRES.
// The extents are checked once, then the same reads and writes run on the
// storage.
inline void trial_over_stored(CVec STRSG, Vec STRES, Vec PRESG, Vec SIGMA, Vec SGTOT, int n) {
  if (n < 1) return;
  (void)STRSG(n), (void)STRES(n), (void)PRESG(n), (void)SIGMA(n), (void)SGTOT(n);
  const double* const sg = STRSG.data();
  double *const st = STRES.data(), *const pr = PRESG.data(), *const si = SIGMA.data(),
                *const to = SGTOT.data();
  for (int i = 0; i < n; ++i) {
    pr[i] = sg[i];
    st[i] = st[i] - pr[i];
    si[i] = pr[i] + st[i];
    to[i] = si[i];
  }
}
// trial_over_stored of order 6 over the checked extents, for PRESG, SIGMA
// and SGTOT a step's own storage and STRES apart from STRSG: two entries at
// a time, each lane the scalar operations in their order.
inline void trial_over_stored_apart6(const double* sg, double* st, double* pr, double* si,
                                     double* to) {
  using Pair = double __attribute__((vector_size(16)));
#pragma GCC unroll 3
  for (int i = 0; i < 6; i += 2) {
    Pair g, t;
    std::memcpy(&g, sg + i, sizeof g);
    std::memcpy(&t, st + i, sizeof t);
    t = t - g;
    const Pair s = g + t;
    std::memcpy(pr + i, &g, sizeof g);
    std::memcpy(st + i, &t, sizeof t);
    std::memcpy(si + i, &s, sizeof s);
    std::memcpy(to + i, &s, sizeof s);
  }
}
inline void trial_state(CVec STRSG, const LawCall& L, int n) {
  trial_over_stored(STRSG, L.STRES, L.PRESG, L.SIGMA, L.SGTOT, n);
}

// Into the isotropic reference space, entries 1..L.n: the stresses by ASMT,
// the strains by AEMX (`same_space`: both known to be the identity).
inline void to_reference_space(const LawCall& L, bool same_space = false) {
  // Both the identity: one pass over all the vectors.
  if (same_space)
    return map_vectors(L.ASMT, {L.STRES, L.SIGMA, L.PRESG, L.SGTOT, L.STRAP, L.STRAT, L.STRAN}, L.n,
                       true);
  map_vectors(L.ASMT, {L.STRES, L.SIGMA, L.PRESG, L.SGTOT}, L.n);
  map_vectors(L.AEMX, {L.STRAP, L.STRAT, L.STRAN}, L.n);
}

// Before the law: the stresses (with the converged STRSG) and the strains
// pushed forward with L.F, both elastic matrices too.
inline void to_current_configuration(Analysis& A, TransportSet set, const LawCall& L, Vec STRSG) {
  for (Vec v : {L.STRES, STRSG, L.SIGMA, L.SGTOT, L.PRESG}) transport(A, set, v, L.F, 1);
  for (Vec v : {L.STRAT, L.STRAP}) transport(A, set, v, L.F, 3);
  transport(A, set, L.DMANX, L.F, 1);
  transport(A, set, L.DMATX, L.F, 1);
}

// After the law: the stress increment, STRSG, the result and the strains
// pulled back (SIGMA and PRESG stay as the law left them).
inline void to_reference_configuration(Analysis& A, TransportSet set, const LawCall& L,
                                       Vec STRSG) {
  for (Vec v : {L.STRES, STRSG, L.SGTOT}) transport(A, set, v, L.F, 2);
  for (Vec v : {L.STRAT, L.STRAP}) transport(A, set, v, L.F, 4);
}

}  // namespace tavro
