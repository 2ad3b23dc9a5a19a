// The large-rotation beam tangent against its internal force: the element
// stiffness times a direction equals the central difference of the nodal
// forces along that direction, translations added to the positions and
// rotations applied as the iteration's spatial correction of the points'
// triads and curvatures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "beam_model.h"
#include "residual/internal_forces_beam.h"
#include "stiffness/stiffness_beam.h"

namespace tavro {
namespace {

using Forces = std::array<double, 12>;

// A member of length 2 along X, stretched, sheared, bent both ways and
// twisted: node 2 moved, both ends turned by a first correction about
// skew axes. Its section matrix is full (the couplings of cells off the
// centre), symmetric and positive definite.
struct BentMember : test::BeamRow {
  explicit BentMember(int ngaus) : BeamRow(1, 2.0, test::identity_triad(), 1, ngaus, 1) {
    section_stiffness({20, 3, 5, 7, 11, 13});
    const double D[6][6] = {{20, 1, -0.5, 0, 0.3, 0}, {1, 3, 0.2, 0, 0, 0.1},   {-0.5, 0.2, 5, 0.4, 0, 0},
                            {0, 0, 0.4, 7, -0.6, 0},  {0.3, 0, 0, -0.6, 11, 0.5}, {0, 0.1, 0, 0, 0.5, 13}};
    std::array<double, 36> d{};
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) d[static_cast<std::size_t>(6 * j + i)] = D[i][j];
    COMPON_B3D(vector_at(A.BM.VB4, section_slots(A.BM.L).VDMANX, kPacked6), Mat(d, 6, 6), 2, 6);
    int slot = 0;
    BASE4_B3D(A, 1, 0, slot, 1);
    A.C.INCR = A.C.ITER = A.C.IFIRST = 1;
    const std::array<double, 12> first{0, 0, 0, 0.1, -0.2, 0.3, 0.3, 0.4, -0.5, 0.7, 0.4, -0.9};
    for (int e = 1; e <= 12; ++e) {
      if ((e - 1) % 6 < 3) A.G.TDISP(e, 1) = first[static_cast<std::size_t>(e - 1)];
      else A.G.ASDIS(e) = first[static_cast<std::size_t>(e - 1)];
    }
    RESIDU_B3D(A);
    A.G.ASDIS.fill(0.0);
  }

  // Internal forces after the correction d (12 freedoms) from the current
  // state; the state is put back.
  Forces forces(const std::array<double, 12>& d) {
    BeamData& B = A.BM;
    std::vector<double> kept;
    for (int g = 1; g <= A.C.NGAUS; ++g)
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) kept.push_back(B.LOCGLOB(1, g, i, j, 2)), kept.push_back(B.CURVAT(1, g, i, j));
    for (int e = 1; e <= 12; ++e) {
      if ((e - 1) % 6 < 3) A.G.TDISP(e, 1) += d[static_cast<std::size_t>(e - 1)];
      else A.G.ASDIS(e) = d[static_cast<std::size_t>(e - 1)];
    }
    RESIDU_B3D(A);
    BASE5O_B3D(A, 1);
    Forces f{};
    for (int e = 1; e <= 12; ++e) f[static_cast<std::size_t>(e - 1)] = A.E.ELOAD(e, 1);
    for (int e = 1; e <= 12; ++e) {
      if ((e - 1) % 6 < 3) A.G.TDISP(e, 1) -= d[static_cast<std::size_t>(e - 1)];
      else A.G.ASDIS(e) = 0.0;
    }
    std::size_t at = 0;
    for (int g = 1; g <= A.C.NGAUS; ++g)
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) B.LOCGLOB(1, g, i, j, 2) = kept[at++], B.CURVAT(1, g, i, j) = kept[at++];
    return f;
  }
};

// Every column of the stiffness (material and geometric parts, one and two
// points) is the derivative of the internal force: 1e-8 of the largest
// force, where the difference itself is good to 1e-10.
TEST(BeamTangent, StiffnessIsTheDerivativeOfTheInternalForce) {
  for (int ngaus : {1, 2}) {
    SCOPED_TRACE(ngaus);
    BentMember m(ngaus);
    Analysis& A = m.A;
    const Forces f0 = m.forces({});
    double largest = 0.0;
    for (double v : f0) largest = std::max(largest, std::abs(v));
    ASSERT_GT(largest, 1.0);
    RIGIB3D(A, 1, 1);
    const double h = 1e-5;
    for (int col = 1; col <= 12; ++col) {
      SCOPED_TRACE(col);
      std::array<double, 12> d{};
      d[static_cast<std::size_t>(col - 1)] = h;
      const Forces fp = m.forces(d);
      d[static_cast<std::size_t>(col - 1)] = -h;
      const Forces fm = m.forces(d);
      for (int row = 1; row <= 12; ++row) {
        const std::size_t k = static_cast<std::size_t>(row - 1);
        EXPECT_NEAR(A.E.ESTIF(row, col), (fp[k] - fm[k]) / (2 * h), 1e-8 * largest) << row;
      }
    }
  }
}

}  // namespace
}  // namespace tavro
