// The set-up of a law call: the surface set of the block and the package
// call built from the law's view of the point.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "core/stop.h"
#include "law_point_fixture.h"
#include "material/laws/package_call.h"

namespace tavro {
namespace {

using test::kHardening;
using test::LawPoint;

// Both are built in storage filled with ones bits first (NaN in every
// double), so a member the set-up leaves unwritten shows: every member is
// the law's, the block's or its stated start value. Property 32 and the
// point's coordinates are told apart by distinct values.
TEST(LawsPackageCall, EveryMemberOfTheCallIsWritten) {
  LawPoint p(false, {}, kHardening);
  p.A.GB.MATPROPS(32, 1) = 7.5;
  p.A.GB.FLXCRIT(1) = 2;
  p.A.GB.NTYPE = 6;
  p.rec[0] = 0.125;  // the hardening variable at entry
  LawCall L = p.call();
  L.XIGP = 0.25, L.ETAGP = -0.5;

  alignas(SurfaceSet) unsigned char set_bytes[sizeof(SurfaceSet)];
  std::memset(set_bytes, 0xff, sizeof set_bytes);
  const SurfaceSet& S = *new (set_bytes) SurfaceSet(block_set(p.A));
  EXPECT_EQ(S.ncrit, 2);
  EXPECT_EQ(S.nvec, 6);
  EXPECT_EQ(S.nsum, 6);
  EXPECT_EQ(S.fatfac, 1.0);
  EXPECT_EQ(S.prop(32), 7.5);
  EXPECT_EQ(S.keep, &p.A.FC.KEEP_BLOCK);

  std::array<double, 6> dp{}, vf{}, vg{}, dv{};
  alignas(YieldCall) unsigned char call_bytes[sizeof(YieldCall)];
  std::memset(call_bytes, 0xff, sizeof call_bytes);
  const YieldCall& y =
      *new (call_bytes) YieldCall(package_call(S, L, dp.data(), vf.data(), vg.data(), dv.data()));
  EXPECT_EQ(y.SIGMA.data(), L.SIGMA.data());
  EXPECT_EQ(y.DP.size(), 6);
  EXPECT_EQ(y.DVECT.data(), dv.data());
  EXPECT_EQ(y.CAPA0, 0.125);
  EXPECT_EQ(y.HKINE, 7.5);
  EXPECT_EQ(y.XI, -0.5);  // the second coordinate first
  EXPECT_EQ(y.ETA, 0.25);
  EXPECT_EQ(y.asmt_identity, -1);
  EXPECT_EQ(y.aemx_identity, -1);
  EXPECT_EQ(y.lean, -1);
  EXPECT_EQ(y.KFLUX, 2);
  EXPECT_EQ(y.IFLAG, 1);
  EXPECT_FALSE(y.implicit);
  EXPECT_TRUE(y.products);
  EXPECT_EQ(y.ABETA, 0.0);
  EXPECT_EQ(y.YIELD, 0.0);
  for (double v : {y.I.SMEAN, y.I.VARJ2, y.I.VARJ3, y.I.STEFF, y.I.THETA, y.I.SIGMX, y.I.YIELD,
                   y.I.DFDCT, y.I.DFDFI})
    EXPECT_EQ(v, 0.0);
  for (double v : y.I.DEVIA) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(y.I.SIDE, 0);
}

// A law code outside the block's code arrays stops the run at the first
// lookup, the criterion code.
TEST(LawsPackageCall, ALawOutsideTheCodeArraysStops) {
  LawPoint p(false, {}, kHardening);
  p.A.GB.LAW = 2;
  try {
    (void)block_set(p.A);
    ADD_FAILURE() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_NE(s.message.find(p.A.GB.FLXCRIT.name() + "(2)"), std::string::npos) << s.message;
  }
}

}  // namespace
}  // namespace tavro
