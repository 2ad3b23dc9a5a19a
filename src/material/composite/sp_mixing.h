// Serial-parallel mixing of two component matrices into the matrix of a
// composite layer.
//
// Component 1 of the layer is the matrix, component 2 the fibre. Each of the
// N Voigt components (11, 22, 12, 33, 13, 23) is parallel (matrix and fibre
// share the strain, the stresses mix by volume fraction) or serial (they
// share the stress, the strains mix by volume fraction). The selectors keep
// that split: PP (NPAR x N) picks the parallel entries of a vector in
// increasing component order, PS (N x NSER) the serial ones.
#pragma once

#include <array>

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// The parallel/serial split of an N-component layer (N at most 6).
struct SpSelectors {
  int N = 0, NPAR = 0, NSER = 0;
  std::array<int, 6> par{};  // component of the p-th parallel entry
  std::array<int, 6> ser{};  // component of the s-th serial entry

  // Entries of the selector matrices, 1-based: PP(p, k) and PS(k, s).
  int PP(int p, int k) const { return par[static_cast<std::size_t>(p - 1)] == k ? 1 : 0; }
  int PS(int k, int s) const { return ser[static_cast<std::size_t>(s - 1)] == k ? 1 : 0; }
};

// The split of direction flags flag(1..N): flag 1 parallel, any other value
// serial.
template <typename Flag>
SpSelectors sp_selectors(Flag&& flag, int N) {
  SpSelectors s;
  s.N = N;
  for (int k = 1; k <= N; ++k) {
    if (flag(k) == 1)
      s.par[static_cast<std::size_t>(s.NPAR++)] = k;
    else
      s.ser[static_cast<std::size_t>(s.NSER++)] = k;
  }
  return s;
}

// The fibre-direction split: component 1 parallel, 2..N serial.
SpSelectors sp_fibre_split(int N);

// C := the layer matrix of CMAT (matrix) and CFIB (fibre) with fractions
// VOLM and VOLF for the split S. With AI = VOLM FSS + VOLF MSS:
//   CPP = VOLM MPP + VOLF FPP + VOLM VOLF (MPS - FPS) AI^-1 (FSP - MSP)
//   CPS = VOLM MPS AI^-1 FSS + VOLF FPS AI^-1 MSS
//   CSP = VOLM FSS AI^-1 MSP + VOLF MSS AI^-1 FSP
//   CSS = (MSS AI^-1 FSS + FSS AI^-1 MSS) / 2
// Every entry of C is written; the inputs are not changed. A singular AI
// stops the run with the inversion diagnostic.
void CCOMP_SP3D(Analysis& A, CMat CMAT, CMat CFIB, double VOLM, double VOLF, const SpSelectors& S,
                Mat C);

// The same for the fibre-direction split (component 1 parallel), the
// arguments in the order fraction, matrix; N = 3, 4 or 6.
void CCOMP_SP(Analysis& A, double VOLM, CMat M, double VOLF, CMat F, int N, Mat C);

}  // namespace tavro
