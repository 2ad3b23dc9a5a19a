// The elastic laws (codes 0, 14, 15), the elastic tangent, the stress
// products and the law tables.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "core/stop.h"
#include "driver_2d_fixture.h"
#include "driver_fixture.h"
#include "material/laws/elastic_laws.h"
#include "material/laws/elastic_tangent.h"
#include "material/laws/stress_product.h"

namespace tavro::test {
namespace {

// A law call over caller storage: n components, a state record of nv
// internal variables and an n x n tangent block.
struct Call {
  Call(int n_, int nv) : n(n_), ivars(nv + n_ * n_, 0.0) {
    for (int k = 0; k < 6; ++k) sigma[k] = 10.0 * (k + 1) + 0.123;
    sgtot = sigma;
    for (int i = 1; i <= 6; ++i) at(ident, i, i) = 1.0;
    dmatx = isotropic6(100.0, 0.2);
    strap = {1, 2, 3, 4, 5, 6};
  }
  LawCall law() {
    return LawCall{.n = n,
                   .SIGMA = Vec(sigma),
                   .SGTOT = Vec(sgtot),
                   .STRES = Vec(stres),
                   .PRESG = Vec(presg),
                   .STRAT = Vec(strat),
                   .STRAN = Vec(stran),
                   .STRAP = Vec(strap),
                   .VSTRAT = Vec(vstrat),
                   .VSTRAN = Vec(vstran),
                   .FPREV = fprev,
                   .DMATX = Mat(dmatx.data(), n, n, "DMATX"),
                   .DMANX = Mat(dmanx.data(), n, n, "DMANX"),
                   .AEMX = CMat(aemx.data(), n, n, "AEMX"),
                   .AEMXI = CMat(ident.data(), n, n, "AEMXI"),
                   .ASMT = CMat(ident.data(), n, n, "ASMT"),
                   .ASMTI = CMat(asmti.data(), n, n, "ASMTI"),
                   .F = CMat(f, 3, 3, "F"),
                   .GPVOL = 1.0,
                   .DETF = 1.0,
                   .EPSVOL = acc[0],
                   .PLWORK = acc[1],
                   .PLVOL = acc[2],
                   .ivars = Vec(ivars.data(), static_cast<long>(ivars.size()), "INTVAR"),
                   .DMATP = Vec(ivars.data() + (ivars.size() - n * n), n * n, "DMATP"),
                   .DEEPP = Vec(deepp)};
  }
  int n;
  std::vector<double> ivars;
  V6 sigma{}, sgtot{}, stres{}, presg{}, strat{}, stran{}, strap{}, vstrat{}, vstran{};
  V4 deepp{1, 1, 1, 1};
  double fprev = 0.0;
  M6 dmatx{}, dmanx{}, aemx{}, ident{}, asmti{};
  std::array<double, 9> f{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 3> acc{};
};

TEST(LawsElastic, GeneralBlockLaws) {
  Analysis A;
  {
    Call c(6, 16);
    c.ivars[8] = 0.0;
    LawCall L = c.law();
    c.sgtot.fill(-1.0);
    ECUA0(A, L);
    EXPECT_EQ(c.sgtot, c.sigma);
    EXPECT_EQ(c.ivars[8], 1.0);
  }
  {
    Call c(6, 16);
    c.ivars[8] = 0.5;
    const auto before = c.ivars;
    LawCall L = c.law();
    ECUAI(A, L);
    EXPECT_EQ(c.ivars, before);
    EXPECT_EQ(c.sgtot, c.sigma);
  }
  {
    Call c(6, 16);
    for (double& x : c.ivars) x = 3.0;
    LawCall L = c.law();
    ECUAJ(A, L);
    for (double s : c.sgtot) EXPECT_EQ(s, 0.0);
    for (int k = 16; k < 52; ++k) EXPECT_EQ(c.ivars[k], 0.0);
    EXPECT_EQ(c.ivars[8], 0.0);
    EXPECT_EQ(c.ivars[0], 3.0);
    EXPECT_EQ(c.strap, (V6{1, 2, 3, 4, 5, 6}));
  }
}

// Law 0 of the 2D family: the tangent block is the elastic matrix mapped
// into the material's space (ASMTI diag(a), AEMX diag(e): a(i) D(i,j) e(j))
// for element types 3 to 6; other types keep the dispatcher's copy. Under
// finite strain the flag becomes 0.0.
TEST(LawsElastic, PlaneElasticLawAndItsTangent) {
  const double a[4] = {2, 3, 4, 5}, e[4] = {0.5, 1, 1.5, 2};
  for (int type : {1, 2, 3, 4, 5, 6, 7}) {
    Analysis A;
    A.C.NTYPE = type;
    A.C.NSTRE = type == 3 ? 3 : 4;
    Call c(4, 17);
    c.dmatx.fill(0.0);
    for (int k = 0; k < 16; ++k) c.dmatx[k] = k + 1.0;
    for (int i = 1; i <= 4; ++i) {
      c.asmti[(i - 1) * 4 + i - 1] = a[i - 1];
      c.aemx[(i - 1) * 4 + i - 1] = e[i - 1];
    }
    for (int k = 17; k < 33; ++k) c.ivars[k] = -9.0;
    c.sgtot.fill(-1.0);
    LawCall L = c.law();
    ECUA0_V2D(A, L);
    EXPECT_EQ(c.ivars[8], 1.0);
    const int ns = A.C.NSTRE;
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(c.sgtot[i - 1], i <= ns ? c.sigma[i - 1] : -1.0);
    const bool mapped = type >= 3 && type <= 6;
    for (int i = 1; i <= ns; ++i)
      for (int j = 1; j <= ns; ++j) {
        const double want = mapped ? a[i - 1] * c.dmatx[(j - 1) * 4 + i - 1] * e[j - 1] : -9.0;
        EXPECT_DOUBLE_EQ(c.ivars[17 + (i - 1) * ns + j - 1], want) << type << " " << i << j;
      }
  }
  Analysis A;
  A.C.NTYPE = 4;
  A.C.NSTRE = 4;
  A.C.LARGE = 1;
  A.C.KSTRM = 1;  // no pull-back of the elastic matrix
  Call c(4, 17);
  const M6 before = c.dmatx;
  LawCall L = c.law();
  ECUA0_V2D(A, L);
  EXPECT_EQ(c.ivars[8], 0.0);
  EXPECT_EQ(c.dmatx, before);
}

// The general block's elastic tangent: the pull-back under finite strain
// by KSTRM and KTMOD, then the mapping.
TEST(LawsElastic, BlockElasticTangentPullsBackByTheSwitches) {
  const std::array<double, 9> f{1.2, 0.1, 0, 0, 0.9, 0, 0, 0, 1.1};
  struct Case {
    int large, kstrm, ktmod;
    bool pulled;
  };
  for (const Case& k : {Case{0, 2, 2, false}, Case{1, 1, 2, false}, Case{1, 3, 1, false},
                        Case{1, 3, 2, true}, Case{1, 2, 1, true}}) {
    Analysis A;
    A.GB.NTENS = 6;
    A.GB.LARGE = k.large;
    A.GB.KSTRM = k.kstrm;
    A.GB.KTMOD = k.ktmod;
    A.GB.NTYPE = 6;
    Call c(6, 16);
    c.ivars[8] = 1.0;
    const M6 D = c.dmatx;
    for (int i = 1; i <= 6; ++i) at(c.asmti, i, i) = at(c.aemx, i, i) = 1.0;
    ELRIGI(A, Mat(c.dmatx.data(), 6, 6, "DMATX"), CMat(f, 3, 3, "F"), CMat(c.aemx, 6, 6, "AEMX"),
           CMat(c.ident, 6, 6, "AEMXI"), CMat(c.ident, 6, 6, "ASMT"),
           CMat(c.asmti, 6, 6, "ASMTI"), Vec(c.ivars.data() + 16, 36, "DMATP"), c.ivars[8]);
    EXPECT_EQ(c.ivars[8], k.large ? 0.0 : 1.0);
    EXPECT_EQ(c.dmatx != D, k.pulled) << k.kstrm << " " << k.ktmod;
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) EXPECT_DOUBLE_EQ(c.ivars[16 + (i - 1) * 6 + j - 1], at(c.dmatx, i, j));
  }
}

// Law 15 of the 2D family stops at its first call with the element and the
// running point counter.
TEST(LawsElastic, PlaneVoidLawStops) {
  TempDir dir;
  Analysis A;
  A.U.set_workdir(dir.path().string());
  A.C.family = Family::Solid2D;
  A.C.IELEM = 12;
  A.C.KGAUS = 3;
  Call c(4, 17);
  LawCall L = c.law();
  EXPECT_THROW(ECUAJ_V2D(A, L), RunStop);
  EXPECT_EQ(A.C.ERRMSG, "  >>>>  >>>>  DETENIDO EN -ECUAJ- ");
  EXPECT_EQ(c.deepp, (V4{0, 0, 0, 0}));
  A.U.flush_all();
  EXPECT_NE(read_file(dir.file("fort.2")).find("0.1200E+02     0.3000E+01"), std::string::npos);
}

// The shell section product: the matrix assembled from the 3 x 3 one and
// the elastic constants, and stored row by row after 17 variables.
TEST(LawsElastic, ShellSectionProduct) {
  Analysis A;
  A.C.NUMAT = 1;
  A.M.PROPS.allocate(1, 100);
  for (int k = 37; k <= 42; ++k) A.M.PROPS(1, k) = k == 37 || k == 40 ? 6.0 : 0.5;
  A.DB.VB2_SH.allocate(53);
  A.FC.DSHELL(3, 1) = 0.0;
  const std::array<double, 9> dg{1, 2, 0, 3, 4, 0, 0, 0, 5};  // by columns
  const V6 e{1, 1, 1, 1, 1, 1};
  V6 s{};
  CALTEN_SH(A, CMat(dg, 3, 3, "DMANXG"), CVec(e), Vec(s));
  // Rows: (1, 3, 0, 0, 0, 0), (2, 4, ...), (0, 0, 6, ...), (..., 5, ...), 2 + 2 on 5 and 6.
  EXPECT_EQ(s, (V6{4, 6, 6, 5, 4, 4}));
  EXPECT_EQ(A.DB.VB2_SH(18), 1.0);
  EXPECT_EQ(A.DB.VB2_SH(19), 3.0);
  EXPECT_EQ(A.DB.VB2_SH(24), 2.0);
  EXPECT_EQ(A.DB.VB2_SH(53), 4.0);
}

// The tables: every code of a road in the order its dispatcher tests them,
// with the codes that have no law left out.
TEST(LawsElastic, LawTables) {
  auto codes = [](const LawTable& t) {
    std::vector<int> v;
    for (int k = 0; k < t.count; ++k) v.push_back(t.rows[k].code);
    return v;
  };
  EXPECT_EQ(codes(block_laws()),
            (std::vector<int>{0, 1, 2, 3, 8, 9, 10, 12, 13, 14, 15, 4, 5, 18, 19, 6, 7, 11}));
  EXPECT_EQ(codes(laws_2d()),
            (std::vector<int>{0, 4, 5, 21, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 6, 7}));
  for (int code : {16, 17, 20, 21}) EXPECT_EQ(block_laws().find(code), nullptr) << code;
  for (int code : {16, 17, 18, 19, 20}) EXPECT_EQ(laws_2d().find(code), nullptr) << code;
  EXPECT_TRUE(block_laws().find(7)->dynamic_only);
  EXPECT_TRUE(laws_2d().find(7)->dynamic_only);
}

}  // namespace
}  // namespace tavro::test
