// Contribution of one integration point to the matrices of the current solid
// element: the material stiffness B^T D B dV and, under large displacements
// (total Lagrangian), the geometric stiffness of the point stress into
// ESTIF; the viscous damping B^T C B dV into EDAMP. Both are (MEVAB, MEVAB)
// with entries 1..NEVAB used, accumulated over the points, in full square
// storage: every entry is formed and nothing assumes symmetry.
//
// Element degree of freedom d of node a is column (a - 1) NDOFN + d of BMATX.
// CARTD and SHAPEN are those of the current point (left by the Jacobian and
// shape-function routines).
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// 3D solid: BMATX (NTENS, MDOFN * MNODE), rows 11, 22, 12, 33, 13, 23; AUX1
// the point's tangent in global axes, STRSG its stress. Only type 6 has a
// formulation: other types add nothing, and under large displacements stop
// the run through the 3D stop routine.
void KMATRI_V3D(Analysis& A, CMat BMATX, double DVOLU, CMat AUX1, CVec STRSG);
// EDAMP += B^T AUX3 B dV, whatever the type.

// The material stiffness of a small-strain solid element (type 6, LARGE 0,
// three freedoms per node, six strain rows), formed with the structure of
// its B matrices: the column of direction d of a node holds only the
// entries BMAT3D writes (rows 11, 12, 13 for x; 22, 12, 23 for y; 33, 13, 23
// for z), so each entry of D B and of B^T (D B) takes three terms instead of
// six. The terms left out are products with exact zeros: every entry keeps
// the bits KMATRI_V3D gives it (same terms, same order).
// The sum is held in direction-major order (row (d - 1) NNODE + a for
// direction d of node a), where the rows of one direction lie together and
// are formed two at a time, and is added into ESTIF once at the end.
class SolidStiffnessSum {
 public:
  // Whether the element in hand (C.NTYPE, LARGE, NNODE, NEVAB, NTENS,
  // NSTRE) has this structure.
  static bool applies(const Control& C);
  // An empty sum of an element of NNODE nodes (held in A.SK.KSUM).
  explicit SolidStiffnessSum(Analysis& A);
  // The vector width of the eight-node sums: the widest the processor has,
  // or pairs. Either gives the same bits.
  enum class Lanes { Widest, Pairs };
  // Adds a point: BMATX as BMATSOL_V3D writes it, D its tangent (NTENS x
  // NTENS), DVOLU its volume.
  void add(CMat BMATX, CMat D, double DVOLU, Lanes lanes = Lanes::Widest);
  // The same point from CARTD (rows d/dx, d/dy, d/dz, a column per node)
  // where no free-flag rule empties a column of B (MATNO2 = 0): the entries
  // BMAT3D would place in B, read where they are, with the same bits.
  void add_cartesian(CMat CARTD, CMat D, double DVOLU, Lanes lanes = Lanes::Widest);
  // ESTIF(1..NEVAB, 1..NEVAB) := the sum, with the bits of the sum added
  // to a cleared block (the block need not be cleared).
  void finish();

 private:
  // b: B (6 rows a column) or, Cartesian, CARTD.
  template <bool Cartesian>
  void add_point(const double* b, long ldb, CMat D, double DVOLU, Lanes lanes);

  Analysis& A_;
  int nnode_;
  int points_ = 0;  // points added
  double* sum_;
};
void DMATRI_V3D(Analysis& A, CMat BMATX, double DVOLU, CMat AUX3);

// 2D family: BMATX (4, 18), rows 11, 22, 12, 33 (hoop).
// DBMAT(i, j) := sum over k = 1..N of DMATX(i, k) BMATX(k, j), i = 1..N,
// j = 1..NEVAB; rows N+1..4 are left as they were.
void DBE_V2D(const Control& C, CMat BMATX, Mat DBMAT, CMat DMATX, int N);
// Rows taken into the product: 3 for plane strain (type 4: the 33 row and
// column are left out), NSTRE for types 1, 2, 3, 5, and 2 (the conduction
// block of DMANT) for the scalar-field type 30, which also adds the term of
// the current temperature gradient (CTHER, TEMNOD) while the stiffness is
// formed anew (KSTIF < 2). Any other type writes a console line and stops.
// The geometric term is formed for types 3, 4 and 5 (the hoop stress of
// type 5 stiffens the radial couplings; a point on the axis carries no hoop
// term).
void KMATRI_V2D(Analysis& A, CMat BMATX, CVec STRSG, CMat GPCOD, double DVOLU, CMat DMATX,
                CMat DMANT, CMat CTHER, CVec TEMNOD);
// EDAMP += B^T CVISC B dV with 3 rows for type 4, else NSTRE.
void DMATRI_V2D(Analysis& A, CMat BMATX, double DVOLU, CMat CVISC);
// The shell family's copies (nothing calls them): the same computations.
inline void DBE_SH(const Control& C, CMat BMATX, Mat DBMAT, CMat DMATX, int N) {
  DBE_V2D(C, BMATX, DBMAT, DMATX, N);
}
inline void DMATRI_SH(Analysis& A, CMat BMATX, double DVOLU, CMat CVISC) {
  DMATRI_V2D(A, BMATX, DVOLU, CVISC);
}

}  // namespace tavro
