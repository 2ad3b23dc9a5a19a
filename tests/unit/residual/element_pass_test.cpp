// Point records and their work copies move as runs of words.
#include "residual/element_pass.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(ElementPass, CopyRecordMovesTheLeadingWords) {
  for (int n : {0, 1, 4}) {
    SCOPED_TRACE(n);
    Array1<double> from{"FROM"}, to{"TO"};
    from.allocate(5);
    to.allocate(4);
    for (int k = 1; k <= 5; ++k) from(k) = 1.5 * k;
    to.fill(-1.0);
    copy_record(from, to, n);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(to(k), k <= n ? 1.5 * k : -1.0) << k;
  }
  Array1<double> a{"A"}, b{"B"};
  a.allocate(5);
  b.allocate(4);
  EXPECT_ANY_THROW(copy_record(a, b, 5));  // past the end of the copy
}

}  // namespace
}  // namespace tavro
