// Crack report of the 2D family: counts the elements with cracked points,
// turns the crack strains and stresses of every cracked point to the axes of
// its crack, derives the crack openings from a characteristic length,
// updates the two crack-state codes of the point and lists the result.
#pragma once

#include <functional>

#include "base/analysis.h"

namespace tavro {

// The element and point records of the 2D family as the report reaches them.
struct CrackRecords {
  // Loads element record e into the current-element words (NTYPE, NGAUL,
  // NGAUE, CLENG, NFISU, VAREL, ...), as BASE5O_V2D does.
  std::function<void(Analysis&, int e)> load_element;
  // Stores the current element (NFISU among its words), as BASE5I_V2D does.
  std::function<void(Analysis&, int e)> store_element;
  // Moves point record (e, i, j, slot, state) between the store and the work
  // vector VB1_V2D: flag 1 stores, any other flag loads (BASE1_V2D).
  std::function<void(Analysis&, int e, int i, int j, int slot, int state, int flag)> point_record;
};

// The report. Point record words (converged state, slot 1): stresses
// 1..NTENS, crack strains 2*NTENS+1..3*NTENS, crack indicator 3*NTENS+1, the
// two crack-state codes 3*NTENS+3 and 3*NTENS+4. Writes NFISU of every
// element and the codes of every cracked point back; lists to unit 2 when
// NOUTP(2) > 3, closing with EDISOL, the total dissipated energy of the
// solid. Nothing is reported when the element last loaded is of type 3-5.
void FISURA_V2D(Analysis& A, const CrackRecords& R, double EDISOL);

// Principal direction of the 2D tensor (a, b, c) as the 2D principal-value
// routine gives it: half the angle of atan(c / ((a - b)/2)), pi/4 when
// |(a - b)/2| <= 1.0E-7, plus pi/2 when b > a.
double principal_angle_2d(double a, double b, double c);

}  // namespace tavro
