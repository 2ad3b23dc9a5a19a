/*
 * Reads the opening cards of a load interval from unit 1, echoes them on unit 2 and leaves the
 * results in the shared control words, ACTIV and the load-history tables. After the title and the
 * activation card comes the control card, which must precede the dynamic step because that step
 * branches on IDINA and INERT. The control card sets INCRL to the static increment count, and a
 * dynamic interval then replaces it with its number of time steps. The element echo at the end is
 * independent of this sequence: it only lays out the numbers it is handed.
 */
#include "input/model/load_interval.h"

#include <algorithm>
#include <utility>

#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "input/interval/increment_card.h"
#include "input/model/accelerogram.h"
#include "input/model/card_reading.h"
#include "input/model/echo_lines.h"

namespace tavro {

namespace {

bool solid3d(Family f) { return f == Family::Solid3D; }

// Echo tables of the control card (its switches are checked at the card;
// the tables' own check stays as the last guard).
struct SwitchNames {
  // Both tables start at index 0, so the switch value itself is the subscript: IDINA = 1 picks
  // "DYNAMIC".
  Array1<std::string> TASK{"TASK"}, TYLO{"TYLO"};
  SwitchNames() {
    TASK.allocate(bounds(0, 1));
    TASK(0) = "NO ";
    TASK(1) = "YES";
    TYLO.allocate(bounds(0, 1));
    TYLO(0) = "STATIC    ";
    TYLO(1) = "DYNAMIC   ";
  }
};

}  // namespace

void start_load_block(Analysis& A, Family f) {
  const std::string heading = solid3d(f) ? "        ECHO OF THERMAL LOADS DATA FOLLOWS :"
                                         : "ECHO OF THERMAL AND MECHANICAL LOADS DATA FOLLOWS :";
  write_lines(A, 2, {"", "", fx::X(10) + heading, fx::X(10) + std::string(49, '='), "", ""});
  interval_title(A);
}

void interval_title(Analysis& A) {
  A.C.INCR1 = 1;
  A.U.write(2, std::string(30, '-') + " LOAD NUMBER:" + fx::X(1) + fx::I(5, A.C.ILOAD) + fx::X(1) +
                   std::string(30, '-'));
  A.U.write(2, "");
  A.U.write(2, "");
  UnitSource src(A.U, 1);
  std::string title;
  if (!read_line(src, title)) end_of_file_fault(src, "TITULO DEL ESTADO DE CARGA");
  A.U.write(2, "0" + pad(title, 72));
  A.U.write(2, "");
}

void read_activation(Analysis& A) {
  Array1<int> ACTFA("ACTFA");
  ACTFA.allocate(A.C.NFASE);
  UnitSource src(A.U, 1);
  const char* const card = "ACTIVACION DE FASES";
  // The count is read first and checked before the targets are built, because ACTFA has room for
  // only NFASE step numbers.
  read_counted_card(src, card, {Target(A.W.NACTF)}, [&] {
    check_range(src, card, "FASES (NFASE)", A.W.NACTF, 0, A.C.NFASE);
    return std::vector<Target>{Target::each<int>(A.W.NACTF, [&](int k) -> int& { return ACTFA(k); })};
  });
  // 0 switches no step on.
  for (int k = 1; k <= A.W.NACTF; ++k) check_range(src, card, "FASE (NFASE)", ACTFA(k), 0, A.C.NFASE);
  // ACTIV is cleared only after every number has passed its check, so no step stays active from an
  // earlier interval. Steps 1, 0, 3 set ACTIV(1) and ACTIV(3); a repeated step changes nothing.
  A.M.ACTIV.fill(0);
  for (int k = 1; k <= A.W.NACTF; ++k)
    if (ACTFA(k) != 0) A.M.ACTIV(ACTFA(k)) = 1;
}

void read_load_control(Analysis& A, Family f) {
  Control& C = A.C;
  UnitSource src(A.U, 1);
  const bool beam = f == Family::Beam3D;
  if (beam) {
    C.IDINA = 0;
    read_card(src, "TARJETA DE CONTROL DE CARGA", C.KBCON, C.NINCL, C.IPLOD, C.IGRAV, C.IEDGE,
              C.IDINA, C.INERT);
  } else if (solid3d(f)) {
    C.IDINA = 0;
    read_card(src, "TARJETA DE CONTROL DE CARGA", C.KBCON, C.NINCL, C.IPLOD, C.IGRAV, C.IEDGE,
              C.IDINA, C.INERT, C.ITPLO, C.ITGEN, C.ITFAC, A.W.TEMPI);
  } else if (f == Family::Shell) {
    C.IDINA = 0;
    read_card(src, "TARJETA DE CONTROL DE CARGA", C.KBCON, C.NINCL, C.IPLOD, C.IGRAV, C.IEDGE,
              A.W.IFACE, C.IDINA, C.INERT, C.ITPLO, C.ITGEN, C.ITFAC, A.W.TEMPI);
  } else {
    read_card(src, "TARJETA DE CONTROL DE CARGA", C.KBCON, C.NINCL, C.IPLOD, C.IGRAV, C.IEDGE,
              C.IDINA, C.INERT, C.ITPLO, C.ITGEN, C.ITFAC);
  }
  // A static interval keeps this zero; a dynamic one reads TCYCL again from its record.
  C.TCYCL = 0.0;
  // The switches of the card are 0 or 1.
  const char* const card = "TARJETA DE CONTROL DE CARGA";
  // The 3D solid card carries the thermal switches but they are neither checked nor echoed, and
  // the beam card has none, so for both families a 0 stands in the check list. The values in the
  // control words are left as they are.
  const bool thermal_switches = !solid3d(f) && !beam;
  const std::pair<const char*, int> switches[] = {
      {"IPLOD (TASK)", C.IPLOD}, {"IGRAV (TASK)", C.IGRAV}, {"IEDGE (TASK)", C.IEDGE}, {"IDINA (TYLO)", C.IDINA},
      {"ITPLO (TASK)", thermal_switches ? C.ITPLO : 0}, {"ITGEN (TASK)", thermal_switches ? C.ITGEN : 0},
      {"ITFAC (TASK)", thermal_switches ? C.ITFAC : 0}};
  // This check must come before the echo, which uses the switches as subscripts of the two-entry
  // name tables.
  for (const auto& [name, value] : switches) check_range(src, card, name, value, 0, 1);
  const SwitchNames T;
  std::vector<std::string> lines = {row("NUMBER OF INCREMENTS", fx::I(5, C.NINCL)),
                                    row("POINTS LOADS", T.TASK(C.IPLOD)),
                                    row("GRAVITY LOADS", T.TASK(C.IGRAV)),
                                    row("FACE LOAD", T.TASK(C.IEDGE))};
  if (!solid3d(f) && !beam) {
    lines.push_back(row("POINTS THERMAL LOADS", T.TASK(C.ITPLO)));
    lines.push_back(row("INTERNAL THERMAL GENERATION ", T.TASK(C.ITGEN)));
    lines.push_back(row("FACE THERMAL LOAD", T.TASK(C.ITFAC)));
  }
  lines.push_back(row("TYPE OF LOAD", T.TYLO(C.IDINA)));
  lines.push_back("");
  write_lines(A, 2, lines);
  C.INCRL = C.NINCL;
}

void read_dynamic_interval(Analysis& A, Family f) {
  Control& C = A.C;
  LoadHistory& H = A.H;
  // The beam family keeps the table as the last dynamic interval left it.
  const int columns = f == Family::Beam3D ? 0 : solid3d(f) ? 2 : 3;
  // All rows are cleared before the static return, so factors of an earlier dynamic interval do
  // not survive into a static one in these columns.
  for (int i = 1; i <= kHistoryRows; ++i)
    for (int j = 1; j <= columns; ++j) H.FLEC(i, j) = 0.0;
  if (C.IDINA == 0) return;
  INICIAL(A, 5);
  UnitSource din(A.U, 16);
  read_card(din, "REGISTRO DINAMICO", C.IACEL, C.DTIME, C.KINTP, C.NSTEP, C.IMCON, C.RAYLA,
            C.RAYLB, C.BETNW, C.GAMNW, C.IFATI, C.TCYCL, C.FATDN, C.FATR, C.EXPCY, C.NFATP);
  // FATDN is added to the running CYCLE, so the count carries over from one dynamic interval to
  // the next.
  C.CYCLE = C.CYCLE + C.FATDN;
  // The Newmark relations divide by beta; a first-order problem does not use them.
  const std::string where = "REGISTRO DINAMICO" + line_text(din);
  if (C.INERT == 1 && C.BETNW == 0.0)
    runend_naming(A, " >>>> BETA DE NEWMARK NULA (BETNW=0.0) CON INERT=1", where, C.BETNW, C.INERT);
  check_dynamic_record(A, f, din);
  // The limit is tested before the loops below, which use NSTEP and KINTP as row numbers of the
  // history tables.
  if (C.NSTEP > kHistoryRows || C.KINTP > kHistoryRows)
    runend_naming(A, "** DEMASIADOS PASOS DINAMICOS: LIMITE 5000 **", where, std::max(C.NSTEP, C.KINTP),
                  kHistoryRows);
  // Steps up to KINTP get factor 1 and later ones 0: KINTP = 2 and NSTEP = 5 give 1, 1, 0, 0, 0.
  // With IACEL = 0 the first KINTP values are then overwritten from the table.
  for (int i = 1; i <= C.NSTEP; ++i) {
    H.FACTDM(i) = 0.0;
    H.FACTDT(i) = 0.0;
    if (columns > 0)
      for (int j = 1; j <= 3; ++j) H.FLEC(i, j) = 0.0;
    if (i <= C.KINTP) H.FACTDM(i) = H.FACTDT(i) = 1.0;
  }
  if (C.IACEL == 0) {
    // With NFATP > 0 the third column is kept for the output flags, so the table has two values
    // per row. Values fill FLEC row by row: the fifth goes to row 3, column 1 with two columns,
    // and to row 2, column 2 with three.
    const int ncol = C.NFATP > 0 ? 2 : 3;
    read_card_targets(din, "TABLA DE FACTORES DE CARGA",
                      {Target::each<double>(C.KINTP * ncol, [&H, ncol](int k) -> double& {
                        return H.FLEC((k - 1) / ncol + 1, (k - 1) % ncol + 1);
                      })});
    // FLEC keeps the total factors, while FACTDM and FACTDT take the step-to-step changes of
    // columns 1 and 2. Totals 0.5, 0.8, 0.6 become 0.5, 0.3, -0.2, whose running sum gives the
    // totals back.
    H.FACTDM(1) = H.FLEC(1, 1);
    H.FACTDT(1) = H.FLEC(1, 2);
    for (int i = 2; i <= C.KINTP; ++i) {
      H.FACTDM(i) = H.FLEC(i, 1) - H.FLEC(i - 1, 1);
      H.FACTDT(i) = H.FLEC(i, 2) - H.FLEC(i - 1, 2);
    }
  }
  if (C.NFATP > 0) {
    // Column 3 is cleared here for every family, since the beam family skips the earlier clearing.
    // NFATP = 4 with NSTEP = 10 then flags steps 1, 4 and 8.
    for (int i = 1; i <= C.NSTEP; ++i) H.FLEC(i, 3) = 0.0;
    H.FLEC(1, 3) = 1.0;
    for (int j = 1; j * C.NFATP <= C.NSTEP; ++j) H.FLEC(j * C.NFATP, 3) = 1.0;
  }
  if (C.IACEL == 1) ACELER(A, f);
  C.INCRL = C.NSTEP;
}

void element_load_echo(Family f, int element, std::span<const double> loads, std::string& line,
                       const std::function<void(const std::string&)>& emit) {
  std::size_t per_line = 0, indent = 0;
  line.assign(1, ' ');
  if (f == Family::Shell) {
    fx::I(line, 7, element);
    emit(line);
    line.assign(10, ' ');
    per_line = 6, indent = 10;
  } else {
    const bool wide = solid3d(f);
    fx::I(line, f == Family::Beam3D ? 4 : 9, element);
    fx::X(line, 5);
    per_line = wide ? 12 : 8, indent = wide ? 15 : 10;
  }
  std::size_t on_line = 0;
  for (double v : loads) {
    // A full line is emitted only when another value is waiting, so an exact multiple leaves no
    // blank line behind: 16 loads of a 2D element give two lines of 8. The last line goes out
    // after the loop, even when there are no loads.
    if (on_line == per_line) {
      emit(line);
      line.assign(indent, ' ');
      on_line = 0;
    }
    fx::E(line, 12, 4, v);
    ++on_line;
  }
  emit(line);
}

std::vector<std::string> element_load_lines(Family f, int element, const std::vector<double>& loads) {
  std::vector<std::string> lines;
  std::string line;
  element_load_echo(f, element, loads, line, [&lines](const std::string& l) { lines.push_back(l); });
  return lines;
}

}  // namespace tavro
