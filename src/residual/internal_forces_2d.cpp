/*
 * Each element is loaded, its forces cleared and its nodal values gathered before its points are
 * visited, and it is stored once they are done. A point's state 1 record goes through a work copy,
 * which the point routine updates and the loop then writes back as state 2. Within a point,
 * kinematics come first, then the elastic stress, the material and the force sums. Both routines
 * share the control words, so element, material and point counters must be set before the point
 * routine runs.
 */
#include "residual/internal_forces_2d.h"

#include <array>

#include "core/fixed.h"
#include "kinematics/bmatrix.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "kinematics/strains.h"
#include "material/driver/block_entry.h"
#include "material/driver/component_2d.h"
#include "material/driver/finite_strain.h"
#include "numeric/index_functions.h"
#include "setup/element_records.h"
#include "setup/matrix_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

constexpr int kAxisymmetric = 5, kFieldType = 30;
constexpr double kTwoPi = 6.283185307179586;

bool solid_type(int t) { return t >= 3 && t <= 5; }

}  // namespace

void elastic_stress_2d(Analysis& A, Vec STRSG, CVec STRAT, CMat DMANX, CMat FGRAD) {
  const Control& C = A.C;
  // Under small strain the product only reads the strain and the matrix:
  // no copies (their first four entries and rows checked as the copies did).
  if (!finite_strain_2d(C)) {
    (void)STRAT(4), (void)DMANX(4, 4);
    return CALTEN(DMANX, STRSG, STRAT, C.NSTR1);
  }
  // The views below refer to these local arrays, so the finite-strain transformations leave the
  // caller's strain and matrix as they were; the material still reads that strain afterwards.
  std::array<double, 4> e{};
  std::array<double, 16> d{};
  const Vec strain(e);
  const Mat D(d, 4, 4, "DMANX COPY");
  for (int i = 1; i <= 4; ++i) {
    strain(i) = STRAT(i);
    for (int j = 1; j <= 4; ++j) D(i, j) = DMANX(i, j);
  }
  elastic_point_stress(A, TransportSet::Plane2D, finite_strain_2d(C), STRSG, strain, D, FGRAD,
                       C.NSTR1);
}

void RESI2D(Analysis& A, const ResidualServices& S, SolidPassWork& W, int I, int J) {
  Control& C = A.C;
  ElementWork& E = A.E;
  const double xi1 = E.POSGP(IEQFU(C, I, J)), xi2 = E.POSGP(I);
  SFR2D(A, xi1, xi2);
  JACOB2D(A, W.XJACM, W.DJACM, W.GPCOD);
  GRADEF(A, W.FGRAD, W.GPCOD, W.ELDIS, 1);

  const double thickness = W.thickness, nu_xz = W.nu_xz, nu_yz = W.nu_yz;

  // With NGAUE = 1, WEIGP(I) alone is the weight. A zero thickness means no scaling, not zero
  // volume. For DJACM 0.25, unit weights and thickness 0.1 this gives 0.025; type 5 at first
  // coordinate 2 then gives 2 pi * 2 * 0.025, about 0.314.
  double DVOLU = W.DJACM * E.WEIGP(I) * (C.NGAUE == 1 ? 1.0 : E.WEIGP(J));
  if (thickness != 0.0) DVOLU = thickness * DVOLU;
  if (C.NTYPE == kAxisymmetric) DVOLU = kTwoPi * W.GPCOD(1, C.IGAUS) * DVOLU;

  BMAT2D(A, W.BMATX, W.GPCOD, W.FGRAD, A.B.IFLIB);
  // Taken before the strain routines run, since those write their new values into the same
  // vectors.
  take_point_fields(A, W);
  DEFO2D(A, nu_xz, nu_yz, W.FGRAD, W.STRAN, W.STRAT, W.STRFAS);
  strain_rate_step(A, Family::Solid2D, W, nu_xz, nu_yz);

  BASE4_V2D(A, C.MATNE, 0, 0);
  unpack_matrix(A, A.DB.VB4, A.L.LB4W04, W.DMANX);
  unpack_matrix(A, A.DB.VB4, A.L.LB4W08, W.DMANXI);
  elastic_stress_2d(A, W.SIGEL, W.STRAT, W.DMANX, W.FGRAD);

  if (A.M.active(C.IELEM)) {
    PointMaterial2D material = MODUCO_V2D;
    if (text_equal(A.M.TYCOM(C.MATNE), "SP")) {
      material = required(S.SP_MNGER_V2D, "SP_MNGER_V2D");
    } else {
      // Set again at each point, because ILAYC is put back to 1 after the material branch.
      A.FC.ILAYC = A.M.NULAY(C.MATNE);
      C.NCOMP = A.M.NUCOM(C.MATNE);
    }
    PointRecords2D& P = A.FC.P2D;
    import_point_V2D(A, C.IELEM, I, J, P);
    material(A, P, W.STRSG, W.STRAP, W.STRAT, W.STRAN, W.S20, W.S19, W.DMANXI, DVOLU, W.VSTRAT,
             W.VSTRAN, W.FGRAD, xi1, xi2);
    export_point_V2D(A, C.IELEM, I, J, P);
  } else {
    // With zero stress the point adds nothing to force columns 1 and 2, while column 3 still
    // receives its elastic stress.
    for (int i = 1; i <= C.NSTR1; ++i) W.STRSG(i) = 0.0;
    // The converged internal variables, with the elastic matrix as tangent.
    BASE2_V2D(A, C.IELEM, I, J, 0, 1, 0);
    hold_elastic_tangent(A, W.DMANX, A.DB.VB2_V2D);
    BASE2_V2D(A, C.IELEM, I, J, 0, 2, 1);
  }
  A.FC.ILAYC = 1;
  // The elastic stress and the stress of the point go to the forces together
  // (the material does not read them).
  add_point_forces(A, DVOLU, W.BMATX, W.SIGEL, W.STRSG);
  put_point_fields(A, W);
}

void RESIDU_V2D(Analysis& A, const ResidualServices& S) {
  Control& C = A.C;
  ElementWork& E = A.E;
  start_force_pass(A);
  SolidPassWork W;
  prepare_pass_work(A, Family::Solid2D, W);

  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_V2D(A, C.IELEM);
    clear_loaded_element_forces(A);
    C.MATNE = E.MATNO(1);
    C.MATNO2 = E.MATNO(2);
    C.NCOMP = A.M.NUCOM(C.MATNE);
    gather_nodal_values(A, Family::Solid2D, W);
    if (solid_type(C.NTYPE)) mix_properties(A, S, W, true);

    C.IGAUS = 0;
    for (int I = 1; I <= C.NGAUL; ++I)
      for (int J = 1; J <= C.NGAUE; ++J) {
        // KGAUS runs on through the whole pass, while IGAUS restarts for each element and picks
        // the GPCOD column. With 2 x 2 points, the second element starts at KGAUS 5, IGAUS 1.
        ++C.KGAUS;
        ++C.IGAUS;
        BASE1_V2D(A, C.IELEM, I, J, 0, 1, 0);
        copy_record(A.DB.VB1_V2D, W.record, A.L.LBAS1);
        // Type 30 enters neither branch, so its record passes unchanged from state 1 to state 2.
        if (solid_type(C.NTYPE)) {
          RESI2D(A, S, W, I, J);
        } else if (C.NTYPE != kFieldType) {
          element_type_stop(A, {"Unknown element type. Subroutine: RESIDU"});
        }
        copy_record(W.record, A.DB.VB1_V2D, A.L.LBAS1);
        BASE1_V2D(A, C.IELEM, I, J, 0, 2, 1);
      }
    BASE5I_V2D(A, C.IELEM);
  }
}

}  // namespace tavro
