/*
 * Adds the convection matrix of an element face to the stiffness, and turns an element's mass
 * matrix into its heat capacity. The face is integrated as a line whose nodes temporarily replace
 * those of the element, and its terms are then matched back to the element's own nodes. The
 * capacity step consumes EMASA, so the mass has to be formed before it.
 */
#include "stiffness/heat_matrices.h"

#include <array>
#include <cstdlib>

#include "input/model/mixture_values.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "setup/integration_rules.h"
#include "setup/side_data.h"
#include "stiffness/stiffness_2d.h"
#include "stiffness/work_arrays.h"

namespace tavro {

namespace {

// Heat capacity C EMASA in place of the damping, the element left massless.
void heat_capacity(Analysis& A) {
  const Control& C = A.C;
  ElementWork& E = A.E;
  double c = 0.0;
  PROCOM_V(A, c, 58);
  for (int i = 1; i <= C.NNODE; ++i)
    for (int j = 1; j <= C.NNODE; ++j) {
      // The capacity is taken before the mass entry is cleared; a second call would find zero mass
      // and wipe EDAMP.
      E.EDAMP(j, i) = c * E.EMASA(j, i);
      E.EMASA(j, i) = 0.0;
    }
}

}  // namespace

void CONVEC(Analysis& A, Family f, int IELEM, int c) {
  Control& C = A.C;
  const Array2<int>& ICONVE = A.B.ICONVE;
  ElementWork& E = A.E;
  int NNODS = 0, NG = 0;
  NODEG1(A, element_loader(f), false, IELEM, NNODS, NG);  // loads the element
  C.MATNE = E.MATNO(1);
  C.MATNO2 = E.MATNO(2);
  // The face nodes' coordinates take the first NNODS columns of ELCOD.
  for (int d = 1; d <= NNODS; ++d) {
    const int p = std::abs(ICONVE(c, d + 1));
    for (int k = 1; k <= 2; ++k) E.ELCOD(k, d) = A.M.COORD(p, k);
  }
  C.NCOMP = A.M.NUCOM(C.MATNE);
  double H = 0.0;
  PROCOM_V(A, H, 57);
  Array2<double>& CONVK = convection_work(A, C.NEVAB);
  C.IGAUS = 0;

  std::array<double, 2 * 36> gpcod{};
  std::array<double, 3> tranf{};
  Mat GPCOD(gpcod, 2, 36, "GPCOD");
  for (int g = 1; g <= NG; ++g) {
    ++C.KGAUS;
    ++C.IGAUS;
    const int nnode = C.NNODE, ninte = C.NINTE;
    // Shape functions and Jacobian are evaluated for the face's nodes alone; the element's count
    // is restored before the loops over its nodes below.
    C.NNODE = NNODS;
    integration_rule(A, f, NG);
    SFR1D(A, E.POSGP(g));
    double DJAC = 0.0;
    JACOB1D(A, f, DJAC, GPCOD, Vec(tranf));
    double DA = DJAC * H * E.WEIGP(g);
    if (f == Family::Solid2D && C.NTYPE == 7) {
      double R = 0.0;
      // The radius is interpolated at the point: radii 2 and 4 with shape values 0.5 each give R =
      // 3.
      for (int j = 1; j <= NNODS; ++j) R = R + E.ELCOD(1, j) * E.SHAPEN(j);
      DA = DA * kTwoPiSingle * R;
    }
    C.NINTE = ninte;
    C.NNODE = nnode;
    for (int a = 1; a <= C.NNODE; ++a)
      for (int b = 1; b <= C.NNODE; ++b)
        for (int i = 1; i <= NNODS; ++i)
          for (int k = 1; k <= NNODS; ++k)
            if (std::abs(E.LNODS(a)) == A.M.LPNTN(ICONVE(c, i + 1)) &&
                std::abs(E.LNODS(b)) == A.M.LPNTN(ICONVE(c, k + 1)))
              CONVK(a, b) = CONVK(a, b) + E.SHAPEN(i) * DA * E.SHAPEN(k);
  }
  // CONVK sums over the points, so it is added once after the loop; adding it inside would count
  // earlier points again.
  for (int b = 1; b <= C.NEVAB; ++b)
    for (int a = 1; a <= C.NEVAB; ++a) E.ESTIF(a, b) = E.ESTIF(a, b) + CONVK(a, b);
}

void TERMECD_V2D(Analysis& A) {
  A.C.MATNE = A.E.MATNO(1);
  A.C.NCOMP = A.M.NUCOM(A.C.MATNE);
  heat_capacity(A);
}

void TERMECD_V3D(Analysis& A) {
  A.C.MATNE = A.E.MATNO(1);
  heat_capacity(A);
}

}  // namespace tavro
