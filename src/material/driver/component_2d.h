// Constitutive step of a 2D integration point under the classical mixing
// theory: every component of the point's composite takes the point's strain,
// runs its own law, and the point's stress, plastic stress, indicators,
// internal variables and tangent are the volume-fraction sums of the
// components' (the tangent flag the product of their flags).
//
// The step works on the point's records in a PointRecords2D (slot 0 the
// composite, the component slots from LOCMA(MATNE, ILAYC, component)),
// filled from the point store by import_point_V2D and written back by
// export_point_V2D. Vectors have NTENS = 4 entries (11, 22, 12, 33; strains
// with engineering shear); NSTRE components of the element type are formed
// and corrected, NSTR1 take part in the products. Matrices are 4 x 4 by
// columns; the tangent block of an internal-variable record holds entry
// (i, j) at 17 + (i - 1) NSTRE + j.
#pragma once

#include "base/analysis.h"
#include "material/laws/law_call.h"
#include "numeric/dense_ref.h"

namespace tavro {

// One row of the 2D law table run for the component NUMAT: a law for
// dynamic intervals stops in a static one, a row whose law is not built
// stops (with the code and NUMAT), any other runs its law.
void run_law_row_2d(Analysis& A, const LawEntry& row, LawCall& L);

// The point's records from the point store of element IELEM, point (IGAUS,
// JGAUS) of the composite MATNE: every slot, both states, and the slots'
// constitutive records.
void import_point_V2D(Analysis& A, int IELEM, int IGAUS, int JGAUS, PointRecords2D& P);
// Back into the store, the records the step writes: the internal-variable
// records of every slot and the point-result records of the component slots,
// current state only.
void export_point_V2D(Analysis& A, int IELEM, int IGAUS, int JGAUS, const PointRecords2D& P);

// The step of one point: STRSG the mixed stress, STRAP the composite
// compliance AUXI applied to the mixed plastic stress, OIND1 and OIND2 the
// mixed indicators. The caller sets NCOMP = NUCOM(MATNE) and ILAYC =
// NULAY(MATNE) first. STRAT comes back transported there and back on the
// finite-strain path.
void MODUCO_V2D(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRAP, Vec STRAT, CVec STRAN,
                double& OIND2, double& OIND1, CMat AUXI, double DVOLU, CVec VSTRAT, CVec VSTRAN,
                CMat FGRAD, double XIGP, double ETAGP);

// Component preparation: matrices from the component's constitutive record,
// elastic trial stress STRES = DMANX STRAT, converged stress, plastic strain,
// indicators and fatigue history from state 1, copies of the strains.
void DECOMP_V2D(Analysis& A, PointRecords2D& P, Mat DMATX, Vec STRSGC, Vec STRES, Vec STRAPC,
                Vec STRATC, Vec STRANC, double& IND2, double& IND1, CVec STRAN, Vec STRAT,
                double POISS, Mat AEMX, Mat ASMT, Mat DMANX, Mat RMATC, Mat AEMXI, Mat ASMTI,
                Mat DMANXI, Vec STRANT, CVec VSTRAN, CVec VSTRAT, Vec VSTRANC, Vec VSTRATC,
                CMat FGRAD);

// Law dispatch of the component NUMAT: trial stress, space mapping, the law
// of NTINT(NUMAT), the component's current internal-variable record. STRSG
// returns the new stress and DMATX the tangent, both in the mapped space;
// NUMREQ becomes 1 when the record's tangent flag is 0.0.
void MODULP_V2D(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRES, Vec STRAP, CVec STRANT,
                Mat DMATX, double DVOLU, double& IND2, double& IND1, Vec STRAT, Vec STRAN,
                CMat AEMX, CMat ASMT, Mat DMANX, CMat RMATC, CMat AEMXI, CMat ASMTI, Vec VSTRAN,
                Vec VSTRAT, CMat FGRAD, Vec W4, int& NUMREQ, double XIGP, double ETAGP);

// Law 14 with potential 6: internal variable 11 of the component (the work
// record VB2_V2D, reloaded from state 1 of `slot`) is capped by XMIN / V(4),
// XMIN the smallest threshold V(4) of the components that qualify. A divisor
// that is zero leaves out its division (1 - V(6) of a component, V(4) of
// the current one).
void cap_by_weakest_component(Analysis& A, PointRecords2D& P, int slot);

// Maps the component back, adds it with its fraction into the point sums
// and the composite's current internal-variable record, and stores the
// component's current point-result record.
void RECOMP_V2D(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRES, Vec STRAP, Vec STRAT,
                Vec STRAN, double IND2, double IND1, Vec SMSTR, Vec SMSTP, double& SIND1,
                double& SIND2, CMat DMANX, CMat AEMXI, CMat ASMTI, Vec VSTRANC, Vec VSTRATC,
                double& PRODF);

// The recomposition without mapping and plastic part, into the second
// block set of the point-result record; nothing calls it.
void RECOMT_V2D(Analysis& A, PointRecords2D& P, CVec STRSG, CVec STRAT, CVec VSTRATC, Vec SMSTR,
                double& PRODF);

// Numerical tangent of the current component into DMATX and the tangent
// block of its current record; its records are otherwise put back.
void CTAN_V2D(Analysis& A, PointRecords2D& P, Mat DMATX, Vec STRATC, CVec STRANC, Vec STRSGC,
              double DVOLU, CVec VSTRAT, CVec VSTRAN, CMat FGRAD, double XIGP, double ETAGP);

// Forward differences around STRESS: column c re-evaluates component ICOMP
// at STRAIN + h e_c from its saved current records AUXDB1, AUXDB2 (reset
// before every run); the NSTRE x NSTRE block goes into AUXDB2's tangent block.
void GETCT_V2D(Analysis& A, PointRecords2D& P, Mat CTAN, Vec STRAIN, CVec STRAIN0, Vec STRESS,
               int ICOMP, CVec AUXDB1, Vec AUXDB2, double DVOLU, CVec VSTRAT, CVec VSTRAN,
               CMat FGRAD, double XIGP, double ETAGP);

// One component of layer ILAYC evaluated for the total strain STRAIN and
// the increment INCSTRA: preparation, law and recomposition into element
// axes (RECOMP_SP2D); the stress and plastic strain come back in STRSG and
// STRAP, the indicators in W1 (second) and W2 (first). MODE is the shared
// matrix-damage word: -2 switches the fibre micro-buckling hook off, -1
// takes the matrix damage of this component after the law. With the hook
// on (MODE >= -1 and a fibre radius in the layer) the matrix (component 1)
// hands the curved-fibre pair CRVSTR to its law through words 13 and 14 of
// its converged record, which is put back afterwards; the fibre's buckling
// model, which would take its matrix CFIBT in fibre axes, is not available
// and stops the run.
void MODUCO_SP2D(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRAP, CVec STRAIN,
                 CVec INCSTRA, double& W1, double& W2, double DVOLU, CVec VSTRAT, CVec VSTRAN,
                 CMat FGRAD, double XIGP, double ETAGP, double& MODE, CMat CFIBT, CVec CRVSTR);

// Elastic point step without components or law: STRSG := DMATX STRAT and
// STRES its increment over the stress handed in; nothing calls it.
void MODULI(Analysis& A, PointRecords2D& P, Vec STRSG, Vec STRES, Vec STRAT, double& POISS,
            Mat DMATX, double& OIND2, double& OIND1, CMat FGRAD);

// Natural cubic spline through a tabulated profile of INTER - 1 points,
// centred cells of size DX over the length ALTU, ordinates PROFILE(i):
// COEF(1..4, j) = a, b, c, d of piece j. More than 20 points stop the run.
void CONSPOL_V2D(Analysis& A, Mat COEF, Vec XPT, int INTER, double ALTU, double DX,
                 CVec PROFILE);
// Value of piece IPIECE at X, X0 its left end.
double YVAL(double X, CMat COEF, int IPIECE, double X0);

}  // namespace tavro
