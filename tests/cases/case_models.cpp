/*
 * Builds finite element models in memory and turns them into the text of a solver data file. The
 * mesh builders return a Model holding nodes and elements; the caller, or pulled_steel_plate, adds
 * materials and intervals, and data_file then writes the whole as one string. Nothing is stored
 * between calls. Text order is the contract: counts and flags go out ahead of the blocks they
 * announce, so the two must change together. Node and element numbers start at 1 while the vectors
 * start at 0, and the load builders rely on the numbering of the mesh builders.
 */
#include "case_models.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tavro::cases {

namespace {

// Numbers written with every digit a double holds.
std::string num(double v) {
  std::ostringstream s;
  // With 15 significant digits 0.1 prints as 0.1; 17 would print 0.10000000000000001.
  s.precision(15);
  s << v;
  return s.str();
}

template <typename Container>
std::string join(const Container& v) {
  using T = typename Container::value_type;
  std::string s;
  for (const T& x : v) {
    if (!s.empty()) s += ' ';
    if constexpr (std::is_same_v<T, double>) s += num(x);
    else s += std::to_string(x);
  }
  return s;
}

// One elastic material. The cards define every material as orthotropic: an
// isotropic one repeats its modulus and Poisson coefficient; the mapping
// factors are 1.
void material(std::ostringstream& d, const Model& m, int number, const Material& mat) {
  const std::string E1 = num(mat.E[0]), E2 = num(mat.E[1]), E3 = num(mat.E[2]), nu = num(mat.nu);
  // The shear modulus of the pair i, j: E / (2 (1 + nu)) when the moduli agree.
  auto G = [&](int i, int j) {
    // For E = 200000 on both axes and nu = 0.3 this is 1 / (2 * 1.3 / 200000) = 76923.08, the
    // isotropic shear modulus. Unequal moduli each contribute their own term.
    return num(1.0 / ((1.0 + mat.nu) / mat.E[static_cast<std::size_t>(i)] +
                      (1.0 + mat.nu) / mat.E[static_cast<std::size_t>(j)]));
  };
  // Property k: the material's own value when it gives one, else `dflt`.
  auto v = [&](int k, const std::string& dflt) {
    // An entry of props takes effect only if its index passes through v or run. Index 36, for one,
    // is written straight from nu, so an entry for it changes nothing.
    const auto it = mat.props.find(k);
    return it == mat.props.end() ? dflt : num(it->second);
  };
  auto run = [&](std::initializer_list<int> ks) {
    std::string t;
    for (int k : ks) t += (t.empty() ? "" : " ") + v(k, "0");
    return t;
  };
  d << "ELASTIC\n" << number << "\n" << mat.codes << "\n";
  // 1..29: E, nu, thickness, density, angles 0, yield stress, hardening
  // curves of type 1.
  d << v(1, E1) << ' ' << v(2, nu) << ' ' << v(3, num(m.thickness)) << ' ' << v(4, num(mat.density))
    << ' ' << run({5, 6}) << ' ' << v(7, "1.0e6") << ' ' << v(8, "1") << ' '
    << run({9, 10, 11, 12, 13}) << ' ' << v(14, "1");
  for (int k = 15; k <= 29; ++k) d << ' ' << v(k, "0");
  d << '\n';
  if (m.three_d()) {
    d << run({30, 31, 51, 52, 53, 54, 93, 94, 95, 96, 97, 98, 99, 100}) << '\n';
    // The order here is positional, and the trailing note gives the index of each value: E2 lands
    // on 37, E3 on 40, and the three shear moduli on 43, 68 and 69.
    d << run({32, 33, 34}) << ' ' << nu << ' ' << E2 << ' ' << nu << ' ' << nu << ' ' << E3 << ' ' << nu << ' '
      << nu << ' ' << G(0, 1) << ' ' << G(0, 2) << ' ' << G(1, 2) << '\n';  // 32..34 36..43 68 69
    // The second angle comes first because this card starts at index 44 and goes on with 72 and
    // 73. The 2D card puts the first angle at 44 instead.
    d << num(mat.angles[1]) << ' ' << num(mat.angles[0]) << ' ' << num(mat.angles[2])
      << " 0 0 0 0 0 0 1 1 1 1 1 1\n";                                       // 44 72 73 74..79 45..48 70 71
    d << run({49, 50}) << '\n';                                               // 49 50
  } else {
    d << run({30, 31, 51, 52, 53, 54}) << '\n';
    d << run({32, 33, 34}) << '\n';                                         // 32..34
    d << nu << ' ' << E2 << ' ' << nu << ' ' << nu << ' ' << E3 << ' ' << nu << ' ' << nu << ' '
      << G(0, 1) << ' ' << num(mat.angles[0]) << " 1 1 1 1 " << run({49, 50})
    << '\n';                                                                   // 36..50
  }
  d << "0 0 0 0 0 0 0 0 0 " << num(mat.reference_temperature) << '\n';  // 55..64
  // 65, 66, 67: the point counts of the modulus, Poisson and strength
  // curves; the 3D cards then give the points.
  d << mat.modulus_curve.size() << '\n';
  if (m.three_d())
    for (const auto& [t, e] : mat.modulus_curve) d << num(t) << ' ' << num(e) << '\n';
  d << "0\n0\n";
}

std::vector<Material> materials(const Model& m) {
  // data_file calls this for the count on the size card and again for the material cards, so the
  // fallback lives in one place and both agree. Once materials are given, the model's own E and nu
  // are not used.
  return m.materials.empty() ? std::vector<Material>{isotropic(m.E, m.nu)} : m.materials;
}

std::vector<Layer> layers(const Model& m) {
  return m.layers.empty() ? std::vector<Layer>{Layer{"P", 1.0, {}, {{1, 1.0}}}} : m.layers;
}

// The composite cards: 2D one card of pairs, 3D a card per layer and its
// components.
void composite(std::ostringstream& d, const Model& m) {
  const std::vector<Layer> all = layers(m);
  auto pairs = [&](const Layer& l) {
    // Each pair brings its own leading space. The 3D card uses that space to part the count from
    // the pairs, giving "1 1 1" for one full component of material 1; the 2D card starts with the
    // pairs and cuts it off. That cut needs at least one component, since substr(1) throws on an
    // empty string.
    std::string s;
    for (const Component& c : l.components) s += ' ' + std::to_string(c.material) + ' ' + num(c.fraction);
    return s;
  };
  if (!m.three_d()) {
    d << "1 P " << all.front().components.size() << '\n' << pairs(all.front()).substr(1) << '\n';
    return;
  }
  d << "1 " << all.size() << '\n';
  for (const Layer& l : all) {
    d << l.word << ' ' << num(l.fraction) << ' ' << join(l.angles) << '\n';
    d << l.components.size() << pairs(l) << '\n';
  }
}

void interval(std::ostringstream& d, const Model& m, const Interval& v) {
  const int npoin = static_cast<int>(m.coords.size());
  d << v.title << '\n';
  d << v.active.size() << ' ' << join(v.active) << '\n';  // the active construction steps
  // The 0 or 1 flags tell which of the point, gravity and side blocks follow. Each is derived from
  // the same emptiness test that later guards its block.
  d << v.kbcon << ' ' << v.nincl << ' ' << (v.points.empty() ? 0 : 1) << ' ' << (v.gravity.empty() ? 0 : 1)
    << ' ' << (v.sides.empty() ? 0 : 1) << ' ' << v.idina << ' ' << v.inert << " 0 0 0";
  if (m.three_d()) d << ' ' << num(v.temperature);
  d << '\n';
  if (!v.points.empty()) {
    // The point loads close with a card for the highest node. With 27 nodes and one load on node
    // 14, a zero card for node 27 is added. The flag keeps the result for the final load alone, so
    // a load on the highest node belongs at the end of the list.
    bool last = false;
    for (const PointLoad& p : v.points) {
      d << p.node << '\n' << join(p.components) << '\n';
      last = p.node == npoin;
    }
    if (!last) d << npoin << '\n' << (m.three_d() ? "0 0 0" : "0 0") << '\n';
  }
  if (!v.gravity.empty()) d << join(v.gravity) << "\n1 1\n";  // weight on construction step 1
  if (!v.sides.empty()) {
    d << v.sides.size() << '\n';
    for (const SideLoad& s : v.sides)
      d << s.element << '\n' << join(s.nodes) << '\n' << join(s.values) << '\n';
  }
  if (m.three_d()) d << "END OF LOADS\n";
  else d << "THERMAL\n";  // the thermal block: a line, no thermal loads
  d << v.fixities.size() << " 0\n";
  // The code is an integer and prints without leading zeros: a restraint on z alone is 1, on y and
  // z 11. Writing it as 011 in C++ would make it octal, that is 9.
  for (const Fixity& f : v.fixities) d << f.node << ' ' << f.code << ' ' << join(f.values) << '\n';
  d << "0\n0\n";  // no thermal restraints, no convection faces
  for (const IncrementCard& c : v.increments) {
    // Output: the listing with displacements, reactions and point tables;
    // GiD results with displacements, stresses and strains.
    d << c.count << ' ' << num(c.factor) << ' ' << num(c.dtime) << ' ' << num(c.toler) << ' '
      << c.miter << ' ' << c.noutp1 << " 3 0 0 " << c.kresl << " 0 0 0 0";
    if (m.three_d())
      d << ' ' << c.iexpo << " 1 1 1 0 /\n";
    else
      d << " 4 /\n";
  }
}

}  // namespace

std::string data_file(const Model& m) {
  std::ostringstream d;
  const int npoin = static_cast<int>(m.coords.size());
  const int nelem = static_cast<int>(m.elements.size());
  // A count given by the caller, zero included, replaces the announced number only; the loop at
  // the end still writes every interval in the model.
  const int nload = m.nload >= 0 ? m.nload : static_cast<int>(m.intervals.size());
  d << m.word << "\n1 " << m.large << " 0 0 0\n" << m.restart << '\n' << m.title << '\n';
  const std::size_t nlay = layers(m).size();
  // Takes the element number from 1. When steps are given there must be one per element, as at()
  // throws on a shorter list.
  auto step = [&](int e) { return m.steps.empty() ? 1 : m.steps.at(static_cast<std::size_t>(e - 1)); };
  // The highest construction step in use goes on the size card, so it has to be found before the
  // element cards are written.
  int nfase = 1;
  for (int e = 1; e <= nelem; ++e) nfase = std::max(nfase, step(e));
  d << npoin << ' ' << nelem << " 1 " << nlay << ' ' << materials(m).size() << ' ' << nfase << ' '
    << m.nincm << ' ' << m.imass << ' ' << m.ksolv << ' ' << m.irenum << " 0 " << m.icoup << " 0 "
    << m.ifreq << '\n';
  if (m.ksolv == 3) d << "60 2000 0 0\n";
  // Elements: number, composite 1, no second material, fraction 1, type,
  // construction step, nodes, points per direction, Gauss-Legendre.
  for (int e = 1; e <= nelem; ++e) {
    d << e << " 1 0 1.0 " << m.ntype << ' ' << step(e) << ' ' << m.nnode << ' ' << m.ngaus << " 1 "
      << join(m.elements[static_cast<std::size_t>(e - 1)]);
    if (m.three_d()) d << ' ' << join(m.element_angles);
    d << '\n';
  }
  composite(d, m);
  for (int n = 1; n <= npoin; ++n) {
    const Point& p = m.coords[static_cast<std::size_t>(n - 1)];
    d << n << ' ' << num(p[0]) << ' ' << num(p[1]);
    if (m.three_d()) d << ' ' << num(p[2]);
    d << '\n';
  }
  const std::vector<Material> all = materials(m);
  for (std::size_t k = 0; k < all.size(); ++k) material(d, m, static_cast<int>(k) + 1, all[k]);
  // Pads the count to five columns, right-aligned: 7 gets four spaces, 12 gets three. The
  // subtraction is unsigned, so the count may have at most five digits.
  d << "END\nCURV," << std::string(4 - std::to_string(m.curves.size()).size() + 1, ' ')
    << m.curves.size() << '\n';
  for (const Curve& c : m.curves)
    d << c.name << '\n' << c.x_axis << '\n' << c.x_items << '\n' << c.y_axis << '\n' << c.y_items << '\n';
  if (m.ifreq == 1 && m.three_d()) d << m.frequency << '\n';
  d << nload << '\n';
  for (const Interval& v : m.intervals) interval(d, m, v);
  return d.str();
}

Material isotropic(double E, double nu, double density) {
  Material m;
  m.E = {E, E, E};
  m.nu = nu;
  m.density = density;
  return m;
}

// On a 2 x 2 x 2 block, (1, 2, 1) gives 1 + 1 + 3 * (2 + 3 * 1) = 17 and the far corner gives 27.
// The formula must match the order in which hexahedral_block appends its nodes.
int block_node(int nx, int ny, int i, int j, int k) {
  return 1 + i + (nx + 1) * (j + (ny + 1) * k);
}

Model hexahedral_block(double a, double b, double c, int nx, int ny, int nz,
                       const std::function<Point(const Point&)>& move) {
  Model m;
  m.word = "MEC3D";
  m.ntype = 6;
  m.nnode = 8;
  m.ngaus = 2;
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        // The double comes first in each product because i / nx alone would be an integer
        // division. Each count must be at least 1, otherwise this is 0 / 0.
        const Point p{a * i / nx, b * j / ny, c * k / nz};
        m.coords.push_back(move ? move(p) : p);
      }
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        auto n = [&](int di, int dj, int dk) { return block_node(nx, ny, i + di, j + dj, k + dk); };
        // The lower face goes round first, then the upper one in the same sense. The first element
        // of a 2 x 2 x 2 block is 1 2 5 4 10 11 14 13. A move that mirrors the block would turn
        // the elements inside out.
        m.elements.push_back({n(0, 0, 0), n(1, 0, 0), n(1, 1, 0), n(0, 1, 0), n(0, 0, 1),
                              n(1, 0, 1), n(1, 1, 1), n(0, 1, 1)});
      }
  return m;
}

// Bends a unit square block into the plate: its x becomes the fraction of the way from hole to
// outer side, its y the fraction of a right angle. An even nt puts nodes on the diagonal, and so
// on the plate's corner.
Model quarter_plate_with_hole(double L, double a, double t, int nr, int nt) {
  const double pi = std::acos(-1.0);
  return hexahedral_block(1, 1, t, nr, nt, 1, [&](const Point& p) {
    const double th = p[1] * pi / 2, c = std::cos(th), s = std::sin(th);
    // Up to 45 degrees the ray meets x = L, beyond that y = L. The split also avoids dividing by a
    // sine of 0 or a cosine near 0. For L = 3 the distance is 3 at 0 degrees and 4.243 at 45.
    const double far = th <= pi / 4 + 1e-12 ? L / c : L / s;  // the square's side
    const double r = a + p[0] * (far - a);
    return Point{r * c, r * s, p[2]};
  });
}

std::vector<int> pull_quarter_plate(const Model& m, double L, double u, Interval& v) {
  std::vector<int> pulled;
  for (std::size_t k = 0; k < m.coords.size(); ++k) {
    const Point& p = m.coords[k];
    // The tolerance is needed because the cosine of a rounded right angle is about 6e-17, not 0.
    const bool x0 = std::fabs(p[0]) < 1e-9, y0 = std::fabs(p[1]) < 1e-9, z0 = p[2] < 1e-9;
    const bool end = std::fabs(p[0] - L) < 1e-9;
    // A node on x = L, y = 0 and z = 0 gets 111, one on x = 0 alone 100. The pulled side is
    // restrained in x as well, since its displacement is prescribed through the first value.
    const int code = 100 * (x0 || end) + 10 * y0 + z0;
    if (code == 0) continue;
    v.fixities.push_back({static_cast<int>(k) + 1, code, {end ? u : 0.0, 0.0, 0.0}});
    if (end) pulled.push_back(static_cast<int>(k) + 1);
  }
  return pulled;
}

PulledPlate pulled_steel_plate(const std::string& codes, int n, double strain, double toler,
                               const std::map<int, double>& props) {
  const double L = 3.0;
  // The mesh has 40 nodes, and the pulled ones come out as 4, 8, 12, 24, 28 and 32.
  PulledPlate out{quarter_plate_with_hole(L, 1.0, 0.2, 3, 4), {}};
  Model& m = out.model;
  Material steel = isotropic(200000.0, 0.3);
  steel.codes = codes;
  steel.props = {{7, 250.0}, {8, 1}, {9, 1}, {10, 1}, {20, 1}, {11, 20000.0}, {12, 1}};
  // Runs after the defaults so that the caller's entries win; an index not listed above is added.
  for (const auto& [k, x] : props) steel.props[k] = x;
  m.materials = {steel};
  m.nincm = n;
  Interval v;
  v.nincl = n;
  IncrementCard card;
  card.count = n;
  // The n steps add up to a factor of 1, the full displacement. With n = 10 and strain 0.01, the
  // side moves 0.03 in steps of 0.003. n must not be 0.
  card.factor = 1.0 / n;
  card.kresl = 2;
  card.miter = 30;
  card.toler = toler;
  v.increments = {card};
  // Has to come before the interval is copied into the model, or the copy would lack the fixities.
  out.pulled = pull_quarter_plate(m, L, strain * L, v);
  m.intervals = {v};
  return out;
}

int strip_node(int nx, int i, int j) {
  // Even rows hold corners and mid-sides, odd rows only the mid-sides of vertical edges. For nx =
  // 2 the rows have 5 and 3 nodes, so (2, 1) is 5 + 2 / 2 + 1 = 7. On an odd row i must be even:
  // (3, 1) would also return 7.
  const int even = 2 * nx + 1, odd = nx + 1;
  const int before = (j / 2) * (even + odd) + (j % 2 == 1 ? even : 0);
  return before + (j % 2 == 0 ? i + 1 : i / 2 + 1);
}

Model quadrilateral_strip(double x0, double a, double b, int nx, int ny, int ntype,
                          const std::function<Point(const Point&)>& move) {
  Model m;
  m.word = "MEC2D";
  m.ntype = ntype;
  m.nnode = 8;
  m.ngaus = 3;
  for (int j = 0; j <= 2 * ny; ++j)
    for (int i = 0; i <= 2 * nx; i += (j % 2 == 0 ? 1 : 2)) {
      const Point p{x0 + a * i / (2.0 * nx), b * j / (2.0 * ny), 0.0};
      m.coords.push_back(move ? move(p) : p);
    }
  for (int ey = 0; ey < ny; ++ey)
    for (int ex = 0; ex < nx; ++ex) {
      const int i = 2 * ex, j = 2 * ey;
      // For nx = 2 the first element becomes 1 2 3 7 11 10 9 6, which holds as long as the loop
      // above appends nodes in the order strip_node counts them.
      auto n = [&](int di, int dj) { return strip_node(nx, i + di, j + dj); };
      // Anticlockwise from the lower left corner, mid-side nodes between.
      m.elements.push_back({n(0, 0), n(1, 0), n(2, 0), n(2, 1), n(2, 2), n(1, 2), n(0, 2), n(0, 1)});
    }
  return m;
}

std::vector<SideLoad> block_top_loads(const std::array<double, 3>& t) {
  std::vector<SideLoad> sides;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      // Element 5 gets the face 19 20 23 22, the same sequence as the last four nodes of its
      // hexahedron.
      SideLoad s{5 + i + 2 * j,
                 {block_node(2, 2, i, j, 2), block_node(2, 2, i + 1, j, 2),
                  block_node(2, 2, i + 1, j + 1, 2), block_node(2, 2, i, j + 1, 2)},
                 {}};
      for (int k = 0; k < 4; ++k) s.values.insert(s.values.end(), t.begin(), t.end());
      sides.push_back(s);
    }
  return sides;
}

std::vector<SideLoad> strip_top_loads(double normal, double tangential) {
  std::vector<SideLoad> sides;
  for (int ex = 0; ex < 2; ++ex) {
    SideLoad s{3 + ex, {}, {}};
    // Runs right to left to keep the anticlockwise order of the element: 19 18 17 for element 3,
    // then 21 20 19 for element 4. Node 19 is listed under both.
    for (int i = 2; i >= 0; --i) {
      s.nodes.push_back(strip_node(2, 2 * ex + i, 4));
      s.values.insert(s.values.end(), {normal, tangential});
    }
    sides.push_back(s);
  }
  return sides;
}

}  // namespace tavro::cases
