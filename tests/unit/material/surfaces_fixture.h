// Fixtures of the plasticity toolkit tests: one material of the general
// block or of the 2D family with its properties and codes, and the point
// state of one component.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "base/analysis.h"
#include "material/surfaces/surface_set.h"

namespace tavro::test {

constexpr double kPi = std::numbers::pi;

struct Codes {
  int ncrit = 2, ncrip = 2, ntint = 1, nhard = 3, nflug = 2, nmatx = 1;
};

// One material (number 1) in both tables, with the given properties.
inline void set_material(Analysis& A, const Codes& c,
                         std::initializer_list<std::pair<int, double>> props) {
  GeneralBlock& G = A.GB;
  G.NMATS = 1;
  G.MATPROPS.allocate(100, 1);
  G.INTSCH.allocate(1);
  G.FLXCRIT.allocate(1);
  G.POTSCH.allocate(1);
  G.HARTYP.allocate(1);
  G.TYPEFLUX.allocate(1);
  G.NMATX_M.allocate(1);
  G.LAW = 1;
  G.INTSCH(1) = c.ntint;
  G.FLXCRIT(1) = c.ncrit;
  G.POTSCH(1) = c.ncrip;
  G.HARTYP(1) = c.nhard;
  G.TYPEFLUX(1) = c.nflug;
  G.NMATX_M(1) = c.nmatx;
  ModelArrays& M = A.M;
  M.PROPS.allocate(1, 100);
  M.NCRIT.allocate(1);
  M.NCRIP.allocate(1);
  M.NTINT.allocate(1);
  M.NFLUG.allocate(1);
  M.NHARD.allocate(1);
  M.NMATX.allocate(1);
  M.NCRIT(1) = c.ncrit;
  M.NCRIP(1) = c.ncrip;
  M.NTINT(1) = c.ntint;
  M.NFLUG(1) = c.nflug;
  M.NHARD(1) = c.nhard;
  M.NMATX(1) = c.nmatx;
  A.C.NUMAT = 1;
  for (auto [k, v] : props) {
    G.MATPROPS(k, 1) = v;
    M.PROPS(1, k) = v;
  }
}

// Block point of element type `ntype` with n components; 2D point of four.
inline void set_block_point(Analysis& A, int ntype, int n) {
  A.GB.NTYPE = ntype;
  A.GB.NTENS = n;
  A.GB.ELVAR.allocate(5);
  A.GB.ELVAR(2) = ntype;
}
inline void set_2d_point(Analysis& A, int ntype) {
  A.C.NTYPE = ntype;
  A.C.NSTR1 = 4;
  A.C.NSTRE = ntype == 3 ? 3 : 4;
}

// The unit deformation gradient.
inline std::array<double, 9> unit_f() { return {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

}  // namespace tavro::test

#include <functional>
#include <string>

#include "core/stop.h"
#include "test_support.h"

namespace tavro::test {

// Runs `fn`, which must stop the run; returns what the stop wrote
// ("ErrMsg.dat" of the block, the listing of the 2D family).
inline std::string stop_text(Analysis& A, const std::function<void()>& fn) {
  TempDir dir;
  A.U.set_workdir(dir.path().string());
  bool stopped = false;
  try {
    fn();
  } catch (const RunStop&) {
    stopped = true;
  }
  EXPECT_TRUE(stopped);
  A.U.close_all();
  std::string text;
  for (const char* f : {"ErrMsg.dat", "fort.2"})
    if (std::filesystem::exists(dir.file(f))) text += read_file(dir.file(f));
  return text;
}

// An 8-entry point state as the laws see it: slot 4 the threshold, 9 the
// flag, 11 the strength scale.
inline std::array<double, 17> point_state(double threshold) {
  std::array<double, 17> s{};
  s[3] = threshold;
  s[8] = 1.0;
  s[10] = 1.0;
  s[11] = threshold;
  return s;
}

}  // namespace tavro::test
