/*
 * Raises faults as RunStop exceptions, left at status 1 and marked unreported.
 */
#include "core/stop.h"

namespace tavro {

void fatal(const std::string& text) { throw RunStop(text); }

void input_fault(const std::string& text, const std::string& detail, double v1, double v2) {
  throw RunStop(text, detail, v1, v2);
}

}  // namespace tavro
