#include "material/driver/block_entry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/fixed.h"
#include "material/driver/block_component.h"
#include "material/driver/finite_strain.h"
#include "material/composite/nt_layer_3d.h"
#include "material/composite/sp_layer_3d.h"
#include "material/driver/work_arrays.h"
#include "numeric/block_stop.h"
#include "numeric/euler_rotations.h"

namespace tavro {

namespace {

using LayerManager = void (*)(Analysis&, LayerCall&);

struct LayerRow {
  const char* type;
  LayerManager run;
};

// Layer types in the order they are compared.
constexpr LayerRow kLayerManagers[] = {
    {"P", P_MNGER_V3D},
    {"SP", SP_MNGER_V3D},
    {"NT", NT_MNGER_V3D},
};

// Column c of a layer's record copies, both states.
Mat record_pair(Array3<double>& v, int c) {
  return Mat(&v(1, 1, c), v.extent(1), 2, v.name());
}
CVec record_column(Array2<double>& v, int c) { return CVec(&v(1, c), v.extent(1), v.name()); }

}  // namespace

ComponentCall layer_component(LayerCall& L, int c, Vec SG, Vec SP, Vec AP, CVec STRAT,
                              CVec STRAN, double& IND1) {
  return ComponentCall{SG,       SP,     AP,     STRAT,  STRAN,
                       IND1,     L.DVOLU, L.VSTRAT, L.VSTRAN, L.FGRAD,
                       L.ETAGP,  L.XIGP, record_pair(L.VB1_V3DL, c), record_pair(L.VB2_V3DL, c),
                       record_column(L.VB4_V3DL, c), L.N, L.DETF, L.GTOT1, L.GTOT2, L.GTOT3};
}

void CONSTITUTIVEMAIN(Analysis& A, LayerCall& L) {
  const std::string& type = A.GB.TYPELAY(A.GB.ILAY);
  for (const LayerRow& row : kLayerManagers) {
    if (!text_equal(type, row.type)) continue;
    row.run(A, L);
    return;
  }
}

void mix_variables(double* sum, const double* part, double weight, long n) {
  // Apart from each other, the words go two at a time, one in each lane of
  // a pair (each lane's product and sum are the scalar ones).
  const bool apart = !storage_meets(sum, n, part, n);
  const auto add = [&](long from, long to) {
    long k = from;
    if (apart) {
      using Pair = double __attribute__((vector_size(16)));
      const Pair w = {weight, weight};
      for (; k + 2 <= to; k += 2) {
        Pair s, q;
        std::memcpy(&s, sum + k, sizeof s);
        std::memcpy(&q, part + k, sizeof q);
        s = s + w * q;
        std::memcpy(sum + k, &s, sizeof s);
      }
    }
    for (; k < to; ++k) sum[k] = sum[k] + weight * part[k];
  };
  add(0, std::min(n, 8L));
  if (n <= 8) return;
  sum[8] = sum[8] * part[8];
  add(9, n);
}

void P_MNGER_V3D(Analysis& A, LayerCall& L) {
  GeneralBlock& B = A.GB;
  const int n = L.N;
  const int nc = B.NUMATS(B.ILAY);
  const int nv = B.NINTV;
  ScratchMatrix<kBlockMaxOrder> cmat_s;  // set whole by OBCTAN before it is read
  WorkMatrix<kBlockMaxOrder> clay_s;
  WorkMatrix<kBlockMaxOrder>::check(n);
  const Mat CMAT = cmat_s.view(n, "CMAT"), CLAY = clay_s.view(n, "CLAY");
  WorkVector<kBlockMaxOrder> sg_s, sp_s, ap_s;
  const Vec SG = sg_s.view(n, "STRSGC"), SP = sp_s.view(n, "STRSPC"), AP = ap_s.view(n, "STRAPC");

  // The loops below run on the storage, their extents checked once here.
  if (n >= 1) (void)L.SMSTR(n), (void)L.SMSTP(n);
  double* const smstr = L.SMSTR.data();
  double* const smstp = L.SMSTP.data();
  for (int i = 0; i < n; ++i) smstr[i] = smstp[i] = 0.0;
  L.SIND1 = 0.0;

  Array3<double>& VB2 = L.VB2_V3DL;
  const int layer = nc + 1;
  for (B.ICOMPL = 1; B.ICOMPL <= nc; ++B.ICOMPL) {
    const int c = B.ICOMPL;
    double ind1 = 0.0;
    MODUCO(A, layer_component(L, c, SG, SP, AP, L.STRAT, L.STRAN, ind1));
    const double vf = B.VOLFMAT(c, B.ILAY);
    for (int i = 0; i < n; ++i) {
      smstr[i] = smstr[i] + vf * SG.data()[i];
      smstp[i] = smstp[i] + vf * SP.data()[i];
    }
    L.SIND1 = L.SIND1 + vf * ind1;

    // The component's tangent in the layer axes.
    OBCTAN(A, CMAT, c, n, CVec(&VB2(1, 2, c), VB2.extent(1), VB2.name()));
    for (int k = 0; k < n * n; ++k) CLAY.data()[k] = CLAY.data()[k] + vf * CMAT.data()[k];

    // Internal variables of the layer: fraction-weighted sums, and the
    // tangent flag as the product of the components' flags.
    if (nv >= 1) {
      const double* own = word_run(VB2, nv, 2, c);
      double* sum = word_run(VB2, nv, 2, layer);
      mix_variables(sum, own, vf, nv);
    }
  }

  const std::array<double, 3> lay{B.LAYAEULER(1, B.ILAY), B.LAYAEULER(2, B.ILAY),
                                  B.LAYAEULER(3, B.ILAY)};
  if (turns_axes(lay[0], lay[1], lay[2])) ROTM(CLAY, CVec(lay), n, 2);
  // The layer's tangent row by row after the internal variables.
  if (n >= 1) {
    (void)VB2(nv + 1, 2, layer), (void)VB2(nv + n * n, 2, layer);
    write_rows(CLAY, n, &VB2(nv + 1, 2, layer));
  }
}

void elastic_point_stress(Analysis& A, TransportSet set, bool finite, Vec STRSG, Vec STRAN,
                          Mat DMATX, CMat FGRAD, int n) {
  if (finite) {
    transport(A, set, STRAN, FGRAD, 3);
    if (A.C.KTMOD == 1) transport(A, set, DMATX, FGRAD, 1);
  }
  CALTEN(DMATX, STRSG, STRAN, n);
  if (finite) transport(A, set, STRSG, FGRAD, 2);
}

void MODULI_V3D(Analysis& A, Vec STRSG, Vec STRAN, Mat DMATX, CMat FGRAD) {
  elastic_point_stress(A, TransportSet::Solid3D, finite_strain_3d(A.C), STRSG, STRAN, DMATX, FGRAD,
                       A.C.NTENS);
}

}  // namespace tavro
