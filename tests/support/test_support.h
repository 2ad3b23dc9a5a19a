// Helpers shared by the test suites.
#pragma once

#include <filesystem>
#include <string>

namespace tavro::test {

// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);

// Runs the tavro executable with FOR005 = data_file in `workdir`; returns the
// exit status; console output goes to `console` when given.
int run_tavro(const std::string& workdir, const std::string& data_file,
              std::string* console = nullptr);

}  // namespace tavro::test
