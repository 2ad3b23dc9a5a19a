// Every input the fuzz campaign found a fault with (a crash, a sanitizer
// report, a hang or a memory blow-up) is kept in tests/fuzz_findings/ and
// run here as a user runs it, with the companion files the input holds: it
// must end with the program's own answer, exit status 0 or 1, never a signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../fuzz/input_files.h"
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
    // The data file and its companions, as the fuzz target wrote them.
    const auto files = fuzz::split_input(test::read_file(e.path().string()));
    for (std::size_t k = 1; k < files.size(); ++k)
      test::write_file(dir.file("f." + files[k].first), files[k].second);
    const RunResult r = run_case(dir.path().string(), "f.dts", files.front().second);
    EXPECT_TRUE(r.status == 0 || r.status == 1) << r.status;
    ++runs;
  }
  EXPECT_GT(runs, 0);
}

// A fuzz input is the data file, then each companion after its "@@@ EXT"
// line; a line that only looks like one stays data.
TEST(FuzzFindings, AnInputSplitsIntoTheDataFileAndItsCompanions) {
  using Files = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(fuzz::split_input("VIGAS3D\n1 0 1\n@@@ sec\nTITLE\n2 8 15 0 0"),
            (Files{{"dts", "VIGAS3D\n1 0 1\n"}, {"sec", "TITLE\n2 8 15 0 0"}}));
  EXPECT_EQ(fuzz::split_input("A\n@@@ dts\n@@@ SEC\n@@@ toolong\n@@@ \n@@@ din"),
            (Files{{"dts", "A\n@@@ dts\n@@@ SEC\n@@@ toolong\n@@@ \n"}, {"din", ""}}));
  EXPECT_EQ(fuzz::split_input("A\n@@@ din\n1\n@@@ sec\n2\n@@@ din\n3\n"),
            (Files{{"dts", "A\n"}, {"sec", "2\n"}, {"din", "3\n"}}));
  EXPECT_EQ(fuzz::split_input(""), (Files{{"dts", ""}}));
}

}  // namespace
}  // namespace tavro::cases
