/*
 * Rebuilds the nodal forces of the beam elements from their current nodal values, and carries
 * strains and stresses between a beam point and the points of its section. The pass first zeroes
 * the stored ELOAD of the elements, then reloads each element, gathers its nodal values and visits
 * its points. A point goes from strains to section forces to ELOAD, working in the shared record
 * VB1, which must be loaded before and stored after. The helpers take the current element from the
 * control data, so IELEM, MATNE and ISECT must be set before they run.
 */
#include "residual/internal_forces_beam.h"

#include <array>

#include "base/stops.h"
#include "core/fixed.h"
#include "kinematics/beam_bmatrix.h"
#include "kinematics/beam_rates.h"
#include "kinematics/beam_strains.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "material/driver/beam_section_step.h"
#include "residual/element_pass.h"
#include "setup/beam_database.h"
#include "stiffness/beam_hinges.h"
#include "stiffness/beam_section_matrices.h"
#include "stiffness/stiffness_beam.h"

namespace tavro {

namespace {

// The words of a point record that the pass reads and writes (1-based first word).
constexpr int kStrsg = 1, kStrat = 7, kS19 = 19, kS20 = 20, kVstrat = 23;

[[noreturn]] void bad_residual_type(Analysis& A) {
  element_type_stop(A, {"ERROR      : NTYPE BAD DEFINED", "SUBROUTINE : ---->  RESIDU_B3D"});
}

// One point (IGAUL, natural coordinate s) of the loaded element; its record
// is in VB1 and is brought up to date there.
void RESI1D_B3D(Analysis& A, int IGAUL, double s, Mat3& W) {
  Control& C = A.C;
  ElementWork& E = A.E;
  StiffnessWork& SK = A.SK;
  Array1<double>& VB1 = A.BM.VB1;
  W = Mat3{};
  C.DETF = 1.0;
  // These are views into VB1, so the strain routines and the section law write straight into the
  // record that the caller then stores.
  const Vec STRSG = vector_at(VB1, kStrsg, 6), STRAT = vector_at(VB1, kStrat, 6);
  const Vec VSTRAT = vector_at(VB1, kVstrat, 6);
  std::array<double, 6> stran{}, vstran{}, stres{};
  const Vec STRAN(stran), VSTRAN(vstran), STRES(stres);

  SFR1D(A, s);
  std::array<double, 36> gpcod{};
  std::array<double, 3> tranf{};
  double DJACB = 0.0;
  JACOB1D(A, Family::Beam3D, DJACB, Mat(gpcod, 3, 12, "GPCOD"), Vec(tranf));
  // Type 30 weighs its points by 1, as its stiffness does: a point weighed
  // by its length would make the forces disagree with the tangent.
  const double DVOLU = C.NTYPE == 30 ? 1.0 : DJACB * E.WEIGP(IGAUL);

  const Mat BMATX(SK.BMATXB);
  // Under small rotations the B matrix comes first because the strains are formed with it; the
  // large-rotation strain routine does not take it.
  if (C.LARGE == 0) {
    BMAT1DS_B3D(A, BMATX, IGAUL);
    DEFO1DS_B3D(A, SK.ELDISB, STRAN, STRAT, BMATX, 1);
    if (C.IDINA == 1) DEFO1DS_B3D(A, SK.ELDISB, VSTRAN, VSTRAT, BMATX, 2);
  } else {
    DEFO1DL_B3D(A, SK.ELDISB, STRAN, STRAT, 1, IGAUL, CMat(SK.DEINC), W, 1);
    BMAT1DL_B3D(A, BMATX, SK.ELDISB, IGAUL);
    if (C.IDINA == 1) DEFO1VL_B3D(A, IGAUL, CMat(SK.INPDE));
  }

  // Section law: D times the total strains, D the elastic section stiffness.
  std::array<double, 36> dmanx{}, dmanb{}, cvisc{};
  const Mat D(dmanx, 6, 6, "DMANX");
  CGLOB1D_B3D(A, D, Mat(dmanb, 6, 6, "DMANB"), Mat(cvisc, 6, 6, "CVISC"));
  // STRSG must be final here, since both force loops below read it. Word 20 is passed ahead of
  // word 19.
  MODULI_B3D(A, STRSG, STRES, STRAT, D, VB1(kS20), VB1(kS19), IGAUL);

  // B^T times the section forces: column 3 first, then columns 1 and 2.
  const int nevab = C.NEVAB;
  for (int e = 1; e <= nevab; ++e)
    for (int k = 1; k <= C.NSTRE; ++k) E.ELOAD(e, 3) += DVOLU * BMATX(k, e) * STRSG(k);
  for (int e = 1; e <= nevab; ++e)
    for (int k = 1; k <= C.NSTRE; ++k)
      for (int c = 1; c <= 2; ++c) E.ELOAD(e, c) += DVOLU * BMATX(k, e) * STRSG(k);
}

// Released freedoms of the loaded element take the values of its own
// equilibrium (the element end turns freely there), its rates likewise.
void hinged_values(Analysis& A) {
  BeamHinges H = beam_hinges(A);
  if (H.empty()) return;
  StiffnessWork& SK = A.SK;
  const long n = 6 * A.C.NNODE;
  // The array is sized once for the largest element and viewed as n by n: two nodes give n = 12
  // and use 144 words.
  if (SK.KHINGE.extent(1) < n) SK.KHINGE.allocate(6 * A.C.MNODE, 6 * A.C.MNODE);
  beam_section_stiffness(A, Mat(SK.KHINGE.data(), n, n, "KHINGE"));
  hinge_transfer(H, CMat(SK.KHINGE.data(), n, n, "KHINGE"));
  // Replaces the released entries of ELDISB in place, so this has to run after the nodal values
  // are gathered and before a point forms its strains.
  hinge_values(H, SK.ELDISB, 1);
  if (A.C.IDINA == 1) hinge_values(H, SK.ELDISB, 2);
}

}  // namespace

void RESIDU_B3D(Analysis& A) {
  Control& C = A.C;
  ElementWork& E = A.E;
  Mat3 W{};
  A.FC.EPSVOL = A.FC.PLWORK = A.FC.PLVOL = 0.0;
  C.KGAUT = 0;
  C.KGAUS = 0;
  const int nelem = C.NELEM;
  for (C.IELEM = 1; C.IELEM <= nelem; ++C.IELEM) {
    BASE5O_B3D(A, C.IELEM);
    for (int j = 1; j <= 3; ++j)
      for (int e = 1; e <= C.NEVAB; ++e) E.ELOAD(e, j) = 0.0;
    BASE5I_B3D(A, C.IELEM);
  }
  if (A.SK.BMATXB.extent(1) != C.NTENS || A.SK.BMATXB.extent(2) != C.MEVAB)
    A.SK.BMATXB.allocate(C.NTENS, C.MEVAB);

  for (C.IELEM = 1; C.IELEM <= nelem; ++C.IELEM) {
    BASE5O_B3D(A, C.IELEM);
    C.MATNE = C.ISECT = E.MATNO(1);
    C.MATNO2 = E.MATNO(2);
    C.NCOMP = A.M.NUCOM(C.MATNE);
    beam_nodal_values(A, true);
    if (C.LARGE == 0) hinged_values(A);
    C.IGAUS = 0;
    for (int I = 1; I <= C.NGAUL; ++I)
      for (int J = 1; J <= C.NGAUE; ++J)
        for (int K = 1; K <= C.NGAU3; ++K) {
          // KGAUS runs on through the whole pass while IGAUS restarts with the element: with two
          // points each, the third element starts at KGAUS 5, IGAUS 1.
          C.KGAUS = C.KGAUS + 1;
          C.IGAUS = C.IGAUS + 1;
          // Starting from the converged record at each iteration keeps the trial state of an
          // earlier iteration out of the new one.
          BASE1_B3D(A, C.IELEM, I, 0, 1, 2);
          if (C.NTYPE != 1 && C.NTYPE != 2 && C.NTYPE != 30) bad_residual_type(A);
          RESI1D_B3D(A, I, E.POSGP(I), W);
          BASE1_B3D(A, C.IELEM, I, 0, 2, 1);
        }
    BASE5I_B3D(A, C.IELEM);
  }
}


void TRANDI_B3D(Analysis& A, int IGAUS, Vec STRSA, CVec STREA, Vec STRAA, double ANU1, double ANU2,
                const SectionPointStrains& out, const BeamPointStrains& in, double Y, double Z,
                double& SY, double& SZ, int LSECC, int ICELL) {
  const Control& C = A.C;
  BeamData& B = A.BM;
  const int n = 6;
  BASE3_B3D(A, C.IELEM, IGAUS, ICELL, 0, 1, 2);
  for (int i = 1; i <= n; ++i) {
    STRSA(i) = B.VB3(i);
    STRAA(i) = B.VB3(12 + i);
  }

  // SY and SZ are references, so the caller's own variables are scaled; they must hold unscaled
  // factors at each call.
  if (C.NTYPE == 1) {
    SY = SY * B.GAMAY(LSECC);
    SZ = SZ * B.GAMAZ(LSECC);
  }
  const std::array<std::pair<CVec, Vec>, 4> pairs{{{in.STRAT, out.STRAL},
                                                   {in.STRAN, out.STRAD},
                                                   {in.VSTRAT, out.VSTRAL},
                                                   {in.VSTRAN, out.VSTRAD}}};
  // The same linear map serves totals, changes, rates and rate changes; s is a view, so the
  // results land in the caller's vectors.
  for (const auto& [e, s] : pairs) {
    switch (C.NTYPE) {
      case 1: {
        // With e1 = 0.001, e2 = 0.02, e3 = 0.01, Y = 0.1 and Z = 0.05, a = 0.001 + 0.001 + 0.001 =
        // 0.003.
        const double a = e(3) * Y + e(1) + e(2) * Z;
        s(1) = a;
        s(2) = -a * ANU1;
        s(3) = (e(5) - e(4) * Z) * SY;
        s(4) = -a * ANU2;
        s(5) = (e(4) * Y + e(6)) * SZ;
        s(6) = 0.0;
        break;
      }
      case 2:
        s(1) = e(1);
        s(2) = -ANU1 * e(1);
        s(3) = 0.0;
        s(4) = -ANU2 * e(1);
        s(5) = 0.0;
        s(6) = 0.0;
        break;
      case 30:
        s(1) = e(1);
        for (int i = 2; i <= n; ++i) s(i) = 0.0;
        break;
      default: break;
    }
  }

  // Record layout in sixes: STRSA from word 1, STRAL 7, STRAA 13, STREA 19, STRAD 25, VSTRAL 31.
  // VSTRAD is returned but not stored.
  for (int i = 1; i <= n; ++i) {
    B.VB3(i) = STRSA(i);
    B.VB3(6 + i) = out.STRAL(i);
    B.VB3(12 + i) = STRAA(i);
    B.VB3(18 + i) = STREA(i);
    B.VB3(24 + i) = out.STRAD(i);
    B.VB3(30 + i) = out.VSTRAL(i);
  }
  BASE3_B3D(A, C.IELEM, IGAUS, ICELL, 0, 2, 1);
}

void TRANESF(Analysis& A, CMat V, Vec F, int LSECC) {
  const BeamData& B = A.BM;
  const int ntype = A.C.NTYPE;
  std::array<double, 6> s{};
  if (ntype == 1 || ntype == 2 || ntype == 30) {
    for (int k = 1; k <= B.NTRAP(LSECC); ++k) {
      const double area = B.AREA(LSECC, k);
      const double y = B.YCG(LSECC, k) - B.CGY(LSECC);
      const double z = B.ZCG(LSECC, k) - B.CGZ(LSECC);
      if (ntype == 30) {
        s[0] += V(1, k);
        continue;
      }
      s[0] += V(1, k) * area;
      if (ntype == 2) continue;
      // Two cells of area 2 at z = 0.5 and -0.5 with normal stresses 10 and -10 give no normal
      // force and a moment of 10 + 10 = 20.
      s[1] += z * V(1, k) * area;
      s[2] += y * V(1, k) * area;
      // The signs match the twist terms of TRANDI_B3D, -e4 Z in direction 2 and +e4 Y in direction
      // 3, so torque and twist stay work-conjugate.
      s[3] += (V(3, k) * y - V(2, k) * z) * area;
      s[4] += V(2, k) * area;
      s[5] += V(3, k) * area;
    }
  }
  // F is overwritten, not added to.
  for (int i = 1; i <= 6; ++i) F(i) = s[static_cast<std::size_t>(i - 1)];
}

}  // namespace tavro
