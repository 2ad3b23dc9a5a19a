// Rows of the point tables of the listing, written into one reused line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/listing_parts.h"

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

}  // namespace
}  // namespace tavro
