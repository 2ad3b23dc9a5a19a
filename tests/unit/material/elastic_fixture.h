// Fixture of the elastic-data tests: an analysis whose files go to a
// temporary folder, so that a stop writes its listing there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/analysis.h"
#include "core/degrees.h"
#include "core/stop.h"
#include "material/elastic/elastic_records.h"
#include "material/elastic/small_matrix.h"
#include "test_support.h"

namespace tavro::test {

class ElasticTest : public ::testing::Test {
 protected:
  ElasticTest() {
    A.U.set_workdir(dir.path().string());
    A.C.family = Family::Solid3D;
  }
  // The listing (unit 2) as written so far.
  std::string listing() {
    A.U.flush_all();
    return read_file(dir.file("fort.2"));
  }
  // Runs `step`, expects it to stop the run, and returns the listing it
  // wrote (the listing starts empty).
  template <typename F>
  std::string stop_listing(F&& step) {
    A.U.close(2);
    std::filesystem::remove(dir.file("fort.2"));
    EXPECT_THROW(step(), RunStop);
    return listing();
  }

  TempDir dir;
  Analysis A;
};

// Orthotropic property row: moduli, Poisson ratios (nu_ij), shear moduli,
// unit space-mapping factors and no material angle.
inline PropertyRow orthotropic_row(const OrthotropicConstants& c) {
  PropertyRow P;
  P(1) = c.E1;
  P(37) = c.E2;
  P(40) = c.E3;
  P(2) = c.nu12;
  P(36) = c.nu21;
  P(38) = c.nu13;
  P(39) = c.nu31;
  P(41) = c.nu23;
  P(42) = c.nu32;
  P(43) = c.G12;
  P(68) = c.G13;
  P(69) = c.G23;
  for (int k : {45, 46, 47, 48, 70, 71}) P(k) = 1.0;
  return P;
}

// Isotropic data as the material cards give it: E and nu repeated, shear
// moduli left zero (derived).
inline PropertyRow isotropic_row(double E, double nu) {
  OrthotropicConstants c;
  c.E1 = c.E2 = c.E3 = E;
  c.nu12 = c.nu21 = c.nu13 = c.nu31 = c.nu23 = c.nu32 = nu;
  return orthotropic_row(c);
}

// Orthotropic constants with a symmetric compliance (nu_ij/E_i = nu_ji/E_j).
inline OrthotropicConstants symmetric_orthotropic() {
  OrthotropicConstants c;
  c.E1 = 140.0;
  c.E2 = 10.0;
  c.E3 = 12.0;
  c.nu12 = 0.3;
  c.nu13 = 0.28;
  c.nu23 = 0.4;
  c.nu21 = c.nu12 * c.E2 / c.E1;
  c.nu31 = c.nu13 * c.E3 / c.E1;
  c.nu32 = c.nu23 * c.E3 / c.E2;
  c.G12 = 5.0;
  c.G13 = 4.5;
  c.G23 = 3.5;
  return c;
}

// Compliance in Voigt order (11, 22, 12, 33, 13, 23): strain = S·stress,
// with engineering shears; nu_ij is the strain in j per strain in i under a
// stress along i.
inline Mat6 compliance(const OrthotropicConstants& c) {
  Mat6 S;
  S(1, 1) = 1.0 / c.E1;
  S(2, 2) = 1.0 / c.E2;
  S(4, 4) = 1.0 / c.E3;
  S(1, 2) = -c.nu21 / c.E2;
  S(2, 1) = -c.nu12 / c.E1;
  S(1, 4) = -c.nu31 / c.E3;
  S(4, 1) = -c.nu13 / c.E1;
  S(2, 4) = -c.nu32 / c.E3;
  S(4, 2) = -c.nu23 / c.E2;
  S(3, 3) = 1.0 / c.G12;
  S(5, 5) = 1.0 / c.G13;
  S(6, 6) = 1.0 / c.G23;
  return S;
}

template <int N>
void expect_near_matrix(const Mat<N>& got, const Mat<N>& want, double tol) {
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j)
      EXPECT_NEAR(got(i, j), want(i, j), tol) << "entry (" << i << "," << j << ")";
}

// The order-N matrix held row by row from 1-based position `first` of a record.
template <int N, typename Rec>
Mat<N> rows_of(const Rec& rec, int first) {
  Mat<N> m;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) m(i, j) = rec[static_cast<std::size_t>(first - 1 + (i - 1) * N + (j - 1))];
  return m;
}

// The symmetric order-N matrix held as an upper triangle from `first`.
template <int N, typename Rec>
Mat<N> upper_of(const Rec& rec, int first) {
  Mat<N> m;
  std::size_t p = static_cast<std::size_t>(first - 1);
  for (int i = 1; i <= N; ++i)
    for (int j = i; j <= N; ++j) m(i, j) = m(j, i) = rec[p++];
  return m;
}

}  // namespace tavro::test
