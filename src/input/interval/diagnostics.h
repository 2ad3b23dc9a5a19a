// Input diagnostics of a family: the input-error stop, the listing of the
// cards left in the data file, the size check of an element card and the
// refusal of a continued run.
#pragma once

#include <string>

#include "base/analysis.h"
#include "core/cards.h"

namespace tavro {

// Sets ERRMSG and DIAMSG, each blank-padded to 64 characters.
void set_messages(Control& C, const std::string& errmsg, const std::string& diamsg);

// Input-error stop (CHECK4_V2D, CHECK4_V3D, CHECK4_SH, CHECK4_B3D): writes
// " -->" and DIAMSG right-aligned in 70 columns to the listing, then stops
// through the stop routine of family `f` with the two numbers; the console
// line names DIAMSG and the note. The caller sets ERRMSG and DIAMSG first.
[[noreturn]] void CHECK4(Analysis& A, Family f, double v1, double v2, const std::string& note = {});
// CHECK4 with what the stop names (the card or element and the line it was
// read on) on a listing line " --> " before the diagnostic and on the console.
[[noreturn]] void CHECK4_NAMING(Analysis& A, Family f, double v1, double v2, const std::string& note);
[[noreturn]] inline void CHECK4_V2D(Analysis& A, double v1, double v2) { CHECK4(A, Family::Solid2D, v1, v2); }
[[noreturn]] inline void CHECK4_V3D(Analysis& A, double v1, double v2) { CHECK4(A, Family::Solid3D, v1, v2); }
[[noreturn]] inline void CHECK4_SH(Analysis& A, double v1, double v2) { CHECK4(A, Family::Shell, v1, v2); }
[[noreturn]] inline void CHECK4_B3D(Analysis& A, double v1, double v2) { CHECK4(A, Family::Beam3D, v1, v2); }

// A count checked before anything is sized from it: over its limit, ERRMSG
// and DIAMSG set and CHECK4 of family `f` with the count and the limit.
void check_count_fits(Analysis& A, Family f, double count, double limit, const std::string& errmsg,
                      const std::string& diamsg);
// The same for a count just read on `card` from the line `at`, which the
// stop names.
void check_count_fits(Analysis& A, Family f, double count, double limit, const std::string& errmsg,
                      const std::string& diamsg, std::string_view card, const CardLine& at);

// Listing of the remaining cards (ECHO_V2D, ECHO_V3D, ECHO_SH, ECHO_B3D, one
// body): copies at most the next 1000 lines of the data file, each as 80
// characters after 20 blanks, under its heading. Stops at the end of the file.
void ECHO(Analysis& A);

// Size check of the current element card (CHECK1_V2D, CHECK1_V3D, CHECK1_SH,
// CHECK1_B3D): NELEM x NNODE against NPOIN, the element type, NNODE and NGAUS
// against the family's limits. Returns when the element passes; the first
// failure stops through CHECK4 of the family; given the line `at` of the
// card, the stop names the element and the line.
void CHECK1(Analysis& A, Family f);
void CHECK1(Analysis& A, Family f, const CardLine& at);
inline void CHECK1_V2D(Analysis& A) { CHECK1(A, Family::Solid2D); }
inline void CHECK1_V3D(Analysis& A) { CHECK1(A, Family::Solid3D); }
inline void CHECK1_SH(Analysis& A) { CHECK1(A, Family::Shell); }
inline void CHECK1_B3D(Analysis& A) { CHECK1(A, Family::Beam3D); }

// Restart refusal (CHKCON_V2D with f = Solid2D, CHKCON_V3D with f = Solid3D):
// the size checks of the head on the control area, then the refusal of a
// restart word beginning with "START2". The mains call it only with such a
// restart word, so it ends the run.
void CHKCON(Analysis& A, Family f);
inline void CHKCON_V2D(Analysis& A) { CHKCON(A, Family::Solid2D); }
inline void CHKCON_V3D(Analysis& A) { CHKCON(A, Family::Solid3D); }

}  // namespace tavro
