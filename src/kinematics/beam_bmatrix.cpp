#include "kinematics/beam_bmatrix.h"

#include <cstdlib>
#include <string>

#include "base/stops.h"
#include "core/fixed.h"
#include "kinematics/beam_rotations.h"
#include "kinematics/beam_strains.h"
#include "setup/beam_database.h"

namespace tavro {

void bad_type_stop_B3D(Analysis& A) {
  const std::string rule(32, '-');
  const std::string line = fx::X(10) + "BAD NTYPE --> : " + fx::I(5, A.C.NTYPE) + " ";
  for (const std::string& r : {std::string(), rule, line, rule}) A.U.write(2, r);
  runend_naming(A, Family::Beam3D, "BAD NTYPE --> : " + std::to_string(A.C.NTYPE), element_note(A),
                A.C.IELEM, A.C.NTYPE);
}

namespace {

// The one node loop of both matrices. `large`: current triad and tangent
// x' (rotation columns of rows 1, 5, 6 follow x'). Every column is formed:
// released freedoms are condensed out by the element (beam_hinges.h). Row 3
// is -t3.th' in both: the section strain is e1 + z e2 + y e3, so a rotation
// about the third axis lengthens the fibres at negative y.
void beam_bmatrix(Analysis& A, Mat BMATX, int IGAUS, bool large, const Vec3& dx) {
  Control& C = A.C;
  const ElementWork& E = A.E;
  for (int j = 1; j <= C.MDOFN * C.MNODE; ++j)
    for (int i = 1; i <= C.NTENS; ++i) BMATX(i, j) = 0.0;
  const Mat3 T = beam_triad(A, C.IELEM, IGAUS, large ? 2 : 1);
  const bool full = C.NTYPE == 1;
  if (!full && C.NTYPE != 2 && C.NTYPE != 30) bad_type_stop_B3D(A);

  // Rotation entries of rows 1, 5, 6 (large rotations): (t_a x x')(m) as
  // sum_i t_a(i) S(i, m), S = S(x').
  Mat3 S{};
  Vec3 dxc = dx;
  ROTASYM(dxc, S, 1);
  Mat3 TxS{};  // TxS[a][m] = sum_i t_a(i) S(i, m)
  for (int a = 0; a < 3; ++a)
    for (int m = 0; m < 3; ++m)
      for (int i = 0; i < 3; ++i) TxS[a][m] += T[i][a] * S[i][m];

  for (int n = 1; n <= C.NNODE; ++n) {
    BASE6O_B3D(A, std::abs(E.LNODS(n)));
    const int c = 6 * (n - 1);
    const double N = E.SHAPEN(n), dN = E.CARTD(1, n);
    for (int k = 1; k <= (full ? 6 : 3); ++k) {
      const int col = c + k;
      if (k <= 3) {
        const int m = k - 1;
        BMATX(1, col) = dN * T[m][0];
        if (!full) continue;
        BMATX(5, col) = dN * T[m][1];
        BMATX(6, col) = dN * T[m][2];
      } else {
        const int m = k - 4;
        BMATX(2, col) = dN * T[m][1];
        BMATX(3, col) = -dN * T[m][2];
        BMATX(4, col) = dN * T[m][0];
        if (large) {
          BMATX(1, col) = N * TxS[0][m];
          BMATX(5, col) = N * TxS[1][m];
          BMATX(6, col) = N * TxS[2][m];
        } else {
          BMATX(5, col) = -N * T[m][2];
          BMATX(6, col) = N * T[m][1];
        }
      }
    }
  }
}

}  // namespace

void BMAT1DS_B3D(Analysis& A, Mat BMATX, int IGAUS) { beam_bmatrix(A, BMATX, IGAUS, false, {}); }

void BMAT1DL_B3D(Analysis& A, Mat BMATX, const Array3<double>& ELDIS, int IGAUS) {
  Vec3 dx{};
  for (int n = 1; n <= A.C.NNODE; ++n)
    for (int i = 0; i < 3; ++i) dx[i] += A.E.CARTD(1, n) * ELDIS(i + 1, n, 1);
  beam_bmatrix(A, BMATX, IGAUS, true, dx);
}

}  // namespace tavro
