#include "run/huge_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "core/sanitizers.h"

namespace tavro {

namespace {
constexpr std::string_view kSetting = "glibc.malloc.hugetlb";
// Blocks of 1 MiB and more are mapped on their own and given back whole
// when freed. By default the C library raises this threshold to the size
// of each large block freed, so that the sparse engine's working space and
// the like are later taken from the heap, whose huge pages then keep the
// holes they leave (bench/: the p10k plastic plate peaks 0.3-2 MB lower
// and steadier, the 3d 22k bricks about 1 MB, in the same time).
constexpr std::string_view kThreshold = "glibc.malloc.mmap_threshold";
constexpr std::string_view kThresholdValue = "1048576";

// Whether the entries "name=value" (separated by colons) of `tunables`
// name `setting`.
bool names(std::string_view tunables, std::string_view setting) {
  for (std::size_t at = 0; at <= tunables.size();) {
    std::size_t end = tunables.find(':', at);
    if (end == std::string_view::npos) end = tunables.size();
    const std::string_view entry = tunables.substr(at, end - at);
    if (entry.substr(0, entry.find('=')) == setting) return true;
    at = end + 1;
  }
  return false;
}
}  // namespace

std::optional<std::string> tunables_with_huge_pages(const char* current) {
  const std::string_view now = current ? current : "";
  if (names(now, kSetting)) return std::nullopt;
  std::string value(now);
  if (!value.empty()) value += ':';
  value += kSetting;
  value += "=1";
  if (!names(now, kThreshold)) {
    value += ':';
    value += kThreshold;
    value += '=';
    value += kThresholdValue;
  }
  return value;
}

void rerun_with_huge_pages(char* const argv[]) {
#if defined(__GLIBC__) && defined(__linux__)
  if (kSanitizerAllocator || argv == nullptr || argv[0] == nullptr) return;
  const char* was = std::getenv("GLIBC_TUNABLES");
  const std::string before = was ? was : "";
  const std::optional<std::string> value = tunables_with_huge_pages(was);
  if (!value || setenv("GLIBC_TUNABLES", value->c_str(), 1) != 0) return;
  execv("/proc/self/exe", argv);
  // Not started again: the environment as it was.
  if (was)
    setenv("GLIBC_TUNABLES", before.c_str(), 1);
  else
    unsetenv("GLIBC_TUNABLES");
#else
  (void)argv;
#endif
}

}  // namespace tavro
