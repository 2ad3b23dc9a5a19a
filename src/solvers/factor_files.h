// The factor files of an out-of-core factorisation, watched while they are
// written.
//
// The sparse engine creates each factor file, then opens it again for
// writing with truncation. ext4 (by default, "auto_da_alloc") takes a file
// truncated at open for one about to be replaced, and when it is closed
// sends all its data to the disk at once; for the engine's factor files
// (hundreds of MB on large models, read back once and removed) the run then
// waits for writes nobody needs: 0.3 to 0.4 s of a 7 s run. The file system
// does that on the first close of any descriptor of the file, once. A watch
// looks in the folder while the engine works and closes a read-only
// descriptor of its own on each factor file as soon as it holds data: the
// flush then takes the first few MB, and the rest of the file stays in
// memory until the engine removes it. Elsewhere the extra open and close
// change nothing.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavro {

class FactorFileWatch {
 public:
  // Watches the regular files of `folder` whose names begin with `prefix`.
  FactorFileWatch(std::string folder, std::string prefix);
  ~FactorFileWatch();  // stops the watch
  FactorFileWatch(const FactorFileWatch&) = delete;
  FactorFileWatch& operator=(const FactorFileWatch&) = delete;

  // Files taken so far (each once, when first seen holding data).
  int taken() const { return taken_.load(); }

 private:
  void watch();
  void look();

  std::string folder_, prefix_;
  std::vector<ino_t> seen_;  // inodes of the files taken
  std::atomic<int> taken_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace tavro
