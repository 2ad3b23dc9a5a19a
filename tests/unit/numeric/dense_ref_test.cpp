#include "numeric/dense_ref.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>

#include "numeric/block_helpers.h"
#include "numeric/products_inversion.h"
#include "numeric_test_util.h"

namespace tavro {
namespace {

std::string stop_text(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunStop& s) {
    return s.what();
  }
  return "no stop";
}

// A matrix kept row by row inside a record vector is seen in place: packing
// into the record and products on the stretch of the record.
TEST(Views, MatrixInsideARecordVector) {
  Array1<double> VB2("VB2_V3D");
  VB2.allocate(16 + 36);
  auto D = test::rows_matrix("DMATX", {{1, 2}, {3, 4}});
  COMPON(vector_at(VB2, 17, 4), D, 4, 1, 2, 2);  // row by row from place 17
  EXPECT_EQ(VB2(17), 1);
  EXPECT_EQ(VB2(18), 2);
  EXPECT_EQ(VB2(19), 3);
  // Seen as a 2 x 2 matrix by columns the stretch is the transpose.
  const CMat T = matrix_at(static_cast<const Array1<double>&>(VB2), 17, 2, 2);
  EXPECT_EQ(T(1, 2), 3);
  auto P = test::square("P", 2);
  PROMA1(P, T, D, 2, 2, 2);  // D^T D
  EXPECT_EQ(P(1, 1), 10);
  EXPECT_EQ(P(2, 1), 14);
  EXPECT_EQ(P(2, 2), 20);
}

TEST(Views, SubscriptsOutsideStopWithTheArrayName) {
  Array1<double> VB2("VB2_V3D");
  VB2.allocate(20);
  EXPECT_NE(stop_text([&] { matrix_at(VB2, 17, 2, 3); }).find("VB2_V3D"), std::string::npos);
  EXPECT_NE(stop_text([&] { vector_at(VB2, 0, 2); }).find("VB2_V3D"), std::string::npos);
  const Mat M = matrix_at(VB2, 11, 2, 3);
  EXPECT_NE(stop_text([&] { M(3, 1); }).find("VB2_V3D(3,1)"), std::string::npos);
  std::array<double, 9> work{};
  EXPECT_NE(stop_text([&] { Mat(work, 4, 4, "W"); }).find("W"), std::string::npos);
  const Vec v(work);
  EXPECT_EQ(v.size(), 9);
  EXPECT_NE(stop_text([&] { v(10); }).find("work vector(10)"), std::string::npos);
}

// A work buffer hands out n entries of +0.0 (bit for bit), on the stack up
// to 64 and on the heap beyond, whatever an earlier buffer left behind.
TEST(WorkBuffer, HandsOutZeros) {
  for (long n : {1L, 5L, 36L, 64L, 65L, 300L}) {
    {
      WorkBuffer dirty(n);
      for (long i = 0; i < n; ++i) dirty.data()[i] = -1.5;
    }
    WorkBuffer w(n);
    for (long i = 0; i < n; ++i) ASSERT_EQ(std::bit_cast<std::uint64_t>(w.data()[i]), 0u) << n << " " << i;
  }
  WorkBuffer none(0);
  EXPECT_NE(none.data(), nullptr);
}

}  // namespace
}  // namespace tavro
