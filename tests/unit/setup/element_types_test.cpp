#include "setup/element_types.h"

#include <gtest/gtest.h>

#include <string>

namespace tavro {
namespace {

struct Counts {
  int NDOFN, NSTRE, NSTR1, NGAUL, NGAUE, NGAU3, NEVAB;
};

Counts counts_of(const Control& C) {
  return {C.NDOFN, C.NSTRE, C.NSTR1, C.NGAUL, C.NGAUE, C.NGAU3, C.NEVAB};
}

// The counts of every listed type, from the card's NTYPE, NNODE and NGAUS.
// NGAU3 starts at 9 so that "unchanged" shows.
TEST(ElementTypes, TableOfListedTypes) {
  struct Case {
    Family family;
    int NTYPE, NNODE, NGAUS;
    Counts want;
  };
  const Case cases[] = {
      {Family::Solid2D, 1, 2, 3, {3, 3, 3, 3, 1, 9, 6}},    // frame
      {Family::Solid2D, 2, 2, 1, {2, 1, 1, 1, 1, 9, 4}},    // bar
      {Family::Solid2D, 3, 4, 2, {2, 3, 4, 2, 2, 9, 8}},
      {Family::Solid2D, 3, 3, 3, {2, 3, 4, 3, 1, 9, 6}},    // triangle: one loop
      {Family::Solid2D, 4, 8, 2, {2, 4, 4, 2, 2, 9, 16}},
      {Family::Solid2D, 5, 6, 3, {2, 4, 4, 3, 1, 9, 12}},   // 6-node triangle
      {Family::Solid2D, 30, 4, 2, {1, 2, 2, 2, 2, 9, 4}},   // scalar field
      {Family::Solid3D, 6, 8, 2, {3, 6, 6, 2, 2, 2, 24}},
      {Family::Solid3D, 6, 4, 2, {3, 6, 6, 2, 1, 1, 12}},   // tetrahedron
      {Family::Solid3D, 6, 20, 3, {3, 6, 6, 3, 3, 3, 60}},
      {Family::Solid3D, 30, 8, 2, {1, 2, 2, 2, 2, 1, 8}},
      {Family::Shell, 7, 3, 3, {6, 3, 4, 3, 1, 9, 18}},
      {Family::Shell, 7, 4, 2, {6, 3, 4, 2, 2, 9, 24}},
      {Family::Beam3D, 1, 2, 3, {6, 6, 6, 3, 1, 1, 12}},
      {Family::Beam3D, 2, 3, 2, {6, 6, 6, 2, 1, 1, 18}},
      {Family::Beam3D, 10, 2, 2, {6, 6, 6, 2, 1, 1, 12}},
      {Family::Beam3D, 30, 2, 1, {6, 6, 6, 1, 1, 1, 12}},
      {Family::Beam3D, 50, 2, 3, {3, 1, 1, 1, 1, 1, 6}},   // one point whatever NGAUS says
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("family " + std::to_string(static_cast<int>(c.family)) + " type " +
                 std::to_string(c.NTYPE) + " nodes " + std::to_string(c.NNODE));
    Control C;
    C.NGAU3 = 9;
    C.NTYPE = c.NTYPE;
    C.NNODE = c.NNODE;
    C.NGAUS = c.NGAUS;
    element_type(C, c.family);
    const Counts got = counts_of(C);
    EXPECT_EQ(got.NDOFN, c.want.NDOFN);
    EXPECT_EQ(got.NSTRE, c.want.NSTRE);
    EXPECT_EQ(got.NSTR1, c.want.NSTR1);
    EXPECT_EQ(got.NGAUL, c.want.NGAUL);
    EXPECT_EQ(got.NGAUE, c.want.NGAUE);
    EXPECT_EQ(got.NGAU3, c.want.NGAU3);
    EXPECT_EQ(got.NEVAB, c.want.NEVAB);
  }
}

// A code the family does not list keeps the previous element's counts, and
// NEVAB is formed with its NDOFN and the new NNODE.
TEST(ElementTypes, UnlistedTypeKeepsThePreviousCounts) {
  struct Case {
    Family family;
    int first, unlisted;
  };
  const Case cases[] = {{Family::Solid2D, 1, 6},
                        {Family::Solid3D, 6, 7},
                        {Family::Shell, 7, 3},
                        {Family::Beam3D, 50, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlisted);
    Control C;
    C.NTYPE = c.first;
    C.NNODE = 3;
    C.NGAUS = 2;
    element_type(C, c.family);
    const Counts before = counts_of(C);
    C.NTYPE = c.unlisted;
    C.NNODE = 5;
    C.NGAUS = 3;
    element_type(C, c.family);
    const Counts after = counts_of(C);
    EXPECT_EQ(after.NDOFN, before.NDOFN);
    EXPECT_EQ(after.NSTRE, before.NSTRE);
    EXPECT_EQ(after.NSTR1, before.NSTR1);
    EXPECT_EQ(after.NGAUL, before.NGAUL);
    EXPECT_EQ(after.NGAUE, before.NGAUE);
    EXPECT_EQ(after.NGAU3, before.NGAU3);
    EXPECT_EQ(after.NEVAB, before.NDOFN * 5);
  }
}

TEST(ElementTypes, TypeCodeZeroGivesNoDegreesOfFreedom) {
  Control C;  // a record never stored: NTYPE = NNODE = 0
  C.NDOFN = 3;
  element_type(C, Family::Solid2D);
  EXPECT_EQ(C.NEVAB, 0);
  EXPECT_EQ(C.NDOFN, 3);
}

}  // namespace
}  // namespace tavro
