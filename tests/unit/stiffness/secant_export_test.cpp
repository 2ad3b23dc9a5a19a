// Secant-stiffness export: the secant matrix of a damaged point, the step
// counter of "Csec.txt" (also rebuilt after a restart) and the record
// layouts of the three exports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/stop.h"
#include "material/composite/sp_mixing.h"
#include "setup/point_records.h"
#include "solid_model.h"
#include "stiffness/secant_export.h"

namespace tavro {
namespace {

using test::Dense;
using test::SolidModel;

// An orthotropic-looking matrix with distinct entries: Dij = 10 i + j on
// the diagonal blocks, symmetric.
Dense sample_matrix() {
  Dense D = test::dense(6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) D[i][j] = i == j ? 100.0 * (i + 1) : (i < 3 && j < 3 ? 10.0 + i + j : 0.0);
  return D;
}

// One hexahedron of one composite: one layer of `ncomp` components
// (materials 1, 2, ..., equal fractions), whose elastic records hold D and
// whose point records the damage d of law 4 in slot 6 (the first component;
// the others none) beside a dissipated energy in slot 7, which is no damage.
struct DamagedCube : SolidModel {
  explicit DamagedCube(double d, int ncomp = 1) : SolidModel(Family::Solid3D, 8, 1, 8, 1, ncomp) {
    test::unit_cube(*this);
    A.M.NUCOMF(1, 1) = ncomp;
    for (int k = 1; k <= ncomp; ++k) {
      A.M.LCPRO(1, 1, k) = k;
      A.M.PARTV(1, 1, k) = 1.0 / ncomp;
    }
    finish(sample_matrix());
    const Dense D = sample_matrix();
    for (int k = 1; k <= ncomp; ++k)
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) A.DB.BAS4_V3D(A.L.LB4W04 + i * 6 + j + 1, k) = D[i][j];
    for (int k = 1; k <= ncomp; ++k)
      for (int I = 1; I <= 2; ++I)
        for (int J = 1; J <= 2; ++J)
          for (int K = 1; K <= 2; ++K) {
            const int slot = A.M.LOCMA(1, 1, k);
            BASE2_V3D(A, 1, I, J, K, slot, 2, 2);
            A.DB.VB2_V3D(6) = k == 1 ? d : 0.0;
            A.DB.VB2_V3D(7) = 0.01;
            BASE2_V3D(A, 1, I, J, K, slot, 2, 1);
          }
    for (int k = 1; k <= ncomp; ++k) A.M.NTINT(k) = 4;
    A.C.MATNE = 1;
  }
  std::array<double, 36> secant(int I = 1, int J = 1, int K = 1) {
    std::array<double, 36> w{};
    CALCSEC_V3D(A, 1, I, J, K, Mat(w, 6, 6, "CSEC"));
    return w;
  }
};

TEST(SecantExport, DamagedComponentOfAClassicalLayer) {
  DamagedCube c(0.25);
  const std::array<double, 36> w = c.secant(2, 1, 2);
  const Dense D = sample_matrix();
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(w[static_cast<std::size_t>(i + 6 * j)], 0.75 * D[i][j]);
}

// A layer turned a quarter about z exchanges the 11 and 22 entries; a layer
// fraction weighs the matrix.
TEST(SecantExport, LayerAnglesAndFraction) {
  DamagedCube c(0.0);
  c.A.M.LAEULER(1, 1, 1) = 90.0;
  c.A.M.PVLAY(1, 1) = 0.5;
  const std::array<double, 36> w = c.secant();
  EXPECT_NEAR(w[0], 0.5 * 200.0, 1e-9);       // (1, 1)
  EXPECT_NEAR(w[7], 0.5 * 100.0, 1e-9);       // (2, 2)
  EXPECT_NEAR(w[21], 0.5 * 400.0, 1e-9);      // (4, 4): 33 stays
}

// An "NT" layer has no secant matrix: it adds nothing, noted once.
TEST(SecantExport, LayerWithoutSecantMatrixAddsNothing) {
  DamagedCube c(0.5);
  c.A.M.TYLAY(1, 1) = "NT";
  for (int k = 0; k < 2; ++k)
    for (double v : c.secant()) EXPECT_EQ(v, 0.0);
  const std::string l = c.listing();
  const std::string note = "CAPA NT SIN MATRIZ, NO CONTRIBUYE";
  ASSERT_NE(l.find(note), std::string::npos);
  EXPECT_EQ(l.find(note, l.find(note) + 1), std::string::npos);
}

// A serial-parallel layer mixes its matrix (component 1) and fibre
// (component 2) by the serial-parallel mix: two equal undamaged components
// give their own matrix back, and a damaged matrix enters the mix reduced.
TEST(SecantExport, SerialParallelLayerMixesItsComponents) {
  DamagedCube c(0.0, 2);
  c.A.M.TYLAY(1, 1) = "SP";
  const std::array<double, 36> w = c.secant();
  const Dense D = sample_matrix();
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(w[static_cast<std::size_t>(i + 6 * j)], D[i][j], 1e-9);

  DamagedCube d(0.5, 2);
  d.A.M.TYLAY(1, 1) = "SP";
  d.A.M.PARTV(1, 1, 1) = 0.25, d.A.M.PARTV(1, 1, 2) = 0.75;
  const std::array<double, 36> v = d.secant();
  std::array<double, 36> half{}, full{}, expect{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      full[static_cast<std::size_t>(i + 6 * j)] = D[i][j];
      half[static_cast<std::size_t>(i + 6 * j)] = 0.5 * D[i][j];
    }
  CCOMP_SP(d.A, 0.25, CMat(half, 6, 6, "M"), 0.75, CMat(full, 6, 6, "F"), 6, Mat(expect, 6, 6, "C"));
  for (std::size_t k = 0; k < 36; ++k) EXPECT_NEAR(v[k], expect[k], 1e-9) << k;
}

// Two components of a classical layer mix by fraction, each reduced by its
// own damage.
TEST(SecantExport, ComponentsMixByFraction) {
  DamagedCube c(0.5, 2);
  const std::array<double, 36> w = c.secant();
  EXPECT_NEAR(w[0], (0.5 * 0.5 + 0.5) * 100.0, 1e-12);
}

// The records of a file: each one's payload.
std::vector<std::vector<char>> records(const std::string& path) {
  const std::string s = test::read_file(path);
  std::vector<std::vector<char>> out;
  std::size_t at = 0;
  while (at + 4 <= s.size()) {
    std::uint32_t n = 0;
    std::memcpy(&n, s.data() + at, 4);
    out.emplace_back(s.begin() + static_cast<long>(at + 4), s.begin() + static_cast<long>(at + 4 + n));
    std::uint32_t tail = 0;
    std::memcpy(&tail, s.data() + at + 4 + n, 4);
    EXPECT_EQ(tail, n);
    at += 8 + n;
  }
  return out;
}
template <typename T>
T field(const std::vector<char>& r, std::size_t offset) {
  T v{};
  std::memcpy(&v, r.data() + offset, sizeof(T));
  return v;
}

// NREC counts the exported steps: the same for the points of one
// increment, advanced by a later interval or a larger increment number than
// any before; a restart continues it from the file.
TEST(SecantExport, StepCounterOfTheSecantRecords) {
  struct Write {
    int iload, incr, ielem, nrec;
  };
  const Write first[] = {{1, 1, 1, 1}, {1, 1, 2, 1}, {1, 3, 1, 2}, {2, 1, 1, 3}, {2, 2, 1, 3}, {2, 4, 1, 4}};
  DamagedCube c(0.5);
  const std::array<double, 36> w = c.secant();
  for (const Write& x : first) {
    c.A.C.ILOAD = x.iload, c.A.C.INCR = x.incr;
    EXCSEC(c.A, x.ielem, 2, 1, 2, CMat(w, 6, 6, "CSEC"));
  }
  c.A.U.close_all();
  const std::string path = c.dir.file("Csec.txt");
  const auto recs = records(path);
  ASSERT_EQ(recs.size(), 6u);
  for (std::size_t k = 0; k < recs.size(); ++k) {
    ASSERT_EQ(recs[k].size(), 308u);
    EXPECT_EQ(field<std::int32_t>(recs[k], 0), first[k].nrec) << k;
    EXPECT_EQ(field<std::int32_t>(recs[k], 4), first[k].ielem);
    EXPECT_EQ(field<std::int32_t>(recs[k], 8), 212);
    EXPECT_EQ(field<std::int32_t>(recs[k], 12), first[k].iload);
    EXPECT_EQ(field<std::int32_t>(recs[k], 16), first[k].incr);
    EXPECT_EQ(field<double>(recs[k], 20), 50.0);  // (1, 1) of the secant matrix
    EXPECT_EQ(field<double>(recs[k], 20 + 8), w[6]);  // (1, 2): row by row
  }

  // A restarted run reads the counter back and goes on from it.
  DamagedCube r(0.5);
  r.A.U.set_workdir(c.dir.path().string());
  r.A.C.WORDS(2) = "START2";
  r.A.C.ILOAD = 2, r.A.C.INCR = 4;
  EXCSEC(r.A, 1, 1, 1, 1, CMat(w, 6, 6, "CSEC"));
  r.A.C.INCR = 5;
  EXCSEC(r.A, 1, 1, 1, 1, CMat(w, 6, 6, "CSEC"));
  r.A.U.close_all();
  const auto more = records(path);
  ASSERT_EQ(more.size(), 8u);
  EXPECT_EQ(field<std::int32_t>(more[6], 0), 4);
  EXPECT_EQ(field<std::int32_t>(more[7], 0), 5);
}

// After a restart, an empty "Csec.txt" starts at 1; a record of another
// length or a file cut inside a record stops the run.
TEST(SecantExport, RestartReadsTheSecantFile) {
  const std::array<double, 36> w{};
  {
    DamagedCube r(0.5);
    r.A.C.WORDS(2) = "START2";
    r.A.C.ILOAD = 3, r.A.C.INCR = 2;
    EXCSEC(r.A, 1, 1, 1, 1, CMat(w, 6, 6, "CSEC"));
    r.A.U.close_all();
    EXPECT_EQ(field<std::int32_t>(records(r.dir.file("Csec.txt"))[0], 0), 1);
  }
  for (const std::string& bad : {std::string("\x2c\x01\x00\x00", 4) + std::string(300, '\0') +
                                     std::string("\x2c\x01\x00\x00", 4),
                                 std::string("\x34\x01\x00\x00", 4) + std::string(100, '\0')}) {
    DamagedCube r(0.5);
    test::write_file(r.dir.file("Csec.txt"), bad);
    r.A.C.WORDS(2) = "START2";
    EXPECT_THROW(EXCSEC(r.A, 1, 1, 1, 1, CMat(w, 6, 6, "CSEC")), RunStop);
  }
}

TEST(SecantExport, StressAndElasticRecords) {
  DamagedCube c(0.5);
  c.A.C.ILOAD = 2, c.A.C.INCR = 7;
  const std::array<double, 6> s{1, 2, 3, 4, 5, 6};
  EXGRANDEF(c.A, 3, 1, 2, 1, CVec(s.data(), 6, "STRSG"));
  std::array<double, 36> d{};
  for (int i = 0; i < 36; ++i) d[static_cast<std::size_t>(i)] = i == 0 ? 1.0e11 : 0.5 * i;
  EXCO(c.A, 4, CVec(d.data(), 36, "VDMANX"), 1.25);
  EXCO(c.A, 100, CVec(d.data(), 36, "VDMANX"), 12345678.0);
  c.A.U.close_all();
  const auto st = records(c.dir.file("Strsg.txt"));
  ASSERT_EQ(st.size(), 1u);
  ASSERT_EQ(st[0].size(), 64u);
  EXPECT_EQ(field<std::int32_t>(st[0], 4), 121);
  EXPECT_EQ(field<std::int32_t>(st[0], 12), 7);
  EXPECT_EQ(field<double>(st[0], 16 + 5 * 8), 6.0);
  const auto co = records(c.dir.file("Co.txt"));
  ASSERT_EQ(co.size(), 2u);
  ASSERT_EQ(co[0].size(), 300u);
  EXPECT_EQ(field<std::int32_t>(co[0], 0), 4);
  EXPECT_EQ(field<double>(co[0], 4), 1.0e11);  // the exact value in the record
  EXPECT_EQ(field<double>(co[0], 4 + 36 * 8), 1.25);
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> v;
    const std::string text = test::read_file(c.dir.file("fort.38"));
    std::string line;
    for (char ch : text) {
      if (ch == '\n') v.push_back(line), line.clear();
      else line += ch;
    }
    return v;
  }();
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 2u + 1 + 36 * 15 + 1 + 8);
  EXPECT_EQ(lines[0].substr(0, 3), " 4 ");
  EXPECT_EQ(lines[0].substr(3, 15), std::string(15, '*'));  // 1.0E11 does not fit F15.3
  EXPECT_EQ(lines[0].substr(18, 15), "          0.500");
  EXPECT_EQ(lines[0].substr(lines[0].size() - 8), "   1.250");
  EXPECT_EQ(lines[1].substr(0, 2), "**");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 8), "********");
}

}  // namespace
}  // namespace tavro
