#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "residual/internal_forces_3d.h"
#include "residual/reactions.h"
#include "setup/node_records.h"
#include "solid_model.h"
#include "solution/convergence.h"
#include "solution/reaction_elements.h"
#include "solution/update.h"

namespace tavro {
namespace {

using test::SolidModel;

// Three unit cubes along x under the uniaxial displacements of an end force
// P (ux = P x / E), P / 4 in the element loads of each node of the end
// x = 3; the restraints are chosen by each test.
struct Row : SolidModel {
  static constexpr double P = 3.0;
  ElementRoutines R{BASE5O_V3D, BASE5I_V3D, BASE6O_V3D, {}, {}, {}, {}};
  std::vector<double> after_reactions;  // state() when the reactions are in the element loads

  // `middle_gauss`: the integration order of element 2.
  explicit Row(int middle_gauss = 2)
      : SolidModel(Family::Solid3D, test::hex_nodes(3),
                   {test::hex_element(0, 3), middle(middle_gauss), test::hex_element(2, 3)}) {
    const double s = P / E;
    for (int k = 1; k <= A.C.NPOIN; ++k) {
      A.G.TDISP(row(k, 1), 1) = s * coord(k, 1);
      A.G.TDISP(row(k, 2), 1) = -nu * s * coord(k, 2);
      A.G.TDISP(row(k, 3), 1) = -nu * s * coord(k, 3);
    }
    BASE5O_V3D(A, 3);
    for (int a : {2, 3, 6, 7}) A.E.TLOAD(3 * (a - 1) + 1) = P / 4;
    BASE5I_V3D(A, 3);
    A.C.NOUTP.allocate(4);
    A.C.NOUTP.fill(0);
    A.C.TOLER = 1.0;
    A.C.MITER = 5;
  }
  static test::ElementCard middle(int gauss) {
    test::ElementCard c = test::hex_element(1, 3);
    c.ngaus = gauss;
    return c;
  }
  // Restrains direction 1 of the nodes at the sections x (new fixity cards).
  void restrain(std::vector<double> xs) {
    std::vector<int> nodes;
    for (int k = 1; k <= A.C.NPOIN; ++k)
      for (double x : xs)
        if (coord(k, 1) == x) nodes.push_back(k);
    restrain_direction_1(nodes);
  }
  // One iteration's end: internal forces, FIXED summed over every element
  // from the records (into `reference`), then the convergence test with the
  // reactions and their move into the element loads. `every` hands the
  // passes loaders of their own, so that they load every element whole.
  void iterate(bool every, std::vector<double>& reference) {
    RESIDU_V3D(A, services);
    reference = reference_fixed();
    ElementLoad load = BASE5O_V3D;
    ElementRoutines routines = R;
    if (every) {
      load = [](Analysis& B, int e) { BASE5O_V3D(B, e); };
      routines.load_element = [](Analysis& B, int e) { BASE5O_V3D(B, e); };
      routines.load_node = [](Analysis& B, int node) { BASE6O(B, node); };
    }
    CONVER(A, Family::Solid3D, routines, [&](Analysis& B) {
      REACT(B, Family::Solid3D, load, BASE6O_V3D, [&](Analysis& D) {
        UPDAT(D, Family::Solid3D, routines, 2, ReactionArrays{D.B.TREACM, D.B.TREACT, 0});
      });
      after_reactions = state();
    });
  }
  // Everything the passes leave for what follows them.
  std::vector<double> state() {
    std::vector<double> s;
    auto put = [&](const auto& v) { s.insert(s.end(), v.begin(), v.end()); };
    put(A.G.FIXED.storage());
    put(A.B.TREACM.storage());
    put(A.G.STFOR.storage());
    put(A.G.TOFOR.storage());
    put(A.DB.VBAS5.expanded());
    put(A.DB.VB5.storage());
    put(A.DB.VB6.storage());
    put(A.E.ELOAD.storage());
    put(A.E.TLOAD.storage());
    put(A.E.LNODS.storage());
    for (double v : {A.C.RATIO, A.C.REMAX, double(A.C.NTYPE), double(A.C.NNODE), double(A.C.NEVAB),
                     double(A.C.IPOSN), double(A.C.NGLIB), double(A.C.NCHEK)})
      s.push_back(v);
    return s;
  }
  // FIXED summed over every element in order, from the records as they are.
  std::vector<double> reference_fixed() {
    std::vector<double> f(A.C.NTOTV + 1, 0.0);
    for (int e = 1; e <= A.C.NELEM; ++e) {
      BASE5O_V3D(A, e);
      for (int k = 1; k <= A.C.NNODE; ++k) {
        BASE6O(A, A.E.LNODS(k));
        for (int d = 1; d <= A.C.NDOFN; ++d) {
          const int p = A.C.IPOSN - A.C.NGLIB + d, r = (k - 1) * A.C.NDOFN + d;
          if (A.G.IFFIX(p, 1) > 0) f[p] += A.E.ELOAD(r, 1) - A.E.TLOAD(r);
        }
      }
    }
    return f;
  }
};

// The reactions of a restrained end balance the end force, the passes with
// the list leave everything as the passes over every element do, and new
// restraints (a new interval) make a new list.
TEST(ReactionElements, SameAsEveryElementAcrossRestraintChanges) {
  Row listed, every;
  struct Case {
    std::vector<double> x;      // restrained sections
    std::vector<int> elements;  // the list (the last element left out)
    double reaction;            // sum of the restrained x forces at the first iteration
  };
  // x = 0 and 2: elements 1 and 2 (the last left out), element 1's nodes at
  // x = 0 carry the end force, its reactions go in through its words, those
  // at x = 2 cancel; x = 2 alone: element 2; x = 3: the last element alone,
  // its end load balancing; x = 0: element 1, the end force is in its loads
  // since the first interval.
  const Case cases[] = {{{0.0, 2.0}, {1, 2}, -Row::P}, {{2.0}, {2}, 0.0}, {{3.0}, {}, 0.0},
                        {{0.0}, {1}, 0.0}};
  for (const Case& c : cases) {
    listed.restrain(c.x);
    every.restrain(c.x);
    for (int it = 1; it <= 2; ++it) {
      std::vector<double> reference, unused;
      listed.iterate(false, reference);
      every.iterate(true, unused);
      ASSERT_NE(reaction_elements(listed.A), nullptr) << c.x[0];
      EXPECT_EQ(listed.A.RX.elements, c.elements) << c.x[0];
      EXPECT_EQ(listed.after_reactions, every.after_reactions) << c.x[0] << " " << it;
      EXPECT_EQ(listed.state(), every.state()) << c.x[0] << " " << it;
      double sum = 0.0;
      for (int p = 1; p <= listed.A.C.NTOTV; ++p) {
        EXPECT_EQ(listed.A.G.FIXED(p), reference[p]) << p;
        sum += listed.A.G.FIXED(p);
      }
      // The second iteration finds the reactions in the element loads.
      EXPECT_NEAR(sum, it == 1 ? c.reaction : 0.0, 1e-12) << c.x[0];
    }
  }
}

// Elements of two integration orders: the list is kept but not used, every
// pass visits every element.
TEST(ReactionElements, MixedElementsVisitEveryElement) {
  Row listed(1), every(1);
  listed.restrain({0.0, 2.0});
  every.restrain({0.0, 2.0});
  for (int it = 1; it <= 2; ++it) {
    std::vector<double> reference, unused;
    listed.iterate(false, reference);
    every.iterate(true, unused);
    ASSERT_NE(reaction_elements(listed.A), nullptr);
    EXPECT_FALSE(listed.A.RX.uniform);
    EXPECT_EQ(listed.after_reactions, every.after_reactions) << it;
    EXPECT_EQ(listed.state(), every.state()) << it;
    for (int p = 1; p <= listed.A.C.NTOTV; ++p) EXPECT_EQ(listed.A.G.FIXED(p), reference[p]) << p;
  }
}

// A renumbering changes the node records: the list is made anew.
TEST(ReactionElements, RenumberingMakesTheListAnew) {
  Row m;
  m.restrain({0.0});
  std::vector<double> reference;
  m.iterate(false, reference);
  ASSERT_NE(reaction_elements(m.A), nullptr);
  const int np = m.A.C.NPOIN;
  for (int k = 1; k <= np; ++k) m.A.M.LPNTN(k) = np + 1 - k, m.A.M.LPNINV(np + 1 - k) = k;
  rewrite_node_records(m.A, BASE6O, BASE6I);
  EXPECT_EQ(reaction_elements(m.A), nullptr);
  m.restrain({0.0});
  m.iterate(false, reference);
  ASSERT_NE(reaction_elements(m.A), nullptr);
  EXPECT_EQ(m.A.RX.elements, std::vector<int>{1});
  for (int p = 1; p <= m.A.C.NTOTV; ++p) EXPECT_EQ(m.A.G.FIXED(p), reference[p]) << p;
}

}  // namespace
}  // namespace tavro
