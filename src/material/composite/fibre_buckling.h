// Fibre micro-buckling of a 2D serial-parallel layer: the fibre is a beam of
// circular section on the matrix as an elastic foundation. A straight fibre
// buckles at the critical load of such a beam and takes a wavy shape, which
// the curved-fibre solution then carries (material/composite/curved_beam.h).
#pragma once

#include <initializer_list>

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

// The shape of a compressed half-wave of fibre of length WLH when its chord
// shortens by the strain EPS (positive in compression): Newton's method on
// the half-angle x of a circular arc, from x = pi/2 - 0.05, stopping when the
// signed balance of foundation and axial force falls below 1e-15. Out: the
// rise a, the wavelength L = 2 (1 - EPS) WLH and the axial force FAX. Returns
// the number of Newton steps. Without convergence in 100 steps the run stops.
int NEWFIBSHAPE(Analysis& A, double WLH, double EPS, double k, double E, double I, double AREA,
                double& a, double& L, double& FAX);

// The moment a fibre buckles: of the fibre stress LSTRES (fibre axes) the
// share PCR / (AREA LSTRES(1)) was carried up to the critical load; the new
// shape comes from the strain at that onset, the curved-fibre solution takes
// the strain beyond it (STRAT, layer axes, less the onset strain). LSTRES(1)
// and CFIB_T(1, 1) (the fibre matrix in fibre axes) are reduced by (1 - X);
// X comes back negative, the mark of a buckled fibre. STRAN is not used.
void HASBUCKLED(Analysis& A, double PCR, double WLH, Vec LSTRES, CVec STRAT, CVec STRAN, CMat R,
                CMat CFIB, CMat CFIBI, double DM, double AREA, double E, double I, double k,
                Mat CFIB_T, double& a, double& L, double& X, double DF, Vec CRVSTR);

// Words of a component's internal-variable record at the point: component
// ICOMP (1 matrix, 2 fibre) of the current layer, state 1 (converged) or 2
// (current), each pair (word, value) set; NUMAT is left at the component's
// simple material.
struct RecordWord {
  int word;
  double value;
};
void set_component_words(Analysis& A, PointRecords2D& P, int ICOMP, int state,
                         std::initializer_list<RecordWord> words);

// The buckling variables of the point: the fibre's amplitude, wavelength and
// reduction (words 13 to 15) into its converged record, from which the
// fibre's law carries them; the half-wave arc length S into the matrix's
// current record (word 17) when S is not negative.
void BUCK_SAVE_DB2(Analysis& A, PointRecords2D& P, double a, double WL, double X, double S);

// A curved fibre no longer compressed is straight again: the event on unit
// 72, the matrix's words 13, 14 and 17 cleared in its current record and the
// fibre's 13 to 15 in its converged one.
void STRAI_CONV(Analysis& A, PointRecords2D& P);

}  // namespace tavro
