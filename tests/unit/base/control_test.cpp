/*
 * Pins the zero starting values and table sizes of Control and the block sizes of RunData. Both
 * are built by default, with no run started. An index past the end of a block must raise RunStop
 * instead of writing outside it.
 */
#include "base/control.h"

#include <gtest/gtest.h>

#include "core/stop.h"

namespace tavro {
namespace {

TEST(ControlArea, StartsAtZeroWithItsFixedTables) {
  const Control C;
  EXPECT_EQ(C.NPOIN, 0);
  EXPECT_EQ(C.IFREQ, 0);
  EXPECT_EQ(C.MTRAP, 0);
  EXPECT_EQ(C.RATIO, 0.0);
  EXPECT_EQ(C.ERRMSG, "");
  EXPECT_EQ(C.WORDS.extent(), 3);
  EXPECT_EQ(C.CRA.extent(), 20);
  EXPECT_EQ(C.NPM.extent(1), 500);
  EXPECT_EQ(C.NPM.extent(2), 2);
  EXPECT_EQ(C.NOUTP.extent(), 4);
  EXPECT_EQ(C.IPOST3D.extent(), 4);
  for (double t : C.TIMES) EXPECT_EQ(t, 0.0);
}

TEST(RunDataBlocks, SizesAndCheckedWords) {
  RunData D;
  EXPECT_EQ(D.run_record.extent(), 14);
  EXPECT_EQ(D.WORDS.extent(), 3);
  EXPECT_EQ(D.ICONT.extent(), 28);
  EXPECT_EQ(D.FILES.extent(), 21);
  EXPECT_EQ(D.ICONT(icont::IFREQ), 0);
  EXPECT_EQ(icont::IFREQ, 28);
  EXPECT_EQ(record::LBASE, 14);
  try {
    // ICONT has 28 words, so 29 is the first index past the end. The stop names the element and is
    // not yet marked as reported.
    D.ICONT(29) = 1;
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_NE(s.message.find("ICONT(29)"), std::string::npos) << s.message;
    EXPECT_FALSE(s.reported);
  }
}

}  // namespace
}  // namespace tavro
