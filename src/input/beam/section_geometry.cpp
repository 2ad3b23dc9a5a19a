#include "input/beam/section_geometry.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/stops.h"
#include "core/fixed.h"
#include "input/beam/shear_flow.h"
#include "input/model/mixture_values.h"
#include "material/elastic/orthotropic_3d.h"

namespace tavro {

namespace {

using Shape = std::array<double, 4>;
using Deriv = std::array<std::array<double, 4>, 2>;

// The cell rule's abscissae: 1/sqrt(3) held in single precision.
constexpr double kGauss = static_cast<double>(0.57735026918962576f);
constexpr double kAbscissa[2] = {-kGauss, kGauss};

// The four vertices of cell c of section s.
Piece vertices(const BeamData& B, int s, int c) {
  Piece P{};
  for (int k = 1; k <= 4; ++k) {
    const int v = B.LVERT(s, c, k);
    P[k - 1] = {B.CDVER(s, v, 1), B.CDVER(s, v, 2)};
  }
  return P;
}

// Determinant of the Jacobian of the points P for the local derivatives D
// over n points.
double jacobian(const Deriv& D, const Piece& P, int n) {
  double J[2][2];
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      J[i][j] = 0.0;
      for (int k = 0; k < n; ++k) J[i][j] = J[i][j] + D[i][k] * P[k][j];
    }
  return J[0][0] * J[1][1] - J[0][1] * J[1][0];
}

// The point of the piece at the shape values N over n points.
std::array<double, 2> point(const Shape& N, const Piece& P, int n) {
  std::array<double, 2> x{0.0, 0.0};
  for (int k = 0; k < n; ++k) {
    x[0] = x[0] + N[k] * P[k][0];
    x[1] = x[1] + N[k] * P[k][1];
  }
  return x;
}

// Visits the four points of the cell rule over the quadrilateral P (CCHI
// outer, CETA inner) with the determinant and the point.
template <typename Visit>
void cell_rule(const Piece& P, Visit&& visit) {
  Shape N;
  Deriv D;
  for (double s : kAbscissa)
    for (double t : kAbscissa) {
      GEODERI(s, t, N, D);
      visit(jacobian(D, P, 4), point(N, P, 4));
    }
}

void write_rule(Analysis& A, int dashes) {
  A.U.write(kUnitSectionReport, fx::X(20) + std::string(dashes, '='));
}

void write_closing(Analysis& A) {
  A.U.write(kUnitSectionReport, "");
  A.U.write(kUnitSectionReport, std::string(95, '-'));
  A.U.write(kUnitSectionReport, "");
  A.U.write(kUnitSectionReport, "");
}

// Which vertices of a cell lie on the positive side of a cut: their count,
// the first of them and the adjacency flags of the second and third.
struct Side {
  int m = 0, a = 0, f1 = 0, f2 = 0;
  bool positive[4] = {false, false, false, false};
};

Side classify(const Piece& P, int axis, double cg, double d) {
  Side s;
  for (int k = 1; k <= 4; ++k) {
    if ((P[k - 1][axis] - cg) - d < 0.0) continue;
    s.positive[k - 1] = true;
    ++s.m;
    if (s.m == 1) s.a = k;
    if (s.m == 2) s.f1 = k == s.a + 1 ? 1 : 0;
    if (s.m == 3) s.f2 = k == s.a + 2 ? 1 : 0;
  }
  return s;
}

// The part of cell P on the positive side of the cut through `cut` across
// `axis` (0: the line y = cut, 1: z = cut): its static moments and the width
// of the cut inside the cell.
void cut_piece(Analysis& A, int s, int cell, const Piece& P, int axis, double cut, double& SM1,
               double& SM2, std::array<double, 2>& BASE) {
  const BeamData& B = A.BM;
  const double cgy = B.CGY(s), cgz = B.CGZ(s);
  const double cg = axis == 0 ? cgy : cgz;
  const Side side = classify(P, axis, cg, cut - cg);
  const int other = 1 - axis;
  // Where the edge from positive vertex a to vertex b meets the cut.
  auto I = [&](int a, int b) {
    const auto& pa = P[a - 1];
    const auto& pb = P[b - 1];
    std::array<double, 2> x;
    x[axis] = cut;
    x[other] = pa[other] - (pa[axis] - cut) * (pa[other] - pb[other]) / (pa[axis] - pb[axis]);
    return x;
  };
  auto V = [&](int a) { return P[a - 1]; };
  SM1 = SM2 = 0.0;
  BASE = {0.0, 0.0};
  int A1 = side.a, A2 = 0, A3 = 0, A4 = 0;
  switch (side.m) {
    case 0: return;
    case 1:
      GEONODO(A1, A2, A3, A4, 1, side.f1, side.f2);
      GEOMESTT(cgy, cgz, Piece{I(A1, A2), I(A1, A3), V(A1), {}}, 1, SM1, SM2, BASE);
      return;
    case 2: {
      // Two opposite vertices (1 and 3, or 2 and 4) leave no piece: only a
      // non-convex or folded cell is cut so.
      if (side.positive[0] == side.positive[2])
        runend(A, Family::Beam3D, "*** GEOJOUR: CUADRILATERO NO CONVEXO", s, cell);
      GEONODO(A1, A2, A3, A4, 2, side.f1, side.f2);
      GEOMEST(cgy, cgz, Piece{V(A1), V(A2), I(A2, A3), I(A1, A4)}, 1, SM1, SM2, BASE);
      return;
    }
    case 3: {
      GEONODO(A1, A2, A3, A4, 3, side.f1, side.f2);
      double t1 = 0, t2 = 0;
      std::array<double, 2> tb{};
      GEOMESTT(cgy, cgz, Piece{V(A3), V(A1), V(A2), {}}, 2, t1, t2, tb);
      GEOMEST(cgy, cgz, Piece{V(A1), V(A3), I(A3, A4), I(A1, A4)}, 1, SM1, SM2, BASE);
      SM1 = SM1 + t1;
      SM2 = SM2 + t2;
      BASE = {BASE[0] + tb[0], BASE[1] + tb[1]};
      return;
    }
    default: GEOMEST(cgy, cgz, P, 2, SM1, SM2, BASE); return;
  }
}

}  // namespace

SectionShearModuli cell_shear_moduli(Analysis& A) {
  const ModelArrays& M = A.M;
  SectionShearModuli G;
  for (int k = 1; k <= A.C.NCOMP; ++k) {
    const int m = M.LCPRO(A.C.MATNE, 1, k);
    const auto p = [&](int i) { return M.PROPS(m, i); };
    double gxy = p(43), gxz = p(68);
    if (gxy == 0.0) gxy = derived_shear_modulus(A, m, 43, p(36), p(1), p(2), p(37));
    if (gxz == 0.0) gxz = derived_shear_modulus(A, m, 68, p(39), p(1), p(38), p(40));
    G.y = G.y + gxy * p(35);
    G.z = G.z + gxz * p(35);
  }
  return G;
}

void GEODERI(double S, double T, Shape& SHAPE, Deriv& DERIV) {
  SHAPE = {(1.0 - S) * (1.0 - T) / 4.0, (1.0 - S) * (1.0 + T) / 4.0, (1.0 + S) * (1.0 + T) / 4.0,
           (1.0 + S) * (1.0 - T) / 4.0};
  DERIV[0] = {(S - 1.0) / 4.0, (1.0 - S) / 4.0, (1.0 + S) / 4.0, (-1.0 - S) / 4.0};
  DERIV[1] = {(T - 1.0) / 4.0, (-1.0 - T) / 4.0, (1.0 + T) / 4.0, (1.0 - T) / 4.0};
}

void GEOAREA(BeamData& B, int s, int c) {
  const Piece P = vertices(B, s, c);
  B.AREA(s, c) = 0.0;
  cell_rule(P, [&](double det, const std::array<double, 2>&) { B.AREA(s, c) = B.AREA(s, c) + det; });
  Shape N;
  Deriv D;
  GEODERI(0.0, 0.0, N, D);
  const std::array<double, 2> centre = point(N, P, 4);
  B.YCG(s, c) = centre[0];
  B.ZCG(s, c) = centre[1];
}

void GEOCGME(Analysis& A) {
  Control& C = A.C;
  BeamData& B = A.BM;
  const ModelArrays& M = A.M;
  Units& U = A.U;
  const int u = kUnitSectionReport;
  U.write(u, "");
  U.write(u, std::string(95, '-'));
  U.write(u, "");
  U.write(u, fx::X(20) + "COORDENADAS DEL CENTRO DE GRAVEDAD MECANICO :");
  U.write(u, "");
  U.write(u, fx::X(20) + "SECCION" + fx::X(10) + "CG. Y" + fx::X(10) + "CG. Z");
  write_rule(A, 38);
  for (int s = 1; s <= C.NSECC; ++s) {
    double W = 0.0, WY = 0.0, WZ = 0.0;
    for (int c = 1; c <= B.NTRAP(s); ++c) {
      C.MATNE = B.NTPMAT(s, c);
      C.NCOMP = M.NUCOM(C.MATNE);
      GEOAREA(B, s, c);
      for (C.ICOMP = 1; C.ICOMP <= C.NCOMP; ++C.ICOMP) {
        C.NUMAT = M.LCPRO(C.MATNE, 1, C.ICOMP);
        const double E = M.PROPS(C.NUMAT, 1), f = M.PROPS(C.NUMAT, 35), a = B.AREA(s, c);
        W = W + E * f * a;
        WY = WY + E * f * a * B.YCG(s, c);
        WZ = WZ + E * f * a * B.ZCG(s, c);
      }
    }
    if (W == 0.0) runend(A, Family::Beam3D, "*** GEOCGME: SECCION DE RIGIDEZ NULA", s, 0);
    B.CGY(s) = WY / W;
    B.CGZ(s) = WZ / W;
    U.write(u, fx::X(21) + fx::I(5, s) + fx::X(4) + fx::F(12, 6, B.CGY(s)) + fx::X(4) +
                   fx::F(12, 6, B.CGZ(s)));
  }
  write_closing(A);
}

void GEOINER(const BeamData& B, int s, int c, double& IZ, double& IY) {
  const double cgy = B.CGY(s), cgz = B.CGZ(s);
  cell_rule(vertices(B, s, c), [&](double det, const std::array<double, 2>& x) {
    IZ = IZ + det * ((x[0] - cgy) * (x[0] - cgy));
    IY = IY + det * ((x[1] - cgz) * (x[1] - cgz));
  });
}

void GEOMEST(double cgy, double cgz, const Piece& P, int KFLAG, double& SM1, double& SM2,
             std::array<double, 2>& BASE) {
  SM1 = SM2 = 0.0;
  BASE = {0.0, 0.0};
  cell_rule(P, [&](double det, const std::array<double, 2>& x) {
    SM1 = SM1 + det * (x[0] - cgy);
    SM2 = SM2 + det * (x[1] - cgz);
  });
  if (KFLAG == 1) BASE = {std::abs(P[2][0] - P[3][0]), std::abs(P[2][1] - P[3][1])};
}

void GEOMESTT(double cgy, double cgz, const Piece& P, int KFLAG, double& SM1, double& SM2,
              std::array<double, 2>& BASE) {
  // Three mid-side points of the reference triangle, each of weight 1/6.
  constexpr double kS[3] = {0.5, 0.0, 0.5}, kT[3] = {0.5, 0.5, 0.0};
  constexpr double kWeight = 1.0 / 6.0;
  const Deriv D{{{-1.0, 1.0, 0.0, 0.0}, {-1.0, 0.0, 1.0, 0.0}}};
  SM1 = SM2 = 0.0;
  BASE = {0.0, 0.0};
  for (int g = 0; g < 3; ++g) {
    const Shape N{1.0 - kS[g] - kT[g], kT[g], kS[g], 0.0};
    const double det = jacobian(D, P, 3);
    const std::array<double, 2> x = point(N, P, 3);
    SM1 = SM1 + det * kWeight * (x[0] - cgy);
    SM2 = SM2 + det * kWeight * (x[1] - cgz);
  }
  if (KFLAG == 1) BASE = {std::abs(P[0][0] - P[1][0]), std::abs(P[0][1] - P[1][1])};
}

void GEONODO(int& A1, int& A2, int& A3, int& A4, int NCASE, int F1, int F2) {
  auto order = [&](int a, int b, int c, int d) { A1 = a, A2 = b, A3 = c, A4 = d; };
  auto next = [](int k) { return k % 4 + 1; };
  switch (NCASE) {
    case 1: order(A1, next(A1), (A1 + 2) % 4 + 1, 0); return;
    case 2:
      if (F1 == 1)
        order(A1, next(A1), next(next(A1)), next(next(next(A1))));
      else
        order(4, 1, 2, 3);
      return;
    case 3:
      if (F2 == 1)
        A1 == 1 ? order(1, 2, 3, 4) : order(2, 3, 4, 1);
      else
        F1 == 1 ? order(4, 1, 2, 3) : order(3, 4, 1, 2);
      return;
    default: return;
  }
}

void GEOJOUR(Analysis& A) {
  Control& C = A.C;
  BeamData& B = A.BM;
  for (int s = 1; s <= C.NSECC; ++s) {
    for (int L = 1; L <= B.NTRAP(s); ++L) {
      const double yc = B.YCG(s, L), zc = B.ZCG(s, L);
      B.SJOUW(s, L, 1) = B.SJOUW(s, L, 2) = 0.0;
      for (int J = 1; J <= B.NTRAP(s); ++J) {
        const Piece P = vertices(B, s, J);
        double SM1 = 0, SM2 = 0;
        std::array<double, 2> BASE{};
        cut_piece(A, s, J, P, 0, yc, SM1, SM2, BASE);
        B.SJOUW(s, L, 1) = B.SJOUW(s, L, 1) + SM1;
        B.BASEQ(s, L, 2) = B.BASEQ(s, L, 2) + BASE[1];
        cut_piece(A, s, J, P, 1, zc, SM1, SM2, BASE);
        B.SJOUW(s, L, 2) = B.SJOUW(s, L, 2) + SM2;
        B.BASEQ(s, L, 1) = B.BASEQ(s, L, 1) + BASE[0];
      }
    }
  }
}

namespace {

// A section's stiffness as its members of type 1 take it: second moments
// about its own axes, torsion and shear.
struct SectionStiffness {
  double EIy = 0.0, EIz = 0.0, GJ = 0.0, GAy = 0.0, GAz = 0.0;
};

// The block of the section stiffnesses, after the shear factors.
void write_stiffness_block(Analysis& A, const std::vector<SectionStiffness>& stiffness) {
  Units& U = A.U;
  const int u = kUnitSectionReport;
  const auto head = [](const char* name) { return fx::X(16 - static_cast<int>(std::string(name).size())) + name; };
  U.write(u, fx::X(20) + "RIGIDECES DE LA SECCION EN SUS EJES :");
  U.write(u, "");
  U.write(u, fx::X(20) + "SECCION" + head("EI Y") + head("EI Z") + head("GJ") + head("GA Y") + head("GA Z"));
  write_rule(A, 87);
  for (std::size_t k = 0; k < stiffness.size(); ++k) {
    const SectionStiffness& r = stiffness[k];
    std::string line = fx::X(21) + fx::I(5, static_cast<long long>(k + 1)) + fx::X(1);
    for (double v : {r.EIy, r.EIz, r.GJ, r.GAy, r.GAz}) line += fx::E(16, 8, v);
    U.write(u, line);
  }
  write_closing(A);
}

}  // namespace

void GEODIST(Analysis& A) {
  Control& C = A.C;
  BeamData& B = A.BM;
  Units& U = A.U;
  const int u = kUnitSectionReport;
  const int nsecc = C.NSECC;
  U.write(u, fx::X(20) + "FACTORES DE        DISTORCION GEOMETRICA PARA EL CORTE :");
  U.write(u, "");
  U.write(u, fx::X(20) + "SECCION" + fx::X(10) + "FACTOR Y" + fx::X(10) + "FACTOR Z" + fx::X(10) +
                 "AREA MECANICA");
  write_rule(A, 67);
  B.GAMAY.allocate(nsecc);
  B.GAMAZ.allocate(nsecc);
  std::vector<SectionStiffness> stiffness(static_cast<std::size_t>(nsecc));
  std::vector<FlowCell> along_y, along_z;
  for (int s = 1; s <= nsecc; ++s) {
    // ATOT and the second moments with the cells' rule, as the section
    // matrices take them; JY, JZ the shear moduli times the second moments.
    double ATOT = 0.0, INZZ = 0.0, INYY = 0.0, GAY = 0.0, GAZ = 0.0, JY = 0.0, JZ = 0.0;
    along_y.clear();
    along_z.clear();
    for (int c = 1; c <= B.NTRAP(s); ++c) {
      C.MATNE = B.NTPMAT(s, c);
      C.NCOMP = A.M.NUCOM(C.MATNE);
      double E = 0.0;
      PROCOM_B3D(A, E, 1);
      const SectionShearModuli G = cell_shear_moduli(A);
      if (G.y <= 0.0 || G.z <= 0.0)
        runend(A, Family::Beam3D, "*** GEODIST: MODULO DE CORTE NULO O NEGATIVO", s, c);
      const double a = B.AREA(s, c);
      ATOT = ATOT + E * a;
      GAY = GAY + G.y * a;
      GAZ = GAZ + G.z * a;
      double IZ = 0.0, IY = 0.0;
      GEOINER(B, s, c, IZ, IY);
      INZZ = INZZ + IZ * E;
      INYY = INYY + IY * E;
      JY = JY + G.y * IY;
      JZ = JZ + G.z * IZ;
      if (B.BASEQ(s, c, 2) == 0.0 || B.BASEQ(s, c, 1) == 0.0)
        runend(A, Family::Beam3D, "*** GEODIST: ANCHO DE CORTE NULO", s, c);
      const Piece P = vertices(B, s, c);
      along_y.push_back({P, E, G.y});
      along_z.push_back({P, E, G.z});
    }
    // The shear stiffness of each direction, (EI)^2 over the energy of the
    // exactly integrated flow, as a share of the cells' sum of G A.
    const ShearFlow fy = jourawski_flow(along_y, 0), fz = jourawski_flow(along_z, 1);
    if (fy.S == 0.0 || fz.S == 0.0 || ATOT == 0.0 || GAY == 0.0 || GAZ == 0.0)
      runend(A, Family::Beam3D, "*** GEODIST: FACTOR DE CORTE INDEFINIDO", s, 0);
    const double gy = fy.EI * fy.EI / fy.S / GAY, gz = fz.EI * fz.EI / fz.S / GAZ;
    B.GAMAY(s) = gy;
    B.GAMAZ(s) = gz;
    U.write(u, fx::X(21) + fx::I(5, s) + fx::X(6) + fx::F(12, 8, B.GAMAY(s)) + fx::X(4) +
                   fx::F(12, 8, B.GAMAZ(s)) + fx::X(4) + fx::F(20, 5, ATOT));
    stiffness[static_cast<std::size_t>(s - 1)] = {INYY, INZZ, gz * JZ + gy * JY, gy * GAY, gz * GAZ};
  }
  write_closing(A);
  write_stiffness_block(A, stiffness);
}

}  // namespace tavro
