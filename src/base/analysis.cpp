/*
 * Holds the one out-of-line definition of the defaulted constructor and destructor.
 */
#include "base/analysis.h"

namespace tavro {

Analysis::Analysis() = default;
Analysis::~Analysis() = default;

}  // namespace tavro
