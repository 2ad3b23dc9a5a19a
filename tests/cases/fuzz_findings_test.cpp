// Every input the fuzz campaign found a fault with (a crash, a sanitizer
// report, a hang or a memory blow-up) is kept in tests/fuzz_findings/ and
// run here as a user runs it: it must end with the program's own answer,
// exit status 0 or 1, never a signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

TEST(FuzzFindings, EveryKeptFindingEndsWithAnExitStatus) {
  const std::filesystem::path folder = std::filesystem::path(TAVRO_SOURCE_DIR) / "tests" / "fuzz_findings";
  int runs = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.path().extension() != ".dts") continue;
    SCOPED_TRACE(e.path().filename().string());
    test::TempDir dir;
    const RunResult r = run_case(dir.path().string(), "f.dts", test::read_file(e.path().string()));
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
    ++runs;
  }
  EXPECT_GT(runs, 0);
}

}  // namespace
}  // namespace tavro::cases
