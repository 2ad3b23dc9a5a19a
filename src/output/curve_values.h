// The value of one axis of an output curve of the 2D or 3D solid or the
// shell family:
// the axis word CURVA(ICURV, IAXIS) names a key in its characters 3 to 7
// and the coordinate in its first character ("X" the x value, any other the
// y value); KDATS(ICURV, 1..5) (IAXIS 2) or (ICURV, 6..10) (IAXIS 3) locate
// the quantity. Point records are read in the converged state.
//
// Keys: "IINCS" cycles or total time; "DISPL" node, DOF, TDISP column;
// "TREAC" node, DOF; "RCTOT" DOF; "FORCE" element, position in TLOAD;
// "STRES", "STRAI", "STRAP", "EHIST" element, point, component, component
// number (0 the composite), layer; in 3D also "ANGLE"; in 2D, for field
// elements, "TEMPE" node and "FLUXX" like "STRES". An unknown key leaves
// VALUE as it came. Shells: the node keys, and the point keys on the
// element-level record (d4 = 0: "STRES" the section forces N11 N22 N12 M11
// M22 M12 Q1 Q2, "STRAI" the generalised strains) or on a layer component
// ("STRES", "STRAI", "STRAP" in the order xx yy zz xy xz yz), the point
// number counting the element's points in the listing's order. A solid
// component is read only where the element type has it: beyond NSTR1 the
// run stops naming STRSG.
#pragma once

#include "base/analysis.h"

namespace tavro {

void BUSCUR(Analysis& A, Family f, double& VALUE, double& XVALUE, double& YVALUE, int ICURV,
            int IAXIS);
inline void BUSCUR_V3D(Analysis& A, double& VALUE, double& XVALUE, double& YVALUE, int ICURV,
                       int IAXIS) {
  BUSCUR(A, Family::Solid3D, VALUE, XVALUE, YVALUE, ICURV, IAXIS);
}
inline void BUSCUR_SH(Analysis& A, double& VALUE, double& XVALUE, double& YVALUE, int ICURV,
                      int IAXIS) {
  BUSCUR(A, Family::Shell, VALUE, XVALUE, YVALUE, ICURV, IAXIS);
}
inline void BUSCUR_V2D(Analysis& A, double& VALUE, double& XVALUE, double& YVALUE, int ICURV,
                       int IAXIS) {
  BUSCUR(A, Family::Solid2D, VALUE, XVALUE, YVALUE, ICURV, IAXIS);
}

// The beam search: "IINCS" as above; while the problem word is "VIGAS3D",
// "DISPL" node, DOF, TDISP column; "TREAC" node, DOF (a node with no
// support stops with "ERROR EN BUSCUR: NO ENCUENTRO IPOIN = "); "FORCE"
// element, position in TLOAD; "STRES", "STRAI", "STRAP" (blocks 1 to 3 of
// the converged cell record; "ANGLE" as "STRES") element, point, entry,
// component, cell, 0 for cell 0 or an element not of type 1, 2 or 30;
// "EHIST" the cell's internal variable. An item outside what it indexes
// stops with kCurveItemText, the curve and the item. The value goes to
// XCURV when the axis word starts with "X", else to YCURV.
inline constexpr const char* kCurveItemText = "ERROR EN BUSCUR: DATO DE CURVA FUERA DE RANGO ";
void BUSCUR_B3D(Analysis& A, double& VALCU, double& XCURV, double& YCURV, int ICURV, int JAXIS);

// Gauss indices (IPG, JPG) of point KPG of 2D element IELEM (loaded here):
// quadrilaterals run the first index fastest, other elements (KPG, 1).
void NUMGAU(Analysis& A, int IELEM, int KPG, int& IPG, int& JPG);

}  // namespace tavro
