// One 3D model solved by every linear solver, and with and without node
// renumbering: the displacements of every node must agree; so must those
// of a shell plate and of a 2D strip that holds its masses, in static and
// dynamic intervals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "case_models.h"
#include "case_results.h"
#include "run/family_mains.h"
#include "shell_model.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

// A distorted 3 x 2 x 2 block, clamped at x = 0, with a traction on the
// face x = 3 and a point load that twists it; the node numbering runs
// along the long side, so that renumbering narrows the band.
Model twisted_block(int ksolv, int irenum) {
  const int nx = 3, ny = 2, nz = 2;
  Model m = hexahedral_block(3, 1, 1, nx, ny, nz, [](const Point& p) {
    Point q = p;
    if (p[0] > 1e-9) q[1] += 0.05 * std::sin(2.0 * p[0] + 3.0 * p[2]);
    if (p[0] > 1e-9) q[2] += 0.04 * std::cos(4.0 * p[1] + p[0]);
    return q;
  });
  m.ksolv = ksolv;
  m.irenum = irenum;
  Interval v;
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j) {
      const int e = nx + nx * (j + ny * k);
      SideLoad s{e,
                 {block_node(nx, ny, nx, j, k), block_node(nx, ny, nx, j + 1, k),
                  block_node(nx, ny, nx, j + 1, k + 1), block_node(nx, ny, nx, j, k + 1)},
                 {}};
      for (int c = 0; c < 4; ++c) s.values.insert(s.values.end(), {5.0, 1.0, -2.0});
      v.sides.push_back(s);
    }
  v.points.push_back({block_node(nx, ny, nx, ny, nz), {0.0, 0.0, 3.0}});
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j) v.fixities.push_back({block_node(nx, ny, 0, j, k), 111, {0, 0, 0}});
  IncrementCard c;
  c.toler = 1.0e-10;
  c.miter = 10;
  v.increments.push_back(c);
  m.intervals.push_back(v);
  return m;
}

// Displacements of every node, in data-file order; the listing.
std::vector<double> solve(const Model& m, std::string* listing = nullptr) {
  test::TempDir dir;
  const RunResult r = run_case(dir.path().string(), "block.dts", data_file(m));
  EXPECT_EQ(r.status, 0) << r.console;
  std::vector<double> u;
  if (r.status != 0) return u;
  if (listing) *listing = test::read_file(dir.file("block.mec.sal"));
  const std::vector<GidBlock> gid = read_gid_results(dir.file("block.post.res"));
  for (const auto& [node, rows] : last_block(gid, "DISPLACEMENTS").rows)
    u.insert(u.end(), rows[0].begin(), rows[0].end());
  return u;
}

double largest(const std::vector<double>& u) {
  double m = 0.0;
  for (double x : u) m = std::max(m, std::abs(x));
  return m;
}

TEST(Solvers, EverySolverGivesTheSameDisplacements) {
  const std::vector<double> reference = solve(twisted_block(4, 0));
  ASSERT_EQ(reference.size(), 36u * 3);
  const double scale = largest(reference);
  ASSERT_GT(scale, 0.0);
  // Frontal, band LU, GMRES, band LDL-transpose, sparse direct.
  for (int ksolv : {1, 2, 3, 5, 6}) {
    SCOPED_TRACE("KSOLV " + std::to_string(ksolv));
    const std::vector<double> u = solve(twisted_block(ksolv, 0));
    ASSERT_EQ(u.size(), reference.size());
    for (std::size_t k = 0; k < u.size(); ++k) EXPECT_NEAR(u[k], reference[k], 1e-8 * scale) << k;
  }
}

TEST(Solvers, RenumberingKeepsTheDisplacementsOfEveryInputNode) {
  const std::vector<double> plain = solve(twisted_block(4, 0));
  std::string listing;
  const std::vector<double> renumbered = solve(twisted_block(4, 1), &listing);
  EXPECT_NE(listing.find("RENUMBERED NODES :"), std::string::npos);
  ASSERT_EQ(plain.size(), renumbered.size());
  const double scale = largest(plain);
  for (std::size_t k = 0; k < plain.size(); ++k) EXPECT_NEAR(renumbered[k], plain[k], 1e-8 * scale) << k;
}

// The twisted block over two intervals of two increments, the second
// interval holding also the far face's top nodes along z (fewer
// equations, another numbering): the sparse solver, which keeps its
// pattern over the increments of the first interval, takes the new one in
// the second and ends with the band Cholesky solver's displacements; those
// nodes keep in the second interval the z displacement of the first.
TEST(Solvers, SparseSolverTakesTheNewFixitiesOfAnInterval) {
  auto model = [](int ksolv) {
    Model m = twisted_block(ksolv, 0);
    Interval& first = m.intervals.front();
    first.increments.front().count = 2;
    first.increments.front().factor = 0.5;
    first.nincl = 2;
    Interval second = first;
    for (int j = 0; j <= 2; ++j) second.fixities.push_back({block_node(3, 2, 3, j, 2), 1, {0.0, 0.0, 0.0}});
    m.intervals.push_back(second);
    return m;
  };
  auto run = [](const Model& m, std::vector<std::vector<double>>& steps) {
    test::TempDir dir;
    const RunResult r = run_case(dir.path().string(), "block.dts", data_file(m));
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<GidBlock> gid = read_gid_results(dir.file("block.post.res"));
    for (const GidBlock* b : blocks_named(gid, "DISPLACEMENTS")) {
      std::vector<double> u;
      for (const auto& [node, rows] : b->rows) u.insert(u.end(), rows[0].begin(), rows[0].end());
      steps.push_back(u);
    }
  };
  std::vector<std::vector<double>> band, sparse;
  run(model(4), band);
  run(model(6), sparse);
  ASSERT_EQ(band.size(), 4u);
  ASSERT_EQ(sparse.size(), band.size());
  const double scale = largest(band.back());
  ASSERT_GT(scale, 0.0);
  for (std::size_t i = 0; i < band.size(); ++i) {
    ASSERT_EQ(sparse[i].size(), band[i].size());
    for (std::size_t k = 0; k < band[i].size(); ++k)
      EXPECT_NEAR(sparse[i][k], band[i][k], 1e-8 * scale) << i << " " << k;
  }
  for (int j = 0; j <= 2; ++j) {
    const std::size_t z = 3 * static_cast<std::size_t>(block_node(3, 2, 3, j, 2) - 1) + 2;
    EXPECT_NE(sparse[1][z], 0.0);
    EXPECT_EQ(sparse[3][z], sparse[1][z]);
    EXPECT_NE(sparse[3][z - 2], sparse[1][z - 2]);  // x still moves
  }
}

// The simply supported plate a = 10, h = 0.1, D = 1 of 8 x 8 squares under
// the pressure 0.01 (Navier's centre deflection 0.406). Shells hold the
// mass matrices of a dynamic interval; a static one has none, and GMRES,
// whose element work takes the mass in dynamic intervals, needs none there.
// Every solver gives the band Cholesky displacements.
test::ShellModel shell_plate(int ksolv, int n = 8) {
  const double h = 0.1, nu = 0.3;
  test::ShellModel m = test::square_plate(n, 10.0, 0.01);
  m.materials = test::shell_material(1, 12.0 * (1 - nu * nu) / (h * h * h), nu, 1.0);
  m.ksolv = ksolv;
  return m;
}

// The displacements at the end of a run in this process (of any family:
// the type word of the data file picks its main), to full precision.
std::vector<double> final_displacements(const std::string& data, const std::string& dir = "") {
  test::ShellRun r(data, VERSHELL, dir);
  EXPECT_EQ(r.status, 0) << r.listing().substr(r.listing().size() > 1500 ? r.listing().size() - 1500 : 0);
  std::vector<double> u;
  for (int d = 1; d <= r.A.C.NTOTV; ++d) u.push_back(r.A.G.TDISP(d, 1));
  return u;
}

void expect_same(const std::vector<double>& u, const std::vector<double>& reference, double tolerance) {
  ASSERT_EQ(u.size(), reference.size());
  const double scale = largest(reference);
  ASSERT_GT(scale, 0.0);
  for (std::size_t k = 0; k < u.size(); ++k) EXPECT_NEAR(u[k], reference[k], tolerance * scale) << k;
}

TEST(Solvers, EverySolverGivesTheBandCholeskyShellPlate) {
  const std::vector<double> reference = final_displacements(shell_plate(4).file());
  ASSERT_EQ(reference.size(), 81u * 6);
  EXPECT_NEAR(-*std::min_element(reference.begin(), reference.end()), 0.406, 0.03 * 0.406);
  for (int ksolv : {1, 2, 3, 5, 6}) {
    SCOPED_TRACE("KSOLV " + std::to_string(ksolv));
    expect_same(final_displacements(shell_plate(ksolv).file()), reference, 2e-6);
  }
}

// The plate (4 x 4 squares) loaded statically, then released into a
// dynamic interval of ten steps (its masses held): GMRES follows the band
// Cholesky solver through both.
TEST(Solvers, GmresOnAShellThroughAStaticAndADynamicInterval) {
  auto released = [](int ksolv) {
    const test::ShellModel m = shell_plate(ksolv, 4);
    std::string d = m.file();
    d.replace(d.find("\n1\nINTERVAL 1\n"), 14, "\n2\nINTERVAL 1\n");
    d += "INTERVAL 2\n1 1\n0 10 0 0 0 0 1 1 0 0 0 20.0\nTHERMAL\n" + m.fixity +
         "0\n0\n10 0 0.05 1e-8 10 0 2 0 0 1 0 0 0 0 0 1 0 0 0 /\n";
    test::TempDir dir;
    test::write_file(dir.file("shell.din"), "0 0.05 0 10 1 0 0 0.25 0.5 0 0 0 0 0 1\n");
    return final_displacements(d, dir.path().string());
  };
  const std::vector<double> band = released(4);
  expect_same(released(3), band, 2e-6);
  // The release moved the plate: the centre (node 13) left its static deflection.
  const std::size_t w = 6 * 12 + 2;
  const double w0 = final_displacements(shell_plate(4, 4).file())[w];
  EXPECT_GT(std::fabs(band[w] - w0), 0.01 * std::fabs(w0));
}

// A plane-stress strip whose masses are held (IMASS 1), in a static
// interval: every solver gives the band Cholesky displacements.
TEST(Solvers, EverySolverGivesTheBandCholeskyStripThatHoldsItsMasses) {
  auto strip = [](int ksolv) {
    Model m = quadrilateral_strip(0.0, 4.0, 1.0, 4, 1, 3);
    m.imass = 1;
    m.ksolv = ksolv;
    Interval v;
    v.points.push_back({strip_node(4, 8, 2), {0.0, -1.0}});
    for (int j = 0; j <= 2; ++j) v.fixities.push_back({strip_node(4, 0, j), 11, {0.0, 0.0}});
    IncrementCard c;
    c.toler = 1.0e-10;
    c.miter = 10;
    v.increments.push_back(c);
    m.intervals.push_back(v);
    return final_displacements(data_file(m));
  };
  const std::vector<double> reference = strip(4);
  for (int ksolv : {1, 2, 3, 5, 6}) {
    SCOPED_TRACE("KSOLV " + std::to_string(ksolv));
    expect_same(strip(ksolv), reference, 2e-6);
  }
}

// A failure of the sparse direct solver ends the run with the error block
// in the listing, as every other stop: here a node left out of every
// element keeps its three free freedoms (every element of the same type
// gives every node that type's freedoms), whose rows of the matrix are
// empty: the matrix is singular, MUMPS error -10, met in the factorisation.
TEST(Solvers, ASparseSolverFailureWritesItsErrorBlock) {
  Model m = twisted_block(6, 0);
  m.coords.push_back({5.0, 5.0, 5.0});  // node 37, in no element
  test::TempDir dir;
  const RunResult r = run_case(dir.path().string(), "block.dts", data_file(m));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("The following ERROR was detected:          -10"), std::string::npos) << r.console;
  const std::string listing = test::read_file(dir.file("block.mec.sal"));
  const std::string block = "                         AN ERROR HAS BEEN DETECTED :\n\n"
                            " -->        >>>> MUMPS SPARSE SOLVER ERROR -10: SINGULAR MATRIX" +
                            std::string(11, ' ') + "\n              -0.1000E+02     0.2200E+02\n";
  EXPECT_NE(listing.find(block), std::string::npos) << listing.substr(listing.size() - 1000);
  EXPECT_NE(listing.find("STOP CARD FOUND"), std::string::npos);
}

}  // namespace
}  // namespace tavro::cases
