/*
 * Forms the element matrices of one 2D element by summing over its integration points. RIGI_V2D
 * loads the element record and gathers the nodal values into the work state held by Analysis, and
 * every later step reads from there. At each point the composite's matrices are laid down first,
 * the point's stored values may then overwrite part of them, and the result goes to the stiffness
 * and damping sums. The record is stored after the loop, and the dynamic steps come last. CGLOB2D
 * gives the same matrices for a single point.
 */
#include "stiffness/stiffness_2d.h"

#include <array>
#include <cmath>

#include "base/stops.h"
#include "core/fixed.h"
#include "input/model/mixture_values.h"
#include "kinematics/bmatrix.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "kinematics/strains.h"
#include "numeric/block_helpers.h"
#include "numeric/index_functions.h"
#include "setup/element_records.h"
#include "setup/matrix_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"
#include "stiffness/heat_matrices.h"
#include "stiffness/point_matrices.h"
#include "stiffness/work_arrays.h"

namespace tavro {

namespace {

// A tangent flag that truncates to 0 (a non-number does not; the quiet
// comparison raises nothing for it).
bool flag_zero(double v) { return std::isless(std::fabs(v), 1.0); }

[[noreturn]] void unknown_element(Analysis& A, int IELEM) {
  runend_naming(A, Family::Solid2D, "UNKNOWN ELEMENT, SUBROUTINE : RIGI",
                element_note(A, IELEM) + "; TIPO " + std::to_string(A.C.NTYPE), IELEM, A.C.NTYPE);
}

// The elastic, viscous and symmetric matrices of the element's composite
// MATNE, read from its record: the same at every point of the element.
void composite_matrices_V2D(Analysis& A, Mat DMATX, Mat CVISC, Mat DMANT) {
  const Control& C = A.C;
  const RecordLayout& L = A.L;
  const Array1<double>& VB4 = A.DB.VB4;
  // With NTENS = 4, full is 16 and packed is 4 * 5 / 2 = 10, exactly the sizes of the buffers
  // below. A larger NTENS would not fit them.
  const int full = C.NTENS * C.NTENS, packed = C.NTENS * (C.NTENS + 1) / 2;
  BASE4_V2D(A, C.MATNE, 0, 2);
  std::array<double, 16> vdmanx{}, vcvisc{};
  std::array<double, 10> vdmant{};
  Vec VDMANX(vdmanx.data(), full, "VDMANX"), VCVISC(vcvisc.data(), full, "VCVISC");
  Vec VDMANT(vdmant.data(), packed, "VDMANT");
  for (int i = 1; i <= full; ++i) {
    VDMANX(i) = VB4(L.LB4W04 + i);
    VCVISC(i) = VB4(L.LB4W13 + i);
  }
  for (int i = 1; i <= packed; ++i) VDMANT(i) = VB4(L.LB4W15 + i);
  COMPON(VDMANX, DMATX, full, 1, 1, C.NTENS);
  COMPON(VCVISC, CVISC, full, 1, 1, C.NTENS);
  COMPON(VDMANT, DMANT, packed, 0, 1, C.NTENS);
}

// What point (I, J) puts in place of the composite's matrices: its stored
// tangent, conduction and thermal coefficients (see CGLOB2D).
void point_matrices_V2D(Analysis& A, Mat DMATX, Mat DMANT, Mat CTHER, int IELEM, int I, int J) {
  const Control& C = A.C;
  const RecordLayout& L = A.L;
  BASE2_V2D(A, IELEM, I, J, 0, 2, 2);
  const Array1<double>& VB2 = A.DB.VB2_V2D;
  // The flag is truncated, so 0.4 counts as 0 and asks for the stored tangent, while 1.0 does not.
  const bool tangent_wanted = flag_zero(VB2(9));
  const bool first_iteration = C.ILOAD == 1 && C.INCR == 1 && C.ITER == 1;
  // The stored tangent lies row by row after the first NVARI words: with NSTRE = 3, entry (2, 3)
  // is word NVARI + 6. Only the leading NSTRE x NSTRE block is replaced, and entries beyond it
  // keep the composite's values.
  if (!first_iteration && (tangent_wanted || C.LARGE != 0) && C.KSTIF < 2 && C.NTYPE < 6)
    for (int a = 1; a <= C.NSTRE; ++a)
      for (int b = 1; b <= C.NSTRE; ++b) DMATX(a, b) = VB2(L.NVARI + (a - 1) * C.NSTRE + b);

  // The caller passes the same CTHER for every point, so it is cleared here before any coefficient
  // is set.
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) CTHER(i, j) = 0.0;
  // Unlike first_iteration, this test does not look at ILOAD, so the first iteration of the first
  // increment keeps the composite's values in every load interval.
  if (C.NTYPE >= 30 && tangent_wanted && C.KSTIF < 2 && !(C.INCR == 1 && C.ITER == 1)) {
    // Only two diagonal entries are stored for a point, so the composite's other entries must be
    // cleared first or they would remain beside them.
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 4; ++i) DMANT(i, j) = 0.0;
    DMANT(1, 1) = VB2(20);
    DMANT(2, 2) = VB2(21);
    CTHER(1, 1) = VB2(18);
    CTHER(2, 2) = VB2(19);
  }
}

}  // namespace

void RIGI_V2D(Analysis& A, int IELEM, int KMODE, const ElementServices& S) {
  Control& C = A.C;
  ElementWork& E = A.E;
  Array3<double>& ELDIS = nodal_values(A, 3, 9);
  BASE5O_V2D(A, IELEM);
  C.MATNE = E.MATNO(1);
  C.MATNO2 = E.MATNO(2);
  C.NCOMP = A.M.NUCOM(C.MATNE);
  double THICK = 0.0;
  // The mixing runs over the composite, so MATNE and NCOMP are set before this call.
  PROCOM_V(A, THICK, 3);
  Array1<double>& TEMNOD = nodal_temperatures(A, C.MNODE);

  // Temperatures are gathered only for types 6 and above. For the solid types TEMNOD is still
  // handed to KMATRI_V2D but is not refreshed here.
  gather_nodes(A, BASE6O_V2D, 2, ELDIS, C.NTYPE >= 6 ? &TEMNOD : nullptr);
  const bool measure = start_integration(A);

  std::array<double, 2 * 36> gpcod{};
  std::array<double, 4> xjacm{}, strsg{}, ctherm{};
  std::array<double, 9> fgrad{};
  std::array<double, 16> dmatx{}, cvisc{}, dmant{};
  std::array<double, 4 * 18> bmatx{};
  Mat GPCOD(gpcod, 2, 36, "GPCOD"), XJACM(xjacm, 2, 2, "XJACM"), FGRAD(fgrad, 3, 3, "FGRAD");
  Mat BMATX(bmatx, 4, 18, "BMATX");
  Mat DMATX(dmatx, 4, 4, "DMATX"), CVISC(cvisc, 4, 4, "CVISC"), DMANT(dmant, 4, 4, "DMANT");
  Mat CTHER(ctherm, 2, 2, "CTHER");
  std::array<double, 16> composite_d{}, composite_c{}, composite_n{};
  Mat COMPOSITE_D(composite_d, 4, 4, "DMATX"), COMPOSITE_C(composite_c, 4, 4, "CVISC"),
      COMPOSITE_N(composite_n, 4, 4, "DMANT");
  bool composite_read = false;
  Vec STRSG(strsg);
  double DVOLU = 0.0;

  for (int I = 1; I <= C.NGAUL; ++I)
    for (int J = 1; J <= C.NGAUE; ++J) {
      const int K = IEQFU(C, I, J);
      ++C.IGAUS;
      ++C.KGAUS;
      BASE1_V2D(A, IELEM, I, J, 0, 2, 2);
      for (int i = 1; i <= C.NSTR1; ++i) STRSG(i) = A.DB.VB1_V2D(i);

      const bool solid = C.NTYPE >= 3 && C.NTYPE <= 5;
      if (solid || C.NTYPE >= 30) {
        double DJACB = 0.0;
        SFR2D(A, E.POSGP(K), E.POSGP(I));
        JACOB2D(A, XJACM, DJACB, GPCOD);
        if (solid) GRADEF(A, FGRAD, GPCOD, ELDIS, 1);
        const double WJ = C.NGAUE == 1 ? 1.0 : E.WEIGP(J);
        // With both weights 1, DJACB = 0.25 and THICK = 0.1, CLENG gains 0.25 and DVOLU ends as
        // 0.025. The radius is read from column IGAUS of GPCOD, so IGAUS must be advanced and
        // JACOB2D called before this.
        DVOLU = WJ * DJACB * E.WEIGP(I);
        if (C.NTYPE == 5 || C.NTYPE == 30) DVOLU = DVOLU * kTwoPiSingle * GPCOD(1, C.IGAUS);
        if (measure) C.CLENG = C.CLENG + DVOLU;
        if (THICK != 0.0) DVOLU = DVOLU * THICK;
        if (solid) {
          BMAT2D(A, BMATX, GPCOD, FGRAD, A.B.IFLIB);
        } else {
          BMATT(A, BMATX, A.B.IFLIB);
        }
      }
      if (!solid) unknown_element(A, IELEM);

      // The composite's matrices are read at the first point, then copied;
      // the thickness is that of the element's composite, mixed above.
      if (!composite_read) {
        composite_matrices_V2D(A, COMPOSITE_D, COMPOSITE_C, COMPOSITE_N);
        composite_read = true;
      }
      // DMATX, CVISC and DMANT are views of these arrays, so the assignments reset them. Without
      // this, a point that keeps the composite's matrix would inherit the stored tangent of the
      // point before it.
      dmatx = composite_d;
      cvisc = composite_c;
      dmant = composite_n;
      point_matrices_V2D(A, DMATX, DMANT, CTHER, IELEM, I, J);
      KMATRI_V2D(A, BMATX, STRSG, GPCOD, DVOLU, DMATX, DMANT, CTHER, TEMNOD);
      if (C.IDINA == 1) DMATRI_V2D(A, BMATX, DVOLU, CVISC);
    }

  // Convection faces of this element; only the scalar-field types have
  // them, so the face list is never read for other elements.
  if (C.NTYPE >= 30)
    for (int c = 1; c <= C.NCONV; ++c)
      if (A.B.ICONVE(c, 1) == IELEM) CONVEC_V2D(A, IELEM, c);

  // Stored only after the loop, when CLENG holds its whole sum.
  BASE5I_V2D(A, IELEM);

  // With IMASS = 1 the mass step hands over the element's held matrix.
  if (C.IDINA == 1) {
    // The mass comes first because Rayleigh damping is built from it, and the effective stiffness
    // comes last because it combines the matrices formed before it.
    const DynamicSteps& dyn = dynamic_steps(S);
    dyn.MASMAT(A, IELEM);
    dyn.DAMPM(A);
    if (C.NTYPE >= 30) TERMECD_V2D(A);
    if (KMODE == 1) dyn.EQSTIF(A);
  }
}

void RIGI1_V2D(Analysis& A, const ElementServices& S) {
  each_element_stiffness(A, RIGI_V2D, BASE5I_V2D, S);
}

// The composite is taken from C.MATNE and not looked up from IELEM, so the element must already be
// the one in hand. The point step has to come second, since it overwrites part of what the
// composite step wrote.
void CGLOB2D(Analysis& A, Mat DMATX, Mat CVISC, Mat DMANT, Mat CTHER, double& THICK, int IELEM,
             int I, int J) {
  composite_matrices_V2D(A, DMATX, CVISC, DMANT);
  PROCOM_V(A, THICK, 3);
  point_matrices_V2D(A, DMATX, DMANT, CTHER, IELEM, I, J);
}

}  // namespace tavro
