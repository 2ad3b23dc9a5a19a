#include "run/huge_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "core/sanitizers.h"

namespace tavro {

namespace {
constexpr std::string_view kSetting = "glibc.malloc.hugetlb";
}  // namespace

std::optional<std::string> tunables_with_huge_pages(const char* current) {
  const std::string_view now = current ? current : "";
  // Entries "name=value" separated by colons.
  for (std::size_t at = 0; at <= now.size();) {
    std::size_t end = now.find(':', at);
    if (end == std::string_view::npos) end = now.size();
    const std::string_view entry = now.substr(at, end - at);
    if (entry.substr(0, entry.find('=')) == kSetting) return std::nullopt;
    at = end + 1;
  }
  std::string value(now);
  if (!value.empty()) value += ':';
  value += kSetting;
  value += "=1";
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
