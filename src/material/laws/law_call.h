// The law contract: what a constitutive law sees of one component at one
// integration point, and the tables through which the dispatchers find it.
//
// A law receives the prepared trial state in a LawCall: trial stress SIGMA
// (SGTOT equal to it on entry), the stress increment STRES over the stored
// stress PRESG, the strains, the elastic and space-mapping matrices, the
// deformation gradient and the point's state record (`ivars`: internal
// variable k is ivars(k), the tangent flag ivars(9), the tangent block DMATP
// after the internal variables). It leaves the new stress in SGTOT, updates
// STRAP, the state record and the run accumulators, and stops the run on its
// own failures. It never reaches into element arrays or point stores: the
// dispatcher loads the state before the call and the driver stores it after.
//
// Material data: the general block's laws read A.GB.MATPROPS(k, A.GB.LAW)
// and the code copies; the 2D laws read A.M.PROPS(A.C.NUMAT, k) and the
// family codes.
//
// Adding a law: one file with its function, and its entry in the table of
// its road (law_tables.cpp).
#pragma once

#include "base/analysis.h"
#include "numeric/dense_ref.h"

namespace tavro {

struct LawCall {
  int n;  // components taking part in the products (N of the block; NSTR1 in 2D)

  // --- Stresses
  Vec SIGMA;  // trial stress DMANX (strain - plastic strain - thermal strain)
  Vec SGTOT;  // the law's result; equal to SIGMA on entry
  Vec STRES;  // SIGMA minus the stored stress
  Vec PRESG;  // the stored stress of the point

  // --- Strains
  Vec STRAT;   // total strain
  Vec STRAN;   // increment of the total strain over the stored one
  Vec STRAP;   // plastic strain (in/out)
  Vec VSTRAT;  // strain rate and its increment (rate-type laws)
  Vec VSTRAN;
  double& FPREV;  // yield value of the last accepted state (second indicator)

  // --- Matrices (n x n, stored by columns)
  Mat DMATX;  // elastic matrix of the isotropic reference space
  Mat DMANX;  // elastic matrix of the material
  CMat AEMX, AEMXI, ASMT, ASMTI;  // strain and stress space-mapping tensors
  CMat F;     // deformation gradient (3 x 3)

  double GPVOL;  // volume of the integration point
  double DETF;
  double &EPSVOL, &PLWORK, &PLVOL;  // run accumulators

  // --- Point state: the whole record from slot 1; DMATP the tangent block
  Vec ivars;
  Vec DMATP;

  // --- 2D road only (empty in the general block)
  Vec DEEPP = Vec(nullptr, 0, "DEEPP");    // plastic-strain increment of the call
  CMat RMATC = CMat(nullptr, 0, 0, "RMATC");  // 3 x 3 rotation of the material axes
  Vec W4 = Vec(nullptr, 0, "W4");          // the component step's vector for law 14
  double XIGP = 0, ETAGP = 0;  // natural coordinates of the point

  double& flag() const { return ivars(9); }
};

using LawFn = void (*)(Analysis& A, LawCall& L);

// One row of a road's law table. A code the system knows whose law is not
// built yet has run == nullptr: the dispatcher then stops the run instead of
// answering elastically. Codes without a row run no law.
struct LawEntry {
  int code;
  const char* name;
  LawFn run;
  bool dynamic_only = false;  // refused outside a dynamic load interval
};

// The table of a road, in the order in which its dispatcher tests the codes.
struct LawTable {
  const LawEntry* rows;
  int count;
  // The row of `code`, or nullptr when the code has none.
  const LawEntry* find(int code) const {
    for (int k = 0; k < count; ++k)
      if (rows[k].code == code) return &rows[k];
    return nullptr;
  }
};

// The general material block (3D solids and shell layers), the 2D family and
// the beam family's composite section step.
const LawTable& block_laws();
const LawTable& laws_2d();
const LawTable& beam_laws();

}  // namespace tavro
