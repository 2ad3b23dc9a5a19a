#include "residual/layer_stresses_3d.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/stops.h"
#include "core/fixed.h"
#include "material/driver/block_component.h"
#include "material/driver/block_entry.h"
#include "material/driver/block_transfer.h"
#include "material/driver/work_arrays.h"
#include "numeric/block_helpers.h"
#include "numeric/euler_rotations.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

bool turns(CVec angles) { return turns_axes(angles(1), angles(2), angles(3)); }

Vec column(Array2<double>& m, int c) { return Vec(&m(1, c), m.extent(1), m.name()); }

void fit(Array1<double>& v, long n) {
  if (v.extent(1) != n) v.allocate(n);
}

// The layer arrays with room for NC components and the layer's own slot.
// They only grow, so that layers of different component counts do not
// allocate anew at every point; the entry uses slots 1..NC + 1. Cleared
// except what the load of IMPORTINFON3 sets whole right after: the
// converged state and the constitutive record of components 1..NC and the
// slot NC + 1 (when the block's record lengths are the arrays' own).
void fit_layer(const Analysis& A, LayerWork3D& W, int nc) {
  const long s = nc + 1L;
  if (W.VB1.extent(1) != A.L.LBAS1 || W.VB1.extent(3) < s) W.VB1.allocate(A.L.LBAS1, 2, s);
  if (W.VB2.extent(1) != A.L.LBAS2 || W.VB2.extent(3) < s) W.VB2.allocate(A.L.LBAS2, 2, s);
  if (W.VB4.extent(1) != A.L.LBAS4 || W.VB4.extent(2) < s) W.VB4.allocate(A.L.LBAS4, s);
  const GeneralBlock& B = A.GB;
  const bool loaded_whole = nc >= 1 && B.NVB1 == W.VB1.extent(1) && B.NVB2 == W.VB2.extent(1) &&
                            B.NVB4 == W.VB4.extent(1);
  if (!loaded_whole) {
    W.VB1.fill(0.0);
    W.VB2.fill(0.0);
    W.VB4.fill(0.0);
    return;
  }
  // The current state of each component, and every slot beyond NC + 1.
  for (Array3<double>* v : {&W.VB1, &W.VB2}) {
    const long n = v->extent(1);
    if (n < 1) continue;
    for (int c = 1; c <= nc; ++c) std::fill_n(word_run(*v, n, 2, c), n, 0.0);
    const long beyond = (v->extent(3) - s) * 2 * n;
    if (beyond > 0) std::fill_n(v->data() + s * 2 * n, beyond, 0.0);
  }
  const long n4 = W.VB4.extent(1), beyond4 = (W.VB4.extent(2) - s) * n4;
  if (beyond4 > 0) std::fill_n(W.VB4.data() + s * n4, beyond4, 0.0);
}

// A point of exactly zero strain: the elastic records of every material are
// formed directly, at the interval temperature, which no point of the pass
// changes, so the first such point of a pass forms them for all. The
// "Co.txt" export is the initial elastic state's, once per run; repeating it
// here would write duplicates.
void initialisation_mode(Analysis& A, const ResidualServices& S, LayerWork3D& W) {
  const auto calcin = required(S.CALCIN, "CALCIN");
  if (W.records_formed) return;
  calcin(A, S.TEMPL);
  W.records_formed = true;
  W.decomposed.material = 0;  // the records are formed anew
}

// mix_variables onto a sum that is zero but for its tangent flag (word 9)
// 1.0, written without forming that sum first: each word the one term
// from zero, the flag the product.
void mix_first(double* sum, const double* part, double weight, long n) {
  for (long k = 0; k < n; ++k) sum[k] = 0.0 + weight * part[k];
  if (n > 8) sum[8] = 1.0 * part[8];
}

// The point's internal variables (n words) over one layer of one
// component, the layer's words never formed: each word is
// 0 + v (0 + vf part), the layer's from the component's record `part`
// below its tangent's end and 0 beyond, and the tangent flag (word 9) the
// layer's own, as mix_first forms both sums. Two words at a time, one in
// each lane of a pair (each lane's operations the scalar ones).
void mix_through_layer(double* vars, const double* part, double vf, double v, int nv,
                       int tangent_end, long n) {
  using Pair = double __attribute__((vector_size(16)));
  const Pair wl = {vf, vf}, wp = {v, v}, zero = {0.0, 0.0};
  const long formed = std::min<long>(n, tangent_end);
  long k = 0;
#pragma GCC unroll 4
  for (; k + 2 <= formed; k += 2) {
    Pair q;
    std::memcpy(&q, part + k, sizeof q);
    const Pair r = zero + wp * (zero + wl * q);
    std::memcpy(vars + k, &r, sizeof r);
  }
  for (; k < formed; ++k) vars[k] = 0.0 + v * (0.0 + vf * part[k]);
  const double beyond = 0.0 + v * 0.0;
  for (; k < n; ++k) vars[k] = beyond;
  if (n <= 8) return;
  const double flag = nv > 8 ? 1.0 * part[8] : tangent_end > 8 ? 0.0 + vf * part[8] : 1.0;
  vars[8] = 1.0 * flag;
}

// Whether the held composite's points may take the road of one component
// (when their element's axes do not turn): one parallel layer of one
// component, the layer's axes the element's, and the block's record lengths
// those of the point store (so that the records move whole and the
// constitutive record is read in place).
bool single_component(const Analysis& A, int n, long nvars) {
  const GeneralBlock& B = A.GB;
  const RecordLayout& L = A.L;
  if (n < 1 || n > kBlockMaxOrder || B.NLAY != 1 || B.NUMATS(1) != 1) return false;
  if (!text_equal(B.TYPELAY(1), "P")) return false;
  if (turns(CVec(&B.LAYAEULER(1, 1), 3, B.LAYAEULER.name()))) return false;
  if (B.NVB1 != L.LBAS1 || B.NVB2 != L.LBAS2 || B.NVB4 != L.LBAS4 || B.NVB1 < 1 || B.NVB4 < 1)
    return false;
  if (B.NVB2 < 9 || B.NINTV < 0 || B.NINTV + static_cast<long>(n) * n > B.NVB2 || nvars > B.NVB2)
    return false;
  const int mat = B.IDMATS(1, 1);
  return mat >= 1 && mat <= A.DB.BAS4_V3D.extent(2) && A.DB.BAS4_V3D.extent(1) >= B.NVB4;
}

// The point on that road: the component step on the point's own strains,
// then the layer's sums (the manager's) and the point's (over its one
// layer), each a sum from zero of one term, as the general road forms them.
// The records move between the store and one pair of copies; the
// constitutive record is read where it is kept.
void single_component_point(Analysis& A, LayerWork3D& W, const PointStrains3D& E,
                            const PointResults3D& R, int I, int J, int K, double XI2,
                            double XI1, double DVOLU, CMat DMANXI, CMat FGRAD) {
  Control& C = A.C;
  GeneralBlock& B = A.GB;
  const int n = C.NTENS;
  const int n1 = B.NVB1, n2 = B.NVB2, nv = B.NINTV;
  // The current state (column 2) of the pair is written by the component
  // step alone: the internal-variable record whole (the block's INTVAR,
  // NVB2 words, goes into it), the result record in its stress, strain,
  // plastic strain, indicator, companion strain and fatigue words. Its
  // other result words nothing writes, so the clearing at allocation keeps
  // them +0.0 for every point; neither column is read before it is written.
  if (W.one1.extent(1) != n1) {
    W.one1.allocate(n1, 2, 1);
    W.one1.fill(0.0);
  }
  if (W.one2.extent(1) != n2) W.one2.allocate(n2, 2, 1);
  fit(W.mixed, n2);
  // Both states of a record pair lie together, each n words long.
  double* const r1 = W.one1.data();
  double* const s1 = r1 + n1;
  double* const r2 = W.one2.data();
  double* const s2 = r2 + n2;

  B.ILAY = 1;
  // The component's records of both states, found once for the point.
  const std::array<int, 2> at = solid_state_records(A, B.IELEM, I, J, K, W.one.slot);
  load_component_record(A, at[0], r1, r2);
  if (B.INTVAR.extent() != n2) std::fill_n(s2, n2, 0.0);  // a record the step does not fill whole
  const int mat = W.one.material;
  const CVec VB4(word_run(A.DB.BAS4_V3D, B.NVB4, mat), B.NVB4, "VB4_V3DL");

  WorkVector<kBlockMaxOrder> sg_s, sp_s, ap_s;
  const Vec SG = sg_s.view(n, "STRSGC"), SP = sp_s.view(n, "STRSPC"), AP = ap_s.view(n, "STRAPC");
  double ind1 = 0.0;
  B.ICOMPL = 1;
  MODUCO(A, ComponentCall{SG, SP, AP, E.STRAT, E.STRAN, ind1, DVOLU, E.VSTRAT, E.VSTRAN, FGRAD,
                          XI1, XI2, Mat(r1, n1, 2, "VB1_V3DL"), Mat(r2, n2, 2, "VB2_V3DL"), VB4,
                          n, C.DETF, A.FC.EPSVOL, A.FC.PLWORK, A.FC.PLVOL},
         &W.decomposed);

  // The layer's sums by the component's fraction vf, then the point's by
  // the layer's v, each a sum from zero of one term: stress, plastic stress
  // and indicator; the internal variables and the tangent (in the layer's
  // slot, then the point's record).
  const double vf = W.one.vf, v = W.one.v;
  const int tangent_end = nv + n * n;
  // The component's tangent, row by row after its internal variables, in
  // the layer's axes: as held unless the material's axes turn.
  if (W.one.material_turns) {
    // The layer's words: the mixed variables, the tangent and zeros beyond,
    // the tangent flag 1.0 where neither the variables nor the tangent hold it.
    fit(W.mixed, n2);
    double* const lay = W.mixed.data();
    mix_first(lay, s2, vf, nv);
    std::fill_n(lay + tangent_end, n2 - tangent_end, 0.0);
    if (nv <= 8 && tangent_end <= 8) lay[8] = 1.0;
    ScratchMatrix<kBlockMaxOrder> cmat_s;
    const Mat CMAT = cmat_s.view(n, "CMAT");
    OBCTAN(A, CMAT, 1, n, CVec(s2, n2, "VB2_V3DL"));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) lay[nv + i * n + j] = 0.0 + vf * CMAT.data()[i + j * n];
    mix_first(R.VARS.data(), lay, v, R.VARS.size());
  } else {
    B.LAW = mat;
    mix_through_layer(R.VARS.data(), s2, vf, v, nv, tangent_end, R.VARS.size());
  }
  B.ICOMPL = 2;
  store_component_record(A, at[1], s1, s2);

  std::array<double, kBlockMaxOrder> asum;
  (void)R.STRSG(n);
  for (int i = 0; i < n; ++i) {
    R.STRSG.data()[i] = 0.0 + v * (0.0 + vf * SG.data()[i]);
    asum[i] = 0.0 + v * (0.0 + vf * SP.data()[i]);
  }
  R.S19 = 0.0 + v * (0.0 + vf * ind1);
  B.ILAY = 2;
  PROVEC1(CVec(asum.data(), n, "ASUM"), DMANXI, R.STRAP, 1, n);
}

}  // namespace

void release_transfer(Analysis& A, LayerWork3D& W) {
  if (W.held_element == 0) return;
  DEALLOCTRANSFERDATA(A);
  W.held_element = 0;
}

void RESI2D_V3D(Analysis& A, const ResidualServices& S, LayerWork3D& W, const PointStrains3D& E,
                const PointResults3D& R, int I, int J, int K, double XI2, double XI1,
                double DVOLU, CMat DMANXI, CMat FGRAD) {
  Control& C = A.C;
  GeneralBlock& B = A.GB;
  const int n = C.NTENS;

  bool zero = E.zero == PointStrains3D::Zero::Yes;
  if (E.zero == PointStrains3D::Zero::Unknown) {
    double norm = 0.0;
    for (int i = 1; i <= n; ++i) norm += E.STRAT(i) * E.STRAT(i);
    zero = norm == 0.0;
  }
  if (zero) {
    release_transfer(A, W);
    return initialisation_mode(A, S, W);
  }

  if (W.held_element == C.IELEM) {
    next_point_data(A, C.IGAUS);
  } else {
    // Another element: of the held composite, its own words replace the
    // held ones; of another, all the words do, in the arrays the block
    // already has; or a transfer starts.
    if (W.held_element != 0 && W.held_composite == C.MATNE && W.held_order == n) {
      next_element_data(A, C.IELEM, C.IGAUS);
    } else {
      if (W.held_element != 0)
        refresh_element_data(A, C.IELEM, C.IGAUS, C.MATNE, n, solid_layout(A.L));
      else
        IMPORTINFON2(A, C.IELEM, C.IGAUS, C.MATNE, n, solid_layout(A.L));
      W.held_composite = C.MATNE;
      W.held_order = n;
      W.single_composite = single_component(A, n, R.VARS.size());
      if (W.single_composite) {
        const int mat = B.IDMATS(1, 1);
        W.one = {mat, A.M.LOCMA(C.MATNE, 1, 1), B.VOLFMAT(1, 1), B.VOLFLAY(1),
                 turns_axes(B.MATAEULER(1, mat), B.MATAEULER(2, mat), B.MATAEULER(3, mat))};
      }
    }
    W.held_element = C.IELEM;
    W.single = W.single_composite && !turns(CVec(A.E.EAEULER));
  }

  // The point's internal variables start as zero with the tangent flag
  // 1.0; the one-component road writes every word of them, and of its
  // stress and indicator, from that start.
  (void)R.VARS(9);
  if (W.single)
    return single_component_point(A, W, E, R, I, J, K, XI2, XI1, DVOLU, DMANXI, FGRAD);
  for (int i = 1; i <= n; ++i) R.STRSG(i) = 0.0;
  R.S19 = 0.0;
  fit(W.SIG, n);
  fit(W.AUXV, n);
  fit(W.ASUM, n);
  W.ASUM.fill(0.0);
  std::fill_n(R.VARS.data(), R.VARS.size(), 0.0);
  R.VARS(9) = 1.0;

  // Strain, increment, rate and rate increment in the element axes.
  if (W.element_axes.extent(1) != n) {
    W.element_axes.allocate(n, 4);
    W.layer_axes.allocate(n, 4);
  }
  const CVec* given[4] = {&E.STRAT, &E.STRAN, &E.VSTRAT, &E.VSTRAN};
  if (n >= 1) {
    (void)W.element_axes(n, 4), (void)W.layer_axes(n, 4);  // the copies below run on the storage
    for (int v = 1; v <= 4; ++v) {
      const CVec& g = *given[v - 1];
      (void)g(n);
      std::copy_n(g.data(), n, &W.element_axes(1, v));
    }
  }
  const CVec element_angles(A.E.EAEULER);
  const bool element_turn = turns(element_angles);
  if (element_turn)
    for (int v = 1; v <= 4; ++v) ROTV(column(W.element_axes, v), element_angles, n, 1, 1);

  for (B.ILAY = 1; B.ILAY <= B.NLAY; ++B.ILAY) {
    const int layer = B.ILAY;
    if (n >= 1) std::copy_n(&W.element_axes(1, 1), 4L * n, &W.layer_axes(1, 1));
    const CVec layer_angles(&B.LAYAEULER(1, layer), 3, B.LAYAEULER.name());
    const bool layer_turn = turns(layer_angles);
    if (layer_turn)
      for (int v = 1; v <= 4; ++v) ROTV(column(W.layer_axes, v), layer_angles, n, 1, 1);

    const int nc = B.NUMATS(layer);
    fit_layer(A, W, nc);
    IMPORTINFON3(A, C.MATNE, 2, I, J, K, W.VB1, W.VB2, W.VB4);

    double AUXS = 0.0;
    LayerCall call{W.VB1,
                   W.VB2,
                   W.VB4,
                   CVec(column(W.layer_axes, 2)),
                   CVec(column(W.layer_axes, 1)),
                   CVec(column(W.layer_axes, 4)),
                   CVec(column(W.layer_axes, 3)),
                   FGRAD,
                   DVOLU,
                   C.DETF,
                   XI1,
                   XI2,
                   n,
                   A.FC.EPSVOL,
                   A.FC.PLWORK,
                   A.FC.PLVOL,
                   Vec(W.SIG),
                   Vec(W.AUXV),
                   AUXS};
    CONSTITUTIVEMAIN(A, call);
    if (B.KSPCON == 2) {
      C.ERRMSG = B.SPMSG;
      RUNEND_V3D(A, C.IELEM, layer);
    }
    if (B.KNTCON == 2) {
      C.ERRMSG = B.NTMSG;
      RUNEND_V3D(A, C.IELEM, layer);
    }

    // The layer's mixed internal variables, by its volume fraction; the
    // tangent flag (word 9) is the product over the layers.
    const double v = B.VOLFLAY(layer);
    const long nv = R.VARS.size();
    if (nv >= 1) {
      const double* mixed = word_run(W.VB2, nv, 2, nc + 1);  // the layer slot's words
      double* vars = R.VARS.data();
      mix_variables(vars, mixed, v, nv);
    }
    // Nothing reads the layer copies again before the next load sets them
    // (fit_layer and IMPORTINFON3 clear or load every word): the store
    // leaves the layer's own slot as the law left it.
    store_layer_state(A, C.MATNE, I, J, K, W.VB1, W.VB2, W.VB4);

    if (layer_turn) {
      ROTV(Vec(W.SIG), layer_angles, n, 2, 2);
      ROTV(Vec(W.AUXV), layer_angles, n, 2, 2);
    }
    for (int i = 1; i <= n; ++i) {
      R.STRSG(i) = R.STRSG(i) + v * W.SIG(i);
      W.ASUM(i) = W.ASUM(i) + v * W.AUXV(i);
    }
    R.S19 = R.S19 + v * AUXS;
  }

  PROVEC1(Vec(W.ASUM), DMANXI, R.STRAP, 1, n);
  if (element_turn) {
    ROTV(R.STRSG, element_angles, n, 2, 2);
    ROTV(R.STRAP, element_angles, n, 2, 1);
  }
}

}  // namespace tavro
