#include "output/curve_values.h"

#include <array>
#include <string>

#include "base/stops.h"
#include "core/fixed.h"
#include "material/laws/principal_stresses.h"
#include "output/output_measures.h"
#include "residual/reactions.h"
#include "setup/beam_database.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

constexpr double kPi = 3.141592653589793;

// Point subscripts of the 3D point numbers 1..8 of a hexahedron (the point
// nearest to corner node p); a tetrahedron has one point under every number.
constexpr std::array<int, 8> kHexaI{1, 1, 2, 2, 1, 1, 2, 2};
constexpr std::array<int, 8> kHexaJ{1, 2, 2, 1, 1, 2, 2, 1};
constexpr std::array<int, 8> kHexaK{1, 1, 1, 1, 2, 2, 2, 2};

[[noreturn]] void stop(Analysis& A, Family f, const char* text, double v1, double v2) {
  A.C.ERRMSG = pad(text, 64);
  RUNEND_FAMILY(A, f, v1, v2);
}

// The axis integers d1..d5.
struct Axis {
  std::string key;
  bool x;
  std::array<int, 5> d;
};

Axis axis_of(const Analysis& A, int ICURV, int IAXIS) {
  const std::string word = pad(A.B.CURVA(ICURV, IAXIS), 64);
  Axis a{word.substr(2, 5), word[0] == 'X', {}};
  const int first = IAXIS == 2 ? 1 : 6;
  for (int k = 0; k < 5; ++k) a.d[static_cast<std::size_t>(k)] = A.B.KDATS(ICURV, first + k);
  return a;
}

// Keys on nodes, reactions and element loads, the same in both families.
bool node_keys(Analysis& A, Family f, const Axis& a, double& VALUE) {
  Control& C = A.C;
  const IntervalData& B = A.B;
  const int d1 = a.d[0], d2 = a.d[1], d3 = a.d[2];
  if (a.key == "DISPL") {
    BASE6O(A, A.M.LPNTN(d1));
    VALUE = A.G.TDISP(C.IPOSN - C.NGLIB + d2, d3);
  } else if (a.key == "TREAC") {
    const int row = reaction_row(A, d1);
    if (row == 0) stop(A, f, "ERROR EN BUSCUR: NO ENCUENTRO IPOIN = ", d1, 0.0);
    VALUE = B.TREACM(row, d2);
  } else if (a.key == "RCTOT") {
    // Reactions of the DOF at every node where it is restrained at zero.
    bool any = false;
    double sum = 0.0;
    for (int i = 1; i <= C.NVFIX; ++i) {
      BASE6O(A, A.M.LPNTN(B.NOFIXM(i)));
      const int r = C.IPOSN - C.NGLIB + d1;
      if (B.IFFIXM(r, 1) == 1 && B.FIXEMM(r) == 0.0) {
        sum += B.TREACM(i, d1);
        any = true;
      }
    }
    if (!any) stop(A, f, "ERROR EN BUSCUR: NO SE SUMAN REACC EN RCTOT ", d1, 0.0);
    VALUE = sum;
  } else if (a.key == "FORCE") {
    C.IELEM = d1;
    BASE5O(A, f, d1);
    VALUE = A.E.TLOAD(d2);
  } else {
    return false;
  }
  return true;
}

bool point_key(const std::string& key) {
  return key == "STRES" || key == "STRAI" || key == "STRAP" || key == "EHIST" || key == "ANGLE" ||
         key == "FLUXX";
}

// Point keys: IELEM := d1, loaded; ICOMP := d4; the slot of the record
// (0 the composite point, else component d4 of layer d5).
int point_slot(Analysis& A, Family f, const Axis& a) {
  Control& C = A.C;
  C.IELEM = a.d[0];
  BASE5O(A, f, C.IELEM);
  C.ICOMP = a.d[3];
  return a.d[3] == 0 ? 0 : A.M.LOCMA(A.E.MATNO(1), a.d[4], a.d[3]);
}

// An item of a curve that indexes 1..hi of the table `name`.
void check_item(const char* name, int item, int hi) {
  if (item < 1 || item > hi) {
    const long s = item, lo = 1, top = hi;
    detail::subscript_fault(name, 1, &s, &lo, &top);
  }
}

// Point subscript of point number p in a table of 8 entries.
int table_entry(const std::array<int, 8>& t, int p) {
  check_item("POINT TABLE", p, 8);
  return t[static_cast<std::size_t>(p - 1)];
}

// Point keys of the 3D family, point subscripts by the table of the node
// count current on entry.
void point_value_3d(Analysis& A, const Axis& a, bool hexa, double& VALUE) {
  Control& C = A.C;
  const RecordLayout& L = A.L;
  const int d1 = a.d[0], d2 = a.d[1], d3 = a.d[2];
  const int slot = point_slot(A, Family::Solid3D, a);
  const std::array<int, 8> ones{1, 1, 1, 1, 1, 1, 1, 1};
  const int I = table_entry(hexa ? kHexaI : ones, d2), J = table_entry(hexa ? kHexaJ : ones, d2),
            K = table_entry(hexa ? kHexaK : ones, d2);
  if (a.key == "EHIST") {
    BASE2_V3D(A, d1, I, J, K, slot, 1, 2);
    VALUE = A.DB.VB2_V3D(d3);
    return;
  }
  BASE1_V3D(A, d1, I, J, K, slot, 1, 2);
  const Array1<double>& VB1 = A.DB.VB1_V3D;
  if (a.key == "STRAP") {
    VALUE = VB1(L.LESTRAT + d3);
    return;
  }
  std::array<double, 6> s{};
  const int first = a.key == "STRAI" ? L.LESTRSG + 1 : 1;
  for (int k = 0; k < C.NSTR1 && k < 6; ++k) s[static_cast<std::size_t>(k)] = VB1(first + k);
  if (C.LARGE != 0 && C.KSTRM == 2) {
    if (a.key == "STRAI")
      ALMANS_V3D(A, Vec(s), I, J, K);
    else
      CAUCHY_V3D(A, Vec(s), I, J, K);
  }
  if (a.key == "ANGLE") {
    std::array<double, 6> STRSP{};
    PRINSI_V3D(A, CVec(s), Vec(STRSP));
    STRSP[3] = STRSP[3] * 180.0 / kPi;
    VALUE = STRSP[3];
    return;
  }
  VALUE = Vec(s.data(), C.NSTR1, "STRSG")(d3);
}

// Point keys of the 2D family ("FLUXX" reads the flux block of a field element).
void point_value_2d(Analysis& A, const Axis& a, double& VALUE) {
  Control& C = A.C;
  const RecordLayout& L = A.L;
  const int d1 = a.d[0], d2 = a.d[1], d3 = a.d[2];
  const int slot = point_slot(A, Family::Solid2D, a);
  int I = 0, J = 0;
  NUMGAU(A, d1, d2, I, J);
  if (a.key == "EHIST") {
    BASE2_V2D(A, d1, I, J, slot, 1, 2);
    VALUE = A.DB.VB2_V2D(d3);
    return;
  }
  BASE1_V2D(A, d1, I, J, slot, 1, 2);
  const Array1<double>& VB1 = A.DB.VB1_V2D;
  if (a.key == "STRAP") {
    VALUE = VB1(L.LESTRAT + d3);
    return;
  }
  std::array<double, 4> s{};
  const int first = a.key == "STRAI" ? L.LESTRSG + 1 : a.key == "FLUXX" ? L.LEVSTRAT + 1 : 1;
  for (int k = 0; k < C.NSTR1 && k < 4; ++k) s[static_cast<std::size_t>(k)] = VB1(first + k);
  if (C.LARGE != 0 && C.KSTRM == 2) {
    if (a.key == "STRAI")
      ALMANS(A, Vec(s), I, J);
    else
      CAUCHY(A, Vec(s), I, J);
  }
  VALUE = Vec(s.data(), std::min(C.NSTR1, 4), "STRSG")(d3);
}

// Point keys of the shells. Point number p counts the points of the
// element as the listing does, the second index fastest. The element-level
// record (d4 = 0) gives "STRES" the section forces N11 N22 N12 M11 M22 M12
// Q1 Q2 and "STRAI" the generalised strains; the record of a layer
// component gives "STRES", "STRAI", "STRAP" its stresses, total and plastic
// strains (xx yy zz xy xz yz). "EHIST" reads the internal variables.
void point_value_shell(Analysis& A, const Axis& a, double& VALUE) {
  const Control& C = A.C;
  const int d1 = a.d[0], d2 = a.d[1], d3 = a.d[2];
  const int slot = point_slot(A, Family::Shell, a);
  check_item("POINT TABLE", d2, C.NGAUL * C.NGAUE);
  const int IG = (d2 - 1) / C.NGAUE + 1, JG = (d2 - 1) % C.NGAUE + 1;
  if (a.key == "EHIST") {
    double v = 0.0;
    check_item("VB2_SH", d3, A.L.LBAS2);
    load_point_words(A, Family::Shell, PointRecord::Variables, d1, IG, JG, 1, slot, 1, d3, 1, &v);
    VALUE = v;
    return;
  }
  constexpr int kSection = 8, kLayer = 6;  // values of a block of each record
  const int n = slot == 0 ? kSection : kLayer;
  const int block = a.key == "STRES" ? 0 : a.key == "STRAI" ? 1 : a.key == "STRAP" && slot != 0 ? 2 : -1;
  if (block < 0) return;
  std::array<double, kSection> v{};
  load_point_words(A, Family::Shell, PointRecord::Results, d1, IG, JG, 1, slot, 1, block * n + 1, n,
                   v.data());
  VALUE = CVec(v.data(), n, "STRSG")(d3);
}

}  // namespace

void BUSCUR(Analysis& A, Family f, double& VALUE, double& XVALUE, double& YVALUE, int ICURV,
            int IAXIS) {
  Control& C = A.C;
  const Axis a = axis_of(A, ICURV, IAXIS);
  const bool three = f == Family::Solid3D;
  const bool hexa = C.NNODE == 8;
  if (three && C.NNODE != 4 && C.NNODE != 8) {
    A.U.write(Units::kConsole, (ListOut() << "ELEM TRIDIMIENSIONAL INEXISTENTE").str());
    stop(A, f, "ERROR EN BUSCUR: NNODE NO CORRESPONDE A NINGUN ELEM ", C.NNODE, 0.0);
  }
  if (a.key == "IINCS" && (C.IDINA == 0 || C.IDINA == 1)) VALUE = C.CYCLE != 0.0 ? C.CYCLE : C.TTIME;

  if (f == Family::Shell) {
    if (!node_keys(A, f, a, VALUE) && point_key(a.key) && a.key != "FLUXX" && a.key != "ANGLE")
      point_value_shell(A, a, VALUE);
  } else if (three) {
    if (C.NTYPE < 20 && !node_keys(A, f, a, VALUE) && point_key(a.key) && a.key != "FLUXX")
      point_value_3d(A, a, hexa, VALUE);
  } else if (C.NTYPE >= 6) {
    if (a.key == "TEMPE") {
      BASE6O(A, A.M.LPNTN(a.d[0]));
      VALUE = A.G.TDISP(C.IPOSN - C.NGLIB + 1, 1);
    } else if (a.key == "FLUXX") {
      point_value_2d(A, a, VALUE);
    }
  } else if (!node_keys(A, f, a, VALUE) && point_key(a.key) && a.key != "FLUXX" && a.key != "ANGLE") {
    point_value_2d(A, a, VALUE);
  }

  (a.x ? XVALUE : YVALUE) = VALUE;
}

namespace {

// An item of a beam curve outside the range it indexes stops the run with
// the curve's number and the item.
void in_range(Analysis& A, int ICURV, int item, int lo, int hi) {
  if (item < lo || item > hi) stop(A, Family::Beam3D, kCurveItemText, ICURV, item);
}

// The value of a beam point key (element d1, point d2, entry d3, component
// d4, cell d5) from the converged cell records; 0 for cell 0 or another
// element type, except for "EHIST".
double beam_point_value(Analysis& A, const Axis& a, int ICURV) {
  Control& C = A.C;
  BeamData& B = A.BM;
  const int d1 = a.d[0], d2 = a.d[1], d3 = a.d[2], d4 = a.d[3], d5 = a.d[4];
  in_range(A, ICURV, d1, 1, C.NELEM);
  C.IELEM = d1;
  C.ICOMP = d4;
  BASE5O_B3D(A, d1);
  in_range(A, ICURV, d2, 1, C.NGAUL);
  in_range(A, ICURV, d4, 0, static_cast<int>(B.BASE3.extent(4)) - 1);
  in_range(A, ICURV, d5, 0, C.MTRAP);
  if (a.key == "EHIST") {
    in_range(A, ICURV, d3, 1, B.L.LBASE2);
    BASE2_B3D(A, d1, d2, d5, d4, 1, 2);
    return B.VB2(d3);
  }
  in_range(A, ICURV, d3, 1, C.NTENS);
  const bool beam = C.NTYPE == 1 || C.NTYPE == 2 || C.NTYPE == 30;
  if (!beam || d5 == 0) return 0.0;
  BASE3_B3D(A, d1, d2, d5, d4, 1, 2);
  const int block = a.key == "STRAI" ? 1 : a.key == "STRAP" ? 2 : 0;
  return B.VB3(block * C.NTENS + d3);
}

}  // namespace

void BUSCUR_B3D(Analysis& A, double& VALCU, double& XCURV, double& YCURV, int ICURV, int JAXIS) {
  Control& C = A.C;
  const Axis a = axis_of(A, ICURV, JAXIS);
  const int d1 = a.d[0], d2 = a.d[1], d3 = a.d[2];
  if (a.key == "IINCS") {
    VALCU = C.CYCLE != 0.0 ? C.CYCLE : C.TTIME;
  } else if (text_equal(C.WORDS(1), "VIGAS3D")) {
    if (a.key == "DISPL") {
      in_range(A, ICURV, d1, 1, C.NPOIN);
      BASE6O_B3D(A, A.M.LPNTN(d1));
      in_range(A, ICURV, d2, 1, C.NGLIB);
      in_range(A, ICURV, d3, 1, 3);
      VALCU = A.G.TDISP(C.IPOSN - C.NGLIB + d2, d3);
    } else if (a.key == "TREAC") {
      in_range(A, ICURV, d1, 1, C.NPOIN);
      const int row = reaction_row(A, d1);
      if (row == 0) stop(A, Family::Beam3D, "ERROR EN BUSCUR: NO ENCUENTRO IPOIN = ", d1, 0.0);
      in_range(A, ICURV, d2, 1, static_cast<int>(A.B.TREACM.extent(2)));
      VALCU = A.B.TREACM(row, d2);
    } else if (a.key == "FORCE") {
      in_range(A, ICURV, d1, 1, C.NELEM);
      C.IELEM = d1;
      BASE5O_B3D(A, d1);
      in_range(A, ICURV, d2, 1, C.NNODE * C.NDOFN);
      VALCU = A.E.TLOAD(d2);
    } else if (a.key == "STRES" || a.key == "STRAI" || a.key == "STRAP" || a.key == "EHIST" ||
               a.key == "ANGLE") {
      VALCU = beam_point_value(A, a, ICURV);
    }
  }
  (a.x ? XCURV : YCURV) = VALCU;
}

void NUMGAU(Analysis& A, int IELEM, int KPG, int& IPG, int& JPG) {
  const Control& C = A.C;
  BASE5O_V2D(A, IELEM);
  const bool quadrilateral = C.NNODE == 4 || C.NNODE == 8 || C.NNODE == 9;
  if (!quadrilateral || KPG <= C.NGAUL) {
    IPG = KPG, JPG = 1;
  } else if (KPG <= 2 * C.NGAUL) {
    IPG = KPG - C.NGAUL, JPG = 2;
  } else {
    IPG = KPG - 2 * C.NGAUL, JPG = 3;
  }
}

}  // namespace tavro
