#include "dynamics/mass_matrices.h"

#include <array>
#include <cstdlib>

#include "dynamics/beam_mass.h"
#include "input/model/mixture_values.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "kinematics/shell_frames.h"
#include "kinematics/shell_triangle.h"
#include "numeric/index_functions.h"
#include "setup/element_records.h"
#include "setup/family_traits.h"
#include "stiffness/stiffness_2d.h"
#include "core/fixed.h"
#include "core/stop.h"

namespace tavro {

namespace {

// Adds the mass of one integration point, dm on the translations and
// dr on the rotations (freedoms 4 to 6 of a shell node): consistent
// (IMCON 1) or summed onto the diagonal of each row.
void add_point_mass(Analysis& A, double dm, double dr) {
  const Control& C = A.C;
  const Array1<double>& N = A.E.SHAPEN;
  Array2<double>& EMASA = A.E.EMASA;
  const bool consistent = C.IMCON == 1;
  const int nnode = C.NNODE, ndofn = C.NDOFN;
  if (nnode < 1 || ndofn < 1) return;
  // Extents checked at the far corner, then the entries added on the storage.
  const long last = static_cast<long>(nnode) * ndofn;
  (void)EMASA(last, last);
  (void)N(nnode);
  const long ld = EMASA.extent(1);
  double* mass = &EMASA(1, 1);
  const double* n = &N(1);
  for (int k = 0; k < nnode; ++k)
    for (int l = 0; l < nnode; ++l)
      for (int m = 0; m < ndofn; ++m) {
        const long row = static_cast<long>(k) * ndofn + m;
        const long col = consistent ? static_cast<long>(l) * ndofn + m : row;
        mass[row + col * ld] += ((m < 3 ? dm : dr) * n[k]) * n[l];
      }
}

double mixture(Analysis& A, int property) {
  double v = 0.0;
  PROCOM_V(A, v, property);
  return v;
}

// Loads the element, its composite (MATNE, MATNO2) and the coordinates of
// its nodes into ELCOD (COORD in the family's layout).
void load_element(Analysis& A, Family f, int IELEM) {
  Control& C = A.C;
  ElementWork& E = A.E;
  const setup::SetupTraits& t = setup::setup_traits(f);
  BASE5O(A, f, IELEM);
  C.MATNE = E.MATNO(1);
  C.MATNO2 = E.MATNO(2);
  for (int j = 1; j <= C.NNODE; ++j) {
    const int node = A.M.LPNINV(std::abs(E.LNODS(j)));
    for (int k = 1; k <= t.dims; ++k)
      E.ELCOD(k, j) = t.coord_by_direction ? A.M.COORD(k, node) : A.M.COORD(node, k);
  }
}

// Mass per unit area of a shell composite from its layers: translational
// sum rho_l t_l, rotary sum rho_l (t_l z_l^2 + t_l^3 / 12) about the
// reference surface (z_l the layer's middle, rho_l its mixed density).
struct SectionMass {
  double translational = 0.0, rotary = 0.0;
};
SectionMass shell_section_mass(const Analysis& A, int m) {
  const ModelArrays& M = A.M;
  SectionMass s;
  for (int l = 1; l <= M.NULAY(m); ++l) {
    const int n = text_equal(M.TYLAY(m, l), "NT") ? 3 : M.NUCOMF(m, l);
    double rho = 0.0;
    for (int k = 1; k <= n; ++k) rho += M.PROPS(M.LCPRO(m, l, k), 4) * M.PARTV(m, l, k);
    const double t = M.THLAY(m, l + 1), z = M.ZHLAY(m, l);
    s.translational += rho * t;
    s.rotary += rho * (t * z * z + t * t * t / 12.0);
  }
  return s;
}

// The plane body of the 2D and shell families; `set_ncomp` is false in the
// 2D all-elements form. A shell element is integrated in its own plane, its
// mass per unit area taken from the layers of its composite.
void mass_plane(Analysis& A, Family f, int IELEM, bool set_ncomp) {
  Control& C = A.C;
  ElementWork& E = A.E;
  const bool shell = f == Family::Shell;
  load_element(A, f, IELEM);
  if (shell) SWCOORD(A, IELEM);
  if (set_ncomp) C.NCOMP = A.M.NUCOM(C.MATNE);
  const double t = shell ? 0.0 : mixture(A, 3);
  const double density = shell ? 0.0 : mixture(A, 4);
  const SectionMass section = shell ? shell_section_mass(A, C.MATNE) : SectionMass{density, density};
  for (int j = 1; j <= C.NEVAB; ++j)
    for (int i = 1; i <= C.NEVAB; ++i) E.EMASA(i, j) = 0.0;

  std::array<double, 2 * 36> gp{};
  std::array<double, 4> xjac{};
  Mat GPCOD(gp, 2, 36, "GPCOD");
  C.IGAUS = 0;
  for (int IG = 1; IG <= C.NGAUL; ++IG)
    for (int JG = 1; JG <= C.NGAUE; ++JG) {
      const double s1 = E.POSGP(IEQFU(C, IG, JG)), s2 = E.POSGP(IG);
      ++C.KGAUS;
      ++C.IGAUS;
      double detj = 0.0;
      if (shell) {
        SFR2D_SH(A, s1, s2);
        JACOB2D_SH(A, Mat(xjac, 2, 2, "XJACM"), detj, GPCOD);
      } else {
        SFR2D(A, s1, s2);
        JACOB2D(A, Mat(xjac, 2, 2, "XJACM"), detj, GPCOD);
      }
      const double w = C.NGAUE == 1 ? 1.0 : E.WEIGP(JG);
      double dv = (w * detj) * E.WEIGP(IG);
      if (t != 0.0) dv = dv * t;
      if (!shell && C.NTYPE == 5) dv = (dv * kTwoPiSingle) * GPCOD(1, C.IGAUS);
      add_point_mass(A, dv * section.translational, dv * section.rotary);
    }
}

void mass_3d(Analysis& A, int IELEM) {
  Control& C = A.C;
  ElementWork& E = A.E;
  load_element(A, Family::Solid3D, IELEM);
  E.EMASA.fill(0.0);
  const double density = mixture(A, 4);

  std::array<double, 3 * 36> gp{};
  std::array<double, 9> xjac{};
  Mat GPCOD(gp, 3, 36, "GPCOD");
  C.IGAUS = 0;
  double dv = 0.0;
  for (int IG = 1; IG <= C.NGAUL; ++IG)
    for (int JG = 1; JG <= C.NGAUE; ++JG)
      for (int KG = 1; KG <= C.NGAU3; ++KG) {
        const double s1 = E.POSGP(IEQFU(C, IG, JG)), s2 = E.POSGP(IG);
        const double s3 = E.POSGP(JEQFU(C, IG, JG, KG));
        ++C.KGAUS;
        ++C.IGAUS;
        if (C.NTYPE == 6) {
          SFR3D(A, s1, s2, s3);
          double detj = 0.0;
          JACOB3D(A, Mat(xjac, 3, 3, "XJACM"), detj, GPCOD);
          const double w2 = C.NGAUE == 1 ? 1.0 : E.WEIGP(JG);
          const double w3 = C.NGAU3 == 1 ? 1.0 : E.WEIGP(KG);
          dv = ((detj * w2) * w3) * E.WEIGP(IG);
        }
        add_point_mass(A, dv * density, dv * density);
      }
}

}  // namespace

void MASMAT_V2D(Analysis& A, int IELEM) { mass_plane(A, Family::Solid2D, IELEM, true); }
void MASMAT_SH(Analysis& A, int IELEM) { mass_plane(A, Family::Shell, IELEM, true); }
void MASMATV3D(Analysis& A, int IELEM) { mass_3d(A, IELEM); }

void MASMAT(Analysis& A, Family f, int IELEM) {
  if (f == Family::Beam3D)
    MASMATB3D(A, IELEM);
  else if (f == Family::Solid3D)
    MASMATV3D(A, IELEM);
  else
    mass_plane(A, f, IELEM, true);
}

namespace {

// Every element's mass matrix formed by its family's body and held for the
// current load interval; EMASA keeps the last element's matrix.
void hold_mass_matrices(Analysis& A, Family f) {
  Control& C = A.C;
  Array3<double>& H = A.HM.HMASA;
  if (!H.allocated() || H.extent(1) != C.MEVAB || H.extent(3) != C.NELEM) {
    H.deallocate();
    H.allocate(C.MEVAB, C.MEVAB, C.NELEM);
  }
  C.KGAUS = 0;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    // The reference rule, composite count included, so the held matrix is
    // the one the element routines would form.
    mass_plane(A, f, C.IELEM, true);
    for (int j = 1; j <= C.NEVAB; ++j)
      for (int i = 1; i <= C.NEVAB; ++i) H(i, j, C.IELEM) = A.E.EMASA(i, j);
  }
  A.HM.interval = C.ILOAD;
}

}  // namespace

void MASMAT1_V2D(Analysis& A) { hold_mass_matrices(A, Family::Solid2D); }
void MASMAT1_SH(Analysis& A) { hold_mass_matrices(A, Family::Shell); }

bool holds_mass(const Analysis& A, Family f) {
  return f == Family::Shell || (f == Family::Solid2D && A.C.IMASS == 1);
}

void held_mass(Analysis& A, Family f, int IELEM) {
  Control& C = A.C;
  const Array3<double>& H = A.HM.HMASA;
  if (A.HM.interval != C.ILOAD || !H.allocated() || IELEM < 1 || IELEM > H.extent(3))
    fatal("HELD MASS MATRICES NOT FORMED FOR THIS INTERVAL");
  load_element(A, f, IELEM);
  A.HM.element = IELEM;
  C.NCOMP = A.M.NUCOM(C.MATNE);
  // The point counters advance as the mass integration would advance them.
  C.IGAUS = C.NGAUL * C.NGAUE;
  C.KGAUS += C.IGAUS;
  const int n = C.NEVAB;
  if (n < 1) return;
  // Extents checked at the far corners, then the block copied on the storage.
  (void)H(n, n, IELEM), (void)A.E.EMASA(n, n);
  const long lh = H.extent(1), lm = A.E.EMASA.extent(1);
  const double* h = &H(1, 1, IELEM);
  double* m = &A.E.EMASA(1, 1);
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) m[i + j * lm] = h[i + j * lh];
}

void element_mass(Analysis& A, Family f, int IELEM) {
  if (holds_mass(A, f)) return held_mass(A, f, IELEM);
  MASMAT(A, f, IELEM);
}

void DAMPM1(Analysis& A) {
  const Control& C = A.C;
  ElementWork& E = A.E;
  const Array3<double>& H = A.HM.HMASA;
  const int n = C.NEVAB, e = A.HM.element;
  if (A.HM.interval != C.ILOAD || !H.allocated() || e < 1 || e > H.extent(3))
    fatal("HELD MASS MATRICES NOT FORMED FOR THIS INTERVAL");
  if (n < 1) return;
  (void)H(n, n, e), (void)E.EDAMP(n, n), (void)E.ESTIF(n, n);
  const long lh = H.extent(1), ld = E.EDAMP.extent(1), lk = E.ESTIF.extent(1);
  const double* h = &H(1, 1, e);
  const double* k = &E.ESTIF(1, 1);
  double* d = &E.EDAMP(1, 1);
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i)
      d[i + j * ld] = (C.RAYLA * h[i + j * lh] + C.RAYLB * k[i + j * lk]) + d[i + j * ld];
}

void MASMAT1V3D(Analysis& A) {
  A.C.KGAUS = 0;
  for (A.C.IELEM = 1; A.C.IELEM <= A.C.NELEM; ++A.C.IELEM) mass_3d(A, A.C.IELEM);
}

void DAMPM(Analysis& A) {
  const Control& C = A.C;
  ElementWork& E = A.E;
  const int n = C.NEVAB;
  if (n < 1) return;
  // Extents checked at the far corners, then the entries formed on the storage.
  (void)E.EDAMP(n, n), (void)E.EMASA(n, n), (void)E.ESTIF(n, n);
  const long ld = E.EDAMP.extent(1), lm = E.EMASA.extent(1), lk = E.ESTIF.extent(1);
  double* d = &E.EDAMP(1, 1);
  const double* m = &E.EMASA(1, 1);
  const double* k = &E.ESTIF(1, 1);
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i)
      d[i + j * ld] = (C.RAYLA * m[i + j * lm] + C.RAYLB * k[i + j * lk]) + d[i + j * ld];
}

}  // namespace tavro
