// Layout words of the element database: where each field of an element,
// node, point or constitutive-matrix record ends, the record lengths, and the
// fixed sizes the layout steps derive from the problem sizes.
//
// A field of length n whose word holds W occupies W-n+1..W; the next field
// starts at W+1. The values are part of the restart file layout, so they
// never change after the layout steps set them. Words the control area
// already holds (MEVAB, MBAND, MFRON) stay there.
#pragma once

namespace tavro {

struct RecordLayout {
  // --- Sizes and presets of the element-database layout step
  int NELE1 = 0;   // NELEM + 1: extent of the frontal equation buffers
  int LGSTIF = 0;  // length of the frontal work GSTIF (10000)
  int MCONE = 0;   // most connected nodes per node (50), width of LCONE
  int MWORK = 0;   // extent of IWORK (level-structure renumbering, which
                   // enlarges it when the mesh's lists need more)
  int NSYMM = 0, NSQUA = 0;    // packed and full stress-order matrix sizes (2D, shell)
  int NSYMM3 = 0, NSQUA3 = 0;  // the same two sizes in the 3D-solid family

  // Largest integration order per direction on the element cards, when the
  // model input knows it before the first allocation; POSGP and WEIGP hold
  // at least the three entries of the longest rule list.
  int max_gauss = 0;

  // --- Element record (column of VBAS5)
  int LENDFRO = 0, LECLENG = 0, LENFISU = 0, LELNODS = 0, LEMATNO = 0;
  int LETLOAD = 0, LEELOAD = 0, LERLOAD = 0, LEVAREL = 0, LEIFASE = 0;
  int LETLOADT = 0, LEELOADT = 0, LERLOADT = 0;
  int LEEULER = 0;  // 3D and shell only; 0 in 2D
  int LBAS5 = 0;    // element record length

  // --- Node record (column of VBAS6)
  int LENGLIB = 0, LBAS6 = 0;

  // --- Point-result record (BAS1)
  int LESTRSG = 0, LESTRAT = 0, LESTRAP = 0;
  int LESCAL1 = 0, LESCAL2 = 0, LESCAL3 = 0;
  int LEVSTRAT = 0, LESTRSGT = 0, LESTRATT = 0, LEVSTRATT = 0;
  int LESCAL4 = 0, LESCAL5 = 0, LESCAL6 = 0, LESCAL7 = 0, LESCAL8 = 0, LESCAL9 = 0,
      LESCAL10 = 0;
  int LESTRFAS = 0, LEVSTRFAS = 0;
  int LBAS1 = 0;

  // --- Internal-variable record (BAS2)
  int NVARI = 0;    // number of internal variables (17 in 2D and shell, 16 in 3D)
  int LESECAN = 0;  // last word of the secant matrix
  int LBAS2 = 0;

  // --- Constitutive-matrix record (VBAS4, BAS4_V3D)
  int LB4W01 = 0, LB4W02 = 0, LB4W03 = 0, LB4W04 = 0, LB4W05 = 0, LB4W06 = 0, LB4W07 = 0,
      LB4W08 = 0, LB4W09 = 0, LB4W10 = 0, LB4W11 = 0, LB4W12 = 0, LB4W13 = 0, LB4W14 = 0,
      LB4W15 = 0, LB4W16 = 0;
  int LBAS4 = 0;

  // --- Counts of the integration-point store layout
  int smax = 0;            // largest slot count of a composite (2D, shell)
  int gauss_extent = 0;    // extent of each integration subscript of POS_12
  int point_records = 0;   // number of point records (rows or columns of BAS1, BAS2)
  int matrix_records = 0;  // number of 2D constitutive-matrix records (rows of VBAS4)
};

}  // namespace tavro
