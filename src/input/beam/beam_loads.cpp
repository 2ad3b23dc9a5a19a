#include "input/beam/beam_loads.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "input/model/echo_lines.h"
#include "input/model/load_interval.h"
#include "input/model/load_steps.h"
#include "kinematics/jacobians.h"
#include "kinematics/shape_functions.h"
#include "numeric/euler_rotations.h"
#include "setup/beam_database.h"

namespace tavro {

namespace {

constexpr Family kBeam = Family::Beam3D;

void point_loads(Analysis& A) {
  write_lines(A, kUnitListing,
              {"", std::string(30, '-') + " NODAL LOADS " + std::string(30, '-'), "", "", "",
               fx::X(10) + "ECHO OF NODAL POINT LOADS :", fx::X(10) + "=========================", "",
               fx::X(10) + "NODE" + fx::X(10) + "X-DIR" + fx::X(10) + "Y-DIR" + fx::X(10) + "Z-DIR" +
                   fx::X(10) + "MX-DIR" + fx::X(10) + "MY-DIR" + fx::X(10) + "MZ-DIR",
               ""});
  std::array<double, 6> POINT{};
  read_node_list(
      A, kBeam, "CARGA PUNTUAL",
      [&](LineSource& src, int n) {
        POINT.fill(0.0);
        const int nglib = A.C.NGLIB;
        read_card_targets(src, "CARGA PUNTUAL",
                          {Target::each<double>(nglib, [&](int l) -> double& { return POINT.at(l - 1); })});
        std::string line = fx::X(8) + fx::I(5, n);
        for (int l = 0; l < nglib; ++l) line += fx::X(4) + fx::E(12, 6, POINT[l]);
        A.U.write(kUnitListing, line);
      },
      [&](int k) {
        for (int l = 1; l <= A.C.NDOFN; ++l) A.E.RLOAD((k - 1) * A.C.NDOFN + l, 1) += POINT.at(l - 1);
      });
}

void gravity(Analysis& A, LineSource& src) {
  Control& C = A.C;
  ElementWork& E = A.E;
  double FI = 0, THETA = 0, HI = 0, GRAVY = 0;
  read_card(src, "GRAVEDAD", FI, THETA, HI, GRAVY);
  A.U.write(kUnitListing, (ListOut() << "* ---- FI ---- THETA ---- HI ----- GRAVY ---- *").str());
  A.U.write(kUnitListing, fx::F(10, 3, FI) + fx::F(10, 3, THETA) + fx::F(10, 3, HI) + fx::F(10, 3, GRAVY));
  std::array<double, 9> RMATX{};
  CALRME(FI, THETA, HI, Mat(RMATX, 3, 3, "RMATX"));
  Array2<double> GPCOD("GPCOD");
  GPCOD.allocate(3, 2);
  std::array<double, 3> tangent{};
  for (C.IELEM = 1; C.IELEM <= C.NELEM; ++C.IELEM) {
    BASE5O_B3D(A, C.IELEM);
    if (C.NTYPE != 1 && C.NTYPE != 2) continue;
    C.MATNE = E.MATNO(1);
    C.NCOMP = A.M.NUCOM(C.MATNE);
    const double density = A.M.DENSV(C.MATNE);
    if (density == 0.0) {
      A.U.write(Units::kConsole, " NO PUEDO RESOLVER CON DENSIDAD NULA ");
      plain_stop(A);
    }
    // The weight per unit length along the turned vertical.
    const double GRAV[3] = {0.0, 0.0, -density * GRAVY};
    double GCOM[3];
    for (int i = 0; i < 3; ++i) {
      GCOM[i] = 0.0;
      for (int m = 0; m < 3; ++m) GCOM[i] += RMATX[i + 3 * m] * GRAV[m];
    }
    for (int k = 1; k <= C.NNODE; ++k)
      for (int d = 1; d <= 3; ++d) E.ELCOD(d, k) = A.M.COORD(A.M.LPNINV(std::abs(E.LNODS(k))), d);
    C.IGAUS = 0;
    for (int g = 1; g <= C.NGAUL; ++g) {
      C.IGAUS = C.IGAUS + 1;
      SFR1D(A, E.POSGP(g));
      double J = 0.0;
      JACOB1D(A, kBeam, J, Mat(GPCOD), Vec(tangent));
      const double dm = J * E.WEIGP(g);
      for (int k = 1; k <= C.NNODE; ++k)
        for (int c = 1; c <= 3; ++c) E.RLOAD((k - 1) * C.NDOFN + c, 1) += dm * GCOM[c - 1] * E.SHAPEN(k);
    }
    BASE5I_B3D(A, C.IELEM);
  }
}

}  // namespace

void LOADPSB3D(Analysis& A) {
  Control& C = A.C;
  interval_title(A);
  read_load_control(A, kBeam);
  if (C.IPLOD != 0) point_loads(A);
  write_lines(A, kUnitListing, {"", std::string(80, '-'), ""});
  UnitSource src(A.U, kUnitData);
  if (C.IGRAV != 0) gravity(A, src);
  if (C.IEDGE != 0)
    runend(A, kBeam, "*** LOADPSB3D: BEAM SIDE LOADS ARE NOT AVAILABLE YET", C.ILOAD, C.IEDGE);
  std::string closing;
  if (!read_line(src, closing)) end_of_file_fault(src, "LINEA DE CIERRE DE CARGAS");
  read_dynamic_interval(A, kBeam);
  echo_reference_loads(A, kBeam);
}

}  // namespace tavro
