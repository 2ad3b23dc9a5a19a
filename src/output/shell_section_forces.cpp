/*
 * Fetches the eight section forces in one read, which works because the three groups lie back to
 * back: words 1-3, 4-6 and 7-8.
 */
#include "output/shell_section_forces.h"

#include "setup/point_records.h"

namespace tavro {

std::array<double, kShellSectionForces> shell_section_forces(const Analysis& A, int IELEM, int IG, int JG,
                                                             int ISTATE) {
  std::array<double, kShellSectionForces> v{};
  load_point_words(A, Family::Shell, PointRecord::Results, IELEM, IG, JG, 1, 0, ISTATE, kShellMembraneAt,
                   kShellSectionForces, v.data());
  return v;
}

}  // namespace tavro
