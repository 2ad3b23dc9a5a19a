// Helpers shared by the test suites.
#pragma once

#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/types.h>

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

// Starts the tavro executable in `workdir` on `data_file` without waiting
// for it, its console to the file `sink`, every file it writes limited to
// `limit` bytes (SIGXFSZ ignored with `quiet`, so that a write past it
// fails instead of killing the process). Returns its process id.
pid_t start_tavro(const std::string& workdir, const std::string& data_file, const std::string& sink,
                  rlim_t limit = RLIM_INFINITY, bool quiet = false);

}  // namespace tavro::test
