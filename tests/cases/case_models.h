// Small linear elastic models of the 2D and 3D solid families written as
// data files, for the end-to-end cases.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tavro::cases {

using Point = std::array<double, 3>;

struct Fixity {
  int node;
  int code;  // one digit per degree of freedom, 1 restrained
  std::vector<double> values;
};

struct PointLoad {
  int node;
  std::vector<double> components;
};

// A loaded side (2D: normal and tangential pressure per node) or face (3D:
// x, y, z load per unit area per node).
struct SideLoad {
  int element;
  std::vector<int> nodes;
  std::vector<double> values;  // per node, its components in turn
};

struct IncrementCard {
  int count = 1;         // increments this card serves
  double factor = 1.0;   // load-factor increment
  double toler = 1.0e-6;  // per cent
  int miter = 5;
  int kresl = 1;
  int noutp1 = 0;  // 1: results after every iteration
  double dtime = 0.0;  // time step (a dynamic interval: the record's)
  int iexpo = 0;       // 3D: 1 exports the secant matrices (with IFREQ = 1)
};

struct Interval {
  std::string title = "LOADS";
  // Self-weight of the elements of construction step 1: 2D "angle g" (0 pulls
  // along -y), 3D "FI THETA HI g" (gravity (0, 0, -g) turned by the angles);
  // empty: none.
  std::vector<double> gravity;
  double temperature = 0.0;  // 3D: the temperature of the interval
  int nincl = 1;
  int kbcon = 0;  // 0: a changed load replaces the previous interval's
  std::vector<int> active{1};  // the construction steps switched on
  int idina = 0;  // 1: dynamic (its record in the ".din" file)
  int inert = 0;  // 1: inertia and Newmark integration in a dynamic interval
  std::vector<PointLoad> points;
  std::vector<SideLoad> sides;
  std::vector<Fixity> fixities;
  std::vector<IncrementCard> increments;
};

// An output curve: its name and two axes, each a key word ("X-DISPL") and
// its items ("27 3 1").
struct Curve {
  std::string name, x_axis, x_items, y_axis, y_items;
};

// A simple elastic material: moduli along its own axes x, y, z, one Poisson
// coefficient for every pair, the shear moduli that make an isotropic
// material of equal moduli, a density and the Euler angles of its axes
// (phi about z, theta about x, psi about z; 2D takes phi alone, in-plane).
// 3D also: the reference temperature and the modulus against temperature
// (points "temperature modulus"; empty: no curve).
struct Material {
  std::array<double, 3> E{1000.0, 1000.0, 1000.0};
  double nu = 0.25;
  double density = 0.0;
  std::array<double, 3> angles{};
  double reference_temperature = 0.0;
  std::vector<std::array<double, 2>> modulus_curve;
  // The code card (criterion, potential, law, flow, hardening, tangent) and
  // properties given by index (damage data: 30, 31, 51..54, ...), which
  // replace the values the fields above would write.
  std::string codes = "1 1 0 1 1 1";
  std::map<int, double> props;
};
Material isotropic(double E, double nu, double density = 0.0);

// A layer of the composite: its mixing word, volume fraction, Euler angles
// (3D) and components (material number, volume fraction in the layer).
struct Component {
  int material;
  double fraction;
};
struct Layer {
  std::string word = "P";
  double fraction = 1.0;
  std::array<double, 3> angles{};
  std::vector<Component> components;
};

struct Model {
  std::string word;  // "MEC2D" or "MEC3D"
  std::string restart = "START1";
  std::string title = "CASE";
  int ntype = 6;     // 3 plane stress, 4 plane strain, 5 axisymmetric, 6 3D solid
  int nnode = 8, ngaus = 2;
  std::vector<Point> coords;
  std::vector<std::vector<int>> elements;
  double E = 1000.0, nu = 0.25, thickness = 1.0;
  // The materials; empty: one isotropic material of E and nu.
  std::vector<Material> materials;
  // The layers of the one composite every element uses (2D: the components
  // of the first layer); empty: material 1 alone.
  std::vector<Layer> layers;
  std::array<double, 3> element_angles{};  // 3D: the Euler angles of every element
  std::vector<int> steps;  // construction step of each element (empty: step 1 for all)
  int large = 0;           // LARGE of the option card: 0 small strain, 1 finite strain
  int icoup = 1;           // ICOUP of the size card: 2 a coupled problem
  int ksolv = 4, irenum = 0, nincm = 10;
  int imass = 0;  // 2D: 1 holds the element mass matrices through a dynamic interval
  int ifreq = 0;  // 3D: 1 writes the frequency export (frequency card `frequency`)
  std::string frequency = "1 0.5 2 3";
  std::vector<Interval> intervals;
  std::vector<Curve> curves;
  int nload = -1;  // intervals announced (-1: as many as given)
  bool three_d() const { return word == "MEC3D" || word == "ACOP3D"; }
};

// The data file of a model.
std::string data_file(const Model& m);

// --- Meshes

// A block [0,a] x [0,b] x [0,c] of nx x ny x nz 8-node hexahedra (nodes
// numbered x fastest, then y, then z); `move` may shift each node.
Model hexahedral_block(double a, double b, double c, int nx, int ny, int nz,
                       const std::function<Point(const Point&)>& move = {});
// Node number of grid point (i, j, k) of such a block.
int block_node(int nx, int ny, int i, int j, int k);

// A quarter of a square plate of half side L with a central hole of radius
// a, thickness t: nr x nt 8-node hexahedra (radial x angular, one through
// the thickness). `pull` adds to the interval the symmetry planes x = 0,
// y = 0 and z = 0 and the side x = L moved by u along x; it returns the
// nodes of that side.
Model quarter_plate_with_hole(double L, double a, double t, int nr, int nt);
std::vector<int> pull_quarter_plate(const Model& m, double L, double u, Interval& v);

// That plate (L = 3, a = 1, t = 0.2, 3 x 4 hexahedra) of steel (E 200000,
// nu 0.3) hardening linearly from sigma_y 250 with Et 20000 under the law
// `codes`, `props` replacing any of its properties; its side x = 3 pulled by
// the fraction `strain` of its length in n equal increments of Newton
// iterations (at most 30 each, tolerance `toler` per cent). `pulled` holds
// the nodes of that side.
struct PulledPlate {
  Model model;
  std::vector<int> pulled;
};
PulledPlate pulled_steel_plate(const std::string& codes, int n, double strain, double toler,
                               const std::map<int, double>& props = {});

// A rectangle [x0, x0 + a] x [0, b] of nx x ny 8-node quadrilaterals
// (corner and mid-side nodes numbered row by row), `ntype` 3, 4 or 5.
Model quadrilateral_strip(double x0, double a, double b, int nx, int ny, int ntype,
                          const std::function<Point(const Point&)>& move = {});
// Node at grid position (i, j) of such a strip, 0 <= i <= 2 nx, 0 <= j <= 2 ny
// (mid-side positions included; the element centres are not nodes).
int strip_node(int nx, int i, int j);

// --- Loads

// The top face (z = c) of a 2 x 2 x 2 block, elements 5 to 8, every node
// loaded by t (x, y, z per unit area).
std::vector<SideLoad> block_top_loads(const std::array<double, 3>& t);
// The top edge (y = b) of a 2 x 2 strip, elements 3 and 4, every node
// loaded by the normal and tangential pressures.
std::vector<SideLoad> strip_top_loads(double normal, double tangential);

}  // namespace tavro::cases
