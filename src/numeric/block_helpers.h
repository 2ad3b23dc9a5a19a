// Dense helpers of the constitutive block: packing of constitutive matrices
// into record vectors, the small inverse and the Gauss-Jordan inversion that
// stop through ENDSERROR, and matrix-vector products. The block's transposed
// product and dot product are PROMATT and PRODOT (numeric/products_inversion.h).
#pragma once

#include "numeric/block_stop.h"
#include "numeric/dense_ref.h"
#include "numeric/products_inversion.h"

namespace tavro {

// MODE 1: DMAT from VECT; MODE 2: VECT from DMAT; other MODE or N < 1:
// nothing. IFULL 0: upper triangle row by row, N(N+1)/2 entries, unpacked to
// both triangles; other IFULL: all N*N entries row by row. NVECT bounds VECT.
void COMPON(Vec VECT, Mat DMAT, int NVECT, int IFULL, int MODE, int N);
// The beam family's packed form of order N = NTENS: MODE 1 unpacks the upper
// triangle into both triangles, any other MODE packs the upper triangle.
inline void COMPON_B3D(Vec VECT, Mat DMAT, int MODE, int N) {
  COMPON(VECT, DMAT, N * (N + 1) / 2, 0, MODE == 1 ? 1 : 2, N);
}

// B := inverse of A (A destroyed); a vanishing pivot ends the run through ENDSERROR.
inline void INGAUS(Analysis& A, Mat a, Mat b, int N) {
  gauss_jordan_inverse(A, a, b, N, ENDSERROR);
}
// AINV := inverse of AD, AD unchanged; closed forms for orders 2 and 3.
inline void INVMTX(Analysis& A, int N, Mat AD, Mat AINV) {
  small_inverse(A, N, AD, AINV, ENDSERROR);
}

// EVECT := product of EMATR and EVECT (formed apart, then copied over).
// MODE 1: EMATR * EVECT; MODE 2: entry i is EVECT(i) times the sum of row i
// of EMATR; other MODE: zeros.
void PROVEC(CMat EMATR, Vec EVECT, int MODE, int N);
// RVECT := the same product; EVECT unchanged.
void PROVEC1(CVec EVECT, CMat EMATR, Vec RVECT, int MODE, int N);

}  // namespace tavro
