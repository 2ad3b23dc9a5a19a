/*
 * Writes the results listing of the 2D family and works out the global coordinates of its
 * integration points. OUTPUT_V2D settles level and unit, then writes title, nodal values,
 * reactions and point tables in that order, and the curves last. The tables share one walk:
 * each_point loads an element, calls the row function once with p = 0 for set-up and then once per
 * point, and composite_points adds the component slots on top. The current element, point count,
 * component and output unit sit in A.C, shared by all these routines, so two walks must not be
 * nested. GAUSPC_V2D relies on the element loaded before it.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "kinematics/shape_functions.h"
#include "material/laws/principal_stresses.h"
#include "numeric/index_functions.h"
#include "output/curves.h"
#include "output/listing.h"
#include "output/listing_parts.h"
#include "output/output_measures.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"

namespace tavro {

using namespace listing;

namespace {

constexpr int kListing = 2;
constexpr int kFieldListing = 29;
constexpr double kPi = 3.141592653589793;

// The two predicates do not cover every type: from type 6 on both are false, and those types take
// the final else branches of the tables and unit 29.
bool plane_solid(int t) { return t >= 3 && t <= 5; }
bool frame(int t) { return t == 1 || t == 2; }

// A column line "0", `lead` blanks, "NODO", then the names with their gaps.
std::string columns(int lead, int nodo_gap, std::initializer_list<const char*> names, int gap) {
  // The leading "0" is the line control that asks for an extra blank line. Name length plus gap
  // keeps a pitch of 14 columns: "X-DESP." has 7 letters and gap 7, "X-VELO" has 6 and gap 8.
  std::string line = "0" + fx::X(lead) + "NODO" + fx::X(nodo_gap);
  bool first = true;
  for (const char* n : names) {
    line += (first ? "" : fx::X(gap)) + n;
    first = false;
  }
  return line;
}

// Column line of a point table: "G.P.", the four components of `kind` with
// the axes of the type, the principal columns and the last column.
std::string table_columns(const char* a, const char* b, const char* kind, int angle_gap,
                          const char* last) {
  std::string line = "0" + fx::X(1) + "G.P." + fx::X(6);
  // The order must match the stored components: axes X, Y give XX, YY, XY, ZZ, while R, Z give RR,
  // ZZ, RZ, TT. The first letter of `a` alone decides the fourth name.
  const std::string pair[4] = {std::string(a) + a, std::string(b) + b, std::string(a) + b,
                               std::string(a[0] == 'R' ? "TT" : "ZZ")};
  for (int k = 0; k < 4; ++k) line += (k ? fx::X(5) : "") + pair[k] + "-" + kind;
  return line + fx::X(6) + "MAX P.S." + fx::X(6) + "MIN P.S." + fx::X(angle_gap) + "ANGLE" +
         fx::X(8) + last;
}

// The four components, the principal values and their angle, then `last`.
std::array<double, 8> principal_row(const std::array<double, 4>& v, double last) {
  double pmax = 0, pmin = 0, ang = 0;
  // Only the first three components enter the principal values; v[3] is just passed on to its
  // column. The angle comes back in radians and is listed in degrees, so pi/4 shows as 45.
  PRINSI_V2D(v[0], v[1], v[2], pmax, pmin, ang);
  return {v[0], v[1], v[2], v[3], pmax, pmin, ang * 180.0 / kPi, last};
}

// The point record (I, J, slot) of the current element in state ISTATE,
// read a few words at a time.
struct PointWords {
  const CompactStore& store;
  int record;
  PointWords(const Analysis& A, const ElementPoints& records, int I, int J, int slot, int ISTATE)
      : store(A.DB.BAS1_V2D), record(records.record(I, J, 1, slot, ISTATE)) {}
  // Words first .. first + n - 1 into to[0 .. n-1].
  void get(int first, int n, double* to) const { store.load_words(record, first, n, to); }
  // The same into `v`, resized to n.
  void get(int first, int n, std::vector<double>& v) const {
    // A negative n would turn into a huge size in the cast, so it is cut to 0 and the vector ends
    // up empty.
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    get(first, n, v.data());
  }
  double word(int w) const {
    double x = 0.0;
    get(w, 1, &x);
    return x;
  }
};

// The reused line of a table's rows and the memory of its last values (the
// rows often repeat: zero plastic strains).
struct Rows {
  std::string line;
  fx::ERows values{14, 6};
};

// A point row of a table.
void write_row(Analysis& A, int unit, Rows& rows, int p, std::span<const double> values) {
  // Clearing keeps the memory of the string, so the rows of a table reuse one line. The Rows
  // object must stay the same through a table for its remembered values to be of use.
  rows.line.clear();
  add_point_row(rows.line, p, A.C.NCOMP, A.C.ICOMP, values, rows.values);
  A.U.write(unit, rows.line);
}

// Walks the points of every element for a table: element line, then per
// point (I, J) the rows `row(p, I, J, records)` returns, `records` numbering
// the element's point records.
template <typename Row>
void each_point(Analysis& A, int element_unit, Row row) {
  Control& C = A.C;
  // KGAUS numbers the points through the whole mesh and restarts with each table, whereas p below
  // restarts with each element.
  C.KGAUS = 0;
  std::string line;
  TableElements elements(A, Family::Solid2D, finite_strain_rows(C), C.NELEM);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    // The load comes first: the material number, the point counts used for the records and the
    // set-up call all depend on the current element.
    C.MATNE = elements.load(C.IELEM);
    const ElementPoints records(A, Family::Solid2D, C.IELEM, C.NGAUL, C.NGAUE, 1);
    // p = 0 marks this call as set-up, so a row function must test p before it touches a record:
    // the indices 0, 0 name no point.
    row(0, 0, 0, records);  // element set-up of the table
    element_line(line, C.IELEM);
    A.U.write(element_unit == 0 ? C.LUSAL : element_unit, line);
    int p = 0;
    for (int I = 1; I <= C.NGAUL; ++I)
      for (int J = 1; J <= C.NGAUE; ++J) {
        ++C.KGAUS;
        row(++p, I, J, records);
      }
  }
}

// The points of a table with component rows: per point the whole point
// (slot 0), then the components of layers 1..NULAY when NOUTP(3) is set;
// no row at all when the composite has no components.
template <typename Row>
void composite_points(Analysis& A, int element_unit, Row row) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  int layers = 0;
  each_point(A, element_unit, [&](int p, int I, int J, const ElementPoints& records) {
    if (p == 0) {
      // Set-up runs once per element because both counts depend on its material. The points that
      // follow read them from C.NCOMP and the captured `layers`.
      C.NCOMP = M.NUCOM(C.MATNE);
      layers = C.NOUTP(3) != 0 ? M.NULAY(C.MATNE) : 0;
      return;
    }
    if (C.NCOMP <= 0) return;
    auto one = [&](int slot) {
      // ICOMP has to be set before the row is written, since write_row takes the component label
      // from it and not from an argument.
      C.ICOMP = slot;
      row(p, I, J, slot, records);
    };
    one(0);
    // LOCMA turns layer and component into the record slot. With 2 layers of 3 components a point
    // gets 1 + 2 * 3 = 7 rows.
    for (int l = 1; l <= layers; ++l)
      for (int j = 1; j <= C.NCOMP; ++j) one(M.LOCMA(C.MATNE, l, j));
  });
}

// Solid types 3 to 5 list four stresses with principal values and the scalar at LESCAL1; other
// types list NSTR1 words of a second group in the record instead. Rows go to C.LUSAL, which the
// caller must have set.
void stress_table(Analysis& A, int ISTATE) {
  Control& C = A.C;
  Units& U = A.U;
  const RecordLayout& L = A.L;
  if (C.NTYPE == 3 || C.NTYPE == 4 || C.NTYPE == 5) {
    U.write(kListing, fx::rep(".", 80));
    U.write(kListing, C.NTYPE == 5 ? table_columns("R", "Z", "STRESS", 4, "E.P.S.")
                                   : table_columns("X", "Y", "STRESS", 4, "E.P.S."));
  } else if (frame(C.NTYPE)) {
    U.write(kListing, fx::rep(".", 80));
    U.write(kListing, "0" + fx::X(1) + "G.P." + fx::X(6) + "ESF.AXIAL" + fx::X(5) + "ESF.CORTE" +
                          fx::X(5) + "MOM.FLECT");
  }
  Rows rows;
  std::vector<double> second;
  composite_points(A, 0, [&](int p, int I, int J, int slot, const ElementPoints& records) {
    const PointWords record(A, records, I, J, slot, ISTATE);
    std::array<double, 4> s{};
    // At most four words fit in `s`. With NSTR1 = 3 the fourth keeps its initial 0 and is listed
    // as such.
    record.get(1, std::min(C.NSTR1, 4), s.data());
    // The conversion works in place on the local copy and must precede principal_row, so that the
    // principal values belong to the stresses shown beside them.
    if (C.LARGE != 0 && C.KSTRM == 2 && C.NTYPE <= 5) CAUCHY(A, Vec(s), I, J);
    if (plane_solid(C.NTYPE)) {
      write_row(A, C.LUSAL, rows, p, principal_row(s, record.word(L.LESCAL1)));
    } else {
      // LEVSTRAT counts the words before its group, hence the + 1; LESCAL1 above is used as a word
      // number directly.
      record.get(L.LEVSTRAT + 1, C.NSTR1, second);
      write_row(A, C.LUSAL, rows, p, second);
    }
  });
}

// Walks the points with each_point directly, so only slot 0, the whole point, is listed, even when
// NOUTP(3) asks for components.
void strain_table(Analysis& A, int ISTATE) {
  Control& C = A.C;
  Units& U = A.U;
  const RecordLayout& L = A.L;
  if (plane_solid(C.NTYPE)) {
    U.write(kListing, fx::rep(".", 80));
    U.write(kListing, C.NTYPE == 5 ? table_columns("R", "Z", "STRAIN", 3, "DEFvol.")
                                   : table_columns("X", "Y", "STRAIN", 3, "DEFvol."));
  }
  Rows rows;
  std::vector<double> second;
  each_point(A, 0, [&](int p, int I, int J, const ElementPoints& records) {
    if (p == 0) {
      // Here NCOMP only shapes the label of the row; 0 means that no components were asked for.
      C.NCOMP = C.NOUTP(3) != 0 ? A.M.NUCOM(C.MATNE) : 0;
      return;
    }
    C.ICOMP = 0;
    const PointWords record(A, records, I, J, 0, ISTATE);
    std::array<double, 4> e{};
    double x = 0.0;
    record.get(L.LESTRSG + 1, std::min(C.NSTR1, 4), e.data());
    // The sum is taken from the stored words, before the conversion below, so the last column does
    // not change with it. Stored values 0.001, 0.002, 0 and 0.003 give 0.006.
    for (int k = 0; k < C.NSTR1 && k < 4; ++k) x += e[static_cast<std::size_t>(k)];
    // The second group of words, read only for the rows that show it.
    const auto second_row = [&] {
      record.get(L.LESTRSGT + 1, C.NSTR1, second);
      write_row(A, C.LUSAL, rows, p, second);
    };
    // Must stay ahead of the ALMANS call: types from 6 on list their second group unconverted and
    // leave here.
    if (C.LARGE != 0 && C.KSTRM == 2 && C.NTYPE >= 6) return second_row();
    if (C.LARGE != 0 && C.KSTRM == 2) ALMANS(A, Vec(e), I, J);
    if (plane_solid(C.NTYPE))
      write_row(A, C.LUSAL, rows, p, principal_row(e, x));
    else if (frame(C.NTYPE))
      write_row(A, C.LUSAL, rows, p, std::span<const double>(e.data(), static_cast<std::size_t>(std::min(C.NSTR1, 4))));
    else
      second_row();
  });
}

// Frames and types from 6 on return before anything is written. The others are listed from the
// words after LESTRAT, with no finite strain conversion.
void plastic_table(Analysis& A, int ISTATE) {
  Control& C = A.C;
  Units& U = A.U;
  const RecordLayout& L = A.L;
  if (frame(C.NTYPE) || C.NTYPE >= 6) return;
  if (plane_solid(C.NTYPE)) {
    U.write(kListing, fx::rep(".", 80));
    U.write(kListing, table_columns("X", "Y", "STRAIP", 3, "DEFvolP."));
    if (C.NTYPE == 5) {
      U.write(kListing, fx::rep(",", 80));
      U.write(kListing, table_columns("R", "Z", "STRAIP", 3, "DEFvolP."));
    }
  }
  Rows rows;
  composite_points(A, kListing, [&](int p, int I, int J, int slot, const ElementPoints& records) {
    const PointWords record(A, records, I, J, slot, ISTATE);
    std::array<double, 4> e{};
    double x = 0.0;
    record.get(L.LESTRAT + 1, std::min(C.NSTR1, 4), e.data());
    for (int k = 0; k < C.NSTR1 && k < 4; ++k) x += e[static_cast<std::size_t>(k)];
    write_row(A, kListing, rows, p, principal_row(e, x));
  });
}

void node_rows(Analysis& A) {
  Control& C = A.C;
  std::string line;
  for (int i = 1; i <= C.NPOIN; ++i) {
    // LPNTN turns the listed number i into the number the node is stored under. The load makes it
    // the current node, from which node_fields takes its values, so it must come first.
    BASE6O_V2D(A, A.M.LPNTN(i));
    line.clear();
    fx::I(line, 10, i);
    node_fields(line, A, 1);
    A.U.write(C.LUSAL, line);
  }
}

}  // namespace

void OUTPUT_V2D(Analysis& A, int ISTATE) {
  Control& C = A.C;
  Units& U = A.U;
  // A step that is not listed also skips the curves at the end.
  if (!listed_step(A)) return;
  // Levels add up: 2 writes displacements and reactions, 3 the point tables as well.
  const int level = output_level(C);
  C.LUSAL = C.NTYPE < 6 ? kListing : kFieldListing;
  U.write(C.LUSAL, " CODE2   :");
  write_title(A, C.LUSAL);

  if (level >= 1) {
    if (C.NTYPE <= 5) {
      U.write(kListing, "0" + fx::X(5) + "DISPLACEMENTS");
      C.LUSAL = kListing;
      if (C.NTYPE == 3 || C.NTYPE == 4) U.write(kListing, columns(6, 6, {"X-DESP.", "Y-DESP."}, 7));
      if (C.NTYPE == 5) U.write(kListing, columns(6, 6, {"R-DESP.", "Z-DESP."}, 7));
    } else {
      C.LUSAL = kFieldListing;
    }
    node_rows(A);
    if (C.IDINA != 0) {
      C.LUSAL = C.NTYPE < 6 ? kListing : kFieldListing;
      U.write(C.LUSAL, "0" + fx::X(5) + "VELOCIDAD Y ACELERACION");
      if (C.NTYPE == 3 || C.NTYPE == 4)
        U.write(kListing, columns(4, 5, {"X-VELO", "Y-VELO", "X-ACEL", "Y-ACEL"}, 8));
      if (C.NTYPE == 5) U.write(kListing, columns(4, 5, {"R-VELO", "Z-VELO", "Z-ACEL", "Z-ACEL"}, 8));
      if (frame(C.NTYPE))
        U.write(kListing,
                columns(4, 5, {"X-VELO", "Y-VELO", "0-VELO", "X-ACEL", "Y-ACEL", "0-ACEL"}, 8));
      std::string line;
      for (int i = 1; i <= C.NPOIN; ++i) {
        // One load serves both groups: column 2 holds the velocities and column 3 the
        // accelerations, put side by side on one line.
        BASE6O_V2D(A, A.M.LPNTN(i));
        line.clear();
        fx::I(line, 7, i);
        fx::X(line, 5);
        node_fields(line, A, 2);
        node_fields(line, A, 3);
        U.write(C.LUSAL, line);
      }
    }
  }
  if (level >= 2) {
    U.write(C.LUSAL, "0" + fx::X(5) + "REACTIONS");
    if (C.NTYPE == 3 || C.NTYPE == 4) U.write(kListing, columns(6, 6, {"X-REAC.", "Y-REAC."}, 7));
    if (C.NTYPE == 5) U.write(kListing, columns(6, 6, {"R-REAC.", "Z-REAC."}, 7));
    if (frame(C.NTYPE)) U.write(kListing, columns(6, 6, {"X-REAC.", "Y-REAC.", "M-REAC."}, 7));
    // The type test in the loop condition leaves the reaction title without rows from type 6 on.
    for (int i = 1; i <= C.NVFIX && C.NTYPE <= 5; ++i) {
      BASE6O_V2D(A, A.M.LPNTN(A.B.NOFIX(i)));
      std::vector<double> r;
      // TREACM is indexed by the position i in the list of fixed nodes, not by the node number,
      // which NOFIX(i) gives.
      for (int d = 1; d <= C.NGLIB; ++d) r.push_back(A.B.TREACM(i, d));
      U.write(kListing, fx::I(10, A.B.NOFIX(i)) + e14(r));
    }
  }
  if (level >= 3) {
    U.write(C.LUSAL, " CODE3   :");
    stress_table(A, ISTATE);
    strain_table(A, ISTATE);
    plastic_table(A, ISTATE);
  }
  if (C.NCURV > 0) OUTCU_V2D(A);
}

// Interpolates the nodal coordinates with the shape functions at the point. Two nodes at x = 2 and
// x = 6 with shape values 0.5 each give x = 4. The element's nodes must already be loaded.
void GAUSPC_V2D(Analysis& A, double S, double T, Vec GPCOD) {
  const Control& C = A.C;
  // SFR2D takes T before S, the reverse of this function's own order; swapping them would move the
  // points.
  if (frame(C.NTYPE))
    SFR1D(A, S);
  else
    SFR2D(A, T, S);
  for (int i = 1; i <= 2; ++i) {
    // The sum builds up in the caller's vector, so whatever it held must be cleared first.
    GPCOD(i) = 0.0;
    for (int n = 1; n <= C.NNODE; ++n)
      GPCOD(i) += A.E.SHAPEN(n) * A.M.COORD(A.M.LPNINV(std::abs(A.E.LNODS(n))), i);
  }
}

void GAUSPO_V2D(Analysis& A, double S, double T, int KPOINT, Mat GPCOD) {
  std::array<double, 2> g{};
  GAUSPC_V2D(A, S, T, Vec(g));
  GPCOD(1, KPOINT) = g[0];
  GPCOD(2, KPOINT) = g[1];
}

void GAUSPOST_V2D(Analysis& A) {
  Control& C = A.C;
  const int unit = C.NTYPE < 6 ? 28 : 30;
  // The point count in this line is the one held on entry, as no element has been loaded yet by
  // the loop below.
  A.U.write(unit, fx::A(15, "PUNTOS DE GAUSS") + fx::I(8, 0) + fx::I(8, C.NGAUL * C.NGAUE) +
                      fx::I(8, 0) + fx::I(8, 0) + fx::I(8, 0));
  C.KGAUS = 0;
  // One column per point of an element, used again for the next element; 81 columns allow at most
  // 9 by 9 points.
  std::array<double, 2 * 81> table{};
  Mat GPCOD(table, 2, 81, "GPCOD");
  std::string line;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_V2D(A, C.IELEM);
    int p = 0;
    for (int I = 1; I <= C.NGAUL; ++I) {
      const double S = A.E.POSGP(I);
      for (int J = 1; J <= C.NGAUE; ++J) {
        const double T = A.E.POSGP(IEQFU(C, I, J));
        ++p;
        // With 4 points per element, the first point of element 2 has p = 1 but is listed as
        // number 5.
        ++C.KGAUS;
        GAUSPO_V2D(A, S, T, p, GPCOD);
        line.clear();
        fx::I(line, 5, C.KGAUS);
        fx::E(line, 15, 8, GPCOD(1, p));
        fx::E(line, 15, 8, GPCOD(2, p));
        A.U.write(unit, line);
      }
    }
  }
}

}  // namespace tavro
