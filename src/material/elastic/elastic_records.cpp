/*
 * Ends the run on an exactly zero denominator; tiny or negative values pass.
 */
#include "material/elastic/elastic_records.h"

#include "base/stops.h"

namespace tavro {

void require_nonzero(Analysis& A, double denominator, const char* text, double v1, double v2) {
  if (denominator == 0.0) runend(A, text, v1, v2);
}

}  // namespace tavro
