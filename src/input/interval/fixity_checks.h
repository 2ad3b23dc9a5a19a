// Checks of the restrained-node lists of a load interval (fixity and
// thermal) and the sweep that clears the frontal solver's sign marks from
// the element records.
#pragma once

#include <array>
#include <string>

#include "base/analysis.h"

namespace tavro {

// Every element record loaded, its node numbers made positive, stored back.
// Leaves the last element current.
void positive_node_numbers(Analysis& A, Family f);

// Fault counts of a node list, numbered 21 to 25 (count(21) ... count(25)).
struct NodeListFaults {
  std::array<long long, 5> counts{};
  long long& count(int fault) { return counts[static_cast<std::size_t>(fault - 21)]; }
  long long count(int fault) const { return counts[static_cast<std::size_t>(fault - 21)]; }
  bool any() const;
};

// Faults 23 and 25 of the entries 1..n of `list`: an entry outside
// 1..NPOIN, and every pair of equal entries (m equal entries count
// m(m - 1)/2).
void count_list_faults(const Array1<int>& list, int n, int npoin, NodeListFaults& faults);

// Report of a node-list check named `routine` ("CHECK3", "CHECKT"): one
// diagnostic line per fault number with a count, in ascending order (when
// `write_lines`), then, when any count is not 0, the remaining cards, the
// routine text and the stop of family `stop` with 0 and 0. Returns when no
// count is set.
void report_list_faults(Analysis& A, const NodeListFaults& faults, const std::string& routine,
                        bool write_lines, Family stop);

// Fixity check of the interval's restrained nodes NOFIXM(1..NVFIX)
// (CHECK3_V2D, CHECK3_V3D, CHECK3_SH, CHECK3_B3D): fault 21 for a count
// outside 1..NPOIN while NTYPE lies below the family's threshold, 23 for a
// node outside 1..NPOIN, 25 for repeats. Node numbers of the free-code cards
// (NOINT) outside 1..NPOIN, and `free_element_faults` element numbers of the
// beam free-code cards outside 1..NELEM, also count under 23. Makes every
// element's node numbers positive, then reports and stops on any fault.
void CHECK3(Analysis& A, Family f, int free_element_faults = 0);
inline void CHECK3_V2D(Analysis& A) { CHECK3(A, Family::Solid2D); }
inline void CHECK3_V3D(Analysis& A) { CHECK3(A, Family::Solid3D); }
inline void CHECK3_SH(Analysis& A) { CHECK3(A, Family::Shell); }
inline void CHECK3_B3D(Analysis& A) { CHECK3(A, Family::Beam3D); }

// Thermal check of NOFIXT(1..NTFIX) (CHECKTV3D, CHECKT_B3D, and CHECKT_V2D,
// which writes no diagnostic line): fault 21 for a count outside 1..NPOIN,
// 23 and 25 as in the fixity check. Makes every element's node numbers
// positive, then reports and stops on any fault.
void CHECKT(Analysis& A, Family f);
inline void CHECKTV3D(Analysis& A) { CHECKT(A, Family::Solid3D); }
inline void CHECKT_B3D(Analysis& A) { CHECKT(A, Family::Beam3D); }
inline void CHECKT_V2D(Analysis& A) { CHECKT(A, Family::Solid2D); }

}  // namespace tavro
