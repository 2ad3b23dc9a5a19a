// Arc-length control end to end in every family: the load factor the
// constraint picks must carry the whole load with it, the part on the
// supported freedoms included, so that the reactions balance the factor's
// load. Each model is loaded on supported nodes too, and run in this process
// so that the reactions and the factor are read to full precision.
//
// References: equilibrium (the reactions of every direction add up to minus
// the factor times the applied load, known in the test) and, for the
// linear models, proportionality (each reaction equals the factor times the
// reaction of the same model under the load of factor 1, without arc
// length).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/analysis.h"
#include "case_models.h"
#include "run/start.h"
#include "setup/beam_database.h"
#include "setup/node_records.h"
#include "shell_model.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

using test::num;

// The arc-length items of the increment card and the pairs of the ".arc"
// file (types 5 and 6).
struct Arc {
  int karcl = 0;
  double arcln = 0.0;
  int nodar = 0, idofa = 0;
  std::vector<std::array<int, 2>> pairs;
};

// A model of one family written as a data file whose last line is the
// increment card, which `card` rewrites.
struct FamilyModel {
  Family family = Family::Solid3D;
  std::string data;
  std::string side_name, side_text;  // a companion file (the beam section)
  std::array<double, 3> load{};  // total applied force per direction
  int increments = 3;
  double dfact = 1.0;
  double toler = 1.0e-10;
  int kresl = 1;

  // The increment card: NINCS DFACT DTIME TOLER MITER NOUTP(1..4) KRESL,
  // the arc-length items, then the family's output tail.
  std::string card(const Arc& a) const {
    std::ostringstream c;
    c << increments << ' ' << num(dfact) << " 0 " << num(toler) << " 30 0 0 0 0 " << kresl << ' ' << a.karcl
      << ' ' << num(a.arcln) << ' ' << a.nodar << ' ' << a.idofa;
    switch (family) {
      case Family::Solid2D: c << " 0 /\n"; break;
      case Family::Beam3D: c << " 0\n"; break;
      default: c << " 0 0 0 0 0 /\n"; break;
    }
    return c.str();
  }
  std::string file(const Arc& a) const {
    std::string d = data;
    d.erase(d.find_last_of('\n', d.size() - 2) + 1);
    return d + card(a);
  }
};

// A run of the whole program in this process.
struct InProcessRun {
  test::TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();
  int status = -1;
  InProcessRun(const FamilyModel& m, const Arc& a) {
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    if (!m.side_name.empty()) test::write_file(dir.file(m.side_name), m.side_text);
    std::string pairs;
    for (const auto& p : a.pairs) pairs += std::to_string(p[0]) + ' ' + std::to_string(p[1]) + '\n';
    test::write_file(dir.file("case.arc"), pairs);
    test::write_file(dir.file("case.dts"), m.file(a));
    status = run_analysis(A, dir.file("case.dts"));
  }
  InProcessRun(const InProcessRun&) = delete;
  InProcessRun& operator=(const InProcessRun&) = delete;
  ~InProcessRun() {
    A.U.set_console(stdout);
    std::fclose(console);
  }
  // The end of the listing, where a stop writes its error block.
  std::string tail() const {
    const std::string l = test::read_file(dir.file("case.mec.sal"));
    return l.substr(l.size() > 2000 ? l.size() - 2000 : 0);
  }
  // Displacement freedom d of input node n.
  double u(int n, int d) {
    if (A.C.family == Family::Beam3D)
      BASE6O_B3D(A, A.M.LPNTN(n));
    else
      BASE6O(A, A.M.LPNTN(n));
    return A.G.TDISP(A.C.IPOSN - A.C.NGLIB + d, 1);
  }
  std::vector<double> displacements() {
    std::vector<double> v;
    for (int d = 1; d <= A.C.NTOTV; ++d) v.push_back(A.G.TDISP(d, 1));
    return v;
  }
};

// The reaction table: row per supported node, column per freedom.
std::vector<std::vector<double>> reactions(const Analysis& A) {
  std::vector<std::vector<double>> r;
  for (int i = 1; i <= A.C.NVFIX; ++i) {
    r.emplace_back();
    for (int d = 1; d <= A.B.TREACM.extent(2); ++d) r.back().push_back(A.B.TREACM(i, d));
  }
  return r;
}

// --- The models

// A solid model under the load interval v of three increments; finite
// strain (non-symmetric, Newton) or small.
FamilyModel solid(Model m, Interval v, Family family, const std::array<double, 3>& total, int large, int nincl) {
  m.large = large;
  m.ksolv = large ? 2 : 4;
  v.nincl = nincl;
  v.increments.push_back({});
  m.intervals = {v};
  FamilyModel f;
  f.family = family;
  f.data = data_file(m);
  f.load = total;
  f.kresl = large ? 2 : 1;
  f.increments = nincl;
  return f;
}

// A 2 x 1 x 1 block of hexahedra, its face x = 0 held, every node pushed
// by (0.2, 0.1, -1) and the nodes of the face x = 2 also by (1, 0, 0).
FamilyModel block_3d(int large, int nincl = 3) {
  Interval v;
  std::array<double, 3> total{};
  for (int k = 0; k <= 1; ++k)
    for (int j = 0; j <= 1; ++j)
      for (int i = 0; i <= 2; ++i) {
        const std::vector<double> f{i == 2 ? 1.2 : 0.2, 0.1, -1.0};
        for (std::size_t c = 0; c < 3; ++c) total[c] += f[c];
        v.points.push_back({block_node(2, 1, i, j, k), f});
        if (i == 0) v.fixities.push_back({block_node(2, 1, i, j, k), 111, {0, 0, 0}});
      }
  return solid(hexahedral_block(2.0, 1.0, 1.0, 2, 1, 1), v, Family::Solid3D, total, large, nincl);
}

// A plane-stress strip 2 x 1 of 2 x 1 eight-node squares, its edge x = 0
// held, every node of the top edge y = 1 pushed by (0.3, -1) (the held
// corner too), the held mid-side node by (0, -0.5).
FamilyModel strip_2d(int large, int nincl = 3) {
  Interval v;
  for (int i = 0; i <= 4; ++i) v.points.push_back({strip_node(2, i, 2), {0.3, -1.0}});
  v.points.push_back({strip_node(2, 0, 1), {0.0, -0.5}});
  std::sort(v.points.begin(), v.points.end(), [](const PointLoad& a, const PointLoad& b) { return a.node < b.node; });
  for (int j = 0; j <= 2; ++j) v.fixities.push_back({strip_node(2, 0, j), 11, {0, 0}});
  return solid(quadrilateral_strip(0.0, 2.0, 1.0, 2, 1, 3), v, Family::Solid2D, {1.5, -5.5, 0.0}, large, nincl);
}

// The simply supported square plate 1 x 1 (thickness 0.1, E = 1000) of
// 4 x 4 squares of two triangles under the pressure q on every element,
// whose nodes on the edges take their share of it into the supports;
// elastic, or of four Von Mises layers yielding at 10 (perfectly plastic:
// first yield near q = 0.35, collapse near 0.6).
FamilyModel plate_shell(double q, bool plastic, int nincl = 3) {
  const int layers = 4;
  test::ShellModel s = test::square_plate(4, 1.0, q);
  s.increments = nincl;
  FamilyModel f;
  f.family = Family::Shell;
  f.increments = nincl;
  f.load = {0.0, 0.0, -q};
  if (plastic) {
    s.mcomp = layers;
    s.composites = "1 " + std::to_string(layers) + "\n";
    for (int l = 0; l < layers; ++l) s.composites += "P " + num(0.1 / layers) + " 0 0 0\n1 1 1.0\n";
    s.materials =
        "MATERIAL\n1\n2 2 1 2 3 1\n1000 0.3 0 0 0 0 10 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0\n"
        "0 0 0 0 0 0\n0 0 0\n0.3 1000 0.3 0.3 1000 0.3 0.3 0 0 0\n0 0 0\n0 0 0 0 0 0 1 1 1 1 1 1\n0 0\n"
        "0 0 0 0 0 0 0 0 0 0\n0\n0\n0\n";
    f.kresl = 2;
  }
  f.data = s.file();
  return f;
}

// A cantilever of four beam elements along x, length 10 (the section of
// the beam examples, b = 1, h = 2, E = 1e4), clamped at node 1; every node
// (the clamped one too) pulled by (0.5, 0.2, -1) and the tip turned by a
// moment 0.3 about x. Small or large rotations.
FamilyModel cantilever_beam(int large, double scale = 1.0, int nincl = 3) {
  std::ostringstream s;
  s.precision(17);
  s << "VIGAS3D\n1 " << large << " " << (large ? 1 : 0) << "\nSTART1\n'ARC LENGTH CANTILEVER'\n";
  s << "5 4 1 1 3 0 " << (large ? 2 : 4) << " 0 0\n";
  for (int e = 1; e <= 4; ++e) s << e << " 1 0 0.0 1 2 1 1 " << e << ' ' << e + 1 << '\n';
  s << "1 1 1\n";
  for (int n = 1; n <= 5; ++n) s << n << ' ' << 2.5 * (n - 1) << " 0.0 0.0\n";
  s << "'ELASTIC'\n1\n2 2 0 1 1 1\n"
       "1.0E4 0.25 0 1.0 0 0 0 4 0 0 0 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0\n"
       "0 0 0 0 0 0\n0 0 0 1.0 0.25 1.0E4 0.25 0.25 1.0E4 0.25 0.25 4000 4000 4000\n"
       "0 0 0 0 0 0 0 0 0 1 1 1 1 0 0\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\nEND OF MODEL\nCURV,    0\n";
  s << "1\n'LOADS'\n0 " << nincl << " 1 0 0 0 1\n";
  for (int n = 1; n <= 5; ++n)
    s << n << '\n' << 0.5 * scale << ' ' << 0.2 * scale << ' ' << -scale << ' ' << (n == 5 ? 0.3 * scale : 0.0) << " 0.0 0.0\n";
  s << "END OF LOADS\n1 0\n1 111111 0 0 0 0 0 0\n0\n0\n";
  s << "3 1.0 1.0 1e-10 30 0 0 0 0 2 0 0 0 0 0\n";
  FamilyModel f;
  f.family = Family::Beam3D;
  f.data = s.str();
  f.side_name = "case.sec";
  f.side_text = test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/beam_cantilever.sec");
  f.load = {2.5 * scale, 1.0 * scale, -5.0 * scale};
  f.kresl = 2;
  f.increments = nincl;
  f.toler = 1.0e-8;  // the round-off of the large rotations lies near 1e-9 per cent
  return f;
}

double norm(const std::vector<double>& u) {
  double s = 0.0;
  for (double x : u) s += x * x;
  return std::sqrt(s);
}

// The arc-length items of types 2 to 6, sized on the displacements of the
// reference run (factor 1 per increment): half of the reference step, so
// that every constraint moves the factor away from the card's. `node` and
// `dof` name a free freedom, `base` another node.
Arc arc_of(int karcl, InProcessRun& ref, int node, int dof, int base) {
  Arc a;
  a.karcl = karcl;
  const std::vector<double> u = ref.displacements();
  const double du = ref.u(node, dof) - ref.u(base, dof);
  switch (karcl) {
    case 2:
      for (double x : u) a.arcln += 0.5 * x;
      break;
    case 3:
      a.arcln = 0.5 * norm(u);
      break;
    case 4:
      a.nodar = node, a.idofa = dof;
      a.arcln = 0.5 * ref.u(node, dof);
      break;
    case 5:
      a.nodar = 1, a.idofa = dof;
      a.pairs = {{base, node}};
      a.arcln = 0.5 * du;
      break;
    case 6:
      // Two pairs read, the first half of them constrained.
      a.nodar = 2, a.idofa = dof;
      a.pairs = {{base, node}, {node, base}};
      a.arcln = 0.5 * std::fabs(du);
      break;
  }
  return a;
}

// The largest force component of the factor's load.
double load_scale(const FamilyModel& m, double lambda) {
  double scale = 0.0;
  for (double q : m.load) scale = std::max(scale, std::fabs(lambda * q));
  return scale;
}

// The reactions of each direction add up to minus the factor's load.
void expect_balance(const std::vector<std::vector<double>>& R, double lambda, const std::array<double, 3>& load,
                    double tol) {
  for (std::size_t d = 0; d < 3; ++d) {
    double sum = 0.0;
    for (const auto& row : R) sum += row[d];
    EXPECT_NEAR(sum, -lambda * load[d], tol) << "direction " << d + 1;
  }
}

struct Case {
  const char* name;
  FamilyModel model;
  int node, dof, base;  // the controlled freedom and the base of the pairs
  bool linear;
};

// Per model and type: the run ends normally with the factor moved off the
// card's; the reactions of each direction add up to minus the factor times
// the applied load; in a linear model each is the factor times the
// reference reaction.
void check_every_type(const Case& c) {
  SCOPED_TRACE(c.name);
  FamilyModel ref_model = c.model;
  InProcessRun ref(ref_model, Arc{});
  ASSERT_EQ(ref.status, 0) << ref.tail();
  const double n = ref_model.increments;
  ASSERT_NEAR(ref.A.C.FACTO, n, 1e-12);
  const std::vector<std::vector<double>> base = reactions(ref.A);
  // Type 1 acts from the second iteration on (check_projection).
  for (int karcl = 2; karcl <= 6; ++karcl) {
    SCOPED_TRACE("KARCL " + std::to_string(karcl));
    const Arc a = arc_of(karcl, ref, c.node, c.dof, c.base);
    InProcessRun r(c.model, a);
    ASSERT_EQ(r.status, 0) << r.tail();
    const double lambda = r.A.C.FACTO;
    EXPECT_GT(std::fabs(lambda - n), 0.2);  // the constraint, not the card, set the factor
    const std::vector<std::vector<double>> R = reactions(r.A);
    ASSERT_EQ(R.size(), base.size());
    const double scale = load_scale(c.model, lambda);
    expect_balance(R, lambda, c.model.load, 1e-8 * scale);
    if (!c.linear) continue;
    for (std::size_t i = 0; i < R.size(); ++i)
      for (std::size_t d = 0; d < R[i].size(); ++d)
        EXPECT_NEAR(R[i][d], lambda / n * base[i][d], 1e-8 * scale) << "row " << i + 1 << " freedom " << d + 1;
  }
}

// Type 1 holds the projection of the increment on its last iterate: from
// the second iteration on, and only where the first iteration lands on the
// arc (elsewhere its iterates swing about it for ever). One increment (an interval of one) of a
// nonlinear model whose first iteration is the linear step of the card's
// factor, with the arc its length: the iterations then move the factor, to
// the residual the constraint leaves (near 1e-5 per cent), which bounds
// the balance.
void check_projection(const char* name, FamilyModel linear, FamilyModel nonlinear) {
  SCOPED_TRACE(name);
  nonlinear.toler = 1.0e-3;
  InProcessRun lin(linear, Arc{});
  ASSERT_EQ(lin.status, 0) << lin.tail();
  Arc a;
  a.karcl = 1;
  a.arcln = norm(lin.displacements());
  InProcessRun r(nonlinear, a);
  ASSERT_EQ(r.status, 0) << r.tail();
  const double lambda = r.A.C.FACTO;
  EXPECT_GT(std::fabs(lambda - 1.0), 1e-3);  // the iterations moved the factor
  const std::vector<std::vector<double>> R = reactions(r.A);
  expect_balance(R, lambda, nonlinear.load, 1e-8 * load_scale(nonlinear, lambda) + r.A.C.NTOTV * r.A.C.REMAX);
}

TEST(ArcLengthCases, ProjectionTypeOnNonlinearModels) {
  check_projection("3D", block_3d(0, 1), block_3d(1, 1));
  check_projection("2D", strip_2d(0, 1), strip_2d(1, 1));
  check_projection("beam", cantilever_beam(0, 1.0, 1), cantilever_beam(1, 1.0, 1));
  check_projection("shell", plate_shell(0.5, false, 1), plate_shell(0.5, true, 1));
}

TEST(ArcLengthCases, SolidBlockReactionsFollowTheFactor) {
  check_every_type({"3D linear", block_3d(0), block_node(2, 1, 2, 1, 1), 3, block_node(2, 1, 1, 0, 0), true});
  check_every_type({"3D finite strain", block_3d(1), block_node(2, 1, 2, 1, 1), 3, block_node(2, 1, 1, 0, 0), false});
}

TEST(ArcLengthCases, PlaneStripReactionsFollowTheFactor) {
  check_every_type({"2D linear", strip_2d(0), strip_node(2, 4, 2), 2, strip_node(2, 2, 0), true});
  check_every_type({"2D finite strain", strip_2d(1), strip_node(2, 4, 2), 2, strip_node(2, 2, 0), false});
}

TEST(ArcLengthCases, ShellPlateReactionsFollowTheFactor) {
  // The centre node 13 and the node 7 between it and the corner.
  check_every_type({"shell plate", plate_shell(1.0, false), 13, 3, 7, true});
}

TEST(ArcLengthCases, BeamReactionsFollowTheFactor) {
  check_every_type({"beam small rotations", cantilever_beam(0), 5, 3, 3, true});
  check_every_type({"beam large rotations", cantilever_beam(1, 0.2), 5, 3, 3, false});
}

}  // namespace
}  // namespace tavro::cases
