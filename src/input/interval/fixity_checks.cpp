/*
 * Counts the faults of an interval's restrained-node lists under numbers 21 to 25 and stops only
 * after the counting, so that one run reports them together. CHECK3 and CHECKT each fill a
 * NodeListFaults, make the element node numbers positive and pass the counts to
 * report_list_faults, which returns normally when all are zero.
 */
#include "input/interval/fixity_checks.h"

#include <algorithm>
#include <vector>

#include "base/stops.h"
#include "core/fixed.h"
#include "input/interval/diagnostics.h"
#include "input/interval/interval_traits.h"
#include "setup/element_records.h"

namespace tavro {

void positive_node_numbers(Analysis& A, Family f) {
  edit_element_records(A, f, RecordEdit::PositiveNodes);
}

bool NodeListFaults::any() const {
  return std::any_of(counts.begin(), counts.end(), [](long long c) { return c != 0; });
}

// With npoin = 10, the entries 4, 12, 4, 4 give one fault 23 for the 12 and three faults 25 for
// the pairs of 4. An entry out of range is sorted too, so its repeats count under both numbers.
// For n below 1 nothing is counted.
void count_list_faults(const Array1<int>& list, int n, int npoin, NodeListFaults& faults) {
  std::vector<int> sorted;
  for (int i = 1; i <= n; ++i) {
    const int node = list(i);
    if (node < 1 || node > npoin) ++faults.count(23);
    sorted.push_back(node);
  }
  // Every entry compared with the earlier ones: m equal entries make
  // m(m - 1)/2 pairs, counted here on the sorted list.
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    // Widened before the product, which could overflow int on a long run of equal nodes; a single
    // entry adds 0.
    const long long m = static_cast<long long>(j - i);
    faults.count(25) += m * (m - 1) / 2;
    i = j;
  }
}

void report_list_faults(Analysis& A, const NodeListFaults& faults, const std::string& routine,
                        bool write_lines, Family stop) {
  if (!faults.any()) return;
  if (write_lines) {
    for (int fault = 21; fault <= 25; ++fault) {
      if (faults.count(fault) == 0) continue;
      A.U.blank_lines(2, 2);
      A.U.write(2, " *** DIAGNOSTIGO DE " + routine + ", ERROR" + fx::I(3, fault) + fx::X(6) +
                       "ASOCIADO" + " CON EL NUMERO" + fx::I(5, faults.count(fault)));
    }
  }
  // Without write_lines the listing and the stop still follow; only the diagnostic lines are left
  // out.
  ECHO(A);
  runend(A, stop, "  >>>> DETENIDO EN LA RUTINA " + routine, 0.0, 0.0);
}

void CHECK3(Analysis& A, Family f, int free_element_faults) {
  const interval::IntervalTraits& t = interval::traits(f);
  Control& C = A.C;
  NodeListFaults faults;
  // From the threshold type upwards only fault 21 is waived; the entries are still checked.
  if ((C.NVFIX < 1 || C.NVFIX > C.NPOIN) && C.NTYPE < t.fixity_type_threshold) faults.count(21) = 1;
  count_list_faults(A.B.NOFIXM, C.NVFIX, C.NPOIN, faults);
  for (int i = 1; i <= C.NNOINT; ++i) {
    // Compared as a double: with NPOIN = 10, 10.5 passes and 11 counts. The negated form also
    // counts a NaN.
    const double node = A.B.NOINT(i);
    if (!(node >= 1.0 && node < C.NPOIN + 1.0)) ++faults.count(23);
  }
  faults.count(23) += free_element_faults;
  positive_node_numbers(A, f);
  if (faults.count(21) != 0 && f == Family::Beam3D) {
    // What fault 21 means to a beam model: no fixity card, or more cards
    // than nodes.
    A.U.blank_lines(2, 2);
    A.U.write(2, C.NVFIX < 1 ? " *** NO FIXITY CARD IN THE LOAD INTERVAL: AT LEAST ONE NODE MUST BE RESTRAINED"
                             : " *** MORE FIXITY CARDS THAN NODES IN THE LOAD INTERVAL:" + fx::I(8, C.NVFIX));
  }
  report_list_faults(A, faults, "CHECK3", true, f);
}

void CHECKT(Analysis& A, Family f) {
  const interval::IntervalTraits& t = interval::traits(f);
  Control& C = A.C;
  NodeListFaults faults;
  // No element type is exempt here, so an empty thermal list is a fault and stops the run.
  if (C.NTFIX < 1 || C.NTFIX > C.NPOIN) faults.count(21) = 1;
  count_list_faults(A.B.NOFIXT, C.NTFIX, C.NPOIN, faults);
  positive_node_numbers(A, f);
  report_list_faults(A, faults, "CHECKT", t.thermal_check_lines, f);
}

}  // namespace tavro
