// Jourawski's shear flow over a section of straight-sided cells, integrated
// exactly.
//
// A shear force across the cut lines u = const (u the section's y or z)
// gives at the cut u the flow q(u) = Q*(u) / (E I) per unit force, Q*(u) the
// modulus-weighted static moment of the part of the section beyond u about
// its mechanical centre, spread evenly over the cut width b(u). Its
// complementary energy is S / (E I)^2 with
//   S = integral over u of (Q*(u) / b(u))^2 * sum over the cut cells of w_c(u) / G_c,
// w_c(u) the cell's width at u, so the shear stiffness is (E I)^2 / S.
//
// Between two consecutive vertex levels of the section every cell's width
// is linear in u, Q* a cubic and b linear: the section is swept level by
// level from its top, Q* carried in closed form, E I exact, and S by a
// Gauss rule on pieces over which b at most halves (exact where b is
// constant, converged to round-off where it is not). Widths are signed with
// the cell's turn, as its area is.
#pragma once

#include <array>
#include <vector>

namespace tavro {

// One cell: its four vertices (y, z) in card order, its mixed modulus and
// the shear modulus of the flow's direction.
struct FlowCell {
  std::array<std::array<double, 2>, 4> vertex{};
  double E = 0.0, G = 0.0;
};

struct ShearFlow {
  double EA = 0.0;      // integral of E
  double centre = 0.0;  // mechanical centre along u
  double EI = 0.0;      // integral of E (u - centre)^2
  double S = 0.0;       // the energy integral above
};

// The flow of cuts u = const, u the coordinate `axis` of the vertices (0: y,
// the flow of a shear force along y; 1: z). A section without modulus
// returns EA = 0 and nothing else.
ShearFlow jourawski_flow(const std::vector<FlowCell>& cells, int axis);

}  // namespace tavro
