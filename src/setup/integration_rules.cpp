#include "setup/integration_rules.h"

#include <array>

namespace tavro {

namespace {

struct Rule {
  int count;
  std::array<double, 3> pos, weight;
};

constexpr double kThird = 0.3333333333333333;
constexpr double kSixth = 0.16666666666666666;

// Lists of the 2D and shell families by kind (1..5) and point count (1..3).
constexpr Rule kGauss[3] = {
    {1, {0.0}, {2.0}},
    {2, {-0.5773502691896258, 0.5773502691896258}, {1.0, 1.0}},
    {3, {-0.7745966692414834, 0.0, 0.7745966692414834},
     {0.5555555555555556, 0.8888888888888888, 0.5555555555555556}},
};
constexpr Rule kClosed[3] = {
    {1, {0.0}, {2.0}},
    {2, {-1.0, 1.0}, {1.0, 1.0}},
    {3, {-1.0, 0.0, 1.0}, {kThird, 1.3333333333333333, kThird}},
};
constexpr Rule kTriangleInterior[3] = {
    {1, {kThird}, {0.5}},
    {3, {kSixth, 0.6666666666666666, kSixth}, {kSixth, kSixth, kSixth}},
    {3, {kSixth, 0.6666666666666666, kSixth}, {kSixth, kSixth, kSixth}},
};
constexpr Rule kTriangleMidSide[3] = {
    {1, {kThird}, {0.5}},
    {3, {0.5, 0.5, 0.0}, {kSixth, kSixth, kSixth}},
    {3, {0.5, 0.5, 0.0}, {kSixth, kSixth, kSixth}},
};
constexpr const Rule* kKinds[5] = {kGauss, kClosed, kClosed, kTriangleInterior, kTriangleMidSide};

// One-point rules of the 3D family: the 4-node tetrahedron's centroid and
// volume, and one third in single precision for the triangle kinds.
constexpr Rule kTetraPoint{1, {0.25}, {kSixth}};
constexpr Rule kTrianglePoint3D{1, {static_cast<double>(static_cast<float>(1.0 / 3.0))}, {0.5}};

}  // namespace

void integration_rule(Analysis& A, Family f, int n) {
  const int kind = A.C.NINTE;
  const int kinds = f == Family::Beam3D ? 3 : 5;  // the beam family has no triangle rules
  if (kind < 1 || kind > kinds || n < 1 || n > 3) return;
  const Rule* rule = &kKinds[kind - 1][n - 1];
  if (f == Family::Solid3D && n == 1) rule = kind <= 3 ? &kTetraPoint : &kTrianglePoint3D;
  for (int i = 0; i < rule->count; ++i) {
    A.E.POSGP(i + 1) = rule->pos[i];
    A.E.WEIGP(i + 1) = rule->weight[i];
  }
}

}  // namespace tavro
