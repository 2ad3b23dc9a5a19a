// Work arrays of the constitutive steps and the in-place product on them.
#include <gtest/gtest.h>

#include <array>

#include "core/stop.h"
#include "material/driver/work_arrays.h"

namespace tavro::test {
namespace {

// v := M v by hand for a 3 x 3 rotation about z by a right angle and a
// stretch of 2 along z: (1, 2, 3) goes to (-2, 1, 6).
TEST(DriverWorkArrays, MapVectorFormsTheProductInPlace) {
  const std::array<double, 9> m{0, 1, 0, -1, 0, 0, 0, 0, 2};  // by columns
  std::array<double, 3> v{1, 2, 3};
  map_vector(CMat(m.data(), 3, 3, "M"), Vec(v.data(), 3, "v"), 3);
  EXPECT_EQ(v, (std::array<double, 3>{-2, 1, 6}));
}

// The same bits as PROVEC for every order up to the scratch's and beyond it
// (the fallback), and nothing touched for order 0.
TEST(DriverWorkArrays, MapVectorAgreesWithProvec) {
  for (int n : {0, 1, 4, 6, 7, 9}) {
    std::array<double, 81> m{};
    std::array<double, 9> a{}, b{};
    for (int k = 0; k < n * n; ++k) m[k] = 1.0 / (k + 3) - 0.1 * (k % 4);
    for (int i = 0; i < 9; ++i) a[i] = b[i] = 0.3 * i - 1.0 / (i + 7);
    std::array<double, 9> c = a;
    for (double& x : c) x = -2.0 * x;
    std::array<double, 9> d = c;
    map_vector<6>(CMat(m.data(), n, n, "M"), Vec(a.data(), n, "v"), n);
    PROVEC(CMat(m.data(), n, n, "M"), Vec(b.data(), n, "v"), 1, n);
    EXPECT_EQ(a, b) << "order " << n;
    // Several vectors at once: each as on its own.
    std::array<double, 9> a2{}, c2 = c;
    for (int i = 0; i < 9; ++i) a2[i] = 0.3 * i - 1.0 / (i + 7);
    map_vectors<6>(CMat(m.data(), n, n, "M"), {Vec(a2.data(), n, "v"), Vec(c2.data(), n, "w")}, n);
    PROVEC(CMat(m.data(), n, n, "M"), Vec(d.data(), n, "w"), 1, n);
    EXPECT_EQ(a2, b) << "order " << n;
    EXPECT_EQ(c2, d) << "order " << n;
  }
}

// A scratch view is the zeroed one's shape: a view beyond the order stops.
TEST(DriverWorkArrays, ScratchViewsAreCheckedAsZeroedOnes) {
  ScratchMatrix<6> s;
  WorkMatrix<6> z;
  EXPECT_EQ(z.view(6, "Z")(6, 6), 0.0);
  const Mat m = s.view(2, "S");
  m(2, 2) = 5.0;
  EXPECT_EQ(m(2, 2), 5.0);
  EXPECT_THROW(m(3, 1), RunStop);
  EXPECT_THROW(s.view(7, "S"), RunStop);
  ScratchVector<4> v;
  EXPECT_THROW(v.view(5, "V"), RunStop);
}

}  // namespace
}  // namespace tavro::test
