#include "input/model/rule_pairing.h"

#include <gtest/gtest.h>

#include <vector>

#include "model_fixture.h"

namespace tavro {
namespace {

using test::ModelFile;

struct Pairing {
  const char* word;
  int ntype, nnode, ngaus, ninte;
  bool refused;
};

TEST(RulePairing, PairingsTheListsCannotIntegrateAreRefused) {
  const Pairing cases[] = {
      {"MEC3D", 6, 8, 1, 1, true},   // a hexahedron would take the tetrahedron's point
      {"MEC3D", 6, 8, 2, 1, false},
      {"MEC3D", 6, 4, 1, 1, false},
      {"MEC3D", 6, 4, 2, 1, true},   // the tetrahedron has a one-point rule only
      {"MEC3D", 6, 8, 2, 4, true},   // triangle lists on a solid
      {"MEC2D", 3, 6, 1, 5, true},   // completed with an entry the rule does not write
      {"MEC2D", 4, 3, 3, 5, true},   // one point repeated, one missing
      {"MEC2D", 3, 3, 2, 4, true},   // two of the three points of the list
      {"MEC2D", 3, 3, 1, 5, false},
      {"MEC2D", 3, 6, 3, 5, false},
      {"MEC2D", 5, 6, 3, 4, false},
      {"MEC2D", 3, 4, 2, 1, false},
      {"MEC2D", 3, 4, 1, 1, true},   // one point would count half the area
      {"MEC2D", 4, 8, 1, 1, true},
      {"MEC2D", 4, 9, 3, 1, false},
      {"MEC2D", 3, 4, 2, 4, true},   // triangle lists on a quadrilateral
      {"MEC2D", 1, 3, 2, 1, false},  // a frame line with three nodes
      {"SHELL", 7, 3, 3, 5, true},
      {"SHELL", 7, 3, 1, 4, false},
      {"MEC2D", 3, 4, 2, 0, true},   // a kind that selects no rule
      {"MEC3D", 6, 8, 2, 6, true},
  };
  for (const Pairing& p : cases) {
    ModelFile f(p.word, "");
    f.allocate();
    Control& C = f.A.C;
    C.NTYPE = p.ntype, C.NNODE = p.nnode, C.NGAUS = p.ngaus, C.NINTE = p.ninte;
    f.A.W.KELEM = 7;
    CardLine card;  // the element card, line 12 of the data file
    card.unit = 1, card.line = 12;
    if (!p.refused) {
      EXPECT_NO_THROW(CHECK_RULE(f.A, C.family, card)) << p.word << " " << p.nnode << " " << p.ngaus;
      continue;
    }
    const RunStop s = test::stop_of([&] { CHECK_RULE(f.A, C.family, card); });
    EXPECT_EQ(s.status, 1);
    const auto l = f.listing_lines();
    ASSERT_GE(l.size(), 10u) << p.word << " " << p.nnode << " " << p.ngaus;
    EXPECT_EQ(l[0], " --> ELEMENTO 7 (UNIDAD 1) EN LA LINEA 12");
    EXPECT_EQ(l[1], " -->      *** DIAG. DE CHECK1, REGLA DE INTEGRACION NO VALIDA" +
                        std::string(13, ' '));
    EXPECT_EQ(rtrim(l[8]), " -->        >>>> DETENIDO EN LA RUTINA CHECK1");
    EXPECT_EQ(l[9], fx::X(10) + fx::X(3) + fx::E(12, 4, 7.0) + fx::X(3) +
                        fx::E(12, 4, p.ngaus));
  }
}

}  // namespace
}  // namespace tavro
