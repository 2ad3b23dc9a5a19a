#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shell_model.h"

namespace tavro {
namespace {

using test::ShellModel;
using test::ShellRun;

// A strip 0 <= x <= L, 0 <= y <= b in n squares of two triangles each.
ShellModel strip(double L, double b, int n) {
  ShellModel m;
  for (int i = 0; i <= n; ++i) {
    m.nodes.push_back({L * i / n, 0.0, 0.0});
    m.nodes.push_back({L * i / n, b, 0.0});
  }
  for (int i = 0; i < n; ++i) {
    const int a = 2 * i + 1, c = 2 * i + 3;
    m.elements.push_back({a, c, c + 1});
    m.elements.push_back({a, c + 1, a + 1});
  }
  return m;
}

TEST(ShellRun, CantileverStripUnderEndMomentBendsAsTheBeam) {
  const double L = 4.0, b = 1.0, t = 0.1, E = 1000.0, M = 0.01;
  ShellModel m = strip(L, b, 4);
  m.materials = test::shell_material(1, E, 0.0);
  const int last = static_cast<int>(m.nodes.size());
  // Each end node carries half of the end moment about y.
  m.loads = std::to_string(last - 1) + "\n0 0 0 0 " + std::to_string(M / 2) + " 0\n" +
            std::to_string(last) + "\n0 0 0 0 " + std::to_string(M / 2) + " 0\n";
  m.fixity = "2 0\n1 111111 0 0 0 0 0 0\n2 111111 0 0 0 0 0 0\n";
  ShellRun r(m.file(), test::shell_first_solve);
  ASSERT_EQ(r.status, 0) << r.listing();
  const double I = b * t * t * t / 12.0;
  EXPECT_NEAR(r.u(last, 3), -M * L * L / (2.0 * E * I), 1e-8);
  EXPECT_NEAR(r.u(last - 1, 3), -M * L * L / (2.0 * E * I), 1e-8);
}

}  // namespace
}  // namespace tavro
