/*
 * Derives the names of a run's files from one problem name, opens them on their program units and
 * prints two banners. The problem name is cut at its last dot, build_file_names joins that base to
 * each suffix of the table, and the position in the resulting array decides which unit gets which
 * file. One form of open_standard_files copies the names out of the control area first, so CRA
 * must be filled before that call. PRESENT writes to units 2 and 8, the listing and log opened
 * here, while CARTEL writes to the console.
 */
#include "base/files.h"

#include <cstdlib>

#include "core/fixed.h"

namespace tavro {

// The order is fixed: open_standard_files picks names by zero-based index (0 data, 1 listing, 5
// arc, 7 log, 9 mesh, 10 results), so a suffix inserted in the middle would send files to the
// wrong units.
const std::array<std::string, 11>& CAP() {
  static const std::array<std::string, 11> cap = {
      ".dts", ".mec.sal", ".rst", ".mec.pos", ".din", ".arc",
      ".sec", ".mec.log", ".mec.sec", ".post.msh", ".post.res"};
  return cap;
}

std::string FILEDEF() {
  // Taken whole: a name cut short would name another file.
  const char* v = std::getenv("FOR005");
  // getenv returns null for an unset variable, and a std::string must not be built from null.
  return v ? v : "";
}

namespace {
// Where the file part of a name begins: after its last "/".
std::size_t file_part(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}
}  // namespace

// For "run.1/beam.v2.dts" the last dot is at 13, so the base is "run.1/beam.v2". For "run.1/beam"
// the last dot, at 3, lies before the file part at 6, so the right-trimmed length 10 is returned.
int base_name_length(const std::string& cprob) {
  // A dot in a folder's name is not the file's: the cut is in the file part.
  const std::size_t dot = cprob.rfind('.');
  if (dot != std::string::npos && dot >= file_part(cprob)) return static_cast<int>(dot);
  return static_cast<int>(rtrim(cprob).size());
}

std::array<std::string, 20> build_file_names(const std::string& cprob) {
  std::array<std::string, 20> cra{};
  const std::string base = cprob.substr(0, base_name_length(cprob));
  // Only the first 11 entries have a suffix; the other nine stay empty strings.
  for (int k = 0; k < 11; ++k) cra[k] = base + CAP()[k];
  return cra;
}

// Searches for the first dot, not the last, because the listing suffix has two: "out/beam.mec.sal"
// gives 8, keeping "out/beam", where base_name_length would give 12 and keep ".mec".
int curve_name_length(const std::string& listing_name) {
  const std::size_t dot = listing_name.find('.', file_part(listing_name));
  return dot == std::string::npos ? static_cast<int>(rtrim(listing_name).size())
                                  : static_cast<int>(dot);
}

void open_standard_files(Units& U, const std::array<std::string, 20>& cra, bool with_arc_file) {
  // The data file is only read: a read-only one will do.
  U.open(kUnitData, rtrim(cra[0]), Position::Start, Access::Read);
  U.open(kUnitMesh, rtrim(cra[9]), Position::Start);
  U.open(kUnitResults, rtrim(cra[10]), Position::Append);
  // Without the flag unit 6 is not opened here.
  if (with_arc_file) U.open(kUnitArc, rtrim(cra[5]), Position::Start);
  U.open(kUnitListing, rtrim(cra[1]), Position::Append);
  U.open(kUnitLog, rtrim(cra[7]), Position::Append);
}

void open_standard_files(Analysis& A, bool with_arc_file) {
  std::array<std::string, 20> cra;
  // CRA counts from 1 and the array from 0, so CRA(1), the data file, lands in cra[0].
  for (int k = 1; k <= 20; ++k) cra[k - 1] = A.C.CRA(k);
  open_standard_files(A.U, cra, with_arc_file);
}

namespace {

// The word TAVRO in block letters, 43 columns.
const std::array<std::string, 7>& block_letters() {
  // Every row must stay 43 characters wide, since both banners pad it with a fixed number of
  // blanks.
  static const std::array<std::string, 7> rows = {
      "#######    ###    #     #  ######    ##### ",
      "   #      #   #   #     #  #     #  #     #",
      "   #     #     #  #     #  #     #  #     #",
      "   #     #######  #     #  ######   #     #",
      "   #     #     #   #   #   #   #    #     #",
      "   #     #     #    # #    #    #   #     #",
      "   #     #     #     #     #     #   ##### "};
  return rows;
}

}  // namespace

void CARTEL(Analysis& A) {
  const std::string indent = " " + std::string(13, ' ');  // line control + 13 blanks
  const std::string frame = std::string(56, '-');
  const std::string empty = "!" + std::string(54, ' ') + "!";
  auto out = [&](const std::string& s) { A.U.write(Units::kConsole, indent + s); };
  for (int i = 0; i < 10; ++i) A.U.write(Units::kConsole, " ");
  out(frame);
  // 5 + 43 + 6 fills the 54 columns between the bars, matching the 56-dash frame.
  for (const auto& r : block_letters()) out("!" + std::string(5, ' ') + r + std::string(6, ' ') + "!");
  out(empty);
  out(frame);
  for (const char* s : {
           "!                                                      !",
           "!             NONLINEAR ANALYSIS PROGRAM               !",
           "!                                                      !",
           "!             FOR SOLIDS AND STRUCTURES                !",
           "!                                                      !",
           "!               Program Version 4.01                   !",
           "!                    July 2010                         !"})
    out(s);
  out(empty);
  out(empty);
  out("!   CAPABILITIES:                                      !");
  out(empty);
  out("! - STATIC AND DYNAMIC LOADING                         !");
  out("! - MATERIAL AND GEOMETRICAL NOLINEARITIES             !");
  out("! - SIMPLE AND COMPOSED MATERIALS                      !");
  out("! - THERMO MECHANICAL COUPLED PROBLEMS                 !");
  out(frame);
  out(empty);
  out("!         PLEASE WAIT WHILE THE PROGRAM WORKS          !");
  out(empty);
  out(frame + " ");
  A.U.write(Units::kConsole, " ");
  A.U.write(Units::kConsole, " ");
}

void PRESENT(Analysis& A) {
  for (int unit : {2, 8}) {
    const std::string in(13, ' ');
    auto out = [&](const std::string& s) { A.U.write(unit, in + s); };
    A.U.blank_lines(unit, 2);
    out(std::string(54, '-'));
    // This frame is two columns narrower than the console one: 4 + 43 + 5 is 52, plus two bars
    // makes 54.
    for (const auto& r : block_letters()) out("!" + std::string(4, ' ') + r + std::string(5, ' ') + "!");
    out(std::string(54, '-'));
    for (const char* s : {
             "!                                                    ! ",
             "!Programa de ELEMENTOS FINITOS para resolver:        ! ",
             "!    * Problemas con no linealidad geometrica y      ! ",
             "!      constitutiva.                                 ! ",
             "!    * Problemas de fractura y localizacion de       ! ",
             "!      deformaciones inelasticas.                    ! ",
             "!    * Problemas de materiales compuestos mediante   ! ",
             "!      la teoria de mezclas.                         ! ",
             "!    * Problemas de anisotropia general mediante la  ! ",
             "!      teoria se mapeo de espacios.                  ! ",
             "!    * Resuelve problemas de: Tension plana.         ! ",
             "!                             Deformacion plana.     ! ",
             "!                             Axil Simetria.         ! ",
             "!                             Barras de Timoshenko,  ! ",
             "!                             Barras articuladas.    ! ",
             "!    * Utiliza Elementos   :  Planos  3,4,6,8 y 9 N, ! ",
             "!                             de Timosh. 2 y 3 N,    ! ",
             "!                             articul.   2 y 3 N.    ! "})
      out(s);
    out(std::string(53, '-') + " ");
    A.U.blank_lines(unit, 2);
  }
}

}  // namespace tavro
