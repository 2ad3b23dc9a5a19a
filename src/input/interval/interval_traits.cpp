#include "input/interval/interval_traits.h"

#include "core/stop.h"

namespace tavro::interval {

namespace {

const IntervalTraits kSolid2D{
    .family = Family::Solid2D,
    .element_types = {1, 2, 3, 4, 5, 6},
    .element_type_count = 6,
    .max_nnode = 8,
    .max_ngaus = 3,
    .mdofn = 3,
    .takes_nfase = true,
    .takes_ifreq = false,
    .forces_icoup = true,
    .zeroes_timers = true,
    .no_points_message = "*** DIAGNOSTICO DE CHKCON_V2D, NUMERO DE PUNTOS MENOR O IGUAL 0",
};

const IntervalTraits kSolid3D{
    .family = Family::Solid3D,
    .element_types = {6, 20, 21},
    .element_type_count = 3,
    .max_nnode = 21,
    .max_ngaus = 2,
    .mdofn = 3,
    .takes_nfase = true,
    .takes_ifreq = true,
    .forces_icoup = false,
    .zeroes_timers = false,
    .no_points_message = "*** DIAGNOSTICO DE CHKCON, NUMERO DE PUNTOS MENOR O IGUAL 0",
};

const IntervalTraits kShell{
    .family = Family::Shell,
    .element_types = {1, 2, 3, 4, 5, 6, 7, 8},
    .element_type_count = 8,
    .max_nnode = 8,
    .max_ngaus = 3,
    .mdofn = 6,
    .takes_nfase = true,
    .takes_ifreq = false,
    .forces_icoup = true,
    .zeroes_timers = true,
    .no_points_message = "*** DIAGNOSTICO DE CHKCON_V2D, NUMERO DE PUNTOS MENOR O IGUAL 0",
};

const IntervalTraits kBeam3D{
    .family = Family::Beam3D,
    .element_types = {1, 2, 10, 30},
    .element_type_count = 4,
    .max_nnode = 6,
    .max_ngaus = 2,
    .mdofn = 6,
    .takes_nfase = false,
    .takes_ifreq = false,
    .forces_icoup = true,
    .zeroes_timers = true,
    .no_points_message = "*** DIAGNOSTICO DE CHKCON_V2D, NUMERO DE PUNTOS MENOR O IGUAL 0",
};

}  // namespace

const IntervalTraits& traits(Family f) {
  switch (f) {
    case Family::Solid2D: return kSolid2D;
    case Family::Solid3D: return kSolid3D;
    case Family::Shell: return kShell;
    case Family::Beam3D: return kBeam3D;
    default: break;
  }
  fatal("INTERVAL INPUT CALLED WITHOUT AN ANALYSIS FAMILY");
}

bool known_element_type(const IntervalTraits& t, int ntype) {
  for (int i = 0; i < t.element_type_count; ++i)
    if (t.element_types[i] == ntype) return true;
  return false;
}

}  // namespace tavro::interval
