// The steps that the load-interval input of the 2D and 3D solid families
// share: the block heading and title, the activation of the construction
// steps, the control card with its echo, the dynamic record of the dynamics
// file with its load-factor tables, and the layout of the reference-load
// echo.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/analysis.h"

namespace tavro {

// INCR1 := 1; the block heading and the interval line with ILOAD; reads the
// title line (72 characters) and echoes it after "0".
void start_load_block(Analysis& A, Family f);
// INCR1 := 1, the interval line, the title and its echo (no block heading:
// the beam family's load block starts here).
void interval_title(Analysis& A);

// Reads the activation card (NACTF, then NACTF construction-step numbers, at
// most NFASE) and rebuilds ACTIV: 1 for every listed step other than 0, 0 for
// every other step.
void read_activation(Analysis& A);

// Reads the control card (ten integers KBCON, NINCL, IPLOD, IGRAV, IEDGE,
// IDINA, INERT, ITPLO, ITGEN, ITFAC; the 3D solid family adds the interval
// temperature TEMPI; the shell family twelve: IFACE after IEDGE and TEMPI
// last; the beam family reads the first seven and echoes no thermal
// switch), sets TCYCL := 0 and INCRL := NINCL, and echoes the
// switches ("NO "/"YES", "STATIC"/"DYNAMIC"): a switch other than 0 or 1
// stops the run with the subscript message of its echo table.
void read_load_control(Analysis& A, Family f);

// The dynamic tables of a load interval. Clears FLEC (the 3D solid family
// columns 1 and 2 only, the beam family none of it); then, when IDINA is not 0, connects the dynamics
// file (INICIAL 5), reads the dynamic record (IACEL, DTIME, KINTP, NSTEP,
// IMCON, RAYLA, RAYLB, BETNW, GAMNW, IFATI, TCYCL, FATDN, FATR, EXPCY,
// NFATP), adds FATDN to CYCLE, fills FACTDM and FACTDT (1 for the first
// KINTP steps), reads the load-factor table when IACEL is 0 (KINTP rows of 3
// values, 2 when NFATP > 0) and turns it into increments, flags the output
// steps (1 and every NFATP-th) when NFATP > 0, reads the accelerogram that
// follows the record when IACEL = 1 (ACELER) and sets INCRL := NSTEP.
// KINTP or NSTEP above the 5000 rows of the tables stops the run with a
// diagnostic naming the limit; so does BETNW = 0 with INERT = 1.
void read_dynamic_interval(Analysis& A, Family f);

// The echo of one element's reference loads: the element number and
// RLOAD(1..NEVAB, 1); 2D: (1X,I9,5X,8E12.4) then lines (10X,8E12.4); 3D
// solid: (1X,I9,5X,12E12.4) then lines (15X,12E12.4); shell: (1X,I7), then
// lines (10X,6E12.4); beams: as 2D with the element in I4.
std::vector<std::string> element_load_lines(Family f, int element, const std::vector<double>& loads);
// The same lines handed one by one to `emit`, built in `line`.
void element_load_echo(Family f, int element, std::span<const double> loads, std::string& line,
                       const std::function<void(const std::string&)>& emit);

}  // namespace tavro
