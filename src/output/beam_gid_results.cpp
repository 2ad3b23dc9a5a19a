/*
 * Appends one step of results to the GiD files. POSPRO_B3D decides whether the step is written,
 * then adds displacements, generalized blocks and section results as the level IFEMV and the
 * section points ask. Each block is a header, the component names and value lines between "Values"
 * and "End Values". The BASE routines load nodes, elements, points and cells into shared work
 * areas, so values are read right after their load. GEOPOST must have run before, since it defines
 * the Gauss sets named here and opens the section units.
 */
#include "output/beam_gid_results.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "core/fixed.h"
#include "output/gid_fields.h"
#include "core/stop.h"
#include "input/model/gid_sets.h"
#include "kinematics/shape_functions.h"
#include "output/beam_gid_mesh.h"
#include "setup/beam_database.h"

namespace tavro {

namespace {

constexpr int kResults = 4;

// The order is that of the VARTEN flags and of the groups of NSTR1 values in VB3; moving a name
// would label another tensor's values with it.
const std::array<const char*, 4> kTensors{"STRES", "STRAI", "STRAN", "VSTRA"};
// Entry j - 1 names VB2(j) and answers to flag VARINT(k, j). Names are padded to five characters,
// so each fills the quoted width of 7.
const std::array<const char*, 12> kVariables{"CAPAP", "ANGFI", "ANGSI", "PREYS", "HARDS", "DEGMA",
                                             "GAMMA", "TAUMA", "KAPAD", "RRESI", "ST   ", "RESFA"};

// The same types as in beam_point_sets. If the two differed, a block could be opened for a set
// that gets no value lines.
bool beam_type(int ntype) { return ntype == 1 || ntype == 2 || ntype == 30; }

void write(Analysis& A, int unit, const std::string& line) { A.U.write(unit, line); }
std::string free_line(const char* text) { return (ListOut() << text).str(); }

// "ComponentNames " and the three names in quotes, one blank between them.
std::string component_names(const std::array<const char*, 3>& names) {
  return (ListOut() << "ComponentNames " << quoted(names[0]) + " " << quoted(names[1]) + " "
                    << quoted(names[2]))
      .str();
}

// Displacement translations at the nodes, in data-file order.
void node_displacements(Analysis& A, double step) {
  Control& C = A.C;
  write(A, kResults,
        (ListOut() << "Result " << quoted("DISPLACEMETS") + " " << quoted("DISP ") << step << " Vector "
                   << "Onnodes")
            .str());
  write(A, kResults, component_names({"DX", "DY", "DZ"}));
  write(A, kResults, free_line("Values"));
  for (int i = 1; i <= C.NPOIN; ++i) {
    // LPNTN turns the data-file number i into the number the node is loaded by; the line keeps i,
    // which matches the mesh file.
    BASE6O_B3D(A, A.M.LPNTN(i));
    if (!beam_type(C.NTYPE)) continue;
    std::string line = gid::I(5, i);
    // IPOSN is the node's last freedom. With NGLIB 6 and IPOSN 12 this takes 7 to 9, the
    // translations, and leaves out the rotations 10 to 12.
    for (int d = C.IPOSN - C.NGLIB + 1; d <= C.IPOSN - 3; ++d) {
      fx::X(line, 1);
      gid::E(line, 12, 6, A.G.TDISP(d, 1));
    }
    write(A, kResults, line);
  }
  write(A, kResults, free_line("End Values"));
}

// Translations interpolated at 11 points from end to end of every element.
void element_displacements(Analysis& A, double step) {
  Control& C = A.C;
  ElementWork& E = A.E;
  write(A, kResults,
        "Result" + fx::X(1) + quoted("DISPLA") + fx::X(1) + quoted("DISP11") + fx::X(1) + gid::F(10, 5, step) +
            fx::X(1) + "Vector" + fx::X(1) + "OnGausspoints" + fx::X(1) + quoted("GAUSS11CN"));
  write(A, kResults, component_names({"DX", "DY", "DZ"}));
  write(A, kResults, free_line("Values"));
  for (int e = 1; e <= C.NELEM; ++e) {
    C.IELEM = e;
    BASE5O_B3D(A, e);
    std::array<int, 3> first{};  // first freedom of each node
    for (int j = 1; j <= C.NNODE && j <= 3; ++j) {
      BASE6O_B3D(A, A.M.LPNTN(std::abs(E.LNODS(j))));
      // The offset just before the node's first freedom: with IPOSN 12 and NGLIB 6 it is 6, and
      // adding i = 1 to 3 below gives freedoms 7 to 9.
      first[static_cast<std::size_t>(j - 1)] = C.IPOSN - C.NGLIB;
    }
    // S is raised before it is used, so the points run -1.0, -0.8 and so on to 1.0. It is a
    // running sum, so the end value is 1 only up to rounding.
    double S = -1.2;
    for (int ig = 1; ig <= 11; ++ig) {
      S += 0.2;
      // Fills SHAPEN for this S and must come before the sums below.
      SFR1D(A, S);
      std::string line = ig == 1 ? gid::I(5, e) + fx::X(1) : fx::X(6);
      for (int i = 1; i <= 3; ++i) {
        double u = 0.0;
        for (int j = 1; j <= C.NNODE && j <= 3; ++j)
          u += E.SHAPEN(j) * A.G.TDISP(first[static_cast<std::size_t>(j - 1)] + i, 1);
        gid::E(line, 14, 6, u);
      }
      write(A, kResults, line);
    }
  }
  write(A, kResults, free_line("End Values"));
}

// One generalized result: its names and the keys of its two blocks.
struct Generalized {
  // Lowest IFEMV at which the result is written.
  int level;
  const char* analysis;
  std::array<const char*, 3> forces, moments;
  // Keys by which POST2GA finds the values; they must match its table.
  const char *force_key, *moment_key;
};

const std::array<Generalized, 3> kGeneralized{{
    {3, "GENSTRES", {"NX", "VY", "VZ"}, {"M-XX", "M-YY", "M-ZZ"}, "AXIL", "FLEC"},
    {4, "GENSTRAI", {"E-xx", "E-yy", "E-zz"}, {"RotXX", "RotYY", "RotZZ"}, "STRA", "ROTA"},
    {5, "GENSTRAP", {"Epxx", "Epyy", "Epzz"}, {"RotPXX", "RotPYY", "RotPZZ"}, "STRP", "ROTP"},
}};

void generalized_block(Analysis& A, double step, int IGS, const std::string& result, const char* analysis,
                       const std::array<const char*, 3>& names, const char* key) {
  // POST2GA lists only elements with IGS points, so the set named here and the value lines agree.
  // The quoted name is exactly the 10 characters of its field.
  const std::string set = quoted(IGS == 1 ? "GAUSS1SN" : "GAUSS2SN");
  write(A, kResults,
        fx::X(1) + "Result" + fx::X(1) + quoted(result) + fx::X(1) + quoted(analysis) + fx::X(1) +
            gid::F(10, 5, step) + fx::X(1) + "Vector" + fx::X(1) + "OnGausspoints" + fx::X(1) + fx::A(10, set));
  write(A, kResults, component_names(names));
  write(A, kResults, free_line("Values"));
  POST2GA(A, IGS, key);
  write(A, kResults, free_line("End Values"));
}

// The averages at the section vertices of the loaded element's section: `add(cell, sums)` adds
// a cell's values; a vertex of no cell keeps 0.
template <typename Add>
std::vector<std::array<double, 3>> vertex_averages(Analysis& A, int nv, Add add) {
  // The element must already be loaded, as the section comes from its MATNO(1). Each cell gives
  // its three values whole to its four vertices, without weighting by area: a vertex shared by
  // cells with 10 and 20 gets 15. A cell that names a vertex twice counts twice there.
  const BeamData& B = A.BM;
  const int s = A.E.MATNO(1);
  std::vector<std::array<double, 3>> sum(static_cast<std::size_t>(nv) + 1, {0.0, 0.0, 0.0});
  std::vector<int> count(static_cast<std::size_t>(nv) + 1, 0);
  for (int cell = 1; cell <= B.NTRAP(s); ++cell) {
    const std::array<double, 3> v = add(cell);
    for (int j = 1; j <= 4; ++j) {
      const auto iv = static_cast<std::size_t>(B.LVERT(s, cell, j));
      // The number indexes sum and count. A negative one becomes huge in the unsigned conversion,
      // so the upper test catches it.
      if (iv < 1 || iv > static_cast<std::size_t>(nv)) fatal("SECTION VERTEX OUT OF RANGE");
      for (int c = 0; c < 3; ++c) sum[iv][static_cast<std::size_t>(c)] += v[static_cast<std::size_t>(c)];
      ++count[iv];
    }
  }
  // The count test avoids dividing zero by zero at a vertex that belongs to no cell.
  for (std::size_t iv = 1; iv < sum.size(); ++iv)
    if (count[iv] > 0)
      for (double& x : sum[iv]) x /= count[iv];
  return sum;
}

void section_results(Analysis& A, double step) {
  Control& C = A.C;
  BeamData& B = A.BM;
  for (int k = 1; k <= B.NPSEC; ++k) {
    const int unit = section_results_unit(k);
    const int e = B.SECELE(k), g = B.SECGAU(k), m = B.SECMAT(k);
    BASE5O_B3D(A, e);
    const int nv = B.NVERT(A.E.MATNO(1));
    // v must stay within the four names of kTensors.
    for (int v = 1; v <= 4; ++v) {
      if (B.VARTEN(k, v) == 0) continue;
      // Offset of tensor v in VB3. With NSTR1 equal to 6, v = 3 gives 12, and the components read
      // below are 13, 16 and 17.
      const int b = (v - 1) * C.NSTR1;
      const std::string name = kTensors[static_cast<std::size_t>(v - 1)];
      write(A, unit,
            fx::X(1) + "Result" + fx::X(1) + fx::A(7, quoted(name)) + fx::X(1) + quoted("SECTION") + fx::X(1) +
                gid::F(10, 5, step) + fx::X(1) + "Vector" + fx::X(1) + "OnNodes");
      std::string names = "ComponentNames";
      for (const char* axis : {"-XX", "-XY", "-XZ"}) names += fx::X(1) + fx::A(10, quoted(name + axis));
      write(A, unit, names);
      write(A, unit, free_line("Values"));
      const auto avg = vertex_averages(A, nv, [&](int cell) {
        // Loads the cell's record into VB3. This is repeated for each tensor asked for, as only
        // three components are kept from a pass.
        BASE3_B3D(A, e, g, cell, m, 1, 2);
        return std::array<double, 3>{B.VB3(b + 1), B.VB3(b + 4), B.VB3(b + 5)};
      });
      for (int iv = 1; iv <= nv; ++iv) {
        std::string line = gid::I(5, iv);
        for (double x : avg[static_cast<std::size_t>(iv)]) gid::F(line, 14, 8, x);
        write(A, unit, line);
      }
      write(A, unit, free_line("End Values"));
    }
    for (int j = 1; j <= 12; ++j) {
      if (B.VARINT(k, j) == 0) continue;
      const std::string name = quoted(kVariables[static_cast<std::size_t>(j - 1)]);
      write(A, unit,
            fx::X(1) + "Result" + fx::X(1) + fx::A(7, name) + fx::X(1) + quoted("SECTION") + fx::X(1) +
                gid::F(10, 5, step) + fx::X(1) + "Scalar" + fx::X(1) + "OnNodes");
      write(A, unit, "ComponentNames" + fx::X(1) + fx::A(10, name));
      write(A, unit, free_line("Values"));
      const auto avg = vertex_averages(A, nv, [&](int cell) {
        BASE2_B3D(A, e, g, cell, m, 1, 2);
        // A scalar uses the first of the three slots, and only that slot is written.
        return std::array<double, 3>{B.VB2(j), 0.0, 0.0};
      });
      for (int iv = 1; iv <= nv; ++iv)
        write(A, unit, gid::I(5, iv) + gid::F(14, 8, avg[static_cast<std::size_t>(iv)][0]));
      write(A, unit, free_line("End Values"));
    }
  }
}

}  // namespace

void POST2GA(Analysis& A, int IGS, const std::string& KEY) {
  Control& C = A.C;
  BeamData& B = A.BM;
  const int stra = B.L.LESTRSGB, strp = B.L.LESTRATB;
  struct Pick {
    const char* key;
    int base;
    std::array<int, 3> at;
  };
  // Positions in VB1 relative to the base of each group. The first key of a pair takes the axial
  // and shear terms 1, 5, 6, the second the torsion and bending terms 4, 2, 3. If strp were 24,
  // "ROTP" would read 28, 26 and 27.
  const std::array<Pick, 6> picks{{{"AXIL", 0, {1, 5, 6}},
                                   {"FLEC", 0, {4, 2, 3}},
                                   {"STRA", stra, {1, 5, 6}},
                                   {"ROTA", stra, {4, 2, 3}},
                                   {"STRP", strp, {1, 5, 6}},
                                   {"ROTP", strp, {4, 2, 3}}}};
  const Pick* pick = nullptr;
  for (const Pick& p : picks)
    if (KEY == p.key) pick = &p;
  // Stops before any value line is written, since pick is used below without a further test.
  if (pick == nullptr) fatal("POST2GA: UNKNOWN KEY");
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_B3D(A, C.IELEM);
    C.MATNE = A.E.MATNO(1);
    for (int g = 1; g <= C.NGAUL; ++g) {
      C.IGAUS = g;
      BASE1_B3D(A, C.IELEM, g, 0, 1, 2);
      // Elements with another point count or type are passed over here, after their point has been
      // loaded.
      if (C.NGAUL != IGS || !beam_type(C.NTYPE)) continue;
      std::string line = g == 1 ? gid::I(5, C.IELEM) + fx::X(1) : fx::X(6);
      for (int i : pick->at) gid::E(line, 14, 6, B.VB1(pick->base + i));
      write(A, kResults, line);
    }
  }
}

void POSPRO_B3D(Analysis& A, int) {
  Control& C = A.C;
  // The output mark of this increment. It matters only with a cycle time or in a dynamic interval;
  // otherwise the step is written whatever the mark.
  const bool marked = A.H.FLEC(C.INCR, 3) != 0.0;
  if (C.TCYCL != 0.0 && !marked) return;
  if (C.IDINA == 1 && !marked) return;
  const double step = C.gid_step;

  if (C.IFEMV >= 2) {
    node_displacements(A, step);
    element_displacements(A, step);
  }
  // One block per result on the set of the elements' points; a mesh of
  // one- and two-point elements names the two-point results apart.
  const std::array<bool, 2> sets = beam_point_sets(A);
  for (const Generalized& g : kGeneralized) {
    if (C.IFEMV < g.level) continue;
    for (int igs = 1; igs <= 2; ++igs) {
      if (!sets[static_cast<std::size_t>(igs - 1)]) continue;
      // The suffix appears only when both sets exist. A mesh of two-point elements alone keeps the
      // plain names.
      const std::string suffix = igs == 2 && sets[0] ? "-2G" : "";
      generalized_block(A, step, igs, "FUERZAS" + suffix, g.analysis, g.forces, g.force_key);
      generalized_block(A, step, igs, "FLECTOR" + suffix, g.analysis, g.moments, g.moment_key);
    }
  }
  // GEOPOST reads the section block, and so sets NPSEC, only when IPSEC is not zero; a block with
  // no points leaves nothing to write.
  if (A.BM.IPSEC != 0 && A.BM.NPSEC > 0) section_results(A, step);
}

}  // namespace tavro
