#include "numeric/index_functions.h"

namespace tavro {

int KF(int I) {
  constexpr int first_index[6] = {1, 2, 1, 3, 1, 2};
  return I >= 1 && I <= 6 ? first_index[I - 1] : 0;
}

int LF(int I) {
  if (I == 3) return 2;
  if (I > 3) return 3;
  return I;
}

int IEQFU(const Control& C, int I, int J) {
  if (C.NGAUE != 1) return J;                  // product rule: its own index
  if (C.NTYPE == 1 || C.NTYPE == 2) return 1;  // line elements
  if (C.NINTE == 4) return I == 3 ? 2 : 1;     // three interior points
  if (I == 1) return C.NNODE == 6 ? 3 : 1;     // other triangle rules
  if (I == 2) return 2;
  return 1;
}

int JEQFU(const Control& C, int I, int J, int K) { return C.NGAU3 == 1 ? 1 : K; }

}  // namespace tavro
