#include "residual/internal_forces_3d.h"

#include <algorithm>
#include <array>

#include "kinematics/bmatrix.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "kinematics/strains.h"
#include "material/driver/block_entry.h"
#include "material/driver/block_transfer.h"
#include "material/driver/finite_strain.h"
#include "material/driver/block_component.h"
#include "numeric/index_functions.h"
#include "residual/element_pass.h"
#include "residual/elastic_points_3d.h"
#include "setup/element_records.h"
#include "setup/matrix_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

constexpr int kSolidType = 6;

// The three fatigue values of the dynamic record the block keeps: the
// period, the running cycle count and the fatigue ratio.
std::array<double, 3> fatigue_values(const Control& C) { return {C.TCYCL, C.CYCLE, C.FATR}; }

struct Pass3D {
  SolidPassWork W;
  LayerWork3D layers;
  Array1<double> strain{"STRAT COPY"};
  Array2<double> elastic{"DMANX COPY"};
  ElasticPoints3D direct;
  BrickShapeTable shapes;
  PointRecordPlan results;  // the words of the point-result records that travel
};

// Views of the pass's work arrays, made once the arrays have their extents
// (nothing of the pass allocates them again), so that a point does not
// make them anew for every call.
struct Views3D {
  explicit Views3D(SolidPassWork& W)
      : XJACM(W.XJACM), GPCOD(W.GPCOD), FGRAD(W.FGRAD), DMANX(W.DMANX), DMANXI(W.DMANXI),
        STRAN(W.STRAN), STRAT(W.STRAT), STRFAS(W.STRFAS), SIGEL(W.SIGEL),
        strains{W.STRAT, W.STRAN, W.VSTRAT, W.VSTRAN},
        results{W.STRSG, W.STRAP, W.S19, W.variables} {}
  Mat XJACM, GPCOD, FGRAD;
  CMat DMANX, DMANXI;
  Vec STRAN, STRAT, STRFAS, SIGEL;
  PointStrains3D strains;  // its zero flag set per point
  PointResults3D results;
};

// Whether the element's B is the plain small-strain one of the solid, all
// six rows and three columns a node, which add_brick_point_forces reads
// from the Cartesian derivatives: no free-flag rule (MATNO2 = 0) and room
// for its columns (else BMATSOL_V3D reports the fault).
bool brick_forces(const Control& C) {
  return C.LARGE == 0 && C.NTYPE == kSolidType && C.MATNO2 == 0 && C.NTENS == 6 && C.NSTRE == 6 &&
         C.NNODE >= 1 && 3 * C.NNODE <= C.NEVAB && 3 * C.NNODE <= C.MDOFN * C.MNODE;
}

// The block's own test of a zero strain (its squares may underflow): a
// point of zero strain takes the initialisation mode.
bool zero_strain(CVec STRAT, int n) {
  if (n < 1) return true;
  (void)STRAT(n);
  const double* e = STRAT.data();
  double norm = 0.0;
  for (int i = 0; i < n; ++i) norm += e[i] * e[i];
  return norm == 0.0;
}

// D eps of the total strain into W.SIGEL, on copies of the strain and of
// the element's elastic matrix under finite strain (its transformations of
// the elastic stress work on them); under small strain the product only
// reads them.
void elastic_stress(Analysis& A, Pass3D& P, const Views3D& V) {
  SolidPassWork& W = P.W;
  const int n = A.C.NTENS;
  if (!finite_strain_3d(A.C)) return CALTEN(V.DMANX, V.SIGEL, V.STRAT, n);
  for (int i = 1; i <= n; ++i) P.strain(i) = W.STRAT(i);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i) P.elastic(i, j) = W.DMANX(i, j);
  MODULI_V3D(A, W.SIGEL, P.strain, P.elastic, W.FGRAD);
}

// The composite point's records (slot 0) of a state, between the store and
// the pass's copies (of the result record, the words its plan moves):
// both, or the one named. Both stores number a point's
// records alike: `record` is the one of the state, found once per point; a
// key naming no record (0) goes to the lookup that reports it.
enum class Moved { Both, Results, Variables };
void move_point_records(Analysis& A, SolidPassWork& W, PointRecordPlan& plan, int I, int J, int K,
                        int state, int record, bool store, Moved moved = Moved::Both) {
  if (record == 0) record = point_record(A, Family::Solid3D, A.C.IELEM, I, J, K, 0, state);
  if (moved != Moved::Variables) {
    if (store)
      save_point_record(A, A.DB.BAS1_V3D, plan, record, W);
    else
      load_point_record(A, A.DB.BAS1_V3D, plan, record, W);
  }
  const int n = moved == Moved::Results ? 0 : A.L.LBAS2;
  if (n < 1) return;
  (void)W.variables(n);
  if (store)
    A.DB.BAS2_V3D.save_words(record, 1, n, &W.variables(1));
  else
    A.DB.BAS2_V3D.load_words(record, 1, n, &W.variables(1));
}

// `brick`: the element's forces take the small-strain brick's sums
// (brick_forces), column 2 copied from column 1 after its points.
void point(Analysis& A, const ResidualServices& S, Pass3D& P, const Views3D& V, int I, int J, int K,
           bool brick) {
  Control& C = A.C;
  ElementWork& E = A.E;
  SolidPassWork& W = P.W;
  const int n = C.NTENS;

  const double xi1 = E.POSGP(IEQFU(C, I, J)), xi2 = E.POSGP(I), xi3 = E.POSGP(JEQFU(C, I, J, K));
  ++C.KGAUS;
  ++C.IGAUS;
  P.shapes.evaluate(A, C.IGAUS, xi1, xi2, xi3);
  JACOB3D(A, V.XJACM, W.DJACM, V.GPCOD);
  GRADEF_V3D(A, V.FGRAD, V.GPCOD, W.ELDIS, 1);

  const double w2 = C.NGAUE == 1 ? 1.0 : E.WEIGP(J);
  const double w3 = C.NGAU3 == 1 ? 1.0 : E.WEIGP(K);
  double DVOLU = W.DJACM * E.WEIGP(I) * w2 * w3;
  if (W.thickness != 0.0) DVOLU = DVOLU * W.thickness;

  // The small-strain brick's forces come from CARTD directly; B would only
  // copy it (the node record it would load is the last one gathered).
  if (!brick) BMATSOL_V3D(A, W.BMATX, W.GPCOD, W.FGRAD, A.B.IFLIB);

  // The converged point-result record of the composite point straight into
  // the pass's copy (the family's work vectors are not used on this road).
  const std::array<int, 2> records = solid_state_records(A, C.IELEM, I, J, K, 0);
  move_point_records(A, W, P.results, I, J, K, 1, records[0], false, Moved::Results);
  // The stress is the elastic one below before anything reads it.
  take_planned_fields(A, P.results, W, true);

  if (C.NTYPE == kSolidType) DEFO3D(A, V.FGRAD, V.STRAN, V.STRAT, V.STRFAS);
  elastic_stress(A, P, V);
  strain_rate_step(A, Family::Solid3D, W, 0.0, 0.0);

  // The stress starts as the elastic one: the initialisation mode of a
  // point of zero strain keeps it.
  if (n >= 1) {
    (void)W.STRSG(n), (void)W.SIGEL(n);
    std::copy_n(&W.SIGEL(1), n, &W.STRSG(1));
  }
  const bool active = A.M.active(C.IELEM);
  // The converged internal variables, unless the material sets every one of
  // them anew (an active point of non-zero strain).
  const bool zero = zero_strain(V.STRAT, n);
  const bool fresh = active && !zero;
  if (!fresh) move_point_records(A, W, P.results, I, J, K, 1, records[0], false, Moved::Variables);
  if (active) {
    if (C.NTYPE != kSolidType)
      element_type_stop(A, {"ERROR      : NTYPE BAD DEFINED", "SUBROUTINE : ---->  RESIDU_V3D"});
    PointStrains3D strains = V.strains;
    strains.zero = zero ? PointStrains3D::Zero::Yes : PointStrains3D::Zero::No;
    const PointResults3D& results = V.results;
    if (P.direct.applies && fresh)
      elastic_point_3d(A, P.direct, strains, results, I, J, K, V.DMANXI);
    else {
      RESI2D_V3D(A, S, P.layers, strains, results, I, J, K, xi2, xi1, DVOLU, V.DMANXI, V.FGRAD);
      P.direct.matrix_held = false;  // a point of zero strain forms the records anew
    }
  } else {
    W.STRSG.fill(0.0);
    hold_elastic_tangent(A, W.DMANX, W.variables);
  }
  // The elastic stress and the stress of the point go to the forces together
  // (the material does not read them).
  if (brick)
    add_brick_point_forces_but_second(A, DVOLU, W.SIGEL, W.STRSG);
  else
    add_point_forces(A, DVOLU, W.BMATX, W.SIGEL, W.STRSG);

  put_planned_fields(A, P.results, W);
  move_point_records(A, W, P.results, I, J, K, 2, records[1], true);
}

}  // namespace

void RESIDU_V3D(Analysis& A, const ResidualServices& S) {
  Control& C = A.C;
  ElementWork& E = A.E;
  IMPORTINFON1(A, fatigue_values(C), S.TEMPL);
  start_force_pass(A);

  Pass3D P;
  prepare_pass_work(A, Family::Solid3D, P.W);
  P.strain.allocate(C.NTENS);
  P.elastic.allocate(C.NTENS, C.NTENS);
  prepare_elastic_points(A, P.direct);
  prepare_point_plan(A, A.DB.BAS1_V3D, P.results);
  const Views3D V(P.W);

  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_V3D(A, C.IELEM);
    clear_loaded_element_forces(A);
    C.MATNE = E.MATNO(1);
    C.MATNO2 = E.MATNO(2);
    gather_nodal_values(A, Family::Solid3D, P.W);
    mix_properties(A, S, P.W, false);
    BASE4_V3D(A, C.MATNE, 0, 0);
    unpack_matrix(A, A.DB.VB4_V3D, A.L.LB4W04, P.W.DMANX);
    unpack_matrix(A, A.DB.VB4_V3D, A.L.LB4W07, P.W.DMANXI);
    if (S.elastic_direct) choose_elastic_path(A, P.direct);

    C.IGAUS = 0;
    const bool brick = brick_forces(C);
    for (int I = 1; I <= C.NGAUL; ++I)
      for (int J = 1; J <= C.NGAUE; ++J)
        for (int K = 1; K <= C.NGAU3; ++K) point(A, S, P, V, I, J, K, brick);
    // Both columns were cleared for the element and take the same terms.
    if (brick) mirror_first_forces(A, 3 * C.NNODE);
    BASE5I_V3D(A, C.IELEM);
  }
  // The block holds the last element's data until the pass ends.
  release_transfer(A, P.layers);
}

}  // namespace tavro
