#include "input/interval/element_checks.h"

#include <gtest/gtest.h>

#include "interval_fixture.h"
#include "stop_of.h"

namespace tavro {
namespace {

using namespace test;

// The code takes three columns and the count five, padded on the left. The two blanks before CON
// belong to the text of CHECK2.
std::string code_line(int code, int count) {
  return " *** DIAGNOSTICO DE CHECK2, ERROR" + fx::I(3, code) + "      ASOCIADO  CON EL NUMERO" +
         fx::I(5, count);
}

const std::string kStopped = pad("  >>>> DETENIDO EN LA RUTINA CHECK2", 64);

// Two 4-node quadrilaterals sharing nodes 3 and 4, two freedoms per node:
// nodes 1-4 enter at element 1 (8 freedoms), 1 and 2 leave after it (4),
// 5 and 6 enter at element 2 (4).
std::vector<Elem> two_quads() { return {Elem{4, {1, 2, 3, 4}}, Elem{4, {3, 4, 5, 6}}}; }

TEST(ElementCheck, FrontWidthOfTwoQuadrilateralsSharingASide) {
  IntervalRun r("", Family::Solid2D);
  build_mesh(r.A, test::kSolid2D, 6, two_quads());
  // Selects the frontal solver, for which the width of the front is worked out and listed.
  r.A.C.KSOLV = 1;
  r.A.C.MFRON = 8;  // the widest front fits exactly
  CHECK2_V2D(r.A);
  EXPECT_EQ(r.listing(), (std::vector<std::string>{"", "", " MAXIMO ANCHO DE FRENTE ENCONTRADO =     8"}));
  EXPECT_EQ(r.A.C.NFRON, 8);
  // Every freedom that entered the front has left it after the last element.
  EXPECT_EQ(r.A.C.KFRON, 0);
  // The values are net changes. Element 1 brings in 8 freedoms. At element 2 the 4 of nodes 5 and
  // 6 enter and the 4 of nodes 1 and 2 have left, which gives 0, so the front stays at 8.
  const int ndfro[] = {8, 0};
  for (int e = 1; e <= 2; ++e) {
    BASE5O(r.A, Family::Solid2D, e);
    EXPECT_EQ(r.A.C.NDFRO, ndfro[e - 1]);
    // The stored node numbers must be positive once the check is done, since later steps use them
    // as indices.
    for (int k = 1; k <= 4; ++k) EXPECT_GT(r.A.E.LNODS(k), 0);
  }
}

TEST(ElementCheck, FrontWiderThanTheWorkArraysIsCode20) {
  IntervalRun r("", Family::Solid2D);
  build_mesh(r.A, test::kSolid2D, 6, two_quads());
  r.A.C.KSOLV = 1;
  // One less than the 8 freedoms this mesh needs.
  r.A.C.MFRON = 7;
  EXPECT_EQ(stop_text([&] { CHECK2_V2D(r.A); }), kStopped);
  const auto l = r.listing_before_stop();
  ASSERT_GE(l.size(), 6u);
  EXPECT_EQ(l[5], code_line(20, 1));
}

TEST(ElementCheck, CountedNodeFaults) {
  struct Case {
    const char* what;
    int ksolv, npoin;
    std::vector<Elem> elems;
    std::vector<std::string> lines;  // before the remaining cards
  };
  // Code 15 counts positions, not elements: one zero in the first and two in the second make 3. A
  // repeated or unused node is also named on a line of its own, which comes before the width of
  // the front. The unused node 5 lies at the origin, so code 18 stands alone without code 19.
  const Case cases[] = {
      {"node numbers 0 in three positions, any solver", 4, 6,
       {Elem{4, {1, 0, 3, 4}}, Elem{4, {0, 2, 5, 0}}, Elem{4, {6, 1, 2, 3}}},
       {"", "", code_line(15, 3)}},
      // The element and the node are named.
      {"a node twice in an element, frontal solver", 1, 4,
       {Elem{4, {1, 2, 3, 3}}, Elem{4, {1, 2, 3, 4}}},
       {" CONTROLE EL ELEMENTO    1: NODO    3 REPETIDO", "", "", " MAXIMO ANCHO DE FRENTE ENCONTRADO =     8",
        "", "", code_line(17, 1)}},
      {"a node of no element at the origin, frontal solver", 1, 5,
       {Elem{4, {1, 2, 3, 4}}, Elem{4, {1, 2, 3, 4}}},
       {"", " CONTROLE POR QUE EL NODO   5 NO APARECE NUNCA", "", "",
        " MAXIMO ANCHO DE FRENTE ENCONTRADO =     8", "", "", code_line(18, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntervalRun r("NEXT CARD\n", Family::Solid2D);
    build_mesh(r.A, test::kSolid2D, c.npoin, c.elems);
    r.A.C.KSOLV = c.ksolv;
    EXPECT_EQ(stop_text([&] { CHECK2_V2D(r.A); }), kStopped);
    std::vector<std::string> want = c.lines;
    // Each fault ends with the same heading and the one card left in the data, so these lines are
    // added to the expected ones here.
    for (const char* l : {"", "", " SIGUE LA LISTA DE TARJETAS POST-ERROR ", ""}) want.push_back(l);
    want.push_back(std::string(20, ' ') + pad("NEXT CARD", 80));
    EXPECT_EQ(r.listing_before_stop(), want);
  }
}

TEST(ElementCheck, UnusedNodeAwayFromTheOriginIsAlsoCode19) {
  IntervalRun r("", Family::Solid3D);
  // Nine points for an 8-node brick leave node 9 without an element.
  build_mesh(r.A, test::kSolid3D, 9, {Elem{6, {1, 2, 3, 4, 5, 6, 7, 8}}});
  r.A.M.COORD(2, 9) = -0.5;  // 3D coordinates are held by direction first
  r.A.C.KSOLV = 1;
  stop_text([&] { CHECK2_V3D(r.A); });
  const auto l = r.listing_before_stop();
  ASSERT_GE(l.size(), 10u);
  EXPECT_EQ(l[1], " CONTROLE POR QUE EL NODO   9 NO APARECE NUNCA");
  EXPECT_EQ(l[7], code_line(18, 1));
  EXPECT_EQ(l[10], code_line(19, 1));
}

TEST(ElementCheck, UnusedNodeWithAnotherSolverPasses) {
  IntervalRun r("", Family::Solid2D);
  build_mesh(r.A, test::kSolid2D, 5, {Elem{4, {1, 2, 3, 4}}, Elem{4, {1, 2, 3, 4}}});
  // The same unused node stops the frontal solver, but with this solver it is neither reported nor
  // listed.
  r.A.C.KSOLV = 4;
  EXPECT_NO_THROW(CHECK2_V2D(r.A));
  EXPECT_EQ(r.file("p.mec.sal"), "");
}

TEST(ElementCheck, MaterialNumbersFromOneToNMATC) {
  // With two materials, 2 is the highest number accepted, 3 is just above the range and 0 just
  // below it.
  for (int material : {2, 3, 0}) {
    IntervalRun r("", Family::Solid2D);
    build_mesh(r.A, test::kSolid2D, 4, {Elem{4, {1, 2, 3, 4}, 1}, Elem{4, {1, 2, 3, 4}, material}}, 2);
    if (material == 2) {
      EXPECT_NO_THROW(CHECK2_V2D(r.A));
      continue;
    }
    EXPECT_EQ(stop_text([&] { CHECK2_V2D(r.A); }), kStopped);
    const auto l = r.listing();
    EXPECT_EQ(l[0], " -->      " + pad("*** NUMERO DE MATERIAL 0 O MAYOR A NMATC ", 64));
    // The first number is the element, 2, and the second is the material it names.
    EXPECT_EQ(l[8], std::string(13, ' ') + fx::E(12, 4, 2) + fx::X(3) + fx::E(12, 4, material));
  }
}

TEST(ElementCheck, TriangleRule) {
  struct Case {
    test::FamilySizes sizes;
    int ntype, nnode, ninte;
    bool stops;
  };
  // Elements with 3 or 6 nodes count as triangles and need rule 4 or 5; rules 1 to 3 stop them.
  // The exempt type depends on the family: type 1 in the plane solid and type 2 in the 3D solid.
  const Case cases[] = {
      {test::kSolid2D, 2, 6, 1, true},   // a 6-node triangle with a Gauss rule
      {test::kSolid2D, 1, 6, 1, false},  // type 1 is exempt
      {test::kSolid2D, 3, 3, 4, false},  // a triangle rule
      {test::kSolid2D, 3, 6, 5, false},
      {test::kSolid2D, 3, 4, 1, false},  // not a triangle
      {test::kShell, 7, 3, 2, true},
      {test::kSolid3D, 6, 6, 3, true},
      {test::kSolid3D, 2, 6, 3, false},  // the 3D solid family exempts type 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ntype) + " " + std::to_string(c.nnode));
    IntervalRun r("", c.sizes.family);
    std::vector<int> nodes;
    for (int k = 1; k <= c.nnode; ++k) nodes.push_back(k);
    // The mesh has as many points as the element has nodes, so the triangle rule is the only thing
    // that can fail.
    build_mesh(r.A, c.sizes, c.nnode, {Elem{c.ntype, nodes, 1, 2, c.ninte}});
    if (!c.stops) {
      EXPECT_NO_THROW(CHECK2(r.A, c.sizes.family));
      continue;
    }
    EXPECT_EQ(stop_text([&] { CHECK2(r.A, c.sizes.family); }), kStopped);
    EXPECT_EQ(r.listing()[0], " -->      " + pad("*** DIAG. DE CHECK2, EL. TRIANGULARES: CUADRAT RADAU o COWPER", 64));
  }
}

// Every element is checked, wherever the faulty one lies; a mesh that passes
// is left with the last element current, its counts and its nodes.
TEST(ElementCheck, TriangleRuleOverAWholeMesh) {
  const std::vector<int> six{1, 2, 3, 4, 5, 6}, three{4, 5, 6};
  const Elem wrong{2, six, 1, 2, 1}, good6{3, six, 1, 2, 4}, good3{3, three, 1, 2, 5};
  struct Case {
    std::vector<Elem> elems;
    bool stops;
  };
  // The faulty element stands first, in the middle and last, so a loop that looks at one end only
  // would miss it in some row.
  const Case cases[] = {
      {{wrong, good6, good3}, true},
      {{good6, wrong, good3}, true},
      {{good6, good3, wrong}, true},
      {{good6, good6, good3}, false},
  };
  for (const Case& c : cases) {
    IntervalRun r("", test::kSolid2D.family);
    build_mesh(r.A, test::kSolid2D, 6, c.elems);
    if (c.stops) {
      EXPECT_EQ(stop_text([&] { CHECK2(r.A, test::kSolid2D.family); }), kStopped);
      continue;
    }
    EXPECT_NO_THROW(CHECK2(r.A, test::kSolid2D.family));
    // The last element has three nodes and rule 5, unlike the ones before it, so values left from
    // an earlier element would show.
    EXPECT_EQ(r.A.C.NNODE, 3);
    EXPECT_EQ(r.A.C.NINTE, 5);
    EXPECT_EQ(r.A.E.LNODS(1), 4);
    EXPECT_EQ(r.A.E.LNODS(3), 6);
  }
}

TEST(MaterialReciprocity, ProductsComparedForExactEquality) {
  struct Case {
    double exx, eyy, ezz, pxy, pyx, pxz, pzx, pyz, pzy;
    const char* message;  // nullptr: accepted
    double ratio;
  };
  // Each refused row breaks one pair and reports the ratio of its products: 200 * 0.3 over 100 *
  // 0.3 gives 2, and 100 * 0.3 over 50 * 0.2 gives 3. With Ezz at zero the second product is 0,
  // and the ratio is given as 0 in place of a division by it.
  const Case cases[] = {
      // Exx Pyx = 200 * 0.15 = 30 = Eyy Pxy = 100 * 0.3, and so on.
      {200, 100, 50, 0.3, 0.15, 0.4, 0.1, 0.2, 0.1, nullptr, 0},
      {200, 100, 50, 0.3, 0.3, 0.4, 0.1, 0.2, 0.1, "*** DIAGNOSTICO DE CHKMAT, Exx*Pyx NO IGUAL A Eyy*Pxy", 2},
      {200, 100, 50, 0.3, 0.15, 0.4, 0.2, 0.2, 0.1, "*** DIAGNOSTICO DE CHKMAT, Exx*Pzx NO IGUAL A Ezz*Pxz", 2},
      {200, 100, 50, 0.3, 0.15, 0.4, 0.1, 0.2, 0.3, "*** DIAGNOSTICO DE CHKMAT, Eyy*Pzy NO IGUAL A Ezz*Pyz", 3},
      {200, 100, 0, 0.3, 0.15, 0.4, 0.1, 0.2, 0.1, "*** DIAGNOSTICO DE CHKMAT, Exx*Pzx NO IGUAL A Ezz*Pxz", 0},
  };
  for (const Case& c : cases) {
    IntervalRun r;
    // Material 2 is checked, with row 1 left unset, so reading the wrong row would not give these
    // results.
    r.A.M.PROPS.allocate(2, 100);
    // Pairs of column number and value. The columns of the nine constants are not consecutive, so
    // each is named.
    const std::pair<int, double> props[] = {{1, c.exx}, {37, c.eyy}, {40, c.ezz}, {2, c.pxy}, {36, c.pyx},
                                            {38, c.pxz}, {39, c.pzx}, {41, c.pyz}, {42, c.pzy}};
    for (const auto& [k, v] : props) r.A.M.PROPS(2, k) = v;
    if (!c.message) {
      EXPECT_NO_THROW(CHKMAT_V3D(r.A, 2));
      continue;
    }
    EXPECT_EQ(stop_text([&] { CHKMAT_V3D(r.A, 2); }), "  >>>> DETENIDO EN LA RUTINA CHKMAT ");
    const auto l = r.listing();
    EXPECT_EQ(l[0], " -->      " + pad(c.message, 64));
    // Thirteen blanks, a number of 12 columns and three blanks come before the second number, so
    // it starts at position 28.
    EXPECT_NEAR(std::stod(l[8].substr(28)), c.ratio, 1e-12);
  }
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// An element card the family's routines cannot form stops at its card, the
// element, the offending type or node count and what the family runs named
// above the diagnostic; every pair the family forms passes.
TEST(ElementRuns, TypesAndNodeCountsTheFamilyCannotFormStopAtTheCard) {
  struct Case {
    Family family;
    int ntype, nnode;
    const char* named;  // "" when the card passes
  };
  // Type and node count are tested apart from each other: type 3 with 8 nodes passes because each
  // is on its own list. The text also gives the allowed values, so a change to the lists of a
  // family has to be repeated here.
  const Case cases[] = {
      {Family::Solid2D, 3, 8, ""},
      {Family::Solid2D, 5, 3, ""},
      {Family::Solid2D, 2, 8, "ELEMENTO 4: TIPO 2; TIPOS QUE CORRE LA FAMILIA: 3 4 5"},
      {Family::Solid2D, 6, 4, "ELEMENTO 4: TIPO 6; TIPOS QUE CORRE LA FAMILIA: 3 4 5"},
      {Family::Solid2D, 4, 7, "ELEMENTO 4: NNODE 7; NODOS QUE CORRE LA FAMILIA: 3 4 6 8 9"},
      {Family::Solid3D, 6, 4, ""},
      {Family::Solid3D, 21, 8, "ELEMENTO 4: TIPO 21; TIPOS QUE CORRE LA FAMILIA: 6"},
      {Family::Solid3D, 6, 20, "ELEMENTO 4: NNODE 20; NODOS QUE CORRE LA FAMILIA: 4 8"},
      {Family::Shell, 7, 3, ""},
      {Family::Beam3D, 30, 2, ""},
      {Family::Beam3D, 10, 2, "ELEMENTO 4: TIPO 10; TIPOS QUE CORRE LA FAMILIA: 1 2 30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ntype) + " " + std::to_string(c.nnode));
    test::IntervalRun r("", c.family);
    // The element number in the message comes from KELEM, so no mesh is needed.
    r.A.W.KELEM = 4;
    r.A.C.NTYPE = c.ntype;
    r.A.C.NNODE = c.nnode;
    if (*c.named == '\0') {
      CHECK_RUNS(r.A, c.family);
      EXPECT_TRUE(r.listing().empty());
      continue;
    }
    const RunStop s = test::stop_of([&] { CHECK_RUNS(r.A, c.family); });
    EXPECT_TRUE(s.reported);
    const auto l = r.listing();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], std::string(" --> ") + c.named);
    // The blank after TIPO matters: it matches the offending type and not the word TIPOS. Rows
    // refused for their node count hold neither.
    const bool type = std::string(c.named).find("TIPO ") != std::string::npos;
    const std::string diag = type ? "*** DIAG. DE CHECK1, TIPO DE ELEMENTO SIN FORMULACION"
                                  : "*** DIAG. DE CHECK1, NUMERO DE NODOS SIN FUNCIONES DE FORMA";
    EXPECT_EQ(l[1], " -->      " + pad(diag, 64));
    // The console gets the stop, the diagnostic without its padding and the named element on one
    // line.
    EXPECT_EQ(r.console_text(), "tavro: >>>> DETENIDO EN LA RUTINA CHECK1 -- " + diag + " -- " + c.named + "\n");
  }
}

}  // namespace
}  // namespace tavro
