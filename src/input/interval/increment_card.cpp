#include "input/interval/increment_card.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "input/interval/interval_traits.h"
#include "setup/element_records.h"

namespace tavro {

namespace {

using interval::CardTail;
using interval::IntervalTraits;

constexpr int kMaxPairs = 500;
const char* const kIncrementCard = "INCREMENT CARD";
const char* const kPairsCard = "ARC-LENGTH PAIRS";
const char* const kNegativeTimeStepText = " >>>> INCREMENTO DE TIEMPO NEGATIVO (DTIME<0)";

// The items of the card named one by one, in reading order; the
// internal-variable flags follow them on the 2D, 3D and shell cards.
constexpr const char* kNamedItems[] = {
    "NINCS", "DFACT", "DTIME", "TOLER", "MITER", "NOUTP(1)", "NOUTP(2)", "NOUTP(3)", "NOUTP(4)",
    "KRESL", "KARCL", "ARCLN", "NODAR", "IDOFA", "IFEMV", "IPOST3D(1)", "IPOST3D(2)", "IPOST3D(3)",
    "IPOST3D(4)"};
constexpr int kItemsBeforeTail = 14;

// The named item k (1-based) of the family's card; 0 past them.
const char* named_item(const IntervalTraits& t, int k) {
  const int named = t.card_tail == CardTail::ExportSwitchesFlags ? 19 : 15;
  if (k < 1 || k > named) return nullptr;
  if (k == kItemsBeforeTail + 1 && t.card_tail == CardTail::ExportSwitchesFlags) return "IEXPO";
  return kNamedItems[k - 1];
}

// The card of the family, in reading order; `taken`: the values read.
ReadResult read_card_values(Analysis& A, const IntervalTraits& t, LineSource& src, int& taken) {
  Control& C = A.C;
  const long flags = C.IIFLAG.extent();
  ListReader reader(src, kIncrementCard);
  const Target outputs = Target::range(C.NOUTP, 1, 4);
  ReadResult r = ReadResult::Ok;
  switch (t.card_tail) {
    case CardTail::IfemvFlags:
      r = reader.read({C.NINCS, C.DFACT, C.DTIME, C.TOLER, C.MITER, outputs, C.KRESL, C.KARCL, C.ARCLN,
                       C.NODAR, C.IDOFA, C.IFEMV, Target::range(C.IIFLAG, 1, flags)});
      break;
    case CardTail::ExportSwitchesFlags:
      r = reader.read({C.NINCS, C.DFACT, C.DTIME, C.TOLER, C.MITER, outputs, C.KRESL, C.KARCL, C.ARCLN,
                       C.NODAR, C.IDOFA, C.IEXPO, Target::range(C.IPOST3D, 1, 4),
                       Target::range(C.IIFLAG, 1, flags)});
      break;
    case CardTail::Ifemv:
      r = reader.read({C.NINCS, C.DFACT, C.DTIME, C.TOLER, C.MITER, outputs, C.KRESL, C.KARCL, C.ARCLN,
                       C.NODAR, C.IDOFA, C.IFEMV});
      break;
  }
  taken = reader.values_read();
  return r;
}

// The results switches of the card: the GiD export switches 0, 1 or 2 (2:
// the element axes), the internal-variable flags 0 or 1; the load-factor
// increment and the arc length within the magnitude the model takes.
void check_output_switches(Analysis& A, const IntervalTraits& t, const CardLine& at) {
  Control& C = A.C;
  check_magnitude(at, kIncrementCard, "DFACT", C.DFACT);
  check_magnitude(at, kIncrementCard, "ARCLN", C.ARCLN);
  if (t.card_tail == CardTail::ExportSwitchesFlags)
    for (int i = 1; i <= 4; ++i) check_range(at, kIncrementCard, "IPOST3D", C.IPOST3D(i), 0, 2);
  if (t.card_tail != CardTail::Ifemv)
    for (long i = 1; i <= C.IIFLAG.extent(); ++i) check_range(at, kIncrementCard, "IIFLAG", C.IIFLAG(i), 0, 1);
}

// NODAR node pairs from the ".arc" file, which is never rewound.
void read_pairs(Analysis& A, Family f) {
  Control& C = A.C;
  if (C.NODAR > kMaxPairs)
    runend(A, f, " >>>> MAS DE 500 PARES DE PUNTOS ARC-LENGTH", C.NODAR, kMaxPairs);
  C.NPAIR = C.NODAR;
  // A device or a pipe in its place would be read without end.
  if (C.NODAR > 0 && !A.U.regular(6))
    fatal("CANNOT READ UNIT 6 FILE " + A.U.path(6) + ": NOT A REGULAR FILE");
  UnitSource arc(A.U, 6);
  for (int i = 1; i <= C.NODAR; ++i) {
    double first = 0, second = 0;
    if (read_list(arc, kPairsCard, first, second) == ReadResult::EndOfFile)
      runend(A, f, "  >>>> ERROR EN LA LECTURA DE PARES DE PUNTOS", 0, 0);
    C.NPM(i, 1) = interval::truncated(first);
    C.NPM(i, 2) = interval::truncated(second);
    check_number(arc, kPairsCard, "NODO", C.NPM(i, 1), C.NPOIN);
    check_number(arc, kPairsCard, "NODO", C.NPM(i, 2), C.NPOIN);
  }
}

void write_header(Analysis& A, int unit) {
  const Control& C = A.C;
  A.U.write(unit, std::string(80, '='));
  A.U.write(unit, "0" + fx::X(1) + " NUMERO DE CARGA " + fx::I(4, C.ILOAD) + fx::X(1) +
                      " TIEMPO REAL  CALCULO " + fx::F(6, 2, C.TTIME) + fx::X(1) +
                      " NUMERO DE INCREMENTO " + fx::I(4, C.INCR));
}

void write_card(Analysis& A, int unit) {
  const Control& C = A.C;
  Units& U = A.U;
  U.write(unit, "0" + fx::X(1) + " FACTOR DE CARGA       =" + fx::F(10, 5, C.FACTO) + fx::X(2));
  U.write(unit, "  TOLERANCIA            =" + fx::F(10, 5, C.TOLER) + fx::X(2) +
                    "  MAX. Nr. ITERACIONES  =" + fx::I(5, C.MITER));
  U.write(unit, "");
  U.write(unit, "  COD. SALIDA INICIAL   =" + fx::I(5, C.NOUTP(1)) + fx::X(2) +
                    "  COD. DE SALIDA FINAL  =" + fx::I(5, C.NOUTP(2)));
  U.write(unit, "");
  U.write(unit, "  ALGORITMO DE SOLUCION =" + fx::I(5, C.KRESL) + fx::X(2) +
                    "  TIPO DE ARC-LENGTH    =" + fx::I(5, C.KARCL));
  U.write(unit, "");
  U.write(unit, "  LONGITUD DE ARCO      =" + fx::E(14, 6, C.ARCLN) + fx::X(2) +
                    "  NODO y GRAD. DE LIB   =" + fx::I(4, C.NODAR) + "," + fx::X(1) + fx::I(4, C.IDOFA));
  U.write(unit, "");
  U.write(unit, "  POST-PROC EN FEMVIEW  =" + fx::I(5, C.IFEMV) + fx::X(2) + "  LARGE =" +
                    fx::I(5, C.LARGE) + fx::X(3) + " ISIME =" + fx::I(5, C.ISIME) + fx::X(2) +
                    " IDINA =" + fx::I(5, C.IDINA));
  if (C.KARCL != 5 && C.KARCL != 6) return;
  U.write(unit, "0" + fx::X(1) + " PARES DE PUNTOS ARC-LENGTH");
  for (int i = 1; i <= C.NODAR; ++i) U.write(unit, fx::I(6, C.NPM(i, 1)) + fx::I(6, C.NPM(i, 2)));
}

// The notes on the tangent of the implicit laws and on the characteristic length.
std::vector<std::string> notes(const Analysis& A, const IntervalTraits& t) {
  const Control& C = A.C;
  const ModelArrays& M = A.M;
  std::vector<std::string> lines;
  const bool material = C.NUMAT >= 1 && C.NUMAT <= M.NTINT.extent();
  if (t.tangent_note && material) {
    const int law = M.NTINT(C.NUMAT);
    if (law == 8 || law == 10 || law == 11) {
      if (M.NMATX(C.NUMAT) == 1) lines.push_back("0" + fx::X(1) + " MATRIZ CONSTITUTIVA:  CONTINUA");
      if (M.NMATX(C.NUMAT) == 2) lines.push_back("0" + fx::X(1) + " MATRIZ CONSTITUTIVA:  CONSISTENTE");
    }
  }
  const double fracl = A.E.VAREL(1);
  if (fracl == 0.0)
    lines.push_back("0" + fx::X(1) + " CALCULO DE LA LONGITUD CARACTERISTICA COMO DSQRT(TVOLU)");
  else
    lines.push_back("0" + fx::X(1) + " LONGITUD CARACTERISTICA IMPUESTA= " + fx::F(10, 5, fracl));
  return lines;
}

// The end of the file after every named item of a card, among its
// internal-variable flags: the card is read as if "/" closed it there (a
// last card whose closing "/" was left out), the flags not given keeping
// their values.
bool card_closed_by_end(const IntervalTraits& t, int taken) {
  return named_item(t, taken + 1) == nullptr;
}

// " >>>> INTERVALO    n" and the rest of the text, the interval named.
std::string interval_text(const Control& C, const char* rest) {
  return " >>>> INTERVALO" + fx::I(5, C.ILOAD) + rest;
}

}  // namespace

void check_dynamic_record(Analysis& A, Family f, const CardLine& at) {
  const Control& C = A.C;
  A.H.DTREC = C.DTIME;
  const std::string where = "REGISTRO DINAMICO" + line_text(at);
  if (C.DTIME < 0.0) runend_naming(A, f, kNegativeTimeStepText, where, C.DTIME, 0.0);
  if (C.INERT != 1) return;
  const bool beta = C.BETNW > 0.0 && C.BETNW <= 0.5, gamma = C.GAMNW >= 0.0 && C.GAMNW <= 1.0;
  if (!beta || !gamma)
    runend_naming(A, f, " >>>> NEWMARK FUERA DE 0<BETNW<=0.5, 0<=GAMNW<=1", where, C.BETNW, C.GAMNW);
}

void check_increment_limit(Analysis& A, Family f) {
  const Control& C = A.C;
  if (C.INCR <= C.NINCM) return;
  runend(A, f, interval_text(C, ": MAS INCREMENTOS QUE NINCM"), C.INCRL, C.NINCM);
}

void check_cards_within_interval(Analysis& A, Family f) {
  const Control& C = A.C;
  if (C.IDINA != 0 || C.IFIELD != 1 || C.INCR1 != 1 || C.NINCS <= 0) return;
  runend(A, f, interval_text(C, ": TARJETAS CON MAS INCREMENTOS QUE NINCL"), C.NINCL + C.NINCS,
         C.NINCL);
}

int INCREM(Analysis& A, Family f, InertialLoads inertial_loads) {
  const IntervalTraits& t = interval::traits(f);
  Control& C = A.C;
  ElementWork& E = A.E;

  MAKINA(A, 4);
  C.RATMN = static_cast<double>(1.0e30f);
  C.ITBST = 0;

  if (C.INCR == 1 || C.IDINA == 0) {
    if (C.NINCS == 0 && C.IFIELD == 1) {
      UnitSource src(A.U, 1);
      int taken = 0;
      if (read_card_values(A, t, src, taken) == ReadResult::EndOfFile && !card_closed_by_end(t, taken)) {
        if (taken > 0) {
          const char* item = named_item(t, taken + 1);
          end_of_file_fault(src, kIncrementCard,
                            std::string(item) + " (VALOR " + std::to_string(taken + 1) + ")");
        }
        // A file without the cards of its last interval is a run of the
        // set-up alone; anywhere else it ends before the interval is done.
        if (C.INCR == 1 && C.ILOAD >= C.NLOAD) return 1;
        runend(A, f,
               interval_text(C, (": FIN DE DATOS TRAS " + std::to_string(C.INCR - 1) + " DE " +
                                 std::to_string(C.INCRL) + " INCREMENTOS")
                                    .c_str()),
               C.INCR - 1, C.INCRL);
      }
      check_output_switches(A, t, src);
      // The node of the displacement-controlled arc length.
      if (C.KARCL == 4) check_number(src, kIncrementCard, "NODO", C.NODAR, C.NPOIN);
      // The card's own faults name its line (the pairs file is read after it).
      const std::string where = kIncrementCard + line_text(src);
      if (C.LARGE != 0 && C.KRESL == 1)
        runend_naming(A, f, ">>>> ERROR EN GRANDES DEF. UTILIZAR NEWTON-RAPHSON", where, C.LARGE, C.KRESL);
      if (C.KARCL == 5 || C.KARCL == 6) read_pairs(A, f);
      if (C.DTIME < 0.0) runend_naming(A, f, kNegativeTimeStepText, where, C.DTIME, 0.0);
      // A resampled accelerogram holds one value per step of the record's DTIME.
      if (C.IDINA == 1 && C.IACEL == 1 && A.H.DTACL != 0.0 && C.DTIME != A.H.DTACL)
        runend_naming(A, f, " >>>> DTIME DISTINTO DEL DEL ACELEROGRAMA INTERPOLADO", where, C.DTIME, A.H.DTACL);
      // A dynamic interval steps by its record's DTIME (to the digits written).
      if (C.IDINA == 1 && std::fabs(C.DTIME - A.H.DTREC) > 1.0e-9 * std::fabs(A.H.DTREC))
        runend_naming(A, f, " >>>> DTIME DE LA TARJETA DISTINTO DEL REGISTRO DINAMICO", where, C.DTIME, A.H.DTREC);
    }
    if (C.IFIELD == 1) --C.NINCS;
  }

  if (C.IFIELD == 1) {
    C.TTIME += C.DTIME;
    C.gid_step += C.DTIME > 0.0 ? C.DTIME : 1.0;
    ++C.increments_run;
    // dN/dt = (n/t)(t/T)^n step by step; nothing to add at time 0.
    if (C.TCYCL != 0.0 && C.TTIME != 0.0)
      C.CYCLE += (C.EXPCY / C.TTIME) * C.DTIME * std::pow(C.TTIME / C.TCYCL, C.EXPCY);
  }

  if (C.IDINA == 1) {
    const int steps = std::max(C.INCR, C.INCRL);
    if (steps > kHistoryRows)
      runend(A, f, " >>>> MAS DE 5000 PASOS EN UN INTERVALO DINAMICO", steps, kHistoryRows);
    C.KARCL = 0;
    C.DFACT = A.H.FACTD(C.INCR);
    if (C.IACEL == 1) {
      if (!inertial_loads) fatal("INCREM: GROUND ACCELERATION WITHOUT THE INERTIAL LOADS OF THE FAMILY");
      inertial_loads(A);
    }
  }

  C.FACTO += C.DFACT;

  if (t.field_units) {
    const bool own = C.NTYPE < 6;
    C.LUSAL = own ? 2 : 29;
    C.LULOG = own ? 26 : 31;
  }
  const bool log = C.NOUTP(4) == 1;
  write_header(A, C.LUSAL);
  if (log) write_header(A, C.LULOG);
  write_card(A, C.LUSAL);
  if (log) write_card(A, C.LULOG);
  for (const std::string& line : notes(A, t)) {
    A.U.write(C.LUSAL, line);
    if (log) A.U.write(C.LULOG, line);
  }

  const bool very_first = C.ILOAD == 1 && C.INCR == 1;
  // Column 1 of ELOAD carries the out-of-balance force of the last
  // convergence test into the increment. An element of an inactive step has
  // no internal force: its out-of-balance force is its load, whatever it
  // carried while it was active (left in, the round-off of that balance
  // would move the nodes that only inactive elements hold by some 1.0E29
  // times its size, their stiffness being weakened by 1.0E-29).
  // Records taken through their words carry their loads in the mechanical
  // words, whose column 3 of RLOAD loads as zero.
  RecordEditor editor(A, f, RecordEdit::Loads);
  // TLOAD and column 1 of ELOAD are stored in one go.
  std::vector<double> reference, loads;
  const auto mevab = static_cast<std::size_t>(std::max(C.MEVAB, 0));
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    if (editor.words_unless_last(C.IELEM)) {
      const auto rows = static_cast<std::size_t>(std::max(C.NEVAB, 0));
      reference.resize(rows), loads.resize(2 * mevab);
      editor.get_loads(4, reference.data());
      editor.get_load_columns(0, 2, loads.data());
      const bool active = A.M.active(C.IELEM);
      for (std::size_t i = 0; i < rows; ++i) {
        double& tload = loads[i];
        double& eload = loads[mevab + i];
        eload = eload + C.DFACT * reference[i] + 0.0;
        tload = tload + C.DFACT * reference[i] + 0.0;
        if (!active) eload = tload;
      }
      editor.put_load_columns(0, 2, loads.data());
      continue;
    }
    BASE5O(A, f, C.IELEM);
    const bool active = A.M.active(C.IELEM);
    for (int i = 1; i <= C.NEVAB; ++i) {
      const double a = very_first ? E.RLOAD(i, 3) : 0.0;
      E.ELOAD(i, 1) = E.ELOAD(i, 1) + C.DFACT * E.RLOAD(i, 1) + a;
      E.TLOAD(i) = E.TLOAD(i) + C.DFACT * E.RLOAD(i, 1) + a;
      if (!active) E.ELOAD(i, 1) = E.TLOAD(i);
    }
    BASE5I(A, f, C.IELEM);
  }
  for (int i = 1; i <= C.NTOTV; ++i) {
    A.G.DDISP(i, 1) = 0.0;
    A.G.FIXED(i) = C.DFACT * A.G.FIXEM(i);
  }
  return 0;
}

}  // namespace tavro
