// The element work arrays: the leading block cleared, the rest kept.
#include "stiffness/work_arrays.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(WorkArrays, ClearBlockClearsTheLeadingBlockOnly) {
  for (int n : {0, 1, 2, 3}) {
    SCOPED_TRACE(n);
    Array2<double> M{"M"};
    M.allocate(3, 4);
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 3; ++i) M(i, j) = 10.0 * i + j;
    clear_block(M, n);
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 3; ++i) EXPECT_EQ(M(i, j), i <= n && j <= n ? 0.0 : 10.0 * i + j) << i << j;
  }
}

TEST(WorkArrays, ClearBlockBeyondTheArrayIsAFault) {
  Array2<double> M{"M"};
  M.allocate(3, 4);
  EXPECT_ANY_THROW(clear_block(M, 4));
}

}  // namespace
}  // namespace tavro
