// Elastic data of the 3D beam family: the stiffness of one cross-section
// cell (MODAN_B3D), the elastic record of one component of a cell
// (MODPS_B3D), the mixing of a cell's components (MODCO_B3D) and the
// section records of every section in use (CALCIN_B3D).
//
// Section strains and forces, in this order: 1 axial, 2 curvature about y,
// 3 curvature about z (opposite sign), 4 twist, 5 and 6 shear in y and z.
// The 3D material matrix is in Voigt order 11, 22, 12, 33, 13, 23. Packed
// matrices are the upper triangle row by row (21 values, COMPON_B3D);
// matrix arguments are 6 x 6 views with subscripts from 1.
//
// Records in the beam store BASE4 (section, cell, component): the section
// record is (s, 0, 0), a component record (s, c, k) with c, k from 1. Their
// slots follow the record layout (BeamLayout), each slot ending at its
// layout word.
#pragma once

#include "base/analysis.h"
#include "material/elastic/elastic_records.h"
#include "numeric/dense_ref.h"

namespace tavro {

// First word of each slot of a BASE4 record (the layout words are the last
// words of their slots); F = 21 packed, G = 36 full values.
struct SectionSlots {
  int VDMATX, VDMATB, AEMX, AEMB, VDMANX, VDMANB, ROTMAT, ASMT, VDMANXI, VDMANBI, ASMTI, AEMXI,
      AEMBI, VCVISC;
};
SectionSlots section_slots(const BeamLayout& L);
inline constexpr int kPacked6 = 21, kFull6 = 36;

// Cell ITRAP of section ISECC (control area), element type NTYPE: the
// cell's section stiffness VDMATX and the 3D orthotropic matrix VDMATB of
// the constants c, both packed (21 values, cleared first). The section
// stiffness uses E = EMODU, Gxy = GMODXY and Gxz = GMODXZ of the control
// area (the caller sets them to c.E1, c.G12, c.G13), the cell's area, the offsets of its
// centre from the section centre, the second moments of GEOINER and the
// section's shear factors; its (2,3) entry is E A ybar zbar (no product
// moment of the cell) and its torsion entry Gxz gz Syy + Gxy gy Szz.
// Type 2: only E A; type 30: only E (no area) in both vectors. Any other
// type writes " NTYPE > 2 , REVISAR POR QUE ESTO NO EXISTE" to the listing
// and stops at once.
void MODAN_B3D(Analysis& A, Vec VDMATX, Vec VDMATB, const OrthotropicConstants& c);

// Component ICOMP (simple material NUMAT) of cell ITRAP of section ISECC:
// X (section stiffness), B (material matrix), both turned to the material
// axes (properties 44, 72, 73), and their inverses XI, BI (type 1: full
// inverses; type 2: XI full, BI only 1/B(1,1); type 30: XI zero, BI only
// 1/B(1,1)). Zero shear moduli are derived from the moduli and ratios.
// Also stores the component record (isotropic reference of modulus
// max(P1, P37) and ratio P2, its inverse, the space-mapping tensors) and
// leaves EMODU, GMODXY, GMODXZ at the reference values.
void MODPS_B3D(Analysis& A, Mat X, Mat B, Mat XI, Mat BI);

// Adds the components of cell ITRAP (composite MATNE, NCOMP components) of
// section ISECC: DMANX += f X, DMANB += f X_B / NTRAP, CVISC += f v X (v the
// viscosity property 50 of law-7 components, else 0), mass += area f rho
// (type 30: f rho), f the component's fraction (property 35). DMANXI is
// the inverse of DMANX after the last component. Sets ICOMP and NUMAT.
void MODCO_B3D(Analysis& A, Mat DMANX, Mat DMANB, Mat CVISC, Mat DMANXI, double& mass);

// Section records of every section used by an element of type 1, 2 or 30
// (type 10 is skipped), the component records of its cells and DENSV of
// the section (mass per unit length; type 30 per unit volume). Needs the
// database (OTABR_B3D and the element records), the section properties
// (GEOCGME, GEODIST) and the materials. A type-30 element on a section of
// other than one cell stops after its four lines (see section_masses); any
// other type stops with " NTYPE.NE.1,2,30, REVISAR POR QUE ESTO NO EXISTE".
void CALCIN_B3D(Analysis& A);

}  // namespace tavro
