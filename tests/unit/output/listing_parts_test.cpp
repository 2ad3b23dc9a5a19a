// Rows of the point tables of the listing, written into one reused line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/listing_parts.h"
#include "output_fixture.h"

namespace tavro {
namespace {

// A row written into a line that held a longer row replaces it whole; its
// text is the one of the text form and of the columns counted by hand:
// point in 5, blank, count in 2, blank, slot in 2, two blanks, E14.6 values.
TEST(ListingRows, ReusedLineHoldsOnlyTheNewRow) {
  const std::vector<double> first = {1.0, -2.5e-3, 0.0, 4.0, 5.0, 6.0, 7.0};
  const std::vector<double> second = {-0.0, 123456.5};
  std::string line;
  listing::point_row(line, 12, 3, 1, first);
  EXPECT_EQ(line, listing::point_row(12, 3, 1, first));
  listing::point_row(line, 7, 0, 0, second);
  EXPECT_EQ(line, "    7  0  0    0.000000E+00  0.123456E+06");
  EXPECT_EQ(line, listing::point_row(7, 0, 0, second));
  std::string fields = "x";
  listing::e14(fields, second);
  EXPECT_EQ(fields, "x" + listing::e14(second));
}

// The element line: a "0" carriage control, the label and the number in
// five columns (asterisks past them); the filling form replaces the line.
TEST(ListingParts, ElementLineReplacesTheLine) {
  const std::pair<int, const char*> cases[] = {{1, "0     ------> ELEMENT NO. =    1"},
                                               {25600, "0     ------> ELEMENT NO. =25600"},
                                               {123456, "0     ------> ELEMENT NO. =*****"}};
  std::string line = "left over from the row before";
  for (const auto& [element, text] : cases) {
    listing::element_line(line, element);
    EXPECT_EQ(line, text);
    EXPECT_EQ(listing::element_line(element), text);
  }
}

// The element walk of the tables: per element the material and the counts
// of its type and rule that loading its whole record gives (three types
// and rules in turn, materials 2, 3, 1; one record whose words are not
// exact is loaded whole), and after the last element the current element
// and the work vector exactly as whole loads leave them. With whole
// records asked for (finite strain) every element is loaded whole.
TEST(ListingParts, TableElementWalkMatchesWholeRecordLoads) {
  auto model = [](test::OutputModel& m) {
    for (int n = 1; n <= 8; ++n) m.coord(n, test::kUnitCube[n - 1]);
    m.element(1, 4, 2, {1, 2, 3, 4});
    m.element(2, 3, 3, {2, 3, 4, 5, 6, 7, 8, 1});
    m.element(3, 5, 1, {4, 3, 2, 1});
    m.element(4, 4, 2, {5, 6, 7, 8});
    m.finish();
    CompactStore& V = m.A.DB.VBAS5;
    V.set(1, m.A.L.LELNODS + 1, 2);
    V.set(2, m.A.L.LELNODS + 1, 3);
    V.set(3, 1, 0.5);  // a word that is not a whole number
  };
  for (bool whole_records : {false, true}) {
    SCOPED_TRACE(whole_records ? "whole records" : "words");
    test::OutputModel walked(Family::Solid2D, "MEC2D", 8, 4, 3), loaded(Family::Solid2D, "MEC2D", 8, 4, 3);
    model(walked);
    model(loaded);
    listing::TableElements elements(walked.A, Family::Solid2D, whole_records, 4);
    const int materials[] = {2, 3, 1, 1};
    for (int e = 1; e <= 4; ++e) {
      EXPECT_EQ(elements.load(e), materials[e - 1]) << e;
      BASE5O_V2D(loaded.A, e);
      const Control &W = walked.A.C, &L = loaded.A.C;
      EXPECT_EQ(std::vector<int>({W.NTYPE, W.NNODE, W.NGAUS, W.NGAUL, W.NGAUE, W.NSTR1, W.NEVAB}),
                std::vector<int>({L.NTYPE, L.NNODE, L.NGAUS, L.NGAUL, L.NGAUE, L.NSTR1, L.NEVAB}))
          << e;
      EXPECT_EQ(walked.A.E.POSGP.storage(), loaded.A.E.POSGP.storage()) << e;
    }
    const ElementWork &W = walked.A.E, &L = loaded.A.E;
    EXPECT_EQ(W.LNODS.storage(), L.LNODS.storage());
    EXPECT_EQ(W.MATNO.storage(), L.MATNO.storage());
    EXPECT_EQ(W.VAREL.storage(), L.VAREL.storage());
    EXPECT_EQ(W.RLOAD.storage(), L.RLOAD.storage());
    EXPECT_EQ(walked.A.DB.VB5.storage(), loaded.A.DB.VB5.storage());
    EXPECT_EQ(walked.A.C.NDFRO, loaded.A.C.NDFRO);
  }
}

}  // namespace
}  // namespace tavro
