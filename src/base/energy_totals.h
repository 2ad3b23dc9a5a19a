// Energy and damage totals of the run: the energy report (strain, kinetic
// and input power, input and dissipated energy) and the damage report
// (dissipated energy of the solid, global damage index with its
// denominator accumulator). The initial state clears them; the commit of
// the state and the reports update them.
#pragma once

namespace tavro {

// The accumulated dissipation, input power and energy and dissipated power
// and energy are fields of the control area (DISGL, POTIN, ENEIN, POTDI,
// ENEDI), where the restart record keeps them.
struct EnergyTotals {
  double POTDEF = 0;  // strain power
  double POTCIN = 0;  // kinetic power
  double DAMGLO = 0;  // global damage index, energy measure
  double VOLDAM = 0;  // denominator accumulator of DAMGLO
  double DANFOR = 0;  // global damage index, force measure (damage report)
};

}  // namespace tavro
