#include "stiffness/stiffness_3d.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/stop.h"
#include "kinematics/bmatrix.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "kinematics/strains.h"
#include "material/driver/block_component.h"
#include "material/driver/work_arrays.h"
#include "numeric/block_helpers.h"
#include "numeric/euler_rotations.h"
#include "numeric/index_functions.h"
#include "setup/element_records.h"
#include "setup/matrix_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"
#include "stiffness/point_matrices.h"
#include "stiffness/work_arrays.h"

namespace tavro {

namespace {

// Room for the B matrix of one point: 6 rows by up to 96 element freedoms.
using BWork = std::array<double, 6 * 96>;

// The tangent of a point from its composite slot's current variables
// record, numbered by `record()` (looked up only where a word is read), over
// the composite's matrix that `composite()` puts in AUX1 (not put where the
// point's own matrix covers the whole of AUX1).
template <typename Composite, typename Record>
void point_tangent(Analysis& A, Mat AUX1, Composite composite, Record record_of) {
  Control& C = A.C;
  const RecordLayout& L = A.L;
  const bool first_iteration = C.ILOAD <= 1 && C.INCR <= 1 && C.ITER <= 1;
  if (first_iteration || C.KSTIF >= 2 || C.NTYPE >= 20) return composite();
  // Only the words read are loaded: internal variable 10, then the matrix.
  const int record = record_of();
  const CompactStore& store = A.DB.BAS2_V3D;
  auto words = [&](long first, long n, double* to) { store.load_words(record, first, n, to); };
  if (C.LARGE == 0) {
    double X = 0.0;
    words(10, 1, &X);
    if (!(X == 0.0)) return composite();  // a sound small-strain point (a non-number counts as sound)
  }
  if (C.NSTRE < 1) return composite();
  std::array<double, 36> rows;  // the n words loaded
  const long n = static_cast<long>(C.NSTRE) * C.NSTRE;
  if (n > static_cast<long>(rows.size())) fatal("POINT MATRIX LARGER THAN ITS WORK AREA");
  words(L.NVARI + 1L, n, rows.data());
  if (C.NSTRE != AUX1.rows() || C.NSTRE != AUX1.cols()) composite();
  read_rows(CVec(rows.data(), n, "VB2_V3D"), 1, C.NSTRE, C.NSTRE, AUX1);
}

}  // namespace

void RIGIV3D(Analysis& A, int IELEM, int KMODE, const ElementServices& S) {
  Control& C = A.C;
  ElementWork& E = A.E;
  Array3<double>& ELDIS = nodal_values(A, C.MDOFN, C.MNODE);
  BASE5O_V3D(A, IELEM);
  C.MATNE = E.MATNO(1);
  C.MATNO2 = E.MATNO(2);

  gather_nodes(A, BASE6O_V3D, 3, ELDIS, nullptr);
  // The structured sum writes the whole stiffness block at its end.
  const bool structured = SolidStiffnessSum::applies(C);
  const bool measure = start_integration(A, !structured);

  std::array<double, 3 * 36> gpcod{};
  std::array<double, 9> xjacm{}, fgrad{};
  std::array<double, 36> aux1{}, aux3{}, composite1{}, composite3{};
  std::array<double, 6> strsg{};
  BWork bmatx;  // BMATSOL_V3D clears the matrix; nothing reads it for other types
  Mat GPCOD(gpcod, 3, 36, "GPCOD"), XJACM(xjacm, 3, 3, "XJACM"), FGRAD(fgrad, 3, 3, "FGRAD");
  Mat AUX1(aux1, C.NTENS, C.NTENS, "AUX1"), AUX3(aux3, C.NTENS, C.NTENS, "AUX3");
  // The composite's matrices are the same at every point: read once.
  Mat COMPOSITE1(composite1, C.NTENS, C.NTENS, "AUX1"), COMPOSITE3(composite3, C.NTENS, C.NTENS, "AUX3");
  if (C.NGAUL > 0 && C.NGAUE > 0 && C.NGAU3 > 0) {
    if (S.pass) {
      S.pass->composite(A, COMPOSITE1, COMPOSITE3);
    } else {
      composite_matrices_V3D(A, COMPOSITE1, COMPOSITE3);
    }
  }
  Mat BMATX(bmatx, C.NTENS, C.MDOFN * C.MNODE, "BMATX");
  Vec STRSG(strsg.data(), C.NTENS, "STRSG");
  const std::array<double, 3> angles{E.EAEULER(1), E.EAEULER(2), E.EAEULER(3)};
  const bool rotate = turns_axes(angles[0], angles[1], angles[2]);
  double DVOLU = 0.0;
  // Types without a formulation have no B matrix: they add no damping. The
  // viscous matrix is read only where damping is formed.
  const bool damping = C.IDINA == 1 && C.NTYPE == 6;
  // B holds no more than the Cartesian derivatives (see BMAT3D) when no
  // free-flag rule applies; the node record it would load is the last
  // node's, which gather_nodes has left loaded.
  const bool from_cartesian = structured && C.MATNO2 == 0 && !damping;
  std::optional<SolidStiffnessSum> sum;
  if (structured) sum.emplace(A);
  const ElementPoints records(A, Family::Solid3D, IELEM, C.NGAUL, C.NGAUE, C.NGAU3);

  for (int I = 1; I <= C.NGAUL; ++I)
    for (int J = 1; J <= C.NGAUE; ++J)
      for (int K = 1; K <= C.NGAU3; ++K) {
        const double xi = E.POSGP(IEQFU(C, I, J));
        const double eta = E.POSGP(I);
        const double zeta = E.POSGP(JEQFU(C, I, J, K));
        ++C.IGAUS;
        ++C.KGAUS;
        // The point stress enters only the geometric term.
        if (C.LARGE != 0 && C.NSTR1 >= 1) {
          (void)STRSG(C.NSTR1);
          A.DB.BAS1_V3D.load_words(records.record(I, J, K, 0, 2), 1, C.NSTR1, strsg.data());
        }

        if (C.NTYPE == 6) {
          double DJACB = 0.0;
          if (S.pass) {
            S.pass->shape(A, C.IGAUS, xi, eta, zeta);
          } else {
            SFR3D(A, xi, eta, zeta);
          }
          JACOB3D(A, XJACM, DJACB, GPCOD);
          // A small-strain B matrix does not read the gradient.
          if (C.LARGE != 0) {
            GRADEF_V3D(A, FGRAD, GPCOD, ELDIS, 1);
          } else {
            C.DETF = 1.0;
          }
          // The weights go with the loop indices themselves.
          const double WJ = C.NGAUE == 1 ? 1.0 : E.WEIGP(J);
          const double WK = C.NGAU3 == 1 ? 1.0 : E.WEIGP(K);
          DVOLU = ((DJACB * WJ) * WK) * E.WEIGP(I);
          if (measure) C.CLENG = C.CLENG + DVOLU;
          // The structured sum reads the derivatives themselves where no
          // column is emptied and nothing else reads B.
          if (!from_cartesian) BMATSOL_V3D(A, BMATX, GPCOD, FGRAD, A.B.IFLIB);
        }

        if (damping) aux3 = composite3;
        point_tangent(A, AUX1, [&] { aux1 = composite1; }, [&] { return records.record(I, J, K, 0, 2); });
        if (rotate) {  // from the element's axes to the global axes
          ROTM(AUX1, CVec(angles), C.NTENS, 2);
          if (damping) ROTM(AUX3, CVec(angles), C.NTENS, 2);
        }
        if (from_cartesian) {
          sum->add_cartesian(CMat(E.CARTD.data(), E.CARTD.extent(1), E.CARTD.extent(2), "CARTD"), AUX1,
                             DVOLU);
        } else if (structured) {
          sum->add(BMATX, AUX1, DVOLU);
        } else {
          KMATRI_V3D(A, BMATX, DVOLU, AUX1, STRSG);
        }
        if (damping) DMATRI_V3D(A, BMATX, DVOLU, AUX3);
      }
  if (structured) sum->finish();

  // Only CLENG has changed in the element record.
  store_element_length(A, Family::Solid3D, IELEM);

  // IMASS is a 2D and shell option: 3D elements always form their mass.
  if (C.IDINA == 1) {
    const DynamicSteps& dyn = dynamic_steps(S);
    dyn.MASMAT(A, IELEM);
    dyn.DAMPM(A);
    if (KMODE == 1) dyn.EQSTIF(A);
  }
}

void composite_matrices_V3D(Analysis& A, Mat AUX1, Mat AUX3) {
  Control& C = A.C;
  const RecordLayout& L = A.L;
  const int nn = C.NTENS * C.NTENS;
  BASE4_V3D(A, C.MATNE, 0, 2);
  std::array<double, 36> vdmanx{}, vcvisc{};
  Vec VDMANX(vdmanx.data(), nn, "VDMANX"), VCVISC(vcvisc.data(), nn, "VCVISC");
  for (int i = 1; i <= nn; ++i) {
    VDMANX(i) = A.DB.VB4_V3D(L.LB4W04 + i);
    VCVISC(i) = A.DB.VB4_V3D(L.LB4W12 + i);
  }
  COMPON(VDMANX, AUX1, nn, 1, 1, C.NTENS);
  COMPON(VCVISC, AUX3, nn, 1, 1, C.NTENS);
}

void point_tangent_V3D(Analysis& A, Mat AUX1, int IELEM, int I, int J, int K) {
  point_tangent(A, AUX1, [] {}, [&] { return point_record(A, Family::Solid3D, IELEM, I, J, K, 0, 2); });
}

void SolidPassCache::composite(Analysis& A, Mat AUX1, Mat AUX3) {
  const Control& C = A.C;
  const int m = C.MATNE, nn = C.NTENS * C.NTENS;
  const auto fits = [nn](Mat M) { return M.rows() * M.cols() == nn; };
  if (m < 1 || nn > 36 || !fits(AUX1) || !fits(AUX3)) {
    composite_matrices_V3D(A, AUX1, AUX3);
    last_ = 0;  // the work record holds it already
    return;
  }
  if (static_cast<std::size_t>(m) >= materials_.size()) materials_.resize(static_cast<std::size_t>(m) + 1);
  Material& held = materials_[static_cast<std::size_t>(m)];
  last_ = m;
  if (held.ntens != C.NTENS) {
    composite_matrices_V3D(A, AUX1, AUX3);
    held.ntens = C.NTENS;
    std::copy_n(AUX1.data(), nn, held.elastic.data());
    std::copy_n(AUX3.data(), nn, held.viscous.data());
    return;
  }
  std::copy_n(held.elastic.data(), nn, AUX1.data());
  std::copy_n(held.viscous.data(), nn, AUX3.data());
}

void SolidPassCache::shape(Analysis& A, int IGAUS, double xi, double eta, double zeta) {
  shapes_.evaluate(A, IGAUS, xi, eta, zeta);
}

void SolidPassCache::finish(Analysis& A) {
  if (last_ > 0) BASE4_V3D(A, last_, 0, 2);
}

void CGLOBSO_V3D(Analysis& A, Mat AUX1, Mat AUX3, int IELEM, int I, int J, int K) {
  composite_matrices_V3D(A, AUX1, AUX3);
  point_tangent_V3D(A, AUX1, IELEM, I, J, K);
}

}  // namespace tavro
