#include "run/family_mains.h"

#include <numeric>
#include <optional>
#include <string>

#include "base/files.h"
#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "dynamics/beam_inertia.h"
#include "dynamics/dynamic_steps.h"
#include "dynamics/effective_forces.h"
#include "dynamics/ground_loads.h"
#include "dynamics/mass_matrices.h"
#include "dynamics/newmark.h"
#include "input/interval/boundary_conditions.h"
#include "input/interval/control_copy.h"
#include "input/interval/curve_definitions.h"
#include "input/interval/diagnostics.h"
#include "input/interval/element_checks.h"
#include "input/interval/increment_card.h"
#include "input/interval/interval_copies.h"
#include "input/model/load_input.h"
#include "input/model/mixture_values.h"
#include "input/model/model_input.h"
#include "input/model/side_nodes.h"
#include "kinematics/shape_functions.h"
#include "material/composite/sp_layer_2d.h"
#include "material/elastic/beam_elastic.h"
#include "kinematics/shell_frames.h"
#include "material/elastic/shell_sections.h"
#include "output/gid_results_shell.h"
#include "output/gid_shell.h"
#include "material/elastic/composite_2d.h"
#include "material/elastic/composite_3d.h"
#include "output/beam_gid_results.h"
#include "output/damage_report.h"
#include "output/energy_report.h"
#include "output/gid_mesh.h"
#include "output/gid_results_2d.h"
#include "output/gid_results_3d.h"
#include "output/listing.h"
#include "output/listing_beam.h"
#include "output/listing_shell.h"
#include "residual/commit.h"
#include "residual/internal_forces_2d.h"
#include "residual/internal_forces_3d.h"
#include "residual/internal_forces_beam.h"
#include "residual/internal_forces_shell.h"
#include "residual/reactions.h"
#include "run/beam_setup.h"
#include "run/main_steps.h"
#include "run/restart.h"
#include "setup/beam_database.h"
#include "setup/initial_state.h"
#include "setup/integration_rules.h"
#include "setup/load_history.h"
#include "setup/renumbering.h"
#include "solution/arc_length.h"
#include "solution/beam_rotation_update.h"
#include "solution/convergence.h"
#include "solution/family_routines.h"
#include "solution/solver_dispatch.h"
#include "solution/stiffness_rule.h"
#include "solution/update.h"
#include "solvers/sparse_direct.h"
#include "stiffness/secant_export.h"
#include "stiffness/stiffness_2d.h"
#include "stiffness/stiffness_3d.h"
#include "stiffness/stiffness_beam.h"
#include "stiffness/stiffness_shell.h"

namespace tavro {

namespace {

// What the internal forces and the commit take from outside their folder:
// the interval temperature and the material steps.
ResidualServices residual_services(const Analysis& A) {
  ResidualServices S;
  S.TEMPL = A.W.TEMPI;
  S.PROCOM_V = PROCOM_V;
  S.CALCIN = CALCIN;
  S.SP_MNGER_V2D = SP_MNGER_V2D;
  S.point_damaged = point_damaged;
  S.CALCSEC_V3D = CALCSEC_V3D;
  S.EXCSEC = EXCSEC;
  S.EXGRANDEF = EXGRANDEF;
  return S;
}

// --- What the 2D and 3D solid roads call under their own names.
// A step a family does not have (the shells' reports and result files) is
// left null and skipped.
struct SolidRoad {
  Family family;
  void (*RESIDU)(Analysis&);
  void (*FINISH)(Analysis&);
  void (*REACT)(Analysis&, const ReactionTransfer&);
  void (*OUTPUT)(Analysis&, int mode);
  void (*RIGI)(Analysis&, int IELEM, int KMODE, const ElementServices&);
  void (*MENERG)(Analysis&, const ElementStiffness&);
  void (*DAMAGE)(Analysis&);
  void (*POSPRO)(Analysis&, int mode);
  bool (*gid_results_due)(const Control&);  // when POSPRO runs after convergence
  void (*CALMAT1)(Analysis&);                // all-elements matrices of the held road, if any
  bool (*listing_due)(const Control&);      // when OUTPUT runs after convergence
  bool restart_record;                      // a record follows converged increments
  void (*RLG_UPDAT)(Analysis&) = nullptr;   // the update under large rotations (beams)
};

// Summed wide: switches near the largest int do not wrap to a negative sum.
long long sum(const Array1<int>& a) {
  return std::accumulate(a.storage().begin(), a.storage().end(), 0LL);
}

const SolidRoad kRoad2D{
    Family::Solid2D,
    [](Analysis& A) { RESIDU_V2D(A, residual_services(A)); },
    [](Analysis& A) { FINISH_V2D(A); },
    REACT_V2D,
    OUTPUT_V2D,
    RIGI_V2D,
    MENERG_V2D,
    DAMAGE_V2D,
    POSPRO_V2D,
    [](const Control& C) { return C.IFEMV > 0; },
    CALMAT1_V2D,
    [](const Control& C) { return C.NOUTP(1) == 0; },
    true};
const SolidRoad kRoad3D{
    Family::Solid3D,
    [](Analysis& A) { RESIDU_V3D(A, residual_services(A)); },
    [](Analysis& A) { FINISH_V3D(A, residual_services(A)); },
    REACT_V3D,
    OUTPUT_V3D,
    RIGIV3D,
    MENERG_V3D,
    DAMAGE_V3D,
    POSPRO_V3D,
    [](const Control& C) { return sum(C.IPOST3D) > 0 || sum(C.IIFLAG) > 0; },
    nullptr,
    [](const Control& C) { return C.NOUTP(1) == 0; },
    true};
// Shells cannot be resumed: no restart record.
const SolidRoad kRoadShell{
    Family::Shell,
    [](Analysis& A) { RESIDU_SH(A, A.W.TEMPI); },
    [](Analysis& A) { FINISH_SH(A); },
    REACT_SH,
    OUTPUT_SH,
    RIGI_SH,
    MENERG_SH,
    DAMAGE_SH,
    POSPRO_SH,
    [](const Control& C) { return C.NOUTP(2) > 1; },
    CALMAT1_SH,
    [](const Control& C) { return C.NOUTP(2) == 0; },
    false};

// The beams: no restart record; the large-rotation update composes the
// nodal rotations.
const SolidRoad kRoadBeam{
    Family::Beam3D,
    RESIDU_B3D,
    FINISH_B3D,
    [](Analysis& A, const ReactionTransfer& t) { REACT_B3D(A, BASE5O_B3D, BASE6O_B3D, t); },
    OUTPUT_B3D,
    RIGIB3D,
    [](Analysis& A, const ElementStiffness& RIGIB3D) { MENERG(A, Family::Beam3D, RIGIB3D); },
    DAMAGE_B3D,
    POSPRO_B3D,
    [](const Control& C) { return C.IFEMV > 0; },
    nullptr,
    [](const Control& C) { return C.NOUTP(1) == 0; },
    false,
    RLG_UPDAT};

// The element routines and services of a solid road, alive for the whole analysis.
struct RoadRoutines {
  ElementServices services;
  ElementRoutines R;
  SolveDispatch solve;
  explicit RoadRoutines(const SolidRoad& s)
      : services(dynamic_services(s.family)),
        R(solid_routines(s.family, services)),
        solve(solver_dispatch(s.family, R)) {}
  RoadRoutines(const RoadRoutines&) = delete;
  RoadRoutines& operator=(const RoadRoutines&) = delete;
};

// --- Small steps of the mains.

// The restart word asks to resume from the restart record.
bool resuming(const Control& C) { return starts_with(C.WORDS(2), "START2"); }

// After the first resumed interval every later one reads its input.
void end_resume(Control& C) {
  if (resuming(C)) C.WORDS(2).replace(0, 6, "START1");
}


// The model part of the data file: elements, nodes, materials, then the
// element-card check and the output-curve definitions.
void model_input(Analysis& A, Family f, void (*input)(Analysis&)) {
  timed(A, TimeCat::Input, [&] {
    input(A);
    CHECK2(A, f);
    INPCU(A, f);
  });
}


// Initial state of a run that starts afresh: mesh file, zeroed database and
// vectors, renumbered nodes (not for the frontal solver, which numbers its
// own equations), zero load factor.
void initial_state(Analysis& A, Family f, void (*GEOPOST)(Analysis&)) {
  GEOPOST(A);
  ZERO(A, f);
  if (A.C.KSOLV != 1) timed(A, TimeCat::Renumbering, [&] { RENUMN(A, f); });
  A.C.FACTO = 0.0;
}

// A resumed run reads its saved state back, its data first checked against
// the saved run's when `check` holds; a fresh one sets up its initial state.
void start_or_resume(Analysis& A, Family f, bool check, void (*GEOPOST)(Analysis&)) {
  if (!resuming(A.C)) return initial_state(A, f, GEOPOST);
  if (check) CHKCON(A, f);
  int read_back = 0;
  SAVE_START(A, f, read_back);
}

// Equations and band of a load interval, at its first increment.
void interval_equations(Analysis& A, Family f, const RoadRoutines& road) {
  if (A.C.KSOLV == 1 || A.C.INCR != 1) return;
  timed(A, TimeCat::InitialComputations, [&] { number_interval_equations(A, f, road.R); });
}

// The opening of an increment of the 3D mains: the boundary arrays
// restored, the interval's equations at its first increment, the increment
// card; true when the data file ends there (no further increment card).
bool data_ends_at_increment(Analysis& A, Family f, const RoadRoutines& road, InertialLoads loads) {
  int restore = 1;
  TERMEC(A, restore);
  interval_equations(A, f, road);
  return INCREM(A, f, loads) == 1;
}

// Presets of an increment's iterations.
void preset_iteration_results(Control& C) { C.RATIO = C.REMAX = 9.999e98; }

// One equilibrium iteration: stiffness rule, solve, arc length, update,
// internal forces, convergence test, commit of path-dependent problems,
// iteration output and the console progress line.
void iterate(Analysis& A, const SolidRoad& s, const RoadRoutines& road) {
  Control& C = A.C;
  const Family f = s.family;
  ALGOR(A, f);
  if (s.CALMAT1 != nullptr && holds_mass(A, f)) s.CALMAT1(A);
  const bool dynamic = C.IDINA == 1;
  // Beams under large rotations take the inertia forces of their points.
  const bool point_inertia = f == Family::Beam3D && C.LARGE == 1;
  if (dynamic && C.ITER == 1) point_inertia ? EQFOR0L_B3D(A) : EQFOR0(A, f);
  SOLVER(A, f, road.R, 1);
  if (C.KARCL != 0) ARCLE(A, road.R, road.solve);
  timed(A, TimeCat::UpdateDisplacements, [&] {
    UPDAT(A, f, road.R, 1, ReactionArrays{A.B.TREACM, A.B.TREACT, C.NCONV}, s.RLG_UPDAT);
  });
  timed(A, TimeCat::ResidualForces, [&] { s.RESIDU(A); });
  if (dynamic) point_inertia ? EQFOR1L_B3D(A) : EQFOR1(A, f);
  // The reactions close the convergence test: their forces move into the
  // element loads through the update's reaction mode.
  const ReactionTransfer transfer = [&](Analysis& B) {
    UPDAT(B, f, road.R, 2, ReactionArrays{B.B.TREACM, B.B.TREACT, B.C.NCONV});
  };
  timed(A, TimeCat::Convergence,
        [&] { CONVER(A, f, road.R, [&](Analysis& B) { s.REACT(B, transfer); }); });
  if (C.IPATH == 2) s.FINISH(A);
  if (C.NOUTP(1) > 0 && s.OUTPUT) timed(A, TimeCat::Output, [&] { s.OUTPUT(A, 2); });
  MAKINA(A, 5);
}

// After convergence: end of the sparse solver's increment (its pattern and
// analysis stay where the next increment can use them), commit of
// path-independent problems, reports, converged output, the interval copies
// of the boundary data and the restart record.
void converged(Analysis& A, const SolidRoad& s, const RoadRoutines& road, int& save) {
  Control& C = A.C;
  if (C.KSOLV == 6) end_increment_sparse(A);
  if (C.IPATH == 1) s.FINISH(A);
  if (s.MENERG) s.MENERG(A, [&](Analysis& B, int e) { s.RIGI(B, e, 2, road.services); });
  if (s.DAMAGE) s.DAMAGE(A);
  // The bulk of the restart record (the stores, which the output and the
  // interval copies leave as they are) goes to the disk while the output is
  // written; the rest follows the interval copies.
  std::optional<RestartWrite> record;
  if (s.restart_record && (save == 1 || C.INCR == C.INCRL)) record.emplace(A, s.family);
  if (s.listing_due(C) && s.OUTPUT) timed(A, TimeCat::Output, [&] { s.OUTPUT(A, 1); });
  if (s.gid_results_due(C) && s.POSPRO) timed(A, TimeCat::Output, [&] { s.POSPRO(A, 1); });
  int keep = 2;
  TERMEC(A, keep);
  // The write resets the counter, so the record follows every converged increment.
  if (record) record->finish(save);
  save = save + 1;
}

// The iterations of an increment of the 2D and shell mains, at most MITER
// of them, then the converged steps; false when MITER <= 0 ends the analysis.
bool increment(Analysis& A, const SolidRoad& s, const RoadRoutines& road, int& save) {
  Control& C = A.C;
  preset_iteration_results(C);
  if (C.MITER <= 0) return false;
  const int miter = C.MITER;
  for (C.ITER = 1; C.ITER <= miter; C.ITER = C.ITER + 1) {
    iterate(A, s, road);
    if (C.NCHEK == 0) break;
  }
  converged(A, s, road, save);
  return true;
}


// Mass matrices held through a dynamic interval of a family on the held
// road: formed at its first increment, or at the first one run after a
// restart.
void hold_interval_masses(Analysis& A, Family f, void (*MASMAT1)(Analysis&)) {
  const Control& C = A.C;
  if (C.IDINA != 0 && holds_mass(A, f) && (C.INCR == 1 || A.HM.interval != C.ILOAD)) MASMAT1(A);
}

// The face steps of the 3D thermal boundary input.
const FaceServices kFaces3D{NODEG1_V3D, PROCOM_V, INTEGR3D, SFR1D};

}  // namespace

void BEAM3D(Analysis& A, const RunData& D) {
  Control& C = A.C;
  const Family f = Family::Beam3D;

  beam_set_up(A, D);
  const RoadRoutines road(kRoadBeam);

  const int nload = C.NLOAD;
  for (C.ILOAD = C.ILOAD1; C.ILOAD <= nload; ++C.ILOAD) {
    C.DFACT = 0.0;
    beam_interval_input(A);
    // The section constitutive data, once per run.
    if (C.NCALL == 1) {
      C.NCALL = 2;
      timed(A, TimeCat::InitialComputations, [&] { CALCIN_B3D(A); });
    }

    const int incrl = C.INCRL;
    int save = 1;
    bool data_ended = false;
    for (C.INCR = C.INCR1; C.INCR <= incrl; ++C.INCR) {
      check_increment_limit(A, f);
      if (data_ends_at_increment(A, f, road, FMASIC_B3D)) {
        data_ended = true;  // the next interval starts at once
        break;
      }
      if (!increment(A, kRoadBeam, road, save)) return;
    }
    if (!data_ended) check_cards_within_interval(A, f);
    // The supports of the next interval come with its own input.
    if (!data_ended) A.B.NOFIX.deallocate();
  }
}

void VER3D(Analysis& A, const RunData& D) {
  Control& C = A.C;
  const Family f = Family::Solid3D;

  // Control area.
  BEGINS(A, f, D);
  C.NTENS = 6;
  MAKINA(A, 4);
  C.NINCS = 0;
  C.INCR = C.INCR1;

  // Model set-up.
  model_input(A, f, INPUV3D);
  ALLOCAUNO(A);
  UnitSource data(A.U, kUnitData);
  if (C.IFREQ == 1) read_card(data, "TARJETA DE FRECUENCIAS", C.IFRQ1, C.FRQV2, C.IFRQ3, C.IFRQ4);
  read_interval_count(A);
  start_or_resume(A, f, text_equal(C.WORDS(1), "ACOP3D"), GEOPOST_V3D);
  const RoadRoutines road(kRoad3D);

  const int nload = C.NLOAD;
  for (C.ILOAD = C.ILOAD1; C.ILOAD <= nload; ++C.ILOAD) {
    // Loads, supports and prescribed values of the interval (skipped while a
    // resumed interval goes on in its middle).
    if (!resuming(C) || C.INCR == 1) {
      C.DFACT = 0.0;
      LOADPS3D(A);
      INPU3_V3D(A, kFaces3D);
      if (C.IFREQ == 1 && C.ILOAD == 1) {
        A.U.write(kUnitFrequency, (ListOut() << C.IFRQ1 << C.FRQV2 << C.IFRQ3 << C.IFRQ4).str());
        A.U.close(kUnitFrequency);
      }
      A.B.NOFIX.deallocate();
      A.B.NOFIX.allocate(std::max(C.NVFIX, 0));
      C.NCALL = 1;
      C.ICOUP = 1;
    }

    const int incrl = C.INCRL;
    int save = 1;
    bool data_ended = false;
    for (C.INCR = C.INCR1; C.INCR <= incrl; ++C.INCR) {
      check_increment_limit(A, f);
      if (data_ends_at_increment(A, f, road, FMASICV3D)) {
        data_ended = true;  // no further increment card: the interval ends
        break;
      }
      if (C.ICOUP == 2 || C.NCALL == 1) {
        ELASTICINICIO(A, EXCO);
        C.NCALL = C.NCALL + 1;
      }
      preset_iteration_results(C);
      C.NCHEK = 2;
      if (C.MITER < 0) {
        C.ITER = 0;
        return;
      }
      for (C.ITER = 1;; C.ITER = C.ITER + 1) {
        iterate(A, kRoad3D, road);
        if (C.ITER > C.MITER) return;
        if (C.NCHEK == 0) break;
      }
      converged(A, kRoad3D, road, save);
    }
    if (!data_ended) check_cards_within_interval(A, f);
    if (!data_ended) end_resume(C);
  }
}

void VER2D(Analysis& A, const RunData& D) {
  Control& C = A.C;
  const Family f = Family::Solid2D;

  // Control area.
  C.NTENS = 4;
  BEGINS_V2D(A, D);
  MAKINA(A, 4);
  C.NINCS = 0;
  C.INCR = C.INCR1;

  // Model set-up.
  model_input(A, f, INPUV2D);
  ALLOCAUNO(A);
  read_interval_count(A);
  start_or_resume(A, f, !text_equal(C.WORDS(1), "MEC2D"), GEOPOST_V2D);
  const RoadRoutines road(kRoad2D);

  const int nload = C.NLOAD;
  for (C.ILOAD = C.ILOAD1; C.ILOAD <= nload; ++C.ILOAD) {
    if (!resuming(C) || C.INCR == 1) {
      C.DFACT = 0.0;
      LOADPS_V2D(A);
      INPU3_V2D(A);
      C.NCALL = 1;
      C.ICOUP = 1;
    }

    const int incrl = C.INCRL;
    int save = 1;
    bool data_ended = false;
    for (C.INCR = C.INCR1; C.INCR <= incrl; ++C.INCR) {
      check_increment_limit(A, f);
      if (C.ICOUP == 2 || C.NCALL == 1) {
        CALCIN_V2D(A);
        C.NCALL = C.NCALL + 1;
      }
      int restore = 1;
      TERMEC(A, restore);
      interval_equations(A, f, road);
      hold_interval_masses(A, f, MASMAT1_V2D);
      if (INCREM_V2D(A, FMASIC_V2D) == 1) {
        data_ended = true;
        break;
      }
      if (!increment(A, kRoad2D, road, save)) return;
    }
    if (!data_ended) check_cards_within_interval(A, f);
    if (!data_ended) end_resume(C);
  }
}

void VERSHELL(Analysis& A, const RunData& D) {
  Control& C = A.C;
  const Family f = Family::Shell;

  BEGINS_SH(A, D);
  MAKINA(A, 4);
  C.NINCS = 0;
  C.INCR = C.INCR1;

  model_input(A, f, INPU_SH);
  A.U.write(Units::kConsole, "  + Start - Evaluating Cooplanar nodes");
  COOPNODES(A);
  A.U.write(Units::kConsole, "  + Successfully Evaluated Cooplanar nodes");
  ALLOCAUNO(A);
  read_interval_count(A);
  if (resuming(C)) CHKCON_V2D(A);  // shells cannot be resumed: ends the run
  initial_state(A, f, GEOPOST_SH);
  const RoadRoutines road(kRoadShell);

  const int nload = C.NLOAD;
  for (C.ILOAD = C.ILOAD1; C.ILOAD <= nload; ++C.ILOAD) {
    C.DFACT = 0.0;
    LOADPS_SH(A);
    MAKINA(A, 6);
    INPU3_SH(A);
    C.NCALL = 1;
    C.ICOUP = 1;

    const int incrl = C.INCRL;
    int save = 1;
    bool data_ended = false;
    for (C.INCR = C.INCR1; C.INCR <= incrl; ++C.INCR) {
      check_increment_limit(A, f);
      if (C.ICOUP == 2 || C.NCALL == 1) {
        CALCIN_SH(A);
        C.NCALL = C.NCALL + 1;
        ELASTICDB2(A);
      }
      int restore = 1;
      TERMEC(A, restore);
      interval_equations(A, f, road);
      hold_interval_masses(A, f, MASMAT1_SH);
      if (INCREM_SH(A, FMASIC_SH) == 1) {
        data_ended = true;
        break;
      }
      if (!increment(A, kRoadShell, road, save)) return;
    }
    if (!data_ended) check_cards_within_interval(A, f);
  }
}


}  // namespace tavro
