// Data files as users' editors and systems leave them: a byte-order mark
// before the first line, tabs where blanks stand, companion files that are
// not files at all. The examples give their original answers; what cannot
// be read stops naming the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "case_results.h"
#include "core/cards.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(TAVRO_SOURCE_DIR) / "examples";

// The program on `name` in `dir`, killed after a minute: a read that
// would wait for ever fails the test instead of hanging it.
RunResult run_bounded(const std::string& dir, const std::string& name) {
  const std::string cmd = "cd '" + dir + "' && FOR005='" + name + "' timeout 60 '" + TAVRO_EXE + "' 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.console.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// A companion file (the dynamics or the cross-section file) that is a pipe,
// a device or a folder stops the run at its open, the file named; nothing
// waits on the pipe and nothing is read from the device.
TEST(EditorFiles, ACompanionThatIsNotARegularFileStopsNamingIt) {
  struct Case {
    const char* example;
    const char* companion;
  };
  const Case cases[] = {{"released_bar_3d", ".din"}, {"beam_vibration", ".din"}, {"beam_cantilever", ".sec"}};
  for (const Case& c : cases) {
    for (const char* kind : {"pipe", "/dev/zero", "folder"}) {
      SCOPED_TRACE(std::string(c.example) + c.companion + " as " + kind);
      test::TempDir dir;
      for (const char* side : {".sec", ".din"}) {
        const fs::path p = kExamples / (std::string(c.example) + side);
        if (fs::exists(p) && std::string(side) != c.companion)
          test::write_file(dir.file(std::string("h") + side), test::read_file(p.string()));
      }
      const std::string companion = dir.file(std::string("h") + c.companion);
      if (std::string(kind) == "pipe") {
        ASSERT_EQ(mkfifo(companion.c_str(), 0600), 0);
      } else if (std::string(kind) == "folder") {
        fs::create_directory(companion);
      } else {
        fs::create_symlink(kind, companion);
      }
      test::write_file(dir.file("h.dts"), test::read_file((kExamples / (std::string(c.example) + ".dts")).string()));
      const RunResult run = run_bounded(dir.path().string(), "h.dts");
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.console.find(std::string("FILE h") + c.companion + ": NOT A REGULAR FILE"), std::string::npos)
          << run.console;
      EXPECT_NE(test::read_file(dir.file("h.mec.sal")).find("AN ERROR HAS BEEN DETECTED :"), std::string::npos);
    }
  }
}

// A line as an editor may save it: the values of a line of numbers
// separated by tabs (one before the first too); any other line as it was.
std::string tabbed(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> items;
  for (std::string item; in >> item;) items.push_back(item);
  if (items.size() < 2) return line;
  double v = 0;
  for (const std::string& item : items)
    if (item != "/" && !parse_real(item, v)) return line;
  std::string out;
  for (const std::string& item : items) out += "\t" + item;
  return out;
}

// A file as such an editor saves it: a byte-order mark first, tabs between
// the values of its lines of numbers, and, in the data file, a tab after
// the type word.
std::string as_saved(const std::string& text, bool data_file) {
  std::string out = "\xEF\xBB\xBF";
  std::istringstream in(text);
  bool first = true;
  for (std::string line; std::getline(in, line); first = false)
    out += (first && data_file ? line + "\t" : tabbed(line)) + "\n";
  return out;
}

// A listing (or a run summary) without what the clock writes: time stamps,
// times and their shares.
std::vector<std::string> untimed(const std::string& listing) {
  std::vector<std::string> out;
  for (const std::string& line : text_lines(listing))
    if (line.find("TIEMPO") == std::string::npos && line.find("TIME") == std::string::npos &&
        line.find(" % )") == std::string::npos && line.rfind(" *** END OF ANALYSIS ***", 0) != 0)
      out.push_back(line);
  return out;
}

// Every example saved that way gives its original answers: the same
// listing (but for the clock), results, mesh, curves and reports. The
// 130-step plate vibration runs its first five steps only, in both forms
// (a size card's increment limit of 5 stops it there).
TEST(EditorFiles, EveryExampleSavedWithAByteOrderMarkAndTabsGivesItsAnswers) {
  int runs = 0;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() != ".dts") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    std::string data = test::read_file(entry.path().string());
    if (name == "plate_vibration") {
      const std::string size = "\n289 512 1 2 1 1 5000 0 4 0 0 1 0 0\n";
      ASSERT_NE(data.find(size), std::string::npos);
      data.replace(data.find(size), size.size(), "\n289 512 1 2 1 1 5 0 4 0 0 1 0 0\n");
    }
    test::TempDir original, saved;
    for (const char* side : {".sec", ".din"}) {
      const fs::path p = kExamples / (name + side);
      if (!fs::exists(p)) continue;
      test::write_file(original.file(name + side), test::read_file(p.string()));
      test::write_file(saved.file(name + side), as_saved(test::read_file(p.string()), false));
    }
    const RunResult a = run_case(original.path().string(), name + ".dts", data);
    const RunResult b = run_case(saved.path().string(), name + ".dts", as_saved(data, true));
    EXPECT_EQ(b.status, a.status);
    ++runs;
    for (const auto& out : fs::directory_iterator(original.path())) {
      const std::string file = out.path().filename().string();
      const std::string ext = out.path().extension().string();
      // The inputs, the log (times only) and the restart record (which
      // holds positions in the data file) are not answers.
      if (ext == ".dts" || ext == ".sec" || ext == ".din" || ext == ".log" || file.rfind("fort.7", 0) == 0)
        continue;
      SCOPED_TRACE(file);
      ASSERT_TRUE(fs::exists(saved.file(file)));
      const std::string want = test::read_file(out.path().string()), got = test::read_file(saved.file(file));
      if (ext == ".sal" || file.rfind("fort.", 0) == 0) {
        EXPECT_EQ(untimed(got), untimed(want));
      } else {
        EXPECT_TRUE(got == want);
      }
    }
  }
  EXPECT_GE(runs, 20);
}

}  // namespace
}  // namespace tavro::cases
