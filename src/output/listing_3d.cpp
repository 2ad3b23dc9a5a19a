#include <array>
#include <optional>
#include <vector>

#include "core/fixed.h"
#include "kinematics/shape_functions.h"
#include "material/laws/principal_stresses.h"
#include "output/curves.h"
#include "output/line_block.h"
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

enum class Table { Stresses, Strains, Plastic };

// Column line of a table: the six component names after `gap` blanks, the
// three principal columns and the last column.
std::string table_columns(int gap, const char* kind, int last_gap, const char* last) {
  std::string line = "0" + fx::X(1) + "G.P." + fx::X(gap);
  const char* comps[] = {"XX-", "YY-", "XY-", "ZZ-", "XZ-", "YZ-"};
  for (int k = 0; k < 6; ++k) line += (k ? fx::X(5) : "") + comps[k] + kind;
  return line + fx::X(7) + "P.S. 1" + fx::X(8) + "P.S. 2" + fx::X(8) + "P.S. 3" + fx::X(last_gap) + last;
}

std::string table_columns(Table t) {
  switch (t) {
    case Table::Stresses: return table_columns(9, "STRESS", 0, "E.P.S.");
    case Table::Strains: return table_columns(9, "STRAIN", 8, "DEFvol.");
    case Table::Plastic: break;
  }
  return table_columns(6, "STRAIP", 8, "DEFvolP.");
}

// The first word of a table's vector in a point record.
int first_word(const RecordLayout& L, Table t) {
  return t == Table::Stresses ? 1 : t == Table::Strains ? L.LESTRSG + 1 : L.LESTRAT + 1;
}

// One row of a table: the vector of the point record (slot, state) read
// from the store, converted under finite strain (`finite`: the run's
// measure, told once per table) where the table asks for it, its
// principal values and the last column.
std::array<double, 10> table_row(Analysis& A, Table t, bool finite, const ElementPoints& records, int I, int J,
                                 int K, int slot, int ISTATE) {
  const RecordLayout& L = A.L;
  const int first = first_word(L, t);
  const CompactStore& store = A.DB.BAS1_V3D;
  const int record = records.record(I, J, K, slot, ISTATE);
  std::array<double, 6> v{};
  store.load_words(record, first, 6, v.data());
  double x = 0.0;
  if (t == Table::Stresses) {
    if (finite) CAUCHY_V3D(A, Vec(v), I, J, K);
    store.load_words(record, L.LESCAL1, 1, &x);
  } else {
    for (double c : v) x += c;  // every component, shears included
    if (t == Table::Strains && finite) ALMANS_V3D(A, Vec(v), I, J, K);
  }
  std::array<double, 6> p{};
  PRINSI_V3D(A, CVec(v), Vec(p));
  return {v[0], v[1], v[2], v[3], v[4], v[5], p[0], p[1], p[2], x};
}

void write_table(Analysis& A, Table t, int ISTATE) {
  Control& C = A.C;
  Units& U = A.U;
  const ModelArrays& M = A.M;
  if (C.NTYPE == 6) {
    U.write(kListing, fx::rep(".", 80));
    U.write(kListing, table_columns(t));
  }
  // Under finite strain the rows compute Jacobians, which write their fault
  // to the listing before stopping: there each row is written at once.
  LineBlock out(U, kListing, !finite_strain_rows(C));
  const bool finite = C.LARGE != 0 && C.KSTRM == 2 && C.NTYPE < 11;
  std::string& text = out.text();
  fx::ERows rows(14, 6);  // the rows of a table often repeat (zero plastic strains)
  TableElements elements(A, Family::Solid3D, finite_strain_rows(C), C.NELEM);
  // The words the rows of the next element read are asked for meanwhile.
  const WordsAhead vector_ahead(A.DB.BAS1_V3D, first_word(A.L, t), 6);
  const bool scalar = t == Table::Stresses;  // the stress rows also read the equivalent plastic strain
  const WordsAhead scalar_ahead(A.DB.BAS1_V3D, A.L.LESCAL1, scalar ? 1 : 0);
  // The element's records and the next one's, at this element's indices
  // (none past the last); the next element's table serves it in turn where
  // its counts are the same.
  std::optional<ElementPoints> current, upcoming;
  std::array<int, 3> upcoming_counts{};
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    C.MATNE = elements.load(C.IELEM);
    const std::array<int, 3> counts{C.NGAUL, C.NGAUE, C.NGAU3};
    if (upcoming && upcoming_counts == counts)
      current.emplace(*upcoming);
    else
      current.emplace(A, Family::Solid3D, C.IELEM, C.NGAUL, C.NGAUE, C.NGAU3);
    upcoming.emplace(A, Family::Solid3D, C.IELEM + 1, C.NGAUL, C.NGAUE, C.NGAU3);
    upcoming_counts = counts;
    const ElementPoints& records = *current;
    const ElementPoints& next = *upcoming;
    const int layers = C.NOUTP(3) != 0 ? M.NULAY(C.MATNE) : 0;
    add_element_line(text, C.IELEM);
    out.end_line();
    int p = 0;
    for (int I = 1; I <= C.NGAUL; ++I)
      for (int J = 1; J <= C.NGAUE; ++J)
        for (int K = 1; K <= C.NGAU3; ++K) {
          ++p;
          if (C.IELEM < C.NELEM) {
            const int ahead = next.find(I, J, K, 0, ISTATE);
            vector_ahead.fetch(ahead);
            if (scalar) scalar_ahead.fetch(ahead);
          }
          auto row = [&](int slot) {
            C.ICOMP = slot;
            const std::array<double, 10> values = table_row(A, t, finite, records, I, J, K, slot, ISTATE);
            if (C.NTYPE != 6) return;
            add_point_row(out, p, C.NCOMP, C.ICOMP, values, rows);
          };
          row(0);
          for (int l = 1; l <= layers; ++l)
            for (int j = 1; j <= M.NUCOMF(C.MATNE, l); ++j) row(M.LOCMA(C.MATNE, l, j));
        }
  }
  out.flush();
}

}  // namespace

void OUTPUT_V3D(Analysis& A, int ISTATE) {
  Control& C = A.C;
  Units& U = A.U;
  if (!listed_step(A)) return;
  const int level = output_level(C);
  C.LUSAL = kListing;
  write_title(A, kListing);

  if (level > 0) {
    if (C.NTYPE <= 6) U.write(kListing, "0" + fx::X(5) + "DISPLACEMENTS");
    if (C.NTYPE == 6)
      U.write(kListing, "0" + fx::X(6) + "NODO" + fx::X(6) + "X-DESP." + fx::X(7) + "Y-DESP." +
                            fx::X(7) + "Z-DESP.");
    std::string line;
    for (int i = 1; i <= C.NPOIN; ++i) {
      BASE6O_V3D(A, A.M.LPNTN(i));
      line.clear();
      fx::I(line, 10, i);
      node_fields(line, A, 1);
      U.write(kListing, line);
    }
    if (C.IDINA != 0) {
      U.write(kListing, "0" + fx::X(5) + "VELOCIDAD Y ACELERACION");
      if (C.NTYPE == 6)
        U.write(kListing, "0" + fx::X(4) + "NODO" + fx::X(5) + "X-VELO" + fx::X(8) + "Y-VELO" +
                              fx::X(8) + "Z-VELO" + fx::X(8) + "X-ACEL" + fx::X(8) + "Y-ACEL" +
                              fx::X(8) + "Z-ACEL");
      for (int i = 1; i <= C.NPOIN; ++i) {
        BASE6O_V3D(A, A.M.LPNTN(i));
        line.clear();
        fx::I(line, 7, i);
        fx::X(line, 5);
        node_fields(line, A, 2);
        node_fields(line, A, 3);
        U.write(kListing, line);
      }
    }
  }
  if (level > 1) {
    U.write(kListing, "0" + fx::X(5) + "REACTIONS");
    if (C.NTYPE == 6)
      U.write(kListing, "0" + fx::X(6) + "NODO" + fx::X(5) + "X-REAC." + fx::X(7) + "Y-REAC." +
                            fx::X(7) + "Z-REAC.");
    const bool rows = C.NTYPE <= 11;
    std::string line;
    for (int i = 1; i <= C.NVFIX && rows; ++i) {
      BASE6O_V3D(A, A.M.LPNTN(A.B.NOFIX(i)));
      line.clear();
      fx::I(line, 10, A.B.NOFIX(i));
      fx::X(line, 2);
      for (int d = 1; d <= C.NGLIB; ++d) fx::E(line, 14, 6, A.B.TREACM(i, d));
      U.write(kListing, line);
    }
  }
  if (level > 2)
    for (Table t : {Table::Stresses, Table::Strains, Table::Plastic}) write_table(A, t, ISTATE);

  if (C.NCURV > 0) OUTCU_V3D(A);
}

void GAUSPC_V3D(Analysis& A, double S, double T, double U, Vec GPCOD) {
  const Control& C = A.C;
  SFR3D(A, T, S, U);
  for (int i = 1; i <= 3; ++i) {
    GPCOD(i) = 0.0;
    for (int n = 1; n <= C.NNODE; ++n)
      GPCOD(i) += A.E.SHAPEN(n) * A.M.COORD(i, A.M.LPNINV(std::abs(A.E.LNODS(n))));
  }
}

}  // namespace tavro
