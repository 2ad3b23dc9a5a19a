// One analysis: all state of a run. Every step takes Analysis& (or the
// narrower piece it needs); nothing else is global, so two analyses can run
// in one process.
#pragma once

#include "base/beam_data.h"
#include "base/control.h"
#include "base/database.h"
#include "base/dof_arrays.h"
#include "base/element_work.h"
#include "base/energy_totals.h"
#include "base/export_state.h"
#include "base/interval_data.h"
#include "base/general_block.h"
#include "base/held_matrices.h"
#include "base/input_words.h"
#include "base/load_history.h"
#include "base/model_arrays.h"
#include "base/output_state.h"
#include "base/reaction_elements.h"
#include "base/record_layout.h"
#include "base/solver_state.h"
#include "base/solver_work.h"
#include "base/stiffness_work.h"
#include "core/timers.h"
#include "core/units.h"

namespace tavro {

struct Analysis {
  // Made and ended in analysis.cpp: the members' constructors and destructors
  // are compiled there once, not in every source that holds an analysis.
  Analysis();
  ~Analysis();

  Control C;        // the family control area
  Units U;          // numbered units (files and console)
  WallClock clock;  // elapsed time of the run

  // Subsystem state lives beside the control area: one member per record
  // type, each a data-only struct in its own header in base/ (the operations
  // stay in their subsystem's folder).
  RecordLayout L;  // layout words of the element database records
  Database DB;     // element database: element, node, point and matrix records
  ModelArrays M;   // global model arrays: nodes, elements, materials, composites
  ElementWork E;   // current-element work arrays
  DofArrays G;     // degree-of-freedom arrays, band matrix and right-hand side
  SolverWork S;    // frontal and GMRES work arrays
  LoadHistory H;   // load-history tables
  IntervalData B;  // boundary data of the load interval, output-curve tables
  SolverState SV;  // sparse solver pattern, frontal scratch records
  EnergyTotals EN;  // energy and damage totals of the reports
  GeneralBlock GB;         // the general material block: control copies, tables, point work
  FamilyConstitutive FC;   // constitutive state the family roads keep between calls
  InputWords W;    // model and load input words, point curves
  StiffnessWork SK;  // work arrays of the element stiffness routines
  OutputState OUT;  // what the result output keeps between calls
  HeldMatrices HM;  // element mass matrices held through a dynamic interval (IMASS = 1)
  ExportState EXP;  // secant-stiffness export counters
  BeamData BM;      // the 3D beam family: stores, sections, local triads
  ReactionElements RX;  // the elements the reaction passes visit
};

}  // namespace tavro
