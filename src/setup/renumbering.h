// Node renumbering for a small band: drivers RENUMN_V2D, RENUMN_V3D,
// RENUMN_SH choose the method by IRENUM and then rewrite the node records
// in the new numbering. Option 1 (2D and 3D solids) builds the connection
// lists NUMCO, LCONE from the element records and runs breadth-first
// trials from every node (SETCON, OPTBAN), writing the table "RENUMBERED
// NODES :" to the listing; option 2 (2D only) numbers by level structures
// (RENUM0_V2D). The result is LPNTN(old) = new and LPNINV(new) = old.
//
// A mesh in several parts (any node no element uses is a part of its own)
// is numbered part after part: a trial that runs out of its queue goes on
// from the unnumbered node of least degree (lowest number among equals).
#pragma once

#include "base/analysis.h"
#include "setup/element_records.h"

namespace tavro {

// IRENUM 0: LPNTN := identity; 1: SETCON_V2D (2D), SETCON_V3D (3D), nothing
// (shell); 2: RENUM0_V2D (2D), nothing (others); any other value nothing.
// Then every node record is rewritten in the new numbering.
void RENUMN(Analysis& A, Family f);
inline void RENUMN_V2D(Analysis& A) { RENUMN(A, Family::Solid2D); }
inline void RENUMN_V3D(Analysis& A) { RENUMN(A, Family::Solid3D); }
inline void RENUMN_SH(Analysis& A) { RENUMN(A, Family::Shell); }
// Beams: option 1 runs the 3D trials over the beam elements.
inline void RENUMN_B3D(Analysis& A) { RENUMN(A, Family::Beam3D); }

// Connection lists from the elements `load` hands out, the band of the old
// numbering, neighbour lists in ascending degree (exchange sort), the
// trials, LPNTN from LPNINV and the listing. A node with more than MCONE
// neighbours stops the run through the stop routine of `stop_family` with
// "MAX.NUM. CONECTIVITIES PER NODE EXCEEDED", MCONE and MCONE + 1.
void SETCON(Analysis& A, ElementLoad load, Family stop_family);
inline void SETCON_V2D(Analysis& A) { SETCON(A, BASE5O_V2D, Family::Solid2D); }
inline void SETCON_V3D(Analysis& A) { SETCON(A, BASE5O_V3D, Family::Solid3D); }

// Breadth-first trials from every start node over NUMCO and LCONE. On entry
// B is the band to beat; on return the band of the numbering adopted. Sets
// LPNINV: the first trial (by start node) with the smallest band, only when
// it is strictly below the entry band; otherwise the identity.
void OPTBAN(Analysis& A, int& B);
inline void OPTBAN_V2D(Analysis& A, int& B) { OPTBAN(A, B); }
inline void OPTBAN_V3D(Analysis& A, int& B) { OPTBAN(A, B); }

// The listing table of option 1 on unit 2.
void write_renumbered_nodes(Analysis& A);

}  // namespace tavro
