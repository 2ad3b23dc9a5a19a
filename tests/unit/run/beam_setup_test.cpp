/*
 * Checks the stamp line that `GEOTIME_line` builds from a stage number and a time in seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "run/beam_setup.h"

namespace tavro {
namespace {

TEST(BeamSetup, StampTruncatesHoursMinutesSeconds) {
  // 3725.9 s is 1 h, 2 min and 5.9 s; the fraction is dropped.
  EXPECT_EQ(GEOTIME_line(1, 3725.9),
            "--> MESSAGE :GEOMETRICAL PROPERTIES OF SECTIONS   +C.P.U :     1:   2:   5");
  EXPECT_EQ(GEOTIME_line(6, 59.99),
            "--> MESSAGE :CALCULATING SHEAR CENTERS" + std::string(12, ' ') + "+C.P.U :     0:   0:  59");
  // The stage text fills 34 columns after the 13 of the prefix.
  EXPECT_EQ(GEOTIME_line(9, 0.0).substr(13, 34), "CALCULATING THE DENSITY MATRIX    ");
}

}  // namespace
}  // namespace tavro
