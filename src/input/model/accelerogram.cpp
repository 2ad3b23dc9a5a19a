/*
 * Loads a ground acceleration record from unit 16 and lays it out in the step table ACL. ACC is
 * scaled in place before any resampling, so ACL takes scaled values either way.
 */
#include "input/model/accelerogram.h"

#include "base/stops.h"
#include "core/cards.h"
#include "input/interval/interpolation.h"

namespace tavro {

void ACELER(Analysis& A, Family f) {
  LoadHistory& H = A.H;
  UnitSource din(A.U, 16);
  int n = 0, iswitch = 0;
  double scale = 0.0;
  read_card(din, "CABECERA DEL ACELEROGRAMA", n, scale, iswitch);
  if (n > kHistoryRows)
    runend_naming(A, f, " >>>> ACELEROGRAMA DE MAS DE 5000 PUNTOS", "CABECERA DEL ACELEROGRAMA" + line_text(din), n,
                  kHistoryRows);
  std::string title;
  if (!read_line(din, title)) end_of_file_fault(din, "TITULO DEL ACELEROGRAMA");
  if (n > 0)
    read_card_targets(din, "PUNTOS DEL ACELEROGRAMA",
                      {Target::each<double>(3 * n, [&H](int k) -> double& {
                        // Values arrive in threes: k = 5 gives i = 2 and c = 1, the first
                        // component of point 2.
                        const int i = (k - 1) / 3 + 1, c = (k - 1) % 3;
                        return c == 0 ? H.TC(i) : H.ACC(i, c);
                      })});
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= n; ++i) H.ACC(i, k) = H.ACC(i, k) * scale;
  int count = n;
  H.DTACL = 0.0;
  if (iswitch == 1) {
    for (int k = 1; k <= 2; ++k) {
      // The second component starts again from the n points read; the count after its pass sets
      // where ACL turns to zero.
      count = n;
      INTERP(A, f, count, H.TC, H.ACC, k, H.FAU);
    }
    H.DTACL = A.C.DTIME;
  }
  // Past the record the ground is at rest.
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= kHistoryRows; ++i) H.ACL(i, k) = i <= count ? H.ACC(i, k) : 0.0;
}

}  // namespace tavro
