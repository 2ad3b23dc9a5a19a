/*
 * Computes shell triangle areas and turns gravity, edge and face cards into nodal shares in the
 * element load vectors. The functions share the element work area A.E: BASE5O_SH brings a record
 * in, and changes last only once BASE5I_SH puts it back. EVALELEMENTAREA has to run before the
 * gravity and face readers, which take the area from VAREL(1). Shares are added to what RLOAD
 * already holds, so repeated cards and different load kinds accumulate.
 */
#include "input/model/shell_loads.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/stops.h"
#include "core/fixed.h"
#include "input/model/card_reading.h"
#include "input/model/load_steps.h"
#include "kinematics/jacobians.h"
#include "kinematics/shell_frames.h"
#include "kinematics/shell_triangle.h"
#include "numeric/euler_rotations.h"
#include "setup/element_records.h"

namespace tavro {

namespace {

void console(Analysis& A, const std::string& text) { A.U.write(Units::kConsole, text); }

// ELCOD(1..3, i) := coordinates of the loaded element's nodes.
void gather_coordinates(Analysis& A) {
  ElementWork& E = A.E;
  for (int i = 1; i <= A.C.NNODE; ++i) {
    // LNODS can carry a sign, so the absolute value is taken before it is used as an index into
    // LPNINV, which gives the row in COORD.
    const int p = A.M.LPNINV(std::abs(E.LNODS(i)));
    for (int k = 1; k <= 3; ++k) E.ELCOD(k, i) = A.M.COORD(p, k);
  }
}

// Adds `values` (count of them) to the entries of node position p of
// element e's load vector, the record loaded and stored around it.
void add_to_element(Analysis& A, int e, int p, const double* values, int count) {
  BASE5O_SH(A, e);
  // Node position 2 starts at entry 7, so its sixth value lands in entry 12.
  for (int k = 1; k <= count; ++k) A.E.RLOAD(6 * (p - 1) + k, 1) += values[k - 1];
  BASE5I_SH(A, e);
}

}  // namespace

void EVALELEMENTAREA(Analysis& A) {
  Control& C = A.C;
  std::array<double, 2 * 36> gp{};
  std::array<double, 4> xj{};
  const Mat GPCOD(gp, 2, 36, "GPCOD"), XJACM(xj, 2, 2, "XJACM");
  // The loop counter is the shared C.IELEM, which ends at NELEM + 1; code running afterwards must
  // set it again.
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_SH(A, C.IELEM);
    gather_coordinates(A);
    SWCOORD(A, C.IELEM);
    C.IGAUS = 0;
    // Each pass evaluates the same centroid (1/3, 1/3) and overwrites VAREL(1), so the area is not
    // summed over points.
    for (int i = 1; i <= C.NGAUL * C.NGAUE; ++i) {
      ++C.IGAUS;
      SFR2D_SH(A, 1.0 / 3.0, 1.0 / 3.0);
      double det = 0.0;
      JACOB2D_SH(A, XJACM, det, GPCOD);
      // The determinant is twice the area: a right triangle with legs 3 and 4 gives 12, hence 6.
      A.E.VAREL(1) = det / 2.0;
    }
    BASE5I_SH(A, C.IELEM);
  }
}

void EVALPROYECTEDAREA(Analysis& A, int IELEM, double& AX, double& AY, double& AZ) {
  AX = AY = AZ = 0.0;
  // Loading the record replaces the one in the work area, so a caller must store pending changes
  // first.
  BASE5O_SH(A, IELEM);
  gather_coordinates(A);
  const Array2<double>& X = A.E.ELCOD;
  const double x1 = X(1, 1), y1 = X(2, 1), z1 = X(3, 1);
  const double x2 = X(1, 2), y2 = X(2, 2), z2 = X(3, 2);
  const double x3 = X(1, 3), y3 = X(2, 3), z3 = X(3, 3);
  AX = 0.5 * (y1 * (z2 - z3) + y2 * (z3 - z1) + y3 * (z1 - z2));
  AY = 0.5 * (x1 * (z2 - z3) + x2 * (z3 - z1) + x3 * (z1 - z2));
  // Corners (0,0,0), (1,0,0), (0,1,0) give 0.5; swapping two of them gives -0.5, so the sign
  // follows the node order.
  AZ = 0.5 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
}

void GRAVITYLOADONNODES(Analysis& A, LineSource& src) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  console(A, "   + Start - Evaluating Gravity Loads");
  std::array<double, 3> angles{};
  double G = 0.0;
  read_card(src, "CARGA DE GRAVEDAD", angles[0], angles[1], angles[2], G);
  A.U.write(2, "  GRAVITY DIRECT." + fx::F(10, 3, angles[0]) + fx::F(10, 3, angles[1]) +
                   fx::F(10, 3, angles[2]));
  A.U.write(2, "");
  A.U.write(2, " CONST. GRAVITAT. =" + fx::F(10, 3, G));
  const Array1<int> SWFAS = read_weight_steps(A, src);
  std::array<double, 9> r{};
  const Mat R(r, 3, 3, "MATBASE");
  EULERANGLE(R, Vec(angles), 2);
  // MATBASE = R^T times (0, 0, -1).
  const double dir[3] = {-R(3, 1), -R(3, 2), -R(3, 3)};
  for (int e = 1; e <= C.NELEM; ++e) {
    // FELEM gives the element's construction step, and elements whose step is not flagged keep
    // their load vector untouched.
    if (SWFAS(M.FELEM(e)) != 1) continue;
    BASE5O_SH(A, e);
    const double area = A.E.VAREL(1);
    C.MATNE = A.E.MATNO(1);
    C.NCOMP = M.NUCOM(C.MATNE);
    // G = 10, area 2 and one layer of thickness 0.1, fraction 1 and density 2500 give W = 5000,
    // about 1666.7 per node. The thickness of layer l sits at index l + 1 of THLAY.
    double W = 0.0;
    for (int l = 1; l <= M.NULAY(C.MATNE); ++l)
      for (int c = 1; c <= M.NUCOMF(C.MATNE, l); ++c)
        W += G * area * M.THLAY(C.MATNE, l + 1) * M.PARTV(C.MATNE, l, c) *
             M.PROPS(M.LCPRO(C.MATNE, l, c), 4);
    // Only the three force entries are touched. The record is still loaded here, so one store
    // after the loop is enough.
    for (int p = 1; p <= 3; ++p)
      for (int k = 1; k <= 3; ++k) A.E.RLOAD(6 * (p - 1) + k, 1) += W * dir[k - 1] / 3.0;
    BASE5I_SH(A, e);
  }
  console(A, "+  + Successfully Evaluated Gravity Loads");
}

void EDGELOADONELEMENTS(Analysis& A, LineSource& src) {
  const Control& C = A.C;
  console(A, "   + Start - Reading Load Data On Edges");
  const std::vector<Holder> home = first_holders(A, Family::Shell);
  int m = 0;
  read_card(src, "LADOS CARGADOS", m);
  A.U.write(2, "0     TOTAL LOADED EDGES =," + fx::I(5, m));
  A.U.write(2, "0     LIST OF LADED EDGES AND ITS VAL.");
  for (int k = 0; k < m; ++k) {
    int n1 = 0, n2 = 0;
    read_card(src, "LADO CARGADO: NODOS", n1, n2);
    check_number(src, "LADO CARGADO: NODOS", "NODO", n1, C.NPOIN);
    check_number(src, "LADO CARGADO: NODOS", "NODO", n2, C.NPOIN);
    const CardLine node_line(src);  // for the nodes' elements, found once the values are in
    std::array<double, 6> q{};
    read_card(src, "LADO CARGADO: VALORES", q[0], q[1], q[2], q[3], q[4], q[5]);
    for (double v : q) check_magnitude(src, "LADO CARGADO: VALORES", "CARGA", v);
    const int p1 = A.M.LPNINV(n1), p2 = A.M.LPNINV(n2);
    double d2 = 0.0;
    for (int c = 1; c <= 3; ++c) d2 += std::pow(A.M.COORD(p1, c) - A.M.COORD(p2, c), 2);
    // Half the length turns a value per unit length into one end's share: length 4 and value 10
    // give 20 at each end, 40 in total. Two equal node numbers give zero length and so no load.
    const double h = std::sqrt(d2) / 2.0;
    for (double& v : q) v = h * v;
    for (int n : {n1, n2}) {
      // A node shared by several elements is loaded through one of them only; adding its share to
      // each would multiply the load.
      const Holder& at = home[static_cast<std::size_t>(A.M.LPNTN(n))];
      if (at.element == 0)
        runend_naming(A, Family::Shell, "** LOADED EDGE NODE IN NO ELEMENT **",
                      "NODO " + std::to_string(n) + line_text(node_line), n, 0.0);
      add_to_element(A, at.element, at.position, q.data(), 6);
    }
  }
  console(A, "+  + Successfully Read Load Data On Edges");
}

void FACELOADONELEMENTS(Analysis& A, LineSource& src) {
  const Control& C = A.C;
  console(A, "   + Start - Reading Load Data On Element Face");
  int m = 0;
  read_card(src, "ELEMENTOS CARGADOS", m);
  A.U.write(2, "0     TOTAL ELEMENT LOADED =" + fx::I(5, m));
  A.U.write(2, "0     LIST OF ELEMENT LOADED AND ITS VAL.");
  for (int k = 0; k < m; ++k) {
    int e = 0, axes = 0, projected = 0;
    read_card(src, "ELEMENTO CARGADO", e, axes, projected);
    check_number(src, "ELEMENTO CARGADO", "ELEMENTO", e, C.NELEM);
    std::array<double, 3> Q{};
    read_card(src, "ELEMENTO CARGADO: VALORES", Q[0], Q[1], Q[2]);
    for (double v : Q) check_magnitude(src, "ELEMENTO CARGADO: VALORES", "CARGA", v);
    BASE5O_SH(A, e);
    // The area is copied before the projected branch reloads the work area.
    const double area = A.E.VAREL(1);
    std::array<double, 6> load{};
    if (axes == 0 && projected == 1) {
      double ax = 0.0, ay = 0.0, az = 0.0;
      EVALPROYECTEDAREA(A, e, ax, ay, az);
      load = {ax * Q[0] / 3.0, ay * Q[1] / 3.0, az * Q[2] / 3.0, 0.0, 0.0, 0.0};
    } else if (axes == 0 && projected == 0) {
      for (int i = 0; i < 3; ++i) load[static_cast<std::size_t>(i)] = area * Q[static_cast<std::size_t>(i)] / 3.0;
    } else if (axes == 1) {
      // Rows of R are the local axes: global components are R^T Q.
      const Array1<double>& V = A.DB.VBAS3_SH;
      for (int i = 1; i <= 3; ++i) {
        double g = 0.0;
        // The index reads row j, column i of element e's nine stored values: e = 2, j = 3, i = 1
        // is entry 16. Running over j for a fixed i applies the transpose.
        for (int j = 1; j <= 3; ++j) g += V(9L * (e - 1) + 3 * (j - 1) + i) * Q[static_cast<std::size_t>(j - 1)];
        load[static_cast<std::size_t>(i - 1)] = area / 3.0 * g;
      }
    }
    // Every node gets the same share, and the last three entries stay zero, so face loads add no
    // moments.
    for (int p = 1; p <= 3; ++p) add_to_element(A, e, p, load.data(), 6);
  }
  console(A, "+  + Successfully Read Load Data On Element Face");
}

}  // namespace tavro
