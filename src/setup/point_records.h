// Integration-point records of the 2D, 3D-solid and shell families:
// BASE1_* move a point-result record (BAS1: stresses, strains, plastic
// strains, point scalars, fatigue state, phase strains), BASE2_* an
// internal-variable record (BAS2: NVARI internal variables, then the secant
// matrix row by row with NSTRE entries per row), between the store and the
// family's work vector (VB1_V2D, VB2_V2D, ...). The record is the one POS_12
// numbers for (element, point indices, slot, state): slot 0 the composite
// point, slot k a component (LOCMA); state 1 converged, 2 current.
// IFLAG 1 stores the whole work vector; any other value loads.
//
// A key inside the extents of POS_12 that names no record of the element
// (a point or slot the element does not own) stops the run with a
// diagnostic naming POS_12 and the key.
#pragma once

#include <array>

#include "base/analysis.h"

namespace tavro {

enum class PointRecord { Results, Variables };  // BAS1, BAS2

// Record number of (element, point indices I1, I2, I3, slot, state); I3 is
// used by the 3D-solid family only.
int point_record(const Analysis& A, Family f, int IELEM, int I1, int I2, int I3, int ISLOT,
                 int ISTATE);

// The record numbers of a 3D-solid point's slot in state 1 (converged) and
// 2 (current), from one look-up: the state is the first subscript of the
// family's POS_12, so both lie side by side. 0 where no record is numbered.
inline std::array<int, 2> solid_state_records(const Analysis& A, int IELEM, int I1, int I2, int I3,
                                              int ISLOT) {
  const ArrayN<int, 6>& pos = A.DB.POS_12;
  const int* at = &pos(1, ISLOT + 1, I3, I2, I1, IELEM);
  return {at[0], pos.extent(1) >= 2 ? at[1] : pos(2, ISLOT + 1, I3, I2, I1, IELEM)};
}

// The POS_12 entries of one element's points, for walks over its points and
// slots: a look-up is an offset from the element's first entry, its
// subscripts compared with the walk's extents (points 1..n1, 1..n2, 1..n3,
// checked once against POS_12; n3 is 1 where the family has no third
// index) and with POS_12's slot and state extents. A key outside them, or
// one that names no record, takes the checked look-up of point_record (and
// its diagnostic).
class ElementPoints {
 public:
  ElementPoints(const Analysis& A, Family f, int IELEM, int n1, int n2, int n3);

  int record(int I1, int I2, int I3, int ISLOT, int ISTATE) const {
    const int r = inside(I1, I2, I3, ISLOT, ISTATE) ? at(I1, I2, I3, ISLOT)[(ISTATE - 1) * state_] : 0;
    return r != 0 ? r : point_record(A_, family_, element_, I1, I2, I3, ISLOT, ISTATE);
  }
  // The records of state 1 (converged) and 2 (current) of a point's slot.
  std::array<int, 2> states(int I1, int I2, int I3, int ISLOT) const {
    if (inside(I1, I2, I3, ISLOT, 2)) {
      const int* p = at(I1, I2, I3, ISLOT);
      if (p[0] != 0 && p[state_] != 0) return {p[0], p[state_]};
    }
    const int current = point_record(A_, family_, element_, I1, I2, I3, ISLOT, 2);
    return {point_record(A_, family_, element_, I1, I2, I3, ISLOT, 1), current};
  }
  // The record, or 0 where the key names none (no diagnostic).
  int find(int I1, int I2, int I3, int ISLOT, int ISTATE) const {
    return inside(I1, I2, I3, ISLOT, ISTATE) ? at(I1, I2, I3, ISLOT)[(ISTATE - 1) * state_]
                                              : find_outside(I1, I2, I3, ISLOT, ISTATE);
  }

 private:
  bool inside(int I1, int I2, int I3, int ISLOT, int ISTATE) const {
    return base_ != nullptr && I1 >= 1 && I1 <= n1_ && I2 >= 1 && I2 <= n2_ && I3 >= 1 && I3 <= n3_ &&
           ISLOT >= 0 && ISLOT < slots_ && ISTATE >= 1 && ISTATE <= states_;
  }
  int find_outside(int I1, int I2, int I3, int ISLOT, int ISTATE) const;
  const int* at(int I1, int I2, int I3, int ISLOT) const {
    return base_ + (I1 - 1) * point1_ + (I2 - 1) * point2_ + (I3 - 1) * point3_ + ISLOT * slot_;
  }

  const Analysis& A_;
  Family family_;
  int element_;
  const int* base_ = nullptr;  // entry of point (1, 1, 1), slot 0, state 1; null: every key checked
  int n1_ = 0, n2_ = 0, n3_ = 0, slots_ = 0, states_ = 0;
  long point1_ = 0, point2_ = 0, point3_ = 0, slot_ = 0, state_ = 0;  // strides
};

// The store of a record kind in a family (BAS1_V2D, BAS2_SH, ...) and its
// work vector (VB1_V2D, VB2_SH, ...).
struct PointArrays {
  CompactStore& store;
  Array1<double>& work;
};
PointArrays point_arrays(Analysis& A, Family f, PointRecord which);
void point_transfer(Analysis& A, Family f, PointRecord which, int IELEM, int I1, int I2, int I3,
                    int ISLOT, int ISTATE, int IFLAG);

// Words first..first+n-1 of a record into to[0..n-1], the work vector left
// as it is: for readers that need a few words of a long record.
void load_point_words(const Analysis& A, Family f, PointRecord which, int IELEM, int I1, int I2,
                      int I3, int ISLOT, int ISTATE, long first, long n, double* to);

// The same words stored from from[0..n-1].
void save_point_words(Analysis& A, Family f, PointRecord which, int IELEM, int I1, int I2, int I3,
                      int ISLOT, int ISTATE, long first, long n, const double* from);

// Asks the memory for words first..first+n-1 of records ahead of their
// load: a walk over the records of many elements or points then waits less
// on each. Changes nothing; a record outside the store is left alone.
class WordsAhead {
 public:
  WordsAhead(const CompactStore& store, long first, long n) : store_(store), first_(first), n_(n) {}
  void fetch(long record) const;

 private:
  const CompactStore& store_;
  long first_, n_;
};
// State `from` of a record copied onto state `to` of the same point and
// slot, leaving the work vector holding it: what a load of `from` and a
// store of the work vector as `to` do, with the compact row moved directly
// (the commit of a converged increment, record by record).
void copy_point_state(Analysis& A, Family f, PointRecord which, int IELEM, int I1, int I2, int I3,
                      int ISLOT, int from, int to);

inline void BASE1_V2D(Analysis& A, int IELEM, int IG, int JG, int ISLOT, int ISTATE, int IFLAG) {
  point_transfer(A, Family::Solid2D, PointRecord::Results, IELEM, IG, JG, 1, ISLOT, ISTATE, IFLAG);
}
inline void BASE2_V2D(Analysis& A, int IELEM, int IG, int JG, int ISLOT, int ISTATE, int IFLAG) {
  point_transfer(A, Family::Solid2D, PointRecord::Variables, IELEM, IG, JG, 1, ISLOT, ISTATE, IFLAG);
}
inline void BASE1_V3D(Analysis& A, int IELEM, int I1, int I2, int I3, int ISLOT, int ISTATE,
                      int IFLAG) {
  point_transfer(A, Family::Solid3D, PointRecord::Results, IELEM, I1, I2, I3, ISLOT, ISTATE, IFLAG);
}
inline void BASE2_V3D(Analysis& A, int IELEM, int I1, int I2, int I3, int ISLOT, int ISTATE,
                      int IFLAG) {
  point_transfer(A, Family::Solid3D, PointRecord::Variables, IELEM, I1, I2, I3, ISLOT, ISTATE, IFLAG);
}
inline void BASE1_SH(Analysis& A, int IELEM, int IG, int JG, int ISLOT, int ISTATE, int IFLAG) {
  point_transfer(A, Family::Shell, PointRecord::Results, IELEM, IG, JG, 1, ISLOT, ISTATE, IFLAG);
}
inline void BASE2_SH(Analysis& A, int IELEM, int IG, int JG, int ISLOT, int ISTATE, int IFLAG) {
  point_transfer(A, Family::Shell, PointRecord::Variables, IELEM, IG, JG, 1, ISLOT, ISTATE, IFLAG);
}

}  // namespace tavro
