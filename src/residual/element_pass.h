// Pieces shared by the internal-force passes of the 2D and 3D solids: the
// work arrays of a pass, the clearing of the element forces, the nodal
// values of the current element, the point-record fields the passes hand to
// the material and write back, and the integration of B-transpose times a
// stress into the element forces.
#pragma once

#include <array>
#include <initializer_list>
#include <vector>

#include "base/analysis.h"
#include "core/compact_store.h"
#include "numeric/dense_ref.h"
#include "residual/residual_services.h"

namespace tavro {

// Work arrays of one pass, created once per pass from the problem sizes.
struct SolidPassWork {
  // Nodal values (direction, node, state): state 1 the displacements, or
  // the current positions under finite strain; state 2 the velocities.
  Array3<double> ELDIS{"ELDIS"};
  Array2<double> GPCOD{"GPCOD"};  // (dimensions, 36) point coordinates by IGAUS
  Array2<double> XJACM{"XJACM"};
  Array2<double> FGRAD{"FGRAD"};  // deformation (or displacement) gradient of the point
  Array2<double> FRATE{"FRATE"};  // velocity gradient of the point (dynamic intervals)
  Array2<double> BMATX{"BMATX"};
  Array2<double> DMANX{"DMANX"}, DMANXI{"DMANXI"};  // elastic matrix of the composite, its inverse
  // Point vectors, NTENS entries each (the record fields hold NSTR1 of them).
  Array1<double> STRSG{"STRSG"}, STRAT{"STRAT"}, STRAN{"STRAN"}, STRAP{"STRAP"};
  Array1<double> VSTRAT{"VSTRAT"}, VSTRAN{"VSTRAN"}, STRFAS{"STRFAS"}, VSTRFAS{"VSTRFAS"};
  Array1<double> SIGEL{"SIGEL"};  // elastic stress of the total strain
  double S19 = 0, S20 = 0;
  double DJACM = 0;
  Array1<double> record{"BAS1 RECORD"};     // the loaded point record, stored whole
  Array1<double> variables{"BAS2 RECORD"};  // the loaded internal-variable record
  // The loaded element's composite mixes of properties 3 (thickness), 38
  // and 41 (the 2D family's out-of-plane Poisson ratios).
  double thickness = 0, nu_xz = 0, nu_yz = 0;
};

// The mixes (PROCOM_V) of the loaded element's composite MATNE, once per
// element as they depend on the composite alone: the thickness, and with
// `ratios` the Poisson ratios 38 and 41.
void mix_properties(Analysis& A, const ResidualServices& S, SolidPassWork& W, bool ratios);

void prepare_pass_work(Analysis& A, Family f, SolidPassWork& W);

// to(1..n) := from(1..n), the ends checked once (a point record and its
// work copy); n < 1 copies nothing.
void copy_record(const Array1<double>& from, Array1<double>& to, int n);

// Start of an internal-force pass: its energy sums, KGAUT and KGAUS set to
// zero.
void start_force_pass(Analysis& A);
// Rows 1..NEVAB of the three ELOAD columns of the element just loaded set to
// zero. The pass clears each element as it loads it rather than in a pass of
// its own: every element is loaded, cleared, summed and stored once, and no
// element reads another's forces, so the records come out the same.
void clear_loaded_element_forces(Analysis& A);

// Element coordinates ELCOD and nodal values ELDIS of the loaded element
// (node records loaded on the way).
void gather_nodal_values(Analysis& A, Family f, SolidPassWork& W);

// M := the NTENS x NTENS matrix stored row by row after word `before` of
// the constitutive work record VB4.
void unpack_matrix(const Analysis& A, const Array1<double>& VB4, int before, Array2<double>& M);

// The point-record fields between W.record and the point vectors:
// STRSG, STRAT, STRAP, S19, S20, VSTRAT, STRFAS, VSTRFAS (NSTR1 entries each).
void take_point_fields(const Analysis& A, SolidPassWork& W);
void put_point_fields(const Analysis& A, SolidPassWork& W);

// The words of a point-result record the 3D pass moves. A word absent from
// the store (+0.0 in every record) that the pass cannot write stays +0.0 in
// the record copy and in its vector, so it is neither loaded, taken, put
// nor saved. Loaded are the present words; saved the present words and the
// ones the pass may write (stress, strain, plastic strain and indicator;
// the fibre strain when some element is inactive; the rate fields in a
// dynamic step), so that a value landing in an absent word still reaches
// the store, which then holds it. A plan holds while the store's present
// set does (a word once present stays so): made again whenever its count
// changes.
struct PointRecordPlan {
  long present = -1;  // the store's present count the plan was made for
  std::vector<std::array<int, 2>> loads, saves;  // runs: first word, count
  // The travelling fields (0..5: STRSG, STRAT, STRAP, VSTRAT, STRFAS,
  // VSTRFAS), `words` words each, and their first words after `lo`.
  int count = 0, words = 0;
  std::array<int, 6> field{}, offset{};
  int lo = 0, hi = 0;  // lowest and highest word of the travelling fields
  int s19 = 0, s20 = 0;  // the words of S19 and S20; s20 0 when it does not travel
  bool fibre_written = true;     // some element of the pass can write its fibre strain
  // The copies the moves last bound to (null: none since the plan was
  // made): the record at word `lo` and each travelling field's vector.
  const SolidPassWork* bound = nullptr;
  double* base = nullptr;
  std::array<double*, 6> vector{};
};
// Room for the runs of a record of LBAS1 words (taken once per pass) and
// the plan for the store as it is.
void prepare_point_plan(const Analysis& A, const CompactStore& store, PointRecordPlan& P);
// The record's planned words from the store into W.record (`record` of the
// store), or from W.record into it; the plan made again first if the store
// has grown.
void load_point_record(const Analysis& A, const CompactStore& store, PointRecordPlan& P,
                       long record, SolidPassWork& W);
void save_point_record(const Analysis& A, CompactStore& store, PointRecordPlan& P, long record,
                       SolidPassWork& W);
// take_point_fields and put_point_fields for the travelling fields only.
// With `stress_set` the caller sets STRSG(1..NTENS) before it reads it, so
// the stress is not taken when the record's field has no more words.
// The first move after a plan is made binds it to W's copies (their
// extents checked then): W.record and the vectors keep their storage for
// the plan's life.
void take_planned_fields(const Analysis& A, PointRecordPlan& P, SolidPassWork& W, bool stress_set);
void put_planned_fields(const Analysis& A, PointRecordPlan& P, SolidPassWork& W);

// A point of an inactive construction step holds the elastic matrix of its
// composite (DMANX, NSTRE rows) as its stored tangent in its internal-variable
// record, so that the stiffness takes it, and not a matrix never formed,
// when the step is switched on (again).
void hold_elastic_tangent(const Analysis& A, const Array2<double>& DMANX, Array1<double>& variables);

// A point's forces: ELOAD column 3 += B-transpose SE DVOLU and columns 1
// and 2 += B-transpose S DVOLU, in one sweep of B with each column's terms
// in s order (add_element_forces for {3} with SE, then {1, 2} with S).
void add_point_forces(Analysis& A, double DVOLU, const Array2<double>& BMATX,
                      const Array1<double>& SE, const Array1<double>& S);

// The same sums for the solid's small-strain B (NSTRE = 6, three columns a
// node, no free-flag rule) read from the Cartesian derivatives CARTD of
// nodes 1..NNODE without forming B. Each force takes the nonzero terms of
// add_point_forces in their order; the zero entries of B add signed zeros,
// which change no sum, so the forces keep their bits.
void add_brick_point_forces(Analysis& A, double DVOLU, const Array1<double>& SE,
                            const Array1<double>& S);

// The same but for column 2, left as it was. Columns 1 and 2 take the same
// terms, so where they start equal (cleared for the element) the pass sums
// column 1 alone and copies it once its points are done: mirror_first_forces
// sets ELOAD(1..rows, 2) := ELOAD(1..rows, 1).
void add_brick_point_forces_but_second(Analysis& A, double DVOLU, const Array1<double>& SE,
                                       const Array1<double>& S);
void mirror_first_forces(Analysis& A, int rows);

// The velocity step of a dynamic interval: VSTRAN := 0; when IDINA = 1 the
// velocity gradient into FRATE (gradient routine of the family, state 2)
// and the strain routine on it into VSTRAN, VSTRAT, VSTRFAS. FGRAD and DETF
// keep the deformation of the point.
void strain_rate_step(Analysis& A, Family f, SolidPassWork& W, double c1, double c2);

// Stops of the passes for an element type they do not handle: the stop
// routine of the family now running with the first line, the element, its
// nodes and its type named on the listing and the console (the other lines
// on the console too).
[[noreturn]] void element_type_stop(Analysis& A, std::initializer_list<const char*> lines);

}  // namespace tavro
