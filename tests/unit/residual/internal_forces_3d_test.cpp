#include "residual/internal_forces_3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "core/stop.h"
#include "setup/element_records.h"
#include "setup/point_records.h"
#include "solid_model.h"

namespace tavro {
namespace {

using test::near;
using test::SolidModel;
using test::Strain;

const Strain kStrain{1.0e-3, -4.0e-4, 6.0e-4, 2.5e-4, -3.0e-4, 5.0e-4};

struct Hex : SolidModel {
  explicit Hex(int count = 1) : SolidModel(Family::Solid3D, test::hex_nodes(count), cards(count)) {}
  static std::vector<test::ElementCard> cards(int count) {
    std::vector<test::ElementCard> c;
    for (int i = 0; i < count; ++i) c.push_back(test::hex_element(i, count));
    return c;
  }
  // Stress tensor entry (i, j) of the Voigt vector s.
  static double tensor(const Strain& s, int i, int j) {
    static const int v[3][3] = {{1, 3, 5}, {3, 2, 6}, {5, 6, 4}};
    return s[v[i - 1][j - 1] - 1];
  }
};

// A unit cube under a uniform strain: every point holds D eps and the
// strain in its current record; node a of the cube carries the integral of
// grad N_a . sigma, a quarter of sigma_ij times the outward sign of its
// coordinate j, summed over j; the element forces balance.
TEST(InternalForces3D, UniformStrainOfAUnitCube) {
  Hex h;
  h.impose(kStrain);
  RESIDU_V3D(h.A, h.services);
  const Strain sigma = test::apply(test::stiffness(6, h.E, h.nu), kStrain, 6);
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j)
      for (int k = 1; k <= 2; ++k) {
        const auto rec = h.point(1, i, j, k, 2);
        for (int c = 1; c <= 6; ++c) {
          EXPECT_TRUE(near(rec[c - 1], sigma[c - 1], 1e-12)) << i << j << k << " stress " << c;
          EXPECT_TRUE(near(rec[6 + c - 1], kStrain[c - 1], 1e-15)) << "strain " << c;
        }
        // The converged state is not touched.
        const auto old = h.point(1, i, j, k, 1);
        for (int c = 1; c <= 12; ++c) EXPECT_EQ(old[c - 1], 0.0);
      }
  const auto& card = test::hex_element(0);
  double sum[3] = {0, 0, 0};
  for (int a = 1; a <= 8; ++a) {
    const int node = card.nodes[a - 1];
    for (int i = 1; i <= 3; ++i) {
      double want = 0;
      for (int j = 1; j <= 3; ++j) want += Hex::tensor(sigma, i, j) * (2 * h.coord(node, j) - 1) / 4;
      const int r = 3 * (a - 1) + i;
      EXPECT_TRUE(near(h.force(1, r, 1), want, 1e-12)) << "node " << a << " dir " << i;
      EXPECT_EQ(h.force(1, r, 2), h.force(1, r, 1));
      EXPECT_TRUE(near(h.force(1, r, 3), want, 1e-12));  // elastic: the same force
      sum[i - 1] += h.force(1, r, 1);
    }
  }
  for (double s : sum) EXPECT_TRUE(near(s, 0.0, 1e-13));
  EXPECT_EQ(h.A.C.KGAUS, 8);
  EXPECT_EQ(h.A.C.IGAUS, 8);
  // The material block held the element's data over its points and let it
  // go with the element: a later transfer is not refused.
  EXPECT_FALSE(h.A.GB.ELVAR.allocated());
}

// Under uniaxial strain each node of the loaded face carries a quarter of
// the face force sigma_xx (unit face).
TEST(InternalForces3D, LoadedFaceNodesCarryAQuarterEach) {
  Hex h;
  h.impose({2e-3, 0, 0, 0, 0, 0});
  RESIDU_V3D(h.A, h.services);
  const double sxx = test::apply(test::stiffness(6, h.E, h.nu), {2e-3, 0, 0, 0, 0, 0}, 6)[0];
  for (int a : {2, 3, 6, 7}) EXPECT_TRUE(near(h.force(1, 3 * (a - 1) + 1, 1), sxx / 4, 1e-13));
  for (int a : {1, 4, 5, 8}) EXPECT_TRUE(near(h.force(1, 3 * (a - 1) + 1, 1), -sxx / 4, 1e-13));
}

// Euler angles of the element and of its layer turn the strain into their
// axes and the stress back: an isotropic element gives the same results.
TEST(InternalForces3D, EulerAnglesOnAnIsotropicElementChangeNothing) {
  Hex plain, turned;
  for (Hex* h : {&plain, &turned}) h->impose(kStrain);
  BASE5O_V3D(turned.A, 1);
  turned.A.E.EAEULER(1) = 30.0, turned.A.E.EAEULER(2) = 45.0, turned.A.E.EAEULER(3) = -60.0;
  BASE5I_V3D(turned.A, 1);
  turned.A.M.LAEULER(1, 1, 1) = 10.0, turned.A.M.LAEULER(1, 1, 2) = 20.0;
  RESIDU_V3D(plain.A, plain.services);
  RESIDU_V3D(turned.A, turned.services);
  for (int k = 1; k <= 2; ++k) {
    const auto a = plain.point(1, 2, 1, k, 2), b = turned.point(1, 2, 1, k, 2);
    for (int c = 1; c <= 18; ++c) EXPECT_TRUE(near(b[c - 1], a[c - 1], 1e-13)) << c;
  }
  for (int r = 1; r <= 24; ++r) EXPECT_TRUE(near(turned.force(1, r, 1), plain.force(1, r, 1), 1e-13));
}

// Work of a second pass starts again from the converged state: the same
// displacements give the same records and forces.
TEST(InternalForces3D, EveryPassStartsFromTheConvergedState) {
  Hex h;
  h.impose(kStrain);
  RESIDU_V3D(h.A, h.services);
  const auto first = h.point(1, 1, 2, 2, 2);
  const double f = h.force(1, 7, 1);
  RESIDU_V3D(h.A, h.services);
  EXPECT_EQ(h.point(1, 1, 2, 2, 2), first);
  EXPECT_EQ(h.force(1, 7, 1), f);
}

// An inactive element: no force in columns 1 and 2, zero stress and
// strain, and the converged plastic strain, S19 and internal variables kept;
// its stored tangent is the elastic matrix of its composite (row by row
// after the 16 variables), the stiffness it takes when switched on.
TEST(InternalForces3D, InactiveElementKeepsItsConvergedState) {
  Hex h;
  h.A.M.ACTIV(1) = 0;
  point_transfer(h.A, Family::Solid3D, PointRecord::Results, 1, 1, 1, 1, 0, 1, 0);
  h.A.DB.VB1_V3D(13) = 0.125, h.A.DB.VB1_V3D(19) = 0.5;
  point_transfer(h.A, Family::Solid3D, PointRecord::Results, 1, 1, 1, 1, 0, 1, 1);
  const auto variables = h.point(1, 1, 1, 1, 1, true);
  h.impose(kStrain);
  RESIDU_V3D(h.A, h.services);
  const auto rec = h.point(1, 1, 1, 1, 2);
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(rec[c - 1], 0.0) << c;
  EXPECT_EQ(rec[12], 0.125);
  EXPECT_EQ(rec[18], 0.5);
  const auto now = h.point(1, 1, 1, 1, 2, true);
  for (int c = 1; c <= 16; ++c) EXPECT_EQ(now[c - 1], variables[c - 1]) << c;
  const std::vector<double> D = test::stiffness(6, h.E, h.nu);
  for (int c = 1; c <= 36; ++c) EXPECT_TRUE(near(now[16 + c - 1], D[c - 1], 1e-14)) << "tangent " << c;
  for (int r = 1; r <= 24; ++r) {
    EXPECT_EQ(h.force(1, r, 1), 0.0);
    EXPECT_EQ(h.force(1, r, 2), 0.0);
  }
}

// A point of zero strain takes the initialisation road: the elastic
// records are formed anew, once per pass whatever the number of such
// points, and the point keeps its values; no export is written from here,
// frequency run or not (the initial state writes it once).
int calcin_calls = 0;
void count_calcin(Analysis&, double) { ++calcin_calls; }

TEST(InternalForces3D, ZeroStrainRunsTheInitialisation) {
  for (int ifreq : {0, 1}) {
    Hex h;
    calcin_calls = 0;
    h.services.CALCIN = count_calcin;
    h.A.C.IFREQ = ifreq;
    RESIDU_V3D(h.A, h.services);
    EXPECT_EQ(calcin_calls, 1);  // eight points of zero strain, one pass
    EXPECT_EQ(h.point(1, 2, 2, 2, 2, true), h.point(1, 2, 2, 2, 1, true));
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(h.force(1, r, 1), 0.0);
    RESIDU_V3D(h.A, h.services);
    EXPECT_EQ(calcin_calls, 2);  // the next pass forms them again
  }
  Hex missing;
  EXPECT_THROW(RESIDU_V3D(missing.A, missing.services), RunStop);
}

// Finite strain with Cauchy output: the block receives the deformation
// gradient of the point (the run completes; a zero matrix cannot be
// inverted), and a dynamic interval's velocities change neither the stress
// nor DETF.
TEST(InternalForces3D, FiniteStrainHandsTheDeformationGradientDown) {
  Hex stat, dyn;
  test::check_deformation_gradient_kept(stat, dyn, RESIDU_V3D);
}

bool present(const CompactStore& store, int word) {
  const std::vector<int>& p = store.present();
  return std::find(p.begin(), p.end(), word) != p.end();
}

// A dynamic step whose velocities v_x = r (x - 1) move only the far face of
// the second cube of a row: the first cube's rate strain stays +0.0, the
// second's is dv_x/dx = r at each of its points. The rate strain (words
// 23..28) holds no value in the store before the pass; it starts to in the
// middle of it, and every later point loads and saves it with the rest.
TEST(InternalForces3D, AWordThatStartsToHoldAValueMidPassReachesTheStore) {
  Hex h(2);
  h.impose(kStrain);
  h.A.C.DTIME = 1.0;
  const double r = 2.5e-3;
  for (int k = 1; k <= h.A.C.NPOIN; ++k)
    if (h.coord(k, 1) > 1.5) h.A.G.TDISP(h.row(k, 1), 2) = r;
  RESIDU_V3D(h.A, h.services);  // a static pass lays the store out for stress and strain
  for (int w = 23; w <= 28; ++w) ASSERT_FALSE(present(h.A.DB.BAS1_V3D, w));
  h.A.C.IDINA = 1;
  RESIDU_V3D(h.A, h.services);
  EXPECT_TRUE(present(h.A.DB.BAS1_V3D, 23));
  for (int e = 1; e <= 2; ++e)
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 2; ++k) {
          const auto rec = h.point(e, i, j, k, 2);
          EXPECT_TRUE(near(rec[22], e == 2 ? r : 0.0, 1e-16)) << e << i << j << k;
          for (int c = 2; c <= 6; ++c) EXPECT_TRUE(near(rec[22 + c - 1], 0.0, 1e-16)) << c;
          if (e == 1) {
            EXPECT_FALSE(std::signbit(rec[22]));
          }
          // The strain and stress travel as before.
          for (int c = 1; c <= 6; ++c) EXPECT_TRUE(near(rec[6 + c - 1], kStrain[c - 1], 1e-15));
        }
}

// Words of the result record that nothing of the pass writes: one holding a
// value in the converged record (a scalar word, and S20 holding -0.0) is
// carried into the current record bit for bit; the others stay absent from
// the store.
TEST(InternalForces3D, WordsThePassDoesNotWriteAreCarriedOrLeftAbsent) {
  Hex h;
  point_transfer(h.A, Family::Solid3D, PointRecord::Results, 1, 2, 1, 2, 0, 1, 0);
  h.A.DB.VB1_V3D(47) = 0.75, h.A.DB.VB1_V3D(20) = -0.0;
  point_transfer(h.A, Family::Solid3D, PointRecord::Results, 1, 2, 1, 2, 0, 1, 1);
  h.impose(kStrain);
  RESIDU_V3D(h.A, h.services);
  const auto rec = h.point(1, 2, 1, 2, 2);
  EXPECT_EQ(rec[46], 0.75);
  EXPECT_TRUE(std::signbit(rec[19]));
  EXPECT_EQ(h.point(1, 1, 1, 1, 2)[46], 0.0);
  const CompactStore& store = h.A.DB.BAS1_V3D;
  for (int w : {21, 22, 29, 35, 41, 46, 48, 53, 60, 65}) EXPECT_FALSE(present(store, w)) << w;
  // The stress and strain fields hold D eps and eps as ever.
  const Strain sigma = test::apply(test::stiffness(6, h.E, h.nu), kStrain, 6);
  for (int c = 1; c <= 6; ++c) {
    EXPECT_TRUE(near(rec[c - 1], sigma[c - 1], 1e-12));
    EXPECT_TRUE(near(rec[6 + c - 1], kStrain[c - 1], 1e-15));
  }
}

// The one component of each point keeps its current state in its own
// result record: stress D eps and strain eps, and +0.0 in the words the
// component step does not write (3N + 3, 3N + 4, 4N + 5..7N + 4 and 7N + 12..9N + 11), point after
// point of a pass.
TEST(InternalForces3D, TheComponentRecordsOfEveryPointHoldItsStepAlone) {
  Hex h(2);
  h.services.elastic_direct = false;  // the material block's own step
  h.impose(kStrain);
  RESIDU_V3D(h.A, h.services);
  const Strain sigma = test::apply(test::stiffness(6, h.E, h.nu), kStrain, 6);
  const int slot = h.A.M.LOCMA(1, 1, 1);
  for (int e = 1; e <= 2; ++e)
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 2; ++k) {
          const int at = solid_state_records(h.A, e, i, j, k, slot)[1];
          const CompactStore& r = h.A.DB.BAS1_V3D;
          for (int c = 1; c <= 6; ++c) {
            EXPECT_TRUE(near(r.get(at, c), sigma[c - 1], 1e-12)) << e << i << j << k << " " << c;
            EXPECT_TRUE(near(r.get(at, 6 + c), kStrain[c - 1], 1e-15)) << c;
          }
          for (int w = 1; w <= 65; ++w)
            if (w == 21 || w == 22 || (w >= 29 && w <= 46) || w >= 54) {
              EXPECT_EQ(r.get(at, w), 0.0) << w;
              EXPECT_FALSE(std::signbit(r.get(at, w))) << w;
            }
        }
}

// An active element of another type stops the run through the family's
// stop routine: the first line in the error block, the element and its type
// named, both lines and the note on the console line.
TEST(InternalForces3D, ActiveElementOfAnotherTypeStops) {
  Hex h;
  BASE5O_V3D(h.A, 1);
  h.A.E.VAREL(2) = 5;
  BASE5I_V3D(h.A, 1);
  h.A.C.LARGE = 0;
  EXPECT_THROW(RESIDU_V3D(h.A, h.services), RunStop);
  const std::string console = h.console_text();
  EXPECT_EQ(console.rfind("tavro: ERROR      : NTYPE BAD DEFINED -- SUBROUTINE : ---->  RESIDU_V3D -- ELEMENTO 1: NODOS ",
                          0),
            0u)
      << console;
  EXPECT_NE(console.find("; TIPO 5\n"), std::string::npos) << console;
}

// A point whose current record is missing from the record table stops the
// pass with the diagnostic that names the table and the key (state 2,
// slot 0, point I = 1, J = 1, K = 2 of element 1).
TEST(InternalForces3D, PointWithoutARecordStops) {
  Hex h;
  h.impose(kStrain);
  h.A.DB.POS_12(2, 1, 2, 1, 1, 1) = 0;
  std::string what;
  try {
    RESIDU_V3D(h.A, h.services);
  } catch (const std::exception& e) {
    what = e.what();
  }
  EXPECT_NE(what.find("NO RECORD OF THIS KEY: POS_12(2,1,2,1,1,1) = 0"), std::string::npos) << what;
}

}  // namespace
}  // namespace tavro
