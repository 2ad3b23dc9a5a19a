/*
 * Builds the consistent mass matrix of a beam element in global axes under small rotations. For
 * each integration point it sets up shape functions and Jacobian, fills a 6 x 6 section block in
 * local axes, turns it with the point's triad and spreads it over the node pairs. The spreading
 * step is shared with the large-rotation tangent and relies on the shape functions last computed.
 */
#include "dynamics/beam_mass.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "input/beam/local_axes.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "setup/beam_database.h"
#include "stiffness/beam_section_matrices.h"

namespace tavro {

namespace {

using Block = BeamPointBlock;

// Each 3 x 3 block of D turned with the triad L (columns the local axes):
// L D L^T.
void turn_blocks(Block& D, const std::array<std::array<double, 3>, 3>& L) {
  // The offsets 0 and 3 visit the four blocks. T holds L D, so that D is not overwritten while
  // still being read. If local x points along global y and local y along global -x, a block
  // diag(1, 2, 3) becomes diag(2, 1, 3).
  for (int bi = 0; bi < 6; bi += 3)
    for (int bj = 0; bj < 6; bj += 3) {
      double T[3][3];
      for (int i = 0; i < 3; ++i)
        for (int q = 0; q < 3; ++q) {
          double s = 0.0;
          for (int p = 0; p < 3; ++p) s += L[i][p] * D[bi + p][bj + q];
          T[i][q] = s;
        }
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          double s = 0.0;
          for (int q = 0; q < 3; ++q) s += T[i][q] * L[j][q];
          D[bi + i][bj + j] = s;
        }
    }
}

}  // namespace

void MASMATB3D(Analysis& A, int IELEM) {
  Control& C = A.C;
  ElementWork& E = A.E;
  const BeamData& B = A.BM;
  BASE5O_B3D(A, IELEM);
  C.MATNE = E.MATNO(1);
  C.MATNO2 = E.MATNO(2);
  for (int i = 1; i <= C.NNODE; ++i)
    for (int j = 1; j <= 3; ++j) E.ELCOD(j, i) = A.M.COORD(A.M.LPNINV(std::abs(E.LNODS(i))), j);
  E.EMASA.fill(0.0);

  std::array<double, 9> gpcod{};
  std::array<double, 3> tranf{};
  // Types 1 and 2 integrate N_i N_j J exactly: Gauss-Legendre with as many
  // points as the element has nodes, whatever rule the stiffness takes.
  // Type 30 keeps its own points, each of weight 1.
  const bool own_rule = C.NTYPE == 30;
  const int points = own_rule ? C.NGAUL : C.NNODE;
  // The tables below hold only the two- and three-point rules, so any other node count stops
  // before they are indexed.
  if (!own_rule && C.NNODE != 2 && C.NNODE != 3) bad_type_stop_B3D(A);
  // On a straight two-node element N1 squared sums to 2/3 over the two points; times J, half the
  // length, that is a third of the length.
  const double r3 = std::sqrt(0.6);
  const double at2[2] = {-1.0 / std::sqrt(3.0), 1.0 / std::sqrt(3.0)}, w2[2] = {1.0, 1.0};
  const double at3[3] = {-r3, 0.0, r3}, w3[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
  C.IGAUS = 0;
  for (int g = 1; g <= points; ++g) {
    C.IGAUS = C.IGAUS + 1;
    const double s = own_rule ? E.POSGP(g) : (points == 2 ? at2[g - 1] : at3[g - 1]);
    const double weight = own_rule ? 1.0 : (points == 2 ? w2[g - 1] : w3[g - 1]);
    SFR1D(A, s);
    double J = 0.0;
    JACOB1D(A, Family::Beam3D, J, Mat(gpcod, 3, 3, "GPCOD"), Vec(tranf));
    double w = 0.0;
    bool rotary = true;
    switch (C.NTYPE) {
      case 1: w = J * weight; break;
      case 2: w = J * weight, rotary = false; break;
      case 30: w = 1.0, rotary = false; break;
      default: bad_type_stop_B3D(A);
    }
    Block D{};
    for (int a = 1; a <= 6; ++a)
      for (int b = 1; b <= 6; ++b) {
        // Only the rotation-rotation block is left out. Terms coupling translations with
        // rotations, such as (2, 6), still enter when IMCON is 1.
        if (!rotary && a >= 4 && b >= 4) continue;
        if (C.IMCON != 1 && a != b) continue;
        D[a - 1][b - 1] = w * B.MDENSY(C.MATNE, a, b);
      }
    std::array<std::array<double, 3>, 3> L{};
    // Type 30 uses its own points, so the triad stored per point fits. The other rules have points
    // of their own, and the triad is worked out at s.
    if (own_rule) {
      for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 3; ++j) L[k - 1][j - 1] = B.LOCGLOB(IELEM, g, k, j, 1);
    } else {
      // reference_axes gives the local axes as rows, while turn_blocks wants them as columns,
      // hence the swapped indices.
      const Triad axes = reference_axes(A, s, g);
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) L[k][j] = axes[j][k];
    }
    turn_blocks(D, L);
    add_point_block(A, D);
  }
}

// Adds without clearing, so callers zero EMASA first, and SHAPEN must belong to the point of K.
// NDOFN may not exceed 6, the size of K. With NDOFN 6, node pair (1, 2), r = 1 and c = 3 land in
// row 1, column 9.
void add_point_block(Analysis& A, const BeamPointBlock& K) {
  const Control& C = A.C;
  ElementWork& E = A.E;
  const int nd = C.NDOFN;
  for (int i = 1; i <= C.NNODE; ++i)
    for (int j = 1; j <= C.NNODE; ++j) {
      const double nn = E.SHAPEN(i) * E.SHAPEN(j);
      for (int r = 1; r <= nd; ++r)
        for (int c = 1; c <= nd; ++c) E.EMASA((i - 1) * nd + r, (j - 1) * nd + c) += nn * K[r - 1][c - 1];
    }
}

}  // namespace tavro
