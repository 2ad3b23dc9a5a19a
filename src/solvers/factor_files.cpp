/*
 * Runs a thread that scans a folder about every 10 ms and opens and closes, read-only and once
 * each, the matching regular files that hold data. The constructor starts the thread; the
 * destructor wakes and joins it.
 */
#include "solvers/factor_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace tavro {

namespace {
// Between two looks: a factor file grows by a few MB in this time on large
// models, and a look costs microseconds.
constexpr std::chrono::milliseconds kInterval{10};
}  // namespace

FactorFileWatch::FactorFileWatch(std::string folder, std::string prefix)
    : folder_(std::move(folder)), prefix_(std::move(prefix)), thread_([this] { watch(); }) {}

FactorFileWatch::~FactorFileWatch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void FactorFileWatch::watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    // The scan runs unlocked, so the destructor can set stop_ without waiting for it. seen_ needs
    // no lock, since this thread alone uses it.
    lock.unlock();
    look();
    lock.lock();
    wake_.wait_for(lock, kInterval, [this] { return stop_; });
  }
}

void FactorFileWatch::look() {
  DIR* dir = opendir(folder_.c_str());
  if (dir == nullptr) return;
  const int dfd = dirfd(dir);
  while (const dirent* e = readdir(dir)) {
    if (std::strncmp(e->d_name, prefix_.c_str(), prefix_.size()) != 0) continue;
    struct stat st{};
    if (fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size == 0)
      continue;
    if (std::find(seen_.begin(), seen_.end(), st.st_ino) != seen_.end()) continue;
    const int fd = openat(dfd, e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A file that cannot be opened is not entered in seen_, so the next scan tries it again.
    if (fd < 0) continue;
    close(fd);
    seen_.push_back(st.st_ino);
    ++taken_;
  }
  closedir(dir);
}

}  // namespace tavro
