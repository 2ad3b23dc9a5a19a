// State of the 3D beam family: the six beam stores with their work vectors
// and layout words, the cross-section tables, the section properties, the
// local triads and the large-rotation arrays.
//
// Store subscripts (keys one above their values where a key starts at 0):
//   BASE1 (element, Gauss point 1..2, slot+1, state, word)
//   BASE2, BASE3 (element, Gauss point, cell+1, slot+1, state, word)
//   BASE4 (section, cell+1, slot+1, word)
//   BASE5 (word, element), BASE6 (word, node)
// A cell key 0 is the section (or point) as a whole, a slot key 0 the
// composite; state 1 is converged, 2 current.
#pragma once

#include <string>

#include "core/array.h"

namespace tavro {

struct BeamLayout {
  // --- Point record (BASE1): fields fixed at six words
  int LESTRSGB = 0, LESTRATB = 0, LESTRAPB = 0, LESCAL1B = 0, LESCAL2B = 0, LESCAL3B = 0;
  int LEVSTRATB = 0, LESTRSGTB = 0, LESTRATTB = 0, LEVSTRATTB = 0;
  int LESCAL4B = 0, LESCAL5B = 0, LESCAL6B = 0, LESCAL7B = 0, LESCAL8B = 0, LESCAL9B = 0,
      LESCAL10B = 0;
  int LBASE1 = 0;
  // --- Cell record, internal variables (BASE2)
  int NVARB = 0, LESECANB = 0, LBASE2 = 0;
  // --- Cell record, strains and stresses (BASE3)
  int LESTRSGC = 0, LESTRATC = 0, LESTRAPC = 0, LESTRESC = 0, LESTRANC = 0, LEVSTRATC = 0;
  int LBASE3 = 0;
  // --- Section-matrix record (BASE4)
  int NSYMMB = 0;
  int LEVDMATX = 0, LEVDMATB = 0, LEAEMX = 0, LEAEMB = 0, LEVDMANX = 0, LEVDMANB = 0;
  int LEROTMA = 0, LEASMT = 0, LEVDMANXI = 0, LEVDMANBI = 0, LEASMTI = 0, LEAEMXI = 0;
  int LEAEMBI = 0, LEVCVISC = 0, LBASE4 = 0;
  // --- Element record (BASE5)
  int LENDFROB = 0, LECLENGB = 0, LENFISUB = 0, LELNODSB = 0, LEMATNOB = 0, LETLOADB = 0;
  int LEELOADB = 0, LERLOADB = 0, LEVARELB = 0, LBASE5 = 0;
  // --- Node record (BASE6)
  int LENGLIBB = 0, LEIPOSNB = 0, LBASE6 = 0;
};

struct BeamData {
  BeamLayout L;

  // --- The six stores and their one-record work vectors
  ArrayN<double, 5> BASE1{"BASE1"};
  ArrayN<double, 6> BASE2{"BASE2"};
  ArrayN<double, 6> BASE3{"BASE3"};
  ArrayN<double, 4> BASE4{"BASE4"};
  Array2<double> BASE5{"BASE5"};
  Array2<double> BASE6{"BASE6"};
  Array1<double> VB1{"VB1"}, VB2{"VB2"}, VB3{"VB3"}, VB4{"VB4"}, VB5{"VB5"}, VB6{"VB6"};

  // --- Cross-section tables (section, cell or vertex, ...)
  int IPSEC = 0;                     // section output points follow the sections
  int NVERM = 0;                     // largest vertex count of a section
  std::string section_title;         // title of the cross-section file
  Array1<int> NTRAP{"NTRAP"};        // (NSECC) cells of each section
  Array1<int> NVERT{"NVERT"};        // (NSECC) vertices of each section
  Array3<double> CDVER{"CDVER"};     // (NSECC, NVERM, 2) vertex y, z
  Array3<int> LVERT{"LVERT"};        // (NSECC, MTRAP, 4) vertices of each cell
  Array2<int> NTPMAT{"NTPMAT"};      // (NSECC, MTRAP) composite of each cell
  Array2<double> YCG{"YCG"}, ZCG{"ZCG"};  // (NSECC, MTRAP) cell centre (vertex mean)
  Array1<double> CGY{"CGY"}, CGZ{"CGZ"};  // (NSECC) mechanical centre of gravity
  Array2<double> AREA{"AREA"};            // (NSECC, MTRAP) cell area
  Array3<double> SJOUW{"SJOUW"};  // (NSECC, MTRAP, 2) static moments at the cell centre
  Array3<double> BASEQ{"BASEQ"};  // (NSECC, MTRAP, 2) cut widths there
  Array1<double> GAMAY{"GAMAY"}, GAMAZ{"GAMAZ"};  // (NSECC) shear factors
  Array3<double> MDENSY{"MDENSY"};  // (NSECC, 6, 6) section mass per unit length

  // --- Section output points: element, Gauss point, material record and
  // the internal variables (12) and tensors (6) written for each
  int NPSEC = 0;
  std::string TITSEC;
  Array1<int> SECELE{"SECELE"}, SECGAU{"SECGAU"}, SECMAT{"SECMAT"};  // (NPSEC)
  Array2<int> VARINT{"VARINT"};  // (NPSEC, 12)
  Array2<int> VARTEN{"VARTEN"};  // (NPSEC, 6)

  // --- Local triads: LOCGLOB(element, point, component, axis, copy)
  ArrayN<double, 5> LOCGLOB{"LOCGLOB"};
  // --- Large-rotation state (LARGE = 1)
  ArrayN<double, 4> CURVAT{"CURVAT"};  // (NELEM, 2, 3, 3)
  Array3<double> CSELE{"CSELE"};       // (NELEM, 2, 3)
  ArrayN<double, 4> LOCUR{"LOCUR"};    // (NPOIN, 3, 3, 2) nodal rotations
  ArrayN<double, 4> DINLAR{"DINLAR"};  // (NELEM, 2, 12, 2)
  ArrayN<double, 4> GIRO{"GIRO"};      // (NELEM, 2, 3, 2)

  // --- Hardening curves given by points: (NMATC, points)
  Array2<double> XEPS{"XEPS"}, YSIG{"YSIG"};
};

}  // namespace tavro
