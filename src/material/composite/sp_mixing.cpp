/*
 * Condenses two component stiffness matrices into one layer matrix. CCOMP_SP3D gathers each into
 * parallel and serial blocks, inverts one mixed serial block, forms the four layer blocks from it
 * and scatters them back to their component positions. CCOMP_SP reaches the same code with
 * component 1 alone as parallel.
 */
#include "material/composite/sp_mixing.h"

#include "core/stop.h"
#include "kinematics/jacobians.h"

namespace tavro {

namespace {

// A block of at most 6 x 6 entries, by columns.
struct Block {
  // Storage is fixed at 36 entries and `r` is the column stride: in a 5 x 5 block, (2, 3) sits at
  // index 1 + 2 * 5 = 11.
  int r = 0, c = 0;
  std::array<double, 36> v{};
  Block(int rows, int cols) : r(rows), c(cols) {}
  double& operator()(int i, int j) { return v[static_cast<std::size_t>((i - 1) + (j - 1) * r)]; }
  double operator()(int i, int j) const {
    return v[static_cast<std::size_t>((i - 1) + (j - 1) * r)];
  }
  Mat view(const char* name) { return Mat(v.data(), r, c, name); }
};

// X(rows, cols) gathered: rows from `ri`, columns from `ci` (selector lists).
Block gather(CMat X, const std::array<int, 6>& ri, int nr, const std::array<int, 6>& ci, int nc) {
  Block b(nr, nc);
  for (int j = 1; j <= nc; ++j)
    for (int i = 1; i <= nr; ++i)
      b(i, j) = X(ri[static_cast<std::size_t>(i - 1)], ci[static_cast<std::size_t>(j - 1)]);
  return b;
}

// Needs a.c equal to b.r. With no inner entries the sums stay 0.0, so the product is a zero block.
Block mul(const Block& a, const Block& b) {
  Block p(a.r, b.c);
  for (int j = 1; j <= b.c; ++j)
    for (int i = 1; i <= a.r; ++i) {
      double s = 0.0;
      for (int k = 1; k <= a.c; ++k) s = s + a(i, k) * b(k, j);
      p(i, j) = s;
    }
  return p;
}

// x a + y b, entry by entry.
Block combine(double x, const Block& a, double y, const Block& b) {
  Block s(a.r, a.c);
  for (int j = 1; j <= a.c; ++j)
    for (int i = 1; i <= a.r; ++i) s(i, j) = x * a(i, j) + y * b(i, j);
  return s;
}

// Puts a block back at the rows and columns of its components.
void scatter(const Block& b, const std::array<int, 6>& ri, const std::array<int, 6>& ci, Mat C) {
  for (int j = 1; j <= b.c; ++j)
    for (int i = 1; i <= b.r; ++i)
      C(ri[static_cast<std::size_t>(i - 1)], ci[static_cast<std::size_t>(j - 1)]) = b(i, j);
}

}  // namespace

SpSelectors sp_fibre_split(int N) {
  return sp_selectors([](int k) { return k == 1 ? 1 : 0; }, N);
}

void CCOMP_SP3D(Analysis& A, CMat CMAT, CMat CFIB, double VOLM, double VOLF, const SpSelectors& S,
                Mat C) {
  // Guards the six-entry selector lists and the 36-entry blocks, and requires the two lists to
  // account for N components.
  if (S.N > 6 || S.NPAR + S.NSER != S.N) fatal("SERIAL-PARALLEL SPLIT OF ORDER ABOVE 6");
  const int np = S.NPAR, ns = S.NSER;
  const Block MPP = gather(CMAT, S.par, np, S.par, np), FPP = gather(CFIB, S.par, np, S.par, np);
  const Block MPS = gather(CMAT, S.par, np, S.ser, ns), FPS = gather(CFIB, S.par, np, S.ser, ns);
  const Block MSP = gather(CMAT, S.ser, ns, S.par, np), FSP = gather(CFIB, S.ser, ns, S.par, np);
  const Block MSS = gather(CMAT, S.ser, ns, S.ser, ns), FSS = gather(CFIB, S.ser, ns, S.ser, ns);

  // Serial mixing matrix: the matrix fraction weights the fibre's block.
  Block AI = combine(VOLM, FSS, VOLF, MSS);
  Block AINV(ns, ns);
  // An all-parallel split has nothing to invert; CPP then reduces to the plain fraction sum.
  if (ns > 0) INVERT3D(A, ns, AI.view("AI"), AINV.view("AINV"));

  const Block dPS = combine(1.0, MPS, -1.0, FPS);
  // Opposite order to dPS on purpose: the signs make the coupling term lower CPP for symmetric,
  // positive definite inputs.
  const Block dSP = combine(1.0, FSP, -1.0, MSP);
  const Block CPP =
      combine(1.0, combine(VOLM, MPP, VOLF, FPP), VOLM * VOLF, mul(dPS, mul(AINV, dSP)));
  const Block CPS = combine(VOLM, mul(mul(MPS, AINV), FSS), VOLF, mul(mul(FPS, AINV), MSS));
  const Block CSP = combine(VOLM, mul(mul(FSS, AINV), MSP), VOLF, mul(mul(MSS, AINV), FSP));
  // For symmetric inputs the two products are transposes of each other, so their mean evens out
  // asymmetry from rounding.
  const Block CSS = combine(0.5, mul(mul(MSS, AINV), FSS), 0.5, mul(mul(FSS, AINV), MSS));

  scatter(CPP, S.par, S.par, C);
  scatter(CPS, S.par, S.ser, C);
  scatter(CSP, S.ser, S.par, C);
  scatter(CSS, S.ser, S.ser, C);
}

void CCOMP_SP(Analysis& A, double VOLM, CMat M, double VOLF, CMat F, int N, Mat C) {
  CCOMP_SP3D(A, M, F, VOLM, VOLF, sp_fibre_split(N), C);
}

}  // namespace tavro
