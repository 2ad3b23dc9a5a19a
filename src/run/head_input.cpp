/*
 * Reads the head of the data file card by card, keeps its numbers in ICONT and its words in WORDS,
 * and echoes them to the listing. The type word comes first and selects a table row naming the
 * ICONT word for each item of the option and size cards, so INPU1 handles differing layouts with
 * the same reads. The cards are consumed in sequence from one unit, so the order of the reads is
 * the order of the file. The counts are echoed before CHKCON tests them, so the listing already
 * shows the values when a check fails.
 */
#include "run/head_input.h"

#include <algorithm>
#include <span>
#include <vector>

#include "base/files.h"
#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "core/stop.h"

namespace tavro {

namespace {

using namespace icont;

// ICONT word that receives each item of the option and size cards, by type
// word; ITEM13 is read and kept nowhere the families look.
constexpr int kBeamOptions[] = {IPATH, LARGE, ISIME};
// Position matters: the third item of a beam option card goes to ISIME, while here the third goes
// to KTMOD and ISIME is fifth.
constexpr int kFullOptions[] = {IPATH, LARGE, KTMOD, KSTRM, ISIME};
constexpr int kFrame2DSizes[] = {NPOIN, NELEM, NMATC, NMATS, NINCM, IMASS,
                                 KSOLV, IRENUM, ISMOO, ICOUP, MCOMP};
constexpr int kBeam3DSizes[] = {NPOIN, NELEM, NMATC, NMATS, NINCM, IMASS, KSOLV, IRENUM, ISMOO};
// MCOMP is the fourth item here but the eleventh in kFrame2DSizes, so the lists cannot be
// interchanged.
constexpr int kLongSizes[] = {NPOIN, NELEM, NMATC, MCOMP, NMATS,  NFASE,  NINCM,
                              IMASS, KSOLV, IRENUM, ISMOO, ICOUP, ITEM13, IFREQ};

// The spans only view the constant arrays above, which live as long as the program; a row owns
// nothing.
struct HeadLayout {
  const char* word;
  std::span<const int> options;
  std::span<const int> sizes;
};

// INPU1 recognises beams by the length of the option list, so a new row with three options would
// also receive the beam presets. CHKCON keeps its own list of the types whose phases are checked.
const HeadLayout kHeads[] = {
    {"VIGAS2D", kBeamOptions, kFrame2DSizes}, {"VIGAS3D", kBeamOptions, kBeam3DSizes},
    {"SUBPROG", kBeamOptions, kBeam3DSizes},  {"MEC2D", kFullOptions, kLongSizes},
    {"ACOP2D", kFullOptions, kLongSizes},     {"SHELL", kFullOptions, kLongSizes},
    {"MEC3D", kFullOptions, kLongSizes},      {"ACOP3D", kFullOptions, kLongSizes},
};

// Returns null for an unknown word; otherwise the pointer leads into the constant table and stays
// valid for the whole run.
const HeadLayout* find_head(const std::string& word) {
  for (const HeadLayout& h : kHeads)
    if (text_equal(word, h.word)) return &h;
  return nullptr;
}


// Items of a card read straight into their ICONT words.
Target icont_items(RunData& D, std::span<const int> words) {
  // Items count from 1 and the list from 0: on a long size card item 4 lands in words[3], which is
  // MCOMP. D is held by reference and must outlive the target.
  return Target::each<int>(static_cast<int>(words.size()),
                           [&D, words](int k) -> int& { return D.ICONT(words[k - 1]); });
}

// The label must not be longer than the width: the subtraction is unsigned and would wrap to a
// huge count. "TOLERANCE" at width 45 gets 36 dots.
std::string dotted(const std::string& label, int width) {
  return label + std::string(width - label.size(), '.');
}

void echo_coupled(Units& U) {
  const std::string rule = fx::X(6) + std::string(17, '-');
  U.blank_lines(kUnitListing, 2);
  U.write(kUnitListing, rule);
  U.write(kUnitListing, fx::X(6) + "PROBLEMA ACOPLADO");
  U.write(kUnitListing, rule);
  U.blank_lines(kUnitListing, 2);
}

// A coupled problem (type word ACOP2D or ACOP3D, or coupling code 2) runs
// its mechanical part alone: no temperature field is solved, the nodal
// temperatures are read and not used. One line says so on the console and
// in the listing.
void warn_mechanical_only(Units& U) {
  const std::string warning =
      " *** WARNING: COUPLED PROBLEM: THE TEMPERATURE FIELD IS NOT SOLVED, THE RUN IS MECHANICAL";
  U.write(kUnitListing, warning);
  U.blank_lines(kUnitListing, 2);
  U.write(Units::kConsole, warning);
}

// The tolerance slot holds a whole number; it is shown in the 10 columns
// laid out for five decimals.
void echo_gmres(Units& U, const RunData& D) {
  auto line = [](const char* label, const std::string& value, const char* name) {
    return fx::X(6) + dotted(label, 45) + ":" + fx::X(6) + value + name;
  };
  U.blank_lines(kUnitListing, 2);
  U.write(kUnitListing, fx::X(6) + "GMRES SOLVER PARAMETERS");
  U.write(kUnitListing, fx::X(6) + std::string(23, '-'));
  U.write(kUnitListing, "");
  U.write(kUnitListing, line("KRYLOVS SUBSPACE", fx::I(5, D.ICONT(NKRYLO)), "(NKRYLO)"));
  U.write(kUnitListing, line("MAXIMUM NUMBER OF ITERATIONS", fx::I(5, D.ICONT(NITER)), "(NITER)"));
  U.write(kUnitListing, line("TOLERANCE", fx::F(10, 5, D.ICONT(GMTOL)), "(GMTOL)"));
  U.blank_lines(kUnitListing, 3);
}

void echo_options(Units& U, const RunData& D) {
  // Only the value 1 prints as path independent; every other value prints as path dependent.
  U.write(kUnitListing, (ListOut() << (D.ICONT(IPATH) == 1 ? "1.- PATH INDEPENDENT SOLUTION"
                                                           : "1.- PATH DEPENDENT SOLUTION"))
                                .str());
  U.write(kUnitListing,
          (ListOut() << (D.ICONT(LARGE) == 0 ? "2.- INFINTESIMAL STRAIN" : "2.- FINITE STRAIN")).str());
  U.write(kUnitListing,
          (ListOut() << (D.ICONT(ISIME) == 0 ? "3.- SYMETRIC SOLVER" : "3.- SKEW-SYMETRIC SOLVER"))
              .str());
}

// The beam layouts read no NFASE, so their line for construction steps shows the 0 preset in
// INPU1.
void echo_sizes(Units& U, const RunData& D) {
  struct Line {
    const char* label;
    int word;
    const char* name;
  };
  const Line lines[] = {
      {"NUMBER OF NODAL POINTS", NPOIN, "(NPOIN)"},
      {"NUMBER OF ELEMENTS", NELEM, "(NELEM)"},
      {"NUMBER OF COMPOSITES MATERIALS", NMATC, "(NMATC)"},
      {"NUMBER OF MATERIALS", NMATS, "(NMATS)"},
      {"NUMBER OF CONSTRUCTION STEPS", NFASE, "(NFASE)"},
      {"NUMBER OF LOAD INCREMENTS", NINCM, "(NINCM)"},
  };
  U.blank_lines(kUnitListing, 2);
  for (const Line& l : lines)
    U.write(kUnitListing,
            fx::X(6) + dotted(l.label, 46) + ":" + fx::X(2) + fx::I(7, D.ICONT(l.word)) + l.name);
  U.blank_lines(kUnitListing, 2);
}

}  // namespace

void INPU1(Analysis& A, RunData& D) {
  Units& U = A.U;
  UnitSource src(U, kUnitData);

  // Type word: columns 1 to 10 of the first line; a tab after it is a blank.
  std::string line;
  if (!read_line(src, line)) end_of_file_fault(src, "PROBLEM TYPE");
  std::replace(line.begin(), line.end(), '\t', ' ');
  const std::string type = pad(line, 10);
  D.WORDS(1) = pad(type, 64);
  U.blank_lines(kUnitListing, 2);
  U.write(kUnitListing, fx::X(5) + "PROBLEM TYPE TO SOLVE : " + type);
  U.write(kUnitListing, fx::X(5) + "---------------------");
  U.write(kUnitListing, "");

  // An unknown word gives null: no option card is read, as its layout is not known, and the run
  // stops only after the title has been echoed.
  const HeadLayout* head = find_head(type);
  if (head) {
    if (head->options.size() == std::size(kBeamOptions)) {
      // Beams: no finite-strain switches to choose, no coupling, no phases.
      D.ICONT(KTMOD) = 1;
      D.ICONT(KSTRM) = 1;
      // VIGAS2D has ICOUP on its size card, which later overwrites this preset; VIGAS3D and
      // SUBPROG keep the 1.
      D.ICONT(ICOUP) = 1;
      D.ICONT(NFASE) = 0;
    }
    read_card(src, "OPTION CARD", icont_items(D, head->options));
  }

  std::string restart, title;
  read_card(src, "RESTART WORD", restart);
  read_card(src, "PROBLEM TITLE", title);
  D.WORDS(2) = pad(restart, 64);
  D.WORDS(3) = pad(title, 64);
  U.write(kUnitListing, "");
  U.write(kUnitListing, fx::X(5) + "PROBLEM TITLE : " + D.WORDS(3));
  U.write(kUnitListing, fx::X(5) + "-------------");
  U.write(kUnitListing, "");

  if (!head) {
    // The listing carries the diagnostic too: a run stopped by bad input
    // says why where its results would have been.
    const std::string why = (ListOut() << "--> UNKNOWN PROBLEM TYPE..........S:INPU1").str();
    // The word read and the words known, to see what to mend.
    std::string known;
    for (const HeadLayout& h : kHeads) known += std::string(" ") + h.word;
    const std::string what = " --> TYPE WORD READ: \"" + shown_line(rtrim(type)) + "\", KNOWN:" + known;
    U.write(kUnitListing, why);
    U.write(kUnitListing, what);
    // The run must end here, because head is null and the size card below uses it. The substr
    // drops the five characters of the leading arrow.
    RUNEND(A, 0.0, 0.0, "UNKNOWN PROBLEM TYPE..........S:INPU1", what.substr(5));
  }
  read_card(src, "SIZE CARD", icont_items(D, head->sizes));
  // Taken before the GMRES card is read, so that the messages of CHKCON quote the size card.
  const CardLine sizes(src);
  A.W.size_card_line = sizes.line;

  if (D.ICONT(ICOUP) == 2) echo_coupled(U);
  // The type word is enough for the warning: ACOP2D with ICOUP 1 gets it without the coupled
  // heading.
  if (D.ICONT(ICOUP) == 2 || text_equal(type, "ACOP2D") || text_equal(type, "ACOP3D"))
    warn_mechanical_only(U);
  // The card is expected only with KSOLV 3; with another value the line would be left for the next
  // reader. IPRGM is read but not echoed.
  if (D.ICONT(KSOLV) == 3) {
    read_card(src, "GMRES CARD", D.ICONT(NKRYLO), D.ICONT(NITER), D.ICONT(GMTOL), D.ICONT(IPRGM));
    echo_gmres(U, D);
  }

  D.ICONT(MTRAP) = 0;
  D.ICONT(MVERT) = 0;
  D.ICONT(WORD18) = 3;
  // Copied only after the size card has filled NELEM.
  D.ICONT(NELEM2) = D.ICONT(NELEM);

  echo_options(U, D);
  echo_sizes(U, D);
  CHKCON(A, D, sizes);
}

void CHKCON(Analysis& A, const RunData& D, const CardLine& sizes) {
  const int npoin = D.ICONT(NPOIN), nelem = D.ICONT(NELEM), nmatc = D.ICONT(NMATC);
  const int nfase = D.ICONT(NFASE);
  // SHELL reads NFASE from its long size card too, but is not in this list, so its phase count
  // goes unchecked.
  const bool phased = text_equal(D.WORDS(1), "MEC2D") || text_equal(D.WORDS(1), "MEC3D") ||
                      text_equal(D.WORDS(1), "ACOP2D") || text_equal(D.WORDS(1), "ACOP3D");
  struct Check {
    bool fails;
    const char* message;
    double v1, v2;
  };
  // Each row holds a failing condition, its message and two numbers to report: the value read and
  // its minimum of 1, or zeros where none are given. With 100 elements, 100 composites pass and
  // 101 fail; a phased type needs 1 to 100 phases.
  const Check checks[] = {
      {npoin <= 0, "*** DIAGNOSTICO DE CHKCON, NUMERO DE PUNTOS MENOR O IGUAL 0", 0, 0},
      {D.ICONT(NINCM) <= 0, "*** DIAGNOSTICO DE CHKCON, NUMERO DE INCREMENTOS DE CARGA < 1", 0, 0},
      {nelem <= 0, "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE ELEMENTOS SUPERADO",
       static_cast<double>(nelem), 1},
      {nmatc <= 0, "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE MAT.COMP.NO SUPERADO",
       static_cast<double>(nmatc), 1},
      {D.ICONT(NMATS) <= 0, "*** DIAGNOSTICO DE CHKCON, MINIMO NUMERO DE MATERIALES < 1",
       static_cast<double>(D.ICONT(NMATS)), 1},
      {nmatc > nelem, "*** DIAGNOSTICO DE CHKCON, NUMERO DE MAT. COMP.< 0 O > NELEM", 0, 0},
      {phased && (nfase < 1 || nfase > nelem),
       "*** DIAGNOSTICO DE CHKCON, NUMERO DE FASES < 0  O  > NELEM", 0, 0},
  };
  // Rows are tried in table order, so a nonpositive element count is reported before the
  // comparison of NMATC with NELEM that depends on it.
  for (const Check& c : checks)
    if (c.fails) CHECK4(A, c.v1, c.v2, c.message, "  >>>> DETENIDO EN LA RUTINA CHKCON ", "SIZE CARD" + line_text(sizes));
}

}  // namespace tavro
