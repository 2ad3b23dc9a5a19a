/*
 * Ends the run on bad input and holds the size checks made on the control area. A check that fails
 * stores its two texts with set_messages and then calls CHECK4, which reads DIAMSG back from the
 * control area, so that order must be kept. CHECK4_NAMING writes one more listing line and ends in
 * CHECK4, which leaves through RUNEND_FAMILY and never returns. ECHO stands apart: it lists cards
 * and returns, leaving the stop to its caller.
 */
#include "input/interval/diagnostics.h"

#include "base/stops.h"
#include "core/fixed.h"
#include "input/interval/interval_traits.h"

namespace tavro {

using interval::traits;

void set_messages(Control& C, const std::string& errmsg, const std::string& diamsg) {
  C.ERRMSG = pad(errmsg, 64);
  C.DIAMSG = pad(diamsg, 64);
}

void CHECK4(Analysis& A, Family f, double v1, double v2, const std::string& note) {
  // The 64 characters in a 70-column field put six blanks between the arrow and the text. The
  // console copy below is trimmed instead, so that a note follows the text directly.
  A.U.write(2, " -->" + fx::A(70, pad(A.C.DIAMSG, 64)));
  std::string told = rtrim(A.C.DIAMSG);
  if (!note.empty()) told += " -- " + note;
  RUNEND_FAMILY(A, f, v1, v2, told);
}

void CHECK4_NAMING(Analysis& A, Family f, double v1, double v2, const std::string& note) {
  A.U.write(2, " --> " + note);
  CHECK4(A, f, v1, v2, note);
}

void check_count_fits(Analysis& A, Family f, double count, double limit, const std::string& errmsg,
                      const std::string& diamsg) {
  // A count equal to the limit passes.
  if (count <= limit) return;
  set_messages(A.C, errmsg, diamsg);
  CHECK4(A, f, count, limit);
}

void check_count_fits(Analysis& A, Family f, double count, double limit, const std::string& errmsg,
                      const std::string& diamsg, std::string_view card, const CardLine& at) {
  if (count <= limit) return;
  set_messages(A.C, errmsg, diamsg);
  CHECK4_NAMING(A, f, count, limit, std::string(card) + line_text(at));
}

void ECHO(Analysis& A) {
  Units& U = A.U;
  U.blank_lines(2, 2);
  U.write(2, " SIGUE LA LISTA DE TARJETAS POST-ERROR ");
  U.write(2, "");
  std::string line;
  for (int k = 1; k <= 1000; ++k) {
    bool too_long = false;  // the echo ends there
    if (!U.read(1, line, &too_long)) break;
    U.write(2, fx::X(20) + pad(line, 80));
  }
}

namespace {

// The diagnostic of the element card's size check, or none.
const char* card_size_fault(Analysis& A, Family f) {
  const interval::IntervalTraits& t = traits(f);
  const Control& C = A.C;
  const char* fault = nullptr;
  // The product is formed in long long because two large int counts could overflow. Ten elements
  // of 4 nodes can name at most 40 points, so NPOIN = 41 fails. The chain keeps the first failure
  // only.
  if (static_cast<long long>(C.NELEM) * C.NNODE < C.NPOIN)
    fault = "*** DIAGNOSTICO DE CHECK1, SIN CONGRUENCIA ENTRE NPOIN Y NELEM";
  else if (!interval::known_element_type(t, C.NTYPE))
    fault = "*** DIAGNOSTICO DE CHECK1, ERROR EN EL TIPO DE ELEMENTO";
  else if (C.NNODE > t.max_nnode)
    fault = "*** DIAG. DE CHECK1, MAXIMO NUM. DE NODOS POR ELEMENTOS SUPERADO";
  else if (C.NGAUS > t.max_ngaus)
    fault = "*** DIAG. DE CHECK1, MAXIMO CUADRATURA SUPERADA";
  // An element that passes leaves ERRMSG and DIAMSG as they were.
  if (fault) set_messages(A.C, "  >>>> DETENIDO EN LA RUTINA CHECK1 ", fault);
  return fault;
}

}  // namespace

void CHECK1(Analysis& A, Family f) {
  if (card_size_fault(A, f)) CHECK4(A, f, 0, 0);
}

void CHECK1(Analysis& A, Family f, const CardLine& at) {
  if (card_size_fault(A, f)) CHECK4_NAMING(A, f, 0, 0, "ELEMENTO " + std::to_string(A.W.KELEM) + line_text(at));
}

void CHKCON(Analysis& A, Family f) {
  const Control& C = A.C;
  struct Check {
    bool fails;
    const char* message;
    double v1, v2;
  };
  // All conditions are evaluated here, but CHECK4 does not return, so the order of the rows
  // decides which one is reported. With NELEM = 0 and NMATC = 2 both the NELEM row and the last
  // row fail, and the NELEM message is given.
  const Check checks[] = {
      {C.NPOIN <= 0, traits(f).no_points_message, 0, 0},
      {C.NINCM <= 0, "*** DIAGNOSTICO DE CHKCON, NUMERO DE INCREMENTOS DE CARGA < 1", 0, 0},
      {C.NELEM <= 0, "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE ELEMENTOS SUPERADO",
       static_cast<double>(C.NELEM), 1},
      {C.NMATC <= 0, "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE MAT.COMP.NO SUPERADO",
       static_cast<double>(C.NMATC), 1},
      {C.NMATS <= 0, "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE MATERIALES < 1",
       static_cast<double>(C.NMATS), 1},
      {C.NMATC > C.NELEM, "*** DIAGNOSTICO DE CHKCON, NUMERO DE MAT. COMP.< 0 O > NELEM", 0, 0},
  };
  for (const Check& c : checks) {
    if (!c.fails) continue;
    set_messages(A.C, "  >>>> DETENIDO EN LA RUTINA CHKCON ", c.message);
    CHECK4(A, f, c.v1, c.v2);
  }
  // Reached only when every size check passed; any other restart word returns to the caller.
  if (starts_with(C.WORDS(2), "START2")) {
    set_messages(A.C, "  >>>> DETENIDO EN LA RUTINA VER2D ",
                 "*** DIAGNOSTICO DE VER2D, START2 NO APLICA");
    CHECK4(A, f, 0, 0);
  }
}

}  // namespace tavro
