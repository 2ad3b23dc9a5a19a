/*
 * Integrates the stiffness and damping of a 3D beam element along its axis. RIGIB3D loads the
 * record, has beam_nodal_values gather the nodal values into the work arrays of A.SK, and calls
 * KMATRI_B3D at each point to add to E.ESTIF. KMATRI_B3D reads the shape functions, derivatives
 * and element number left in the shared state, so these must be those of the current point.
 * Released freedoms are condensed out after the loop, and the dynamic steps follow.
 */
#include "stiffness/stiffness_beam.h"

#include <array>
#include <cstdlib>
#include <string>

#include "base/stops.h"
#include "core/fixed.h"
#include "kinematics/beam_bmatrix.h"
#include "kinematics/beam_rotations.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "setup/beam_database.h"
#include "stiffness/beam_hinges.h"
#include "stiffness/beam_section_matrices.h"

namespace tavro {

void KMATRI_B3D(Analysis& A, CMat BMATX, CVec STRSG, double DVOLU, CMat D, CMat ELDIS, int IGAUL) {
  const Control& C = A.C;
  ElementWork& E = A.E;
  const int nevab = C.NEVAB, ntens = C.NTENS;

  // B^T D B, D B formed first.
  WorkBuffer db_store(static_cast<long>(ntens) * nevab);
  // Forming D B first saves work: with 6 rows and 12 freedoms the two products take 432 + 864 =
  // 1296 multiplications, against 5184 for the direct double sum.
  const Mat DBMAT(db_store.data(), ntens, nevab, "DBMAT");
  for (int i = 1; i <= ntens; ++i)
    for (int j = 1; j <= nevab; ++j) {
      double s = 0.0;
      for (int k = 1; k <= ntens; ++k) s += D(i, k) * BMATX(k, j);
      DBMAT(i, j) = s;
    }
  for (int a = 1; a <= nevab; ++a)
    for (int b = 1; b <= nevab; ++b) {
      double s = 0.0;
      // D B has NTENS rows, but only the first NSTRE enter the stiffness.
      for (int k = 1; k <= C.NSTRE; ++k) s += BMATX(k, a) * DBMAT(k, b);
      E.ESTIF(a, b) += DVOLU * s;
    }

  if (C.LARGE == 0 || C.NTYPE != 1) return;

  // Geometric stiffness of the point's section forces.
  Vec3 dang{}, n{}, m{};
  // Under large rotations beam_nodal_values has put current positions, not displacements, in rows
  // 1 to 3, so this sum is the tangent of the deformed axis.
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= C.NNODE; ++i) dang[k - 1] += E.CARTD(1, i) * ELDIS(k, i);
  const Vec3 NL{STRSG(1), STRSG(5), STRSG(6)};
  // M-ZZ is conjugate to the third curvature, -t3.th'.
  const Vec3 ML{STRSG(4), STRSG(2), -STRSG(3)};
  for (int i = 1; i <= 3; ++i)
    for (int a = 1; a <= 3; ++a) {
      // The sum runs over the columns of the triad, which turns local components into global ones.
      // C.IELEM picks the element's triads, so it must be set before the call.
      const double t = A.BM.LOCGLOB(C.IELEM, IGAUL, i, a, 2);
      n[i - 1] += t * NL[a - 1];
      m[i - 1] += t * ML[a - 1];
    }
  const Mat3 SN = m3::skew(n), SM = m3::skew(m);
  // For x' = (1, 0, 0) and n = (N, 0, 0) this gives diag(0, -N, -N): an axial force acts only on
  // rotations across the axis.
  const Mat3 Y = m3::mul(m3::skew(dang), SN);  // n x'^T - (n . x') I

  const int ndofn = C.NDOFN;
  for (int a = 1; a <= C.NNODE; ++a)
    for (int b = 1; b <= C.NNODE; ++b) {
      const double Na = E.SHAPEN(a), Nb = E.SHAPEN(b), Da = E.CARTD(1, a), Db = E.CARTD(1, b);
      // Indices 0 to 2 are translations and 3 to 5 rotations. The translation-translation part is
      // left at zero.
      std::array<std::array<double, 6>, 6> blk{};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          blk[3 + i][j] = Na * Db * SN[i][j];
          blk[i][3 + j] = -Da * Nb * SN[i][j];
          blk[3 + i][3 + j] = -Da * Nb * SM[i][j] + Na * Nb * Y[i][j];
        }
      for (int r = 1; r <= ndofn; ++r)
        for (int c = 1; c <= ndofn; ++c)
          E.ESTIF((a - 1) * ndofn + r, (b - 1) * ndofn + c) += DVOLU * blk[r - 1][c - 1];
    }
}

}  // namespace tavro

namespace tavro {

namespace {

// Allocates only when some extent differs, comparing them one by one so that 3 x 4 is not taken
// for 4 x 3. An array that already fits keeps its old contents, so a caller that needs zeros must
// clear it.
template <typename Arr, typename... Ext>
void sized(Arr& a, Ext... ext) {
  const long want[] = {static_cast<long>(ext)...};
  bool same = a.allocated();
  for (int d = 0; same && d < static_cast<int>(sizeof...(Ext)); ++d) same = a.extent(d + 1) == want[d];
  if (!same) a.allocate(ext...);
}

}  // namespace

void beam_nodal_values(Analysis& A, bool rates) {
  Control& C = A.C;
  ElementWork& E = A.E;
  StiffnessWork& W = A.SK;
  sized(W.ELDISB, C.MDOFN, C.MNODE, 3);
  sized(W.DEINC, 3, C.MNODE);
  sized(W.INPDE, 3, C.MNODE);
  W.ELDISB.fill(0.0);
  W.DEINC.fill(0.0);
  W.INPDE.fill(0.0);
  const bool large = C.LARGE != 0;
  for (int i = 1; i <= C.NNODE; ++i) {
    // LNODS can carry a sign, and only its absolute value is the node number.
    const int n = std::abs(E.LNODS(i));
    BASE6O_B3D(A, n);
    for (int k = 1; k <= 3; ++k) E.ELCOD(k, i) = A.M.COORD(A.M.LPNINV(n), k);
    // Freedom d sits at p + d: IPOSN = 12 with NGLIB = 6 gives p = 6, so six freedoms take entries
    // 7 to 12. IPOSN is read afresh for each node, after its record is loaded.
    const int p = C.IPOSN - C.NGLIB;
    for (int d = 1; d <= C.NDOFN; ++d) {
      W.ELDISB(d, i, 1) = A.G.TDISP(p + d, 1);
      if (rates) W.ELDISB(d, i, 2) = A.G.TDISP(p + d, 2);
      if (!large) continue;
      if (d <= 3) {
        // Replaces the displacement written above by the current position, which the
        // large-rotation routines work with.
        W.ELDISB(d, i, 1) = E.ELCOD(d, i) + A.G.TDISP(p + d, 1);
        if (rates) W.INPDE(d, i) = A.G.ASDIS(p + d);
      } else {
        W.DEINC(d - 3, i) = A.G.ASDIS(p + d);
        if (rates) W.ELDISB(d, i, 3) = A.G.TDISP(p + d, 3);
      }
    }
  }
}

void RIGIB3D(Analysis& A, int IELEM, int KMODE, const ElementServices& S) {
  Control& C = A.C;
  ElementWork& E = A.E;
  StiffnessWork& W = A.SK;

  // KMATRI_B3D finds the point's triad through C.IELEM, so it is set before the loop.
  C.IELEM = IELEM;
  BASE5O_B3D(A, IELEM);
  C.ISECT = E.MATNO(1);
  C.MATNE = E.MATNO(1);
  C.MATNO2 = E.MATNO(2);
  C.NCOMP = A.M.NUCOM(C.MATNE);
  beam_nodal_values(A, false);
  sized(W.BMATXB, C.NTENS, C.MEVAB);

  E.ESTIF.fill(0.0);
  E.EDAMP.fill(0.0);
  const bool measure = C.INCR == 1 && C.ITER == 1 && C.IFIRST == 1;
  if (measure) C.CLENG = 0.0;

  std::array<double, 36> dmanx{}, dmanb{}, cvisc{}, strsg{}, gpcod{};
  const Mat DMANX(dmanx, 6, 6, "DMANX"), DMANB(dmanb, 6, 6, "DMANB"), CVISC(cvisc, 6, 6, "CVISC");
  std::array<double, 3> tranf{};
  const Mat BMATX(W.BMATXB);
  const CMat ELDIS(W.ELDISB.data(), C.MDOFN, C.MNODE, "ELDIS");
  C.IGAUS = 0;
  for (int IGAUL = 1; IGAUL <= C.NGAUL; ++IGAUL)
    for (int i = 1; i <= C.NGAUE; ++i)
      for (int j = 1; j <= C.NGAU3; ++j) {
        C.IGAUS = C.IGAUS + 1;
        BASE1_B3D(A, IELEM, IGAUL, 0, 2, 2);
        for (int k = 1; k <= C.NSTR1; ++k) strsg[static_cast<std::size_t>(k - 1)] = A.BM.VB1(k);
        if (C.NTYPE != 1 && C.NTYPE != 2 && C.NTYPE != 30) bad_type_stop_B3D(A);

        SFR1D(A, E.POSGP(IGAUL));
        double DJACB = 0.0;
        JACOB1D(A, Family::Beam3D, DJACB, Mat(gpcod, 3, 12, "GPCOD"), Vec(tranf));
        double DVOLU = DJACB * E.WEIGP(IGAUL);
        if (measure) C.CLENG += DVOLU;
        // Applies at every point whether or not the length is being measured, and overrides
        // whatever the line above has summed.
        if (C.NTYPE == 30) DVOLU = C.CLENG = 1.0;

        // Either B matrix comes after SFR1D and JACOB1D, which prepare the shape functions and
        // derivatives at this point.
        if (C.LARGE == 0)
          BMAT1DS_B3D(A, BMATX, IGAUL);
        else
          BMAT1DL_B3D(A, BMATX, W.ELDISB, IGAUL);
        if (C.NTYPE == 1)
          CGLOB1D_B3D(A, DMANX, DMANB, CVISC);
        else
          KLOCDISIP(A, DMANX, DMANB, CVISC);
        KMATRI_B3D(A, BMATX, CVec(strsg.data(), 6, "STRSG"), DVOLU, DMANX, ELDIS, IGAUL);
        if (C.IDINA == 1) DMATRI_B3D(A, BMATX, DVOLU, CVISC);
      }

  BASE5I_B3D(A, IELEM);

  // Released freedoms: the element is condensed to the others.
  if (C.LARGE == 0) {
    BeamHinges H = beam_hinges(A);
    if (!H.empty()) {
      // The transfer must be taken from ESTIF before it is condensed, since condensing changes the
      // very entries it is derived from. The same transfer then reduces EDAMP.
      hinge_transfer(H, CMat(E.ESTIF));
      condense_hinges(H, Mat(E.ESTIF));
      condense_hinges(H, Mat(E.EDAMP));
    }
  }

  // LARGE = 0 gets mass and Rayleigh damping, LARGE = 1 gets the mass without DAMPM, and other
  // values skip the dynamic steps.
  if (C.IDINA == 1 && C.IMASS == 0 && (C.LARGE == 0 || C.LARGE == 1)) {
    const DynamicSteps& dyn = dynamic_steps(S);
    dyn.MASMAT(A, IELEM);
    if (C.LARGE == 0) dyn.DAMPM(A);
    if (KMODE == 1) dyn.EQSTIF(A);
  }
}

}  // namespace tavro
