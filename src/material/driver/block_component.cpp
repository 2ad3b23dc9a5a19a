#include "material/driver/block_component.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/degrees.h"
#include "material/driver/finite_strain.h"
#include "material/driver/point_result.h"
#include "material/driver/work_arrays.h"
#include "numeric/block_helpers.h"
#include "numeric/euler_rotations.h"

namespace tavro {

namespace {

// The Euler angles of a simple material of the block.
// The three lie together in the material's column: its ends checked, then
// the words read.
[[gnu::always_inline]] inline std::array<double, 3> material_angles(const GeneralBlock& B, int law) {
  const double* const a = &B.MATAEULER(1, law);
  (void)B.MATAEULER(3, law);
  return {a[0], a[1], a[2]};
}

// How far from the identity the strain mappings of an isotropic material
// may be: the round-off of their products and inversions of order 6 (about
// 1e-16 each), far below any difference that an anisotropic material's
// constants make.
constexpr double kIdentityRoundOff = 1.0e-12;

}  // namespace

void DecomposedMatrices::hold(int law, int n, bool same, CMat dmatx, CMat dmanx, CMat asmt,
                              CMat asmti, CMat aemx, CMat aemxi) {
  material = law;
  N = n;
  same_space = same;
  const std::pair<CMat, std::array<double, 36>*> kept[] = {{dmatx, &DMATX}, {dmanx, &DMANX},
                                                          {asmt, &ASMT},   {asmti, &ASMTI},
                                                          {aemx, &AEMX},   {aemxi, &AEMXI}};
  for (const auto& [from, to] : kept) copy_matrix(from, Mat(to->data(), n, n, from.name()), n);
}

bool turns_axes(double a1, double a2, double a3) {
  return a1 * a1 + a2 * a2 + a3 * a3 > sp(1.0e-9f);
}

namespace {

// Whether the axes of the current simple material turn away from the
// layer's.
bool material_turns(const GeneralBlock& B) {
  const std::array<double, 3> ang = material_angles(B, B.LAW);
  return turns_axes(ang[0], ang[1], ang[2]);
}

}  // namespace

namespace {

// CALTEN's body, in line in the component step.
[[gnu::always_inline]] inline void calten_in_line(CMat DMAT, Vec SIGMA, CVec STRAIN, int N) {
  // The orders of the 3D and 2D blocks, the result apart from its factors:
  // PROVEC1's sums with the extents known.
  if ((N == 6 || N == 4) && !storage_meets(SIGMA.data(), N, STRAIN.data(), N) &&
      !storage_meets(SIGMA.data(), N, DMAT.data(), DMAT.rows() * N)) {
    (void)DMAT(N, N), (void)SIGMA(N), (void)STRAIN(N);
    if (N == 6)
      fixed_product<6>(DMAT.data(), DMAT.rows(), STRAIN.data(), SIGMA.data());
    else
      fixed_product<4>(DMAT.data(), DMAT.rows(), STRAIN.data(), SIGMA.data());
    return;
  }
  PROVEC1(STRAIN, DMAT, SIGMA, 1, N);
}

}  // namespace

void CALTEN(CMat DMAT, Vec SIGMA, CVec STRAIN, int N) { calten_in_line(DMAT, SIGMA, STRAIN, N); }

bool decompose_matrices(CVec VB4, Mat DMATX, Mat DMANX, Mat AEMX, Mat AEMXI, Mat ASMT, Mat ASMTI,
                        int N) {
  const int a = N * (N + 1) / 2, q = N * N;

  // The record's blocks move as runs: its last word read is checked first.
  if (N >= 1) (void)VB4(a + 4 * q + 2 * N);
  const double* const vb4 = VB4.data();  // vb4[k - 1] is VB4(k)
  // Elastic matrices of order N: DMATX packed (upper triangle row by row)
  // in words 1..a, DMANX held whole row by row after word a + q.
  ScratchVector<kBlockMaxOrder * (kBlockMaxOrder + 1) / 2> vdmatx_s;
  const Vec VDMATX = vdmatx_s.view(a, "VDMATX");
  std::copy_n(vb4, a, VDMATX.data());
  COMPON(VDMATX, DMATX, a, 0, 1, N);
  read_rows(VB4, a + q + 1L, N, N, DMANX);

  // Mapping tensors: AEMX and AEMXI row by row, ASMT and ASMTI diagonal.
  // An isotropic material's own space is the reference space: its stress
  // mappings are exactly the identity and its strain mappings, formed from
  // the inverse of the reference stiffness times its own, the identity up
  // to their round-off. Those are taken as the identity itself (the point
  // then skips the mappings), which moves results by round-off only.
  bool same_space = true;
  if (N >= 1) {
    (void)ASMT(N, N), (void)ASMTI(N, N), (void)AEMX(N, N), (void)AEMXI(N, N);
    double *asmt = ASMT.data(), *asmti = ASMTI.data(), *aemx = AEMX.data(), *aemxi = AEMXI.data();
    const long ls = ASMT.rows(), lsi = ASMTI.rows(), le = AEMX.rows(), lei = AEMXI.rows();
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i) {
        asmt[i + j * ls] = i == j ? vb4[a + 2 * q + i] : 0.0;
        asmti[i + j * lsi] = i == j ? vb4[a + 3 * q + N + i] : 0.0;
      }
    for (int i = 0; i < N; ++i)
      same_space = same_space & (vb4[a + 2 * q + i] == 1.0) & (vb4[a + 3 * q + N + i] == 1.0);
    int k = 0;
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < N; ++j) {
        ++k;
        const double e = vb4[a + k - 1], ei = vb4[a + 3 * q + 2 * N + k - 1];
        aemx[i + j * le] = e;
        aemxi[i + j * lei] = ei;
        const double unit = i == j ? 1.0 : 0.0;
        same_space = same_space & (std::fabs(e - unit) <= kIdentityRoundOff) &
                     (std::fabs(ei - unit) <= kIdentityRoundOff);
      }
    }
    if (same_space)
      for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) aemx[i + j * le] = aemxi[i + j * lei] = i == j ? 1.0 : 0.0;
  }
  return same_space;
}

namespace {

// decompose_state's body, `turns` whether the material's axes turn away
// from the layer's; inlined into the component step. `step`: called by the
// component step, whose strain vectors (STRAT, STRAN, VSTRAT, VSTRAN,
// STRANT) are its own work storage, apart from every other view, and whose
// dispatch writes the tangent slot of the internal variables before anything
// reads it: the slot is then not loaded.
[[gnu::always_inline]] inline void decompose_state_turning(
    Analysis& A, Mat DMATX, Mat DMANX, Vec STRSGC, Vec STRES, Vec STRAT, Vec STRAN, Vec STRAPC,
    CVec STRATL, CVec STRANL, Vec VSTRAT, Vec VSTRAN, CVec VSTRATL, CVec VSTRANL, Vec STRANT,
    double& IND2, double& IND1, CMat FGRAD, CMat VB1, CMat VB2, int N, bool turns,
    bool step = false) {
  GeneralBlock& B = A.GB;
  if (N >= 1) {
    (void)STRANT(N), (void)STRAT(N), (void)STRATL(N), (void)STRAN(N), (void)STRANL(N);
    (void)VSTRAT(N), (void)VSTRATL(N), (void)VSTRAN(N), (void)VSTRANL(N);
  }
  if (step && N == 6) {
    std::fill_n(STRANT.data(), 6, 0.0);
    copy_pairs<3>(STRATL.data(), STRAT.data());
    copy_pairs<3>(STRANL.data(), STRAN.data());
    copy_pairs<3>(VSTRATL.data(), VSTRAT.data());
    copy_pairs<3>(VSTRANL.data(), VSTRAN.data());
  } else if (N >= 1) {
    for (int i = 0; i < N; ++i) {
      STRANT.data()[i] = 0.0;
      STRAT.data()[i] = STRATL.data()[i];
      STRAN.data()[i] = STRANL.data()[i];
      VSTRAT.data()[i] = VSTRATL.data()[i];
      VSTRAN.data()[i] = VSTRANL.data()[i];
    }
  }

  // Layer axes into the material axes.
  if (turns) {
    const std::array<double, 3> ang = material_angles(B, B.LAW);
    for (Vec v : {STRAT, STRAN, VSTRAT, VSTRAN}) ROTV(v, CVec(ang), N, 1, 1);
  }

  // Elastic stress of the total strain, in the current configuration on the
  // finite-strain path (the dispatch pushes the matrices forward again).
  // The component step's STRES, STRAT and DMANX are its own storage, apart
  // and of order N: at order 6 the product runs on them in line.
  decomposed_stress(A, TransportSet::Solid3D, block_finite_strain(B), B.KTMOD, STRAT, STRANT,
                    STRES, DMANX, DMATX, FGRAD, [&] {
                      if (step && N == 6 && DMANX.rows() == 6)
                        fixed_product<6>(DMANX.data(), 6, STRAT.data(), STRES.data());
                      else
                        CALTEN(DMANX, STRES, STRAT, N);
                    });

  // Converged state of the component.
  get_result(state_column(VB1, 1), N, N, STRSGC, no_field(), STRAPC, no_field(), IND1, IND2,
             Vec(B.FATPT));
  const long nv = B.INTVAR.extent();
  if (nv >= 1) {
    (void)VB2(nv, 1);
    const double* const from = &VB2(1, 1);
    double* const to = &B.INTVAR(1);
    if (step && N >= 1) {
      const long lo = std::clamp<long>(B.NVARI, 0, nv);
      const long hi = std::clamp<long>(B.NVARI + static_cast<long>(N) * N, lo, nv);
      std::copy_n(from, lo, to);
      std::copy_n(from + hi, nv - hi, to + hi);
    } else {
      std::copy_n(from, nv, to);
    }
  }
}

}  // namespace

void decompose_state(Analysis& A, Mat DMATX, Mat DMANX, Vec STRSGC, Vec STRES, Vec STRAT,
                     Vec STRAN, Vec STRAPC, CVec STRATL, CVec STRANL, Vec VSTRAT, Vec VSTRAN,
                     CVec VSTRATL, CVec VSTRANL, Vec STRANT, double& IND2, double& IND1,
                     CMat FGRAD, CMat VB1, CMat VB2, int N) {
  decompose_state_turning(A, DMATX, DMANX, STRSGC, STRES, STRAT, STRAN, STRAPC, STRATL, STRANL,
                          VSTRAT, VSTRAN, VSTRATL, VSTRANL, STRANT, IND2, IND1, FGRAD, VB1, VB2, N,
                          material_turns(A.GB));
}

bool DECOMP(Analysis& A, Mat DMATX, Mat DMANX, Vec STRSGC, Vec STRES, Vec STRAT, Vec STRAN,
            Vec STRAPC, CVec STRATL, CVec STRANL, Vec VSTRAT, Vec VSTRAN, CVec VSTRATL,
            CVec VSTRANL, Vec STRANT, double& IND2, double& IND1, Mat AEMX, Mat AEMXI, Mat ASMT,
            Mat ASMTI, CMat FGRAD, CMat VB1, CMat VB2, CVec VB4, int N) {
  const bool same_space = decompose_matrices(VB4, DMATX, DMANX, AEMX, AEMXI, ASMT, ASMTI, N);
  decompose_state(A, DMATX, DMANX, STRSGC, STRES, STRAT, STRAN, STRAPC, STRATL, STRANL, VSTRAT,
                  VSTRAN, VSTRATL, VSTRANL, STRANT, IND2, IND1, FGRAD, VB1, VB2, N);
  return same_space;
}

namespace {

// RECOMP's body, `turns` as for decompose_state_turning.
[[gnu::always_inline]] inline void recompose_turning(Analysis& A, CMat DMANX, Vec STRSGC,
                                                     Vec STRSPC, Vec STRAPC, CVec STRATC,
                                                     CVec VSTRATC, double IND2, double IND1,
                                                     Vec VB1S2, Vec VB2S2, int N, bool turns) {
  GeneralBlock& B = A.GB;
  put_result(VB1S2, N, N, STRSGC, STRATC, STRAPC, VSTRATC, IND1, IND2, CVec(B.FATPT));
  const long nv = B.INTVAR.extent();
  if (nv >= 1) {
    (void)VB2S2(nv);
    std::copy_n(&B.INTVAR(1), nv, VB2S2.data());
  }

  calten_in_line(DMANX, STRSPC, STRAPC, N);

  // Material axes back into the layer axes.
  if (turns) {
    const std::array<double, 3> ang = material_angles(B, B.LAW);
    ROTV(STRAPC, CVec(ang), N, 2, 1);
    ROTV(STRSPC, CVec(ang), N, 2, 2);
    ROTV(STRSGC, CVec(ang), N, 2, 2);
  }
}

}  // namespace

void RECOMP(Analysis& A, CMat DMANX, Vec STRSGC, Vec STRSPC, Vec STRAPC, CVec STRATC,
            CVec VSTRATC, double IND2, double IND1, Vec VB1S2, Vec VB2S2, int N) {
  recompose_turning(A, DMANX, STRSGC, STRSPC, STRAPC, STRATC, VSTRATC, IND2, IND1, VB1S2, VB2S2, N,
                    material_turns(A.GB));
}

void OBCTAN(Analysis& A, Mat CTANG, int ICOMP, int N, CVec VB2) {
  GeneralBlock& B = A.GB;
  // The tangent held row by row after the internal variables.
  read_rows(VB2, B.NVARI + 1L, N, N, CTANG);
  B.LAW = B.IDMATS(ICOMP, B.ILAY);
  const std::array<double, 3> ang = material_angles(B, B.LAW);
  if (turns_axes(ang[0], ang[1], ang[2])) ROTM(CTANG, CVec(ang), N, 2);
}

void MODUCO(Analysis& A, const ComponentCall& c, DecomposedMatrices* held) {
  GeneralBlock& B = A.GB;
  const int N = c.N > 0 ? c.N : 0;
  WorkMatrix<kBlockMaxOrder>::check(N);
  B.LAW = B.IDMATS(B.ICOMPL, B.ILAY);
  B.NTENS = c.N;
  // The material's matrices as held, when they are this material's: the
  // mappings are only read, the elastic matrices copied (a law may change
  // them).
  const bool hit = held != nullptr && N >= 1 && held->material == B.LAW && held->N == N;

  // Every entry of these is set before it is read: the matrices by DECOMP
  // (ASMT and ASMTI cleared there) or from those held and the copies below,
  // the strains by DECOMP, STRES by its elastic stress.
  ScratchMatrix<kBlockMaxOrder> dmatx, dmanx, asmt, asmti, aemx, aemxi, dmatx0, dmanx0;
  ScratchVector<kBlockMaxOrder> strat, stran, vstrat, vstran, stres, strant;
  const Mat DMATX = dmatx.view(N, "DMATX"), DMANX = dmanx.view(N, "DMANX");
  using Kept = std::array<double, kBlockMaxOrder * kBlockMaxOrder> DecomposedMatrices::*;
  const auto mapping = [&](ScratchMatrix<kBlockMaxOrder>& own, Kept kept, const char* name) {
    return hit ? Mat((held->*kept).data(), N, N, name) : own.view(N, name);
  };
  const Mat ASMT = mapping(asmt, &DecomposedMatrices::ASMT, "ASMT");
  const Mat ASMTI = mapping(asmti, &DecomposedMatrices::ASMTI, "ASMTI");
  const Mat AEMX = mapping(aemx, &DecomposedMatrices::AEMX, "AEMX");
  const Mat AEMXI = mapping(aemxi, &DecomposedMatrices::AEMXI, "AEMXI");
  const Vec STRAT = strat.view(N, "STRAT"), STRAN = stran.view(N, "STRAN");
  const Vec VSTRAT = vstrat.view(N, "VSTRAT"), VSTRAN = vstran.view(N, "VSTRAN");
  const Vec STRES = stres.view(N, "STRES"), STRANT = strant.view(N, "STRANT");
  double IND2 = 0.0;

  bool same_space;
  if (hit && N == 6) {
    // The held matrices and the step's own ones are apart, each 36 words
    // with leading dimension 6: one run each, in line.
    copy_pairs<18>(held->DMATX.data(), DMATX.data());
    copy_pairs<18>(held->DMANX.data(), DMANX.data());
    same_space = held->same_space;
  } else if (hit) {
    copy_matrix(Mat(held->DMATX.data(), N, N, "DMATX"), DMATX, N);
    copy_matrix(Mat(held->DMANX.data(), N, N, "DMANX"), DMANX, N);
    same_space = held->same_space;
  } else {
    same_space = decompose_matrices(c.VB4, DMATX, DMANX, AEMX, AEMXI, ASMT, ASMTI, N);
    if (held != nullptr && N >= 1) held->hold(B.LAW, N, same_space, DMATX, DMANX, ASMT, ASMTI, AEMX, AEMXI);
  }
  // The law keeps the component's material (B.LAW): its axes are found
  // once for both turns.
  const bool turns = material_turns(B);
  decompose_state_turning(A, DMATX, DMANX, c.STRSGC, STRES, STRAT, STRAN, c.STRAPC, c.STRAT,
                          c.STRAN, VSTRAT, VSTRAN, c.VSTRAT, c.VSTRAN, STRANT, IND2, c.IND1,
                          c.FGRAD, c.VB1, c.VB2, N, turns, true);
  // The mappings of a material in the reference space are handed on as
  // views of the one identity storage (the same entries), by which the
  // law's elastic tangent knows them without comparing them.
  const bool shared = same_space && N == 6;
  const CMat ASMTv = shared ? reference_identity("ASMT") : CMat(ASMT);
  const CMat ASMTIv = shared ? reference_identity("ASMTI") : CMat(ASMTI);
  const CMat AEMXv = shared ? reference_identity("AEMX") : CMat(AEMX);
  const CMat AEMXIv = shared ? reference_identity("AEMXI") : CMat(AEMXI);
  // The decomposed matrices, for the perturbed runs of the numerical tangent
  // (the law does not change the component's law nor the tangent switch:
  // they tell before it whether the tangent may be formed after it).
  const Mat DMATX0 = dmatx0.view(N, "DMATX"), DMANX0 = dmanx0.view(N, "DMANX");
  const bool numerical_tangent = B.NMATX_M(B.LAW) == 3 && B.KRESL > 1;
  if (numerical_tangent) {
    copy_matrix(DMATX, DMATX0, N);
    copy_matrix(DMANX, DMANX0, N);
  }

  // The first indicator follows the hardening variable (slot 1), taken
  // before the law for the rate-type laws 6 and 7 and after it for the
  // others, as in the 2D road.
  const int code = B.INTSCH(B.LAW);
  const bool rate_type = code == 6 || code == 7;
  if (rate_type) c.IND1 = B.INTVAR(1);
  BlockTrial trial;
  LawCall L = block_law_call(A, trial, STRES, {STRAT, STRAN, c.STRAPC, VSTRAT, VSTRAN}, IND2,
                             {DMATX, DMANX, AEMXv, AEMXIv, ASMTv, ASMTIv, c.FGRAD}, c.DVOLU, c.DETF,
                             c.GTOT1, c.GTOT2, c.GTOT3);
  run_block_step(A, L, c.STRSGC, STRANT, same_space);
  if (!rate_type) c.IND1 = B.INTVAR(1);

  // A flag that is not a number counts as non-zero.
  if (B.INTVAR(9) == 0.0 && numerical_tangent)
    CTANG(A, DMATX0, DMANX0, c.STRSGC, STRAT, c.STRAPC, VSTRAT, IND2, c.IND1, AEMXv, AEMXIv,
          ASMTv, ASMTIv, c.FGRAD, c.DVOLU, c.ETAGP, c.XIGP, c.VB1, c.VB2, N, c.DETF, c.GTOT1, c.GTOT2,
          c.GTOT3);

  const long l1 = c.VB1.rows(), l2 = c.VB2.rows();
  recompose_turning(A, DMANX, c.STRSGC, c.STRSPC, c.STRAPC, STRAT, VSTRAT, IND2, c.IND1,
                    Vec(&c.VB1(1, 2), l1, "VB1_V3DL"), Vec(&c.VB2(1, 2), l2, "VB2_V3DL"), N,
                    turns);
}

}  // namespace tavro
