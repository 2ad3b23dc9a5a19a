#include "core/array.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace tavro {
namespace {

TEST(CheckedArray, ColumnMajorFromOne) {
  Array2<int> a("LNODS");
  a.allocate(3, 2);
  a(2, 1) = 5;
  a(1, 2) = 7;
  EXPECT_EQ(a.data()[1], 5);
  EXPECT_EQ(a.data()[3], 7);
  EXPECT_EQ(a.extent(1), 3);
  EXPECT_EQ(a.extent(2), 2);
}

TEST(CheckedArray, ResizeKeepsTheValuesThatFitAndZeroesTheRest) {
  Array1<double> a("NOINT");
  a.allocate(2);
  a(1) = 3.0;
  a(2) = 4.0;
  a.resize_keeping(5);
  EXPECT_EQ(a.extent(), 5);
  EXPECT_EQ(a.name(), "NOINT");
  EXPECT_EQ(a(2), 4.0);
  EXPECT_EQ(a(5), 0.0);
  a.resize_keeping(1);
  EXPECT_EQ(a.extent(), 1);
  EXPECT_EQ(a(1), 3.0);
  EXPECT_THROW(a(2), RunStop);
}

// More bytes than the machine has stop the run naming the array, before
// anything is granted; the ceiling is the physical memory unless set lower.
TEST(CheckedArray, AllocationBeyondTheCeilingStopsNamingTheArray) {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  EXPECT_GT(allocation_ceiling(), 0u);
  EXPECT_LE(allocation_ceiling(), static_cast<std::size_t>(pages) * static_cast<std::size_t>(page));
  Array2<double> big("COORD");
  const long columns = static_cast<long>(allocation_ceiling() / 8 / 3) + 1;
  try {
    big.allocate(3, columns);
    ADD_FAILURE() << "allocated";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.message, "ALLOCATION TOO LARGE: COORD EXTENT " + std::to_string(3 * columns));
  }
  EXPECT_FALSE(big.allocated());

  set_allocation_ceiling(1 << 20);  // 1 MiB: 131072 doubles
  Array1<double> a("STIFFG");
  EXPECT_NO_THROW(a.allocate(131072));
  EXPECT_THROW(a.allocate(131073), RunStop);
  Array1<char> c("TEXT");
  EXPECT_NO_THROW(c.allocate(1 << 20));
  set_allocation_ceiling(0);
  EXPECT_NO_THROW(a.allocate(131073));
}

TEST(CheckedArray, LowerBounds) {
  Array1<double> a("ACC");
  a.allocate(bounds(0, 4));
  a(0) = 1.0;
  a(4) = 2.0;
  EXPECT_EQ(a.size(), 5u);
  EXPECT_THROW(a(5), RunStop);
}

TEST(CheckedArray, OutOfRangeNamesArrayAndSubscript) {
  Array3<double> a("STRSG");
  a.allocate(2, 3, 4);
  try {
    a(1, 4, 1) = 0.0;
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_NE(s.message.find("STRSG(1,4,1)"), std::string::npos) << s.message;
  }
}

// A run of words along the first subscript: its start, once its far end
// has been checked; a run past the extent stops.
TEST(CheckedArray, WordRunChecksBothEnds) {
  Array3<double> a("VB");
  a.allocate(4, 2, 3);
  a(1, 2, 3) = 5.0;
  double* run = word_run(a, 4, 2, 3);
  EXPECT_EQ(run, &a(1, 2, 3));
  EXPECT_EQ(run[0], 5.0);
  const Array3<double>& c = a;
  EXPECT_EQ(word_run(c, 4, 2, 3), run);
  EXPECT_THROW(word_run(a, 5, 2, 3), RunStop);
  EXPECT_THROW(word_run(a, 4, 3, 1), RunStop);
}

TEST(CheckedArray, EmptyAndUnallocated) {
  Array1<int> a("NOFIX");
  EXPECT_THROW(a(1), RunStop);
  a.allocate(0);
  EXPECT_EQ(a.size(), 0u);
  EXPECT_THROW(a(1), RunStop);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// An extent the machine cannot hold (here 2^30 x 2^25 doubles, 256 PiB)
// stops the run naming the array, never with a bare allocation failure.
// The address sanitizer aborts on such requests by design, so the case runs
// in the plain build only.
TEST(CheckedArray, MemoryTheMachineLacksStopsNamingTheArray) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer aborts on impossible allocations";
#else
  Array2<double> a("ICONVE");
  try {
    a.allocate(1L << 30, 1L << 25);
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_NE(s.message.find("ALLOCATION TOO LARGE: ICONVE"), std::string::npos) << s.message;
  }
#endif
}

TEST(CheckedArray, NeverAllocatedHasNoExtent) {
  Array2<double> a("STIFFG");
  EXPECT_EQ(a.extent(1), 0);
  EXPECT_EQ(a.extent(2), 0);
  EXPECT_FALSE(a.allocated());
}

}  // namespace
}  // namespace tavro
