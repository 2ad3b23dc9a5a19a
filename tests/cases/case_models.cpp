#include "case_models.h"

#include <sstream>

namespace tavro::cases {

namespace {

// Numbers written with every digit a double holds.
std::string num(double v) {
  std::ostringstream s;
  s.precision(15);
  s << v;
  return s.str();
}

template <typename T>
std::string join(const std::vector<T>& v) {
  std::string s;
  for (const T& x : v) {
    if (!s.empty()) s += ' ';
    if constexpr (std::is_same_v<T, double>) s += num(x);
    else s += std::to_string(x);
  }
  return s;
}

// One isotropic elastic material: the orthotropic constants repeat E and
// nu, the shear moduli are E / (2 (1 + nu)), the mapping factors 1.
void material(std::ostringstream& d, const Model& m) {
  const std::string E = num(m.E), nu = num(m.nu), G = num(m.E / (2.0 * (1.0 + m.nu)));
  d << "ELASTIC\n1\n1 1 0 1 1 1\n";
  // 1..29: E, nu, thickness, density 0, angles 0, yield stress, hardening
  // curves of type 1.
  d << E << ' ' << nu << ' ' << num(m.thickness) << " 0 0 0 1.0e6 1 0 0 0 0 0 1";
  for (int k = 15; k <= 29; ++k) d << " 0";
  d << '\n';
  if (m.three_d()) {
    d << "0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";                                    // 30 31 51..54 93..100
    d << "0 0 0 " << nu << ' ' << E << ' ' << nu << ' ' << nu << ' ' << E << ' ' << nu << ' '
      << nu << ' ' << G << ' ' << G << ' ' << G << '\n';                      // 32..34 36..43 68 69
    d << "0 0 0 0 0 0 0 0 0 1 1 1 1 1 1\n";                                   // 44 72 73 74..79 45..48 70 71
    d << "0 0\n";                                                             // 49 50
  } else {
    d << "0 0 0 0 0 0\n";                                                     // 30 31 51..54
    d << "0 0 0\n";                                                           // 32..34
    d << nu << ' ' << E << ' ' << nu << ' ' << nu << ' ' << E << ' ' << nu << ' ' << nu << ' '
      << G << " 0 1 1 1 1 0 0\n";                                             // 36..50
  }
  d << "0 0 0 0 0 0 0 0 0 0\n";  // 55..64
  d << "0\n0\n0\n";              // no temperature tables
}

void interval(std::ostringstream& d, const Model& m, const Interval& v) {
  const int npoin = static_cast<int>(m.coords.size());
  d << v.title << '\n';
  d << "1 1\n";  // construction step 1 active
  d << v.kbcon << ' ' << v.nincl << ' ' << (v.points.empty() ? 0 : 1) << " 0 "
    << (v.sides.empty() ? 0 : 1) << ' ' << v.idina << " 0 0 0 0" << (m.three_d() ? " 0" : "") << '\n';
  if (!v.points.empty()) {
    bool last = false;
    for (const PointLoad& p : v.points) {
      d << p.node << '\n' << join(p.components) << '\n';
      last = p.node == npoin;
    }
    if (!last) d << npoin << '\n' << (m.three_d() ? "0 0 0" : "0 0") << '\n';
  }
  if (!v.sides.empty()) {
    d << v.sides.size() << '\n';
    for (const SideLoad& s : v.sides)
      d << s.element << '\n' << join(s.nodes) << '\n' << join(s.values) << '\n';
  }
  if (m.three_d()) d << "END OF LOADS\n";
  else d << "THERMAL\n";  // the thermal block: a line, no thermal loads
  d << v.fixities.size() << " 0\n";
  for (const Fixity& f : v.fixities) d << f.node << ' ' << f.code << ' ' << join(f.values) << '\n';
  d << "0\n0\n";  // no thermal restraints, no convection faces
  for (const IncrementCard& c : v.increments) {
    // Output: the listing with displacements, reactions and point tables;
    // GiD results with displacements, stresses and strains.
    d << c.count << ' ' << num(c.factor) << " 0 " << num(c.toler) << ' ' << c.miter << ' '
      << c.noutp1 << " 3 0 0 " << c.kresl << " 0 0 0 0";
    d << (m.three_d() ? " 0 1 1 1 0 /" : " 4 /") << '\n';
  }
}

}  // namespace

std::string data_file(const Model& m) {
  std::ostringstream d;
  const int npoin = static_cast<int>(m.coords.size());
  const int nelem = static_cast<int>(m.elements.size());
  const int nload = m.nload >= 0 ? m.nload : static_cast<int>(m.intervals.size());
  d << m.word << "\n1 0 0 0 0\n" << m.restart << '\n' << m.title << '\n';
  d << npoin << ' ' << nelem << " 1 1 1 1 " << m.nincm << " 0 " << m.ksolv << ' ' << m.irenum
    << " 0 1 0 0\n";
  if (m.ksolv == 3) d << "60 2000 0 0\n";
  // Elements: number, composite 1, no second material, fraction 1, type,
  // construction step 1, nodes, points per direction, Gauss-Legendre.
  for (int e = 1; e <= nelem; ++e) {
    d << e << " 1 0 1.0 " << m.ntype << " 1 " << m.nnode << ' ' << m.ngaus << " 1 "
      << join(m.elements[static_cast<std::size_t>(e - 1)]) << (m.three_d() ? " 0 0 0" : "")
      << '\n';
  }
  if (m.three_d()) d << "1 1\nP 1.0 0 0 0\n1 1 1.0\n";
  else d << "1 P 1\n1 1.0\n";
  for (int n = 1; n <= npoin; ++n) {
    const Point& p = m.coords[static_cast<std::size_t>(n - 1)];
    d << n << ' ' << num(p[0]) << ' ' << num(p[1]);
    if (m.three_d()) d << ' ' << num(p[2]);
    d << '\n';
  }
  material(d, m);
  d << "END\nCURV," << std::string(4 - std::to_string(m.curves.size()).size() + 1, ' ')
    << m.curves.size() << '\n';
  for (const Curve& c : m.curves)
    d << c.name << '\n' << c.x_axis << '\n' << c.x_items << '\n' << c.y_axis << '\n' << c.y_items << '\n';
  d << nload << '\n';
  for (const Interval& v : m.intervals) interval(d, m, v);
  return d.str();
}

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
        const Point p{a * i / nx, b * j / ny, c * k / nz};
        m.coords.push_back(move ? move(p) : p);
      }
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        auto n = [&](int di, int dj, int dk) { return block_node(nx, ny, i + di, j + dj, k + dk); };
        m.elements.push_back({n(0, 0, 0), n(1, 0, 0), n(1, 1, 0), n(0, 1, 0), n(0, 0, 1),
                              n(1, 0, 1), n(1, 1, 1), n(0, 1, 1)});
      }
  return m;
}

int strip_node(int nx, int i, int j) {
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
      auto n = [&](int di, int dj) { return strip_node(nx, i + di, j + dj); };
      // Anticlockwise from the lower left corner, mid-side nodes between.
      m.elements.push_back({n(0, 0), n(1, 0), n(2, 0), n(2, 1), n(2, 2), n(1, 2), n(0, 2), n(0, 1)});
    }
  return m;
}

}  // namespace tavro::cases
