#include "run/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tavro {
namespace {

TEST(HugePages, TheSettingIsAppendedUnlessTheEnvironmentHoldsIt) {
  struct Case {
    const char* current;
    std::optional<std::string> wanted;
  };
  const Case cases[] = {
      {nullptr, "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1048576"},
      {"", "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1048576"},
      {"glibc.malloc.arena_max=2",
       "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1048576"},
      // A name that only begins like the setting is another setting.
      {"glibc.malloc.hugetlbx=0",
       "glibc.malloc.hugetlbx=0:glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=1048576"},
      // The user's own threshold stands: only the huge pages are added.
      {"glibc.malloc.mmap_threshold=65536",
       "glibc.malloc.mmap_threshold=65536:glibc.malloc.hugetlb=1"},
      {"glibc.malloc.mmap_thresholdx=1:glibc.malloc.arena_max=2",
       "glibc.malloc.mmap_thresholdx=1:glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1:"
       "glibc.malloc.mmap_threshold=1048576"},
      // The user's own value stands, wherever it is and whatever it is.
      {"glibc.malloc.hugetlb=0", std::nullopt},
      {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", std::nullopt},
      {"glibc.malloc.hugetlb", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tunables_with_huge_pages(c.current), c.wanted) << (c.current ? c.current : "(none)");
}

TEST(HugePages, AProcessThatHasTheSettingGoesOnAsItIs) {
  const char* was = std::getenv("GLIBC_TUNABLES");
  const std::string before = was ? was : "";
  setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=4:glibc.malloc.hugetlb=0", 1);
  char name[] = "tavro";
  char* argv[] = {name, nullptr};
  rerun_with_huge_pages(argv);  // returns: nothing to change
  EXPECT_STREQ(std::getenv("GLIBC_TUNABLES"), "glibc.malloc.arena_max=4:glibc.malloc.hugetlb=0");
  if (was)
    setenv("GLIBC_TUNABLES", before.c_str(), 1);
  else
    unsetenv("GLIBC_TUNABLES");
}

}  // namespace
}  // namespace tavro
