// The set-up of the 3D beam family main: its driver GEOSECY, the first pass
// of the main and the input of a load interval.
#include <string>

#include "base/files.h"
#include "base/stops.h"
#include "core/fixed.h"
#include "input/beam/beam_loads.h"
#include "input/beam/beam_model.h"
#include "input/beam/local_axes.h"
#include "input/beam/section_file.h"
#include "input/beam/section_geometry.h"
#include "input/beam/section_mass.h"
#include "input/interval/boundary_conditions.h"
#include "input/interval/control_copy.h"
#include "input/interval/diagnostics.h"
#include "input/interval/thermal_data.h"
#include "input/model/mixture_values.h"
#include "kinematics/shape_functions.h"
#include "output/beam_gid_mesh.h"
#include "run/beam_setup.h"
#include "run/family_mains.h"
#include "run/main_steps.h"
#include "setup/initial_state.h"
#include "setup/load_history.h"
#include "setup/integration_rules.h"
#include "setup/renumbering.h"
#include "setup/side_data.h"

namespace tavro {

namespace {

// The side steps of the beam boundary input.
void mixture_b3d(Analysis& A, double& value, int prop) { PROCOM_B3D(A, value, prop); }
const FaceServices kFacesB3D{NODEG1_B3D, mixture_b3d, INTE_B3D, SFR1D};

}  // namespace

std::string GEOTIME_line(int K, double elapsed) {
  static const char* const kMessages[9] = {
      "GEOMETRICAL PROPERTIES OF SECTIONS", "INPUT MESH AND MATERIALS",
      "MECHANICAL GRAVETY CENTERS",         "CALCULATING STATICAL MOMENTS",
      "CALCULATING SHEAR FACTORS",          "CALCULATING SHEAR CENTERS",
      "CALCULATING LOCAL AXES",             "INIZIALIZATING THE POST PROCESS",
      "CALCULATING THE DENSITY MATRIX"};
  const long IH = static_cast<long>(elapsed / 3600.0);
  const long IM = static_cast<long>((elapsed - 3600.0 * IH) / 60.0);
  const long IS = static_cast<long>(elapsed - 3600.0 * IH - 60.0 * IM);
  return "--> MESSAGE :" + pad(kMessages[K - 1], 34) + fx::X(3) + "+" + "C.P.U :" + fx::I(6, IH) +
         ":" + fx::I(4, IM) + ":" + fx::I(4, IS);
}

void GEOTIME(Analysis& A, int K) {
  A.C.T1 = TIMUSE(A);
  // The first column of a console record is its line control.
  A.U.write(Units::kConsole, " " + GEOTIME_line(K, A.C.T1 - A.C.T0));
  A.U.write(Units::kConsole, "");
}

void GEOSHEAR() {}

void GEOSECY(Analysis& A) {
  A.U.write(Units::kConsole, "");
  SECCIV3D(A);
  GEOTIME(A, 1);
  INPUB3D(A);
  GEOTIME(A, 2);
  GEOCGME(A);
  GEOTIME(A, 3);
  GEOJOUR(A);
  GEOTIME(A, 4);
  GEODIST(A);
  GEOTIME(A, 5);
  GEOSHEAR();
  GEOTIME(A, 6);
  LOCVERT(A, 1);
  GEOTIME(A, 7);
  GEOPOST(A);
  GEOTIME(A, 8);
  DENSITY(A);
  section_masses(A);
  GEOTIME(A, 9);
  A.U.write(Units::kConsole, "");
}

void beam_set_up(Analysis& A, const RunData& D) {
  Control& C = A.C;

  // Control area. The large-rotation steps know LARGE 0 and 1 only.
  BEGINS_B3D(A, D);
  if (C.LARGE != 0 && C.LARGE != 1)
    runend(A, Family::Beam3D, "*** BEAM3D: LARGE DEBE SER 0 O 1", C.LARGE, 0);
  // The beam family writes no restart record: a run cannot be resumed.
  if (starts_with(C.WORDS(2), "START2")) {
    set_messages(C, "  >>>> DETENIDO EN LA RUTINA BEAM3D ",
                 "*** DIAGNOSTICO DE BEAM3D, START2 NO APLICA A VIGAS");
    CHECK4_B3D(A, 0, 0);
  }
  C.NTENS = 6;
  const bool first_pass = C.NCALL == 1;

  // Model set-up: sections, mesh, materials, section properties, local axes,
  // GiD mesh and section masses, then the zeroed database.
  if (first_pass) {
    MAKINA(A, 4);
    INICIAL(A, 3);
    C.NINCS = 0;
    C.INCR = C.INCR1;
    timed(A, TimeCat::Input, [&] { GEOSECY(A); });
    ZERO_B3D(A);
  }
  ALLOCAUNO(A);
  if (C.KSOLV != 1) timed(A, TimeCat::Renumbering, [&] { RENUMN_B3D(A); });
  if (first_pass) read_interval_count(A);
  C.FACTO = 0.0;
  C.NCALL = 1;
}

void beam_interval_input(Analysis& A) {
  LOADPSB3D(A);
  INPU3_B3D(A, kFacesB3D);
  check_beam_releases(A);
}

}  // namespace tavro
