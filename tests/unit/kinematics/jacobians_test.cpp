/*
 * Checks the maps from natural to physical coordinates for plane elements, shell triangles, faces
 * in space, lines and solids, plus the small inverses and determinants. Except in the shell and
 * matrix tests, each fixture's `at` runs the shape function routine first, then the Jacobian
 * routine, which works from what the first left in the shared model A. Results come back as XJACM
 * or TRANF, the measure, CARTD, and the column of GPCOD chosen by IGAUS. Exact answers, linear
 * fields, known areas and volumes, or a second computation serve as references. Elements of zero
 * or negative measure must stop the run with a fixed set of texts.
 */
#include "kinematics/jacobians.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/fixed.h"
#include "core/stop.h"
#include "kin_fixture.h"
#include "kinematics/shape_functions.h"
#include "stop_of.h"

namespace tavro {
namespace {

using test::KinFixture;

// The 12 in this text is the IELEM that the Plane constructor sets, so the two have to change
// together. Faces in space share the record, because their stop is also expected under the name
// JACOB2D.
const std::string kJacob2dStop =
    "\n\n PROGRAMA DETENIDO EN LA SUBROUTINA JACOB2D\n"
    "            AREA CERO O NEGATIVA \n"
    "           ELEMENTO NUMER    12\n";

// A measure stop after the routine's record: the note naming the element,
// its nodes and what they say, the error block with the routine's text, the
// element and (unless 0, which rounding may leave either side of) the
// measure, and the same text and note on the console.
void expect_measure_stop(KinFixture& f, const std::string& record, const char* routine, const std::string& note,
                         double measure) {
  const std::string text = std::string("PROGRAMA DETENIDO EN LA SUBROUTINA ") + routine + ": AREA CERO O NEGATIVA";
  const std::string listing = f.listing();
  EXPECT_EQ(listing.substr(0, record.size()), record);
  // rfind with start position 0 can match only at the very beginning, so this is a starts-with
  // test: the note has to follow the record with nothing in between.
  EXPECT_EQ(listing.substr(record.size()).rfind(" --> " + note + "\n", 0), 0u) << listing;
  const std::string numbers = std::string(13, ' ') + fx::E(12, 4, 12.0) + "   ";
  // The block is searched for instead of being expected at a fixed place, so whatever the listing
  // holds between the note and the block is not compared.
  const std::size_t block = listing.find(" -->      " + text + "\n" + numbers);
  EXPECT_NE(block, std::string::npos) << listing;
  // The check for npos keeps substr from throwing when the block is absent; that failure has
  // already been recorded above.
  if (measure != 0.0 && block != std::string::npos) {
    // The 11 counts the ten characters of the arrow prefix and the line break after the text.
    // Adding the text and the numbers string, which is 13 + 12 + 3 = 28 characters long, lands on
    // the first of the 12 characters of the measure.
    EXPECT_EQ(listing.substr(block + 11 + text.size() + numbers.size(), 12), fx::E(12, 4, measure));
  }
  EXPECT_EQ(f.console_text(), "tavro: " + text + " -- " + note + "\n");
}

// A plane element, or (in_space) a face with three coordinates per node.
struct Plane : KinFixture {
  Array2<double> XJACM{"XJACM"};
  double DJACM = 0;
  bool in_space;
  explicit Plane(bool face = false)
      : KinFixture(face ? 3 : 2, 9, face ? Family::Solid3D : Family::Solid2D), in_space(face) {
    XJACM.allocate(2, 2);
    A.C.IELEM = 12;
  }
  void at(double s, double t) {
    // The shape functions must be evaluated first: the Jacobian call receives no natural
    // coordinates and depends on the values and derivatives stored in A. SFR2D is handed the
    // second coordinate before the first, so a direct call has to use the same order to reach the
    // same point.
    SFR2D(A, t, s);
    if (in_space) {
      JACOB2D_V3D(A, XJACM, DJACM, GPCOD);
    } else {
      JACOB2D(A, XJACM, DJACM, GPCOD);
    }
  }
};
struct Face : Plane {
  Face() : Plane(true) {}
};

TEST(Jacobian2D, UnitSquareAtTheCentre) {
  Plane f;
  f.set_nodes({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  f.GPCOD.fill(3.0);
  f.A.C.IGAUS = 2;
  f.at(0, 0);
  // The natural square has side 2 and the element side 1, so each diagonal term is 1/2 and the
  // determinant 1/4. At the centre the first node's natural derivatives are -1/4, which divided by
  // 1/2 give the -0.5 expected below.
  EXPECT_EQ(f.XJACM(1, 1), 0.5);
  EXPECT_EQ(f.XJACM(1, 2), 0.0);
  EXPECT_EQ(f.XJACM(2, 1), 0.0);
  EXPECT_EQ(f.XJACM(2, 2), 0.5);
  EXPECT_EQ(f.DJACM, 0.25);
  EXPECT_EQ(f.CARTD(1, 1), -0.5);
  EXPECT_EQ(f.CARTD(2, 1), -0.5);
  EXPECT_EQ(f.CARTD(1, 3), 0.5);
  EXPECT_EQ(f.CARTD(2, 3), 0.5);
  EXPECT_EQ(f.GPCOD(1, 2), 0.5);
  EXPECT_EQ(f.GPCOD(2, 2), 0.5);
  // GPCOD was filled with 3.0 beforehand, so zeros here show that the call clears the columns of
  // the other points as well as writing column IGAUS = 2.
  for (int g = 1; g <= 36; ++g)
    if (g != 2) {
      EXPECT_EQ(f.GPCOD(1, g), 0.0) << g;
    }
}

// On a distorted element the Cartesian derivatives reproduce the gradient of
// a linear field, and the Gauss sum of DJACM gives the area.
TEST(Jacobian2D, DistortedElementsReproduceLinearFieldsAndArea) {
  struct Case {
    std::vector<std::vector<double>> xy;
    double area;
  };
  // An area of 0 means that the loop does not compare the area; those cases check the gradient
  // alone. The triangle has legs 4 and 3, hence area 6, and the first quadrilateral gets its area
  // check after the loop.
  const std::vector<Case> cases = {
      {{{0, 0}, {2, 0.3}, {2.5, 2}, {-0.2, 1.4}}, 0},
      {{{0, 0}, {1, 0.1}, {2, 0}, {2.1, 1}, {2, 2}, {1, 2.2}, {0, 2}, {0.1, 1}}, 0},
      {{{0, 0}, {4, 0}, {0, 3}}, 6.0},
  };
  for (const Case& c : cases) {
    Plane f;
    f.set_nodes(c.xy);
    const bool tri = f.A.C.NNODE == 3;
    const double g = 1.0 / std::sqrt(3.0);
    // One point at the centroid is enough for the triangle, whose determinant is constant: 12
    // times the reference area 0.5 gives 6. The other elements use the 2 x 2 Gauss points, each
    // with weight 1.
    const std::vector<std::array<double, 2>> pts =
        tri ? std::vector<std::array<double, 2>>{{1.0 / 3, 1.0 / 3}}
            : std::vector<std::array<double, 2>>{{-g, -g}, {g, -g}, {g, g}, {-g, g}};
    double area = 0;
    for (auto [s, t] : pts) {
      f.at(s, t);
      area += f.DJACM * (tri ? 0.5 : 1.0);
      double gx = 0, gy = 0;
      for (int k = 1; k <= f.A.C.NNODE; ++k) {
        // The constant 1.5 has to drop out of the gradient, which happens only if the derivatives
        // of the shape functions sum to zero over the nodes. The test thus covers that property
        // together with the two slopes.
        const double u = 1.5 + 0.7 * f.ELCOD(1, k) - 2.2 * f.ELCOD(2, k);
        gx += f.CARTD(1, k) * u;
        gy += f.CARTD(2, k) * u;
      }
      EXPECT_NEAR(gx, 0.7, 1e-13);
      EXPECT_NEAR(gy, -2.2, 1e-13);
    }
    if (c.area > 0) {
      EXPECT_NEAR(area, c.area, 1e-13);
    }
  }
  // The area of the bilinear quadrilateral by the shoelace formula.
  Plane f;
  f.set_nodes(cases[0].xy);
  double area = 0;
  const double g = 1.0 / std::sqrt(3.0);
  for (auto [s, t] : {std::pair{-g, -g}, {g, -g}, {g, g}, {-g, g}}) {
    f.at(s, t);
    area += f.DJACM;
  }
  const auto& p = cases[0].xy;
  // The modulo joins the last corner back to the first. The four terms are 0, 3.25, 3.9 and 0, so
  // the area is 7.15 / 2 = 3.575. Four Gauss points reproduce it up to rounding, since the
  // determinant of a bilinear map is linear in the natural coordinates.
  double shoelace = 0;
  for (int k = 0; k < 4; ++k)
    shoelace += p[k][0] * p[(k + 1) % 4][1] - p[(k + 1) % 4][0] * p[k][1];
  EXPECT_NEAR(area, shoelace / 2, 1e-13);
}

TEST(Jacobian2D, ClockwiseOrDegenerateElementStopsWithItsMessage) {
  struct Case {
    std::vector<std::vector<double>> xy;
    std::vector<int> nodes;
    const char* note;
    double measure;  // at (0.25, 0.25)
  };
  // For the bow-tie, the corner polygon has area +0.4, yet at (0.25, 0.25) the Jacobian is 0.4375
  // on the diagonal and -0.5625 off it, so its determinant is 0.1914 - 0.3164 = -0.125. This is
  // why its note speaks of distortion and not of clockwise nodes.
  const Case cases[] = {
      // The unit square numbered clockwise: det = -1/4 everywhere.
      {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {1, 2, 3, 4}, "ELEMENTO 12: NODOS 1 2 3 4; NODOS EN SENTIDO HORARIO", -0.25},
      {{{0, 0}, {1, 1}, {2, 2}}, {1, 2, 3}, "ELEMENTO 12: NODOS 1 2 3; NODOS ALINEADOS", 0.0},
      // A repeated node names itself; the geometry is then not guessed at.
      {{{0, 0}, {1, 0}, {1, 0}}, {1, 2, 2}, "ELEMENTO 12: NODOS 1 2 2; REPETIDOS 2", 0.0},
      // A bow-tie: counter-clockwise as a polygon, folded at the point.
      {{{0, 0}, {2, 0}, {0.2, 0.2}, {0, 2}}, {1, 2, 3, 4}, "ELEMENTO 12: NODOS 1 2 3 4; ELEMENTO DISTORSIONADO",
       -0.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    Plane f;
    f.set_nodes(c.xy);
    // The note lists node numbers, so the repeated-node case needs the number 2 twice in LNODS in
    // addition to two equal coordinate pairs.
    for (std::size_t k = 0; k < c.nodes.size(); ++k) f.LNODS(static_cast<int>(k + 1)) = c.nodes[k];
    const RunStop s = test::stop_of([&] { f.at(0.25, 0.25); });
    EXPECT_TRUE(s.reported);
    expect_measure_stop(f, kJacob2dStop, "JACOB2D", c.note, c.measure);
  }
}

TEST(Jacobian2D, ShellTriangleTakesMidSideDerivativesFromItsCorners) {
  Plane f;
  Array2<double>& ELCODLO = f.A.E.ELCODLO;
  const double x[3][2] = {{0, 0}, {2, 0.5}, {0.4, 1.5}};
  for (int k = 1; k <= 3; ++k) ELCODLO(1, k) = x[k - 1][0], ELCODLO(2, k) = x[k - 1][1];
  ELCODLO(1, 4) = 99.0;  // mid-side coordinates take no part
  f.A.C.NNODE = 3;
  // The shell triangle's functions at (s, t) = (0.5, 0.25).
  const double N[6] = {0.25, 0.5, 0.25, 4.0 / 9, 4.0 / 9, 4.0 / 9};
  const double D[2][6] = {{-1, 1, 0, 4.0 / 3, -4.0 / 3, 0}, {-1, 0, 1, 4.0 / 3, 0, -4.0 / 3}};
  for (int k = 1; k <= 6; ++k) {
    f.SHAPEN(k) = N[k - 1];
    f.DERIV(1, k) = D[0][k - 1];
    f.DERIV(2, k) = D[1][k - 1];
  }
  JACOB2D_SH(f.A, f.XJACM, f.DJACM, f.GPCOD);
  // The corners alone give x = 1.1 and y = 0.625. Had the mid-side node entered the sum, its 99.0
  // times 4/9 would have moved x by 44.
  EXPECT_DOUBLE_EQ(f.GPCOD(1, 1), 0.5 * 2 + 0.25 * 0.4);
  EXPECT_DOUBLE_EQ(f.GPCOD(2, 1), 0.5 * 0.5 + 0.25 * 1.5);
  EXPECT_DOUBLE_EQ(f.DJACM, 2 * 1.5 - 0.5 * 0.4);
  // These are the entries of the inverse Jacobian. The corner edges (2, 0.5) and (0.4, 1.5) form
  // its rows, with determinant 2.8, so the inverse is (1.5, -0.5; -0.4, 2) / 2.8. Each expected
  // mid-side derivative below is a row of this inverse times that node's column of D.
  const double a = 1.5 / f.DJACM, b = -0.5 / f.DJACM, c = -0.4 / f.DJACM, d = 2 / f.DJACM;
  EXPECT_DOUBLE_EQ(f.CARTD(1, 4), 4.0 / 3 * (a + b));
  EXPECT_DOUBLE_EQ(f.CARTD(2, 4), 4.0 / 3 * (c + d));
  EXPECT_DOUBLE_EQ(f.CARTD(1, 5), -4.0 / 3 * a);
  EXPECT_DOUBLE_EQ(f.CARTD(2, 5), -4.0 / 3 * c);
  EXPECT_DOUBLE_EQ(f.CARTD(1, 6), -4.0 / 3 * b);
  EXPECT_DOUBLE_EQ(f.CARTD(2, 6), -4.0 / 3 * d);
}

TEST(JacobianFace, FlatFaceInThePlaneGivesThePlaneDerivatives) {
  Plane p;
  Face f;
  const std::vector<std::vector<double>> xy = {{0, 0}, {2, 0.3}, {2.5, 2}, {-0.2, 1.4}};
  p.set_nodes(xy);
  std::vector<std::vector<double>> xyz = xy;
  // A constant third coordinate keeps the face parallel to the xy plane, where its derivatives can
  // be compared with the plane element's component by component. For a tilted face that comparison
  // would depend on the in-plane axes chosen.
  for (auto& v : xyz) v.push_back(0.7);
  f.set_nodes(xyz);
  p.at(0.3, -0.6);
  f.at(0.3, -0.6);
  EXPECT_NEAR(f.DJACM, p.DJACM, 1e-14);
  for (int k = 1; k <= 4; ++k)
    for (int i = 1; i <= 2; ++i) EXPECT_NEAR(f.CARTD(i, k), p.CARTD(i, k), 1e-14);
  EXPECT_NEAR(f.GPCOD(3, 1), 0.7, 1e-15);
}

// A face turned into space: the area factor is that of the flat face, and
// the derivatives give the tangential gradient of a linear field.
TEST(JacobianFace, TiltedFaceKeepsAreaAndTangentialGradient) {
  const double c = std::cos(0.6), s = std::sin(0.6);
  auto turn = [&](double x, double y) {  // about the x axis, then about z
    const double y1 = c * y, z1 = s * y;
    return std::vector<double>{c * x - s * y1, s * x + c * y1, z1 + 0.2};
  };
  // The first pass turns and shifts the face rigidly, which preserves its area; the second stands
  // it upright with its normal along the x axis. The flat element therefore serves as the
  // reference for the measure in both.
  for (double xaxis_normal : {0.0, 1.0}) {
    Face f;
    std::vector<std::vector<double>> xyz;
    const double q[4][2] = {{0, 0}, {2, 0.3}, {2.5, 2}, {-0.2, 1.4}};
    for (auto& p : q) {
      if (xaxis_normal > 0)
        xyz.push_back({0.1, p[0], p[1]});  // face in a plane x = const
      else
        xyz.push_back(turn(p[0], p[1]));
    }
    f.set_nodes(xyz);
    Plane flat;
    flat.set_nodes({{0, 0}, {2, 0.3}, {2.5, 2}, {-0.2, 1.4}});
    flat.at(0.2, 0.4);
    f.at(0.2, 0.4);
    EXPECT_NEAR(f.DJACM, flat.DJACM, 1e-13);
    EXPECT_NEAR(f.XJACM(1, 1) * f.XJACM(2, 2) - f.XJACM(1, 2) * f.XJACM(2, 1), f.DJACM, 1e-13);
    // Tangential gradient of u = g . x along both tangents.
    const double g[3] = {0.4, -1.1, 2.3};
    // CARTD refers to axes lying in the face, which this test does not know. Multiplying back by
    // XJACM removes that choice and leaves du/dxi_i, which DERIV gives directly from the nodal
    // values.
    double grad_dot_t[2] = {0, 0}, cart_dot_t[2] = {0, 0};
    for (int k = 1; k <= 4; ++k) {
      const double u = g[0] * f.ELCOD(1, k) + g[1] * f.ELCOD(2, k) + g[2] * f.ELCOD(3, k);
      for (int i = 1; i <= 2; ++i) {
        // du/dxi_i two ways: through CARTD and XJACM, and directly.
        cart_dot_t[i - 1] +=
            (f.XJACM(i, 1) * f.CARTD(1, k) + f.XJACM(i, 2) * f.CARTD(2, k)) * u;
        grad_dot_t[i - 1] += f.DERIV(i, k) * u;
      }
    }
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(cart_dot_t[i], grad_dot_t[i], 1e-13);
  }
}

TEST(JacobianFace, CollinearFaceStopsWithThePlaneMessage) {
  Face f;
  f.set_nodes({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
  EXPECT_THROW(f.at(0.2, 0.2), RunStop);
  // The record and routine name are those of the plane element, but the note is particular to
  // faces: a plane triangle with aligned nodes gets NODOS ALINEADOS instead. The measure is passed
  // as 0 because its printed value may carry rounding.
  expect_measure_stop(f, kJacob2dStop, "JACOB2D", "ELEMENTO 12: NODOS 1 2 3; CARA DE AREA NULA", 0.0);
}

struct Line : KinFixture {
  Array1<double> TRANF{"TRANF"};
  double DJACM = 0;
  Family fam;
  explicit Line(Family ff) : KinFixture(ff == Family::Solid2D ? 2 : 3, 3, ff), fam(ff) {
    TRANF.allocate(3);
    A.C.IELEM = 12;
  }
  void at(double s) {
    SFR1D(A, s);
    JACOB1D(A, fam, DJACM, GPCOD, TRANF);
  }
};

TEST(JacobianLine, LengthTangentAndArcDerivatives) {
  Line l3(Family::Beam3D);
  l3.set_nodes({{0, 0, 0}, {3, 4, 0}});
  l3.at(0.3);
  // The line is 5 long over a natural length of 2, hence 2.5, and its direction is (3, 4) / 5. The
  // arc derivatives are -0.5 and 0.5 divided by 2.5, and at s = 0.3 the second node weighs 0.65.
  EXPECT_DOUBLE_EQ(l3.DJACM, 2.5);
  EXPECT_DOUBLE_EQ(l3.TRANF(1), 0.6);
  EXPECT_DOUBLE_EQ(l3.TRANF(2), 0.8);
  EXPECT_EQ(l3.TRANF(3), 0.0);
  EXPECT_DOUBLE_EQ(l3.CARTD(1, 1), -0.2);
  EXPECT_DOUBLE_EQ(l3.CARTD(1, 2), 0.2);
  EXPECT_DOUBLE_EQ(l3.GPCOD(1, 1), 0.65 * 3);

  Line l2(Family::Solid2D);
  l2.set_nodes({{0, 0}, {0, 2}});
  l2.at(-0.5);
  EXPECT_EQ(l2.DJACM, 1.0);
  EXPECT_EQ(l2.TRANF(1), 0.0);
  EXPECT_EQ(l2.TRANF(2), 1.0);
  // In the plane family the third entry is expected to be 1 although (0, 1) is already a unit
  // tangent, so it must not be read as a direction component there.
  EXPECT_EQ(l2.TRANF(3), 1.0);
}

TEST(JacobianLine, CoincidentNodesCloseTheFilesAndStop) {
  Line l(Family::Shell);
  l.set_nodes({{1, 1}, {1, 1}});
  EXPECT_THROW(l.at(0.0), RunStop);
  EXPECT_FALSE(l.A.U.is_open(1));
  EXPECT_FALSE(l.A.U.is_open(2));
  EXPECT_FALSE(l.A.U.is_open(8));
  // The record, then the shell family's stop (its run summary on unit 8).
  expect_measure_stop(l,
                      "\n\n PROGRAMA DETENIDO EN LA SUBROUTINA JACOB1D\n"
                      "            AREA CERO O NEGATIVA \n"
                      "           ELEMENTO NUMERO    12\n",
                      "JACOB1D", "ELEMENTO 12: NODOS 1 2; LONGITUD NULA", 0.0);
}

struct Solid : KinFixture {
  Array2<double> XJACM{"XJACM"};
  double DJACB = 0;
  explicit Solid(int mnode = 8) : KinFixture(3, mnode, Family::Solid3D) {
    XJACM.allocate(3, 3);
    A.C.IELEM = 12;
  }
  void at(double x, double y, double z) {
    // As in the plane fixture, the shape functions come first because JACOB3D gets no natural
    // coordinates. The constructor's mnode sets the room for nodes in the arrays, which the tests
    // below vary between 4, 8 and 20.
    SFR3D(A, x, y, z);
    JACOB3D(A, XJACM, DJACB, GPCOD);
  }
};

const std::vector<std::vector<double>> kUnitCube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                    {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

TEST(Jacobian3D, UnitCube) {
  Solid f;
  f.set_nodes(kUnitCube);
  f.at(0, 0, 0);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(f.XJACM(i, j), i == j ? 0.5 : 0.0);
  EXPECT_EQ(f.DJACB, 0.125);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(f.GPCOD(i, 1), 0.5);
  f.at(0.3, -0.2, 0.7);
  // Every term of the inverse Jacobian is 2 or 0 at any point of the unit cube, and doubling is
  // exact in binary floating point, so strict equality holds even at this uneven point.
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(f.CARTD(i, k), 2 * f.DERIV(i, k));
}

TEST(Jacobian3D, DistortedSolidsReproduceLinearFieldsAndVolume) {
  const std::vector<std::vector<std::vector<double>>> meshes = {
      {{0, 0, 0}, {2, 0.2, 0.1}, {2.3, 1.8, -0.1}, {-0.1, 1.5, 0.2},
       {0.1, -0.2, 1.2}, {2.1, 0.1, 1.5}, {2.2, 2.0, 1.4}, {0.2, 1.7, 1.1}},
      {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}},
  };
  for (const auto& m : meshes) {
    Solid f;
    f.set_nodes(m);
    const bool tet = m.size() == 4;
    const double g = 1.0 / std::sqrt(3.0);
    std::vector<std::array<double, 3>> pts;
    if (tet) {
      pts = {{0.25, 0.25, 0.25}};
    } else {
      for (double a : {-g, g})
        for (double b : {-g, g})
          for (double c : {-g, g}) pts.push_back({a, b, c});
    }
    for (auto p : pts) {
      f.at(p[0], p[1], p[2]);
      const double gr[3] = {0.7, -2.2, 1.3};
      for (int i = 1; i <= 3; ++i) {
        double s = 0;
        for (int k = 1; k <= f.A.C.NNODE; ++k)
          s += f.CARTD(i, k) *
               (0.5 + gr[0] * f.ELCOD(1, k) + gr[1] * f.ELCOD(2, k) + gr[2] * f.ELCOD(3, k));
        EXPECT_NEAR(s, gr[i - 1], 1e-13);
      }
    }
    if (tet) {
      // The determinant of the tetrahedron is 2 * 3 * 4 = 24 and the reference tetrahedron has
      // volume 1/6. The brick is checked for its gradient alone.
      EXPECT_NEAR(f.DJACB / 6, 4.0, 1e-14);  // volume 2 * 3 * 4 / 6
    }
  }
}

// The Jacobian, the Cartesian derivatives and the point's coordinates carry
// the bits of the general products (XJACM = DERIV ELCOD^T, CARTD = XJACM^-1
// DERIV, GPCOD = ELCOD SHAPEN, each sum from zero in node order) on a
// distorted brick and a tetrahedron whose derivative arrays hold exactly
// their nodes.
TEST(Jacobian3D, SumsAreThoseOfTheGeneralProducts) {
  const std::vector<std::vector<std::vector<double>>> meshes = {
      {{0, 0, 0}, {2, 0.2, 0.1}, {2.3, 1.8, -0.1}, {-0.1, 1.5, 0.2},
       {0.1, -0.2, 1.2}, {2.1, 0.1, 1.5}, {2.2, 2.0, 1.4}, {0.2, 1.7, 1.1}},
      {{0.3, -0.1, 0.2}, {2.1, 0.4, -0.3}, {0.2, 2.9, 0.1}, {-0.2, 0.3, 3.7}},
  };
  for (const auto& m : meshes) {
    const int n = static_cast<int>(m.size());
    SCOPED_TRACE(n);
    Solid f(n);
    f.set_nodes(m);
    f.CARTD.fill(-7.0);
    f.A.C.IGAUS = 3;
    f.at(0.31, -0.57, 0.77);
    std::array<double, 9> xj{}, xi{};
    // XJ and XI are views over the plain arrays declared above, which must outlive them. Storage
    // runs by columns, as the index (i - 1) + 3 * (k - 1) used on cd shows.
    const Mat XJ(xj.data(), 3, 3, "XJ"), XI(xi.data(), 3, 3, "XI");
    PROMAT(XJ, f.DERIV, f.ELCOD, 3, 3, n);
    INVERT3D(f.A, 3, XJ, XI);
    std::array<double, 24> cd{};
    PROMA1(Mat(cd.data(), 3, 8, "CD"), XI, f.DERIV, 3, n, 3);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_EQ(f.XJACM(i, j), XJ(i, j)) << i << j;
    double det = 0.0;
    DETERM3D(XJ, 3, det);
    EXPECT_EQ(f.DJACB, det);
    for (int i = 1; i <= 3; ++i)
      for (int k = 1; k <= n; ++k) EXPECT_EQ(f.CARTD(i, k), cd[(i - 1) + 3 * (k - 1)]) << i << k;
    for (int j = 1; j <= 3; ++j) {
      double x = 0.0;
      // The sum starts at zero and follows node order on purpose: floating-point addition is not
      // associative, so another grouping could change the last bits and break the exact
      // comparison.
      for (int k = 1; k <= n; ++k) x = x + f.SHAPEN(k) * f.ELCOD(j, k);
      EXPECT_EQ(f.GPCOD(j, 3), x) << j;
    }
  }
}

TEST(Jacobian3D, ColumnsBeyondTheNodesAreZero) {
  Solid f(20);
  f.CARTD.fill(4.0);
  f.set_nodes({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}});
  f.at(0.1, 0.1, 0.1);
  for (int k = 5; k <= 20; ++k)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(f.CARTD(i, k), 0.0);
}

// A brick takes the same bits whether its Cartesian derivative array has
// just its shape or room for more nodes (the wider array cleared beyond
// the brick's columns), at a point of a distorted brick.
TEST(Jacobian3D, BrickBitsDoNotHangOnTheDerivativeArrayShape) {
  const std::vector<std::vector<double>> m = {{0, 0, 0},       {2, 0.2, 0.1},  {2.3, 1.8, -0.1},
                                              {-0.1, 1.5, 0.2}, {0.1, -0.2, 1.2}, {2.1, 0.1, 1.5},
                                              {2.2, 2.0, 1.4},  {0.2, 1.7, 1.1}};
  Solid tight(8), roomy(20);
  tight.set_nodes(m);
  roomy.set_nodes(m);
  // The fill value makes leftovers visible: columns 9 to 20 can compare equal to zero only if the
  // call itself cleared them.
  roomy.CARTD.fill(-7.0);
  tight.A.C.IGAUS = roomy.A.C.IGAUS = 5;
  tight.at(0.31, -0.57, 0.77);
  roomy.at(0.31, -0.57, 0.77);
  EXPECT_EQ(tight.DJACB, roomy.DJACB);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(tight.GPCOD(i, 5), roomy.GPCOD(i, 5)) << i;
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(tight.XJACM(i, j), roomy.XJACM(i, j)) << i << j;
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(tight.CARTD(i, k), roomy.CARTD(i, k)) << i << k;
    for (int k = 9; k <= 20; ++k) EXPECT_EQ(roomy.CARTD(i, k), 0.0) << i << k;
  }
}

TEST(Jacobian3D, ReversedNumberingStopsWithItsMessage) {
  Solid f;
  auto m = kUnitCube;
  // Swapping these two pairs exchanges x and y at every node, in the bottom and top faces alike.
  // The result is a mirrored cube of the same size, so only the sign of the determinant changes.
  std::swap(m[1], m[3]);
  std::swap(m[5], m[7]);
  f.set_nodes(m);
  EXPECT_THROW(f.at(0, 0, 0), RunStop);
  const std::string record =
      "\n\n PROGRAMA DETENIDO EN LA SUBROUTINA JACOB3D\n"
      "            AREA CERO O NEGATIVA \n"
      "           ELEMENTO NUMER    12\n";
  // The unit cube's measure is 1/8; turned inside out, -1/8.
  expect_measure_stop(f, record, "JACOB3D",
                      "ELEMENTO 12: NODOS 1 2 3 4 5 6 7 8; NUMERACION QUE INVIERTE LOS EJES O ELEMENTO DISTORSIONADO",
                      -0.125);
  // The top face laid on the bottom one: a flat brick.
  Solid g;
  auto flat = kUnitCube;
  for (int k = 4; k < 8; ++k) flat[k][2] = 0.0;
  g.set_nodes(flat);
  EXPECT_THROW(g.at(0, 0, 0), RunStop);
  expect_measure_stop(g, record, "JACOB3D", "ELEMENTO 12: NODOS 1 2 3 4 5 6 7 8; NODOS EN UN PLANO", 0.0);
}

Array2<double> matrix(int n, const std::vector<double>& rows) {
  Array2<double> a("A");
  a.allocate(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) a(i, j) = rows[(i - 1) * n + j - 1];
  return a;
}

TEST(SmallInverse, CofactorOrdersTwoAndThree) {
  KinFixture f(3, 8, Family::Solid3D);
  auto a2 = matrix(2, {2, 1, 4, 3});
  auto i2 = matrix(2, {0, 0, 0, 0});
  INVERT3D(f.A, 2, a2, i2);
  const double want2[4] = {1.5, -0.5, -2, 1};
  // Dividing k by the order gives the row and the remainder the column, so the expected values
  // read by rows. Here the determinant is 2 * 3 - 1 * 4 = 2 and the inverse (3, -1; -4, 2) / 2.
  for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(i2(k / 2 + 1, k % 2 + 1), want2[k]);
  auto a3 = matrix(3, {1, 2, 3, 0, 1, 4, 5, 6, 0});
  auto i3 = matrix(3, std::vector<double>(9, 0.0));
  INVERT3D(f.A, 3, a3, i3);
  const double want3[9] = {-24, 18, 5, 20, -15, -4, -5, 4, 1};
  for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(i3(k / 3 + 1, k % 3 + 1), want3[k]);
  double det = 7.0;
  DETERM3D(a3, 3, det);
  EXPECT_DOUBLE_EQ(det, 1.0);
  DETERM3D(a3, 2, det);
  EXPECT_DOUBLE_EQ(det, 1.0);  // other orders leave it
}

// Order 3 within larger arrays: the leading extents are those of the arrays;
// the matrix and the entries of the inverse's array beyond 3 x 3 are left.
TEST(SmallInverse, OrderThreeWithinLargerArrays) {
  KinFixture f(3, 8, Family::Solid3D);
  // The arrays have different leading extents, 5 and 4, so an inverse that assumed a stride of 3,
  // or the same stride for both, would pick up the wrong entries.
  Array2<double> a("A"), ai("AINV");
  a.allocate(5, 4), ai.allocate(4, 3);
  a.fill(8.0), ai.fill(-3.0);
  const double m[9] = {1, 2, 3, 0, 1, 4, 5, 6, 0};  // by rows; det 1
  for (int k = 0; k < 9; ++k) a(k / 3 + 1, k % 3 + 1) = m[k];
  const auto before = a.storage();
  INVERT3D(f.A, 3, a, ai);
  const double want[9] = {-24, 18, 5, 20, -15, -4, -5, 4, 1};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(ai(k / 3 + 1, k % 3 + 1), want[k]) << k;
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(ai(4, j), -3.0);
  EXPECT_EQ(a.storage(), before);
}

TEST(SmallInverse, SingularMatrixStopsWithTheInversionDiagnostic) {
  KinFixture f(3, 8, Family::Solid3D);
  // The second row is twice the first. With these small integers the determinant is -36 + 60 - 24,
  // exactly zero with no rounding left over.
  auto a3 = matrix(3, {1, 2, 3, 2, 4, 6, 5, 6, 0});
  auto i3 = matrix(3, std::vector<double>(9, 0.0));
  EXPECT_THROW(INVERT3D(f.A, 3, a3, i3), RunStop);
  EXPECT_NE(f.listing().find("AN ERROR HAS BEEN DETECTED :\n\n -->        >>>> ERROR EN LA "
                             "RUTINA DE INVERSION DE MATRICES"),
            std::string::npos);
}

TEST(SmallInverse, LargerOrdersLeaveTheMatrixUnchanged) {
  KinFixture f(3, 8, Family::Solid3D);
  Array2<double> a("A"), ai("AINV");
  a.allocate(6, 6), ai.allocate(6, 6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) a(i, j) = (i == j ? 10.0 : 0.0) + 1.0 / (i + j);
  const auto before = a.storage();
  INVERT3D(f.A, 6, a, ai);
  EXPECT_EQ(a.storage(), before);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      double s = 0;
      for (int k = 1; k <= 6; ++k) s += a(i, k) * ai(k, j);
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
    }
}

}  // namespace
}  // namespace tavro
