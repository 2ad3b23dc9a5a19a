#include "input/model/composite_cards.h"

#include <string>

#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "input/model/card_reading.h"
#include "input/model/fibre_geometry.h"

namespace tavro {

namespace {

// (material, fraction) pairs j = 1..n of layer l of composite c. More pairs
// than the tables hold end with the range message of the table, before a
// target is made for each.
std::vector<Target> pair_targets(ModelArrays& M, int c, int l, int n, const char* card) {
  check_range(card, "COMPONENTES", n, 0, static_cast<int>(M.LCPRO.upper(3)));
  std::vector<Target> t;
  for (int j = 1; j <= n; ++j) {
    t.emplace_back(M.LCPRO(c, l, j));
    t.emplace_back(M.PARTV(c, l, j));
  }
  return t;
}

// The materials of the n components of layer l of composite c.
void check_component_materials(Analysis& A, const char* card, int c, int l, int n) {
  for (int j = 1; j <= n; ++j) {
    check_number(card, "MATERIAL", A.M.LCPRO(c, l, j), A.C.NMATS);
    check_magnitude(card, "FRACCION", A.M.PARTV(c, l, j));
  }
}

// A serial-parallel layer divides by its fibre fraction.
void check_fibre_fraction(Analysis& A, Family f, int c, int l) {
  if (A.M.PARTV(c, l, 2) == 0.0) runend(A, f, "** CAPA SP CON FRACCION DE FIBRA NULA **", c, l);
}

}  // namespace

void read_layered_composites(Analysis& A, Family f) {
  ModelArrays& M = A.M;
  UnitSource src(A.U, 1);
  const bool shell = f == Family::Shell;
  for (int k = 1; k <= A.C.NMATC; ++k) {
    int c = 0, nulay = 0;
    read_card(src, "COMPUESTO: NUMERO Y CAPAS", c, nulay);
    check_number("COMPUESTO: NUMERO Y CAPAS", "COMPUESTO", c, A.C.NMATC);
    check_range("COMPUESTO: NUMERO Y CAPAS", "CAPAS (MCOMP)", nulay, 0, A.C.MCOMP);
    M.NULAY(c) = nulay;
    double total = 0.0;
    for (int l = 1; l <= M.NULAY(c); ++l) {
      std::string word;
      read_card(src, "COMPUESTO: CAPA", word, M.PVLAY(c, l), M.LAEULER(c, l, 1), M.LAEULER(c, l, 2),
                M.LAEULER(c, l, 3));
      check_magnitude("COMPUESTO: CAPA", "FRACCION", M.PVLAY(c, l));
      for (int d = 1; d <= 3; ++d) check_magnitude("COMPUESTO: CAPA", "ANGULO", M.LAEULER(c, l, d));
      M.TYLAY(c, l) = pad(word, 64);
      if (shell) {
        M.THLAY(c, l + 1) = M.PVLAY(c, l);
        total = total + M.PVLAY(c, l);
      }
      if (text_equal(word, "P")) {
        read_counted_card(src, "COMPUESTO: COMPONENTES", {Target(M.NUCOMF(c, l))}, [&M, c, l] {
          return pair_targets(M, c, l, M.NUCOMF(c, l), "COMPUESTO: COMPONENTES");
        });
        check_component_materials(A, "COMPUESTO: COMPONENTES", c, l, M.NUCOMF(c, l));
      } else if (text_equal(word, "SP")) {
        std::vector<Target> t = pair_targets(M, c, l, 2, "COMPUESTO: COMPONENTES");
        // A shell layer's stresses are mixed in six components too, before
        // the shell model has set NTENS.
        const int flags = shell ? M.SPDFLAG.extent(3) : A.C.NTENS;
        for (int d = 1; d <= flags; ++d) t.emplace_back(M.SPDFLAG(c, l, d));
        read_card_targets(src, "COMPUESTO: COMPONENTES", std::move(t));
        check_component_materials(A, "COMPUESTO: COMPONENTES", c, l, 2);
        M.NUCOMF(c, l) = 2;
        check_fibre_fraction(A, f, c, l);
        // The parallel count is the sum of the flags: only 0 and 1 mean anything.
        for (int d = 1; d <= M.SPDFLAG.extent(3); ++d)
          if (M.SPDFLAG(c, l, d) != 0 && M.SPDFLAG(c, l, d) != 1)
            runend(A, f, "** CAPA SP: INDICADOR DE DIRECCION DISTINTO DE 0 Y 1 **", c, l);
      } else if (text_equal(word, "NT") && shell) {
        // The shell section has no NT layer form (its matrices would repeat
        // the previous layer's).
        runend(A, f, "** NT LAYERS ARE NOT AVAILABLE IN SHELLS **", c, l);
      } else if (text_equal(word, "NT")) {
        read_card_targets(src, "COMPUESTO: COMPONENTES", pair_targets(M, c, l, 3, "COMPUESTO: COMPONENTES"));
        check_component_materials(A, "COMPUESTO: COMPONENTES", c, l, 3);
        M.LCPRO(c, l, 4) = M.LCPRO(c, l, 2);
        M.LCPRO(c, l, 5) = M.LCPRO(c, l, 3);
        M.NUCOMF(c, l) = 5;
      } else {
        runend(A, f, "** TIPO DE CAPA DESCONOCIDO: NO ES P, SP NI NT **", c, l);
      }
      if (shell) M.NUCOM(c) = A.C.NMATS;
    }
    if (shell) {
      M.THLAY(c, 1) = total;
      if (M.NULAY(c) > 0 && total == 0.0)
        runend(A, f, "** COMPUESTO CON ESPESOR TOTAL DE CAPAS NULO **", c, 0.0);
      for (int l = 1; l <= M.NULAY(c); ++l) M.PVLAY(c, l) = M.PVLAY(c, l) / M.THLAY(c, 1);
    }
  }
}

void read_2d_composites(Analysis& A) {
  ModelArrays& M = A.M;
  UnitSource src(A.U, 1);
  for (int k = 1; k <= A.C.NMATC; ++k) {
    int c = 0, n = 0;
    std::string kind;
    read_card(src, "COMPUESTO: CABECERA", c, kind, n);
    check_number("COMPUESTO: CABECERA", "COMPUESTO", c, A.C.NMATC);
    if (pad(kind, 2) == "SP") check_range("COMPUESTO: CABECERA", "CAPAS (MCOMP)", n, 0, A.C.MCOMP);
    M.TYCOM(c) = pad(kind, 2);
    M.NUCOM(c) = n;
    if (M.TYCOM(c) == "SP") {
      M.NULAY(c) = n;
      M.NUCOM(c) = 2;
      for (int l = 1; l <= n; ++l) {
        std::vector<Target> t{Target(M.PVLAY(c, l))};
        for (Target& p : pair_targets(M, c, l, 2, "COMPUESTO: CAPA SP")) t.push_back(std::move(p));
        t.push_back(Target::each<double>(5, [&M, c, l](int s) -> double& { return M.FIBUCK(c, l, s); }));
        read_card_targets(src, "COMPUESTO: CAPA SP", std::move(t));
        check_component_materials(A, "COMPUESTO: CAPA SP", c, l, 2);
        check_magnitude("COMPUESTO: CAPA SP", "FRACCION", M.PVLAY(c, l));
        for (int s = 1; s <= 5; ++s) check_magnitude("COMPUESTO: CAPA SP", "ONDULACION", M.FIBUCK(c, l, s));
        check_fibre_fraction(A, Family::Solid2D, c, l);
        auto B = [&M, c, l](int s) -> double& { return M.FIBUCK(c, l, s); };
        // The wavy-fibre geometry needs a real radius and amplitude, and a
        // wavelength wherever there is an amplitude.
        if (B(1) < 0.0 || B(2) < 0.0)
          runend(A, Family::Solid2D, "** CAPA SP: RADIO O AMPLITUD DE ONDULACION NEGATIVOS **", c, l);
        if (B(2) != 0.0 && !(B(3) > 0.0))
          runend(A, Family::Solid2D, "** CAPA SP: ONDULACION SIN LONGITUD DE ONDA POSITIVA **", c, l);
        if (B(4) == 0.0 && B(1) != 0.0) AFF_MATRX(B(4), B(1), B(2), M.PARTV(c, l, 1));
        if (B(5) == 0.0 && B(1) != 0.0 && B(2) != 0.0) FRAC_LEN(B(5), B(2), B(3));
      }
    } else {
      M.NULAY(c) = 1;
      M.PVLAY(c, 1) = 1.0;
      if (n > 0) {
        read_card_targets(src, "COMPUESTO: COMPONENTES", pair_targets(M, c, 1, n, "COMPUESTO: CABECERA"));
        check_component_materials(A, "COMPUESTO: COMPONENTES", c, 1, n);
      } else {
        std::string line;
        if (!read_line(src, line)) end_of_file_fault(src, "COMPUESTO: COMPONENTES");
      }
    }
  }
}

}  // namespace tavro
