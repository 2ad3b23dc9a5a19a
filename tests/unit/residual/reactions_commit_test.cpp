#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include "core/stop.h"
#include "residual/commit.h"
#include "residual/internal_forces_3d.h"
#include "residual/reactions.h"
#include "setup/node_records.h"
#include "solid_model.h"
#include "stiffness/secant_export.h"

namespace tavro {
namespace {

using test::near;
using test::SolidModel;

// A bar of two unit cubes along x under an end force P: the exact uniaxial
// displacements (ux = P x / E, lateral contraction nu P / E), the x freedoms
// of the end x = 0 restrained, P / 4 on each node of the end x = 2 in the
// element loads. The nodes are renumbered (new = reversed input order)
// before anything is computed.
struct Bar : SolidModel {
  static constexpr double P = 3.0;
  std::vector<int> fixed_nodes{7, 1, 10, 4};  // the x = 0 end, in fixity-card order

  Bar() : SolidModel(Family::Solid3D, test::hex_nodes(2), {test::hex_element(0, 2), test::hex_element(1, 2)}) {
    ModelArrays& M = A.M;
    const int np = A.C.NPOIN;
    for (int m = 1; m <= np; ++m) M.LPNTN(m) = np + 1 - m, M.LPNINV(np + 1 - m) = m;
    rewrite_node_records(A, BASE6O, BASE6I);
    const double s = P / E;
    for (int k = 1; k <= np; ++k) {
      A.G.TDISP(row(k, 1), 1) = s * coord(k, 1);
      A.G.TDISP(row(k, 2), 1) = -nu * s * coord(k, 2);
      A.G.TDISP(row(k, 3), 1) = -nu * s * coord(k, 3);
    }
    restrain_direction_1(fixed_nodes);
    // End loads in element 2, local nodes 2, 3, 6, 7 (x = 2).
    BASE5O_V3D(A, 2);
    for (int a : {2, 3, 6, 7}) A.E.TLOAD(3 * (a - 1) + 1) = P / 4;
    BASE5I_V3D(A, 2);
  }
};

int transfers = 0;

TEST(Reactions, BarFixedAtOneEndCarriesMinusP) {
  Bar b;
  RESIDU_V3D(b.A, b.services);
  transfers = 0;
  REACT_V3D(b.A, [](Analysis&) { ++transfers; });
  EXPECT_EQ(transfers, 1);
  double total = 0;
  for (int i = 1; i <= 4; ++i) {
    // Row i belongs to the i-th node of the fixity list.
    EXPECT_TRUE(near(b.A.B.TREACM(i, 1), -Bar::P / 4, 1e-13)) << i;
    EXPECT_TRUE(near(b.A.B.TREACM(i, 2), 0.0, 1e-15));
    EXPECT_EQ(reaction_row(b.A, b.fixed_nodes[i - 1]), i);
    total += b.A.B.TREACM(i, 1);
  }
  EXPECT_TRUE(near(total, -Bar::P, 1e-12));
  EXPECT_EQ(reaction_row(b.A, 2), 0);
  // Only restrained freedoms carry a reaction: the loaded end balances.
  for (int p = 1; p <= b.A.C.NTOTV; ++p) {
    if (b.A.G.IFFIX(p, 1) == 0) {
      EXPECT_EQ(b.A.G.FIXED(p), 0.0) << p;
    }
  }
  // A second call adds the same increment to the table.
  REACT_V3D(b.A, [](Analysis&) {});
  EXPECT_TRUE(near(b.A.B.TREACM(2, 1), -Bar::P / 2, 1e-13));
}

// A restrained freedom shared by the two elements gets both contributions.
TEST(Reactions, SharedFreedomSumsBothElements) {
  Bar b;
  const int shared = 2;  // input node on x = 1, a node of both elements
  const int p = b.row(shared, 1);
  b.A.G.IFFIX(p, 1) = 1;
  RESIDU_V3D(b.A, b.services);
  REACT_V3D(b.A, [](Analysis&) {});
  // Element 1 holds node 2 as its local node 2, element 2 as its local node 1.
  const double f1 = b.force(1, 3 * (2 - 1) + 1, 1), f2 = b.force(2, 1, 1);
  EXPECT_GT(std::fabs(f1), 0.5);
  EXPECT_EQ(b.A.G.FIXED(p), f1 + f2);
  EXPECT_TRUE(near(b.A.G.FIXED(p), 0.0, 1e-13));  // uniform stress: the two cancel
}

TEST(Reactions, NoDisplacementsNoLoadsNoReactions) {
  Bar b;
  b.A.G.TDISP.fill(0.0);
  BASE5O_V3D(b.A, 2);
  b.A.E.TLOAD.fill(0.0);
  BASE5I_V3D(b.A, 2);
  b.services.CALCIN = [](Analysis&, double) {};
  RESIDU_V3D(b.A, b.services);
  REACT_V3D(b.A, [](Analysis&) {});
  for (int p = 1; p <= b.A.C.NTOTV; ++p) EXPECT_EQ(b.A.G.FIXED(p), 0.0);
  for (double v : b.A.B.TREACM.storage()) EXPECT_EQ(v, 0.0);
  EXPECT_THROW(REACT_V3D(b.A, nullptr), RunStop);
}

// The commit makes the current state the converged one; a second commit
// changes no record, and the dissipation grows by the pass's sum each time.
TEST(Commit, CommittingTwiceLeavesTheRecordsAsAfterOne) {
  Bar b;
  RESIDU_V3D(b.A, b.services);
  b.A.FC.PLWORK = 1.5;
  b.A.FC.EPSVOL = 0.0;
  b.A.FC.PLVOL = 0.0;
  b.A.EN.DAMGLO = 0.75;
  FINISH_V3D(b.A, b.services);
  const auto bas1 = b.A.DB.BAS1_V3D.expanded(), bas2 = b.A.DB.BAS2_V3D.expanded();
  // The work vectors hold the last record committed: element 2, point
  // (2, 2, 2), its last slot, as a load of every record would leave them.
  {
    const int last = b.A.M.FER(b.A.E.MATNO(1)) - 1;
    for (PointRecord which : {PointRecord::Results, PointRecord::Variables}) {
      const std::vector<double> held = point_arrays(b.A, Family::Solid3D, which).work.storage();
      point_transfer(b.A, Family::Solid3D, which, 2, 2, 2, 2, last, 1, 0);
      EXPECT_EQ(held, point_arrays(b.A, Family::Solid3D, which).work.storage());
      EXPECT_GT(held.size(), 0u);
    }
  }
  for (int e = 1; e <= 2; ++e)
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 2; ++k)
          for (bool vars : {false, true}) {
            auto converged = b.point(e, i, j, k, 1, vars), current = b.point(e, i, j, k, 2, vars);
            if (vars) {
              // Only the current record keeps the tangent after the variables.
              const auto nv = static_cast<std::size_t>(b.A.L.NVARI);
              ASSERT_GT(current.size(), nv);
              for (std::size_t w = nv; w < converged.size(); ++w) EXPECT_EQ(converged[w], 0.0);
              converged.resize(nv);
              current.resize(nv);
            }
            EXPECT_EQ(converged, current);
          }
  EXPECT_GT(b.point(2, 2, 2, 2, 1)[0], 0.0);
  FINISH_V3D(b.A, b.services);
  EXPECT_EQ(b.A.DB.BAS1_V3D.expanded(), bas1);
  EXPECT_EQ(b.A.DB.BAS2_V3D.expanded(), bas2);
  EXPECT_EQ(b.A.C.DISGL, 3.0);
  EXPECT_EQ(b.A.EN.DAMGLO, 0.75);  // no damaging law: the index is kept
  b.A.FC.EPSVOL = 0.5;
  b.A.FC.PLVOL = 2.0;
  FINISH_V3D(b.A, b.services);
  EXPECT_EQ(b.A.EN.DAMGLO, 0.25);
  EXPECT_EQ(b.A.C.KGAUS, 0);
}

// Frequency exports of a marked increment: only the points found damaged,
// "Strsg.txt" only under LARGE = 1.
std::vector<std::vector<int>> secants, stresses;
TEST(Commit, FrequencyExportsOfMarkedPoints) {
  Bar b;
  b.services.point_damaged = [](Analysis&, int e, int i, int j, int k) {
    return e == 2 && i == 1 && j == 2 && k == 1;
  };
  b.services.CALCSEC_V3D = [](Analysis&, int e, int i, int j, int k, Mat W) { W(1, 1) = e; };
  b.services.EXCSEC = [](Analysis&, int e, int i, int j, int k, CMat W) {
    secants.push_back({e, i, j, k, static_cast<int>(W(1, 1))});
  };
  b.services.EXGRANDEF = [](Analysis&, int e, int i, int j, int k, CVec) {
    stresses.push_back({e, i, j, k});
  };
  point_transfer(b.A, Family::Solid3D, PointRecord::Variables, 2, 1, 2, 1, 0, 2, 0);
  b.A.DB.VB2_V3D(7) = 1.0;
  point_transfer(b.A, Family::Solid3D, PointRecord::Variables, 2, 1, 2, 1, 0, 2, 1);
  for (auto [iexpo, ifreq, large] : {std::tuple{0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}}) {
    secants.clear();
    stresses.clear();
    b.A.C.IEXPO = iexpo, b.A.C.IFREQ = ifreq, b.A.C.LARGE = large;
    FINISH_V3D(b.A, b.services);
    const bool on = iexpo == 1 && ifreq == 1;
    const std::vector<std::vector<int>> marked{{2, 1, 2, 1, 2}};
    EXPECT_EQ(secants, on ? marked : std::vector<std::vector<int>>());
    EXPECT_EQ(stresses.size(), on && large == 1 ? 1u : 0u);
  }
}

// The commit with the export routines themselves: one "Csec.txt" record of
// 308 bytes for the damaged point, its secant matrix the component's
// elastic one reduced by the component's damage (slot 6 of a law-4 point;
// slot 7, its dissipated energy, plays no part), and its "Strsg.txt" record.
// Under an elastic law the same record is undamaged and not exported.
TEST(Commit, FrequencyExportFiles) {
  Bar b;
  b.services.point_damaged = point_damaged;
  b.services.CALCSEC_V3D = CALCSEC_V3D;
  b.services.EXCSEC = EXCSEC;
  b.services.EXGRANDEF = EXGRANDEF;
  const int slot = b.A.M.LOCMA(1, 1, 1);
  point_transfer(b.A, Family::Solid3D, PointRecord::Variables, 2, 1, 2, 1, slot, 2, 0);
  b.A.DB.VB2_V3D(6) = 0.877;
  b.A.DB.VB2_V3D(7) = 0.0013;
  point_transfer(b.A, Family::Solid3D, PointRecord::Variables, 2, 1, 2, 1, slot, 2, 1);
  const int law_material = b.A.M.LCPRO(1, 1, 1);
  b.A.M.NTINT(law_material) = 0;
  b.A.C.IEXPO = 1, b.A.C.IFREQ = 1, b.A.C.LARGE = 0;
  FINISH_V3D(b.A, b.services);
  b.A.U.close_all();
  EXPECT_FALSE(std::filesystem::exists(b.dir.file("Csec.txt")));
  b.A.M.NTINT(law_material) = 4;
  b.A.C.IEXPO = 1, b.A.C.IFREQ = 1, b.A.C.LARGE = 1;
  b.A.C.ILOAD = 1, b.A.C.INCR = 3;
  FINISH_V3D(b.A, b.services);
  b.A.U.close_all();
  const std::string csec = test::read_file(b.dir.file("Csec.txt"));
  ASSERT_EQ(csec.size(), 316u);  // one record and its two length markers
  std::int32_t key = 0;
  double c11 = 0;
  std::memcpy(&key, csec.data() + 4 + 8, 4);
  std::memcpy(&c11, csec.data() + 4 + 20, 8);
  EXPECT_EQ(key, 121);
  const double d11 = b.A.DB.BAS4_V3D(b.A.L.LB4W04 + 1, b.A.M.LCPRO(1, 1, 1));
  EXPECT_NE(d11, 0.0);
  EXPECT_NEAR(c11, (1.0 - 0.877) * d11, 1e-12 * d11);
  EXPECT_EQ(test::read_file(b.dir.file("Strsg.txt")).size(), 72u);
}

}  // namespace
}  // namespace tavro
