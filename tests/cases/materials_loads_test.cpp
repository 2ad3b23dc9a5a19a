// Material and load input seen from whole runs: composites mixed by the
// classical mixing theory, orthotropic materials whose axes are turned by
// Euler angles, the modulus at the temperature of an interval and the
// self-weight of a column, each checked against its closed form.
#include <gtest/gtest.h>

#include <cmath>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

constexpr double kSigma = 10.0;

struct Outcome {
  test::TempDir dir;
  RunResult run;
  std::string listing;
  std::vector<GidBlock> gid;
  const GidBlock& last(const std::string& name) const { return last_block(gid, name); }
  // The stresses of every point: 3D xx yy zz xy yz xz, 2D xx yy xy.
  const GidBlock& stresses(const Model& m) const {
    return last(m.three_d() ? "STRESSES//COMPOSITE" : "STRESSES");
  }
};

// The displacements of the results file hold every digit in 3D, six
// significant digits in 2D: a tolerance relative to the largest one.
double displacement_tolerance(const Model& m) { return m.three_d() ? 1e-9 : 2e-6; }

Outcome run_model(const Model& m) {
  Outcome o;
  o.run = run_case(o.dir.path().string(), "case.dts", data_file(m));
  o.listing = test::read_file(o.dir.file("case.mec.sal"));
  o.gid = read_gid_results(o.dir.file("case.post.res"));
  return o;
}

// --- Uniaxial stress along x

// A block [0,a] x [0,b] x [0,c] of nx x ny x nz hexahedra pulled along x by
// sigma: the nodes of the face x = a carry the consistent forces of the
// uniform traction, the face x = 0 is held along x, and three of its nodes
// take the rigid motions without restraining the lateral contraction.
Interval pull_block_along_x(double b, double c, int nx, int ny, int nz, double sigma) {
  Interval v;
  auto share = [](int i, int n) { return i == 0 || i == n ? 0.5 : 1.0; };
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j) {
      const double f = sigma * (b / ny) * (c / nz) * share(j, ny) * share(k, nz);
      v.points.push_back({block_node(nx, ny, nx, j, k), {f, 0.0, 0.0}});
    }
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j) {
      // Digits x, y, z: the origin held in y and z, the corner (0, b, 0)
      // in z, the corner (0, 0, c) in y.
      int code = 100;
      if (j == 0 && k == 0) code = 111;
      else if (j == ny && k == 0) code = 101;
      else if (j == 0 && k == nz) code = 110;
      v.fixities.push_back({block_node(nx, ny, 0, j, k), code, {0, 0, 0}});
    }
  v.increments.push_back({});
  return v;
}

// A strip [0,a] x [0,b] of nx x ny 8-node quadrilaterals pulled along x by
// sigma on its right edge (a normal pressure -sigma), the left edge held
// along x and its lower node also along y.
Interval pull_strip_along_x(int nx, int ny, double sigma) {
  Interval v;
  for (int ey = 0; ey < ny; ++ey) {
    SideLoad s{nx + nx * ey, {}, {}};
    for (int j = 0; j <= 2; ++j) {
      s.nodes.push_back(strip_node(nx, 2 * nx, 2 * ey + j));
      s.values.insert(s.values.end(), {-sigma, 0.0});
    }
    v.sides.push_back(s);
  }
  for (int j = 0; j <= 2 * ny; ++j) v.fixities.push_back({strip_node(nx, 0, j), j == 0 ? 11 : 10, {0, 0}});
  v.increments.push_back({});
  return v;
}

// A uniform strain: normal components and the engineering shear in xy.
struct Strain {
  double xx, yy, zz, xy;
};
// Isotropic in the lateral directions: sigma / E (1, -nu, -nu, 0).
Strain axial(double E, double nu) { return {kSigma / E, -nu * kSigma / E, -nu * kSigma / E, 0.0}; }

// Every node of a block or strip under uniaxial stress sigma along x with a
// uniform strain e: u = (e_xx x, e_yy y + e_xy x, e_zz z), which the
// supports of the face x = 0 allow; at every point sigma_xx alone.
void expect_uniaxial_x(const Outcome& o, const Model& m, const Strain& e) {
  const double tol = displacement_tolerance(m) * std::abs(e.xx) * 2.0;  // the block is 2 long
  const GidBlock& u = o.last("DISPLACEMENTS");
  for (std::size_t k = 0; k < m.coords.size(); ++k) {
    const Point& p = m.coords[k];
    const std::vector<double>& d = u.at(static_cast<int>(k) + 1);
    EXPECT_NEAR(d[0], e.xx * p[0], tol) << "node " << k + 1;
    EXPECT_NEAR(d[1], e.yy * p[1] + e.xy * p[0], tol) << "node " << k + 1;
    if (m.three_d()) {
      EXPECT_NEAR(d[2], e.zz * p[2], tol) << "node " << k + 1;
    }
  }
  const GidBlock& s = o.stresses(m);
  ASSERT_EQ(s.rows.size(), m.elements.size());
  for (const auto& [element, points] : s.rows)
    for (const std::vector<double>& row : points)
      for (std::size_t c = 0; c < row.size(); ++c)
        EXPECT_NEAR(row[c], c == 0 ? kSigma : 0.0, 1e-9 * kSigma) << element << " " << c;
}

Model block_3d() { return hexahedral_block(2, 1, 1, 2, 1, 1); }
Model strip_2d() { return quadrilateral_strip(0, 2, 1, 2, 2, 3); }

Model pulled(Model m) {
  if (m.three_d()) m.intervals.push_back(pull_block_along_x(1, 1, 2, 1, 1, kSigma));
  else m.intervals.push_back(pull_strip_along_x(2, 2, kSigma));
  return m;
}

// --- Composites of the classical mixing theory

TEST(MaterialsAndLoads, TwoIsotropicComponentsMixToTheFractionWeightedModulus) {
  // With equal Poisson coefficients every component's matrix is its modulus
  // times one matrix, so the mixture is that of E = k1 E1 + k2 E2.
  const double E1 = 1000.0, E2 = 4000.0, k1 = 0.3, k2 = 0.7, nu = 0.25;
  const double E = k1 * E1 + k2 * E2;
  for (Model m : {block_3d(), strip_2d()}) {
    SCOPED_TRACE(m.word);
    m.materials = {isotropic(E1, nu), isotropic(E2, nu)};
    m.layers = {Layer{"P", 1.0, {}, {{1, k1}, {2, k2}}}};
    m = pulled(m);
    const Outcome o = run_model(m);
    ASSERT_EQ(o.run.status, 0) << o.run.console;
    expect_uniaxial_x(o, m, axial(E, nu));
  }
}

TEST(MaterialsAndLoads, TwoLayersOfOneMaterialEachMixByTheirFractions) {
  // 3D: the same mixture as two layers, each of one component.
  const double E1 = 1000.0, E2 = 4000.0, k1 = 0.3, k2 = 0.7, nu = 0.25;
  Model m = block_3d();
  m.materials = {isotropic(E1, nu), isotropic(E2, nu)};
  m.layers = {Layer{"P", k1, {}, {{1, 1.0}}}, Layer{"P", k2, {}, {{2, 1.0}}}};
  m = pulled(m);
  const Outcome o = run_model(m);
  ASSERT_EQ(o.run.status, 0) << o.run.console;
  expect_uniaxial_x(o, m, axial(k1 * E1 + k2 * E2, nu));
}

// --- Orthotropic materials turned by Euler angles

// Moduli 1000, 2000 and 4000 along the material axes and no Poisson
// coupling: a pull along the global x axis stretches by sigma over the
// modulus of the material axis that lies along x, with no contraction.
Material orthotropic() {
  Material mat;
  mat.E = {1000.0, 2000.0, 4000.0};
  mat.nu = 0.0;
  return mat;
}

// The uniform strain of that material under sigma along x when its axes
// are turned by `degrees` about z (material x axis along (c, s)): the
// stress in the material axes, its strains there (shear modulus
// 1 / (1/E1 + 1/E2), as the cards give it), turned back to the global axes.
Strain turned_about_z(const Material& mat, double degrees) {
  const double a = degrees * std::acos(-1.0) / 180.0, c = std::cos(a), s = std::sin(a);
  const double E1 = mat.E[0], E2 = mat.E[1], G = 1.0 / (1.0 / E1 + 1.0 / E2);
  const double e1 = c * c * kSigma / E1, e2 = s * s * kSigma / E2, g12 = -s * c * kSigma / G;
  return {c * c * e1 + s * s * e2 - s * c * g12, s * s * e1 + c * c * e2 + s * c * g12, 0.0,
          2.0 * s * c * (e1 - e2) + (c * c - s * s) * g12};
}

TEST(MaterialsAndLoads, TurnedOrthotropicAxesGiveTheModulusOfTheAxisAlongTheLoad) {
  enum class Where { Material, Layer, Element };
  struct Case {
    const char* what;
    Where where;
    std::array<double, 3> angles;
    Strain e;
  };
  // The columns of R = Rz(phi) Rx(theta) Rz(psi) are the material axes:
  // (90, 0, 0) lays the material y axis along -x, (90, 90, 0) the z axis
  // along x; at 30 degrees about z the pull also shears the block.
  const Material mat = orthotropic();
  const Case cases[] = {
      {"unturned", Where::Material, {0, 0, 0}, axial(1000.0, 0.0)},
      {"material axes 90 about z", Where::Material, {90, 0, 0}, axial(2000.0, 0.0)},
      {"material axes 90 about z, then 90 about x", Where::Material, {90, 90, 0}, axial(4000.0, 0.0)},
      {"material axes 30 about z", Where::Material, {30, 0, 0}, turned_about_z(mat, 30.0)},
      {"layer axes 90 about z", Where::Layer, {90, 0, 0}, axial(2000.0, 0.0)},
      {"layer axes (0, 0, -30)", Where::Layer, {0, 0, -30}, turned_about_z(mat, -30.0)},
      {"element axes 90 about z, then 90 about x", Where::Element, {90, 90, 0}, axial(4000.0, 0.0)},
      {"element axes 30 about z", Where::Element, {30, 0, 0}, turned_about_z(mat, 30.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model m = block_3d();
    m.materials = {mat};
    if (c.where == Where::Material) m.materials.front().angles = c.angles;
    if (c.where == Where::Layer) m.layers = {Layer{"P", 1.0, c.angles, {{1, 1.0}}}};
    if (c.where == Where::Element) m.element_angles = c.angles;
    m = pulled(m);
    const Outcome o = run_model(m);
    ASSERT_EQ(o.run.status, 0) << o.run.console;
    expect_uniaxial_x(o, m, c.e);
  }
}

TEST(MaterialsAndLoads, PlaneOrthotropicAxesTurnedInThePlane) {
  for (double angle : {0.0, 90.0, 30.0, -30.0}) {
    SCOPED_TRACE(angle);
    Model m = strip_2d();
    m.materials = {orthotropic()};
    m.materials.front().angles = {angle, 0, 0};
    m = pulled(m);
    const Outcome o = run_model(m);
    ASSERT_EQ(o.run.status, 0) << o.run.console;
    expect_uniaxial_x(o, m, turned_about_z(m.materials.front(), angle));
  }
}

// --- The temperature of an interval

TEST(MaterialsAndLoads, TheIntervalTemperatureTakesTheModulusOffTheMaterialCurve) {
  // 3D: away from the reference temperature the modulus is the curve's
  // value at the interval temperature, on the line through the nearest
  // points; at the reference temperature the curve is not read.
  struct Case {
    double temperature, E;
  };
  const Case cases[] = {{20.0, 1000.0}, {50.0, 2000.0}, {150.0, 4000.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temperature);
    Model m = block_3d();
    Material mat = isotropic(1000.0, 0.25);
    mat.reference_temperature = 20.0;
    mat.modulus_curve = {{0.0, 1000.0}, {100.0, 3000.0}};
    m.materials = {mat};
    m = pulled(m);
    m.intervals.back().temperature = c.temperature;
    const Outcome o = run_model(m);
    ASSERT_EQ(o.run.status, 0) << o.run.console;
    expect_uniaxial_x(o, m, axial(c.E, 0.25));
  }
}

// --- Self-weight

// A column of density rho, modulus E and length L under gravity g along its
// axis, held along the axis at its base s = 0: with no Poisson coupling it
// is a bar, u(s) = -rho g (L s - s^2 / 2) / E along the axis, no lateral
// motion, axial stress -rho g (L - s), and the base carries the weight.
constexpr double kG = 9.81, kLength = 3.0;

struct Bar {
  double rho, E;
  double displacement(double s) const { return -rho * kG * (kLength * s - s * s / 2.0) / E; }
  double stress(double s) const { return -rho * kG * (kLength - s); }
};

// The weight carried by the reactions along the axis, from the listing.
double reaction_sum(const Outcome& o, int axis) {
  double sum = 0.0;
  for (const auto& [node, r] : listing_reactions(o.listing)) sum += r.at(static_cast<std::size_t>(axis));
  return sum;
}

TEST(MaterialsAndLoads, SelfWeightOfAHexahedralColumn) {
  struct Case {
    const char* what;
    int axis;                     // 0 x, 2 z
    std::vector<double> gravity;  // FI THETA HI g
    std::vector<Material> materials;
    std::vector<Layer> layers;
    Bar bar;
  };
  // (0, 0, 0) pulls along -z; (90, 90, psi) turns it to -x whatever psi. A
  // composite weighs by its mixed density and stiffens by its mixed modulus.
  const Case cases[] = {
      {"column along z", 2, {0, 0, 0, kG}, {isotropic(1000.0, 0.0, 2.0)}, {}, {2.0, 1000.0}},
      {"column along x", 0, {90, 90, 30, kG}, {isotropic(1000.0, 0.0, 2.0)}, {}, {2.0, 1000.0}},
      {"composite column along z",
       2,
       {0, 0, 0, kG},
       {isotropic(1000.0, 0.0, 1.0), isotropic(4000.0, 0.0, 3.0)},
       {Layer{"P", 1.0, {}, {{1, 0.3}, {2, 0.7}}}},
       {0.3 * 1.0 + 0.7 * 3.0, 0.3 * 1000.0 + 0.7 * 4000.0}},
  };
  const int n = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model m = c.axis == 2 ? hexahedral_block(1, 1, kLength, 1, 1, n)
                          : hexahedral_block(kLength, 1, 1, n, 1, 1);
    m.materials = c.materials;
    m.layers = c.layers;
    Interval v;
    v.gravity = c.gravity;
    // The base: every node held along the axis (digits x, y, z); the origin
    // in every direction, its first neighbour in the third direction too.
    for (int b = 0; b < 4; ++b) {
      const int i = b % 2, j = b / 2;
      const int node = c.axis == 2 ? block_node(1, 1, i, j, 0) : block_node(n, 1, 0, i, j);
      int code = c.axis == 2 ? 1 : 100;
      if (b == 0) code = 111;
      else if (b == 1) code = c.axis == 2 ? 11 : 101;  // (1, 0, 0): y and z; (0, 1, 0): x and z
      v.fixities.push_back({node, code, {0, 0, 0}});
    }
    v.increments.push_back({});
    m.intervals.push_back(v);
    const Outcome o = run_model(m);
    ASSERT_EQ(o.run.status, 0) << o.run.console;

    // Linear elements reproduce the bar's nodal values exactly; the free
    // end moves by rho g L^2 / (2 E).
    const GidBlock& u = o.last("DISPLACEMENTS");
    const double tip = -c.bar.rho * kG * kLength * kLength / (2.0 * c.bar.E), tol = 1e-9 * std::abs(tip);
    for (std::size_t k = 0; k < m.coords.size(); ++k) {
      const double s = m.coords[k][static_cast<std::size_t>(c.axis)];
      const std::vector<double>& d = u.at(static_cast<int>(k) + 1);
      for (int dof = 0; dof < 3; ++dof)
        EXPECT_NEAR(d[static_cast<std::size_t>(dof)], dof == c.axis ? c.bar.displacement(s) : 0.0, tol)
            << "node " << k + 1 << " dof " << dof;
    }
    EXPECT_NEAR(u.at(static_cast<int>(m.coords.size()))[static_cast<std::size_t>(c.axis)], tip, tol);
    // The stress of an element is constant, that of the bar at its centre.
    const GidBlock& st = o.stresses(m);
    const double weight = c.bar.rho * kG * kLength;
    for (const auto& [element, points] : st.rows) {
      const double centre = (element - 0.5) * kLength / n;
      for (const std::vector<double>& row : points)
        for (std::size_t k = 0; k < row.size(); ++k)
          EXPECT_NEAR(row[k], static_cast<int>(k) == c.axis ? c.bar.stress(centre) : 0.0, 1e-9 * weight)
              << element << " " << k;
    }
    EXPECT_NEAR(reaction_sum(o, c.axis), weight, 1e-5 * weight);
  }
}

TEST(MaterialsAndLoads, SelfWeightOfAPlaneStressColumn) {
  // Eight-node elements hold the quadratic displacement field, so the
  // column along y is exact at every node and point; the plane-stress
  // thickness scales the weight and the stiffness alike.
  const int n = 3;
  const double width = 0.5, thickness = 2.0;
  const Bar bar{2.0, 1000.0};
  Model m = quadrilateral_strip(0, width, kLength, 1, n, 3);
  m.thickness = thickness;
  m.materials = {isotropic(bar.E, 0.0, bar.rho)};
  Interval v;
  v.gravity = {0.0, kG};  // along -y
  for (int i = 0; i <= 2; ++i) v.fixities.push_back({strip_node(1, i, 0), i == 0 ? 11 : 1, {0, 0}});
  v.increments.push_back({});
  m.intervals.push_back(v);
  const Outcome o = run_model(m);
  ASSERT_EQ(o.run.status, 0) << o.run.console;

  const GidBlock& u = o.last("DISPLACEMENTS");
  const double tol = displacement_tolerance(m) * std::abs(bar.displacement(kLength));
  for (std::size_t k = 0; k < m.coords.size(); ++k) {
    const std::vector<double>& d = u.at(static_cast<int>(k) + 1);
    EXPECT_NEAR(d[0], 0.0, tol) << "node " << k + 1;
    EXPECT_NEAR(d[1], bar.displacement(m.coords[k][1]), tol) << "node " << k + 1;
  }
  // sigma_yy is linear in y: the mean over the symmetric 3 x 3 points is its
  // value at the element centre.
  const GidBlock& st = o.stresses(m);
  const double scale = bar.rho * kG * kLength;
  ASSERT_EQ(st.rows.size(), static_cast<std::size_t>(n));
  for (const auto& [element, points] : st.rows) {
    ASSERT_EQ(points.size(), 9u);
    double mean = 0.0;
    for (const std::vector<double>& row : points) {
      EXPECT_NEAR(row[0], 0.0, 1e-9 * scale);
      EXPECT_NEAR(row[2], 0.0, 1e-9 * scale);
      mean += row[1] / 9.0;
    }
    EXPECT_NEAR(mean, bar.stress((element - 0.5) * kLength / n), 1e-9 * scale) << element;
  }
  const double weight = bar.rho * kG * width * kLength * thickness;
  EXPECT_NEAR(reaction_sum(o, 1), weight, 1e-5 * weight);
}

}  // namespace
}  // namespace tavro::cases
