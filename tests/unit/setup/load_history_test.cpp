/*
 * Checks that ALLOCAUNO gives the load tables 5000 rows whatever the element count, and IPRTYP one
 * entry per element.
 */
#include <gtest/gtest.h>

#include "setup/load_history.h"
#include "setup_fixture.h"

namespace tavro {
namespace {

TEST(LoadHistory, TablesOfFiveThousandRowsAllZero) {
  // With no elements IPRTYP must come out empty while the tables keep their full length.
  for (int nelem : {7, 0}) {
    SCOPED_TRACE(nelem);
    Analysis A;
    A.C.NELEM = nelem;
    ALLOCAUNO(A);
    const LoadHistory& H = A.H;
    EXPECT_EQ(H.FLEC.extent(1), 5000);
    EXPECT_EQ(H.FLEC.extent(2), 3);
    EXPECT_EQ(H.ACC.extent(2), 2);
    EXPECT_EQ(H.ACL.extent(1), 5000);
    EXPECT_EQ(H.ACL.extent(2), 2);
    for (const auto* v : {&H.FACTD, &H.FACTDM, &H.FACTDT, &H.TC, &H.FAU}) EXPECT_EQ(v->size(), 5000u);
    EXPECT_EQ(H.IPRTYP.size(), static_cast<std::size_t>(nelem));
    for (const auto* t : {&H.FLEC, &H.ACC, &H.ACL})
      for (double x : t->storage()) ASSERT_EQ(x, 0.0);
    for (double x : H.FACTDM.storage()) ASSERT_EQ(x, 0.0);
    // Subscripts run from 1, so 5001 is the first one past the end.
    EXPECT_THROW(A.H.FACTD(5001), RunStop);
  }
}

}  // namespace
}  // namespace tavro
