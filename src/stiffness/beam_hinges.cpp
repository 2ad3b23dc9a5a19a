/*
 * Condenses released end freedoms out of a 3D beam element, recovers their values afterwards, and
 * forms the full stiffness this starts from. The freedoms are first split into released and kept,
 * then the transfer matrix T is computed and stored beside the two lists. Condensing and value
 * recovery both read that T, so it has to be set before either, and from a stiffness whose
 * released rows have not yet been zeroed. With nothing released these steps change nothing.
 */
#include "stiffness/beam_hinges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "kinematics/beam_bmatrix.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "setup/beam_database.h"
#include "stiffness/beam_section_matrices.h"

namespace tavro {

BeamHinges beam_hinges(Analysis& A) {
  Control& C = A.C;
  const ElementWork& E = A.E;
  const IntervalData& B = A.B;
  BeamHinges H;
  // The extent is tested before the read, so a LIBEL shorter than the element number counts as not
  // named. This return leaves kept empty as well as released.
  if (E.MATNO(2) == 0 || B.LIBEL.extent() < C.IELEM || B.LIBEL(C.IELEM) != 1) return H;
  const int nevab = 6 * C.NNODE;
  std::vector<bool> free_end(static_cast<std::size_t>(nevab) + 1, false);
  const int freedoms = C.NTYPE == 1 ? 6 : 3;
  for (int n = 1; n <= C.NNODE; ++n) {
    BASE6O_B3D(A, std::abs(E.LNODS(n)));
    // Unless NTYPE is 1 only translations are looked up, so the rotations stay in kept. Freedom 5
    // of node 2 becomes entry 6 + 5 = 11.
    for (int k = 1; k <= freedoms; ++k)
      if (B.IFLIB(C.IPOSN - C.NGLIB + k) == 1) free_end[static_cast<std::size_t>(6 * (n - 1) + k)] = true;
  }
  for (int e = 1; e <= nevab; ++e) (free_end[static_cast<std::size_t>(e)] ? H.released : H.kept).push_back(e);
  return H;
}

void hinge_transfer(BeamHinges& H, CMat K) {
  const std::size_t nc = H.released.size(), nr = H.kept.size();
  double scale = 0.0;
  for (long i = 1; i <= K.rows(); ++i) scale = std::max(scale, std::abs(K(i, i)));
  const double tiny = 1.0e-12 * scale;
  // [K_cc | -K_cr] reduced by Gauss-Jordan on the diagonal (K_cc is
  // symmetric and not negative); a pivot without stiffness leaves its row 0.
  const std::size_t w = nc + nr;
  std::vector<double> a(nc * w, 0.0);
  for (std::size_t i = 0; i < nc; ++i) {
    for (std::size_t j = 0; j < nc; ++j) a[i * w + j] = K(H.released[i], H.released[j]);
    for (std::size_t j = 0; j < nr; ++j) a[i * w + nc + j] = -K(H.released[i], H.kept[j]);
  }
  std::vector<bool> stiff(nc, false);
  for (std::size_t p = 0; p < nc; ++p) {
    const double pivot = a[p * w + p];
    // The negated comparison also skips a NaN pivot. A skipped freedom takes the value 0, so its
    // column, left uncleared in the other rows, contributes nothing to them.
    if (!(pivot > tiny)) continue;
    stiff[p] = true;
    // With K_cc = 4 and K_cr = 2 the row [4 | -2] becomes [1 | -0.5], so T = -0.5.
    for (std::size_t j = 0; j < w; ++j) a[p * w + j] /= pivot;
    for (std::size_t i = 0; i < nc; ++i) {
      if (i == p) continue;
      const double f = a[i * w + p];
      if (f == 0.0) continue;
      for (std::size_t j = 0; j < w; ++j) a[i * w + j] -= f * a[p * w + j];
    }
  }
  H.T.assign(nc * nr, 0.0);
  for (std::size_t i = 0; i < nc; ++i)
    if (stiff[i])
      for (std::size_t j = 0; j < nr; ++j) H.T[i * nr + j] = a[i * w + nc + j];
}

void condense_hinges(const BeamHinges& H, Mat M) {
  const std::size_t nc = H.released.size(), nr = H.kept.size();
  // P = [I; T] maps the kept freedoms to all: column r of P is the unit
  // vector of kept freedom r plus T(., r) on the released ones.
  std::vector<double> MP(static_cast<std::size_t>(M.rows()) * nr, 0.0);  // M P, by columns
  const long n = M.rows();
  for (std::size_t r = 0; r < nr; ++r)
    for (long i = 1; i <= n; ++i) {
      double s = M(i, H.kept[r]);
      for (std::size_t c = 0; c < nc; ++c) s += M(i, H.released[c]) * H.t(c, r);
      MP[r * static_cast<std::size_t>(n) + static_cast<std::size_t>(i - 1)] = s;
    }
  // With K_cc = 4, K_cr = 2, K_rr = 3 and T = -0.5, M P is 0 on the released row and 2 on the kept
  // one, so R = 2.
  std::vector<double> R(nr * nr, 0.0);  // P^T M P
  for (std::size_t q = 0; q < nr; ++q)
    for (std::size_t r = 0; r < nr; ++r) {
      const double* col = &MP[r * static_cast<std::size_t>(n)];
      double s = col[H.kept[q] - 1];
      for (std::size_t c = 0; c < nc; ++c) s += H.t(c, q) * col[H.released[c] - 1];
      R[q * nr + r] = s;
    }
  // M is overwritten only now, because the products above need its original entries.
  for (int e : H.released)
    for (long i = 1; i <= n; ++i) M(i, e) = M(e, i) = 0.0;
  for (std::size_t q = 0; q < nr; ++q)
    for (std::size_t r = 0; r < nr; ++r) M(H.kept[q], H.kept[r]) = R[q * nr + r];
}

void hinge_values(const BeamHinges& H, Array3<double>& ELDIS, int slot) {
  // Inverts e = 6(n - 1) + k: e = 11 gives k = 10 % 6 + 1 = 5 and n = 10 / 6 + 1 = 2.
  auto value = [&](int e) -> double& { return ELDIS((e - 1) % 6 + 1, (e - 1) / 6 + 1, slot); };
  for (std::size_t c = 0; c < H.released.size(); ++c) {
    double s = 0.0;
    for (std::size_t r = 0; r < H.kept.size(); ++r) s += H.t(c, r) * value(H.kept[r]);
    value(H.released[c]) = s;
  }
}

void beam_section_stiffness(Analysis& A, Mat K) {
  Control& C = A.C;
  ElementWork& E = A.E;
  const int nevab = 6 * C.NNODE;
  for (long j = 1; j <= K.cols(); ++j)
    for (long i = 1; i <= K.rows(); ++i) K(i, j) = 0.0;
  std::array<double, 36> dmanx{}, dmanb{}, cvisc{}, gpcod{};
  const Mat D(dmanx, 6, 6, "DMANX");
  CGLOB1D_B3D(A, D, Mat(dmanb, 6, 6, "DMANB"), Mat(cvisc, 6, 6, "CVISC"));
  std::array<double, 3> tranf{};
  std::array<double, 6 * 36> b{}, db{};
  const Mat BMATX(b, 6, 6 * C.MNODE, "BMATX");
  for (int g = 1; g <= C.NGAUL; ++g) {
    SFR1D(A, E.POSGP(g));
    double J = 0.0;
    JACOB1D(A, Family::Beam3D, J, Mat(gpcod, 3, 12, "GPCOD"), Vec(tranf));
    const double DVOLU = C.NTYPE == 30 ? 1.0 : J * E.WEIGP(g);
    BMAT1DS_B3D(A, BMATX, g);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= nevab; ++j) {
        double s = 0.0;
        for (int k = 1; k <= 6; ++k) s += D(i, k) * BMATX(k, j);
        db[static_cast<std::size_t>((j - 1) * 6 + i - 1)] = s;
      }
    for (int a = 1; a <= nevab; ++a)
      for (int c = 1; c <= nevab; ++c) {
        double s = 0.0;
        // The stride stays 6 whatever NSTRE is, since db stores six rows per column; only the
        // first NSTRE of them enter the sum.
        for (int k = 1; k <= C.NSTRE; ++k) s += BMATX(k, a) * db[static_cast<std::size_t>((c - 1) * 6 + k - 1)];
        K(a, c) += DVOLU * s;
      }
  }
}

}  // namespace tavro
