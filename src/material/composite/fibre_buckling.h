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

// The fibre's matrix-damage word DM, its damage DF and the shape of its
// converged record (amplitude a, wavelength WL, reduction X, in/out) are
// shared by the branches below. CE and CEI are the fibre's elastic matrix
// and its inverse (element axes), R the rotation into the fibre axes,
// STRAT and STRAN its strain and strain increment (element axes), STRES its
// trial stress (element axes, in/out) and CFIB_T its matrix in fibre axes
// (in/out). New shapes reach the records through BUCK_SAVE_DB2.

// A straight fibre under compression buckles when its axial force reaches
// the critical load -2 sqrt(k E I) of a beam on the matrix as foundation:
// the event on unit 72, the post-buckling stress and shape, the layer's
// affected matrix fraction (FIBUCK slot 4) when not yet set, and the
// half-wave arc length into the matrix when the layer does not give one.
// A compressed fibre in a fully damaged matrix (no foundation) stops the run.
void BUCK_STRAI(Analysis& A, PointRecords2D& P, CMat CE, CMat CEI, CMat R, CVec STRAT, CVec STRAN,
                Vec STRES, double DM, Mat CFIB_T, double r, double& a, double& WL, double& X,
                double DF);

// A curved fibre under compression: the wave moves with the curved-beam
// solution for the strain increment, the axial stress and stiffness drop by
// the reduction, and a fibre that has not buckled yet (X >= 0) is checked
// for buckling into a steeper wave. A wave flattened to a <= 0 is straight.
void BUCK_CURVED(Analysis& A, PointRecords2D& P, CVec STRAT, CVec STRAN, Vec STRES, double DM,
                 CMat CE, CMat CEI, Mat CFIB_T, CMat R, double& a, double& WL, double& X, double DF);

// The lowest critical load of the curved fibre's arch over its modes n = 2,
// 3, ... (the first mode whose load is larger in size ends the search).
struct ArchBuckling {
  double PMIN;
  int mode;
};
ArchBuckling arch_critical_load(double R, double WL, double k, double EI);

// Whether the curved fibre with the axial stress STRESS(1) (fibre axes,
// reduced) buckles into a steeper wave; when it does, the event on unit 72,
// the new shape, stress and matrix, the layer's misalignment cleared
// (FIBUCK slots 2 and 3) and S the new half-wave arc length. Otherwise
// nothing changes.
void CRV_BUCKLING(Analysis& A, CVec STRAT, CVec STRAN, Vec STRESS, double DM, CMat CE, CMat CEI,
                  Mat CFIB_T, CMat R, double& a, double& WL, double& X, double DF, Vec CRVSTR,
                  double& S);

// Entry of the micro-buckling model for the fibre of a layer with a radius
// r: by the shape and the sign of the strain along the fibre, the straight
// branch (compression), the curved branch (compression) or the
// straightening (no compression) of a curved fibre.
void FIBRE_BUCKLING(Analysis& A, PointRecords2D& P, CMat CE, CMat CEI, CMat R, CVec STRAT,
                    CVec STRAN, Vec STRES, double DM, Mat CFIB_T, double r, double& a, double& WL,
                    double& X, double DF);

}  // namespace tavro
