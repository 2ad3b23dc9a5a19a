/*
 * Ends the run through the stop of the set at fault; the 2D texts go into the control area before
 * the stop is called.
 */
#include "material/surfaces/surface_set.h"

#include "base/stops.h"
#include "input/interval/diagnostics.h"
#include "numeric/block_stop.h"

namespace tavro {

void surface_stop(Analysis& A, const SurfaceSet& S, const std::string& block_text,
                  const std::string& text_2d, double v1, double v2) {
  // ENDSERROR throws RunStop, so no else is needed: only the 2D set reaches the lines below.
  if (!S.is2d()) ENDSERROR(A, block_text, v1, v2);
  A.C.ERRMSG = text_2d;
  runend_at_point(A, Family::Solid2D, v1, v2);
}

void surface_data_stop(Analysis& A, const SurfaceSet& S, const std::string& block_text,
                       const std::string& errmsg_2d, const std::string& diamsg_2d) {
  if (!S.is2d()) ENDSERROR(A, block_text, 0.0, 0.0);
  set_messages(A.C, errmsg_2d, diamsg_2d);
  CHECK4_V2D(A, 0.0, 0.0);
}

}  // namespace tavro
