/*
 * Reports cracking at the integration points of a 2D mesh and keeps each point's crack codes up to
 * date. A first pass counts cracked points per element, since the heading prints the number of
 * cracked elements ahead of any point. A second pass turns crack strains and stresses into rotated
 * axes, scales the strains to openings, stores the new codes and writes the listing. Point data
 * pass through the shared VB1, which has to be loaded for each point before it is read.
 */
#include "kinematics/crack_report.h"

#include <array>
#include <cmath>

#include "core/fixed.h"
#include "kinematics/strains.h"
#include "setup/element_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

constexpr int kConverged = 1;
constexpr int kSlot = 1;

struct PointWords {
  int stress, crack_strain, indicator, code1, code2;  // first word of each, less one for vectors
};

// With ntens = 4 the stresses are words 1 to 4, the crack strains start at word 9, the indicator
// is word 13 and the codes are words 15 and 16.
PointWords point_words(int ntens) {
  return {0, 2 * ntens, 3 * ntens + 1, 3 * ntens + 3, 3 * ntens + 4};
}

// The codes count as well as the indicator, so a point whose crack has closed (code 2) is still
// treated as cracked.
bool cracked(const Array1<double>& VB1, const PointWords& w) {
  return VB1(w.indicator) != 0.0 || VB1(w.code1) != 0.0 || VB1(w.code2) != 0.0;
}

// Opening rule: a closing crack (negative opening) reports 0 and keeps code
// 2 when it was open before.
void opening_code(double& o, double& code) {
  // An opening of exactly 0 counts as open. From code 1, an opening of -0.002 gives 0 and code 2;
  // from code 0 it gives 0 and stays 0.
  if (o >= 0.0) {
    code = 1.0;
  } else {
    o = 0.0;
    code = code != 0.0 ? 2.0 : 0.0;
  }
}

void heading(Analysis& A, int cracked_elements) {
  A.U.write(2, "");
  A.U.write(2, "   RESULTADOS DE  FISURACION ");
  A.U.write(2, "- Nro. de elementos     fisurados:" + fx::I(5, cracked_elements));
  A.U.write(2, "");
  if (cracked_elements == 0) return;
  A.U.write(2, "P.G" + fx::X(2) + "Angulo" + fx::X(1) + fx::X(2) + "Lado" + "  E.FRAC" + fx::X(4) +
                   "Ep.Fi-1.L" + fx::X(4) + "Ep.Fi-2.L" + fx::X(4) + "Ep.Fi-3.L" + fx::X(3) +
                   "Sg.Fi-1.L" + fx::X(4) + "Sg.Fi-2.L" + fx::X(4) + "Sg.Fi-3.L" + fx::X(3) +
                   "d-Fisu.1" + fx::X(1) + "d-Fisu.2");
}

}  // namespace

double principal_angle_2d(double a, double b, double c) {
  const double h = (a - b) / 2.0;
  double phi = std::fabs(h) <= 1.0e-7 ? 0.7853981635 : std::atan(c / h) / 2.0;
  // The halved arc-tangent lies within 45 degrees of the first axis, so when b is larger a quarter
  // turn is added to reach the axis of the larger principal value. For a = 1, b = 3, c = 1: h =
  // -1, -0.3927 + 1.5708 = 1.178, or 67.5 degrees.
  if (b > a) phi += 1.570796327;
  return phi;
}

void FISURA_V2D(Analysis& A) {
  Control& C = A.C;
  Array1<double>& VB1 = A.DB.VB1_V2D;
  const std::string closing = " " + std::string(78, '-');
  if (C.NTYPE >= 3 && C.NTYPE <= 5) {
    A.U.write(2, closing);
    return;
  }
  const PointWords w = point_words(C.NTENS);

  // Count the cracked points of every element.
  int cracked_elements = 0;
  C.KGAUS = 0;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_V2D(A, C.IELEM);
    C.NFISU = 0;
    for (int i = 1; i <= C.NGAUL; ++i)
      for (int j = 1; j <= C.NGAUE; ++j) {
        ++C.KGAUS;
        BASE1_V2D(A, C.IELEM, i, j, kSlot, kConverged, 0);
        if (cracked(VB1, w)) ++C.NFISU;
      }
    if (C.NFISU > 0) ++cracked_elements;
    // The count reaches the second pass through the element record: NFISU is reused there after
    // BASE5O_V2D without a recount.
    BASE5I_V2D(A, C.IELEM);
  }

  // Crack axes, openings and codes of every point; the listing.
  const bool listing = C.NOUTP(2) > 3;
  std::array<double, 16> t1{}, t2{}, t3{};
  const Mat T1(t1, 4, 4, "T1"), T2(t2, 4, 4, "T2"), T3(t3, 4, 4, "T3");
  C.KGAUS = 0;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_V2D(A, C.IELEM);
    const bool report = listing && C.NFISU != 0 && C.NTYPE < 6;
    int c = 0;
    for (int i = 1; i <= C.NGAUL; ++i)
      for (int j = 1; j <= C.NGAUE; ++j) {
        ++C.KGAUS;
        ++c;
        double strain[3] = {0, 0, 0}, stress[3] = {0, 0, 0}, o1 = 0, o2 = 0;
        double energy = 0, angle = 0, L = 0;
        BASE1_V2D(A, C.IELEM, i, j, kSlot, kConverged, 0);
        if (cracked(VB1, w)) {
          const double ec[3] = {VB1(w.crack_strain + 1), VB1(w.crack_strain + 2),
                                VB1(w.crack_strain + 3)};
          const double sg[3] = {VB1(w.stress + 1), VB1(w.stress + 2), VB1(w.stress + 3)};
          // Taken in the original axes, before the rotation below.
          energy = sg[0] * ec[0] + sg[1] * ec[1] + sg[2] * ec[2];
          const double phi = principal_angle_2d(ec[0], ec[1], ec[2]);
          const double theta = phi - 1.5707963705062866;
          // In degrees. It differs from theta by half a turn, so both name the same line.
          angle = phi / 0.01745329238474369 + 90.0;
          TRANSF_V2D(theta, T1, T2, T3);
          for (int r = 1; r <= 3; ++r)
            for (int k = 1; k <= 3; ++k) {
              strain[r - 1] += T1(r, k) * ec[k - 1];
              stress[r - 1] += T2(r, k) * sg[k - 1];
            }
          if (C.NTYPE == 1 || C.NTYPE == 2) {
            L = C.CLENG;
          } else {
            // The length that turns strain into opening: a nonzero VAREL(1) wins, otherwise CLENG
            // = 4 and DETF = 9 would give 6.
            L = A.E.VAREL(1) != 0.0 ? A.E.VAREL(1) : std::sqrt(C.CLENG * C.DETF);
          }
          o1 = strain[0] * L;
          o2 = strain[1] * L;
          opening_code(o1, VB1(w.code1));
          opening_code(o2, VB1(w.code2));
          // Saves the codes even when nothing is listed; the next call needs them to tell a closed
          // crack from one that never opened.
          BASE1_V2D(A, C.IELEM, i, j, kSlot, kConverged, 1);
        }
        // Tied to the first point of the mesh rather than to a cracked one, so the count is
        // printed even when it is 0.
        if (listing && C.KGAUS == 1 && C.NTYPE < 6) heading(A, cracked_elements);
        // Uncracked points of a cracked element are still listed, with zeros, so c runs without
        // gaps.
        if (!report) continue;
        if (c == 1) {
          A.U.write(2, "");
          A.U.write(2, " ELEMENTO: " + fx::I(5, C.IELEM));
          A.U.write(2, "");
        }
        std::string line = fx::I(3, c) + fx::X(1) + fx::F(7, 2, angle) + fx::X(1) +
                           fx::F(5, 1, L) + fx::X(1) + fx::E(10, 3, energy) + fx::X(1) +
                           fx::E(10, 3, strain[0]) + fx::X(1) + fx::E(12, 4, strain[1]) +
                           fx::E(12, 4, strain[2]);
        for (double s : stress) line += fx::E(12, 4, s);
        line += fx::X(1) + fx::E(9, 3, o1) + fx::X(1) + fx::E(9, 3, o2);
        A.U.write(2, line);
        A.U.write(2, fx::X(113) + "C.Fi:" + fx::I(2, static_cast<long long>(VB1(w.code1))) +
                         fx::X(4) + "C.Fi:" + fx::I(2, static_cast<long long>(VB1(w.code2))));
      }
  }
  // Types 3 to 5 left at the top, so only types up to 2 get the energy total, which is read from
  // DISGL and not summed here.
  if (C.NTYPE > 5) return;
  A.U.write(2, "********  ENERGIA TOTAL DISIPADA -SOLIDO- : " + fx::E(15, 6, A.C.DISGL));
  A.U.write(2, closing);
}

}  // namespace tavro
