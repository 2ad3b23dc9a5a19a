// Elastic data of the shell family: the record of every simple material
// (plane-stress matrix in its element axes, inverse, isotropic reference,
// mapping tensors, second property matrix) and the section record of every
// layered composite (membrane A, bending D and coupling B, integrated
// exactly through the thickness), both columns of VBAS4; the layer
// positions ZHLAY and section densities DENSV; and the initial elastic
// state of the point records of every layer component.
//
// Matrices are 3 x 3 in the order 11, 22, 12 with engineering shear. A
// stiffness (and its inverse) turns between axes by the Voigt rule
// T D T^T (ROTM, the order-4 rule with an inactive 33 row), never by the
// vector rule; a component's matrix turns first by its material's angle
// triple (P44, P72, P73), then by its layer's triple, the same triples the
// layer stresses of the shell family turn with.
#pragma once

#include <functional>

#include "base/analysis.h"
#include "material/elastic/small_matrix.h"

namespace tavro {

// Record of a shell material or composite (117 words): first word of each
// 3 x 3 slot (full by rows unless noted).
namespace recsh {
inline constexpr int VDMATX = 1;    // isotropic reference D0, packed (6)
inline constexpr int VDMANX = 7;    // material D in element axes; composite: membrane A
inline constexpr int BEND = 22;     // composite: bending D
inline constexpr int AEMX = 31;     // strain mapping tensor
inline constexpr int ASMT = 40;     // stress mapping tensor
inline constexpr int VROTM = 49;    // rotation of the material axes
inline constexpr int VDMANXI = 58;  // inverse of D; composite: sum of layer A inverses
inline constexpr int BENDI = 67;    // composite: sum of layer D inverses
inline constexpr int ASMTI = 76;
inline constexpr int AEMXI = 85;
inline constexpr int VDMATT = 94;   // isotropic second property matrix K0, packed (6)
inline constexpr int VDMANT = 100;  // second property matrix K
inline constexpr int COUPLE = 109;  // composite: coupling B
inline constexpr int LENGTH = 117;
}  // namespace recsh

// Rotation by ANGLE degrees about the 3-axis (the 2D family's CALRMA).
Matrix3 CALRMA_SH(double ANGLE);

// Matrix <-> vector storage of the shell records (the general block's COMPON).
inline void COMPON_SH(Vec VECT, Mat DMAT, int NV, int IFULL, int MODE, int N) {
  COMPON(VECT, DMAT, NV, IFULL, MODE, N);
}

// VMAT, VMATT (NV values each, cleared): IORTO 0 the isotropic matrix
// packed (NV 6: E1/(1-NU1^2) (1, NU1; NU1, 1), G) and diag(K1, K2, 0);
// IORTO 1 the orthotropic matrix full by rows (NV 9: E1 d, E1 NU1 d;
// NU2 E2 d, E2 d; G with d = 1/(1 - NU1 NU2)) and diag(K1, K2, 0); any other
// IORTO leaves both zero.
void MODAN_SH(Vec VMAT, Vec VMATT, int NV, int IORTO, double E1, double NU1, double NU2, double E2,
              double G, double K1, double K2);

// Record of simple material IMAT into VB4 (117 words; only the named slots
// are written). D, its inverse turned by the material triple with the
// Voigt rule; K by R K R^T; ASMT = R diag(P45, P46, P47) R^T;
// AEMX = D0^-1 ASMT D; R the rotation of the triple (CALRME). A mapping
// tensor without inverse leaves its inverse slot zero.
void MODPS_SH(Analysis& A, int IMAT, Vec VB4);

// The five matrices of one layer and its mass per unit area.
struct LayerSection {
  Matrix3 A, AINV, D, DINV, B;
};

// The plane-stress matrix of component k (simple material mat) of a layer,
// in the element axes before the layer's own turn.
using ComponentMatrix = std::function<Matrix3(Analysis& A, int k, int mat)>;

// Layer IL of composite IC ("SP" or "P") from the matrices its components
// are given by.
LayerSection layer_section(Analysis& A, int IC, int IL, const ComponentMatrix& Q_of, double& DENS);

// "P" layer IL of composite IC: the components c = 1..NUCOMF(IC, IL) with
// fractions PARTV and matrices VDMANX of their material records (VBAS4,
// turned by the layer triple): A = sum t f Q, D = sum f (t z^2 + t^3/12) Q,
// B = sum t z f Q; DENS += sum t rho f. A singular A or D leaves its
// inverse zero.
LayerSection MODCOP_SH(Analysis& A, int IC, int IL, double& DENS);

// Serial-parallel mixing of two N x N matrices (index 1 parallel, 2..N
// serial): WM, M the matrix component, WF, F the fibre. A singular serial
// block stops the run with the inversion diagnostic.
void CCOMPSP_SH(Analysis& A, double WM, CMat M, double WF, CMat F, int N, Mat C);

// "SP" layer: components 1 (matrix) and 2 (fibre) turned into the fibre's
// material axes, mixed, turned back and then by the layer triple. Writes
// FIBUCK(IC, IL, 6) = the fibre's (1,1) entry in its axes; RHO the layer
// density f1 rho1 + f2 rho2.
Matrix3 CLAYSP_SH(Analysis& A, int IC, int IL, double& RHO);
LayerSection MODCOSP_SH(Analysis& A, int IC, int IL, double& DENS);

// ZHLAY (the arm of each layer in the layer strain e + z k: its depth
// below the mid-surface, layer 1 the bottom face), every material record (columns 1..NMATS of VBAS4), then every
// composite's section record (column NMATS + IC) and DENSV.
void CALCIN_SH(Analysis& A);

// The plane-stress tangent (element axes) of layer L at point (I, J) of
// the loaded element IELEM, mixed from its components' current records as
// the section tangent below mixes them.
Matrix3 shell_layer_tangent(Analysis& A, int IELEM, int I, int J, int L);

// The section tangent of point IGAUS (the loop's count over I, then J) of
// the loaded element IELEM: the membrane, coupling and bending matrices
// integrated through the layers from the tangents the layer components'
// laws left in their current records (their elastic matrix where a law left
// none). False, with D untouched, on the first iteration of the run, under
// KRESL 1 or where every component is elastic: the elastic section matrix
// then stands.
bool shell_section_tangent(Analysis& A, int IELEM, int IGAUS, Mat D);

// The 6 x 6 elastic matrix (order 11, 22, 12, 33, 13, 23, in material axes)
// of every layer component into words 18..53 (by columns) of its converged
// point record at every point of the element (slot by component index); words
// 1..17 kept.
void ELASTICDB2(Analysis& A);

}  // namespace tavro
