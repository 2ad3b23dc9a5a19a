// The standard shell benchmarks through the whole shell main (MacNeal and
// Harder's Scordelis-Lo roof, pinched cylinder and pinched hemisphere,
// Morley's skew plate, Timoshenko's clamped plate) and plates warped out of
// their plane, at the coarsest meshes that show each figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run/family_mains.h"
#include "shell_model.h"

namespace tavro::cases {
namespace {

using test::ShellModel;
using test::ShellRun;

constexpr double kPi = 3.14159265358979323846;

std::string num(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// Supports, point loads and a face load per area, gathered per node.
struct Cards {
  std::map<int, std::string> fixity;                  // node -> 6 digits
  std::map<int, std::array<double, 6>> point;         // node -> forces, moments
  std::array<double, 3> pressure{0.0, 0.0, 0.0};      // global load per area
  void fix(int node, const std::string& code) {
    std::string& c = fixity[node];
    if (c.empty()) c = "000000";
    for (std::size_t k = 0; k < 6; ++k)
      if (code[k] == '1') c[k] = '1';
  }
  void load(int node, int dof, double v) { point[node][static_cast<std::size_t>(dof - 1)] += v; }
  void apply(ShellModel& m) const {
    const int npoin = static_cast<int>(m.nodes.size());
    const bool face = pressure != std::array<double, 3>{0.0, 0.0, 0.0};
    m.switches = face ? "1 0 0 1" : "1 0 0 0";
    std::ostringstream l;
    std::map<int, std::array<double, 6>> p = point;
    p[npoin];  // the list closes with the last node
    for (const auto& [n, v] : p) {
      l << n << "\n";
      for (double x : v) l << num(x) << " ";
      l << "\n";
    }
    if (face) {
      l << m.elements.size() << "\n";
      for (std::size_t e = 1; e <= m.elements.size(); ++e)
        l << e << " 0 0\n" << num(pressure[0]) << " " << num(pressure[1]) << " " << num(pressure[2]) << "\n";
    }
    m.loads = l.str();
    std::ostringstream f;
    f << fixity.size() << " 0\n";
    for (const auto& [n, c] : fixity) f << n << " " << c << " 0 0 0 0 0 0\n";
    m.fixity = f.str();
  }
};

// A structured patch of (ni + 1) x (nj + 1) nodes at(i, j), two triangles per
// cell. With `wrap` the column ni is column 0 (a closed ring).
struct Patch {
  int ni, nj;
  bool wrap = false;
  int node(int i, int j) const {
    const int cols = wrap ? ni : ni + 1;
    return j * cols + (wrap ? i % ni : i) + 1;
  }
  void build(ShellModel& m, const std::function<std::array<double, 3>(int, int)>& at) const {
    for (int j = 0; j <= nj; ++j)
      for (int i = 0; i < (wrap ? ni : ni + 1); ++i) m.nodes.push_back(at(i, j));
    for (int j = 0; j < nj; ++j)
      for (int i = 0; i < ni; ++i) {
        m.elements.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
        m.elements.push_back({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
      }
  }
};

ShellModel with_material(double E, double nu, double t) {
  ShellModel m;
  m.materials = test::shell_material(1, E, nu);
  m.composites = "1 1\nP " + num(t) + " 0 0 0\n1 1 1.0\n";
  return m;
}

// Scordelis-Lo roof: R = 25, length 50 between rigid diaphragms, 40 degrees
// each side of the crown, t = 0.25, E = 4.32e8, nu = 0, self weight 90 per
// area. Axis along x, crown in the plane y = 0. The quarter (n x n, crown and
// mid-span symmetry) or the half (n x 2n, mid-span symmetry) model; returns
// the vertical deflection at mid-span of the free edge.
double scordelis_lo(int n, bool half, int& iterations) {
  const double R = 25.0, L = 50.0, phi = 40.0 * kPi / 180.0;
  ShellModel m = with_material(4.32e8, 0.0, 0.25);
  const Patch p{n, half ? 2 * n : n};
  p.build(m, [&](int i, int j) {
    const double a = (half ? -phi : 0.0) + phi * j / n;
    return std::array<double, 3>{0.5 * L * i / n, R * std::sin(a), R * std::cos(a)};
  });
  Cards c;
  for (int j = 0; j <= p.nj; ++j) {
    c.fix(p.node(0, j), "100011");  // mid-span symmetry
    c.fix(p.node(n, j), "011100");  // diaphragm
  }
  if (!half)
    for (int i = 0; i <= n; ++i) c.fix(p.node(i, 0), "010101");  // crown symmetry
  c.pressure = {0.0, 0.0, -90.0};
  c.apply(m);
  ShellRun r(m.file(), VERSHELL);
  EXPECT_EQ(r.status, 0) << r.listing();
  iterations = r.A.C.ITER;
  return r.u(p.node(0, p.nj), 3);
}

// The quarter roof converges at the first iteration of its linear run (the
// drilling springs carry their forces), equals the half model (1 %), and
// approaches the deep-shell reference 0.3024 from below as the mesh is
// refined: within 6 % at 16 x 16.
TEST(ShellBenchmarks, ScordelisLoRoof) {
  int it8 = 0, ith = 0, it16 = 0;
  const double w8 = scordelis_lo(8, false, it8);
  const double half = scordelis_lo(8, true, ith);
  const double w16 = scordelis_lo(16, false, it16);
  EXPECT_EQ(it8, 1);
  EXPECT_EQ(ith, 1);
  EXPECT_EQ(it16, 1);
  EXPECT_NEAR(w8, half, 0.01 * std::abs(half));
  EXPECT_NEAR(-w16, 0.3024, 0.06 * 0.3024);
  EXPECT_GT(-w16, -w8);
}

// Pinched cylinder with rigid diaphragms: R = 300, length 600, t = 3,
// E = 3e6, nu = 0.3, two opposite loads P = 1 at mid-length. Axis along x,
// loads along z at the top and bottom; i runs round the ring, j along the
// axis. The octant (n x n) or the whole ring over half the length (4n x n);
// returns the radial displacement under the load.
double pinched_cylinder(int n, bool whole, int& iterations) {
  const double R = 300.0, L = 600.0, P = 1.0;
  ShellModel m = with_material(3.0e6, 0.3, 3.0);
  const Patch p{whole ? 4 * n : n, n, whole};
  p.build(m, [&](int i, int j) {
    const double a = 0.5 * kPi * i / n;
    return std::array<double, 3>{0.5 * L * j / n, R * std::cos(a), R * std::sin(a)};
  });
  Cards c;
  for (int i = 0; i <= p.ni; ++i) {
    c.fix(p.node(i, 0), "100011");  // mid-length symmetry
    c.fix(p.node(i, n), "011100");  // diaphragm
  }
  const int top = p.node(n, 0);
  if (whole) {
    c.load(top, 3, -0.5 * P);
    c.load(p.node(3 * n, 0), 3, 0.5 * P);
  } else {
    for (int j = 0; j <= n; ++j) {
      c.fix(p.node(0, j), "001110");  // plane z = 0
      c.fix(p.node(n, j), "010101");  // plane y = 0
    }
    c.load(top, 3, -0.25 * P);
  }
  c.apply(m);
  ShellRun r(m.file(), VERSHELL);
  EXPECT_EQ(r.status, 0) << r.listing();
  iterations = r.A.C.ITER;
  return -r.u(top, 3);
}

// The octant converges at the first iteration and equals the whole ring
// (1 %); 16 x 16 and 32 x 32 lie within 5 % of 1.8248e-5, the deflection
// growing steadily with the mesh from 8 x 8.
TEST(ShellBenchmarks, PinchedCylinderWithDiaphragms) {
  int it8 = 0, itw = 0, it16 = 0, it32 = 0;
  const double u8 = pinched_cylinder(8, false, it8);
  const double whole = pinched_cylinder(8, true, itw);
  const double u16 = pinched_cylinder(16, false, it16);
  const double u32 = pinched_cylinder(32, false, it32);
  for (int it : {it8, itw, it16, it32}) EXPECT_EQ(it, 1);
  EXPECT_NEAR(u8, whole, 0.01 * whole);
  const double ref = 1.8248e-5;
  EXPECT_NEAR(u16, ref, 0.05 * ref);
  EXPECT_NEAR(u32, ref, 0.05 * ref);
  EXPECT_LT(u8, u16);
  EXPECT_LT(u16, u32);
}

// Pinched hemisphere: R = 10, t = 0.04, E = 6.825e7, nu = 0.3, four radial
// loads F = 2 on the equator, out at longitudes 0 and 180, in at 90 and 270.
// i runs along the longitude, j from the equator to the pole (one node).
// The quarter (n x n, symmetry planes y = 0 and x = 0, half loads) or the
// whole (4n x n); the pole is held (it lies on every symmetry plane).
struct Hemisphere {
  std::array<double, 4> radial{};  // at the loads, longitudes 0, 90, 180, 270
};

Hemisphere pinched_hemisphere(int n, bool whole, int ksolv) {
  const double R = 10.0, F = 2.0;
  ShellModel m = with_material(6.825e7, 0.3, 0.04);
  m.ksolv = ksolv;
  const int ni = whole ? 4 * n : n;
  const int cols = whole ? ni : ni + 1;
  auto node = [&](int i, int j) { return j == n ? n * cols + 1 : j * cols + (whole ? i % ni : i) + 1; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < cols; ++i) {
      const double lon = 0.5 * kPi * i / n, lat = 0.5 * kPi * j / n;
      m.nodes.push_back({R * std::cos(lat) * std::cos(lon), R * std::cos(lat) * std::sin(lon), R * std::sin(lat)});
    }
  m.nodes.push_back({0.0, 0.0, R});
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < ni; ++i) {
      if (j == n - 1) {
        m.elements.push_back({node(i, j), node(i + 1, j), node(i, n)});
        continue;
      }
      // The quarters of the whole are mirror images of the first one.
      if ((i / n) % 2 == 0) {
        m.elements.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
        m.elements.push_back({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
      } else {
        m.elements.push_back({node(i, j), node(i + 1, j), node(i, j + 1)});
        m.elements.push_back({node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)});
      }
    }
  Cards c;
  c.fix(node(0, n), "111111");
  const double share = whole ? F : 0.5 * F;
  c.load(node(0, 0), 1, share);
  c.load(node(n, 0), 2, -share);
  if (whole) {
    c.load(node(2 * n, 0), 1, -share);
    c.load(node(3 * n, 0), 2, share);
  } else {
    for (int j = 0; j < n; ++j) {
      c.fix(node(0, j), "010101");  // plane y = 0
      c.fix(node(n, j), "100011");  // plane x = 0
    }
  }
  c.apply(m);
  ShellRun r(m.file(), VERSHELL);
  EXPECT_EQ(r.status, 0) << r.listing();
  Hemisphere h;
  if (r.status != 0) return h;
  h.radial[0] = r.u(node(0, 0), 1);
  h.radial[1] = r.u(node(n, 0), 2);
  if (whole) {
    h.radial[2] = -r.u(node(2 * n, 0), 1);
    h.radial[3] = -r.u(node(3 * n, 0), 2);
  } else {
    h.radial[2] = h.radial[0];
    h.radial[3] = h.radial[1];
  }
  return h;
}

// Every solver (band Cholesky 4, LDLT 5, band LU 2, the sparse solver 6)
// gives the quarter and the whole hemisphere the same answer (1e-4); the
// whole model keeps its symmetry: its radial displacements at the four
// loads equal the quarter's (1 %), out at 0 and 180, in at 90 and 270.
// (The constant-strain membrane locks on this doubly curved shell, so the
// value itself lies far below the reference 0.0924.)
TEST(ShellBenchmarks, PinchedHemisphereIsSolverIndependentAndSymmetric) {
  const int n = 8;
  const Hemisphere quarter = pinched_hemisphere(n, false, 4);
  ASSERT_GT(quarter.radial[0], 0.0);
  ASSERT_LT(quarter.radial[1], 0.0);
  for (bool whole : {false, true})
    for (int ksolv : {4, 5, 2, 6}) {
      SCOPED_TRACE(std::string(whole ? "whole" : "quarter") + " KSOLV " + std::to_string(ksolv));
      const Hemisphere h = pinched_hemisphere(n, whole, ksolv);
      for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(h.radial[k], quarter.radial[k], (whole ? 1e-2 : 1e-4) * quarter.radial[0]) << k;
    }
}

// A square plate a = 10 in n x n squares of two triangles, D = 1 (h = 0.1
// unless given, nu = 0.3), under q = 0.01; `warp` lifts it out of its plane by
// z = warp a 4 (x/a - 1/2)(y/a - 1/2) (a saddle, no two elements coplanar).
// Edges hold u, v, w and the drilling rotation, clamped edges every rotation,
// simply supported ones the rotation along the edge.
struct PlateRun {
  double centre = 0.0;
  double rotation = 0.0;  // the largest rotation component of any node
};

PlateRun square_plate(int n, bool clamped, double warp, int ksolv, double h = 0.1) {
  const double a = 10.0, nu = 0.3, q = 0.01;
  ShellModel m = with_material(12.0 * (1 - nu * nu) / (h * h * h), nu, h);
  m.ksolv = ksolv;
  const Patch p{n, n};
  p.build(m, [&](int i, int j) {
    const double x = a * i / n, y = a * j / n;
    return std::array<double, 3>{x, y, warp * a * 4.0 * (x / a - 0.5) * (y / a - 0.5)};
  });
  Cards c;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const bool xe = i == 0 || i == n, ye = j == 0 || j == n;
      if (clamped && (xe || ye)) c.fix(p.node(i, j), "111111");
      if (clamped) continue;
      if (xe) c.fix(p.node(i, j), "111101");
      if (ye) c.fix(p.node(i, j), "111011");
    }
  c.pressure = {0.0, 0.0, -q};
  c.apply(m);
  ShellRun r(m.file(), VERSHELL);
  EXPECT_EQ(r.status, 0) << r.listing();
  PlateRun out;
  out.centre = -r.u(p.node(n / 2, n / 2), 3) * 1.0 / (q * a * a * a * a);
  for (int k = 1; k <= static_cast<int>(m.nodes.size()); ++k)
    for (int d = 4; d <= 6; ++d) out.rotation = std::max(out.rotation, std::abs(r.u(k, d)));
  return out;
}

// Timoshenko's clamped square plate: centre deflection 0.00126532 q a^4 / D,
// within 5 % at 8 x 8.
TEST(ShellBenchmarks, ClampedSquarePlate) {
  EXPECT_NEAR(square_plate(8, true, 0.0, 4).centre, 0.00126532, 0.05 * 0.00126532);
}

// Plates warped by 1e-4 and 1e-3 of their span run with every solver, deflect
// as the flat plate (0.5 %) and turn no node more than ten times as much.
// (h = 1: the rise of the warp stays a hundredth of the thickness, so the
// warped plate is still a plate and not a shallow shell.)
TEST(ShellBenchmarks, NearlyFlatPlatesRunWithEverySolver) {
  const PlateRun flat = square_plate(8, false, 0.0, 4, 1.0);
  for (double warp : {1e-4, 1e-3})
    for (int ksolv : {4, 5, 2, 6}) {
      SCOPED_TRACE("warp " + num(warp) + " KSOLV " + std::to_string(ksolv));
      const PlateRun w = square_plate(8, false, warp, ksolv, 1.0);
      EXPECT_NEAR(w.centre, flat.centre, 0.005 * flat.centre);
      EXPECT_LT(w.rotation, 10.0 * flat.rotation);
    }
}

// Morley's 30 degree skew plate, side L = 100, simply supported (w = 0 on the
// edges), q = 1, D = 1: centre deflection 0.408e-3 q L^4 / D.
double morley(int n) {
  const double L = 100.0, h = 0.1, nu = 0.3, q = 1e-6;
  ShellModel m = with_material(12.0 * (1 - nu * nu) / (h * h * h), nu, h);
  const Patch p{n, n};
  const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
  p.build(m, [&](int i, int j) {
    const double s = L * i / n, t = L * j / n;
    return std::array<double, 3>{s + t * c30, t * s30, 0.0};
  });
  Cards c;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      if (i == 0 || i == n || j == 0 || j == n) c.fix(p.node(i, j), "111001");
  c.pressure = {0.0, 0.0, -q};
  c.apply(m);
  ShellRun r(m.file(), VERSHELL);
  EXPECT_EQ(r.status, 0) << r.listing();
  return -r.u(p.node(n / 2, n / 2), 3) / (q * L * L * L * L);
}

TEST(ShellBenchmarks, MorleySkewPlate) {
  const double ref = 0.408e-3;
  EXPECT_NEAR(morley(32), ref, 0.03 * ref);
}

}  // namespace
}  // namespace tavro::cases
