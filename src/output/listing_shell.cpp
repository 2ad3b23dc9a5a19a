#include "output/listing_shell.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed.h"
#include "output/curves.h"
#include "output/listing_parts.h"
#include "output/shell_section_forces.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

using namespace listing;

constexpr int kListing = 2;
constexpr int kFieldListing = 29;
constexpr int kStressAt = 29, kStrainAt = 35;  // first words of STRSGT and STRATT
constexpr int kValues = 4;                     // NSTR1 of the shell triangle

// Lines of `per_line` values, the first after `first`, the rest after
// `indent` blanks; `line` is the reused text of a line.
void value_lines(Analysis& A, std::string& line, std::string_view first, std::span<const double> v,
                 std::size_t per_line, int indent) {
  for (std::size_t k = 0; k < v.size() || k == 0; k += per_line) {
    line.clear();
    if (k == 0)
      line += first;
    else
      fx::X(line, indent);
    e14(line, v.subspan(k, std::min(v.size(), k + per_line) - k));
    A.U.write(kFieldListing, line);
  }
}

// Words first .. first + kValues - 1 of the point record (IG, JG, slot) of
// the current element in state ISTATE.
std::array<double, kValues> record_values(const Analysis& A, int IG, int JG, int slot, int ISTATE, int first) {
  std::array<double, kValues> v{};
  load_point_words(A, Family::Shell, PointRecord::Results, A.C.IELEM, IG, JG, 1, slot, ISTATE, first,
                   kValues, v.data());
  return v;
}

void stress_section(Analysis& A, int ISTATE) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  C.KGAUS = 0;
  std::string line;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_SH(A, C.IELEM);
    C.MATNE = A.E.MATNO(1);
    C.NCOMP = M.NUCOM(C.MATNE);
    const int groups = C.NOUTP(3) != 0 ? M.NULAY(C.MATNE) + 1 : 1;
    A.U.write(kFieldListing, element_line(C.IELEM));
    int p = 0;
    for (int IG = 1; IG <= C.NGAUL; ++IG)
      for (int JG = 1; JG <= C.NGAUE; ++JG) {
        ++C.KGAUS;
        ++p;
        if (C.NCOMP < 1) continue;
        for (int g = 1; g <= groups; ++g) {
          const int L = g - 1;
          // The layer's own components, by their index in the layer.
          for (int K = 1; K <= (g == 1 ? 1 : M.NUCOMF(C.MATNE, L)); ++K) {
            C.ICOMP = g == 1 ? 0 : M.LOCMA(C.MATNE, L, K);
            point_row(line, p, C.NCOMP, C.ICOMP, record_values(A, IG, JG, C.ICOMP, ISTATE, kStressAt));
            A.U.write(kFieldListing, line);
          }
        }
      }
  }
}

// Per element its line and per point p the section forces of its results
// (membrane forces, moments, transverse shears), as GiD gets them.
void section_force_section(Analysis& A, int ISTATE) {
  Control& C = A.C;
  A.U.write(kFieldListing, "0" + fx::X(5) + "SECTION FORCES  NXX NYY NXY MXX MYY MXY QX QY");
  std::string line;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_SH(A, C.IELEM);
    A.U.write(kFieldListing, element_line(C.IELEM));
    int p = 0;
    for (int IG = 1; IG <= C.NGAUL; ++IG)
      for (int JG = 1; JG <= C.NGAUE; ++JG) {
        line.clear();
        fx::I(line, 5, ++p);
        e14(line, shell_section_forces(A, C.IELEM, IG, JG, ISTATE));
        A.U.write(kFieldListing, line);
      }
  }
}

void strain_section(Analysis& A, int ISTATE) {
  Control& C = A.C;
  C.KGAUS = 0;
  std::string line;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_SH(A, C.IELEM);
    C.MATNE = A.E.MATNO(1);
    C.NCOMP = C.NOUTP(3) != 0 ? A.M.NUCOM(C.MATNE) : 0;
    A.U.write(kFieldListing, element_line(C.IELEM));
    int p = 0;
    for (int IG = 1; IG <= C.NGAUL; ++IG)
      for (int JG = 1; JG <= C.NGAUE; ++JG) {
        C.ICOMP = 0;
        ++C.KGAUS;
        ++p;
        point_row(line, p, C.NCOMP, 0, record_values(A, IG, JG, 0, ISTATE, kStrainAt));
        A.U.write(kFieldListing, line);
      }
  }
}

// One point of every output curve at each output, whatever its level.
void curves(Analysis& A) {
  if (A.C.NCURV > 0) OUTCU_SH(A);
}

}  // namespace

void OUTPUT_SH(Analysis& A, int ISTATE) {
  Control& C = A.C;
  if (!listed_step(A)) return;
  const int level = output_level(C);
  C.LUSAL = kListing;
  A.U.write(kListing, " CODE2   :");
  write_title(A, kListing);
  if (level < 1) return curves(A);

  C.LUSAL = kFieldListing;
  std::string line;
  for (int j = 1; j <= C.NPOIN; ++j) {
    BASE6O_SH(A, A.M.LPNTN(j));
    value_lines(A, line, fx::I(10, j), node_values(A, 1), 3, 10);
  }
  if (C.IDINA != 0) {
    A.U.write(kFieldListing, "0" + fx::X(5) + "VELOCIDAD Y ACELERACION");
    for (int j = 1; j <= C.NPOIN; ++j) {
      BASE6O_SH(A, A.M.LPNTN(j));
      std::vector<double> v = node_values(A, 2);
      const std::vector<double> acc = node_values(A, 3);
      v.insert(v.end(), acc.begin(), acc.end());
      value_lines(A, line, fx::I(7, j) + fx::X(5), v, 6, 12);
    }
  }
  if (level >= 2) A.U.write(kFieldListing, "0" + fx::X(5) + "REACTIONS");
  if (level >= 3) {
    A.U.write(kFieldListing, " CODE3   :");
    stress_section(A, ISTATE);
    section_force_section(A, ISTATE);
    strain_section(A, ISTATE);
  }
  curves(A);
}

}  // namespace tavro
