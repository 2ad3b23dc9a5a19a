#include "residual/internal_forces_shell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/fixed.h"
#include "kinematics/jacobians.h"
#include "kinematics/shell_frames.h"
#include "kinematics/shell_triangle.h"
#include "material/driver/block_component.h"
#include "material/driver/block_entry.h"
#include "material/driver/block_transfer.h"
#include "material/elastic/shell_sections.h"
#include "numeric/euler_rotations.h"
#include "numeric/index_functions.h"
#include "residual/shell_sections_pass.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"
#include "stiffness/stiffness_shell.h"

namespace tavro {

MomentArms DAMAGEDSTRESSES(const Matrix3& Q, CVec STRMEM, CVec CURV, double t, double z) {
  MomentArms r;
  for (int i = 1; i <= 3; ++i) {
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    for (int j = 1; j <= 3; ++j) {
      a1 += Q(i, j) * (STRMEM(j) + z * CURV(j));
      a2 += t * z * Q(i, j) * STRMEM(j);
      a3 += (t * t * t / 12.0 + t * z * z) * Q(i, j) * CURV(j);
    }
    const auto k = static_cast<std::size_t>(i - 1);
    if (a1 == 0.0) {
      r.elastic_moment[k] = a2 + a3;
    } else {
      r.INTAREA[k] = (a2 + a3) / a1;
    }
  }
  return r;
}

namespace {

// Points of the shell triangle's rule.
constexpr std::size_t kShellPoints = 3;

// The work arrays of one layer point, sized for nc components and the
// layer's own slot, cleared.
struct LayerWorkShell {
  Array3<double> VB1{"VB1_SHL"};
  Array3<double> VB2{"VB2_SHL"};
  Array2<double> VB4{"VB4_SHL"};
  void fit(const Analysis& A, int nc) {
    const long s = nc + 1L;
    if (VB1.extent(1) != A.L.LBAS1 || VB1.extent(3) != s) VB1.allocate(A.L.LBAS1, 2, s);
    if (VB2.extent(1) != A.L.LBAS2 || VB2.extent(3) != s) VB2.allocate(A.L.LBAS2, 2, s);
    if (VB4.extent(1) != 213 || VB4.extent(2) != s) VB4.allocate(213, s);
    VB1.fill(0.0);
    VB2.fill(0.0);
    VB4.fill(0.0);
  }
};

// The layer strain of a section record (words 9..14) at height z, in the
// order of the layer's plane-stress records: 11, 22, 12, 33, 13, 23.
std::array<double, 6> layer_strain(const Array1<double>& V, double z) {
  return {V(9) + z * V(12), V(10) + z * V(13), V(11) + z * V(14), 0.0, 0.0, 0.0};
}

// One layer of the current element at point (I, J): its contribution to
// the section forces (words 1..6) added to `sums` (RESI_SH).
void layer_point(Analysis& A, LayerWorkShell& W, int m, int L, int I, int J, double TEMPL,
                 std::array<double, 8>& sums) {
  Control& C = A.C;
  GeneralBlock& B = A.GB;
  Database& D = A.DB;
  const double xi = A.E.POSGP(I), eta = A.E.POSGP(IEQFU(C, I, J));
  const double H = A.M.THLAY(m, 1), t = A.M.THLAY(m, L + 1), z = A.M.ZHLAY(m, L);

  std::array<double, 4> xj{};
  std::array<double, 2 * 36> gp{};
  SFR2D_SH(A, eta, xi);
  double det = 0.0;
  JACOB2D_SH(A, Mat(xj, 2, 2, "XJACM"), det, Mat(gp, 2, 36, "GPCOD"));
  // The point's share of twice the element's volume (the one-point measure).
  const double volume = 2.0 * shell_point_weight(A, I, J) * det * H;
  B.ELVAR(1) = std::sqrt(0.5 * det);

  BASE1_SH(A, C.IELEM, I, J, 0, 1, 2);
  std::array<double, 6> old_strain = layer_strain(D.VB1_SH, z);
  std::array<double, 6> old_extra{};
  for (int k = 0; k < 6; ++k) old_extra[static_cast<std::size_t>(k)] = D.VB1_SH(23 + k);
  BASE1_SH(A, C.IELEM, I, J, 0, 2, 2);
  std::array<double, 6> strain = layer_strain(D.VB1_SH, z);
  // The general block works in the layer's own axes: a layer turned in the
  // shell's plane gets its strains turned into them and gives its stress
  // back in the element axes, as the section stiffness turns the layer.
  const std::array<double, 3> turn{A.M.LAEULER(m, L, 1), A.M.LAEULER(m, L, 2), A.M.LAEULER(m, L, 3)};
  const bool turned = turns_axes(turn[0], turn[1], turn[2]);
  if (turned)
    for (std::array<double, 6>* v : {&old_strain, &strain}) ROTV(Vec(*v), CVec(turn), 6, 1, 1);
  std::array<double, 6> extra{};
  for (int k = 0; k < 6; ++k) extra[static_cast<std::size_t>(k)] = D.VB1_SH(23 + k);
  // Strain tensor: diagonal 11, 22, 33; off-diagonal halves of the shears.
  std::array<double, 9> tensor{};
  const Mat T(tensor, 3, 3, "STRAIN TENSOR");
  T(1, 1) = strain[0];
  T(2, 2) = strain[1];
  T(3, 3) = strain[3];
  T(1, 2) = T(2, 1) = 0.5 * strain[2];
  T(1, 3) = T(3, 1) = 0.5 * strain[4];
  T(2, 3) = T(3, 2) = 0.5 * strain[5];

  std::array<double, 6> sig{}, aux{};
  double ind = 0.0;
  LayerCall call{W.VB1,        W.VB2,       W.VB4,         CVec(old_strain), CVec(strain),
                 CVec(old_extra), CVec(extra), CMat(T),   volume,           1.0,
                 eta,          xi,          6,             A.FC.EPSVOL,      A.FC.PLWORK,
                 A.FC.PLVOL,   Vec(sig),    Vec(aux),      ind};
  CONSTITUTIVEMAIN(A, call);
  if (turned) ROTV(Vec(sig), CVec(turn), 6, 2, 2);

  // The layer's forces and the moment of its mid-plane stress (the caller
  // adds the moment about the mid-plane, from the layer's tangent).
  for (std::size_t i = 0; i < 3; ++i) {
    sums[i] += t * sig[i];
    sums[3 + i] += t * z * sig[i];
  }
}

// The drilling springs' forces of the loaded element IELEM from its nodes'
// current rotations, into the three columns of ELOAD (the springs are
// elastic, so the elastic column takes them too).
void add_drilling_forces(Analysis& A, int IELEM) {
  const Control& C = A.C;
  ElementWork& E = A.E;
  std::array<double, 9> rot{}, f{};
  const Mat ROT(rot, 3, 3, "ROT");
  for (int n = 1; n <= 3; ++n) {
    BASE6O_SH(A, std::abs(E.LNODS(n)));
    for (int k = 1; k <= 3; ++k) ROT(k, n) = A.G.TDISP(C.IPOSN - C.NGLIB + 3 + k, 1);
  }
  drilling_forces(drilling_springs(A, IELEM), CMat(ROT), f);
  for (int n = 1; n <= 3; ++n)
    for (int k = 1; k <= 3; ++k)
      for (int col = 1; col <= 3; ++col) E.ELOAD(6 * (n - 1) + 3 + k, col) += f[static_cast<std::size_t>(3 * (n - 1) + k - 1)];
}

void progress(Analysis& A, int e, int n) {
  std::string line = e == 1 ? "    --- Evals Elastic Forces:..." : "+   --- Evals Elastic Forces:...";
  line += fx::I(6, e) + "/" + fx::I(6, n);
  A.U.write(Units::kConsole, line);
}

}  // namespace

void RESIDU_SH(Analysis& A, double TEMPL) {
  Control& C = A.C;
  ElementWork& E = A.E;
  GeneralBlock& B = A.GB;
  Database& D = A.DB;
  for (int e = 1; e <= C.NELEM; ++e) {
    BASE5O_SH(A, e);
    E.ELOAD.fill(0.0);
    BASE5I_SH(A, e);
  }
  SHELLSTRESS(A);
  SMOOTHBEND(A);
  A.FC.EPSVOL = A.FC.PLWORK = A.FC.PLVOL = 0.0;
  C.KGAUT = 0;
  C.KGAUS = 0;
  LayerWorkShell W;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    const int e = C.IELEM;
    BASE5O_SH(A, e);
    IMPORTINFON1(A, {C.TCYCL, C.CYCLE, C.FATR}, TEMPL);
    // The layer laws form their tangent whatever the stiffness rule: a
    // layer's own bending is taken from it, so the converged moments do not
    // depend on KRESL (under KRESL 1 the stiffness stays elastic).
    B.KRESL = std::max(C.KRESL, 2);
    const int m = E.MATNO(1);
    C.MATNE = m;
    int point = 0;
    for (int I = 1; I <= C.NGAUL; ++I)
      for (int J = 1; J <= C.NGAUE; ++J) {
        BASE1_SH(A, e, I, J, 0, 2, 2);
        std::array<double, 6> g{};
        for (int i = 1; i <= 6; ++i) g[static_cast<std::size_t>(i - 1)] = D.VB1_SH(i);
        ELOAD_SH(A, CVec(g), 2, ++point);
        BASE5I_SH(A, e);
      }
    BASE5O_SH(A, e);
    IMPORTINFON2(A, e, 1, m, 6, shell_layout(A.L));
    // An element of an inactive construction step keeps its state and adds
    // no forces, as its stiffness is weakened away.
    const bool active = A.M.active(e);
    // The layer-integrated resultants of every point.
    std::array<std::array<double, 8>, kShellPoints> sums{};
    for (int L = 1; active && L <= A.M.NULAY(m); ++L) {
      C.IGAUS = 0;
      for (int I = 1; I <= C.NGAUL; ++I)
        for (int J = 1; J <= C.NGAUE; ++J) {
          ++C.KGAUS;
          ++C.IGAUS;
          B.ILAY = L;
          W.fit(A, B.NUMATS(L));
          IMPORTINFON4(A, m, 2, I, J, TEMPL, W.VB1, W.VB2, W.VB4);
          std::array<double, 8>& at = sums.at(static_cast<std::size_t>(C.IGAUS - 1));
          layer_point(A, W, m, L, I, J, TEMPL, at);
          IMPORTINFON4(A, m, 1, I, J, TEMPL, W.VB1, W.VB2, W.VB4);
          const std::array<double, 3> own = layer_bending_moment(A, e, I, J, L);
          for (std::size_t i = 0; i < 3; ++i) at[3 + i] += own[i];
        }
    }
    DEALLOCTRANSFERDATA(A);
    int p = 0;
    for (int I = 1; I <= C.NGAUL; ++I)
      for (int J = 1; J <= C.NGAUE; ++J) {
        const std::array<double, 8>& s = sums.at(static_cast<std::size_t>(p++));
        BASE1_SH(A, e, I, J, 0, 2, 2);
        for (int k = 1; k <= 8; ++k) D.VB1_SH(16 + k) = s[static_cast<std::size_t>(k - 1)];
        // The section forces of the results are these, the ones equilibrium
        // uses (the elastic ones have given the elastic forces above).
        for (int k = 1; k <= 6; ++k) D.VB1_SH(k) = s[static_cast<std::size_t>(k - 1)];
        BASE1_SH(A, e, I, J, 0, 2, 1);
        ELOAD_SH(A, CVec(s), 1, p);
        BASE5I_SH(A, e);
      }
    if (active) add_drilling_forces(A, e);
    BASE5I_SH(A, e);
    progress(A, e, C.NELEM);
  }
  A.U.write(Units::kConsole, "+   --- Evals Elastic Forces:..... Done!                       ");
}

}  // namespace tavro
