// The global damage report and the energy balance report, against sums
// formed by hand in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "core/fpmode.h"
#include "output/damage_report.h"
#include "output/element_dofs.h"
#include "output/energy_report.h"
#include "output_fixture.h"
#include "setup/element_records.h"

namespace tavro {
namespace {

using test::lines_of;
using test::OutputModel;

// Hexahedra side by side along x (nodes 4 per x station), or one cube.
// `free_nodes` more nodes belong to no element.
struct Bricks : OutputModel {
  explicit Bricks(int nelem, int components = 1, int free_nodes = 0, int last_ngaus = 2)
      : OutputModel(Family::Solid3D, "MEC3D", 4 * (nelem + 1) + free_nodes, nelem, 2, components) {
    for (int i = 0; i <= nelem; ++i) {
      coord(4 * i + 1, {1.0 * i, 0, 0});
      coord(4 * i + 2, {1.0 * i, 1, 0});
      coord(4 * i + 3, {1.0 * i, 1, 1});
      coord(4 * i + 4, {1.0 * i, 0, 1});
    }
    for (int e = 1; e <= nelem; ++e) {
      const int a = 4 * (e - 1);  // station x = e - 1, then x = e
      element(e, 6, e == nelem ? last_ngaus : 2, {a + 1, a + 5, a + 6, a + 2, a + 4, a + 8, a + 7, a + 3});
    }
    finish();
  }
  // ELOAD(., 2) and ELOAD(., 3) of every element by a function of the row.
  template <typename F>
  void element_forces(F f) {
    for (int e = 1; e <= A.C.NELEM; ++e) {
      BASE5O_V3D(A, e);
      for (int r = 1; r <= A.C.NEVAB; ++r) {
        A.E.ELOAD(r, 2) = f(e, r, 2);
        A.E.ELOAD(r, 3) = f(e, r, 3);
        A.E.TLOAD(r) = f(e, r, 1);
      }
      BASE5I_V3D(A, e);
    }
  }
};

TEST(DamageReport, ElasticModelIsUndamagedAndWritesNoHistory) {
  Bricks m(2);
  Control& C = m.A.C;
  m.element_forces([](int e, int r, int) { return std::sin(1.0 * e * r) + 0.1 * r; });
  C.IEXPO = 1, C.IFREQ = 1;
  m.A.EN.DAMGLO = 0.125;
  m.A.C.DISGL = 2.5;
  DAMAGE_V3D(m.A);
  EXPECT_EQ(m.A.EN.DANFOR, 0.0);
  EXPECT_FALSE(std::filesystem::exists(m.dir.file("Danyo.txt")));
  EXPECT_EQ(m.text("case.mec.sal"),
            "********  DANO GLOBAL -medida energetica--:    0.125000E+00\n"
            "********  DANO GLOBAL -medida en fuerza-- :    0.000000E+00\n"
            "********  DISIPACI\xD3N GLOBAL -medida energetica--:   0.250000E+01\n");
}

// Actual forces of half the reference norm: the measure is 0.5, and a
// marked increment appends it to "Danyo.txt" when the export is on.
TEST(DamageReport, HalfTheReferenceForces) {
  struct Case {
    int IEXPO, IFREQ;
    int lines;
  };
  for (const Case& c : {Case{1, 1, 2}, Case{1, 0, 0}, Case{0, 1, 0}}) {
    Bricks m(2);
    Control& C = m.A.C;
    m.element_forces([](int e, int r, int col) { return (col == 2 ? 0.5 : 1.0) * (e + r); });
    C.IEXPO = c.IEXPO, C.IFREQ = c.IFREQ;
    DAMAGE_V3D(m.A);
    DAMAGE_V3D(m.A);
    EXPECT_NEAR(m.A.EN.DANFOR, 0.5, 1e-15);
    const std::string path = m.dir.file("Danyo.txt");
    if (c.lines == 0) {
      EXPECT_FALSE(std::filesystem::exists(path));
      continue;
    }
    const std::vector<std::string> l = lines_of(m.text("Danyo.txt"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0][0], ' ');
    EXPECT_NEAR(std::stod(l[0]), 0.5, 1e-15);
    EXPECT_EQ(l[0], l[1]);
  }
}

// Assembly: the forces of shared nodes add up before the norms are taken.
TEST(DamageReport, AssembledNorms) {
  Bricks m(2);
  // Reference forces 1 on every row; actual forces 1 in element 1 and -1 in
  // element 2: the shared nodes (x = 1) cancel.
  m.element_forces([](int e, int, int col) { return col == 2 ? (e == 1 ? 1.0 : -1.0) : 1.0; });
  DAMAGE_V3D(m.A);
  // 12 shared rows of 2 and 24 single rows of 1 against 12 rows of 0 and 24 of 1.
  const double ref = std::sqrt(12 * 4.0 + 24 * 1.0), actual = std::sqrt(24 * 1.0);
  EXPECT_NEAR(m.A.EN.DANFOR, 1.0 - actual / ref, 1e-14);
}

// No reference forces (an unloaded or first increment): the measure is 0.
TEST(DamageReport, ZeroReferenceGivesZero) {
  Bricks m(1);
  m.element_forces([](int, int, int) { return 0.0; });
  m.A.EN.DANFOR = 7.0;
  DAMAGE_V3D(m.A);
  EXPECT_EQ(m.A.EN.DANFOR, 0.0);
}

// The walk over the element rows reads a node's record once: every node's
// first row less one is 3 (n - 1) in this numbering, whichever element
// asks first; a node beyond the model is left to its load, which stops.
TEST(ElementRows, NodeRowBasesOfEveryNode) {
  Bricks m(2);
  NodeRowBases bases(m.A, Family::Solid3D);
  for (int pass = 0; pass < 2; ++pass)  // asked again: the same answers
    for (int n = 1; n <= m.A.C.NPOIN; ++n) EXPECT_EQ(bases(n), 3 * (n - 1)) << n;
  EXPECT_EQ(bases(-5), 12);  // a marked node (negative) is the node itself
  EXPECT_THROW(bases(m.A.C.NPOIN + 1), RunStop);
}

// After the walk the loaded node is the last element's last node, as a
// load of every element record with its nodes leaves it (node 11 of the
// third brick: rows 31..33), whatever node was loaded before.
TEST(ElementRows, WalkLeavesTheLastElementsLastNode) {
  Bricks m(3);
  m.element_forces([](int e, int r, int col) { return e + 0.01 * r + col; });
  BASE6O_V3D(m.A, 1);
  DAMAGE_V3D(m.A);
  EXPECT_EQ(m.A.C.IPOSN, 33);
  EXPECT_EQ(m.A.C.NGLIB, 3);
  EXPECT_EQ(m.A.C.IELEM, m.A.C.NELEM + 1);
  EXPECT_EQ(m.A.E.LNODS(8), 11);
}

// A node record whose rows lie beyond the assembled forces (node 1, of the
// first element only) stops the walk through the forces' bounds check.
TEST(ElementRows, RowBeyondTheForcesStops) {
  Bricks m(2);
  m.element_forces([](int, int, int) { return 1.0; });
  m.A.C.NGLIB = 3;
  m.A.C.IPOSN = 1000003;
  BASE6I_V3D(m.A, 1);
  EXPECT_THROW(DAMAGE_V3D(m.A), RunStop);
}

TEST(DamageReport, PlaneFamilyPrintsTwoLines) {
  for (int last_type : {4, 30}) {
    // The type that counts is that of the last element of the mesh.
    OutputModel m(Family::Solid2D, "ACOP2D", 4, 2);
    for (int k = 1; k <= 4; ++k) m.coord(k, test::kUnitCube[k - 1]);
    m.element(1, 4, 1, {1, 2, 3, 4});
    m.element(2, last_type, 1, {1, 2, 3, 4});
    m.finish();
    DAMAGE_V2D(m.A);
    const std::vector<std::string> l = lines_of(m.text("case.mec.sal"));
    EXPECT_EQ(l.size(), last_type == 4 ? 2u : 0u);
  }
}

// The energy report of one cube against the powers formed here: the
// consistent mass of a unit cube of trilinear functions is rho times the
// product over the three directions of 1/3 (same end) or 1/6 (other end).
TEST(EnergyReport, OneElementByHand) {
  for (int kelvin_components : {0, 1}) {
    Bricks m(1, 2);
    Control& C = m.A.C;
    ModelArrays& M = m.A.M;
    const double rho = 7.5;
    M.PROPS(1, 4) = M.PROPS(2, 4) = rho;
    M.NTINT(1) = 1;
    M.NTINT(2) = kelvin_components ? 7 : 5;
    const double c = kelvin_components ? 1.0 : 2.0;  // components that damp
    C.IMCON = 1;
    C.RAYLA = 0.3, C.RAYLB = 0.02, C.DTIME = 0.5;
    const int n = 24;

    // A symmetric stiffness, the internal forces K u of an elastic element,
    // loads, velocities and accelerations.
    auto K = [](int i, int j) { return i == j ? 4.0 + i : 1.0 / (1.0 + std::abs(i - j)); };
    std::vector<double> u(n + 1), f(n + 1), v(n + 1), a(n + 1);
    for (int i = 1; i <= n; ++i) {
      u[static_cast<std::size_t>(i)] = 0.01 * i;
      f[static_cast<std::size_t>(i)] = i % 3 - 1.0;
      v[static_cast<std::size_t>(i)] = 0.1 * i - 1.0;
      a[static_cast<std::size_t>(i)] = (i % 2 ? -0.02 : 0.03) * i;
    }
    std::vector<double> Ku(n + 1);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) Ku[static_cast<std::size_t>(i)] += K(i, j) * u[static_cast<std::size_t>(j)];
    m.element_forces([&](int, int r, int col) {
      return col == 1 ? f[static_cast<std::size_t>(r)] : Ku[static_cast<std::size_t>(r)];
    });
    // Element row (k - 1) * 3 + d is degree of freedom d of the element's node k.
    BASE5O_V3D(m.A, 1);
    std::vector<int> global(n + 1);
    for (int k = 1; k <= 8; ++k)
      for (int d = 1; d <= 3; ++d) global[static_cast<std::size_t>((k - 1) * 3 + d)] = (m.A.E.LNODS(k) - 1) * 3 + d;
    for (int r = 1; r <= n; ++r) {
      m.A.G.TDISP(global[static_cast<std::size_t>(r)], 2) = v[static_cast<std::size_t>(r)];
      m.A.G.TDISP(global[static_cast<std::size_t>(r)], 3) = a[static_cast<std::size_t>(r)];
    }
    auto stiffness = [&K](Analysis& A, int e) {
      BASE5O_V3D(A, e);
      for (int j = 1; j <= 24; ++j)
        for (int i = 1; i <= 24; ++i) A.E.ESTIF(i, j) = K(i, j);
    };

    // Mass by hand from the coordinates of the two nodes of an entry.
    auto xyz = [&m](int r) {
      const int node = m.A.E.LNODS((r - 1) / 3 + 1);
      return std::array<double, 3>{m.A.M.COORD(1, node), m.A.M.COORD(2, node), m.A.M.COORD(3, node)};
    };
    auto mass = [&](int i, int j) {
      if ((i - 1) % 3 != (j - 1) % 3) return 0.0;
      const auto p = xyz(i), q = xyz(j);
      double m3 = rho;
      for (int d = 0; d < 3; ++d) m3 *= p[static_cast<std::size_t>(d)] == q[static_cast<std::size_t>(d)] ? 1.0 / 3 : 1.0 / 6;
      return m3;
    };
    double pdefo = 0, pintr = 0, pkine = 0, pdisi = 0;
    for (int i = 1; i <= n; ++i) {
      const double vi = v[static_cast<std::size_t>(i)];
      pdefo += Ku[static_cast<std::size_t>(i)] * vi;
      pintr += f[static_cast<std::size_t>(i)] * vi;
      for (int j = 1; j <= n; ++j) {
        pkine += mass(i, j) * a[static_cast<std::size_t>(j)] * vi;
        pdisi += c * (C.RAYLA * mass(i, j) + C.RAYLB * K(i, j)) * v[static_cast<std::size_t>(j)] * vi;
      }
    }

    const EnergyTotals& EN = m.A.EN;
    MENERG_V3D(m.A, stiffness);
    EXPECT_NEAR(EN.POTDEF, pdefo, 1e-12 * std::fabs(pdefo));
    EXPECT_NEAR(m.A.C.POTIN, pintr, 1e-12);
    EXPECT_NEAR(EN.POTCIN, pkine, 1e-12 * std::fabs(pkine));
    EXPECT_NEAR(m.A.C.POTDI, pdisi, 1e-12 * std::fabs(pdisi));
    EXPECT_NEAR(m.A.C.ENEIN, 0.5 * 0.5 * pintr, 1e-12);
    EXPECT_NEAR(m.A.C.ENEDI, 0.5 * 0.5 * pdisi, 1e-12 * std::fabs(pdisi));
    // A second report with the same state integrates both ends.
    MENERG_V3D(m.A, stiffness);
    EXPECT_NEAR(m.A.C.ENEIN, 0.25 * pintr + 0.5 * pintr, 1e-12);
    EXPECT_NEAR(m.A.C.ENEDI, 0.25 * pdisi + 0.5 * pdisi, 1e-12 * std::fabs(pdisi));

    const std::vector<std::string> l = lines_of(m.text("case.mec.sal"));
    ASSERT_EQ(l.size(), 18u);
    EXPECT_EQ(l[9], std::string(72, '-'));
    const char* labels[] = {" Pot. deformativa           :", " Pot. cinetica              :",
                            " Pot. disipada              :", " Pot. (def.)+(cin.)+(disip.):",
                            " Pot. introducida           :", " Energ. introducida         :",
                            " Energ. disipada            :"};
    const double values[] = {pdefo, pkine, pdisi, pdefo + pkine + pdisi, pintr, 0.75 * pintr, 0.75 * pdisi};
    for (int k = 0; k < 7; ++k) {
      const std::string& line = l[static_cast<std::size_t>(10 + k)];
      EXPECT_EQ(line.substr(0, 29), labels[k]);
      EXPECT_EQ(line.size(), 29u + 2u + 14u);
      EXPECT_NEAR(std::stod(line.substr(31)), values[k], 1e-5 * std::fabs(values[k]) + 1e-12) << k;
    }
    EXPECT_EQ(l[17], std::string(72, '-'));
  }
}

// Zero velocities: every power is 0 and the energies keep their values.
TEST(EnergyReport, ZeroVelocitiesKeepEnergies) {
  Bricks m(1);
  m.A.C.DTIME = 1.0;
  m.A.C.ENEIN = 3.0, m.A.C.ENEDI = 4.0;
  auto stiffness = [](Analysis& A, int e) { BASE5O_V3D(A, e); };
  m.element_forces([](int, int r, int) { return 1.0 * r; });
  MENERG_V3D(m.A, stiffness);
  EXPECT_EQ(m.A.EN.POTDEF, 0.0);
  EXPECT_EQ(m.A.C.POTIN, 0.0);
  EXPECT_EQ(m.A.EN.POTCIN, 0.0);
  EXPECT_EQ(m.A.C.POTDI, 0.0);
  EXPECT_EQ(m.A.C.ENEIN, 3.0);
  EXPECT_EQ(m.A.C.ENEDI, 4.0);
}

// A static state (no velocity, no acceleration) against the same state with
// one velocity at a node of no element, which runs every element and adds
// only zero terms: the report, the element work arrays, the control words
// and the element records end alike, and at rest with elements of equal
// counts only the last element's matrices are formed.
TEST(EnergyReport, AtRestEndsAsTheWholePass) {
  struct Case {
    const char* what;
    int last_ngaus;   // 2, or 1 for a last element unlike the others
    int LARGE;        // finite strain in the first iteration: measured anew
    double density;   // an infinite one: no power at rest (moving, inf * 0 traps in a run)
    std::vector<int> formed_at_rest;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {Case{"alike", 2, 0, 2.5, {3}}, Case{"unlike", 1, 0, 2.5, {1, 2, 3}},
                        Case{"finite strain", 2, 1, 2.5, {1, 2, 3}}, Case{"infinite density", 2, 0, inf, {3}}}) {
    SCOPED_TRACE(c.what);
    std::optional<TrapsMasked> quiet;
    if (std::isinf(c.density)) quiet.emplace();
    Bricks rest(3, 1, 1, c.last_ngaus), moving(3, 1, 1, c.last_ngaus);
    // A stiffness of its own per element, which counts points and stores the
    // element's record back with a measure as the element routines do.
    auto stiffness = [](std::vector<int>& formed) {
      return [&formed](Analysis& A, int e) {
        formed.push_back(e);
        BASE5O_V3D(A, e);
        A.C.CLENG = 1.0;
        for (int j = 1; j <= A.C.NEVAB; ++j)
          for (int i = 1; i <= A.C.NEVAB; ++i) A.E.ESTIF(i, j) = e + 1.0 / (i + j);
        A.C.KGAUS += A.C.NGAUL * A.C.NGAUE * A.C.NGAU3;
        BASE5I_V3D(A, e);
      };
    };
    std::vector<int> formed_rest, formed_moving, solver_pass;
    for (Bricks* m : {&rest, &moving}) {
      Control& C = m->A.C;
      m->A.M.PROPS(1, 4) = c.density;
      C.IMCON = 1, C.RAYLA = 0.3, C.RAYLB = 0.02, C.DTIME = 0.5;
      C.INCR = 1, C.ITER = 1, C.IFIRST = 1, C.LARGE = c.LARGE;
      m->element_forces([](int e, int r, int col) { return 0.25 * col + e - 0.5 * r; });
      // The iteration's stiffness pass measured every element.
      for (int e = 1; e <= C.NELEM; ++e) stiffness(solver_pass)(m->A, e);
      C.KGAUS = 5, C.ENEIN = 3.0, C.ENEDI = 4.0;
      // Signed zeros count as rest.
      for (int k = 1; k < C.NTOTV; k += 2) m->A.G.TDISP(k, 2) = m->A.G.TDISP(k + 1, 3) = -0.0;
    }
    moving.A.G.TDISP(moving.A.C.NTOTV, 2) = 1.0;  // the free node
    MENERG_V3D(rest.A, stiffness(formed_rest));
    MENERG_V3D(moving.A, stiffness(formed_moving));
    EXPECT_EQ(formed_rest, c.formed_at_rest);
    EXPECT_EQ(formed_moving, (std::vector<int>{1, 2, 3}));

    EXPECT_EQ(rest.A.EN.POTCIN, 0.0);
    EXPECT_EQ(rest.A.C.POTDI, 0.0);
    EXPECT_FALSE(std::signbit(rest.A.EN.POTCIN) || std::signbit(rest.A.C.POTDI));
    if (std::isinf(c.density)) {  // the moving pass sums inf * 0
      EXPECT_TRUE(std::isnan(moving.A.EN.POTCIN));
      continue;
    }
    EXPECT_EQ(moving.A.EN.POTCIN, 0.0);
    EXPECT_EQ(moving.A.C.POTDI, 0.0);
    EXPECT_FALSE(std::signbit(moving.A.EN.POTCIN) || std::signbit(moving.A.C.POTDI));
    const Control &R = rest.A.C, &M = moving.A.C;
    // Two elements of 8 points and one of 8 (alike) or 1: points of the
    // stiffness and of the mass each.
    EXPECT_EQ(M.KGAUS, 5 + 2 * (2 * 8 + (c.last_ngaus == 2 ? 8 : 1)));
    EXPECT_EQ(R.KGAUS, M.KGAUS);
    const std::vector<std::pair<int, int>> words{{R.IELEM, M.IELEM}, {R.IGAUS, M.IGAUS}, {R.MATNE, M.MATNE},
                                                 {R.MATNO2, M.MATNO2}, {R.NCOMP, M.NCOMP}, {R.ICOMP, M.ICOMP},
                                                 {R.NUMAT, M.NUMAT}, {R.NEVAB, M.NEVAB}, {R.NTYPE, M.NTYPE}};
    for (std::size_t k = 0; k < words.size(); ++k) EXPECT_EQ(words[k].first, words[k].second) << k;
    EXPECT_EQ(R.CLENG, M.CLENG);
    EXPECT_EQ(R.ENEIN, M.ENEIN);
    EXPECT_EQ(R.ENEDI, M.ENEDI);
    EXPECT_EQ(rest.A.EN.POTDEF, moving.A.EN.POTDEF);
    EXPECT_EQ(rest.A.E.ESTIF.storage(), moving.A.E.ESTIF.storage());
    EXPECT_EQ(rest.A.E.EMASA.storage(), moving.A.E.EMASA.storage());
    EXPECT_EQ(rest.A.E.EDAMP.storage(), moving.A.E.EDAMP.storage());
    EXPECT_EQ(rest.A.DB.VBAS5.expanded(), moving.A.DB.VBAS5.expanded());
    EXPECT_EQ(rest.A.DB.VB5.storage(), moving.A.DB.VB5.storage());
    EXPECT_EQ(rest.A.G.TOFOR.storage(), moving.A.G.TOFOR.storage());
  }
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// Three bricks in a row, moving: the deformation and input powers are the
// internal forces and loads of every element times the velocities of its
// nodes, summed here element by element from the mesh's own node lists
// (the report assembles first; the sums agree to round-off).
TEST(EnergyReport, PowersOfSeveralElements) {
  Bricks m(3);
  Control& C = m.A.C;
  C.DTIME = 0.5;
  auto value = [](int e, int r, int col) { return std::cos(0.7 * e + 0.3 * r) + 0.5 * col; };
  m.element_forces(value);
  for (int k = 1; k <= C.NTOTV; ++k) m.A.G.TDISP(k, 2) = 0.1 * k - 1.0;
  double pdefo = 0.0, pintr = 0.0;
  for (int e = 1; e <= 3; ++e) {
    const int a = 4 * (e - 1);
    const int nodes[] = {a + 1, a + 5, a + 6, a + 2, a + 4, a + 8, a + 7, a + 3};
    for (int n = 0; n < 8; ++n)
      for (int d = 1; d <= 3; ++d) {
        const int r = 3 * n + d, k = 3 * (nodes[n] - 1) + d;
        pdefo += value(e, r, 2) * (0.1 * k - 1.0);
        pintr += value(e, r, 1) * (0.1 * k - 1.0);
      }
  }
  MENERG_V3D(m.A, [](Analysis& A, int e) { BASE5O_V3D(A, e); });
  EXPECT_NEAR(m.A.EN.POTDEF, pdefo, 1e-12 * std::fabs(pdefo));
  EXPECT_NEAR(C.POTIN, pintr, 1e-12 * std::fabs(pintr));
  EXPECT_NEAR(C.ENEIN, 0.5 * 0.5 * pintr, 1e-12 * std::fabs(pintr));
  EXPECT_EQ(C.IELEM, C.NELEM + 1);
}

}  // namespace
}  // namespace tavro
