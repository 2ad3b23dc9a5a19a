#include "output/output_measures.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "kinematics/jacobians.h"
#include "kinematics/push_forward.h"
#include "kinematics/shape_functions.h"
#include "kinematics/strains.h"
#include "material/surfaces/flow_products.h"
#include "numeric/index_functions.h"
#include "setup/family_traits.h"
#include "setup/node_records.h"

namespace tavro {

namespace {

// Coordinates and nodal values of the current element: ELCOD from COORD,
// ELDIS(d, n, 1) the total displacements, or the current positions of the
// coordinate directions of a solid type under finite strain.
void nodal_table(Analysis& A, Family f) {
  Control& C = A.C;
  const setup::SetupTraits& t = setup::setup_traits(f);
  const bool three = f == Family::Solid3D;
  const int dims = t.dims;
  const bool solid = three ? (C.NTYPE >= 3 && C.NTYPE <= 6) : (C.NTYPE >= 3 && C.NTYPE <= 5);
  Array3<double>& ELDIS = A.OUT.ELDIS;
  if (!ELDIS.allocated()) ELDIS.allocate(3, std::max(C.MNODE, 9), 2);
  for (int n = 1; n <= C.NNODE; ++n) {
    const int node = std::abs(A.E.LNODS(n));
    const int input = A.M.LPNINV(node);
    for (int i = 1; i <= dims; ++i)
      A.E.ELCOD(i, n) = t.coord_by_direction ? A.M.COORD(i, input) : A.M.COORD(input, i);
    BASE6O(A, node);
    for (int d = 1; d <= C.NDOFN; ++d) {
      const double u = A.G.TDISP(C.IPOSN - C.NGLIB + d, 1);
      ELDIS(d, n, 1) = C.LARGE != 0 && solid && d <= dims ? A.E.ELCOD(d, n) + u : u;
    }
  }
}

// Deformation gradient at point (I, J, K) of the current element into F,
// DETF set. The Jacobian writes the point coordinates at column IGAUS of a
// local table, so IGAUS is held at 1 for the call.
void deformation_gradient(Analysis& A, Family f, Mat F, int I, int J, int K) {
  Control& C = A.C;
  const Array1<double>& POSGP = A.E.POSGP;
  const int keep = C.IGAUS;
  C.IGAUS = 1;
  std::array<double, 3 * 36> gp{};
  std::array<double, 9> xjac{};
  double det = 0.0;
  if (f == Family::Solid3D) {
    SFR3D(A, POSGP(IEQFU(C, I, J)), POSGP(I), POSGP(JEQFU(C, I, J, K)));
    Mat GPCOD(gp, 3, 36, "GPCOD");
    JACOB3D(A, Mat(xjac, 3, 3, "XJACM"), det, GPCOD);
    GRADEF_V3D(A, F, GPCOD, A.OUT.ELDIS, 1);
  } else {
    SFR2D(A, POSGP(IEQFU(C, I, J)), POSGP(I));
    Mat GPCOD(gp, 2, 36, "GPCOD");
    JACOB2D(A, Mat(xjac, 2, 2, "XJACM"), det, GPCOD);
    GRADEF(A, F, GPCOD, A.OUT.ELDIS, 1);
  }
  C.IGAUS = keep;
}

// Cauchy stress (F S F^T / det F) or Almansi strain (F^-T E F^-1) of the
// point, in place. The 3D stress is converted for type 6 only, the 3D strain
// for any type; 2D vectors for the plane solid types 3 to 5.
enum class Measure { Cauchy, Almansi };

void convert(Analysis& A, Family f, Measure m, Vec v, int I, int J, int K) {
  const Control& C = A.C;
  const bool three = f == Family::Solid3D;
  nodal_table(A, f);
  if (three ? (m == Measure::Cauchy && C.NTYPE != 6) : !(C.NTYPE >= 3 && C.NTYPE <= 5)) return;
  std::array<double, 9> fg{};
  Mat F(fg, 3, 3, "FGRAD");
  deformation_gradient(A, f, F, I, J, K);
  PFB_STR(A, f, v, F, m == Measure::Cauchy ? 1 : 3);
  if (m == Measure::Almansi) return;
  const int n = three ? C.NTENS : 4;
  for (int i = 1; i <= n; ++i) v(i) = v(i) / C.DETF;
}

}  // namespace

void CAUCHY_V3D(Analysis& A, Vec STRSG, int I, int J, int K) {
  convert(A, Family::Solid3D, Measure::Cauchy, STRSG, I, J, K);
}
void ALMANS_V3D(Analysis& A, Vec STRAT, int I, int J, int K) {
  convert(A, Family::Solid3D, Measure::Almansi, STRAT, I, J, K);
}
void CAUCHY(Analysis& A, Vec STRSG, int I, int J) {
  convert(A, Family::Solid2D, Measure::Cauchy, STRSG, I, J, 1);
}
void ALMANS(Analysis& A, Vec STRAT, int I, int J) {
  convert(A, Family::Solid2D, Measure::Almansi, STRAT, I, J, 1);
}

void NORMAL(const Control& C, Vec VECTG, double& A) { NORVEC(VECTG, A, C.NSTR1); }

}  // namespace tavro
