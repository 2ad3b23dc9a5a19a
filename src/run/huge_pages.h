// Transparent huge pages for the run's large blocks of memory (the sparse
// engine's fronts and factors, the point stores, the matrices): the C
// library asks the kernel for them when its GLIBC_TUNABLES setting
// "glibc.malloc.hugetlb" is 1, and it reads that setting only as the
// process starts. With 2 MiB pages the first touch of a large block costs
// one fault per 2 MiB instead of one per 4 KiB, and its sweeps miss the
// address cache less (bench/: 3 % to 8 % of a brick run's time, 1 % to 3 %
// of a quadrilateral run's, for 2 MB to 3 MB more peak memory).
#pragma once

#include <optional>
#include <string>

namespace tavro {

// The GLIBC_TUNABLES value that asks for huge pages, built on `current`
// (the value in the environment, or null): the setting appended to the
// others, and with it a fixed threshold of 1 MiB for blocks mapped on their
// own ("glibc.malloc.mmap_threshold") unless `current` gives one. None when
// `current` already holds the huge-page setting, whatever its value, so
// that a user's own choice stands.
std::optional<std::string> tunables_with_huge_pages(const char* current);

// Starts this program again, once and in this same process, with that value
// in its environment (the data file has not been opened yet, so the run is
// the same run). Returns when the setting is there already, when the C
// library is not glibc or the allocator is a sanitizer's, or when the
// program cannot be started again (the run then goes on with the pages it
// has, the environment as it was).
void rerun_with_huge_pages(char* const argv[]);

}  // namespace tavro
