// Elapsed wall-clock time of a run.
#pragma once

#include <chrono>

namespace tavro {

class WallClock {
 public:
  // Seconds since the first call (the first call gives 0).
  double timuse() {
    auto now = std::chrono::steady_clock::now();
    if (!started_) {
      origin_ = now;
      started_ = true;
    }
    return std::chrono::duration<double>(now - origin_).count();
  }

 private:
  std::chrono::steady_clock::time_point origin_{};
  bool started_ = false;
};

}  // namespace tavro
