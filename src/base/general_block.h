// State of the general material block (the constitutive code the 3D solid
// and shell families share) and the constitutive state the family roads keep
// between calls.
//
// The block never reads a family's control area or model arrays: the
// transfer routines copy what it needs into GeneralBlock at three levels:
// per run (the material table MATPROPS and the law-code copies, built once),
// per residual pass or element (the control copies) and per element or point
// (the composite description of the element, the record layout words and the
// work record INTVAR of the component in process).
#pragma once

#include <string>

#include "core/array.h"

namespace tavro {

struct GeneralBlock {
  GeneralBlock() {
    IPB1.allocate(19);
    IPB4.allocate(13);
    FATDAT.allocate(3);
    FATPT.allocate(7);
  }

  // --- Copies of the family's switches (refreshed by IMPORTINFON1)
  int LARGE = 0, KTMOD = 0, KSTRM = 0;
  int NMATS = 0;  // extent of the material tables
  int KRESL = 0;  // the tangent switch: tangents are formed only when above 1
  // Component count of the current point (NSTRM): set by the component step
  // at every call; every vector and matrix of the block's point routines has
  // this length or order.
  int NTENS = 0;
  int LAW = 0;    // simple material of the current component
  int NTYPE = 0;  // element type of the current element (ELVAR(2) truncated)
  int NVARI = 0;  // internal variables ahead of the matrix in a BAS2 record
  int IELEM = 0, IGAUS = 0;
  double CLENG = 0, TOLER = 0;
  double IDINA = 0;  // 1.0 in a dynamic load interval
  double DTIME = 0;
  int KSPCON = 0, KNTCON = 0;  // serial-parallel and NT iterations: 1 converged, 2 failed
  int NLAY = 0, ILAY = 0, ICOMPL = 0;
  int ILOAD = 0, INCR = 0, ITER = 0, IFATI = 0;

  // --- Record layout words of the point and constitutive records
  Array1<int> IPB1{"IPB1"};  // (19) last position of each block of a BAS1 record
  int NVB1 = 0, NINTV = 0, IPB2 = 0, NVB2 = 0;
  Array1<int> IPB4{"IPB4"};  // (13) last position of each block of a BAS4 record
  int NVB4 = 0, NTSYM = 0, NTSQ = 0;

  // --- Fatigue: the dynamic record's values and the current point's history
  Array1<double> FATDAT{"FATDAT"};  // (3)
  Array1<double> FATPT{"FATPT"};    // (7) history words of the component in process

  std::string SPMSG, NTMSG;  // the 64-character texts of a failed layer iteration

  // --- Material table and law-code copies, built once per run
  Array2<double> MATPROPS{"MATPROPS"};  // (100, NMATS) MATPROPS(k, m) = PROPS(m, k)
  Array1<int> INTSCH{"INTSCH"};         // law code (NTINT)
  Array1<int> FLXCRIT{"FLXCRIT"};       // yield criterion (NCRIT)
  Array1<int> POTSCH{"POTSCH"};         // plastic potential (NCRIP)
  Array1<int> HARTYP{"HARTYP"};         // hardening (NHARD)
  Array1<int> TYPEFLUX{"TYPEFLUX"};     // flow type (NFLUG)
  Array1<int> NMATX_M{"NMATX_M"};       // tangent code (NMATX); 3 asks for the numerical tangent

  // --- The current element's composite (IMPORTINFON2 .. DEALLOCTRANSFERDATA)
  Array1<double> ELVAR{"ELVAR"};            // (5) FRACL, NTYPE, NNODE, NGAUS, NINTE
  Array1<int> NUMATS{"NUMATS"};             // (NLAY) components of each layer
  Array1<std::string> TYPELAY{"TYPELAY"};   // (NLAY) "P", "SP" or "NT", 4 characters
  Array1<double> VOLFLAY{"VOLFLAY"};        // (NLAY) layer fractions
  Array2<double> VOLFMAT{"VOLFMAT"};        // (NMATS, NLAY) component fractions
  Array2<int> IDMATS{"IDMATS"};             // (largest NUMATS, NLAY) simple materials
  Array1<double> ELEAEULER{"ELEAEULER"};    // (3) element angles
  Array2<double> LAYAEULER{"LAYAEULER"};    // (3, NLAY) layer angles
  Array2<double> MATAEULER{"MATAEULER"};    // (3, NMATS) material angles
  Array2<int> SPCOMP{"SPCOMP"};             // (NTENS, NLAY) serial/parallel flags
  // (NVB2) the component in process: NVARI internal variables (9 the tangent
  // flag), then its NTENS x NTENS matrix row by row.
  Array1<double> INTVAR{"INTVAR"};
};

// Fatigue history of the 2D component in process, carried between its point
// record (seven words, the fifth an integer count) and the fatigue step of
// the 2D laws.
struct FatigueHistory2D {
  double FATRA = 0, FATMX = 0, FATMN = 0, FATP1 = 0;
  int KFATF = 0;
  double FATP2 = 0, FATBE = 0;
};

// The records of one 2D integration point as the 2D constitutive driver
// works on them: for every slot s of the point's composite (0 the composite
// itself, then the component slots of LOCMA) the point-result record VB1 and
// the internal-variable record VB2 in both states (1 converged, 2 current),
// and the constitutive record VB4 of the slot.
struct PointRecords2D {
  Array3<double> VB1{"VB1_V2D"};  // (LBAS1, 2, 0:S)
  Array3<double> VB2{"VB2_V2D"};  // (LBAS2, 2, 0:S)
  Array2<double> VB4{"VB4"};      // (LBAS4, 0:S)
};

// What the hardening routines of one set of the plasticity toolkit keep
// between calls: the normalised fracture energies of the last capacity call,
// the last curve value and slope of each side of the two mixers, the
// hardening direction, the potential normal handed to the 2D update and
// the two-sided factor of the 2D strain increment.
struct SurfaceKeep {
  SurfaceKeep() {
    GFTC.allocate(2);
    SCURV.allocate(2);
    DCURV.allocate(2);
    SCURV_E.allocate(2);
    DCURV_E.allocate(2);
    HCAPA.allocate(6);
    VECTG1.allocate(4);
  }
  Array1<double> GFTC{"GFT,GFC"};
  Array1<double> SCURV{"SCURV"}, DCURV{"DCURV"};        // dissipation-road mixer
  Array1<double> SCURV_E{"SCURV"}, DCURV_E{"DCURV"};    // two-sided strain mixer
  Array1<double> HCAPA{"HCAPA"};
  Array1<double> VECTG1{"VECTG1"};
  double HFAC = 0;
};

// The one circular arc of fibre on an elastic foundation being solved (the
// half-wave of a curved fibre): its data, the exponents of the closed-form
// solution and its integration constants. Filled by CUBEF and INTCON, read by
// the displacement functions.
struct CurvedArc {
  CurvedArc() { CINT.allocate(3); }
  double RFIB = 0;   // fibre radius r
  double PHIA = 0;   // half-angle of the arc, radians
  double RARC = 0;   // arc radius R
  double EFOUND = 0; // foundation modulus k
  double POISM = 0;  // Poisson's ratio of the matrix
  double EFIBR = 0;  // fibre modulus E (damaged)
  double INERF = 0;  // second moment of area of the fibre
  // Exponents: s = sqrt(k R^4 / (E I) + 1), BETA1 = sqrt((s + 1) / 2) (the
  // trigonometric one), BETA2 = sqrt((s - 1) / 2) (the hyperbolic one).
  double BETA1 = 0, BETA2 = 0;
  Array1<double> CINT{"CINT"};  // integration constants C1, C2, C3
  double CVERT = 0;             // constant term of the displacement across the chord
};

// What the constitutive routines of the family roads keep between calls,
// zero at the start of a run.
struct FamilyConstitutive {
  FamilyConstitutive() {
    DEEPP.allocate(4);
    DSHELL.allocate(6, 6);
    SPROT.allocate(3, 3);
    CRVPAIR.allocate(2);
    DISEND.allocate(2);
    CRVSTR.allocate(3, 3);
  }
  // The plasticity toolkit's kept values: general block and 2D family.
  SurfaceKeep KEEP_BLOCK, KEEP_2D;
  // Current layer of the 2D composite loops (the residual sets it to the
  // composite's layer count around the classical-mixing step).
  int ILAYC = 0;
  FatigueHistory2D fatigue;
  // The fatigue step's results of the 2D point in process: the strength
  // factor and the stress level it read on the S-N curve.
  double FATFAC = 1.0, FATSA = 0;
  // Run accumulators of the 2D laws over one internal-force pass: dissipation
  // index, dissipated energy and dissipating volume, each weighted by DETF
  // times the point volume (the general block's laws receive the 3D
  // residual's GTOT1, GTOT2, GTOT3 in their place).
  double EPSVOL = 0, PLWORK = 0, PLVOL = 0;
  // Plastic-strain increment the 2D laws write (the 2D dispatcher does not clear it).
  Array1<double> DEEPP{"DEEPP"};
  // The 6 x 6 section matrix of CALTEN_SH; only the entries it sets ever change.
  Array2<double> DSHELL{"DSHELL"};
  // The records of the 2D point in process (sized by the point import).
  PointRecords2D P2D;
  // The 2D serial-parallel layer in process, as its parameter step leaves
  // them: the rotation from the element axes into the fibre axes and the
  // curved-fibre pair handed to the matrix's law.
  Array2<double> SPROT{"SPROT"};
  Array1<double> CRVPAIR{"CRVPAIR"};
  // The curved-fibre solution: the arc being solved and the displacements of
  // its last solve (1 along the chord at the arc's end, 2 across it at the crown).
  CurvedArc ARC;
  Array1<double> DISEND{"DISEND"};
  // The matrix stresses the wave induces (entries 2 normal, 3 shear), one
  // column per caller of the curved-fibre update: 1 the layer parameters,
  // 2 the straight-fibre buckling, 3 the curved-fibre branch.
  Array2<double> CRVSTR{"CRVSTR"};
};

}  // namespace tavro
