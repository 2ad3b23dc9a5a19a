// The set-up driver of the 3D beam family (GEOSECY) and its console stamps.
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

}  // namespace tavro
