// Shear-only mode of the law dispatches (plastic-potential code 7): the law
// sees only the shear components of the trial stress, and the normal
// components 11, 22, 33 (entries 1, 2 and 4) leave the call with their trial
// values.
#pragma once

#include <array>

#include "numeric/dense_ref.h"

namespace tavro {

class ShearOnlySave {
 public:
  // Saves entries 1..nsave of the three vectors (the rest of the copies is
  // zero) and clears entries 1, 2 and 4 that lie within their n entries.
  void hold(Vec STRES, Vec SIGMA, Vec SGTOT, int nsave, int n) {
    stres_.fill(0.0);
    sigma_.fill(0.0);
    sgtot_.fill(0.0);
    for (int i = 1; i <= nsave; ++i) {
      stres_.at(i - 1) = STRES(i);
      sigma_.at(i - 1) = SIGMA(i);
      sgtot_.at(i - 1) = SGTOT(i);
    }
    for (int i : {1, 2, 4})
      if (i <= n) STRES(i) = SIGMA(i) = SGTOT(i) = 0.0;
  }
  // Entries 1, 2 and 4 back from the copies.
  void restore(Vec STRES, Vec SIGMA, Vec SGTOT, int n) const {
    for (int i : {1, 2, 4})
      if (i <= n) {
        STRES(i) = stres_.at(i - 1);
        SIGMA(i) = sigma_.at(i - 1);
        SGTOT(i) = sgtot_.at(i - 1);
      }
  }

 private:
  // Set by hold, which the shear-only mode calls before restore; a save
  // that is never held costs no clearing.
  std::array<double, 6> stres_, sigma_, sgtot_;
};

}  // namespace tavro
