// Load-interval input of the 2D, 3D solid and shell families (LOADPS_V2D,
// LOADPS3D, LOADPS_SH) and the thermal loads of the 2D and shell families (LOADPT_V2D,
// LOADPT_SH): the loads of one interval read, echoed and turned into the
// reference load vector of every element, column 1 of RLOAD in its record.
#pragma once

#include "base/analysis.h"

namespace tavro {

// Title, activation card, control card; point loads (NGLIB values per node),
// self-weight (angle of gravity from -y towards +x, gravity constant, the
// construction steps that carry weight; mixture density and thickness of
// the composite, 2 pi r for axisymmetric elements), side loads (element,
// side nodes from the node where the side begins, per node the normal and
// tangential pressure, and for frame elements a third value); the thermal
// block (LOADPT_V2D); the dynamic record of a dynamic interval; the echo of
// every element's reference loads.
void LOADPS_V2D(Analysis& A);

// Title, activation card, control card with the interval temperature; point
// loads; self-weight (three angles FI, THETA, HI and the gravity constant:
// gravity (0, 0, -rho g) turned by CALRME); face loads (element, face nodes,
// per node the x, y, z load per unit area, integrated over the face); the
// closing line; the dynamic record; the echo of the reference loads.
void LOADPS3D(Analysis& A);

// Title, activation card, control card (twelve items: IFACE after IEDGE,
// TEMPI last); point loads (six values per node into the node's first
// element); the element areas; gravity, edge and face loads (lumped, a third
// or a half of the resultant per node); the thermal block; the dynamic
// record; the echo of every element's reference loads.
void LOADPS_SH(Analysis& A);

// The thermal block of an interval, after a line read and not used: heat
// inputs at nodes (ITPLO), heat generation per unit volume in every element
// (ITGEN) and fluxes across element sides (ITFAC), one value per node added
// to entry k of RLOAD(:, 1) for the node at position k. Nothing is echoed.
void LOADPT(Analysis& A, Family f);
inline void LOADPT_V2D(Analysis& A) { LOADPT(A, Family::Solid2D); }
inline void LOADPT_SH(Analysis& A) { LOADPT(A, Family::Shell); }

}  // namespace tavro
