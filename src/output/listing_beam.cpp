/*
 * Writes the results listing of the beam family to unit 2: title, nodal displacements, velocities
 * and accelerations, reactions, and tables of generalized stresses, strains and plastic strains.
 * OUTPUT_B3D decides from the output level how far to go and describes each point table by a
 * PointTable, which point_table then carries out with one common loop over elements, points and
 * components. The BASE routines load the current element, node or point record into A, and the
 * values are read from there, so each load must come before its reads.
 */
#include "output/listing_beam.h"

#include <algorithm>
#include <vector>

#include "core/fixed.h"
#include "output/curves.h"
#include "output/listing_parts.h"
#include "setup/beam_database.h"

namespace tavro {

namespace {

using namespace listing;

constexpr int kListing = 2;

// Types outside this set get no column headings, reactions or point rows, though their element
// lines and nodal displacements are still written.
bool beam_type(int ntype) { return ntype == 1 || ntype == 2 || ntype == 30; }

// Column heading: blocks of `gap` blanks and a name.
std::string heading(const std::vector<std::pair<int, const char*>>& cols) {
  std::string s;
  for (const auto& [gap, name] : cols) s += fx::X(gap) + name;
  return s;
}

void write(Analysis& A, const std::string& s) { A.U.write(kListing, s); }

// The three point tables differ in their heading, their element line, the
// words of the record they list and the conversion of the values.
struct PointTable {
  std::vector<std::string> heading;  // records before the element loop
  // The tables are built by position in OUTPUT_B3D, so a change in the order of these fields must
  // be made there too; two swapped flags would still compile.
  bool blank_after_element;          // an empty record after the element line
  bool zero_control;                 // the element line starts with "0"
  // A count of words to skip: with NSTR1 = 6, the value 0 lists words 1 to 6 and the value 6 lists
  // words 7 to 12.
  int first_word;                    // words first_word + 1 .. first_word + NSTR1
  bool stresses;                     // CAUCHY_B3D, else ALMANS_B3D; neither for plastic strains
  // Permits the conversion but does not force it: the run must also have LARGE set, KSTRM = 2 and
  // a type up to 40. When false, `stresses` has no effect.
  bool converted;
};

void point_table(Analysis& A, int ISTATE, const PointTable& t) {
  Control& C = A.C;
  if (beam_type(C.NTYPE))
    for (const std::string& line : t.heading) write(A, line);
  std::vector<double> v;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    // The material is read from the loaded element and the component count from the material, so
    // these three steps keep their order.
    BASE5O_B3D(A, C.IELEM);
    C.MATNE = A.E.MATNO(1);
    C.NCOMP = C.NOUTP(3) == 0 ? 0 : A.M.NUCOM(C.MATNE);
    if (!t.zero_control) write(A, "");
    write(A, std::string(t.zero_control ? "0" : "") + fx::X(5) + "------> ELEMENT NO. =" + fx::I(5, C.IELEM));
    if (t.blank_after_element) write(A, "");
    for (int ig = 1; ig <= C.NGAUL; ++ig)
      for (int k = 0; k <= C.NCOMP; ++k) {
        // Slot k = 0 is the whole point and 1 to NCOMP are its components; NCOMP is 0 unless
        // NOUTP(3) is set.
        BASE1_B3D(A, C.IELEM, ig, k, ISTATE, 2);
        v.assign(static_cast<std::size_t>(C.NSTR1), 0.0);
        // The words are copied out so that the conversion below changes only `v` and leaves the
        // loaded record as it was. VB1 counts from 1, the vector from 0.
        for (int i = 1; i <= C.NSTR1; ++i) v[static_cast<std::size_t>(i - 1)] = A.BM.VB1(t.first_word + i);
        if (t.converted && C.LARGE != 0 && C.KSTRM == 2 && C.NTYPE <= 40) {
          if (t.stresses)
            CAUCHY_B3D(v.data(), ig, 1);
          else
            ALMANS_B3D(v.data(), ig, 1);
        }
        // Comes after the load and the conversion, so types without rows still go through both.
        if (!beam_type(C.NTYPE)) continue;
        // At most 12 values to a line.
        for (std::size_t s = 0; s < v.size(); s += 12) {
          // With 14 values the first line takes 12 and the second the last 2, the end being cut to
          // v.size(). Only the first line carries the point label.
          const std::vector<double> part(v.begin() + static_cast<long>(s),
                                         v.begin() + static_cast<long>(std::min(v.size(), s + 12)));
          write(A, s == 0 ? point_row(ig, C.NCOMP, k, part) : e14(part));
        }
      }
  }
}

}  // namespace

// Each level includes the ones below it. A step that is not listed returns before the title and
// also skips the curves, which otherwise follow at any level.
void OUTPUT_B3D(Analysis& A, int ISTATE) {
  Control& C = A.C;
  if (!listed_step(A)) return;
  const int level = output_level(C);

  write(A, "");
  write(A, fx::X(11) + "RESULTADOS EN LA SALIDA =" + fx::F(10, 5, C.FACTO));
  write(A, fx::X(11) + "=========================");
  write(A, "");

  if (level >= 1) {
    write(A, fx::X(10) + "DISPLACEMENTS");
    write(A, fx::X(10) + fx::rep("-", 13));
    write(A, "");
    if (beam_type(C.NTYPE)) {
      write(A, "");
      write(A, heading({{4, "NODO"}, {4, "X-DESP."}, {5, "Y-DESP."}, {5, "Z-DESP."}, {5, "MX-GIR."},
                        {5, "MY-GIR."}, {5, "MZ-GIR."}}));
      write(A, "");
    }
    for (int i = 1; i <= C.NPOIN; ++i) {
      BASE6O_B3D(A, A.M.LPNTN(i));
      write(A, fx::I(6, i) + e14(node_values(A, 1)));
    }
    if (C.IDINA != 0) {
      write(A, "");
      write(A, fx::X(10) + "VELOCIDAD Y ACELERACION");
      write(A, fx::X(10) + fx::rep("-", 23));
      write(A, "");
      // Two full passes over the nodes, first velocities from column 2, then accelerations from
      // column 3. The first letter of `kind` picks the column, so the names must keep different
      // initials.
      for (const char* kind : {"VELO", "ACEL"}) {
        const int col = kind[0] == 'V' ? 2 : 3;
        if (beam_type(C.NTYPE)) {
          write(A, "");
          write(A, fx::X(4) + "NODO" + fx::X(4) + "X-" + kind + fx::X(8) + "Y-" + kind + fx::X(8) + "Z-" + kind);
          write(A, "");
        }
        for (int i = 1; i <= C.NPOIN; ++i) {
          BASE6O_B3D(A, A.M.LPNTN(i));
          std::vector<double> v = node_values(A, col);
          // Drops the last three values of the node: six become the three that the X, Y and Z
          // headings name. With fewer than three, the size would wrap below zero, so the row is
          // left empty instead.
          v.resize(v.size() >= 3 ? v.size() - 3 : 0);
          write(A, fx::I(7, i) + fx::X(5) + e14(v));
        }
      }
    }
  }

  if (level >= 2) {
    write(A, "");
    write(A, fx::X(30) + "REACTIONS");
    write(A, fx::X(30) + fx::rep("-", 9));
    write(A, "");
    if (beam_type(C.NTYPE)) {
      write(A, "");
      write(A, heading({{6, "NODO"}, {5, "X-REAC"}, {5, "Y-REAC"}, {5, "Z-REAC"}, {5, "MX-REAC"},
                        {5, "MY-REAC"}, {5, "MZ-REAC"}}));
      write(A, "");
      for (int i = 1; i <= C.NVFIX; ++i) {
        const int node = A.B.NOFIX(i);
        BASE6O_B3D(A, A.M.LPNTN(node));
        std::vector<double> r;
        // TREACM goes by the position i in the list of fixed nodes, while the row shows the node
        // number from NOFIX.
        for (int j = 1; j <= C.NGLIB; ++j) r.push_back(A.B.TREACM(i, j));
        write(A, fx::I(6, node) + e14(r));
      }
    }
  }

  if (level >= 3) {
    write(A, "");
    write(A, fx::X(20) + "CODE3 :");
    const std::string gp = fx::X(4) + "G.P.";
    point_table(A, ISTATE,
                {{"", fx::X(30) + "GENERALIZED STRESSES", fx::X(30) + fx::rep("-", 20),
                  gp + heading({{6, "N"}, {8, "M-YY"}, {8, "M-ZZ"}, {8, "T"}, {8, "V-Y"}, {8, "V-Z"}}), ""},
                 true, false, 0, true, true});
    point_table(A, ISTATE,
                {{"", fx::X(30) + "GENERALIZED STRAINS", fx::X(30) + fx::rep("-", 19),
                  gp + heading({{6, "E-xx"}, {8, "G-yy"}, {8, "G-zz"}, {8, "T-xx"}, {8, "E-xy"}, {8, "E-xz"}}),
                  ""},
                 true, true, 6, false, true});
    // Both finite strain flags are off here, so the words after the twelfth are listed just as
    // stored.
    point_table(A, ISTATE,
                {{fx::rep(".", 80),
                  "0" + fx::X(1) + "G.P." + fx::X(6) + "XX-STRAIP" + fx::X(5) + "YY-STRAIP" + fx::X(5) +
                      "XY-STRAIP" + fx::X(5) + "ZZ-STRAIP" + fx::X(6) + "MAX P.S." + fx::X(6) + "MIN P.S." +
                      fx::X(3) + "ANGLE" + fx::X(8) + "DEFvolP."},
                 false, false, 12, false, false});
  }

  if (C.NCURV >= 1) OUTCU_B3D(A);
}

}  // namespace tavro
