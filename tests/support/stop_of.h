// Runs a step that must stop the run and hands back the stop.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/fixed.h"
#include "core/stop.h"

namespace tavro::test {

template <typename F>
RunStop stop_of(F&& f) {
  try {
    f();
  } catch (const RunStop& s) {
    return s;
  }
  ADD_FAILURE() << "no stop";
  return RunStop("none");
}

// The two numbers of the listing's error block as the stop routine writes them.
inline std::string error_numbers(double v1, double v2) {
  return fx::E(12, 4, v1) + fx::X(3) + fx::E(12, 4, v2);
}

}  // namespace tavro::test
