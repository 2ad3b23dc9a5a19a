/*
 * Appends the 2D solid results of one step to the post-processing results file as text blocks:
 * nodal displacements, then stresses, strains, principal values, plastic strains and scalar
 * variables at the Gauss points. POSPRO_V2D decides whether the step is written and how many kinds
 * of block it gets. POST_PARAM_V2D must run before the Gauss-point writers, since it fills the
 * table of blocks (MATLAY) and the point set and index order they read from A.OUT. Each of those
 * writers only supplies a head, a value function and a zero function; traverse walks blocks,
 * elements and points and calls them, with C.IELEM naming the current element.
 */
#include "output/gid_results_2d.h"

#include <array>
#include <functional>
#include <vector>

#include "core/fixed.h"
#include "output/gid_fields.h"
#include "material/laws/principal_stresses.h"
#include "output/gid_results_3d.h"
#include "output/listing_parts.h"
#include "input/model/gid_sets.h"
#include "output/output_measures.h"
#include "setup/element_records.h"
#include "setup/node_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

constexpr int kResults = 4;
constexpr int kDisplacementCopy = 34;
constexpr double kPi = 3.141592653589793;

std::string free_line(std::string_view text) { return (ListOut() << text).str(); }

bool plane_solid(int ntype) { return ntype >= 3 && ntype <= 5; }

// The type whose header a block carries: that of the element loaded last
// when the header table names it, else that of the first active element of
// a named type (plane stress when the mesh has none).
int header_type(Analysis& A) {
  // The element loaded last is tried first, so no record is read when its type will do. Otherwise
  // the search loads elements one by one and leaves the last one tried as the loaded element.
  Control& C = A.C;
  if (plane_solid(C.NTYPE)) return C.NTYPE;
  for (int e = 1; e <= C.NELEM; ++e) {
    if (!A.M.active(e)) continue;
    BASE5O_V2D(A, e);
    if (plane_solid(C.NTYPE)) return C.NTYPE;
  }
  return 3;
}

std::string result_line(const Analysis& A, const std::string& result, const std::string& block,
                        double STEP, const char* type) {
  // The block name is padded to 16 columns, enough for the longest form built in traverse, such as
  // STRESSES-02-l01 with 15 characters.
  return "Result" + fx::X(1) + quoted(result) + fx::X(1) + fx::A(16, pad(block, 16)) + fx::X(1) +
         gid::F(12, 6, STEP) + fx::X(1) + type + fx::X(1) + "OnGaussPoints" + fx::X(1) +
         fx::A(6, A.OUT.TYPGAUS);
}

std::string component_line(std::initializer_list<const char*> names, int extra_blanks = 0) {
  std::string line = "ComponentNames" + fx::X(extra_blanks);
  for (const char* n : names) line += " " + quoted(n);
  return line;
}

enum class Measure { Stress, Strain };  // the large-strain transform of a writer
enum class Vector { Stresses, Strains, Plastic };

// First word, counted from 1, of a vector within the results record of a point. The offsets are
// lengths of what precedes it: with LESTRSG = 4 the strains start at word 5.
int vector_start(const RecordLayout& L, Vector v) {
  switch (v) {
    case Vector::Stresses: return 1;
    case Vector::Strains: return L.LESTRSG + 1;
    case Vector::Plastic: return L.LESTRAT + 1;
  }
  return 1;
}

// The four components of a point vector of the current element, read from
// its record (I, J, slot) in state ISTATE, as written: the stored values,
// or under finite strain (KSTRM 2, plane solid types, "MEC2D") the Cauchy
// stress or the Almansi strain, except for a component of a
// serial-parallel composite.
std::array<double, 4> point_vector(Analysis& A, Vector which, Measure measure, int M, int m, int I,
                                   int J, int slot, int ISTATE) {
  Control& C = A.C;
  const int first = vector_start(A.L, which);
  std::array<double, 4> v{};
  // Reads four consecutive words starting at first for the element in C.IELEM, so the caller must
  // have set it. Slot 0 goes with the composite itself (m = 0).
  load_point_words(A, Family::Solid2D, PointRecord::Results, C.IELEM, I, J, 1, slot, ISTATE, first,
                   4, v.data());
  // The transform needs all its conditions at once. The test on m keeps it for the composite's own
  // vector even in a serial-parallel composite; only the component vectors there stay as stored.
  const bool finite = C.LARGE != 0 && C.KSTRM == 2 && plane_solid(C.NTYPE);
  const bool sp_component = m != 0 && text_equal(A.M.TYCOM(M), "SP");
  if (finite && !sp_component && text_equal(C.WORDS(1), "MEC2D")) {
    if (measure == Measure::Stress)
      CAUCHY(A, Vec(v), I, J);
    else
      ALMANS(A, Vec(v), I, J);
  }
  return v;
}

// One Gauss-point writer: its block prefix, whether component blocks list
// only elements of serial-parallel composites, the head of a block, and the
// value fields of a point appended to its line (`zeros` for a point
// without the component).
struct Writer {
  const char* prefix;
  bool sp_only;
  std::function<void(const std::string& block)> head;
  // M is the composite of the current element, m the component number (0 for the composite itself)
  // and slot the component's place in that composite, as found by traverse.
  std::function<void(std::string& line, int I, int J, int slot, int M, int m)> values;  // record read
  std::function<void(std::string& line)> zeros;
};

// The traversal shared by every writer.
void traverse(Analysis& A, const Array2<int>& MATLAY, const Writer& w) {
  Control& C = A.C;
  const ModelArrays& M = A.M;
  Units& U = A.U;
  const OutputState& O = A.OUT;
  // Row 1 of MATLAY is the composite and row m + 1 is component m. With NOUTP(3) at 0 only the
  // composite blocks are written.
  const int rows = C.NOUTP(3) == 0 ? 1 : C.NMATS + 1;
  std::string line;  // one data line after the other
  for (int r = 1; r <= rows; ++r) {
    const int m = r - 1;
    for (int l = 1; l <= C.MCOMP; ++l) {
      if (MATLAY(r, l) == 0) continue;
      // An entry of 2 marks a component found in several layers, whose blocks need the layer in
      // their names to stay distinct: component 2 in layer 1 gives "-02-l01", while an entry of 1
      // gives just "-02".
      std::string block = w.prefix + two_digits(m);
      if (MATLAY(r, l) > 1) block += "-l" + two_digits(l);
      w.head(block);
      int last = C.NELEM;  // the last active element
      while (last > 0 && !A.M.active(last)) --last;
      // Made anew for each block and after the head, because a vector head may load other elements
      // while it looks for its type. With no active element last is 0 and the block holds only its
      // head and end line.
      listing::TableElements elements(A, Family::Solid2D, listing::finite_strain_rows(C), last);
      // The loop runs on C.IELEM itself because the value functions take the current element from
      // there; a local counter would make them read the wrong record.
      for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
        if (!A.M.active(C.IELEM)) continue;
        const int mat = elements.load(C.IELEM);
        if (w.sp_only && m > 0 && !text_equal(M.TYCOM(mat), "SP")) continue;
        bool found = false;
        // The slot is the position where the composite lists component m in layer l; if it is
        // listed twice, the later position wins. Without a match, a component block gets zeros for
        // this element.
        int slot = 0;
        for (int k = 1; k <= M.NUCOM(mat); ++k)
          if (M.LCPRO(mat, l, k) == m) found = true, slot = M.LOCMA(mat, l, k);
        // XGAUS and YGAUS hold 9 entries, so a larger rule must be cut here: 3 by 3 points give 9,
        // 4 by 4 would also stop at 9.
        const int points = std::min(C.NGAUL * C.NGAUE, 9);
        for (int n = 1; n <= points; ++n) {
          // The n-th line of an element follows the point order of the chosen set, and XGAUS and
          // YGAUS translate it to the indices of the point record.
          const int I = O.XGAUS(n), J = O.YGAUS(n);
          line.clear();
          if (I == 1 && J == 1)
            gid::I(line, 9, C.IELEM);
          else
            fx::X(line, 9);
          if (m == 0 || found)
            w.values(line, I, J, slot, mat, m);
          else
            w.zeros(line);
          U.write(kResults, line);
        }
      }
      U.write(kResults, free_line("End Values"));
    }
  }
}

void e_fields(std::string& line, int w, std::initializer_list<double> v) {
  // The span only views the braced list, which lives until the call of e_fields ends, so nothing
  // may keep it longer.
  gid::E(line, w, 15, std::span<const double>(v.begin(), v.size()));
}

void f_fields(std::string& line, const std::array<double, 4>& v, int n) {
  for (int k = 0; k < n; ++k) {
    fx::X(line, 2);
    gid::F(line, 18, 8, v[k]);
  }
}

// Writer of the four components of a vector with E27.15 values.
Writer tensor_writer(Analysis& A, int ISTATE, const char* prefix, bool sp_only, Vector which,
                     Measure measure, std::function<void(const std::string&)> head) {
  auto values = [&A, ISTATE, which, measure](std::string& line, int I, int J, int slot, int M, int m) {
    const std::array<double, 4> v = point_vector(A, which, measure, M, m, I, J, slot, ISTATE);
    e_fields(line, 27, {v[0], v[1], v[2], v[3]});
  };
  // The zero line has the same four fields of width 27 as a value line, so the columns agree for
  // elements without the component.
  return {prefix, sp_only, std::move(head), values, [](std::string& line) { e_fields(line, 27, {0, 0, 0, 0}); }};
}

// Head of a plane tensor block ("PlainDeformationMatrix": xx, yy, xy, zz,
// the order of the point records): Result line, component names, " Values".
std::function<void(const std::string&)> tensor_head(Analysis& A, double STEP, const char* result,
                                                    std::initializer_list<const char*> names) {
  // The component names are turned into text here, since the array behind an initializer list is
  // gone once tensor_head returns. The Result line has to wait for the block name.
  return [&A, STEP, result, components = component_line(names)](const std::string& block) {
    A.U.write(kResults, result_line(A, result, block, STEP, "PlainDeformationMatrix"));
    A.U.write(kResults, components);
    A.U.write(kResults, free_line("Values"));
  };
}

// Head of a "Vector" block (the principal values and their angle): Result
// line, the component names the type of the block's header asks for,
// " Values".
std::function<void(const std::string&)> vector_head(Analysis& A, double STEP, const char* result,
                                                    std::string (*names)(int type)) {
  return [&A, STEP, result, names](const std::string& block) {
    // The type is looked up when the block is written, not when the head is made, as it depends on
    // the element loaded at that moment.
    const std::string components = names(header_type(A));
    A.U.write(kResults, result_line(A, result, block, STEP, "Vector"));
    A.U.write(kResults, components);
    A.U.write(kResults, free_line("Values"));
  };
}

// Name i belongs to word i of the variables record, which POST_INTV_V2D reads with the same
// number, so the order here must follow that record.
const std::array<std::string, 17> kVariableNames{"CAPAP", "ANGFI", "ANGSI", "PREYS", "HARDS", "DEGMA",
                                                 "GAMMA", "TAUMA", "KAPAD", "RRESI", "ST___", "RESFA",
                                                 "FB_01", "FB_02", "FB_03", "VAR16", "VAR17"};

}  // namespace

// Counts from 1; a number outside 1 to 17 makes at() throw std::out_of_range.
const std::string& variable_name_2d(int i) { return kVariableNames.at(static_cast<std::size_t>(i - 1)); }

void POSPRO_V2D(Analysis& A, int ISTATE) {
  Control& C = A.C;
  // When TCYCL is nonzero or IDINA is 1, an increment is written only if its third FLEC entry is
  // nonzero; otherwise no such test applies.
  const bool dynamic_gate = C.TCYCL != 0.0 || C.IDINA == 1;
  if (dynamic_gate && A.H.FLEC(C.INCR, 3) == 0.0) return;
  const double STEP = C.gid_step;
  // The levels are cumulative: IFEMV = 5 writes displacements, stresses, strains and principal
  // values, but neither plastic strains nor scalar variables.
  if (C.IFEMV >= 2) POST_DISP_V2D(A, STEP);
  if (C.IFEMV < 3) return;
  Array2<int> MATLAY("MATLAY");
  POST_PARAM_V2D(A, MATLAY);
  POST_STRS_V2D(A, MATLAY, STEP, ISTATE);
  if (C.IFEMV >= 4) POST_STRA_V2D(A, MATLAY, STEP, ISTATE);
  if (C.IFEMV >= 5) POST_PRINC_V2D(A, MATLAY, STEP, ISTATE);
  if (C.IFEMV >= 6) POST_PLAS_V2D(A, MATLAY, STEP, ISTATE);
  // Each variable has its own flag. The bound of 17 keeps the name lookup in range when IIFLAG is
  // longer, and the extent protects a shorter IIFLAG.
  if (C.IFEMV >= 7)
    for (int i = 1; i <= C.IIFLAG.extent() && i <= 17; ++i)
      if (C.IIFLAG(i) == 1) POST_INTV_V2D(A, MATLAY, STEP, ISTATE, i, variable_name_2d(i));
}

void POST_DISP_V2D(Analysis& A, double STEP) {
  Control& C = A.C;
  Units& U = A.U;
  U.write(kResults, (ListOut() << "Result " << "\"DISPLACEMENTS\" " << "DISPLACEMENTS" << STEP
                               << " Vector " << "Onnodes").str());
  U.write(kResults, (ListOut() << "ComponentNames " << "\"DX\" " << "\"DY\"").str());
  U.write(kResults, free_line("Values"));
  std::string line;
  for (int i = 1; i <= C.NPOIN; ++i) {
    // Lines go out in data-file numbering, while the node record is loaded by the renumbered node
    // LPNTN(i).
    BASE6O_V2D(A, A.M.LPNTN(i));
    if (C.NTYPE >= 6) continue;
    line.clear();
    gid::I(line, 9, i);
    int k = 0;
    // The node's freedoms are the NGLIB entries of TDISP that end at IPOSN: IPOSN = 10 with NGLIB
    // = 2 gives entries 9 and 10.
    for (int j = C.IPOSN - C.NGLIB + 1; j <= C.IPOSN; ++j, ++k) {
      // The blanks also keep numbers apart: a value such as -.123456E+01 fills all 12 columns and
      // would otherwise touch the one before.
      fx::X(line, k < 2 ? 4 : 1);
      gid::E(line, 12, 6, A.G.TDISP(j, 1));
    }
    U.write(kResults, line);
    // Unit 34 receives the data lines and the end line, but not the head of the block.
    U.write(kDisplacementCopy, line);
  }
  U.write(kResults, free_line("End Values"));
  U.write(kDisplacementCopy, free_line("End Values"));
}

bool choose_gauss_set(Analysis& A) {
  OutputState& O = A.OUT;
  if (!O.XGAUS.allocated()) {
    O.XGAUS.allocate(9);
    O.YGAUS.allocate(9);
  }
  const Array3<int>& INGRAF = O.INGRAF;
  const auto& sets = gauss_sets();
  // The first set in table order that INGRAF flags wins, even if the mesh has several. An
  // unallocated INGRAF ends the loop at once, and the result is false with TYPGAUS and the indices
  // unchanged.
  for (int s = 0; s < kSolidGaussSets && INGRAF.allocated(); ++s) {
    const GaussSet& g = sets[static_cast<std::size_t>(s)];
    if (INGRAF(g.code.shape, g.code.nodes, g.code.points) != 1) continue;
    O.TYPGAUS = quoted(g.name);
    for (int n = 1; n <= 9; ++n) {
      O.XGAUS(n) = g.xgaus[static_cast<std::size_t>(n - 1)];
      O.YGAUS(n) = g.ygaus[static_cast<std::size_t>(n - 1)];
    }
    return true;
  }
  return false;
}

void POST_PARAM_V2D(Analysis& A, Array2<int>& MATLAY) {
  const Control& C = A.C;
  const ModelArrays& M = A.M;
  MATLAY.allocate(C.NMATS + 1, C.MCOMP);
  MATLAY.fill(0);
  MATLAY(1, 1) = 1;
  // Collects the components of all composites together, so a component in layer 1 of one composite
  // and layer 2 of another counts as being in two layers.
  for (int c = 1; c <= C.NMATC; ++c)
    for (int l = 1; l <= M.NULAY(c); ++l)
      for (int k = 1; k <= M.NUCOM(c); ++k) MATLAY(M.LCPRO(c, l, k) + 1, l) = 1;
  for (int r = 1; r <= C.NMATS + 1; ++r) {
    int sum = 0;
    for (int l = 1; l <= C.MCOMP; ++l) sum += MATLAY(r, l);
    // Doubling keeps the zeros and marks the rest for a layer suffix: a row 1, 0, 1 becomes 2, 0,
    // 2, while a row with a single 1 stays as it is.
    if (sum > 1)
      for (int l = 1; l <= C.MCOMP; ++l) MATLAY(r, l) *= 2;
  }

  OutputState& O = A.OUT;
  // The choice comes first in the test so that it is renewed on each call; if no set fits, a name
  // from an earlier call is kept along with its indices.
  if (choose_gauss_set(A) || !O.TYPGAUS.empty()) return;
  // No set of the table fits the mesh and none was chosen before: name the
  // set after the element kind loaded last, every point at indices (1, 1).
  const bool triangle = C.NNODE == 3 || C.NNODE == 6;
  const bool quadrilateral = C.NNODE == 4 || C.NNODE == 8 || C.NNODE == 9;
  // For example, 2 by 2 points on a four-node element give G4C4, and 2 by 1 points on a three-node
  // element give G2T3.
  O.TYPGAUS = quoted("G" + std::to_string(C.NGAUL * C.NGAUE) +
                     (triangle ? "T" : quadrilateral ? "C" : "B") + std::to_string(C.NNODE));
  O.XGAUS.fill(1);
  O.YGAUS.fill(1);
}

void POST_STRS_V2D(Analysis& A, const Array2<int>& MATLAY, double STEP, int ISTATE) {
  traverse(A, MATLAY, tensor_writer(A, ISTATE, "STRESSES-", false, Vector::Stresses, Measure::Stress,
                                    tensor_head(A, STEP, "STRESSES", {"Sxx", "Syy", "Sxy", "Szz"})));
}

void POST_STRA_V2D(Analysis& A, const Array2<int>& MATLAY, double STEP, int ISTATE) {
  traverse(A, MATLAY, tensor_writer(A, ISTATE, "STRAINS-", true, Vector::Strains, Measure::Strain,
                                    tensor_head(A, STEP, "STRAINS", {"Exx", "Eyy", "Exy", "Ezz"})));
}

void POST_PRINC_V2D(Analysis& A, const Array2<int>& MATLAY, double STEP, int ISTATE) {
  // Principal values of (xx, yy, xy) and the angle in degrees; under another
  // problem word the values of the last computation are written again.
  auto principal = [&A, ISTATE](Vector which, Measure measure) {
    return [&A, ISTATE, which, measure](std::string& line, int I, int J, int slot, int M, int m) {
      const std::array<double, 4> v = point_vector(A, which, measure, M, m, I, J, slot, ISTATE);
      // A reference into the shared output state, not a local array: this is what lets the values
      // outlast the call. Lines of zeros leave it untouched.
      std::array<double, 3>& p = A.OUT.principal_2d;
      if (text_equal(A.C.WORDS(1), "MEC2D")) {
        // Only the in-plane components enter; v[3], the zz value, is not used. The angle comes
        // back in radians, so 0.7854 is written as about 45.
        PRINSI_V2D(v[0], v[1], v[2], p[0], p[1], p[2]);
        p[2] = p[2] * 180.0 / kPi;
      }
      e_fields(line, 25, {p[0], p[1], p[2]});
    };
  };
  auto zeros = [](std::string& line) { e_fields(line, 25, {0, 0, 0}); };

  auto stress_names = [](int) { return component_line({"Si_STRESSES", "Sii_STRESSES", "ANGLE_Si"}); };
  traverse(A, MATLAY,
           {"STRESSES-", false, vector_head(A, STEP, "STRESSES_PR", stress_names),
            principal(Vector::Stresses, Measure::Stress), zeros});
  // The names are the same for each type; only the spacing differs, with one more blank after
  // ComponentNames unless the type is 4.
  auto strain_names = [](int type) {
    return component_line({"Ei_STRAINS", "Eii_STRAINS", "ANGLE_Ei"}, type == 4 ? 0 : 1);
  };
  traverse(A, MATLAY,
           {"STRAINS-", true, vector_head(A, STEP, "STRAINS_PR", strain_names),
            principal(Vector::Strains, Measure::Strain), zeros});
}

void POST_PLAS_V2D(Analysis& A, const Array2<int>& MATLAY, double STEP, int ISTATE) {
  auto head = tensor_head(A, STEP, "PLASTIC", {"EPxx", "EPyy", "EPxy", "EPzz"});
  auto values = [&A, ISTATE](std::string& line, int I, int J, int slot, int M, int m) {
    // Plastic strains go through the strain measure, so under finite strain they get the same
    // Almansi transform as the total strains.
    f_fields(line, point_vector(A, Vector::Plastic, Measure::Strain, M, m, I, J, slot, ISTATE), 4);
  };
  // The blocks share the prefix of the strain blocks and are told apart by the result name
  // PLASTIC. Unlike those, component blocks here also list elements of other composites, with
  // zeros where the component is absent.
  traverse(A, MATLAY, {"STRAINS-", false, head, values, [](std::string& line) { f_fields(line, {}, 4); }});
}

void POST_INTV_V2D(Analysis& A, const Array2<int>& MATLAY, double STEP, int ISTATE, int i,
                   const std::string& NAME) {
  const std::string name = quoted(pad(NAME, 5));
  // Holding name by reference is sound because traverse finishes with the head before this
  // function returns; a head kept longer would need its own copy.
  auto head = [&A, STEP, &name](const std::string& block) {
    A.U.write(kResults, "Result" + fx::X(1) + name + fx::X(1) + fx::A(16, pad(block, 16)) + fx::X(1) +
                            gid::F(12, 6, STEP) + fx::X(1) + "Scalar" + fx::X(1) + "OnGaussPoints" +
                            fx::X(1) + fx::A(6, A.OUT.TYPGAUS));
    A.U.write(kResults, "ComponentNames" + fx::X(1) + name);
    A.U.write(kResults, free_line("Values"));
  };
  auto values = [&A, ISTATE, i](std::string& line, int I, int J, int slot, int, int) {
    double x = 0.0;
    // Reads a single word, number i, of the variables record, so no finite-strain transform is
    // involved.
    load_point_words(A, Family::Solid2D, PointRecord::Variables, A.C.IELEM, I, J, 1, slot, ISTATE, i,
                     1, &x);
    fx::X(line, 2);
    gid::F(line, 18, 8, x);
  };
  auto zeros = [](std::string& line) {
    fx::X(line, 2);
    fx::F(line, 18, 8, 0.0);
  };
  traverse(A, MATLAY, {"VARINT-", false, head, values, zeros});
}

}  // namespace tavro
