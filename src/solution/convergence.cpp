#include "solution/convergence.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/stops.h"
#include "core/degrees.h"
#include "core/fixed.h"
#include "core/records.h"
#include "setup/element_records.h"
#include "solution/solution_traits.h"
#include "solvers/solve_request.h"

namespace tavro {

void write_iteration_record(Analysis& A, int unit, int ITER, int NCHEK, double RATIO, double REMAX) {
  A.U.write(unit, " ---------");
  A.U.write(unit, "0 IITER.=" + fx::I(3, ITER) + "  COD. DE CONVERG.=" + fx::I(4, NCHEK) +
                      "    RELAC. DE NORM. RESIDUAL=" + fx::E(14, 6, RATIO));
  A.U.write(unit, fx::X(25) + "RESIDUO MAXIMO  =" + fx::E(14, 6, REMAX));
}

namespace {

constexpr int kRecordUnit = kIterationRecordUnit;

void write_stars(Analysis& A) { A.U.write(2, fx::X(5) + fx::rep("* ", 34)); }

// Listing lines of a negligible denominator.
void zero_force_warning(Analysis& A, const SolutionTraits& t) {
  const Control& C = A.C;
  const bool warn = (C.IFIELD == 1 && C.ICOUP == 1) ||
                    (t.warn_second_field && C.IFIELD == 2 && C.ICOUP == 2);
  if (warn) {
    A.U.blank_lines(2, 2);
    write_stars(A);
    A.U.blank_lines(2, 2);
    A.U.write(2, fx::X(25) + t.zero_force_warning);
    A.U.write(2, "");
  }
  A.U.blank_lines(2, 2);
  write_stars(A);
}

// The one line of an increment whose model broke through.
std::string no_force_line(int INCR) {
  return std::string(" ") + kNoForceText + " (INCREMENT" + fx::I(6, INCR) + ")";
}

// LUSAL, LULOG and the unit of the increment line, by the type of the
// element last loaded.
int choose_units(Analysis& A, const SolutionTraits& t) {
  Control& C = A.C;
  const ConvergenceUnits& u = t.units;
  auto set = [](int& field, int unit) {
    if (unit >= 0) field = unit;
  };
  if (C.NTYPE >= u.type_limit) {
    set(C.LUSAL, u.listing_above);
    set(C.LULOG, u.log_above);
    return u.line_above;
  }
  set(C.LUSAL, u.listing);
  if (!u.log_by_large) set(C.LULOG, u.log);
  else if (C.LARGE == 0) set(C.LULOG, u.log);
  else if (C.LARGE == 1) set(C.LULOG, u.log_large);
  return u.line;
}

// The iteration records of the increment, read back from unit 14.
void replay_records(Analysis& A) {
  Control& C = A.C;
  A.U.rewind(kRecordUnit);
  std::vector<char> bytes;
  for (int k = 1; k <= C.ITER; ++k) {
    if (!A.U.read_record(kRecordUnit, bytes)) break;
    RecordReader in(bytes, "ITERATION RECORD");
    const int iter = in.get<int>(), nchek = in.get<int>();
    const double ratio = in.get<double>(), remax = in.get<double>();
    write_iteration_record(A, C.LUSAL, iter, nchek, ratio, remax);
  }
}

}  // namespace

void CONVER(Analysis& A, Family f, const ElementRoutines& R, const ReactionsRoutine& REACT) {
  Control& C = A.C;
  DofArrays& G = A.G;
  const SolutionTraits& t = solution_traits(f);
  if (t.console_progress) A.U.write(Units::kConsole, "    --- Seeking for Conergence....                 ");

  REACT(A);
  C.NCHEK = 0;
  C.REMAX = 0.0;
  G.STFOR.fill(0.0);
  G.TOFOR.fill(0.0);

  // Assembled forces; every element's internal force vector becomes its
  // out-of-balance vector (after it has been summed).
  // The forces at play: every element's internal (with inertia and
  // damping) forces, before they cancel at shared nodes.
  double play = 0.0;
  // Records taken through their words change only column 1 of ELOAD: it and
  // TLOAD are read into the element's arrays, as the load would, and only
  // that column is stored back.
  RecordEditor editor(A, f, RecordEdit::Loads);
  const bool by_words = family_record_routines(f, R.load_element, R.store_element);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    const bool words = by_words && editor.words_unless_last(C.IELEM) && C.NEVAB >= 1;
    if (words) {
      editor.take_nodes(A.E, true);
    } else {
      R.load_element(A, C.IELEM);
    }
    const ElementDofs dof(A, R);
    Array2<double>& ELOAD = A.E.ELOAD;
    const Array1<double>& TLOAD = A.E.TLOAD;
    const int nevab = C.NEVAB;
    // Column 1 of ELOAD and TLOAD read through their storage where they
    // hold every freedom; otherwise each read is checked (and the first
    // outside stops the run).
    const bool whole = nevab >= 1 && ELOAD.lower(1) <= 1 && ELOAD.upper(1) >= nevab && ELOAD.lower(2) <= 1 &&
                       ELOAD.upper(2) >= 1 && TLOAD.lower() <= 1 && TLOAD.upper() >= nevab &&
                       static_cast<int>(dof.all().size()) >= nevab;
    // One freedom's load: its square to the play, its sums to the forces,
    // the out-of-balance left in its place (the words read in this order,
    // so that a checked read outside its array faults where it always did).
    const auto take = [&](double& el, int k, auto tl) {
      const double x = el;
      play += x * x;
      G.STFOR(k) += x;
      G.TOFOR(k) += tl();
      el = tl() - x;
    };
    if (whole) {
      double* el = &ELOAD(1, 1);
      const double* tl = &TLOAD(1);
      const int* dofs = dof.all().data();
      for (int e = 0; e < nevab; ++e) take(el[e], dofs[e], [&] { return tl[e]; });
    } else {
      for (int e = 1; e <= nevab; ++e) {
        double& el = ELOAD(e, 1);
        const int k = dof(e);
        take(el, k, [&] { return TLOAD(e); });
      }
    }
    if (words)
      editor.put_loads(1, word_run(A.E.ELOAD, C.NEVAB, 1));
    else
      R.store_element(A, C.IELEM);
  }

  double rr = 0.0, ff = 0.0;
  for (int d = 1; d <= C.NTOTV; ++d) {
    const double r = G.TOFOR(d) - G.STFOR(d);
    rr += r * r;
    ff += G.TOFOR(d) * G.TOFOR(d);
    C.REMAX = std::max(C.REMAX, std::fabs(r));
  }
  double num = std::sqrt(rr), den = std::sqrt(ff);
  const double tiny = sp(1.0e-12f);
  const bool unloaded = den <= tiny;
  const std::size_t field = C.IFIELD == 2 ? 1 : 0;
  double& start_forces = C.FCONV[field];
  double& start_displacement = C.UCONV[field];
  play = std::sqrt(play);
  double displacement = 0.0;
  for (int d = 1; d <= C.NTOTV; ++d) displacement += G.TDISP(d, 1) * G.TDISP(d, 1);
  displacement = std::sqrt(displacement);
  // A static model that held forces at the start of the increment and now
  // carries none at all, deformed at least as much as it was, has broken
  // through (a crack opened past its softening curve): carrying nothing is
  // its equilibrium, which the ratio against the starting forces accepts;
  // the listing and the console say so. (In a dynamic interval the elastic
  // and the viscous forces of an element may balance.)
  bool broken = false;
  if (unloaded) {
    // No applied force: the residual against the forces at play, or those
    // the increment started from.
    den = std::max(play, start_forces);
    broken = C.IDINA == 0 && start_forces > tiny && play <= tiny * start_forces &&
             displacement >= start_displacement && displacement > 0.0;
  } else if (t.displacement_measure && den <= C.TOLER) {
    // Negligible external forces: measure the correction against the displacement.
    C.REMAX = 0.0;
    double cc = 0.0, uu = 0.0;
    for (int d = 1; d <= C.NTOTV; ++d) {
      cc += G.ASDIS(d) * G.ASDIS(d);
      uu += G.TDISP(d, 1) * G.TDISP(d, 1);
      C.REMAX = std::max(C.REMAX, std::fabs(G.ASDIS(d)));
    }
    num = std::sqrt(cc);
    den = std::sqrt(uu);
  }

  if (den > tiny) {
    C.RATIO = num * 100.0 / den;
  } else {
    C.RATIO = tiny;
  }
  if (unloaded) zero_force_warning(A, t);
  if (t.console_progress)
    A.U.write(Units::kConsole, "+   --- Seeking for Conergence.... Done!        ");

  if (C.RATIO > C.TOLER) C.NCHEK = 1;
  if (t.console_progress) {
    const std::string state = C.NCHEK == 0 ? "    --- Model Has converged....... "
                                           : "    --- Model Has Not converged... ";
    A.U.write(Units::kConsole, state + fx::E(8, 2, C.RATIO) + "/" + fx::E(8, 2, C.TOLER));
    if (C.NCHEK == 0) A.U.blank_lines(Units::kConsole, 2);
  }
  if (C.ITER != 1 && C.RATIO > C.RATPR) C.NCHEK = 999;
  C.RATPR = C.RATIO;
  if (C.RATIO < C.RATMN) {
    C.RATMN = C.RATIO;
    C.ITBST = C.ITER;
  }

  const int line_unit = choose_units(A, t);
  const bool records = A.C.NOUTP(4) == 1;
  if (records) {
    if (t.listing_values_line) A.U.write(2, (ListOut() << C.ITER << C.NCHEK << C.RATIO << C.REMAX).str());
    write_iteration_record(A, C.LULOG, C.ITER, C.NCHEK, C.RATIO, C.REMAX);
    A.U.write_record(kRecordUnit, RecordWriter().put(C.ITER).put(C.NCHEK).put(C.RATIO).put(C.REMAX).bytes());
  }

  if (C.NCHEK == 0) {
    start_forces = std::max(std::sqrt(ff), play);
    start_displacement = displacement;
    if (records) A.U.rewind(kRecordUnit);
    write_iteration_record(A, C.LUSAL, C.ITER, C.NCHEK, C.RATIO, C.REMAX);
    A.U.write(line_unit, fx::I(5, C.INCR) + fx::I(5, C.ITER));
    if (broken) {
      const std::string line = no_force_line(C.INCR);
      A.U.write(2, line);
      A.U.write(Units::kConsole, line);
    }
  } else if (C.ITER >= C.MITER) {
    A.U.write(C.LUSAL, " ---> NO HAY CONVERGENCIA <-- minima norma= " + fx::E(14, 6, C.RATMN) +
                           "  iteracion=" + fx::I(5, C.ITBST));
    if (records) replay_records(A);
    else write_iteration_record(A, C.LUSAL, C.ITER, C.NCHEK, C.RATIO, C.REMAX);
    runend(A, kNoConvergenceText, 0.0, 0.0);
  }
}

}  // namespace tavro
