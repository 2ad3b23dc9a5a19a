// The mesh and results files of a 2D and a 3D model, read back with a GiD
// reader written from the format: grammar, Gauss-point sets declared before
// use, one block per result, line counts of active elements times points,
// values where they were stored, and displacements equal to the listing's.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "gid_reader.h"
#include "output/gid_mesh.h"
#include "output/gid_results_2d.h"
#include "output/gid_results_3d.h"
#include "output/listing.h"
#include "output_fixture.h"

namespace tavro {
namespace {

using test::OutputModel;
namespace gid = test::gid;

// Displacement rows of the listing: the lines after the DISPLACEMENTS title
// (and its column line) that read as a node number and numbers.
std::map<long, std::vector<double>> listing_displacements(const std::string& listing, int npoin) {
  std::map<long, std::vector<double>> rows;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line) && line.find("DISPLACEMENTS") == std::string::npos) {
  }
  while (std::getline(in, line) && static_cast<int>(rows.size()) < npoin) {
    std::vector<double> v;
    double x = 0;
    bool numbers = true;
    for (const std::string& t : gid::tokens(line)) numbers = numbers && gid::number(t, x), v.push_back(x);
    if (!numbers || v.empty()) continue;  // the column line
    rows[static_cast<long>(v[0])] = std::vector<double>(v.begin() + 1, v.end());
  }
  return rows;
}

void expect_same_displacements(const gid::Block& b, const std::map<long, std::vector<double>>& listed) {
  ASSERT_EQ(b.rows.size(), listed.size());
  for (std::size_t r = 0; r < b.rows.size(); ++r) {
    const auto it = listed.find(b.ids[r]);
    ASSERT_NE(it, listed.end()) << b.ids[r];
    ASSERT_EQ(b.rows[r].size(), it->second.size());
    for (std::size_t k = 0; k < b.rows[r].size(); ++k)
      EXPECT_NEAR(b.rows[r][k], it->second[k], 1e-6 * std::fabs(it->second[k]) + 1e-15);
  }
}

const gid::Block* find_block(const gid::Results& r, const std::string& name, const std::string& analysis) {
  for (const gid::Block& b : r.blocks)
    if (b.name == name && b.analysis == analysis) return &b;
  return nullptr;
}

// Three quadrilaterals in a row (plane strain, 2 x 2 points); the third is
// in an inactive construction step.
struct Plane : OutputModel {
  Plane() : OutputModel(Family::Solid2D, "MEC2D", 8, 3, 1, 1, 2) {
    for (int i = 0; i < 4; ++i) {
      coord(1 + i, {1.0 * i, 0.0});
      coord(5 + i, {1.0 * i, 1.0});
    }
    for (int e = 1; e <= 3; ++e) element(e, 4, 2, {e, e + 1, e + 5, e + 4});
    A.M.FELEM(3) = 2;
    finish();
    for (int k = 1; k <= A.C.NTOTV; ++k) A.G.TDISP(k, 1) = (k % 2 ? -1.0 : 1.0) * 0.001 * k;
    for (int e = 1; e <= 3; ++e)
      for (int I = 1; I <= 2; ++I)
        for (int J = 1; J <= 2; ++J) {
          const double base = 100.0 * e + 10.0 * I + J;
          point_values(PointRecord::Results, e, I, J, 1, 0, 1,
                       {base, base + 0.25, base + 0.5, base + 0.75,      // stresses
                        base / 1e4, 2 * base / 1e4, 3 * base / 1e4, 0,   // strains
                        base / 1e6, -base / 1e6, 0.5 * base / 1e6, 0});  // plastic strains
          point_values(PointRecord::Variables, e, I, J, 1, 0, 1, {base / 1000, 0, -base / 1000});
        }
  }
};

TEST(GidFiles, PlaneModelReadsBack) {
  Plane m;
  Control& C = m.A.C;
  GEOPOST_V2D(m.A);
  C.gid_step = 1.5;
  C.IFEMV = 7;
  C.IIFLAG(1) = C.IIFLAG(3) = 1;
  C.NOUTP(1) = 0;
  C.NOUTP(2) = 3;
  POSPRO_V2D(m.A, 1);
  OUTPUT_V2D(m.A, 1);

  std::vector<std::string> faults;
  const std::vector<gid::Mesh> meshes = gid::read_mesh(m.text("case.post.msh"), faults);
  const gid::Results res = gid::read_results(m.text("case.post.res"), faults);
  for (const std::string& f : faults) ADD_FAILURE() << f;

  // Mesh: the one kind the model has, the quadrilaterals in CUA4, with
  // every node.
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0].name, "CUA4");
  EXPECT_EQ(meshes[0].elemtype, "Quadrilateral");
  EXPECT_EQ(meshes[0].dimension, 2);
  EXPECT_EQ(meshes[0].coordinates.size(), 8u);
  EXPECT_EQ(meshes[0].coordinates.at(7), (std::vector<double>{2.0, 1.0}));
  ASSERT_EQ(meshes[0].elements.size(), 3u);
  EXPECT_EQ(meshes[0].elements[1], (std::vector<long>{2, 2, 3, 7, 6, 1}));
  EXPECT_TRUE(gid::check_pair(m.text("case.post.msh"), m.text("case.post.res")).empty());

  // Results: one head, the set of the quadrilaterals, eight blocks.
  EXPECT_EQ(res.heads, 1);
  ASSERT_EQ(res.sets.count("G4C4"), 1u);
  EXPECT_EQ(res.sets.at("G4C4").points, 4);
  EXPECT_EQ(res.sets.at("G4C4").elemtype, "Quadrilateral");
  const char* names[] = {"DISPLACEMENTS", "STRESSES", "STRAINS", "STRESSES_PR",
                         "STRAINS_PR",    "PLASTIC",  "CAPAP",   "ANGSI"};
  ASSERT_EQ(res.blocks.size(), 8u);
  for (std::size_t b = 0; b < 8; ++b) {
    const gid::Block& blk = res.blocks[b];
    EXPECT_EQ(blk.name, names[b]);
    EXPECT_EQ(blk.step, 1.5);
    if (b == 0) continue;
    EXPECT_EQ(blk.set, "G4C4");
    ASSERT_EQ(blk.rows.size(), 2u * 4u) << blk.name;  // two active elements, four points
    EXPECT_EQ(blk.ids[0], 1);
    EXPECT_EQ(blk.ids[4], 2);
    for (int r : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(blk.ids[static_cast<std::size_t>(r)], 0);
  }
  // Stresses of element 2 in the set's order (1,1), (2,1), (2,2), (1,2).
  const gid::Block& s = res.blocks[1];
  const int order[4][2] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
  for (int p = 0; p < 4; ++p) {
    const double base = 200.0 + 10.0 * order[p][0] + order[p][1];
    EXPECT_EQ(s.rows[static_cast<std::size_t>(4 + p)],
              (std::vector<double>{base, base + 0.25, base + 0.5, base + 0.75}));
  }
  EXPECT_NEAR(res.blocks[7].rows[0][0], -111.0 / 1000, 5e-9);  // internal variable 3

  expect_same_displacements(res.blocks[0], listing_displacements(m.text("case.mec.sal"), 8));
}

// Three hexahedra in a row, 2 x 2 x 2 points, a composite of two components;
// the third element is in an inactive construction step.
struct Solid : OutputModel {
  static int node(int i, int j, int k) { return 1 + i + 4 * j + 8 * k; }
  Solid() : OutputModel(Family::Solid3D, "MEC3D", 16, 3, 2, 2, 2) {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) coord(node(i, j, k), {1.0 * i, 1.0 * j, 1.0 * k});
    for (int e = 1; e <= 3; ++e) {
      const int i = e - 1;
      element(e, 6, 2,
              {node(i, 0, 0), node(i + 1, 0, 0), node(i + 1, 1, 0), node(i, 1, 0), node(i, 0, 1),
               node(i + 1, 0, 1), node(i + 1, 1, 1), node(i, 1, 1)});
    }
    A.M.FELEM(3) = 2;
    finish();
    for (int k = 1; k <= A.C.NTOTV; ++k) A.G.TDISP(k, 1) = (k % 3 ? 1.0 : -1.0) * 1.0e-4 * k;
    for (int e = 1; e <= 3; ++e)
      for (int I = 1; I <= 2; ++I)
        for (int J = 1; J <= 2; ++J)
          for (int K = 1; K <= 2; ++K)
            for (int slot = 0; slot <= 2; ++slot) {
              const double b = 1000.0 * e + 100.0 * I + 10.0 * J + K + 0.1 * slot;
              std::vector<double> v;
              point_values(PointRecord::Results, e, I, J, K, slot, 1,
                           {b + 1, b + 2, b + 3, b + 4, b + 5, b + 6,           // stresses
                            b / 1e5, b / 1e5, b / 1e5, b / 1e5, b / 1e5, b / 1e5,  // strains
                            0, 0, 0, 0, 0, 0});
              point_values(PointRecord::Variables, e, I, J, K, slot, 1, {b});
            }
  }
};

TEST(GidFiles, SolidModelReadsBack) {
  Solid m;
  Control& C = m.A.C;
  GEOPOST_V3D(m.A);
  C.gid_step = 2.0;
  for (int i = 1; i <= 4; ++i) C.IPOST3D(i) = 1;
  C.IIFLAG(1) = C.IIFLAG(14) = C.IIFLAG(15) = 1;
  C.NOUTP(1) = 0;
  C.NOUTP(2) = 3;
  C.NOUTP(3) = 1;
  POSPRO_V3D(m.A, 1);
  OUTPUT_V3D(m.A, 1);

  std::vector<std::string> faults;
  const std::vector<gid::Mesh> meshes = gid::read_mesh(m.text("case.post.msh"), faults);
  const gid::Results res = gid::read_results(m.text("case.post.res"), faults);
  for (const std::string& f : faults) ADD_FAILURE() << f;

  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0].name, "HEXA-G8");
  EXPECT_EQ(meshes[0].dimension, 3);
  EXPECT_EQ(meshes[0].nnode, 8);
  EXPECT_EQ(meshes[0].coordinates.size(), 16u);
  ASSERT_EQ(meshes[0].elements.size(), 3u);
  EXPECT_EQ(meshes[0].elements[1], (std::vector<long>{2, 2, 3, 7, 6, 10, 11, 15, 14, 1}));

  ASSERT_EQ(res.sets.count("HEXA-G8"), 1u);
  EXPECT_EQ(res.sets.at("HEXA-G8").points, 8);
  // Displacements, then per result the whole point and the two components.
  ASSERT_EQ(res.blocks.size(), 1u + 5u * 3u);
  EXPECT_EQ(res.blocks[0].name, "DISPLACEMENTS");
  EXPECT_EQ(res.blocks[0].rows.size(), 16u);
  for (std::size_t b = 1; b < res.blocks.size(); ++b) {
    const gid::Block& blk = res.blocks[b];
    EXPECT_EQ(blk.analysis, "MECHANICAL");
    EXPECT_EQ(blk.set, "HEXA-G8");
    ASSERT_EQ(blk.rows.size(), 2u * 8u) << blk.name;
    EXPECT_EQ(blk.ids[0], 1);
    EXPECT_EQ(blk.ids[8], 2);
  }

  // Tensors in GiD's order xx, yy, zz, xy, yz, xz; the points in the order of
  // the corner nodes: corner (sxi, seta, szeta) is the point whose subscripts
  // are I by eta, J by xi and K by zeta.
  const gid::Block* s = find_block(res, "STRESSES//COMPOSITE01//LAYER01//SIMPLE MAT.02", "MECHANICAL");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->components, (std::vector<std::string>{"Sxx", "Syy", "Szz", "Sxy", "Syz", "Sxz"}));
  const int corner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                            {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  for (int p = 0; p < 8; ++p) {
    const int I = corner[p][1] < 0 ? 1 : 2, J = corner[p][0] < 0 ? 1 : 2, K = corner[p][2] < 0 ? 1 : 2;
    const double b = 1000.0 * 2 + 100.0 * I + 10.0 * J + K + 0.1 * 2;
    const std::vector<double> want{b + 1, b + 2, b + 4, b + 3, b + 6, b + 5};
    const std::vector<double>& got = s->rows[static_cast<std::size_t>(8 + p)];
    ASSERT_EQ(got.size(), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], 1e-9);
  }
  const gid::Block* v = find_block(res, "INT.VAR.//COMPOSITE//TMACO", "MECHANICAL");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->type, "Scalar");
  EXPECT_EQ(v->components, (std::vector<std::string>{"TMACO"}));

  expect_same_displacements(res.blocks[0], listing_displacements(m.text("case.mec.sal"), 16));
}

}  // namespace
}  // namespace tavro
