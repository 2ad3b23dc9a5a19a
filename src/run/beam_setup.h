// The set-up of the 3D beam family main: the set-up driver (GEOSECY) and
// its console stamps, the first pass and the input of a load interval.
#pragma once

#include <string>

#include "base/analysis.h"

namespace tavro {

// Sections, mesh and materials, centres of gravity, static moments, shear
// factors, local axes, GiD files and section masses, in this order, each
// followed by its console stamp.
void GEOSECY(Analysis& A);

// Stamp K (1..9) of the set-up with the elapsed time of the run, hours,
// minutes and seconds truncated.
void GEOTIME(Analysis& A, int K);
std::string GEOTIME_line(int K, double elapsed);

// The shear-centre step: nothing is done.
void GEOSHEAR();

// The set-up of the beam main: the control area (LARGE 0 or 1, NTENS 6)
// and, on the first pass (NCALL 1), the model with its sections (GEOSECY)
// and the zeroed database; the renumbering unless the frontal solver runs;
// the number of load intervals; FACTO 0 and NCALL 1.
void beam_set_up(Analysis& A, const RunData& D);

// Loads (LOADPSB3D) and supports (INPU3_B3D) of a load interval.
void beam_interval_input(Analysis& A);

}  // namespace tavro
