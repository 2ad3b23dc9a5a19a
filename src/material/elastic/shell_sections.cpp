#include "material/elastic/shell_sections.h"

#include <array>

#include "core/degrees.h"
#include "core/fixed.h"
#include "material/elastic/plane_2d.h"
#include "numeric/euler_rotations.h"
#include "setup/element_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

// Angles below this (sum of squares, single precision) leave a matrix as it is.
constexpr double kNoTurn = sp(1.0e-9f);

std::array<double, 3> material_triple(const Analysis& A, int m) {
  return {A.M.MAEULER(1, m), A.M.MAEULER(2, m), A.M.MAEULER(3, m)};
}
std::array<double, 3> layer_triple(const Analysis& A, int c, int l) {
  return {A.M.LAEULER(c, l, 1), A.M.LAEULER(c, l, 2), A.M.LAEULER(c, l, 3)};
}

// D := T D T^T (IFLAG 2: from the axes of the triple into the outer axes;
// IFLAG 1 back), the plane-stress matrix seen as the order-4 Voigt matrix
// whose 33 row and column stay empty (in-plane turns do not mix them).
Matrix3 turned(const Matrix3& D, const std::array<double, 3>& angles, int IFLAG) {
  if (angles[0] * angles[0] + angles[1] * angles[1] + angles[2] * angles[2] <= kNoTurn) return D;
  Matrix4 D4;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) D4(i, j) = D(i, j);
  ROTM(D4.view("D"), CVec(angles), 4, IFLAG);
  Matrix3 out;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) out(i, j) = D4(i, j);
  return out;
}

// The rotation of an angle triple (columns: the turned axes).
Matrix3 triple_rotation(const std::array<double, 3>& angles) {
  Matrix3 R;
  CALRME(angles[0], angles[1], angles[2], R.view("R"));
  return R;
}

// R M R^T.
Matrix3 vector_turn(const Matrix3& R, const Matrix3& M) {
  Matrix3 RT;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) RT(i, j) = R(j, i);
  return product(product(R, M), RT);
}

// The inverse, or zero when the matrix has none.
Matrix3 inverse_if_regular(Analysis& A, const Matrix3& M) {
  Matrix3 copy = M, inv;
  const double det = M(1, 1) * (M(2, 2) * M(3, 3) - M(3, 2) * M(2, 3)) -
        M(1, 2) * (M(2, 1) * M(3, 3) - M(3, 1) * M(2, 3)) +
        M(1, 3) * (M(2, 1) * M(3, 2) - M(3, 1) * M(2, 2));
  if (det == 0.0) return inv;
  INVMTX_SH(A, 3, copy.view("A"), inv.view("AINV"));
  return inv;
}

// 3 x 3 full by rows into VB4 from word `first`.
void put(Vec VB4, int first, const Matrix3& M) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) VB4(first + 3 * (i - 1) + j - 1) = M(i, j);
}
Matrix3 get(const Array2<double>& VBAS4, int column, int first) {
  Matrix3 M;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) M(i, j) = VBAS4(first + 3 * (i - 1) + j - 1, column);
  return M;
}

// A layer of thickness t at z from its plane-stress matrix Q (already
// weighted by the fractions).
// Adds its membrane, bending and coupling matrices to s.
void add_layer(LayerSection& s, const Matrix3& Q, double t, double z) {
  add_scaled(s.A, t, Q);
  add_scaled(s.D, t * z * z + t * t * t / 12.0, Q);
  add_scaled(s.B, t * z, Q);
}
LayerSection integrate_layer(Analysis& A, const Matrix3& Q, double t, double z) {
  LayerSection s;
  add_layer(s, Q, t, z);
  s.AINV = inverse_if_regular(A, s.A);
  s.DINV = inverse_if_regular(A, s.D);
  return s;
}

}  // namespace

Matrix3 CALRMA_SH(double ANGLE) { return CALRMA_V2D(ANGLE); }

void MODAN_SH(Vec VMAT, Vec VMATT, int NV, int IORTO, double E1, double NU1, double NU2, double E2,
              double G, double K1, double K2) {
  for (int k = 1; k <= NV; ++k) VMAT(k) = VMATT(k) = 0.0;
  if (IORTO == 0) {
    const double d0 = 1.0 / (1.0 - NU1 * NU1);
    VMAT(1) = E1 * d0;
    VMAT(2) = E1 * NU1 * d0;
    VMAT(4) = E1 * d0;
    VMAT(6) = G;
    VMATT(1) = K1;
    VMATT(4) = K2;
  } else if (IORTO == 1) {
    const double d = 1.0 / (1.0 - NU1 * NU2);
    VMAT(1) = E1 * d;
    VMAT(2) = E1 * NU1 * d;
    VMAT(4) = NU2 * E2 * d;
    VMAT(5) = E2 * d;
    VMAT(9) = G;
    VMATT(1) = K1;
    VMATT(5) = K2;
  }
}

void MODPS_SH(Analysis& A, int IMAT, Vec VB4) {
  auto P = [&](int k) { return A.M.PROPS(IMAT, k); };
  const double E0 = P(1) < P(37) ? P(37) : P(1);
  const std::array<double, 3> triple = material_triple(A, IMAT);
  const Matrix3 R = triple_rotation(triple);

  Matrix3 diag;
  diag(1, 1) = P(45);
  diag(2, 2) = P(46);
  diag(3, 3) = P(47);
  const Matrix3 ASMT = vector_turn(R, diag);

  double G = P(43);
  if (G == 0.0) G = 1.0 / ((1.0 + P(36)) / P(1) + (1.0 + P(2)) / P(37));
  std::array<double, 9> vm{}, vt{};
  MODAN_SH(Vec(vm), Vec(vt), 9, 1, P(1), P(2), P(36), P(37), G, P(55), P(56));
  const Matrix3 D = turned(unpacked<3>(CVec(vm), true), triple, 2);
  const Matrix3 K = vector_turn(R, unpacked<3>(CVec(vt), true));
  const Matrix3 DI = inverse_if_regular(A, D);

  std::array<double, 6> v0{}, t0{};
  MODAN_SH(Vec(v0), Vec(t0), 6, 0, E0, P(2), 0.0, 0.0, E0 / (2.0 * (1.0 + P(2))), P(55), P(56));
  const Matrix3 D0 = unpacked<3>(CVec(v0), false);
  const Matrix3 AEMX = product(product(inverse_if_regular(A, D0), ASMT), D);

  for (int k = 1; k <= 6; ++k) {
    VB4(recsh::VDMATX + k - 1) = v0[static_cast<std::size_t>(k - 1)];
    VB4(recsh::VDMATT + k - 1) = t0[static_cast<std::size_t>(k - 1)];
  }
  put(VB4, recsh::VDMANX, D);
  put(VB4, recsh::AEMX, AEMX);
  put(VB4, recsh::ASMT, ASMT);
  put(VB4, recsh::VROTM, R);
  put(VB4, recsh::VDMANXI, DI);
  put(VB4, recsh::ASMTI, inverse_if_regular(A, ASMT));
  put(VB4, recsh::AEMXI, inverse_if_regular(A, AEMX));
  put(VB4, recsh::VDMANT, K);
}

namespace {

// The elastic matrix of component k (material mat) of a layer: its
// material record's, in the element axes before the layer's turn.
Matrix3 elastic_component(Analysis& A, int, int mat) { return get(A.DB.VBAS4, mat, recsh::VDMANX); }

// "P" layer matrix (element axes) from the matrices of its components.
Matrix3 parallel_layer(Analysis& A, int IC, int IL, const ComponentMatrix& Q_of, double& DENS) {
  const ModelArrays& M = A.M;
  const double t = M.THLAY(IC, IL + 1);
  Matrix3 Q;
  for (int k = 1; k <= M.NUCOMF(IC, IL); ++k) {
    const int mat = M.LCPRO(IC, IL, k);
    const double f = M.PARTV(IC, IL, k);
    add_scaled(Q, f, Q_of(A, k, mat));
    DENS += t * M.PROPS(mat, 4) * f;
  }
  return turned(Q, layer_triple(A, IC, IL), 2);
}

// "SP" layer matrix from the matrices of its matrix (1) and fibre (2).
Matrix3 serial_parallel_layer(Analysis& A, int IC, int IL, const ComponentMatrix& Q_of, double& RHO) {
  ModelArrays& M = A.M;
  const int m1 = M.LCPRO(IC, IL, 1), m2 = M.LCPRO(IC, IL, 2);
  const double f1 = M.PARTV(IC, IL, 1), f2 = M.PARTV(IC, IL, 2);
  RHO = f1 * M.PROPS(m1, 4) + f2 * M.PROPS(m2, 4);
  // Both components in the fibre's material axes.
  const std::array<double, 3> fibre = material_triple(A, m2);
  const Matrix3 D1 = turned(Q_of(A, 1, m1), fibre, 1);
  const Matrix3 D2 = turned(Q_of(A, 2, m2), fibre, 1);
  M.FIBUCK(IC, IL, 6) = D2(1, 1);
  Matrix3 Q;
  CCOMPSP_SH(A, f1, D1.view(), f2, D2.view(), 3, Q.view("QSP"));
  return turned(turned(Q, fibre, 2), layer_triple(A, IC, IL), 2);
}

// The plane-stress matrix of layer IL ("SP" or "P") in the element axes;
// DENS increased by its mass per unit area.
Matrix3 layer_matrix(Analysis& A, int IC, int IL, const ComponentMatrix& Q_of, double& DENS) {
  if (!text_equal(A.M.TYLAY(IC, IL), "SP")) return parallel_layer(A, IC, IL, Q_of, DENS);
  double rho = 0.0;
  const Matrix3 Q = serial_parallel_layer(A, IC, IL, Q_of, rho);
  DENS += rho * A.M.THLAY(IC, IL + 1);
  return Q;
}

}  // namespace

LayerSection layer_section(Analysis& A, int IC, int IL, const ComponentMatrix& Q_of, double& DENS) {
  return integrate_layer(A, layer_matrix(A, IC, IL, Q_of, DENS), A.M.THLAY(IC, IL + 1), A.M.ZHLAY(IC, IL));
}

LayerSection MODCOP_SH(Analysis& A, int IC, int IL, double& DENS) {
  return integrate_layer(A, parallel_layer(A, IC, IL, elastic_component, DENS), A.M.THLAY(IC, IL + 1),
                         A.M.ZHLAY(IC, IL));
}

void CCOMPSP_SH(Analysis& A, double WM, CMat M, double WF, CMat F, int N, Mat C) {
  const int n = N - 1;
  std::array<double, 25> ai{}, aii{}, m1{}, m2{}, m3{};
  const Mat AI(ai, n, n, "AI"), AII(aii, n, n, "AII"), T1(m1, n, n, "MAUX1"), T2(m2, n, n, "MAUX2"),
      T3(m3, n, n, "MAUX3");
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) AI(i, j) = WM * F(i + 1, j + 1) + WF * M(i + 1, j + 1);
  INVMTX_SH(A, n, AI, AII);
  // s = (MPS - FPS) AII (FSP - MSP)
  double s = 0.0;
  for (int i = 1; i <= n; ++i) {
    double v3 = 0.0;
    for (int j = 1; j <= n; ++j) v3 += AII(i, j) * (F(j + 1, 1) - M(j + 1, 1));
    s += (M(1, i + 1) - F(1, i + 1)) * v3;
  }
  C(1, 1) = (M(1, 1) + WF * s) * WM + WF * F(1, 1);
  // CPS = WM MPS AII FSS + WF FPS AII MSS
  for (int j = 1; j <= n; ++j) {
    double cm = 0.0, cf = 0.0;
    for (int k = 1; k <= n; ++k) {
      double v1 = 0.0, v2 = 0.0;
      for (int l = 1; l <= n; ++l) {
        v1 += M(1, l + 1) * AII(l, k);
        v2 += F(1, l + 1) * AII(l, k);
      }
      cm += v1 * F(k + 1, j + 1);
      cf += v2 * M(k + 1, j + 1);
    }
    C(1, j + 1) = WM * cm + WF * cf;
  }
  // CSP = WM FSS AII MSP + WF MSS AII FSP
  for (int i = 1; i <= n; ++i) {
    double cm = 0.0, cf = 0.0;
    for (int k = 1; k <= n; ++k) {
      double v1 = 0.0, v2 = 0.0;
      for (int l = 1; l <= n; ++l) {
        v1 += AII(k, l) * M(l + 1, 1);
        v2 += AII(k, l) * F(l + 1, 1);
      }
      cm += F(i + 1, k + 1) * v1;
      cf += M(i + 1, k + 1) * v2;
    }
    C(i + 1, 1) = WM * cm + WF * cf;
  }
  // CSS = (MSS AII FSS + FSS AII MSS) / 2
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      T1(i, j) = T2(i, j) = 0.0;
      for (int k = 1; k <= n; ++k) {
        T1(i, j) += AII(i, k) * F(k + 1, j + 1);
        T2(i, j) += AII(i, k) * M(k + 1, j + 1);
      }
    }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double a = 0.0, b = 0.0;
      for (int k = 1; k <= n; ++k) {
        a += M(i + 1, k + 1) * T1(k, j);
        b += F(i + 1, k + 1) * T2(k, j);
      }
      T3(i, j) = (a + b) / 2.0;
      C(i + 1, j + 1) = T3(i, j);
    }
}

Matrix3 CLAYSP_SH(Analysis& A, int IC, int IL, double& RHO) {
  return serial_parallel_layer(A, IC, IL, elastic_component, RHO);
}

LayerSection MODCOSP_SH(Analysis& A, int IC, int IL, double& DENS) {
  double rho = 0.0;
  const Matrix3 Q = serial_parallel_layer(A, IC, IL, elastic_component, rho);
  DENS += rho * A.M.THLAY(IC, IL + 1);
  return integrate_layer(A, Q, A.M.THLAY(IC, IL + 1), A.M.ZHLAY(IC, IL));
}

void CALCIN_SH(Analysis& A) {
  ModelArrays& M = A.M;
  Array2<double>& VBAS4 = A.DB.VBAS4;
  const int nmats = A.C.NMATS;
  // Layer 1 is the bottom face (the -normal side). The triangle's
  // curvatures are +w'' (a sagging plate has positive ones), so the arm of a
  // layer in the strain e + z k is its depth below the mid-surface: the
  // bottom face at +H/2, the top face at -H/2.
  for (int c = 1; c <= A.C.NMATC; ++c) {
    double below = 0.0;
    for (int l = 1; l <= M.NULAY(c); ++l) {
      M.ZHLAY(c, l) = M.THLAY(c, 1) / 2.0 - below - M.THLAY(c, l + 1) / 2.0;
      below += M.THLAY(c, l + 1);
    }
  }
  std::array<double, recsh::LENGTH> work{};
  for (int m = 1; m <= nmats; ++m) {
    work.fill(0.0);
    MODPS_SH(A, m, Vec(work));
    for (int k = 1; k <= recsh::LENGTH; ++k) VBAS4(k, m) = work[static_cast<std::size_t>(k - 1)];
  }
  for (int c = 1; c <= A.C.NMATC; ++c) {
    LayerSection sum;
    double dens = 0.0;
    for (int l = 1; l <= M.NULAY(c); ++l) {
      const LayerSection s = layer_section(A, c, l, elastic_component, dens);
      add_scaled(sum.A, 1.0, s.A);
      add_scaled(sum.AINV, 1.0, s.AINV);
      add_scaled(sum.D, 1.0, s.D);
      add_scaled(sum.DINV, 1.0, s.DINV);
      add_scaled(sum.B, 1.0, s.B);
    }
    M.DENSV(c) = dens;
    work.fill(0.0);
    const Vec V(work);
    put(V, recsh::VDMANX, sum.A);
    put(V, recsh::BEND, sum.D);
    put(V, recsh::VDMANXI, sum.AINV);
    put(V, recsh::BENDI, sum.DINV);
    put(V, recsh::COUPLE, sum.B);
    for (int k = 1; k <= recsh::LENGTH; ++k) VBAS4(k, nmats + c) = work[static_cast<std::size_t>(k - 1)];
  }
}

void ELASTICDB2(Analysis& A) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  constexpr int kIvars = 17;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_SH(A, C.IELEM);
    C.MATNE = A.E.MATNO(1);
    C.NCOMP = M.NUCOM(C.MATNE);
    for (int l = 1; l <= M.NULAY(C.MATNE); ++l)
      for (C.ICOMP = 1; C.ICOMP <= M.NUCOMF(C.MATNE, l); ++C.ICOMP) {
        C.NUMAT = M.LCPRO(C.MATNE, l, C.ICOMP);
        const int slot = M.LOCMA(C.MATNE, l, C.ICOMP);
        auto P = [&](int k) { return M.PROPS(C.NUMAT, k); };
        double g12 = P(43), g13 = P(68), g23 = P(69);
        if (g12 == 0.0) g12 = 1.0 / ((1.0 + P(36)) / P(1) + (1.0 + P(2)) / P(37));
        if (g13 == 0.0) g13 = 1.0 / ((1.0 + P(39)) / P(1) + (1.0 + P(38)) / P(40));
        if (g23 == 0.0) g23 = 1.0 / ((1.0 + P(41)) / P(40) + (1.0 + P(42)) / P(37));
        const double d = 1.0 / (1.0 - P(2) * P(36));
        Matrix6 D;
        D(1, 1) = P(1) * d;
        D(2, 1) = P(1) * P(2) * d;
        D(1, 2) = P(36) * P(37) * d;
        D(2, 2) = P(37) * d;
        D(3, 3) = g12;
        D(4, 4) = P(40);
        D(5, 5) = g13;
        D(6, 6) = g23;
        // Every point of the element starts from the elastic matrix.
        for (int I = 1; I <= C.NGAUL; ++I)
          for (int J = 1; J <= C.NGAUE; ++J) {
            BASE2_SH(A, C.IELEM, I, J, slot, 1, 2);
            for (int j = 1; j <= 6; ++j)
              for (int i = 1; i <= 6; ++i) A.DB.VB2_SH(kIvars + 6 * (j - 1) + i) = D(i, j);
            BASE2_SH(A, C.IELEM, I, J, slot, 1, 1);
          }
      }
  }
}

namespace {

// Layer L of the loaded element's composite at point (I, J) from its
// components' current records: a component whose law left its tangent
// (flag 0) gives it, turned from its material axes; the others their
// elastic matrix. `nonlinear` tells whether any component gave a tangent.
Matrix3 point_layer(Analysis& A, int IELEM, int I, int J, int L, bool& nonlinear) {
  const int m = A.E.MATNO(1);
  const int first = A.L.NVARI + 1;
  const ComponentMatrix point_matrix = [&](Analysis& An, int k, int mat) {
    BASE2_SH(An, IELEM, I, J, An.M.LOCMA(m, L, k), 2, 2);
    const Array1<double>& V = An.DB.VB2_SH;
    if (V(9) != 0.0) return elastic_component(An, k, mat);
    nonlinear = true;
    Matrix3 T;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) T(i, j) = V(first + 6 * (i - 1) + j - 1);
    return turned(T, material_triple(An, mat), 2);
  };
  double dens = 0.0;
  return layer_matrix(A, m, L, point_matrix, dens);
}

}  // namespace

Matrix3 shell_layer_tangent(Analysis& A, int IELEM, int I, int J, int L) {
  bool nonlinear = false;
  return point_layer(A, IELEM, I, J, L, nonlinear);
}

bool shell_section_tangent(Analysis& A, int IELEM, int IGAUS, Mat D) {
  const Control& C = A.C;
  // The first iteration of a run forms the elastic stiffness (the records
  // hold no state yet), as the 3D family does.
  if (C.ILOAD <= 1 && C.INCR <= 1 && C.ITER <= 1) return false;
  // KRESL 1 keeps the elastic stiffness (the layers' tangents serve their
  // own bending only).
  if (C.KRESL == 1) return false;
  const int I = (IGAUS - 1) / C.NGAUE + 1, J = (IGAUS - 1) % C.NGAUE + 1;
  bool nonlinear = false;
  LayerSection sum;
  const int m = A.E.MATNO(1);
  for (int L = 1; L <= A.M.NULAY(m); ++L)
    add_layer(sum, point_layer(A, IELEM, I, J, L, nonlinear), A.M.THLAY(m, L + 1), A.M.ZHLAY(m, L));
  if (!nonlinear) return false;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      D(i, j) = sum.A(i, j);
      D(3 + i, 3 + j) = sum.D(i, j);
      D(i, 3 + j) = D(3 + i, j) = sum.B(i, j);
    }
  return true;
}

}  // namespace tavro
