#include "kinematics/push_forward.h"

#include "base/stops.h"
#include "core/fixed.h"
#include "core/stop.h"
#include "kinematics/jacobians.h"

namespace tavro {

namespace {

constexpr int kMaxVoigt = 6;
// Tensor indices (0-based) of Voigt components 1..6.
constexpr int KF0[kMaxVoigt] = {0, 1, 0, 2, 0, 1};
constexpr int LF0[kMaxVoigt] = {0, 1, 1, 2, 2, 2};

bool shear_column(int J) { return J == 3 || J >= 5; }

void check_count(int n, const char* kernel) {
  if (n < 1 || n > kMaxVoigt)
    fatal(std::string(kernel) + ": number of Voigt components out of range");
}

Mat3 from_array(const Array2<double>& F) {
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

// F^-1, formed anew at every call; a singular F stops the run.
Mat3 inverse(Analysis& A, Family stop_family, const Mat3& F) {
  double a[3][3], ainv[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = F[i][j];
  const double d = invert3_cofactors(a, ainv);
  if (d == 0.0) inversion_stop(A, stop_family, d);
  Mat3 m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = ainv[i][j];
  return m;
}

[[noreturn]] void kind_stop(Analysis& A, Family f, const char* routine, int kind) {
  A.C.ERRMSG = pad(std::string("  >>>> TRANSFORMATION KIND OUT OF RANGE IN ") + routine, 64);
  RUNEND_FAMILY(A, f, kind, 0.0);
}

// The vector transformation common to every front: n components, entries
// 5 and 6 scaled as shears in the strain kinds when `shear56`.
void transform_vector(Analysis& A, Family stop_family, Array1<double>& SVE,
                      const Array2<double>& Fa, int KPFB, int n, bool shear56) {
  if (KPFB < 1 || KPFB > 4) kind_stop(A, stop_family, "PFB_STR", KPFB);
  const Mat3 F = from_array(Fa);
  Mat3 F1, F2;
  switch (KPFB) {
    case 1:
      F1 = F, F2 = transpose(F);
      break;
    case 2: {
      const Mat3 FIN = inverse(A, stop_family, F);
      F1 = FIN, F2 = transpose(FIN);
      break;
    }
    case 3: {
      const Mat3 FIN = inverse(A, stop_family, F);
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

void transform_tangent(Analysis& A, Family stop_family, Array2<double>& C,
                       const Array2<double>& Fa, int KPFB, int n) {
  if (KPFB < 1 || KPFB > 6) kind_stop(A, stop_family, "PFB_C", KPFB);
  const Mat3 F = from_array(Fa);
  if (KPFB == 1) {
    P_FB_4(C, F, F, F, F, n);
    return;
  }
  const Mat3 FIN = inverse(A, stop_family, F);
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

// Plane families: 4 components, only the 12 shear is engineering.
bool plane_family(Family f) { return f == Family::Solid2D || f == Family::Shell; }

}  // namespace

void P_FB_2(Array1<double>& SVE, const Mat3& F1, const Mat3& F2, int n) {
  check_count(n, "P_FB_2");
  double Am[kMaxVoigt][kMaxVoigt];
  for (int I = 1; I <= n; ++I) {
    const int i = KF0[I - 1], j = LF0[I - 1];
    for (int J = 1; J <= n; ++J) {
      const int k = KF0[J - 1], l = LF0[J - 1];
      double a = F1[i][k] * F2[l][j];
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
  for (int I = 1; I <= n; ++I) SVE(I) = TVE[I - 1];
}

void P_FB_4(Array2<double>& SVE, const Mat3& F1, const Mat3& F2, const Mat3& F3, const Mat3& F4,
            int n) {
  check_count(n, "P_FB_4");
  double A1[kMaxVoigt][kMaxVoigt], A2[kMaxVoigt][kMaxVoigt];
  for (int I = 1; I <= n; ++I) {
    const int i = KF0[I - 1], j = LF0[I - 1];
    for (int J = 1; J <= n; ++J) {
      const int k = KF0[J - 1], l = LF0[J - 1];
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
      double s = 0.0;
      for (int J = 1; J <= n; ++J)
        for (int P = 1; P <= n; ++P) s += A1[I - 1][J - 1] * A2[M - 1][P - 1] * SVE(J, P);
      TVE[I - 1][M - 1] = s;
    }
  for (int I = 1; I <= n; ++I)
    for (int M = 1; M <= n; ++M) SVE(I, M) = TVE[I - 1][M - 1];
}

void PFB_STR(Analysis& A, Family f, Array1<double>& SVE, const Array2<double>& F, int KPFB) {
  if (plane_family(f)) {
    transform_vector(A, f, SVE, F, KPFB, 4, false);
  } else {
    transform_vector(A, f, SVE, F, KPFB, A.C.NSTR1, A.C.NTYPE == 6);
  }
}

void PFB_C(Analysis& A, Family f, Array2<double>& C, const Array2<double>& F, int KPFB) {
  transform_tangent(A, f, C, F, KPFB, plane_family(f) ? 4 : A.C.NSTR1);
}

void PFB_STR(Analysis& A, Array1<double>& SVE, const Array2<double>& F, int KPFB, int NTENS_M,
             int NTYPE_M) {
  transform_vector(A, A.C.family, SVE, F, KPFB, NTENS_M, NTYPE_M == 6);
}

void PFB_C(Analysis& A, Array2<double>& C, const Array2<double>& F, int KPFB, int NTENS_M) {
  transform_tangent(A, A.C.family, C, F, KPFB, NTENS_M);
}

}  // namespace tavro
