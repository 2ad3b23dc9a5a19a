// One layer of a 2D composite with a buckling fibre: component 1 the matrix
// (material 1, modulus k and Poisson's ratio nu, share 0.4), component 2 the
// fibre (material 2, modulus E) of radius r; four stress components; the
// working folder a fresh one.
#pragma once

#include "base/analysis.h"
#include "test_support.h"

namespace tavro::test {

struct FibreLayer {
  TempDir dir;
  Analysis A;

  FibreLayer(double k, double nu, double E, double r) {
    A.U.set_workdir(dir.path().string());
    A.C.NTENS = 4;
    A.C.MATNE = 1;
    A.FC.ILAYC = 1;
    ModelArrays& M = A.M;
    M.PROPS.allocate(2, 100);
    M.LCPRO.allocate(1, 1, 2);
    M.PARTV.allocate(1, 1, 2);
    M.FIBUCK.allocate(1, 1, 6);
    M.LCPRO(1, 1, 1) = 1;
    M.LCPRO(1, 1, 2) = 2;
    M.PROPS(1, 1) = k;
    M.PROPS(1, 2) = nu;
    M.PROPS(2, 1) = E;
    M.PARTV(1, 1, 1) = 0.4;
    M.FIBUCK(1, 1, 1) = r;
  }
};

}  // namespace tavro::test
