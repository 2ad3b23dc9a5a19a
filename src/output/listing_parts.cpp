#include "output/listing_parts.h"

#include "core/fixed.h"

namespace tavro::listing {

bool listed_step(const Analysis& A) {
  return !(A.C.TCYCL != 0.0 && A.H.FLEC(A.C.INCR, 3) == 0.0);
}

int output_level(const Control& C) {
  const bool later = C.ITER > 1 || (C.ITER == 1 && C.NCHEK == 0);
  return later ? C.NOUTP(2) : C.NOUTP(1);
}

void write_title(Analysis& A, int unit) {
  A.U.write(unit, fx::X(11) + "RESULTADOS EN LA SALIDA =" + fx::F(10, 5, A.C.FACTO));
  A.U.write(unit, fx::X(11) + fx::rep("*", 35));
  A.U.write(unit, "");
}

std::vector<double> node_values(const Analysis& A, int col) {
  std::vector<double> v;
  for (int k = A.C.IPOSN - A.C.NGLIB + 1; k <= A.C.IPOSN; ++k) v.push_back(A.G.TDISP(k, col));
  return v;
}

std::string e14(const std::vector<double>& v) {
  std::string s;
  for (double x : v) s += fx::E(14, 6, x);
  return s;
}

std::string point_row(int p, int ncomp, int icomp, const std::vector<double>& values) {
  return fx::I(5, p) + fx::X(1) + fx::I(2, ncomp) + fx::X(1) + fx::I(2, icomp) + fx::X(2) + e14(values);
}

std::string element_line(int IELEM) { return "0" + fx::X(5) + "------> ELEMENT NO. =" + fx::I(5, IELEM); }

}  // namespace tavro::listing
