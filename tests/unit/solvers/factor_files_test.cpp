#include "solvers/factor_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "test_support.h"

namespace tavro {
namespace {

void write_bytes(const std::string& path, int n) {
  std::ofstream f(path, std::ios::binary);
  for (int i = 0; i < n; ++i) f.put('x');
}

// Waits (at most a few seconds) for the watch to have taken `n` files.
bool taken_reaches(const FactorFileWatch& w, int n) {
  for (int i = 0; i < 500 && w.taken() < n; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return w.taken() >= n;
}

TEST(FactorFileWatch, TakesEachFileOfItsPrefixOnceWhenItHoldsData) {
  test::TempDir dir;
  FactorFileWatch w(dir.path().string(), "tf");
  write_bytes(dir.file("tf_empty"), 0);  // created, not yet written
  write_bytes(dir.file("other_1"), 100);
  std::filesystem::create_directory(dir.path() / "tf_folder");
  write_bytes(dir.file("tf_a"), 100);
  ASSERT_TRUE(taken_reaches(w, 1));
  write_bytes(dir.file("tf_b"), 100);
  ASSERT_TRUE(taken_reaches(w, 2));
  // Later looks take none of them again, nor the others.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(w.taken(), 2);
  // The empty file is taken once it holds data.
  write_bytes(dir.file("tf_empty"), 10);
  EXPECT_TRUE(taken_reaches(w, 3));
}

TEST(FactorFileWatch, AMissingFolderIsWatchedWithoutHarm) {
  FactorFileWatch w("/nonexistent-folder-of-factors", "tf");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(w.taken(), 0);
}

}  // namespace
}  // namespace tavro
