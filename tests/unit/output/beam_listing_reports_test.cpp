// The beam listing of results and the damage report of the beam family.
#include <gtest/gtest.h>

#include <string>

#include "beam_model.h"
#include "core/fixed.h"
#include "output/damage_report.h"
#include "output/energy_report.h"
#include "stiffness/stiffness_beam.h"
#include "output/listing_beam.h"

namespace tavro {
namespace {

bool has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

// Two members, node 1 restrained; known displacements, reactions and point
// records in both states.
struct Listed : test::BeamRow {
  Listed() : BeamRow(2, 2.0) {
    Control& C = A.C;
    C.FACTO = 0.5;
    for (int d = 1; d <= C.NTOTV; ++d) A.G.TDISP(d, 1) = 0.01 * d;
    C.NVFIX = 1;
    A.B.NOFIX.allocate(1);
    A.B.NOFIX(1) = 1;
    A.B.TREACM.allocate(1, 6);
    for (int j = 1; j <= 6; ++j) A.B.TREACM(1, j) = -j;
    A.M.NUCOM.allocate(1);
    A.M.NUCOM(1) = 1;
    for (int state : {1, 2})
      for (int e = 1; e <= 2; ++e) {
        for (int w = 1; w <= A.BM.L.LBASE1; ++w) A.BM.VB1(w) = state * 100 + 10 * e + w;
        BASE1_B3D(A, e, 1, 0, state, 1);
      }
  }
};

TEST(BeamListing, LevelsOfOutput) {
  struct Case {
    int level;
    bool displacements, reactions, points;
  };
  for (const Case c : {Case{0, false, false, false}, Case{1, true, false, false}, Case{2, true, true, false},
                       Case{3, true, true, true}}) {
    SCOPED_TRACE(c.level);
    Listed m;
    Control& C = m.A.C;
    C.ITER = 1, C.NCHEK = 0;
    C.NOUTP(1) = 9, C.NOUTP(2) = c.level;  // a converged first iteration lists with NOUTP(2)
    OUTPUT_B3D(m.A, 2);
    const std::string s = m.listing();
    EXPECT_TRUE(has(s, "           RESULTADOS EN LA SALIDA =   0.50000\n           ====="));
    EXPECT_EQ(has(s, "          DISPLACEMENTS\n          -------------\n\n\n    NODO    X-DESP."), c.displacements);
    // Node 3: freedoms 13..18.
    EXPECT_EQ(has(s, "     3" + fx::E(14, 6, 0.13) + fx::E(14, 6, 0.14)), c.displacements);
    EXPECT_EQ(has(s, "      NODO     X-REAC"), c.reactions);
    EXPECT_EQ(has(s, "     1" + fx::E(14, 6, -1.0) + fx::E(14, 6, -2.0)), c.reactions);
    EXPECT_EQ(has(s, "GENERALIZED STRESSES"), c.points);
    if (!c.points) continue;
    // Element 2, point 1 of the current state: stresses words 1.., strains 7.., plastic 13...
    EXPECT_TRUE(has(s, "\n     ------> ELEMENT NO. =    2\n\n    1  0  0  " + fx::E(14, 6, 221)));
    EXPECT_TRUE(has(s, "\n0     ------> ELEMENT NO. =    2\n\n    1  0  0  " + fx::E(14, 6, 227)));
    EXPECT_TRUE(has(s, "\n     ------> ELEMENT NO. =    2\n    1  0  0  " + fx::E(14, 6, 233)));
    EXPECT_TRUE(has(s, "    G.P.      E-xx        G-yy        G-zz        T-xx        E-xy        E-xz"));
    EXPECT_TRUE(has(s, "    G.P.      N        M-YY        M-ZZ        T        V-Y        V-Z"));
  }
}

TEST(BeamListing, ConvergedStateAndComponents) {
  Listed m;
  Control& C = m.A.C;
  C.ITER = 2, C.NCHEK = 0;
  C.NOUTP(2) = 3, C.NOUTP(3) = 1;
  OUTPUT_B3D(m.A, 1);
  const std::string s = m.listing();
  // Component 1 of the composite follows the section record (zeros here).
  EXPECT_TRUE(has(s, "    1  1  0  " + fx::E(14, 6, 111)));
  EXPECT_TRUE(has(s, "    1  1  1  " + fx::E(14, 6, 0.0)));
}

// A dynamic interval adds the translational velocities and accelerations of
// every node; a step the time scale leaves out writes nothing.
TEST(BeamListing, VelocitiesAndAccelerationsOfADynamicInterval) {
  Listed m;
  Control& C = m.A.C;
  C.ITER = 2, C.NCHEK = 0, C.NOUTP(2) = 1, C.IDINA = 1;
  for (int d = 1; d <= C.NTOTV; ++d) m.A.G.TDISP(d, 2) = -d, m.A.G.TDISP(d, 3) = 2 * d;
  OUTPUT_B3D(m.A, 1);
  C.TCYCL = 1.0, C.INCR = 1;
  m.A.H.FLEC.allocate(5000, 3);
  OUTPUT_B3D(m.A, 1);
  const std::string s = m.listing();
  EXPECT_TRUE(has(s, "          VELOCIDAD Y ACELERACION\n          -----------------------\n"));
  EXPECT_TRUE(has(s, "    NODO    X-VELO        Y-VELO        Z-VELO\n"));
  EXPECT_TRUE(has(s, "      2     " + fx::E(14, 6, -7) + fx::E(14, 6, -8) + fx::E(14, 6, -9) + "\n"));
  EXPECT_TRUE(has(s, "      3     " + fx::E(14, 6, 26) + fx::E(14, 6, 28) + fx::E(14, 6, 30) + "\n"));
  EXPECT_FALSE(has(s, "REACTIONS"));
  // One listing only: the second call is outside the time scale's output marks.
  EXPECT_EQ(s.find("RESULTADOS EN LA SALIDA"), s.rfind("RESULTADOS EN LA SALIDA"));
}

// A mesh of a type without beam columns lists its values without headings.
TEST(BeamListing, TypeTenHasNoColumns) {
  Listed m;
  Control& C = m.A.C;
  C.ITER = 2, C.NCHEK = 0, C.NOUTP(2) = 3;
  for (int e = 1; e <= 2; ++e) {
    BASE5O_B3D(m.A, e);
    m.A.E.VAREL(2) = 10;
    BASE5I_B3D(m.A, e);
  }
  BASE5O_B3D(m.A, 2);
  OUTPUT_B3D(m.A, 2);
  const std::string s = m.listing();
  EXPECT_FALSE(has(s, "X-DESP."));
  EXPECT_FALSE(has(s, "X-REAC"));
  EXPECT_FALSE(has(s, "GENERALIZED"));
  EXPECT_TRUE(has(s, "     3" + fx::E(14, 6, 0.13)));
  EXPECT_TRUE(has(s, "CODE3 :"));
  EXPECT_TRUE(has(s, "------> ELEMENT NO. =    2"));
}

// DANOF = 1 - |f| / |f_ref| of the assembled columns 2 and 3 of ELOAD.
TEST(BeamDamageReport, ForceMeasure) {
  struct Case {
    double col2, col3, danof;
  };
  for (const Case c : {Case{1.0, 1.0, 0.0}, Case{0.0, 1.0, 1.0}, Case{0.5, 2.0, 0.75},
                       Case{0.0, 0.0, 0.0}}) {
    test::BeamRow m(2, 2.0);
    Analysis& A = m.A;
    for (int e = 1; e <= 2; ++e) {
      BASE5O_B3D(A, e);
      for (int i = 1; i <= 12; ++i) A.E.ELOAD(i, 2) = c.col2 * i, A.E.ELOAD(i, 3) = c.col3 * i;
      BASE5I_B3D(A, e);
    }
    A.EN.DAMGLO = 0.125;
    DAMAGE_B3D(A);
    EXPECT_DOUBLE_EQ(A.EN.DANFOR, c.danof);
    const std::string s = m.listing();
    EXPECT_TRUE(has(s, "********  DANO GLOBAL -medida energetica--: " + fx::E(15, 6, 0.125) + "\n"));
    EXPECT_TRUE(has(s, "********  DANO GLOBAL -medida en fuerza-- : " + fx::E(15, 6, c.danof) + "\n"));
  }
}

// The Rayleigh damping power of each element takes its own stiffness:
// members of lengths 1 and 3 along X stretched at the rate v = c x carry
// v^T K v = EA c^2 L_e each, so POTDI = RAYLB EA c^2 (1 + 3).
TEST(BeamEnergyReport, RayleighPowerOfEachElementsOwnStiffness) {
  test::BeamRow m(2, 2.0);
  Analysis& A = m.A;
  const double EA = 20.0, c = 0.5, RAYLB = 0.1;
  m.section_stiffness({EA, 3, 5, 7, 11, 13});
  A.BM.MDENSY.allocate(1, 6, 6);
  A.M.COORD(2, 1) = 1.0, A.M.COORD(3, 1) = 4.0;
  A.G.TDISP(7, 2) = c * 1.0, A.G.TDISP(13, 2) = c * 4.0;
  A.C.RAYLB = RAYLB, A.C.DTIME = 2.0;
  MENERG(A, Family::Beam3D, [](Analysis& B, int e) { RIGIB3D(B, e, 2); });
  EXPECT_NEAR(A.C.POTDI, RAYLB * EA * c * c * 4.0, 1e-13);
  EXPECT_NEAR(A.C.ENEDI, 0.5 * 2.0 * A.C.POTDI, 1e-13);
  EXPECT_EQ(A.EN.POTCIN, 0.0);
  const std::string s = m.listing();
  EXPECT_TRUE(has(s, " Pot. disipada              :  " + fx::E(14, 6, RAYLB * EA * c * c * 4.0)));
}

}  // namespace
}  // namespace tavro
