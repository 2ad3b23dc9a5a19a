// Energy and damage totals of the run: the energy report (strain, kinetic
// and input power, input and dissipated energy) and the damage report
// (dissipated energy of the solid, global damage index with its
// denominator accumulator). The initial state clears them; the commit of
// the state and the reports update them.
#pragma once

namespace tavro {

struct EnergyTotals {
  double EDISOL = 0;  // total dissipated energy of the solid (damage report)
  double POTDEF = 0;  // strain power
  double POTCIN = 0;  // kinetic power
  double POTINT = 0;  // input power
  double ENEINT = 0;  // input energy (time integral of POTINT)
  double ENEDIS = 0;  // dissipated energy
  double DAMGLO = 0;  // global damage index, energy measure
  double VOLDAM = 0;  // denominator accumulator of DAMGLO
};

}  // namespace tavro
