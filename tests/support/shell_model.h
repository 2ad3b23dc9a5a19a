// Small layered-shell models for the tests: a data file of the "SHELL" type
// word built from nodes, triangles, composites, materials and the cards of
// one load interval, and the in-process steps that take it through the
// set-up, the loads and supports of the interval and its first solve.
#pragma once

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/analysis.h"
#include "base/files.h"
#include "base/stops.h"
#include "core/cards.h"
#include "input/interval/boundary_conditions.h"
#include "input/interval/control_copy.h"
#include "input/interval/curve_definitions.h"
#include "input/interval/element_checks.h"
#include "input/interval/increment_card.h"
#include "input/interval/interval_copies.h"
#include "input/model/load_input.h"
#include "input/model/model_input.h"
#include "kinematics/shell_frames.h"
#include "material/elastic/shell_sections.h"
#include "run/start.h"
#include "setup/initial_state.h"
#include "setup/load_history.h"
#include "solution/family_routines.h"
#include "solution/solver_dispatch.h"
#include "solution/stiffness_rule.h"
#include "solution/update.h"
#include "test_support.h"

namespace tavro::test {

// A number written with all its digits.
inline std::string num(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

// A shell material: moduli E (x) and E2 (y, default E), Poisson's ratio nu
// (property 2), shear modulus G (0: from the moduli), density rho; every
// mapping factor 1; angles `angle` (property 44) and `angle3` (73).
inline std::string shell_material(int number, double E, double nu, double rho = 0.0,
                                  double angle = 0.0, double angle3 = 0.0, double E2 = 0.0,
                                  double G = 0.0) {
  if (E2 == 0.0) E2 = E;
  const double nu21 = nu * E / E2;  // symmetric plane-stress matrix
  std::ostringstream d;
  d.precision(17);
  d << "MATERIAL\n" << number << "\n1 1 0 1 1 1\n";
  d << E << " " << nu << " 0 " << rho << " 0 0 1e6 1 0 0 0 0 0 1";
  for (int k = 15; k <= 29; ++k) d << " 0";
  d << "\n0 0 0 0 0 0\n0 0 0\n";
  d << nu21 << " " << E2 << " " << nu << " " << nu << " " << E << " " << nu << " " << nu << " " << G
    << " 0 0\n";
  d << angle << " 0 " << angle3 << "\n0 0 0 0 0 0 1 1 1 1 1 1\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\n";
  return d.str();
}

struct ShellModel {
  std::vector<std::array<double, 3>> nodes;
  std::vector<std::array<int, 3>> elements;  // element e takes composite (e - 1) mod NMATC + 1
  std::array<double, 3> angles{1.0, 0.0, -1.0};  // frames from the geometry
  int ksolv = 4;
  // Composite cards (default: composite 1, one "P" layer of thickness 0.1
  // of material 1) and material cards (default: E = 1000, nu = 0.3).
  std::string composites = "1 1\nP 0.1 0 0 0\n1 1 1.0\n";
  int nmatc = 1, nmats = 1, mcomp = 2;
  std::string materials = shell_material(1, 1000.0, 0.3);
  // Interval: control-card switches (IPLOD IGRAV IEDGE IFACE), the load
  // blocks, the fixity cards (count first), the increment factor.
  std::string switches = "1 0 0 0";
  std::string loads;  // point list (must close with node NPOIN) and other blocks
  std::string fixity = "0 0\n";
  double factor = 1.0;
  // Increments of the interval (each of `factor` and the time step
  // `dtime`), the output codes NOUTP(1..4), and the output curves: their
  // number and their cards (name, axis, items, axis, items per curve).
  int increments = 1;
  double dtime = 0.0;
  std::string outputs = "0 0 0 0";
  int ncurves = 0;
  std::string curves;

  std::string file() const {
    std::ostringstream d;
    d.precision(17);
    d << "SHELL\n1 0 0 0 0\nSTART1\nSHELL MODEL\n";
    d << nodes.size() << " " << elements.size() << " " << nmatc << " " << mcomp << " " << nmats
      << " 1 10 0 " << ksolv << " 0 0 1 0 0\n";
    if (ksolv == 3) d << "60 2000 0 0\n";  // GMRES: Krylov space, iterations
    for (std::size_t e = 0; e < elements.size(); ++e)
      d << e + 1 << " " << e % nmatc + 1 << " 0 0.0 7 1 3 1 4 " << elements[e][0] << " " << elements[e][1] << " "
        << elements[e][2] << " " << angles[0] << " " << angles[1] << " " << angles[2] << "\n";
    d << composites;
    for (std::size_t n = 0; n < nodes.size(); ++n)
      d << n + 1 << " " << nodes[n][0] << " " << nodes[n][1] << " " << nodes[n][2] << "\n";
    std::string count = std::to_string(ncurves);
    d << materials << "END OF MODEL\nCURV," << std::string(5 - count.size(), ' ') << count << "\n"
      << curves << "1\nINTERVAL 1\n1 1\n";
    d << "0 " << increments << " " << switches << " 0 1 0 0 0 20.0\n" << loads << "THERMAL\n";
    d << fixity << "0\n0\n";
    d << increments << " " << factor << " " << dtime << " 1e-6 5 " << outputs
      << " 1 0 0 0 0 0 1 0 0 0 /\n";
    return d.str();
  }
};

// A rectangle Lx x Ly in the plane z = 0 of nx x ny squares of two
// triangles, nodes row by row from the corner (0, 0) (node of grid point
// (i, j): j (nx + 1) + i + 1).
inline ShellModel rectangle_mesh(int nx, int ny, double Lx, double Ly) {
  ShellModel m;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) m.nodes.push_back({Lx * i / nx, Ly * j / ny, 0.0});
  auto node = [nx](int i, int j) { return j * (nx + 1) + i + 1; };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      m.elements.push_back({node(i, j), node(i + 1, j), node(i + 1, j + 1)});
      m.elements.push_back({node(i, j), node(i + 1, j + 1), node(i, j + 1)});
    }
  return m;
}

// The square plate a x a of n x n squares.
inline ShellModel square_plate_mesh(int n, double a) { return rectangle_mesh(n, n, a, a); }

// A simply supported square plate a x a in n x n squares of two triangles
// (nodes row by row from the corner (0, 0)) under the pressure q on every
// element. Its edges hold u, v, w and the rotation along them (theta_x =
// dw/dy on the edges x = 0, a; theta_y = -dw/dx on y = 0, a).
inline ShellModel square_plate(int n, double a, double q) {
  ShellModel m = square_plate_mesh(n, a);
  auto node = [n](int i, int j) { return j * (n + 1) + i + 1; };
  m.switches = "1 0 0 1";
  std::ostringstream loads;
  loads.precision(17);
  loads << m.nodes.size() << "\n0 0 0 0 0 0\n" << m.elements.size() << "\n";
  for (std::size_t e = 1; e <= m.elements.size(); ++e) loads << e << " 0 0\n0 0 " << -q << "\n";
  m.loads = loads.str();
  std::ostringstream cards;
  int count = 0;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      const bool xe = i == 0 || i == n, ye = j == 0 || j == n;
      if (!xe && !ye) continue;
      ++count;
      cards << node(i, j) << " " << (xe && ye ? "111111" : xe ? "111101" : "111011") << " 0 0 0 0 0 0\n";
    }
  m.fixity = std::to_string(count) + " 0\n" + cards.str();
  return m;
}

// The model of a shell run: its input and checks, the curve heads, the
// first allocation and the number of load intervals.
inline void shell_model_input(Analysis& A) {
  INPU_SH(A);
  CHECK2_SH(A);
  INPCU_SH(A);
  ALLOCAUNO(A);
  UnitSource src(A.U, kUnitData);
  read_card(src, "NUMBER OF LOAD INTERVALS", A.C.NLOAD);
}

// Set-up of a shell model, then the loads and supports of its first load
// interval and the elastic data of its first increment.
inline void shell_setup(Analysis& A, const RunData& D) {
  Control& C = A.C;
  BEGINS_SH(A, D);
  MAKINA(A, 4);
  C.NINCS = 0;
  C.INCR = C.INCR1;
  shell_model_input(A);
  ZERO_SH(A);
  COOPNODES(A);
  C.ILOAD = 1;
  C.DFACT = 0.0;
  LOADPS_SH(A);
  INPU3_SH(A);
  C.NCALL = 1;
  C.ICOUP = 1;
  C.INCR = 1;
  CALCIN_SH(A);
  ELASTICDB2(A);
}

inline void no_inertial_loads(Analysis& A) { runend(A, "NO INERTIAL LOADS", 0.0, 0.0); }

// The set-up, then the first increment's card and its first solve: the
// displacements of the linear model in TDISP(:, 1).
inline void shell_first_solve(Analysis& A, const RunData& D) {
  shell_setup(A, D);
  Control& C = A.C;
  const ElementServices S;
  const ElementRoutines R = solid_routines(Family::Shell, S);
  int restore = 1;
  TERMEC(A, restore);
  number_interval_equations(A, Family::Shell, R);
  if (INCREM_SH(A, no_inertial_loads) == 1) return;
  C.ITER = 1;
  ALGOR_SH(A);
  SOLVER_SH(A, R, 1);
  UPDAT_SH(A, R, 1, ReactionArrays{A.B.TREACM, A.B.TREACT, C.NCONV});
}

// An Analysis run in this process on a shell model with `main` as the shell
// family's main; the console goes to a scratch file.
// `workdir`, when given, replaces the run's own folder (a run that reads
// back what an earlier one left there).
struct ShellRun {
  TempDir own;
  std::string dir;
  Analysis A;
  std::FILE* console = std::tmpfile();
  int status = -1;
  ShellRun(const std::string& data, FamilyMain main, const std::string& workdir = "")
      : dir(workdir.empty() ? own.path().string() : workdir) {
    A.U.set_workdir(dir);
    A.U.set_console(console);
    A.U.set_console_terminal(true);
    write_file(file("shell.dts"), data);
    FamilyMains mains = family_mains();
    mains.VERSHELL = main;
    status = run_analysis(A, file("shell.dts"), mains);
  }
  std::string file(const std::string& name) const { return dir + "/" + name; }
  ~ShellRun() {
    A.U.set_console(stdout);
    std::fclose(console);
  }
  std::string listing() const { return read_file(file("shell.mec.sal")); }
  std::string console_text() const {
    std::fflush(console);
    std::rewind(console);
    std::string s;
    for (int c; (c = std::fgetc(console)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
  }
  // Displacement freedom d (1..6) of node n.
  double u(int n, int d) const { return A.G.TDISP(6 * (n - 1) + d, 1); }
};

}  // namespace tavro::test
