#include "output/gid_results_3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/fixed.h"
#include "input/model/gid_sets.h"
#include "material/driver/block_component.h"
#include "numeric/euler_rotations.h"
#include "output/gid_fields.h"
#include "output/line_block.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

constexpr int kResults = 4;

// Record positions of GiD's tensor order xx, yy, zz, xy, yz, xz within a
// Voigt vector 11, 22, 12, 33, 13, 23.
constexpr std::array<int, 6> kGidOrder{1, 2, 4, 3, 6, 5};

// Index functions of the 8-point hexahedron: point p sits at the corner node p.
constexpr std::array<int, 8> kHexaX{1, 1, 2, 2, 1, 1, 2, 2};
constexpr std::array<int, 8> kHexaY{1, 2, 2, 1, 1, 2, 2, 1};
constexpr std::array<int, 8> kHexaZ{1, 1, 1, 1, 2, 2, 2, 2};


// "Result" line of a 3D block: the name field holds both names in quotes.
std::string result_line(const Analysis& A, const std::string& result, const std::string& analysis,
                        int width, const char* type, const char* location, bool with_set) {
  std::string line = "Result" + fx::X(1) + pad(quoted(result) + " " + quoted(analysis), width) +
                     fx::X(1) + gid::F(12, 6, A.C.gid_step) + fx::X(1) + type + fx::X(1) + location;
  if (with_set) line += fx::X(1) + fx::A(12, pad(A.OUT.GAUSNAM, 12));
  return line;
}

// True where every value's E25.15 field has a two-digit exponent; told
// without a branch per value (the values' sizes are mixed).
bool two_digit_row(std::span<const double> v) {
  bool two_digits = true;
  for (double x : v) {
    const double a = std::fabs(x);
    two_digits &= ((a >= 1.0e-99) & (a < 1.0e98)) | (a == 0.0);
  }
  return two_digits;
}

// A row of E25.15 values: the row memory while every value has a
// two-digit exponent, else the fields one by one.
void append_row(fx::ERows& rows, std::string& line, std::span<const double> v) {
  if (!two_digit_row(v)) return gid::E(line, 25, 15, v);
  rows.append(line, v);
}

// Starts the data line of point p of an element at the end of `line`.
void point_prefix(std::string& line, int p, int IELEM) {
  if (p == 1)
    gid::I(line, 5, IELEM);
  else
    fx::X(line, 5);
}

// The data line of point p of an element with the E25.15 fields of `v`,
// as a line of `out`. Where the element's number leaves its column's
// first blank and the row memory takes every value, the line is written
// over one run of blanks.
void add_point_line(LineBlock& out, fx::ERows& rows, int p, int IELEM, std::span<const double> v) {
  constexpr std::size_t kPrefix = 5;
  if ((p != 1 || (IELEM >= 0 && IELEM <= 9999)) && two_digit_row(v)) {
    char* f = out.blank_line(kPrefix + rows.width(v.size()));
    if (p == 1) fx::I(f, static_cast<int>(kPrefix), IELEM);
    rows.write(f + kPrefix, v);
    out.line_written();
    return;
  }
  point_prefix(out.text(), p, IELEM);
  append_row(rows, out.text(), v);
  out.end_line();
}

// A Gauss-point tensor result: stresses, total strains or plastic strains.
struct TensorResult {
  const char* name;       // result name of the whole-point block
  int width;              // name field of the Result line
  const char* letter;     // component names "Sxx"... or "Exx"...
  int switch_index;       // IPOST3D entry; 2 selects the element axes
  int rotation;           // ROTV kind: 2 stress, 1 strain
  int (*first)(const RecordLayout&);  // first record position of the vector
};

int stress_start(const RecordLayout&) { return 1; }
int strain_start(const RecordLayout& L) { return L.LESTRSG + 1; }
int plastic_start(const RecordLayout& L) { return L.LESTRAT + 1; }

constexpr TensorResult kStresses{"STRESSES//COMPOSITE", 60, "S", 2, 2, stress_start};
constexpr TensorResult kStrains{"STRAINS//TOTAL//COMPOSITE", 70, "E", 3, 1, strain_start};
constexpr TensorResult kPlastic{"STRAINS//PLASTIC//COMPOSITE", 70, "E", 4, 1, plastic_start};

std::string tensor_names(const char* letter) {
  std::string line = "ComponentNames";
  for (const char* c : {"xx", "yy", "zz", "xy", "yz", "xz"}) line += " " + quoted(std::string(letter) + c);
  return line;
}

std::string component_suffix(int icomp, int ilay, int icom) {
  return two_digits(icomp) + "//LAYER" + two_digits(ilay) + "//SIMPLE MAT." + two_digits(icom);
}

// Calls `each(IELEM, slot)` for the elements and slots of every component
// block, after writing the block's head lines with `head(label)`; the block
// ends in `out`.
template <typename Head, typename Each>
void component_blocks(Analysis& A, LineBlock& out, Head head, Each each) {
  const ModelArrays& M = A.M;
  for (int icomp = 1; icomp <= A.C.NMATC; ++icomp)
    for (int ilay = 1; ilay <= M.NULAY(icomp); ++ilay)
      for (int icom = 1; icom <= M.NUCOMF(icomp, ilay); ++icom) {
        head(component_suffix(icomp, ilay, icom));
        const int slot = M.LOCMA(icomp, ilay, icom);
        for (int k = 1; k <= M.ELECOMT(icomp); ++k) {
          A.C.IELEM = M.ELECOM(icomp, k);
          if (A.M.active(A.C.IELEM)) each(A.C.IELEM, slot);
        }
        out.write((ListOut() << "End Values").str());
      }
}

void write_tensor(Analysis& A, const TensorResult& r, int ISTATE, int NGAUT) {
  Control& C = A.C;
  OutputState& O = A.OUT;
  const int first = r.first(A.L);
  const bool element_axes = C.IPOST3D(r.switch_index) == 2;

  // Values of point p of element IELEM at a slot, rotated into the element
  // axes when asked (whole point only); the words of element `next` (none
  // when 0) are asked for meanwhile.
  LineBlock out(A.U, kResults);
  fx::ERows rows(25, 15);  // the rows often repeat (zero plastic strains)
  const CompactStore& store = A.DB.BAS1_V3D;
  const WordsAhead ahead(store, first, 6);
  // The points' indices bound the walks over each element's records.
  int n1 = 1, n2 = 1, n3 = 1;
  for (int p = 1; p <= NGAUT && p <= O.XGA.extent(); ++p) {
    n1 = std::max(n1, O.XGA(p));
    n2 = std::max(n2, O.YGA(p));
    n3 = std::max(n3, O.ZGA(p));
  }
  // The element's records, and the next one's, which serve it in turn.
  std::optional<ElementPoints> records, after;
  int after_element = 0;
  auto write_points = [&](int IELEM, int slot, bool rotate, int next) {
    if (after && after_element == IELEM)
      records.emplace(*after);
    else
      records.emplace(A, Family::Solid3D, IELEM, n1, n2, n3);
    if (next != 0) after.emplace(A, Family::Solid3D, next, n1, n2, n3);
    after_element = next;
    for (int p = 1; p <= NGAUT; ++p) {
      const int x = O.XGA(p), y = O.YGA(p), z = O.ZGA(p);
      if (next != 0) ahead.fetch(after->find(x, y, z, slot, ISTATE));
      std::array<double, 6> v{};
      store.load_words(records->record(x, y, z, slot, ISTATE), first, 6, v.data());
      const Array1<double>& ang = A.E.EAEULER;
      if (rotate && turns_axes(ang(1), ang(2), ang(3)))
        ROTV(Vec(v), CVec(ang), C.NSTRE, 1, r.rotation);
      static_assert(kGidOrder == std::array<int, 6>{1, 2, 4, 3, 6, 5});
      const std::array<double, 6> g{v[0], v[1], v[3], v[2], v[5], v[4]};
      add_point_line(out, rows, p, IELEM, g);
    }
  };

  out.write(result_line(A, r.name, "MECHANICAL", r.width, "Matrix", "OnGaussPoints", true));
  out.write(tensor_names(r.letter));
  out.write((ListOut() << "Values").str());
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    if (!A.M.active(C.IELEM)) continue;
    if (element_axes) BASE5O_V3D(A, C.IELEM);
    write_points(C.IELEM, 0, element_axes, C.IELEM < C.NELEM ? C.IELEM + 1 : 0);
  }
  out.write((ListOut() << "End Values").str());

  if (C.NOUTP(3) == 1)
    component_blocks(
        A, out,
        [&](const std::string& suffix) {
          out.write(result_line(A, r.name + suffix, "MECHANICAL", r.width, "Matrix", "OnGaussPoints", true));
          out.write(tensor_names(r.letter));
          out.write((ListOut() << "Values").str());
        },
        [&](int IELEM, int slot) { write_points(IELEM, slot, false, 0); });
  out.flush();
}

// Names of the internal variables with a block of their own.
constexpr std::array<const char*, 14> kVariableNames{"CAPAP", "ANGFI", "ANGSI", "PREYS", "HARDS",
                                                     "DEGMA", "GAMMA", "TAUMA", "EUNLD", "KAPAD",
                                                     "RESIS", "RESFA", "DMACO", "TMACO"};

}  // namespace

std::string two_digits(int n) { return n >= 0 && n <= 9 ? "0" + std::to_string(n) : fx::I(2, n); }

void POSPRO_V3D(Analysis& A, int ISTATE) {
  Control& C = A.C;
  OutputState& O = A.OUT;
  for (Array1<int>* a : {&O.XGA, &O.YGA, &O.ZGA}) {
    if (!a->allocated()) a->allocate(8);
    a->fill(0);
  }
  const bool dynamic_gate = C.TCYCL != 0.0 || C.IDINA == 1;
  if (dynamic_gate && A.H.FLEC(C.INCR, 3) == 0.0) return;

  int NGAUT = 0;
  if (C.NNODE == 4 || C.NNODE == 8) {
    const bool hexa = C.NNODE == 8;
    O.GAUSNAM = pad(quoted(hexa ? "HEXA-G8" : "TETRA-G1"), 12);
    for (int p = 1; p <= 8; ++p) {
      O.XGA(p) = hexa ? kHexaX[p - 1] : 1;
      O.YGA(p) = hexa ? kHexaY[p - 1] : 1;
      O.ZGA(p) = hexa ? kHexaZ[p - 1] : 1;
    }
    NGAUT = C.NGAUL * C.NGAUE * C.NGAU3;
  }

  if (C.IPOST3D(1) == 1) POS_DISP_V3D(A);
  if (C.IPOST3D(2) > 0) POS_STRESS_V3D(A, ISTATE, NGAUT);
  if (C.IPOST3D(3) > 0) POS_STRAIN_V3D(A, ISTATE, NGAUT);
  if (C.IPOST3D(4) > 0) POS_PLAST_V3D(A, ISTATE, NGAUT);

  int flags = 0;
  for (long i = 1; i <= C.IIFLAG.extent(); ++i) flags += C.IIFLAG(i);
  if (flags <= 0) return;
  for (int i = 1; i <= 14 && i <= C.IIFLAG.extent(); ++i)
    if (C.IIFLAG(i) == 1) POS_INTV_V3D(A, ISTATE, NGAUT, kVariableNames[i - 1], i);
}

void POS_DISP_V3D(Analysis& A) {
  Control& C = A.C;
  Units& U = A.U;
  U.write(kResults, result_line(A, "DISPLACEMENTS", "DISPLACEMENTS", 33, "Vector", "Onnodes", false));
  U.write(kResults, (ListOut() << "ComponentNames" << " \"DX\"" << " \"DY\"" << " \"DZ\"").str());
  U.write(kResults, (ListOut() << "Values").str());
  LineBlock out(U, kResults);
  std::string& line = out.text();
  for (int i = 1; i <= C.NPOIN; ++i) {
    BASE6O_V3D(A, A.M.LPNTN(i));
    if (C.NTYPE != 6) continue;
    gid::I(line, 5, i);
    if (C.NGLIB >= 1) {
      // The node's values lie side by side in the column: one row of fields.
      (void)A.G.TDISP(C.IPOSN, 1);
      gid::spaced_E(line, 25, 15,
                    std::span<const double>(&A.G.TDISP(C.IPOSN - C.NGLIB + 1, 1), static_cast<std::size_t>(C.NGLIB)));
    }
    out.end_line();
  }
  out.write((ListOut() << "End Values").str());
  out.flush();
}

void POS_STRESS_V3D(Analysis& A, int ISTATE, int NGAUT) { write_tensor(A, kStresses, ISTATE, NGAUT); }
void POS_STRAIN_V3D(Analysis& A, int ISTATE, int NGAUT) { write_tensor(A, kStrains, ISTATE, NGAUT); }
void POS_PLAST_V3D(Analysis& A, int ISTATE, int NGAUT) { write_tensor(A, kPlastic, ISTATE, NGAUT); }

void POS_INTV_V3D(Analysis& A, int ISTATE, int NGAUT, const std::string& INT, int IVAR) {
  Control& C = A.C;
  OutputState& O = A.OUT;
  const std::string name = pad(INT, 5);

  LineBlock out(A.U, kResults);
  auto head = [&](const std::string& result) {
    out.write(result_line(A, result, "MECHANICAL", 70, "Scalar", "OnGaussPoints", true));
    out.write((ListOut() << "ComponentNames" << " " << quoted(name)).str());
    out.write((ListOut() << "Values").str());
  };
  std::string& line = out.text();
  auto write_points = [&](int IELEM, int slot) {
    for (int p = 1; p <= NGAUT; ++p) {
      double x = 0.0;
      load_point_words(A, Family::Solid3D, PointRecord::Variables, IELEM, O.XGA(p), O.YGA(p),
                       O.ZGA(p), slot, ISTATE, IVAR, 1, &x);
      point_prefix(line, p, IELEM);
      gid::E(line, 25, 15, x);
      out.end_line();
    }
  };

  head("INT.VAR.//COMPOSITE//" + name);
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM)
    if (A.M.active(C.IELEM)) write_points(C.IELEM, 0);
  out.write((ListOut() << "End Values").str());

  if (C.NOUTP(3) == 1)
    component_blocks(
        A, out, [&](const std::string& suffix) { head("INT.VAR.//COMPOSITE" + suffix + "//" + name); },
        write_points);
  out.flush();
}

}  // namespace tavro
