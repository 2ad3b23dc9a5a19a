#include "input/model/load_input.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/stops.h"
#include "core/cards.h"
#include "core/degrees.h"
#include "core/fixed.h"
#include "input/model/card_reading.h"
#include "input/model/echo_lines.h"
#include "input/model/load_interval.h"
#include "input/model/load_steps.h"
#include "input/model/mixture_values.h"
#include "input/model/shell_loads.h"
#include "input/model/side_nodes.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "numeric/euler_rotations.h"
#include "numeric/index_functions.h"
#include "setup/element_records.h"
#include "setup/integration_rules.h"

namespace tavro {

namespace {

// Single-precision constants of the load input: degrees per radian and 2 pi.
constexpr double kDegrees = sp(57.29578f);
constexpr double kTwoPi = sp(6.2831855f);

const char* const kSideCard = "LADO CARGADO";

// Side or face of a loaded element as read: element, node numbers, values
// per node (PRESS(i, c), at most 4 nodes and 3 values). One serves every
// side of a list.
struct LoadedSide {
  int element = 0;
  std::vector<int> nodes;
  CardLine node_line;  // the line of the node card
  Array2<double> PRESS{"PRESS"};
  LoadedSide() { PRESS.allocate(4, 3); }
};

// The element card, the node card and the value card of a loaded side or
// face, into `s` (values not on the cards are 0). `nodes_of` loads the
// element and gives the node count; every node carries `ncomp` values (0:
// the element's NDOFN).
template <typename NodesOf>
void read_side(Analysis& A, LineSource& src, int ncomp, LoadedSide& s, NodesOf&& nodes_of) {
  s.PRESS.fill(0.0);
  read_card(src, kSideCard, s.element);
  check_number(src, kSideCard, "ELEMENTO", s.element, A.C.NELEM);
  const int n = nodes_of(s.element);
  if (ncomp == 0) ncomp = A.C.NDOFN;
  s.nodes.assign(n, 0);
  read_card_targets(src, kSideCard,
                    {Target::each<int>(n, [&s](int k) -> int& { return s.nodes[k - 1]; })});
  // Taken by absolute value as on the element cards, the range checked first
  // (the least int has no absolute value).
  for (int node : s.nodes)
    check_number(src, kSideCard, "NODO", node < -A.C.NPOIN ? node : std::abs(node), A.C.NPOIN);
  s.node_line = src;
  read_card_targets(src, kSideCard, {Target::each<double>(n * ncomp, [&s, ncomp](int k) -> double& {
                      return s.PRESS((k - 1) / ncomp + 1, (k - 1) % ncomp + 1);
                    })});
  for (int k = 0; k < n * ncomp; ++k) check_magnitude(src, kSideCard, "CARGA", s.PRESS(k / ncomp + 1, k % ncomp + 1));
}

// The count card of the loaded sides or faces, into NEDGE, and its echo.
void read_side_count(Analysis& A, LineSource& src, const char* card) {
  read_card(src, card, A.C.NEDGE);
  A.U.write(2, "0" + fx::X(5) + "NO. DE LADOS CARGAD =" + fx::I(5, A.C.NEDGE));
  A.U.write(2, "0" + fx::X(5) + "LISTA DE LADOS CARGADOS Y CARGAS APLIC");
}

// Echo of a loaded side or face: the element and its node numbers (fields
// of `node_width`), then the NDOFN values of every node. The line holds the
// element field and three node fields; a fourth node opens the next line in
// the element's field (I10), as the layout starts over.
void echo_side(Analysis& A, const LoadedSide& s, int node_width) {
  std::vector<std::string> values;
  std::string line = fx::I(10, s.element) + fx::X(5);
  for (std::size_t i = 0; i < s.nodes.size(); ++i) {
    if (i == 3) {
      A.U.write(2, line);
      line = fx::I(10, s.nodes[i]);
      continue;
    }
    line += fx::I(node_width, s.nodes[i]);
  }
  A.U.write(2, line);
  for (long i = 1; i <= static_cast<long>(s.nodes.size()); ++i)
    for (int c = 1; c <= A.C.NDOFN; ++c) values.push_back(fx::F(10, 3, s.PRESS(i, c)));
  write_fields(A, "", values, 9, 0);
}

// The side's own nodes (data-file numbers) into ELCOD(1..dims, i).
void side_coordinates(Analysis& A, const LoadedSide& s, int dims, bool by_direction) {
  for (std::size_t i = 0; i < s.nodes.size(); ++i) {
    const int node = std::abs(s.nodes[i]);
    for (int c = 1; c <= dims; ++c)
      A.E.ELCOD(c, static_cast<long>(i) + 1) = by_direction ? A.M.COORD(c, node) : A.M.COORD(node, c);
  }
}

// The one-dimensional rule of a side: NNODE and NINTE stand for the side
// (NNODL nodes, Gauss-Legendre) while the rule and the shape functions at s
// are formed; both are restored.
void side_point(Analysis& A, int nnodl, int ngausl, int ig) {
  Control& C = A.C;
  const int nnode = C.NNODE, ninte = C.NINTE;
  C.NNODE = nnodl;
  C.NINTE = 1;
  INTEV2D(A, ngausl);
  SFR1D(A, A.E.POSGP(ig));
  C.NNODE = nnode;
  C.NINTE = ninte;
}

// Coordinates of the element's nodes: ELCOD(c, k) for c = 1..dims.
void element_coordinates(Analysis& A, int dims, bool by_direction) {
  for (int k = 1; k <= A.C.NNODE; ++k) {
    const int node = A.M.LPNINV(std::abs(A.E.LNODS(k)));
    for (int c = 1; c <= dims; ++c)
      A.E.ELCOD(c, k) = by_direction ? A.M.COORD(c, node) : A.M.COORD(node, c);
  }
}

// Weight of the current plane point: W2 * |J| * WEIGP(IG) (line elements:
// |J| * WEIGP(IG)), with the point's coordinates in GPCOD(:, IGAUS).
double plane_point(Analysis& A, Family f, int ig, int jg, Array2<double>& GPCOD) {
  Control& C = A.C;
  const double s = A.E.POSGP(ig);
  double djacb = 0.0;
  std::array<double, 9> xjacm{};
  if (C.NTYPE == 1 || C.NTYPE == 2) {
    std::array<double, 3> tangent{};
    SFR1D(A, s);
    JACOB1D(A, f, djacb, Mat(GPCOD), Vec(tangent));
    return djacb * A.E.WEIGP(ig);
  }
  SFR2D(A, A.E.POSGP(IEQFU(C, ig, jg)), s);
  JACOB2D(A, Mat(xjacm, 2, 2), djacb, Mat(GPCOD));
  const double w2 = C.NGAUE == 1 ? 1.0 : A.E.WEIGP(jg);
  return w2 * djacb * A.E.WEIGP(ig);
}

// The points of the current plane element in rule order (IGAUS counts
// them), each with the volume it stands for: the weight of plane_point,
// above element type 2 times the thickness when one is given and, for the
// axisymmetric type `axisym`, times 2 pi r.
template <typename Each>
void plane_volumes(Analysis& A, Family f, double thick, int axisym, Array2<double>& GPCOD, Each&& each) {
  Control& C = A.C;
  element_coordinates(A, 2, false);
  C.IGAUS = 0;
  for (int ig = 1; ig <= C.NGAUL; ++ig)
    for (int jg = 1; jg <= C.NGAUE; ++jg) {
      C.IGAUS = C.IGAUS + 1;
      double dv = plane_point(A, f, ig, jg, GPCOD);
      if (C.NTYPE != 1 && C.NTYPE != 2) {
        if (thick != 0.0) dv = dv * thick;
        if (C.NTYPE == axisym) dv = dv * kTwoPi * GPCOD(1, C.IGAUS);
      }
      each(dv);
    }
}

// Mixture value of a property over the composite of the current element.
double mixture(Analysis& A, int prop) {
  A.C.MATNE = A.E.MATNO(1);
  A.C.NCOMP = A.M.NUCOM(A.C.MATNE);
  double v = 0.0;
  PROCOM_V(A, v, prop);
  return v;
}

// The self-weight of the 2D family.
void self_weight_2d(Analysis& A, LineSource& src) {
  Control& C = A.C;
  const Family f = Family::Solid2D;
  double alpha = 0.0, G = 0.0;
  read_card(src, "GRAVEDAD", alpha, G);
  for (double v : {alpha, G}) check_magnitude(src, "GRAVEDAD", "VALOR", v);
  A.U.write(2, "0" + std::string(" ANGULO GRAVIT =") + fx::F(10, 3, alpha) +
                   " CONST. GRAVITAT. =" + fx::F(10, 3, G));
  const Array1<int> SWFAS = read_weight_steps(A, src);
  alpha = alpha / kDegrees;
  Array2<double> GPCOD("GPCOD");
  GPCOD.allocate(2, 36);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    const int e = C.IELEM;
    if (SWFAS(A.M.FELEM(e)) == 0) continue;
    BASE5O_V2D(A, e);
    const double thick = mixture(A, 3);
    const double rho = mixture(A, 4);
    check_weight_element(A, rho, " NO PUEDO RESOLVER CON DENSIDAD NULA ");
    const double gx = rho * G * std::sin(alpha), gy = -rho * G * std::cos(alpha);
    plane_volumes(A, f, thick, 5, GPCOD, [&](double dv) {
      for (int k = 1; k <= C.NNODE; ++k) {
        A.E.RLOAD((k - 1) * C.NDOFN + 1, 1) += gx * dv * A.E.SHAPEN(k);
        A.E.RLOAD((k - 1) * C.NDOFN + 2, 1) += gy * dv * A.E.SHAPEN(k);
      }
    });
    BASE5I_V2D(A, e);
  }
}

// Side loads of the 2D family: per side point the pressures interpolated,
// the side tangent D (its length the side length per unit of s), the normal
// pressure along D turned by +90 degrees and the tangential one along D.
void side_loads_2d(Analysis& A, LineSource& src) {
  Control& C = A.C;
  if (C.NTYPE == 2)
    runend_naming(A, Family::Solid2D, "ELEM. DE RETICUL. CON CARGA DISTRIBUIDA ? -- !NO!",
                  "TIPO DE ELEMENTO " + std::to_string(C.NTYPE), C.NTYPE, 0.0);
  read_side_count(A, src, "NUMERO DE LADOS CARGADOS");
  int nnodl = 0, ngausl = 0;
  LoadedSide s;
  for (C.IEDGE = 1; C.IEDGE <= C.NEDGE; ++C.IEDGE) {
    read_side(A, src, 0, s, [&](int e) {
      NODEG1_V2D(A, e, nnodl, ngausl);
      return nnodl;
    });
    echo_side(A, s, 5);
    BASE5O_V2D(A, s.element);
    side_coordinates(A, s, 2, false);
    const std::vector<int> p = side_positions(A, s.element, s.nodes, s.node_line);
    for (int ig = 1; ig <= ngausl; ++ig) {
      side_point(A, nnodl, ngausl, ig);
      double P[3] = {0, 0, 0}, D[2] = {0, 0}, r = 0.0, m = 0.0;
      for (int i = 1; i <= nnodl; ++i) {
        const double N = A.E.SHAPEN(i);
        for (int c = 0; c < 2; ++c) {
          P[c] += N * s.PRESS(i, c + 1);
          D[c] += A.E.DERIV(1, i) * A.E.ELCOD(c + 1, i);
        }
        r += N * A.E.ELCOD(1, i);
        m += N * s.PRESS(i, 3);
      }
      const double fx_ = D[0] * P[1] - D[1] * P[0];
      const double fy_ = D[0] * P[0] + D[1] * P[1];
      double w = A.E.WEIGP(ig);
      if (C.NTYPE == 5) w = w * kTwoPi * r;
      for (int i = 1; i <= nnodl; ++i) {
        const int base = (p[i - 1] - 1) * C.NDOFN;
        const double N = A.E.SHAPEN(i);
        A.E.RLOAD(base + 1, 1) += fx_ * w * N;
        A.E.RLOAD(base + 2, 1) += fy_ * w * N;
        if (C.NTYPE == 1) A.E.RLOAD(base + 3, 1) += m * w * N;
      }
    }
    BASE5I_V2D(A, s.element);
  }
}

// Point loads: NGLIB values per node added to the DOFs of its position.
void point_loads(Analysis& A, Family f) {
  Array1<double> POINT("POINT");
  POINT.allocate(A.C.MDOFN > 3 ? A.C.MDOFN : 3);
  read_node_list(
      A, f, "CARGA PUNTUAL",
      [&](LineSource& src, int n) {
        POINT.fill(0.0);
        read_card_targets(src, "CARGA PUNTUAL", {Target::range(POINT, 1, A.C.NGLIB)});
        for (int l = 1; l <= A.C.NGLIB; ++l) check_magnitude(src, "CARGA PUNTUAL", "CARGA", POINT(l));
        std::vector<std::string> v;
        for (int l = 1; l <= A.C.NGLIB; ++l)
          v.push_back(f == Family::Solid3D ? fx::X(4) + fx::E(12, 6, POINT(l))
                                           : fx::X(1) + fx::E(12, 6, POINT(l)));
        if (f == Family::Solid3D) {
          write_fields(A, fx::X(8) + fx::I(9, n), v, 3, 17);
        } else if (f == Family::Shell) {
          A.U.write(2, fx::I(7, n));
          write_fields(A, fx::X(10), v, 3, 10);
        } else {
          write_fields(A, fx::I(5, n), v, 3, 5);
        }
      },
      [&](int k) {
        for (int l = 1; l <= A.C.NDOFN; ++l) A.E.RLOAD((k - 1) * A.C.NDOFN + l, 1) += POINT(l);
      });
}

void nodal_loads_heading(Analysis& A) {
  write_lines(A, 2, {"", std::string(30, '-') + " NODAL LOADS " + std::string(30, '-'), ""});
}

// The 3D self-weight: gravity (0, 0, -rho g) turned by the rotation of the
// angles FI, THETA, HI, integrated over the element's volume.
void self_weight_3d(Analysis& A, LineSource& src) {
  Control& C = A.C;
  double FI = 0, THETA = 0, HI = 0, GRAVY = 0;
  read_card(src, "GRAVEDAD", FI, THETA, HI, GRAVY);
  for (double v : {FI, THETA, HI, GRAVY}) check_magnitude(src, "GRAVEDAD", "VALOR", v);
  A.U.write(2, (ListOut() << "* ---- FI ---- THETA ---- HI ----- GRAVY ---- *").str());
  A.U.write(2, fx::F(10, 3, FI) + fx::F(10, 3, THETA) + fx::F(10, 3, HI) + fx::F(10, 3, GRAVY));
  const Array1<int> SWFAS = read_weight_steps(A, src);
  Array2<double> GPCOD("GPCOD");
  GPCOD.allocate(3, 36);
  std::array<double, 9> RMATX{}, xjacm{};
  CALRME(FI, THETA, HI, Mat(RMATX, 3, 3, "RMATX"));
  C.MATNE = 0;
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    const int e = C.IELEM;
    if (SWFAS(A.M.FELEM(e)) == 0) continue;
    BASE5O_V3D(A, e);
    const double rho = mixture(A, 4);
    check_weight_element(A, rho, " NO PUEDE RESOLVER CON DENSIDAD NULA ");
    const double GRAV[3] = {0.0, 0.0, -rho * GRAVY};
    double GCOM[3];
    for (int i = 0; i < 3; ++i) {
      GCOM[i] = 0.0;
      for (int j = 0; j < 3; ++j) GCOM[i] += RMATX[i + 3 * j] * GRAV[j];
    }
    element_coordinates(A, 3, true);
    C.IGAUS = 0;
    for (int i = 1; i <= C.NGAUL; ++i)
      for (int j = 1; j <= C.NGAUE; ++j)
        for (int k = 1; k <= C.NGAU3; ++k) {
          C.IGAUS = C.IGAUS + 1;
          const double s = A.E.POSGP(i), t = A.E.POSGP(IEQFU(C, i, j));
          const double u = A.E.POSGP(JEQFU(C, i, j, k));
          SFR3D(A, t, s, u);
          double djacb = 0.0;
          JACOB3D(A, Mat(xjacm, 3, 3), djacb, Mat(GPCOD));
          const double w2 = C.NGAUE == 1 ? 1.0 : A.E.WEIGP(j);
          const double w3 = C.NGAU3 == 1 ? 1.0 : A.E.WEIGP(k);
          const double dv = djacb * w2 * w3 * A.E.WEIGP(i);
          for (int n = 1; n <= C.NNODE; ++n)
            for (int c = 1; c <= 3; ++c)
              A.E.RLOAD((n - 1) * C.NDOFN + c, 1) += GCOM[c - 1] * dv * A.E.SHAPEN(n);
        }
    BASE5I_V3D(A, e);
  }
}

// Face loads of the 3D family: the values per unit area (global components)
// interpolated over the face and integrated over its area: a 3-node face by
// the three interior points of the triangle, a 4-node face by Gauss points,
// at least two per direction, so that a distorted face is integrated
// exactly.
void face_loads_3d(Analysis& A, LineSource& src) {
  Control& C = A.C;
  read_side_count(A, src, "NUMERO DE CARAS CARGADAS");
  Array2<double> GPCOD("GPCOD");
  GPCOD.allocate(3, 36);
  std::array<double, 9> xjacm{};
  int nnodf = 0, ngauf = 0;
  LoadedSide s;
  std::vector<std::array<double, 3>> points;  // s, t, weight of the face's rule
  for (C.IEDGE = 1; C.IEDGE <= C.NEDGE; ++C.IEDGE) {
    read_side(A, src, 0, s, [&](int e) {
      NODEG1_V3D(A, e, nnodf, ngauf);
      // Only the solid element (type 6) has faces with shape functions.
      if (C.NTYPE != 6)
        runend_naming(A, "** CARGA DE CARA EN UN ELEMENTO QUE NO ES SOLIDO **",
                      "ELEMENTO " + std::to_string(e) + ": TIPO " + std::to_string(C.NTYPE) + line_text(src), e,
                      C.NTYPE);
      return nnodf;
    });
    echo_side(A, s, 9);
    BASE5O_V3D(A, s.element);
    side_coordinates(A, s, 3, true);
    const std::vector<int> p = side_positions(A, s.element, s.nodes, s.node_line);
    const int nnode = C.NNODE, ninte = C.NINTE;
    const bool triangle = nnodf == 3;
    C.NNODE = nnodf;
    C.NINTE = triangle ? 4 : 1;
    const int n = triangle ? 2 : std::max(ngauf, 2);
    INTEGR3D(A, n);
    // Points: the triangle list pairs entry i with entry 1 (entry 2 for the
    // third point); the Gauss list forms the tensor product.
    points.clear();
    const Array1<double>& P = A.E.POSGP;
    const Array1<double>& W = A.E.WEIGP;
    if (triangle) {
      for (int i = 1; i <= 3; ++i) points.push_back({P(i), P(i == 3 ? 2 : 1), W(i)});
    } else {
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) points.push_back({P(i), P(j), W(i) * W(j)});
    }
    C.IGAUS = 0;
    for (const auto& [ps, pt, w] : points) {
      C.IGAUS = C.IGAUS + 1;
      SFR2D(A, pt, ps);
      double djacm = 0.0;
      JACOB2D_V3D(A, Mat(xjacm, 3, 3), djacm, Mat(GPCOD));
      const double da = w * djacm;
      for (int c = 1; c <= 3; ++c) {
        double pg = 0.0;
        for (int i = 1; i <= nnodf; ++i) pg += A.E.SHAPEN(i) * s.PRESS(i, c);
        for (int i = 1; i <= nnodf; ++i)
          A.E.RLOAD((p[i - 1] - 1) * C.NDOFN + c, 1) += pg * da * A.E.SHAPEN(i);
      }
    }
    C.NNODE = nnode;
    C.NINTE = ninte;
    BASE5I_V3D(A, s.element);
  }
}

// Heat inputs, generation and side fluxes (one degree of freedom per node).
void thermal_loads(Analysis& A, Family f, LineSource& src) {
  Control& C = A.C;
  if (C.ITPLO != 0) {
    double Q = 0.0;
    read_node_list(
        A, f, "CARGA TERMICA PUNTUAL",
        [&](LineSource& s, int) { read_card(s, "CARGA TERMICA PUNTUAL", Q); },
        [&](int k) { A.E.RLOAD(k, 1) += Q; });
  }
  Array2<double> GPCOD("GPCOD");
  GPCOD.allocate(2, 36);
  if (C.ITGEN != 0) {
    double Q = 0.0;
    read_card(src, "GENERACION INTERNA DE CALOR", Q);
    for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
      BASE5O(A, f, C.IELEM);
      const double thick = mixture(A, 3);
      plane_volumes(A, f, thick, 7, GPCOD, [&](double dv) {
        for (int k = 1; k <= C.NNODE; ++k) A.E.RLOAD(k, 1) += dv * Q * A.E.SHAPEN(k);
      });
      BASE5I(A, f, C.IELEM);
    }
  }
  if (C.ITFAC != 0) {
    read_card(src, "NUMERO DE LADOS CON FLUJO", C.NEDGE);
    int nnodl = 0, ngausl = 0;
    LoadedSide s;
    for (C.IEDGE = 1; C.IEDGE <= C.NEDGE; ++C.IEDGE) {
      read_side(A, src, 1, s, [&](int e) {
        NODEG1(A, element_loader(f), false, e, nnodl, ngausl);
        return nnodl;
      });
      BASE5O(A, f, s.element);
      side_coordinates(A, s, 2, false);
      const std::vector<int> p = side_positions(A, s.element, s.nodes, s.node_line);
      for (int ig = 1; ig <= ngausl; ++ig) {
        side_point(A, nnodl, ngausl, ig);
        double q = 0.0, D[2] = {0, 0}, r = 0.0;
        for (int i = 1; i <= nnodl; ++i) {
          q += A.E.SHAPEN(i) * s.PRESS(i, 1);
          for (int c = 0; c < 2; ++c) D[c] += A.E.DERIV(1, i) * A.E.ELCOD(c + 1, i);
          r += A.E.SHAPEN(i) * A.E.ELCOD(1, i);
        }
        double w = A.E.WEIGP(ig);
        if (C.NTYPE == 7) w = w * kTwoPi * r;
        // Flux per unit length over the side's length element |D| ds.
        const double dl = std::sqrt(D[0] * D[0] + D[1] * D[1]) * w;
        for (int i = 1; i <= nnodl; ++i) A.E.RLOAD(p[i - 1], 1) += q * dl * A.E.SHAPEN(i);
      }
      BASE5I(A, f, s.element);
    }
  }
}

// The head of a load block, the same in both families: the block heading,
// activation and control cards, the reference loads cleared, the point
// loads (after the family's own column heading, if any) and the rule that
// closes them.
void load_block_head(Analysis& A, Family f, const std::vector<std::string>& point_heading) {
  start_load_block(A, f);
  read_activation(A);
  read_load_control(A, f);
  reset_reference_loads(A, f);
  if (A.C.IPLOD != 0) {
    nodal_loads_heading(A);
    write_lines(A, 2, point_heading);
    point_loads(A, f);
  }
  write_lines(A, 2, {"", std::string(80, '-'), ""});
}

}  // namespace

void LOADPS_V2D(Analysis& A) {
  Control& C = A.C;
  const Family f = Family::Solid2D;
  load_block_head(A, f, {});
  UnitSource src(A.U, 1);
  if (C.IGRAV != 0) self_weight_2d(A, src);
  if (C.IEDGE != 0) side_loads_2d(A, src);
  LOADPT(A, f);
  read_dynamic_interval(A, f);
  echo_reference_loads(A, f);
}

void LOADPS3D(Analysis& A) {
  Control& C = A.C;
  const Family f = Family::Solid3D;
  load_block_head(
      A, f,
      {"", "", fx::X(10) + "ECHO OF NODAL POINT LOADS :", fx::X(10) + "=========================", "",
       fx::X(10) + "NODE" + fx::X(10) + "X-DIR" + fx::X(10) + "Y-DIR" + fx::X(10) + "Z-DIR", ""});
  UnitSource src(A.U, 1);
  if (C.IGRAV != 0) self_weight_3d(A, src);
  if (C.IEDGE != 0) face_loads_3d(A, src);
  read_closing_line(src, "LINEA DE CIERRE DE CARGAS", "END OF LOADS");
  read_dynamic_interval(A, f);
  echo_reference_loads(A, f);
}

void LOADPS_SH(Analysis& A) {
  Control& C = A.C;
  const Family f = Family::Shell;
  load_block_head(A, f, {});
  EVALELEMENTAREA(A);
  UnitSource src(A.U, 1);
  if (C.IGRAV != 0) GRAVITYLOADONNODES(A, src);
  if (C.IEDGE != 0) EDGELOADONELEMENTS(A, src);
  if (A.W.IFACE != 0) FACELOADONELEMENTS(A, src);
  LOADPT(A, f);
  read_dynamic_interval(A, f);
  echo_reference_loads(A, f);
  A.U.write(Units::kConsole, "+  + Successfully Read Load Data On Elements");
}

void LOADPT(Analysis& A, Family f) {
  Control& C = A.C;
  C.INCR1 = 1;
  UnitSource src(A.U, 1);
  std::string line;
  if (!read_line(src, line)) end_of_file_fault(src, "LINEA DEL BLOQUE TERMICO");
  C.INCRL = C.NINCL;
  thermal_loads(A, f, src);
}

}  // namespace tavro
