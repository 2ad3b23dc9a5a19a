#include "input/model/composite_cards.h"

#include <gtest/gtest.h>

#include <cmath>

#include "input/model/fibre_geometry.h"
#include "input/model/mixture_values.h"
#include "model_fixture.h"

namespace tavro {
namespace {

using test::ModelFile;
using test::stop_of;

TEST(LayeredComposites, ThreeDimensionalLayersByTypeWord) {
  // Composites given in the order 2, 1; 4 materials; an "SP" card holds two
  // pairs and six direction flags, an "NT" card three pairs.
  ModelFile f("MEC3D",
              "2 2\n"
              "SP 0.6 10 20 30\n"
              "1 0.7 2 0.3 1 1 0 1 0 0\n"
              "NT 0.4 0 0 0\n"
              "2 0.5 3 0.3 4 0.2\n"
              "1 1\n"
              "P 1.0 0 0 0\n"
              "3 1 0.2 2 0.3 3\n"
              "0.5\n"
              "NEXT\n",
              8, 2, 4, 2, 2);
  f.allocate();
  read_layered_composites(f.A, Family::Solid3D);
  const ModelArrays& M = f.A.M;
  EXPECT_EQ(M.NULAY(2), 2);
  EXPECT_EQ(rtrim(M.TYLAY(2, 1)), "SP");
  EXPECT_EQ(M.TYLAY(2, 1).size(), 64u);
  EXPECT_EQ(M.LAEULER(2, 1, 3), 30.0);
  EXPECT_EQ(M.NUCOMF(2, 1), 2);
  EXPECT_EQ(M.PARTV(2, 1, 2), 0.3);
  EXPECT_EQ(M.SPDFLAG(2, 1, 4), 1);
  EXPECT_EQ(M.SPDFLAG(2, 1, 6), 0);
  EXPECT_EQ(M.NUCOMF(2, 2), 5);
  const int slots[] = {2, 3, 4, 3, 4};
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(M.LCPRO(2, 2, j), slots[j - 1]);
  EXPECT_EQ(M.NUCOMF(1, 1), 3);  // "P" with its own count, over two lines
  EXPECT_EQ(M.PARTV(1, 1, 3), 0.5);
  EXPECT_EQ(f.next_line(), "NEXT");
}

TEST(LayeredComposites, ShellThicknessesBecomeLayerShares) {
  // The shell's "SP" card holds its two pairs and six direction flags,
  // although the shell family leaves NTENS at 0.
  ModelFile f("SHELL",
              "1 3\nP 2.0 0 0 0\n1 1 1.0\nSP 1.0 0 0 0\n1 0.5 2 0.5 1 0 0 0 0 1 9 9\nP 1.0 0 0 0\n"
              "2 1 0.2 2 0.8\n"
              "2 0\nNEXT\n",
              4, 1, 3, 2, 3);
  f.allocate();
  read_layered_composites(f.A, Family::Shell);
  const ModelArrays& M = f.A.M;
  EXPECT_EQ(M.THLAY(1, 1), 4.0);
  EXPECT_EQ(M.THLAY(1, 2), 2.0);
  EXPECT_EQ(M.THLAY(1, 4), 1.0);
  EXPECT_EQ(M.PVLAY(1, 1), 0.5);
  EXPECT_EQ(M.PVLAY(1, 3), 0.25);
  EXPECT_EQ(M.NUCOM(1), 3);
  for (int d = 1; d <= 6; ++d) EXPECT_EQ(M.SPDFLAG(1, 2, d), d == 1 || d == 6 ? 1 : 0) << d;
  EXPECT_EQ(M.NULAY(2), 0);  // no layers: only its first card
  EXPECT_EQ(M.NUCOM(2), 0);
  EXPECT_EQ(M.THLAY(2, 1), 0.0);
  EXPECT_EQ(f.next_line(), "NEXT");
}

// Layer cards the reader refuses: each stops through the family's stop
// routine with its text in the error block and the composite, the layer,
// the value and the line of the card (where one card holds the fault) named
// on the line above it.
TEST(LayeredComposites, RefusedLayersStopWithTheirDiagnostic) {
  struct Case {
    const char* word;
    Family family;
    const char* data;
    int nmats;
    const char* text;
    const char* note;
    int line;  // the card's line in the data, 0: the fault of no one card
  };
  const Case cases[] = {
      // An unknown type word stops instead of reusing another layer.
      {"MEC3D", Family::Solid3D, "1 2\nP 0.5 0 0 0\n1 1 1.0\np 0.5 0 0 0\n1 1 1.0\n", 1,
       "** TIPO DE CAPA DESCONOCIDO: NO ES P, SP NI NT **", "COMPUESTO 1, CAPA 2: TIPO p", 4},
      // The shell section has no form for an "NT" layer.
      {"SHELL", Family::Shell, "1 1\nNT 1.0 0 0 0\n1 0.2 2 0.3 3 0.5\n", 3,
       "** NT LAYERS ARE NOT AVAILABLE IN SHELLS **", "COMPUESTO 1, CAPA 1", 2},
      // A layer thickness zero or negative is refused at its layer (the
      // shares of the others would be divided by a wrong total).
      {"SHELL", Family::Shell, "1 2\nP 0.0 0 0 0\n1 1 1.0\nP 0.0 0 0 0\n1 1 1.0\n", 1,
       "** CAPA CON ESPESOR NULO O NEGATIVO **", "COMPUESTO 1, CAPA 1: ESPESOR 0.0000E+00", 2},
      {"SHELL", Family::Shell, "1 2\nP 1.0 0 0 0\n1 1 1.0\nP -0.5 0 0 0\n1 1 1.0\n", 1,
       "** CAPA CON ESPESOR NULO O NEGATIVO **", "COMPUESTO 1, CAPA 2: ESPESOR -0.5000E+00", 4},
      {"SHELL", Family::Shell, "1 1\nP 1.0 0 0 0\n2 1 0.5 2 0.4\n", 2,
       "** FRACCIONES DE LOS COMPONENTES QUE NO SUMAN 1 **", "COMPUESTO 1, CAPA 1: SUMA 0.90000000E+00", 3},
      // Volume fractions: each layer's positive, together the composite, and
      // each layer's components together the layer.
      {"MEC3D", Family::Solid3D, "1 2\nP 1.0 0 0 0\n1 1 1.0\nP 0.0 0 0 0\n1 1 1.0\n", 1,
       "** CAPA CON FRACCION DE VOLUMEN NULA O NEGATIVA **", "COMPUESTO 1, CAPA 2: FRACCION 0.0000E+00", 4},
      {"MEC3D", Family::Solid3D, "1 2\nP 0.5 0 0 0\n1 1 1.0\nP 0.4 0 0 0\n1 1 1.0\n", 1,
       "** FRACCIONES DE LAS CAPAS QUE NO SUMAN 1 **", "COMPUESTO 1: SUMA 0.90000000E+00", 0},
      {"MEC3D", Family::Solid3D, "1 1\nP 1.0 0 0 0\n1 1 1.000002\n", 1,
       "** FRACCIONES DE LOS COMPONENTES QUE NO SUMAN 1 **", "COMPUESTO 1, CAPA 1: SUMA 0.10000020E+01", 3},
      {"MEC3D", Family::Solid3D, "1 1\nP 1.0 0 0 0\n2 1 1.5 2 -0.5\n", 2,
       "** COMPONENTE CON FRACCION DE VOLUMEN NEGATIVA **",
       "COMPUESTO 1, CAPA 1, COMPONENTE 2: FRACCION -0.5000E+00", 3},
      {"MEC3D", Family::Solid3D, "1 1\nSP 1.0 0 0 0\n1 0.5 2 0.6 0 0 0 0 0 0\n", 2,
       "** FRACCIONES DE LOS COMPONENTES QUE NO SUMAN 1 **", "COMPUESTO 1, CAPA 1: SUMA 0.11000000E+01", 3},
      {"MEC3D", Family::Solid3D, "1 1\nNT 1.0 0 0 0\n1 0.2 2 0.3 3 0.4\n", 3,
       "** FRACCIONES DE LOS COMPONENTES QUE NO SUMAN 1 **", "COMPUESTO 1, CAPA 1: SUMA 0.90000000E+00", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ModelFile f(c.word, c.data, 4, 1, c.nmats, 1, 2);
    f.allocate();
    const RunStop s = stop_of([&] { read_layered_composites(f.A, c.family); });
    EXPECT_TRUE(s.reported);
    const auto l = test::tail(f.listing(), 40);
    const auto block = std::find(l.begin(), l.end(), " -->" + fx::A(70, pad(c.text, 64)));
    ASSERT_NE(block, l.end());
    const std::string named = std::string(" --> ") + c.note +
                              (c.line > 0 ? " (UNIDAD 1) EN LA LINEA " + std::to_string(c.line) : "");
    EXPECT_NE(std::find(l.begin(), block, named), block) << named;
  }
}

// Fractions that add up to 1 within 1e-6 are a whole (typed values
// rounded); the shell's thicknesses need not add up to anything.
TEST(LayeredComposites, FractionsWithinTheRoundingOfTypedValuesPass) {
  ModelFile f("MEC3D", "1 2\nP 0.3333333 0 0 0\n1 1 1.0\nP 0.6666671 0 0 0\n2 1 0.25 2 0.7500005\nNEXT\n",
              4, 1, 2, 1, 2);
  f.allocate();
  read_layered_composites(f.A, Family::Solid3D);
  EXPECT_EQ(f.next_line(), "NEXT");
  ModelFile g("SHELL", "1 2\nP 0.3 0 0 0\n1 1 1.0\nP 0.9 0 0 0\n1 1 1.0\nNEXT\n", 4, 1, 1, 1, 2);
  g.allocate();
  read_layered_composites(g.A, Family::Shell);
  EXPECT_DOUBLE_EQ(g.A.M.THLAY(1, 1), 1.2);
  EXPECT_EQ(g.next_line(), "NEXT");
}

TEST(Composites2D, SerialParallelLayersAndMixedComposites) {
  // Composite 2 "SP" with three layers of 10 items; composite 1 "sp" is no
  // serial-parallel kind: one layer of fraction 1 with its N pairs;
  // composite 3 of another kind with N = 0 consumes one empty card.
  ModelFile f("MEC2D",
              "2 SP 3\n"
              "0.5 1 0.5 2 0.5 1 0.5 8 0 0\n"   // slot 4 derived: 0.5; slot 5: 5 asin(0.8)
              "0.3 1 0.5 2 0.5 1 1.0 8 0 0\n"   // slot 4 derived: 1
              "0.2 1 0.5 2 0.5 0 1.0 8 0 0\n"   // no buckling data: nothing derived
              "1 sp 2\n1 0.4 2 0.6\n"
              "3 P 0\n\n"
              "NEXT\n",
              4, 1, 2, 3, 3);
  f.allocate();
  read_2d_composites(f.A);
  const ModelArrays& M = f.A.M;
  EXPECT_EQ(M.NULAY(2), 3);
  EXPECT_EQ(M.NUCOM(2), 2);
  EXPECT_EQ(M.TYCOM(2), "SP");
  EXPECT_EQ(M.FIBUCK(2, 1, 4), 0.5);
  EXPECT_DOUBLE_EQ(M.FIBUCK(2, 2, 5), 4.6364760900080615);
  EXPECT_EQ(M.FIBUCK(2, 2, 4), 1.0);
  EXPECT_EQ(M.FIBUCK(2, 3, 4), 0.0);
  EXPECT_EQ(M.FIBUCK(2, 3, 5), 0.0);
  EXPECT_EQ(M.NULAY(1), 1);
  EXPECT_EQ(M.NUCOM(1), 2);
  EXPECT_EQ(M.PVLAY(1, 1), 1.0);
  EXPECT_EQ(M.LCPRO(1, 1, 2), 2);
  EXPECT_EQ(M.PARTV(1, 1, 2), 0.6);
  EXPECT_EQ(M.NUCOM(3), 0);
  EXPECT_EQ(f.next_line(), "NEXT");
}

TEST(FibreGeometry, AffectedMatrixFractionAndArcLength) {
  double out = -1;
  AFF_MATRX(out, 1.0, 0.5, 0.5);  // b = 2: 2A = 1 < 2
  EXPECT_EQ(out, 0.5);
  AFF_MATRX(out, 1.0, 1.0, 0.5);
  EXPECT_EQ(out, 1.0);
  AFF_MATRX(out, 1.0, 0.5, 1.0);  // all fibre: the limit of 2A/b
  EXPECT_EQ(out, 0.0);
  AFF_MATRX(out, 1.0, -0.5, 0.0);
  EXPECT_EQ(out, 0.0);
  FRAC_LEN(out, 1.0, 8.0);  // b = 2, R = 2.5
  EXPECT_DOUBLE_EQ(out, 5.0 * std::asin(0.8));
  // A shallow arc is nearly its chord.
  FRAC_LEN(out, 1e-4, 8.0);
  EXPECT_NEAR(out, 4.0, 1e-8);
}

// One composite with the layers and components given, materials with
// property 3 (and 35 for the older form) set.
struct MixtureCase {
  const char* word;
  std::vector<double> pvlay;
  std::vector<std::vector<std::pair<int, double>>> layers;
  std::vector<const char*> types;
  double want;
};

TEST(MixtureValues, SumOverLayersAndComponentsAsStored) {
  const std::vector<MixtureCase> cases = {
      {"MEC3D", {1.0}, {{{1, 0.6}, {2, 0.4}}}, {"P"}, 1600.0},
      {"MEC3D", {0.5, 0.5}, {{{3, 1.0}}, {{4, 1.0}}}, {"P", "P"}, 20.0},
      {"MEC3D", {1.0}, {{{5, 0.5}, {5, 0.4}}}, {"P"}, 90.0},  // not normalised
      // an "NT" layer counts its three given components whatever NUCOMF holds
      {"MEC3D", {1.0}, {{{1, 0.5}, {2, 0.25}, {3, 0.25}, {4, 1.0}, {4, 1.0}}}, {"NT"},
       1000.0 + 250.0 + 2.5},
      {"MEC2D", {0.5, 0.5}, {{{3, 1.0}, {4, 1.0}}, {{3, 1.0}, {4, 1.0}}}, {"", ""}, 40.0},
  };
  const double prop3[] = {2000, 1000, 10, 30, 100};
  for (const MixtureCase& c : cases) {
    ModelFile f(c.word, "", 4, 1, 5, 1, 2);
    f.allocate();
    ModelArrays& M = f.A.M;
    for (int k = 1; k <= 5; ++k) M.PROPS(k, 3) = prop3[k - 1];
    M.NULAY(1) = static_cast<int>(c.layers.size());
    M.NUCOM(1) = static_cast<int>(c.layers[0].size());
    for (std::size_t l = 0; l < c.layers.size(); ++l) {
      const int L = static_cast<int>(l) + 1;
      M.PVLAY(1, L) = c.pvlay[l];
      if (M.NUCOMF.allocated()) {
        M.TYLAY(1, L) = pad(c.types[l], 64);
        M.NUCOMF(1, L) = static_cast<int>(c.layers[l].size());
      }
      for (std::size_t j = 0; j < c.layers[l].size(); ++j) {
        M.LCPRO(1, L, static_cast<int>(j) + 1) = c.layers[l][j].first;
        if (j < 5 && static_cast<int>(j) < f.A.C.NMATS)
          M.PARTV(1, L, static_cast<int>(j) + 1) = c.layers[l][j].second;
      }
    }
    f.A.C.MATNE = 1;
    double v = 0;
    PROCOM_V(f.A, v, 3);
    EXPECT_DOUBLE_EQ(v, c.want) << c.word;
  }
}

TEST(MixtureValues, OlderFormWeightsByPropertyThirtyFive) {
  ModelFile f("MEC3D", "", 4, 1, 2, 1, 1);
  f.allocate();
  ModelArrays& M = f.A.M;
  M.PROPS(1, 4) = 7.0, M.PROPS(1, 35) = 0.25;
  M.PROPS(2, 4) = 3.0, M.PROPS(2, 35) = 0.75;
  M.LCPRO(1, 1, 1) = 1, M.LCPRO(1, 1, 2) = 2;
  f.A.C.MATNE = 1, f.A.C.NCOMP = 2;
  double v = 0;
  PROCOM(f.A, v, 4);
  EXPECT_DOUBLE_EQ(v, 7.0 * 0.25 + 3.0 * 0.75);
}

}  // namespace
}  // namespace tavro
