/*
 * Ends a run in an orderly way and writes the time stamps, the timing table and the closing line
 * of a run. The stop entries lead into head_stop or family_stop, which tell the console, write the
 * error block, close units and throw a RunStop marked as reported. A stop that was not reported
 * yet goes through report_stop, which uses the same two routines and catches what they throw. The
 * family path takes the block's text from ERRMSG of the control area, so ERRMSG must be set before
 * RUNEND_FAMILY is called.
 */
#include "base/stops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/files.h"
#include "core/fixed.h"
#include "core/stop.h"

namespace tavro {

// The text is brought to 64 characters before it is set in 70 columns, so six blanks stand between
// the arrow and its first character.
void write_error_block(Analysis& A, const std::string& text, double v1, double v2) {
  Units& U = A.U;
  U.blank_lines(2, 2);
  U.write(2, fx::X(5) + fx::rep("* ", 34));
  U.write(2, "");
  U.write(2, fx::X(25) + "AN ERROR HAS BEEN DETECTED :");
  U.write(2, "");
  U.write(2, " -->" + fx::A(70, pad(text, 64)));
  U.write(2, fx::X(10) + fx::X(3) + fx::E(12, 4, v1) + fx::X(3) + fx::E(12, 4, v2));
}

namespace {
// Text made only of blanks gives an empty view; without that test substr would throw on npos. The
// result points into the caller's characters and must not outlive them.
std::string_view trimmed(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
}  // namespace

std::string stop_line(std::string_view text, std::string_view note) {
  std::string line = "tavro: ";
  line += trimmed(text);
  // A note of blanks alone counts as no note, so the line does not end in a bare separator.
  if (!trimmed(note).empty()) {
    line += " -- ";
    line += trimmed(note);
  }
  return line;
}

void tell_stop(Analysis& A, std::string_view text, std::string_view note) {
  A.U.write_stop_line(stop_line(text, note));
}

namespace {
// The console line comes first: it is said even when the listing cannot
// take the block (a full disk). `said` is the text in full, the block's
// being cut to its 64 columns.
[[noreturn]] void head_stop(Analysis& A, double v1, double v2, const std::string& CPARA,
                            std::string_view said, std::string_view note) {
  tell_stop(A, said, note);
  write_error_block(A, CPARA, v1, v2);
  for (int u : {1, 2, 8, 16}) A.U.close(u);
  // The last argument marks the stop as reported, so report_stop returns its status without
  // writing a second block.
  throw RunStop(CPARA, 1, true);
}

// The order matters: the block and the summary go to units that INICIAL mode 2 then closes. Mode 4
// follows for the two families that may hold beam section files, and itself closes them only when
// the first input word names a beam run.
[[noreturn]] void family_stop(Analysis& A, Family f, double v1, double v2, std::string_view said,
                              std::string_view note) {
  tell_stop(A, said, note);
  write_error_block(A, A.C.ERRMSG, v1, v2);
  SUMMAR(A);
  INICIAL(A, 2);
  if (f == Family::Solid3D || f == Family::Beam3D) INICIAL(A, 4);
  throw RunStop(A.C.ERRMSG, 1, true);
}
}  // namespace

void RUNEND(Analysis& A, double v1, double v2, const std::string& CPARA, std::string_view note) {
  head_stop(A, v1, v2, CPARA, CPARA, note);
}

void CHECK4(Analysis& A, double v1, double v2, const std::string& MENSA, const std::string& CPARA) {
  A.U.write(2, " -->" + fx::A(70, pad(MENSA, 64)));
  RUNEND(A, v1, v2, CPARA, MENSA);
}

void CHECK4(Analysis& A, double v1, double v2, const std::string& MENSA, const std::string& CPARA,
            std::string_view named) {
  A.U.write(2, " --> " + std::string(named));
  A.U.write(2, " -->" + fx::A(70, pad(MENSA, 64)));
  // The padding of MENSA is taken off here because stop_line trims only the ends of the note, and
  // blanks before the separator would stay inside it.
  RUNEND(A, v1, v2, CPARA, rtrim(MENSA) + " -- " + std::string(named));
}

void RUNEND_FAMILY(Analysis& A, Family f, double v1, double v2, std::string_view note) {
  family_stop(A, f, v1, v2, A.C.ERRMSG, note);
}

void runend(Analysis& A, Family f, const std::string& text, double v1, double v2) {
  A.C.ERRMSG = pad(text, 64);
  RUNEND_FAMILY(A, f, v1, v2);
}

void runend(Analysis& A, const std::string& text, double v1, double v2) {
  runend(A, A.C.family, text, v1, v2);
}

void runend_naming(Analysis& A, Family f, const std::string& text, const std::string& note, double v1,
                   double v2) {
  A.U.write(2, " --> " + note);
  A.C.ERRMSG = pad(text, 64);
  RUNEND_FAMILY(A, f, v1, v2, note);
}

void runend_naming(Analysis& A, const std::string& text, const std::string& note, double v1, double v2) {
  runend_naming(A, A.C.family, text, note, v1, v2);
}

std::string element_note(const Analysis& A) { return element_note(A, A.C.IELEM); }

namespace {
// The current element's nodes by their numbers on the data file (the
// records hold the renumbered ones), and those that stand more than once,
// each named once.
struct ElementNodes {
  std::vector<int> all, repeated;
};
ElementNodes element_nodes(const Analysis& A) {
  // The node count is held within the extent of LNODS, so that a wrong NNODE cannot raise a
  // subscript fault while another stop is being described.
  const int n = std::clamp(A.C.NNODE, 0, static_cast<int>(A.E.LNODS.extent()));
  ElementNodes r;
  for (int k = 1; k <= n; ++k) {
    const int p = std::abs(A.E.LNODS(k));
    // A number outside LPNINV is listed as it stands, without its sign, instead of being looked
    // up.
    r.all.push_back(p >= 1 && p <= A.M.LPNINV.extent() ? A.M.LPNINV(p) : p);
  }
  for (std::size_t k = 0; k < r.all.size(); ++k) {
    // A node is recorded only at its first place, and only if it comes again later. For 13 14 13
    // the first 13 is recorded; the last one finds its first place at index 0, not 2, and is
    // passed over.
    const auto first = std::find(r.all.begin(), r.all.end(), r.all[k]);
    const bool again = std::find(first + 1, r.all.end(), r.all[k]) != r.all.end();
    if (again && first == r.all.begin() + static_cast<long>(k)) r.repeated.push_back(r.all[k]);
  }
  return r;
}
}  // namespace

bool element_repeats_a_node(const Analysis& A) { return !element_nodes(A).repeated.empty(); }

// The number serves only as the label; the nodes come from whatever record LNODS holds at the
// call.
std::string element_note(const Analysis& A, int number) {
  const ElementNodes nodes = element_nodes(A);
  std::string s = "ELEMENTO " + std::to_string(number) + ": NODOS";
  for (int p : nodes.all) s += " " + std::to_string(p);
  if (!nodes.repeated.empty()) {
    s += "; REPETIDOS";
    for (int p : nodes.repeated) s += " " + std::to_string(p);
  }
  return s;
}

std::string material_note(int m) { return "MATERIAL " + std::to_string(m); }

std::string point_note(const Analysis& A) {
  const Control& C = A.C;
  return "ELEMENTO " + std::to_string(C.IELEM) + ", PUNTO " + std::to_string(C.IGAUS) + ", " +
         material_note(C.NUMAT);
}

void runend_at_point(Analysis& A, Family f, double v1, double v2) {
  const std::string note = point_note(A);
  A.U.write(2, " --> " + note);
  RUNEND_FAMILY(A, f, v1, v2, note);
}

// With 4 digits the field is 12 wide and its blanks are then dropped. The view returned by trimmed
// points into a temporary, so it is copied to a string within the same expression.
std::string note_value(double v, int digits) { return std::string(trimmed(fx::E(digits + 8, digits, v))); }

std::string layer_note(int c, int l) {
  return "COMPUESTO " + std::to_string(c) + ", CAPA " + std::to_string(l);
}

double TIMUSE(Analysis& A) { return A.clock.timuse(); }

// TOTAL1 is replaced by the elapsed time when write_summary runs; TOTAL2 is left alone there.
void CPUTIM(Analysis& A, double t_start, double t_end) {
  A.C.TOTAL1 += t_end - t_start;
  A.C.TOTAL2 += t_end - t_start;
}

// A span from 12.0 to 12.5 adds 0.5 to both totals and to the category. Spans charged to different
// categories should not overlap, since the summary subtracts every category from the elapsed time.
void charge(Analysis& A, TimeCat cat, double t_start, double t_end) {
  CPUTIM(A, t_start, t_end);
  A.C.TIMES[static_cast<int>(cat)] += t_end - t_start;
}

// T0 must already hold the clock reading taken by MAKINA mode 3.
void SUMMAR(Analysis& A) { write_summary(A, TIMUSE(A) - A.C.T0); }

void write_summary(Analysis& A, double total) {
  Control& C = A.C;
  auto t = [&](TimeCat c) { return C.TIMES[static_cast<int>(c)]; };
  C.TOTAL1 = total;
  const double matrices = t(TimeCat::InitialComputations) + t(TimeCat::StiffnessMatrix) +
                          t(TimeCat::Assembly);
  const double solving = t(TimeCat::Decomposition) + t(TimeCat::SolveLower) + t(TimeCat::SolveUpper);
  const double io = t(TimeCat::Input) + t(TimeCat::Output) + t(TimeCat::Restart);
  // What no timer was charged with is left as the remainder: of 100 s with 60 solving, 20 on
  // residual forces, 10 on matrices and 4 on input and output, 6 s remain. It turns negative if
  // the charged spans add up to more than the total.
  const double other = total - solving - t(TimeCat::ResidualForces) - t(TimeCat::Renumbering) -
                       t(TimeCat::UpdateDisplacements) - t(TimeCat::Convergence) - matrices - io;
  // A group that took no time gives 0 per cent instead of a division by zero.
  auto pct = [](double v, double ref) { return ref > 0 ? 100.0 * v / ref : 0.0; };

  for (int u : {2, 8}) {
    A.U.blank_lines(u, 2);
    A.U.write(u, fx::X(25) + std::string(30, '='));
    A.U.write(u, fx::X(33) + "STOP CARD FOUND");
    A.U.write(u, fx::X(25) + std::string(30, '='));
    A.U.blank_lines(u, 2);
  }

  struct Line {
    int indent;
    const char* label;
    double value;
    double ref;
  };
  // Lines indented by 15 are measured against the whole run, those indented by 20 against the
  // group above them. The first line has no reference and is printed without a percentage.
  const Line lines[] = {
      {15, "TOTAL CPU TIME             :", total, 0},
      {15, "COMPUTING MATRICES         :", matrices, total},
      {20, "INITIAL COMPUTATIONS       :", t(TimeCat::InitialComputations), matrices},
      {20, "STIFFNESS MATRIX           :", t(TimeCat::StiffnessMatrix), matrices},
      {20, "ASSEMBLY PROCESS           :", t(TimeCat::Assembly), matrices},
      {15, "SOLVING EQUATIONS          :", solving, total},
      {20, "COMPUTING DECOMPOSITION    :", t(TimeCat::Decomposition), solving},
      {20, "SOLVING LOWER MATRIX       :", t(TimeCat::SolveLower), solving},
      {20, "SOLVING UPPER MATRIX       :", t(TimeCat::SolveUpper), solving},
      {15, "UPDATING DISPLACEMENTS     :", t(TimeCat::UpdateDisplacements), total},
      {15, "EVALUATING RESIDUAL FORCES :", t(TimeCat::ResidualForces), total},
      {15, "CHECKING CONVERGENCE       :", t(TimeCat::Convergence), total},
      {15, "I/O   OPERATIONS           :", io, total},
      {20, "INPUT OPERATIONS           :", t(TimeCat::Input), io},
      {20, "OUTPUT TO EXTERNAL FILES   :", t(TimeCat::Output), io},
      {20, "I/O RESTART FILE           :", t(TimeCat::Restart), io},
      {15, "RENUMBERING OPERATIONS     :", t(TimeCat::Renumbering), total},
      {15, "OTHER OPERATIONS           :", other, total},
  };
  // The table goes to units 8 and 31; the listing on unit 2 gets only the frame above and the
  // closing line below.
  for (int u : {8, 31}) {
    A.U.write(u, "");
    A.U.write(u, fx::X(10) + "SUMMARY OF COMPUTING TIMES :");
    A.U.write(u, fx::X(10) + std::string(26, '='));
    A.U.write(u, "");
    bool first = true;
    for (const Line& l : lines) {
      std::string s = fx::X(l.indent) + l.label + fx::F(10, 2, l.value);
      if (!first) s += " (" + fx::F(6, 2, pct(l.value, l.ref)) + " % )";
      first = false;
      A.U.write(u, s);
    }
    A.U.blank_lines(u, 2);
  }
  for (int u : {2, 8}) A.U.write(u, (ListOut() << "TAVRO: * * * END OF ANALYSIS * * *").str());
}

namespace {
// Whole hours, minutes and seconds of a time in seconds, each truncated.
void hms(double t, int& h, int& m, int& s) {
  // For 3725.9 s this gives 1 hour, then 125.9 s left for 2 minutes, then 5.9 s cut to 5. Hours
  // are not wrapped at 24.
  h = static_cast<int>(std::floor(t / 3600.0));
  m = static_cast<int>(std::floor((t - 3600.0 * h) / 60.0));
  s = static_cast<int>(std::floor(t - 3600.0 * h - 60.0 * m));
}
}  // namespace

std::string start_stamp_line(double t0) {
  int h = 0, m = 0, s = 0;
  hms(t0, h, m, s);
  return " -->>> TIEMPO " + fx::X(5) + fx::I(2, h) + ":" + fx::I(2, m) + ":" + fx::I(2, s);
}

// The span is t1 - t0, but the hour shown is that of t1 itself: readings 36000 and 36090.5 give a
// span of 90.5 s and the hour 10: 1:30.
std::string time_stamp_line(double t0, double t1) {
  int h = 0, m = 0, s = 0;
  hms(t1, h, m, s);
  return " -->>> TIEMPO " + fx::E(15, 7, t1 - t0) + fx::X(20) + "HORA:  " + fx::I(2, h) + ":" +
         fx::I(2, m) + ":" + fx::I(2, s);
}

// The hours, minutes and seconds are those of the elapsed time here, not of a clock reading as in
// the two stamps.
std::string progress_line(double elapsed, int INCR, int ITER, double RATIO, double REMAX) {
  int h = 0, m = 0, s = 0;
  hms(elapsed, h, m, s);
  return "+ C.P.U: " + fx::I(3, h) + ":" + fx::I(4, m) + ":" + fx::I(4, s) + "  PASO :" +
         fx::I(5, INCR) + "  ITER :" + fx::I(4, ITER) + "   RATIO:" + fx::E(8, 2, RATIO) +
         "  REMAX:" + fx::E(8, 2, REMAX);
}

std::string run_end_line(double elapsed, int increments) {
  return " *** END OF ANALYSIS ***   ELAPSED TIME:" + fx::F(12, 2, elapsed) + " S   INCREMENTS:" +
         fx::I(8, increments);
}

void write_run_end(Analysis& A) {
  const std::string line = run_end_line(TIMUSE(A) - A.C.T0, A.C.increments_run);
  A.U.write(Units::kConsole, line);
  if (A.U.is_open(2)) A.U.write(2, line);
}

// Mode 3 has to come first, because it sets the T0 that modes 4 and 5 subtract from their own
// reading.
void MAKINA(Analysis& A, int mode) {
  Control& C = A.C;
  C.LUSAL = 2;
  C.LULOG = 8;
  switch (mode) {
    case 3:
      PRESENT(A);
      C.T0 = TIMUSE(A);
      A.U.write(C.LUSAL, start_stamp_line(C.T0));
      A.U.write(C.LUSAL, "");
      break;
    case 4: {
      C.T1 = TIMUSE(A);
      const std::string line = time_stamp_line(C.T0, C.T1);
      A.U.write(C.LUSAL, line);
      A.U.write(C.LULOG, line);
      break;
    }
    case 5:
      C.T1 = TIMUSE(A);
      A.U.write_progress(progress_line(C.T1 - C.T0, C.INCR, C.ITER, C.RATIO, C.REMAX));
      break;
    default:
      break;
  }
}

namespace {
// The word is tested afresh at each call, so INICIAL mode 4 closes the section files only while
// the first word is still one of these two.
bool beam_word(const Control& C) {
  return text_equal(C.WORDS(1), "VIGAS3D") || text_equal(C.WORDS(1), "SUBPROG");
}
}  // namespace

// The counters go back to their starting values in every mode, so a call meant only to open or
// close files resets them too.
void INICIAL(Analysis& A, int mode) {
  Control& C = A.C;
  C.NCALL = 1;
  C.INCR1 = 1;
  C.ILOAD1 = 1;
  C.NOUTS = 0;
  C.NOUTC = 0;
  C.LUSAL = 2;
  C.LULOG = 8;
  switch (mode) {
    case 1: {
      CARTEL(A);
      const auto cra = build_file_names(C.CPROB);
      // CRA counts from 1 and the built list from 0, so CRA(7), the sections file opened in mode
      // 3, is cra[6].
      for (int k = 1; k <= 20; ++k) C.CRA(k) = cra[k - 1];
      open_standard_files(A, false);
      // The stamps wait until the files are open because MAKINA writes them to units 2 and 8.
      MAKINA(A, 3);
      MAKINA(A, 4);
      MAKINA(A, 5);
      break;
    }
    case 2:
      A.U.close(1);
      A.U.close(2);
      A.U.close(8);
      if (C.IDINA == 1) A.U.close(16);
      break;
    case 3:
      if (beam_word(C)) {
        // The sections are read, never made: a missing file is named.
        A.U.open(kUnitSections, C.CRA(7), Position::Start, Access::Read);
        A.U.open(kUnitSectionReport, C.CRA(9), Position::Start);
      }
      break;
    case 4:
      if (beam_word(C)) {
        A.U.close(kUnitSections);
        A.U.close(kUnitSectionReport);
        if (C.IDINA == 1) A.U.close(kUnitDynamics);
      }
      break;
    case 5:
      // Stays where it is when open; a missing file is named, not made.
      A.U.open(kUnitDynamics, C.CRA(5), Position::Start, Access::Read);
      break;
    default:
      break;
  }
}

int report_stop(Analysis& A, const RunStop& stop) {
  // The block has been written and the units closed by the routine that threw, so only the status
  // is passed on.
  if (stop.reported) return stop.status;
  // Before the listing is open (a start-up file that cannot be opened) there
  // is nowhere to write the block: writing would create a stray "fort.2".
  if (!A.U.is_open(2)) {
    tell_stop(A, stop.message, stop.detail);
    return stop.status;
  }
  // Both stop routines end by throwing a RunStop of their own. It is caught and dropped here, so
  // the caller gets the status of the original stop; other exceptions pass through.
  try {
    if (!stop.detail.empty()) A.U.write(2, " --> " + stop.detail);
    if (A.C.family == Family::None) {
      head_stop(A, stop.value1, stop.value2, stop.message, stop.message, stop.detail);
    } else {
      // The block takes its text from ERRMSG, cut to 64 characters, while the console line
      // receives the message in full.
      A.C.ERRMSG = pad(stop.message, 64);
      family_stop(A, A.C.family, stop.value1, stop.value2, stop.message, stop.detail);
    }
  } catch (const RunStop&) {
  }
  return stop.status;
}

}  // namespace tavro
