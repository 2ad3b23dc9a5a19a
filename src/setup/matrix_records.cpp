/*
 * Turns a material key into a row or column number and passes it to transfer_record with the
 * family's store and work vector; the shell axes are copied word by word instead.
 */
#include "setup/matrix_records.h"

#include "setup/record_transfer.h"

namespace tavro {

using namespace setup;

namespace {

// Column of a 3D or shell record: the simple material, or the composite
// after all simple materials.
int material_column(const Control& C, int IMATC, int IMAT) {
  // With NMATS = 4, composite 2 (IMAT = 0) lands in column 6, while IMAT = 3 gives column 3
  // whatever IMATC is.
  return IMAT == 0 ? C.NMATS + IMATC : IMAT;
}

}  // namespace

void BASE4_V2D(Analysis& A, int IMATC, int ISLOT, int IFLAG) {
  const int row = A.DB.POS_4(IMATC, ISLOT + 1);
  if (row == 0) no_record("POS_4", {IMATC, ISLOT + 1});
  transfer_record(A.DB.VBAS4, A.DB.VB4, true, row, A.L.LBAS4, IFLAG);
}

void BASE4_V3D(Analysis& A, int IMATC, int IMAT, int IFLAG) {
  transfer_record(A.DB.BAS4_V3D, A.DB.VB4_V3D, false, material_column(A.C, IMATC, IMAT),
                  A.L.LBAS4, IFLAG);
}

void BASE4_SH(Analysis& A, int IMATC, int IMAT, int IFLAG) {
  transfer_record(A.DB.VBAS4, A.DB.VB4, false, material_column(A.C, IMATC, IMAT), A.L.LBAS4,
                  IFLAG);
}

void BASE3_SH(Analysis& A, int IELEM, int IFLAG) {
  Array1<double>& VBAS3_SH = A.DB.VBAS3_SH;
  Array1<double>& VB3_SH = A.DB.VB3_SH;
  // Element 2 owns words 10 to 18; 9L makes the product long.
  const long first = 9L * IELEM - 8;
  for (int i = 0; i < 9; ++i) {
    if (IFLAG == 1) VBAS3_SH(first + i) = VB3_SH(4 + i);
    if (IFLAG == 0) VB3_SH(4 + i) = VBAS3_SH(first + i);
  }
}

}  // namespace tavro
