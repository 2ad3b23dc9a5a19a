// Law 1: elasto-plasticity with a repeated explicit correction. A trial
// stress outside the yield surface is corrected pass after pass, each pass
// a plastic multiplier from the distance to the surface, a plastic strain
// along the potential normal, a stress decrement through the elastic
// matrix and a new yield evaluation with hardening, until the stress lies
// on the surface within |TOLER 1.0e-4 threshold|.
#pragma once

#include "material/laws/law_call.h"
#include "material/laws/package_call.h"
#include "material/surfaces/yield_package.h"

namespace tavro {

// What the two roads of the return differ in.
struct ReturnRoad {
  int max_passes;        // 300 in the block, 1000 in 2D
  bool console_marks;    // "+" and the pass number on every failing pass
  int elastic_type_hi;   // elastic tangent stored for element types 3 .. this
  const char* message;   // the stop text
  // Law 9's corrector differs from law 1's in 2D: the decrement runs over
  // all NSTR1 components (the fourth left out for element type 3), STRES is
  // left alone, the listing report has no IELEM line; and no PLVOL count.
  bool full_correction = false;
  bool correct_stres = true;
  bool report_ielem = true;
  bool count_plvol = true;
};
extern const ReturnRoad kReturnBlock, kReturn2D;
// Law 9: the same corrector limited to 60 passes.
extern const ReturnRoad kSixtyBlock, kSixty2D;

// The return of one component at one point on the set's material (reused
// by the laws with the same correction).
void iterative_return(Analysis& A, const SurfaceSet& S, const ReturnRoad& road, LawCall& L);

void ECUAA(Analysis& A, LawCall& L);
void ECUAA_V2D(Analysis& A, LawCall& L);
void ECUAE(Analysis& A, LawCall& L);
void ECUAE_V2D(Analysis& A, LawCall& L);

// The 2D pass log on unit 15: one unformatted record per pass (NKONT,
// COECO, F(S)-C(X), F(S), C(X)); the replay writes each record read in up
// to `attempts` reads to the listing.
// Pieces shared with the implicit returns.
bool pass_log_on(const Analysis& A);  // NOUTP(4) = 1
// Elastic end of a call: flag 1, the elastic matrix with the large-strain
// term into DMATP (element types 3 .. type_hi), SGTOT := SIGMA.
void elastic_end(Analysis& A, const SurfaceSet& S, int type_hi, LawCall& L);
// A return that fails: the block's ENDSERROR; in 2D the listing report
// (with the IELEM line when asked), the replay of the pass log in
// `attempts` reads, ERRMSG and RUNEND_V2D with IELEM and IGAUS or KGAUS.
struct ReturnStop {
  const char* message;
  bool ielem_line;
  int attempts;
  bool kgaus;
};
[[noreturn]] void return_stop(Analysis& A, const SurfaceSet& S, const ReturnStop& st, double f,
                              double threshold);
// Closing steps: PLWORK += w SGTOT . DEEPP, EPSVOL += w slot 1, PLVOL += w
// when counted and slot 1 > 0, STRAP += DEEPP.
void close_call(const SurfaceSet& S, CVec DEEPP, bool count_plvol, LawCall& L);

void write_pass_record(Analysis& A, int NKONT, double COECO, double distance, double f,
                       double threshold);
void replay_pass_log(Analysis& A, int attempts);

}  // namespace tavro
