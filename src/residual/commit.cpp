#include "residual/commit.h"

#include <algorithm>
#include <array>

#include "core/stop.h"
#include "setup/element_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

// How the families lay out the points and slots of an element's records.
struct CommitTraits {
  Family family;
  bool three_indices;     // points (I, J, K) over NGAUSF of the element, else (I, J) over NGAUS
  bool plane_points;      // points (I, J) over NGAUL x NGAUE (the shell triangle's one point)
  bool layer_components;  // slots 1 + components over the layers (FER), else NULAY x NUCOM + 1
  bool exports;           // frequency exports of the composite records
  bool sets_matne;        // MATNE := MATNO(1) of every element
};

constexpr CommitTraits kCommits[] = {
    {Family::Solid2D, false, false, false, false, false},
    {Family::Solid3D, true, false, true, true, true},
    {Family::Shell, false, true, false, false, false},
};

const CommitTraits& commit_traits(Family f) {
  for (const CommitTraits& t : kCommits)
    if (t.family == f) return t;
  fatal("NO COMMIT OF POINT RECORDS FOR THIS FAMILY");
}

void copy_state(Analysis& A, Family f, PointRecord which, int e, int i, int j, int k, int slot) {
  copy_point_state(A, f, which, e, i, j, k, slot, 2, 1);
}

// Exports of the committed composite record of point (i, j, k), now in the
// work vectors.
void export_point(Analysis& A, const ResidualServices& S, int e, int i, int j, int k) {
  const Control& C = A.C;
  if (C.IEXPO != 1 || C.IFREQ != 1) return;
  if (!required(S.point_damaged, "POINT DAMAGE")(A, e, i, j, k)) return;
  std::array<double, 36> w{};
  const int n = C.NTENS;
  const Mat W(w, n, n, "SECANT MATRIX");
  required(S.CALCSEC_V3D, "CALCSEC_V3D")(A, e, i, j, k, W);
  required(S.EXCSEC, "EXCSEC")(A, e, i, j, k, W);
  if (C.LARGE == 1)
    required(S.EXGRANDEF, "EXGRANDEF")(A, e, i, j, k, vector_at(A.DB.VB1_V3D, 1, 6));
}

// Copies state `from` of a whole store onto state `to`, the state being
// subscript `dim` of the store.
template <int N>
void copy_store_state(ArrayN<double, N>& a, int dim, long from, long to) {
  long below = 1;
  for (int d = 1; d < dim; ++d) below *= a.extent(d);
  const long ext = a.extent(dim);
  if (below * ext == 0) return;
  const long above = static_cast<long>(a.size()) / (below * ext);
  const long f = from - a.lower(dim), t = to - a.lower(dim);
  if (f < 0 || f >= ext || t < 0 || t >= ext) fatal("STATE OUTSIDE THE STORE " + a.name());
  double* p = a.data();
  for (long k = 0; k < above; ++k)
    for (long i = 0; i < below; ++i) p[i + below * (t + ext * k)] = p[i + below * (f + ext * k)];
}

// The energy sums of the last internal-force pass: the dissipation is
// accumulated, the damage index (energy measure) follows their ratio.
void commit_energy(Analysis& A) {
  A.C.DISGL += A.FC.PLWORK;
  if (A.FC.PLVOL != 0.0) A.EN.DAMGLO = A.FC.EPSVOL / A.FC.PLVOL;
}

}  // namespace

void FINISH_B3D(Analysis& A) {
  const Control& C = A.C;
  BeamData& B = A.BM;
  if (C.NTYPE == 1 || C.NTYPE == 2 || C.NTYPE == 30) {
    copy_store_state(B.BASE1, 4, 2, 1);
    copy_store_state(B.BASE2, 5, 2, 1);
    copy_store_state(B.BASE3, 5, 2, 1);
    copy_store_state(B.LOCGLOB, 5, 2, 3);
    if (C.LARGE == 1) {
      copy_store_state(B.LOCUR, 4, 1, 2);
      copy_store_state(B.DINLAR, 4, 1, 2);
    }
  }
  commit_energy(A);
}

void FINISH(Analysis& A, Family f, const ResidualServices& S) {
  if (f == Family::Beam3D) return FINISH_B3D(A);
  const CommitTraits& t = commit_traits(f);
  Control& C = A.C;
  const ModelArrays& M = A.M;
  C.KGAUS = 0;
  C.KGAUT = 0;
  // Records are copied row to row; the work vectors are left holding the
  // last record of each kind, as a load and store of every record leaves
  // them. The exports read the work vectors: those points take the load.
  const bool exports = t.exports && C.IEXPO == 1 && C.IFREQ == 1;
  const PointArrays results = point_arrays(A, f, PointRecord::Results);
  const PointArrays variables = point_arrays(A, f, PointRecord::Variables);
  int held = 0;  // the record whose words the work vectors must take at the end
  for (int e = 1; e <= C.NELEM; ++e) {
    BASE5O(A, f, e);
    const int m = A.E.MATNO(1);
    if (t.sets_matne) C.MATNE = m;
    const int slots = t.layer_components ? M.FER(m) : M.NULAY(m) * M.NUCOM(m) + 1;
    const int points = t.three_indices ? M.NGAUSF(e) : std::max(1, C.NGAUS);
    const int third = t.three_indices ? points : 1;
    const int first = t.plane_points ? C.NGAUL : points, second = t.plane_points ? C.NGAUE : points;
    const ElementPoints records(A, f, e, first, second, third);
    for (int i = 1; i <= first; ++i)
      for (int j = 1; j <= second; ++j)
        for (int k = 1; k <= third; ++k)
          for (int s = 1; s <= slots; ++s) {
            if (exports && s == 1) {
              copy_state(A, f, PointRecord::Results, e, i, j, k, s - 1);
              copy_state(A, f, PointRecord::Variables, e, i, j, k, s - 1);
              export_point(A, S, e, i, j, k);
              held = 0;
              continue;
            }
            // Both stores number a point's records alike.
            const auto [to, from] = records.states(i, j, k, s - 1);
            results.store.copy_record(from, to);
            variables.store.copy_record(from, to);
            held = from;
          }
  }
  if (held != 0) {
    results.store.load(held, results.work);
    variables.store.load(held, variables.work);
  }
  commit_energy(A);
}

}  // namespace tavro
