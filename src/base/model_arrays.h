// Global model arrays of the 2D, 3D-solid and shell families, created once
// by the first allocation: node tables, renumbering work, element tables,
// construction steps, simple and composite materials. Extents per family:
//   COORD  2D (NPOIN+1, 2); 3D (3, NPOIN+1) (direction, node); shell (NPOIN+1, 3)
//   LCPRO, LOCMA third extent NMATS in 2D, NMATS+2 in 3D and shell
//   SPDFLAG third extent NTENS in 3D, 6 in shell
// Arrays a family does not use stay unallocated (extent 0).
#pragma once

#include <string>

#include "core/array.h"

namespace tavro {

struct ModelArrays {
  // --- Node tables
  Array2<double> COORD{"COORD"};
  Array1<int> LPNTN{"LPNTN"};        // (NPOIN) LPNTN(old) = new
  Array1<int> LPNINV{"LPNINV"};      // (NPOIN) LPNINV(new) = old
  Array2<double> NGLIBER{"NGLIBER"};  // (NPOIN, 2) 2D, shell
  Array2<double> SMOBEND{"SMOBEND"};  // (NPOIN, 3) shell
  Array2<double> SMOSHEAR{"SMOSHEAR"};  // (NPOIN, 2) shell

  // --- Renumbering work
  Array1<double> NUMCO{"NUMCO"};  // (NPOIN)
  Array2<double> LCONE{"LCONE"};  // (NPOIN, MCONE) when IRENUM is 1, else (0, MCONE)
  Array1<int> IWORK{"IWORK"};     // (MWORK) when IRENUM is 2, else empty until used

  // --- Element tables
  Array1<int> FELEM{"FELEM"};      // (NELEM) construction step of each element
  Array1<int> NGAUSF{"NGAUSF"};    // (NELEM) 3D: integration order of each element
  Array1<int> ELECOMT{"ELECOMT"};  // (NMATC) 3D: elements of each composite
  Array2<int> ELECOM{"ELECOM"};    // (NMATC, NELEM) 3D: those elements in card order

  // --- Construction steps
  Array1<int> ACTIV{"ACTIV"};  // (NFASE)
  // Element e takes part in the analysis: its construction step is active,
  // or the family has no construction steps (the beams).
  bool active(int e) const { return FELEM.extent() == 0 || ACTIV(FELEM(e)) == 1; }

  // --- Simple materials
  Array2<double> PROPS{"PROPS"};  // (NMATS, 100)
  Array1<int> NCRIT{"NCRIT"}, NCRIP{"NCRIP"}, NTINT{"NTINT"}, NFLUG{"NFLUG"}, NHARD{"NHARD"},
      NMATX{"NMATX"};                 // (NMATS) law codes
  Array2<double> MAEULER{"MAEULER"};  // (3, NMATS) 3D, shell
  Array2<double> XTEMPE{"XTEMPE"}, YDATAE{"YDATAE"};  // (20, NMATS) 3D
  Array2<double> XTEMPV{"XTEMPV"}, YDATAV{"YDATAV"};  // (20, NMATS) 3D
  Array2<double> XTEMPS{"XTEMPS"}, YDATAS{"YDATAS"};  // (20, NMATS) 3D

  // --- Composite materials
  Array1<int> NUCOM{"NUCOM"};             // (NMATC)
  Array1<int> NULAY{"NULAY"};             // (NMATC)
  Array1<std::string> TYCOM{"TYCOM"};     // (NMATC) 2 characters, 2D and shell
  Array2<int> NUCOMF{"NUCOMF"};           // (NMATC, MCOMP) 3D, shell
  Array2<std::string> TYLAY{"TYLAY"};     // (NMATC, MCOMP) 64 characters, 3D and shell
  Array3<int> LCPRO{"LCPRO"};             // (NMATC, MCOMP, NMATS[+2])
  Array3<int> LOCMA{"LOCMA"};             // (NMATC, MCOMP, NMATS[+2]) slot by component index
  Array2<double> PVLAY{"PVLAY"};          // (NMATC, MCOMP)
  Array3<double> PARTV{"PARTV"};          // (NMATC, MCOMP, NMATS)
  Array3<double> FIBUCK{"FIBUCK"};        // (NMATC, MCOMP, 6) 2D, shell
  Array3<double> LAEULER{"LAEULER"};      // (NMATC, MCOMP, 3) 3D, shell
  Array3<int> SPDFLAG{"SPDFLAG"};         // (NMATC, MCOMP, NTENS or 6) 3D, shell
  Array2<double> THLAY{"THLAY"};          // (NMATC, MCOMP+1) shell
  Array2<double> ZHLAY{"ZHLAY"};          // (NMATC, MCOMP) shell
  Array1<double> DENSV{"DENSV"};          // (NMATC)
  Array1<int> FER{"FER"};                 // (NMATC) 3D: point-store slots of each composite
};

}  // namespace tavro
