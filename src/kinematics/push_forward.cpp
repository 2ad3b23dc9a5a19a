/*
 * Carries symmetric tensors in Voigt form, and tangent matrices between them, from one
 * configuration to another through a 3 x 3 matrix F, overwriting the caller's array. PFB_STR and
 * PFB_C pick the component count, the inversion method and the stop routine; transform_vector and
 * transform_tangent turn the kind KPFB into factor matrices; P_FB_2 and P_FB_4 do the sums. No
 * determinant of F multiplies or divides the result, and nothing is kept between calls.
 */
#include "kinematics/push_forward.h"

#include "core/stop.h"
#include "numeric/block_stop.h"
#include "numeric/index_functions.h"
#include "numeric/products_inversion.h"

namespace tavro {

namespace {

constexpr int kMaxVoigt = 6;

// Components whose tensor entry stands for two equal off-diagonal ones; component 4 is a normal
// one, so the test is not simply J >= 3.
bool shear_column(int J) { return J == 3 || J >= 5; }

// The kernels' work arrays are kMaxVoigt wide on the stack, so a larger n would write past them.
void check_count(int n, const char* kernel) {
  if (n < 1 || n > kMaxVoigt)
    fatal(std::string(kernel) + ": number of Voigt components out of range");
}

// What the fronts of a family (or of the general material block) differ in.
struct FrontTraits {
  bool plane;        // 4 components, only entry 3 an engineering shear
  bool elimination;  // F^-1 by Gauss-Jordan elimination (else cofactors)
  InversionStop stop;
};

FrontTraits front_traits(Family f) {
  switch (f) {
    case Family::Solid2D:
      return {true, true, inversion_stop_V2D};
    case Family::Shell:
      return {true, true, inversion_stop_SH};
    case Family::Beam3D:
    case Family::Solid3D:
    default:
      return {false, false, inversion_stop_V3D};
  }
}
const FrontTraits kGeneralBlock{false, false, ENDSERROR};

Mat3 from_view(CMat F) {
  Mat3 m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = F(i + 1, j + 1);
  return m;
}

Mat3 transpose(const Mat3& m) {
  Mat3 t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = m[j][i];
  return t;
}

// F^-1, formed anew at every call: nothing of an earlier call is reused, and
// a singular F stops the run.
Mat3 inverse(Analysis& A, const FrontTraits& t, CMat F) {
  std::array<double, 9> a{}, ainv{};
  const Mat AM(a, 3, 3, "F"), AI(ainv, 3, 3, "FIN");
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) AM(i, j) = F(i, j);
  if (t.elimination) {
    gauss_jordan_inverse(A, AM, AI, 3, t.stop);
  } else {
    small_inverse(A, 3, AM, AI, t.stop);
  }
  Mat3 m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = AI(i + 1, j + 1);
  return m;
}

// Called before the caller's array is touched, so an invalid kind changes nothing.
[[noreturn]] void kind_stop(Analysis& A, const FrontTraits& t, const char* routine, int kind) {
  t.stop(A, std::string("  >>>> TRANSFORMATION KIND OUT OF RANGE IN ") + routine, kind, 0.0);
  fatal(routine);  // the stop routines do not return
}

// The vector transformation of every front: n components, entries 5 and 6
// scaled as shears in the strain kinds when `shear56`.
void transform_vector(Analysis& A, const FrontTraits& t, Vec SVE, CMat Fv, int KPFB, int n,
                      bool shear56) {
  // Kinds 1 and 2 undo each other (F S F^T and F^-1 S F^-T), as do 3 and 4 (F^-T E F^-1 and F^T E
  // F). Only 2 and 3 invert F, so a singular F passes in 1 and 4.
  if (KPFB < 1 || KPFB > 4) kind_stop(A, t, "PFB_STR", KPFB);
  const Mat3 F = from_view(Fv);
  Mat3 F1, F2;
  switch (KPFB) {
    case 1:
      F1 = F, F2 = transpose(F);
      break;
    case 2: {
      const Mat3 FIN = inverse(A, t, Fv);
      F1 = FIN, F2 = transpose(FIN);
      break;
    }
    case 3: {
      const Mat3 FIN = inverse(A, t, Fv);
      F1 = transpose(FIN), F2 = FIN;
      break;
    }
    default:
      F1 = transpose(F), F2 = F;
      break;
  }
  const bool strain = KPFB >= 3;
  // Engineering shears to tensor shears and back (exact factors 0.5 and 2).
  if (strain) {
    SVE(3) *= 0.5;
    if (shear56) SVE(5) *= 0.5, SVE(6) *= 0.5;
  }
  P_FB_2(SVE, F1, F2, n);
  if (strain) {
    SVE(3) *= 2.0;
    if (shear56) SVE(5) *= 2.0, SVE(6) *= 2.0;
  }
}

// Kinds 1-2, 3-4 and 5-6 are inverse pairs. The first two factors act on the rows of C and the
// last two on its columns: kind 3 takes rows by F^-T and columns by F, kind 5 the reverse.
void transform_tangent(Analysis& A, const FrontTraits& t, Mat C, CMat Fv, int KPFB, int n) {
  if (KPFB < 1 || KPFB > 6) kind_stop(A, t, "PFB_C", KPFB);
  const Mat3 F = from_view(Fv);
  // Handled before the inverse is formed, so this kind also accepts a singular F.
  if (KPFB == 1) {
    P_FB_4(C, F, F, F, F, n);
    return;
  }
  const Mat3 FIN = inverse(A, t, Fv);
  const Mat3 FT = transpose(F), FINT = transpose(FIN);
  switch (KPFB) {
    case 2:
      P_FB_4(C, FIN, FIN, FIN, FIN, n);
      break;
    case 3:
      P_FB_4(C, FINT, FINT, F, F, n);
      break;
    case 4:
      P_FB_4(C, FT, FT, FIN, FIN, n);
      break;
    case 5:
      P_FB_4(C, F, F, FINT, FINT, n);
      break;
    default:
      P_FB_4(C, FIN, FIN, FT, FT, n);
      break;
  }
}

}  // namespace

// Builds the matrix Am for which T = F1 S F2 reads TVE = Am SVE. F2 is indexed [l][j], so the
// caller passes the right-hand factor already transposed where needed.
void P_FB_2(Vec SVE, const Mat3& F1, const Mat3& F2, int n) {
  check_count(n, "P_FB_2");
  double Am[kMaxVoigt][kMaxVoigt];
  for (int I = 1; I <= n; ++I) {
    const int i = KF(I) - 1, j = LF(I) - 1;
    for (int J = 1; J <= n; ++J) {
      const int k = KF(J) - 1, l = LF(J) - 1;
      double a = F1[i][k] * F2[l][j];
      // S(k,l) and S(l,k) share one stored component, so its column collects both terms; a normal
      // component has k = l and would be counted twice.
      if (shear_column(J)) a += F1[i][l] * F2[k][j];
      Am[I - 1][J - 1] = a;
    }
  }
  double TVE[kMaxVoigt];
  for (int I = 1; I <= n; ++I) {
    double s = 0.0;
    for (int J = 1; J <= n; ++J) s += Am[I - 1][J - 1] * SVE(J);
    TVE[I - 1] = s;
  }
  // Copied back only once all sums are done, since each one reads the whole input vector.
  for (int I = 1; I <= n; ++I) SVE(I) = TVE[I - 1];
}

// Forms A1 C A2^T, with A1 built from F1 and F2 and A2 from F3 and F4. Unlike in P_FB_2, the
// second factor is indexed [j][l], so both factors of a pair are passed in the same orientation.
void P_FB_4(Mat SVE, const Mat3& F1, const Mat3& F2, const Mat3& F3, const Mat3& F4, int n) {
  check_count(n, "P_FB_4");
  double A1[kMaxVoigt][kMaxVoigt], A2[kMaxVoigt][kMaxVoigt];
  for (int I = 1; I <= n; ++I) {
    const int i = KF(I) - 1, j = LF(I) - 1;
    for (int J = 1; J <= n; ++J) {
      const int k = KF(J) - 1, l = LF(J) - 1;
      double a1 = F1[i][k] * F2[j][l];
      double a2 = F3[i][k] * F4[j][l];
      if (shear_column(J)) {
        a1 += F1[i][l] * F2[j][k];
        a2 += F3[i][l] * F4[j][k];
      }
      A1[I - 1][J - 1] = a1;
      A2[I - 1][J - 1] = a2;
    }
  }
  double TVE[kMaxVoigt][kMaxVoigt];
  for (int I = 1; I <= n; ++I)
    for (int M = 1; M <= n; ++M) {
      // The double sum runs for every entry, n^4 terms in all: 1296 for n = 6, 256 for n = 4.
      double s = 0.0;
      for (int J = 1; J <= n; ++J)
        for (int P = 1; P <= n; ++P) s += A1[I - 1][J - 1] * A2[M - 1][P - 1] * SVE(J, P);
      TVE[I - 1][M - 1] = s;
    }
  for (int I = 1; I <= n; ++I)
    for (int M = 1; M <= n; ++M) SVE(I, M) = TVE[I - 1][M - 1];
}

// Plane families use 4 components whatever NSTR1 holds, but F is still read as a full 3 x 3, so
// its third row and column must be set.
void PFB_STR(Analysis& A, Family f, Vec SVE, CMat F, int KPFB) {
  const FrontTraits t = front_traits(f);
  if (t.plane) {
    transform_vector(A, t, SVE, F, KPFB, 4, false);
  } else {
    transform_vector(A, t, SVE, F, KPFB, A.C.NSTR1, A.C.NTYPE == 6);
  }
}

void PFB_C(Analysis& A, Family f, Mat C, CMat F, int KPFB) {
  const FrontTraits t = front_traits(f);
  transform_tangent(A, t, C, F, KPFB, t.plane ? 4 : A.C.NSTR1);
}

// For callers that bring their own component count and type instead of those in the control area;
// failures go to ENDSERROR.
void PFB_STR(Analysis& A, Vec SVE, CMat F, int KPFB, int NTENS_M, int NTYPE_M) {
  transform_vector(A, kGeneralBlock, SVE, F, KPFB, NTENS_M, NTYPE_M == 6);
}

void PFB_C(Analysis& A, Mat C, CMat F, int KPFB, int NTENS_M) {
  transform_tangent(A, kGeneralBlock, C, F, KPFB, NTENS_M);
}

}  // namespace tavro
