#include "input/model/composite_cards.h"

#include <cmath>
#include <string>

#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "input/model/card_reading.h"
#include "input/model/fibre_geometry.h"

namespace tavro {

namespace {

// (material, fraction) pairs j = 1..n of layer l of composite c, the count
// read on the line `at`. More pairs than the tables hold end with the range
// message of the table, before a target is made for each.
std::vector<Target> pair_targets(const CardLine& at, ModelArrays& M, int c, int l, int n, const char* card) {
  check_range(at, card, "COMPONENTES", n, 0, static_cast<int>(M.LCPRO.upper(3)));
  std::vector<Target> t;
  for (int j = 1; j <= n; ++j) {
    t.emplace_back(M.LCPRO(c, l, j));
    t.emplace_back(M.PARTV(c, l, j));
  }
  return t;
}

// The materials of the n components of layer l of composite c, just read.
void check_component_materials(Analysis& A, const CardLine& at, const char* card, int c, int l, int n) {
  for (int j = 1; j <= n; ++j) {
    check_number(at, card, "MATERIAL", A.M.LCPRO(c, l, j), A.C.NMATS);
    check_magnitude(at, card, "FRACCION", A.M.PARTV(c, l, j));
  }
}

// A serial-parallel layer divides by its fibre fraction (read on the line
// `at`, as the values the checks below name).
void check_fibre_fraction(Analysis& A, Family f, int c, int l, const CardLine& at) {
  if (A.M.PARTV(c, l, 2) == 0.0)
    runend_naming(A, f, "** CAPA SP CON FRACCION DE FIBRA NULA **", layer_note(c, l) + line_text(at), c, l);
}

// Fractions that make up a whole sum to 1 within this.
constexpr double kWhole = 1.0e-6;

// A layer's own share: a volume fraction, or in the shell family its
// thickness, must be positive (the mixing and the section integrals weigh
// by it; the shell section divides by the total).
void check_layer_share(Analysis& A, Family f, int c, int l, const CardLine& at) {
  const double v = A.M.PVLAY(c, l);
  if (v > 0.0) return;
  const bool shell = f == Family::Shell;
  runend_naming(A, f,
                shell ? "** CAPA CON ESPESOR NULO O NEGATIVO **" : "** CAPA CON FRACCION DE VOLUMEN NULA O NEGATIVA **",
                layer_note(c, l) + (shell ? ": ESPESOR " : ": FRACCION ") + note_value(v) + line_text(at), c, l);
}

// The n component fractions of layer l of composite c: none negative, and
// together the whole layer.
void check_component_fractions(Analysis& A, Family f, int c, int l, int n, const CardLine& at) {
  if (n < 1) return;
  double sum = 0.0;
  for (int j = 1; j <= n; ++j) {
    const double v = A.M.PARTV(c, l, j);
    if (v < 0.0)
      runend_naming(A, f, "** COMPONENTE CON FRACCION DE VOLUMEN NEGATIVA **",
                    layer_note(c, l) + ", COMPONENTE " + std::to_string(j) + ": FRACCION " + note_value(v) +
                        line_text(at),
                    c, l);
    sum += v;
  }
  if (std::abs(sum - 1.0) > kWhole)
    runend_naming(A, f, "** FRACCIONES DE LOS COMPONENTES QUE NO SUMAN 1 **",
                  layer_note(c, l) + ": SUMA " + note_value(sum, 8) + line_text(at), c, l);
}

// The layer fractions of composite c together make the whole composite.
void check_layer_fractions(Analysis& A, Family f, int c) {
  const int n = A.M.NULAY(c);
  if (n < 1) return;
  double sum = 0.0;
  for (int l = 1; l <= n; ++l) sum += A.M.PVLAY(c, l);
  if (std::abs(sum - 1.0) > kWhole)
    runend_naming(A, f, "** FRACCIONES DE LAS CAPAS QUE NO SUMAN 1 **",
                  "COMPUESTO " + std::to_string(c) + ": SUMA " + note_value(sum, 8), c, n);
}

}  // namespace

void read_layered_composites(Analysis& A, Family f) {
  ModelArrays& M = A.M;
  UnitSource src(A.U, 1);
  const bool shell = f == Family::Shell;
  for (int k = 1; k <= A.C.NMATC; ++k) {
    int c = 0, nulay = 0;
    read_card(src, "COMPUESTO: NUMERO Y CAPAS", c, nulay);
    check_number(src, "COMPUESTO: NUMERO Y CAPAS", "COMPUESTO", c, A.C.NMATC);
    check_range(src, "COMPUESTO: NUMERO Y CAPAS", "CAPAS (MCOMP)", nulay, 0, A.C.MCOMP);
    M.NULAY(c) = nulay;
    double total = 0.0;
    for (int l = 1; l <= M.NULAY(c); ++l) {
      std::string word;
      read_card(src, "COMPUESTO: CAPA", word, M.PVLAY(c, l), M.LAEULER(c, l, 1), M.LAEULER(c, l, 2),
                M.LAEULER(c, l, 3));
      check_magnitude(src, "COMPUESTO: CAPA", "FRACCION", M.PVLAY(c, l));
      for (int d = 1; d <= 3; ++d) check_magnitude(src, "COMPUESTO: CAPA", "ANGULO", M.LAEULER(c, l, d));
      check_layer_share(A, f, c, l, src);
      M.TYLAY(c, l) = pad(word, 64);
      if (shell) {
        M.THLAY(c, l + 1) = M.PVLAY(c, l);
        total = total + M.PVLAY(c, l);
      }
      if (text_equal(word, "P")) {
        read_counted_card(src, "COMPUESTO: COMPONENTES", {Target(M.NUCOMF(c, l))}, [&src, &M, c, l] {
          return pair_targets(src, M, c, l, M.NUCOMF(c, l), "COMPUESTO: COMPONENTES");
        });
        check_component_materials(A, src, "COMPUESTO: COMPONENTES", c, l, M.NUCOMF(c, l));
        check_component_fractions(A, f, c, l, M.NUCOMF(c, l), src);
      } else if (text_equal(word, "SP")) {
        std::vector<Target> t = pair_targets(src, M, c, l, 2, "COMPUESTO: COMPONENTES");
        // A shell layer's stresses are mixed in six components too, before
        // the shell model has set NTENS.
        const int flags = shell ? M.SPDFLAG.extent(3) : A.C.NTENS;
        for (int d = 1; d <= flags; ++d) t.emplace_back(M.SPDFLAG(c, l, d));
        read_card_targets(src, "COMPUESTO: COMPONENTES", std::move(t));
        check_component_materials(A, src, "COMPUESTO: COMPONENTES", c, l, 2);
        M.NUCOMF(c, l) = 2;
        check_component_fractions(A, f, c, l, 2, src);
        check_fibre_fraction(A, f, c, l, src);
        // The parallel count is the sum of the flags: only 0 and 1 mean anything.
        for (int d = 1; d <= M.SPDFLAG.extent(3); ++d)
          if (M.SPDFLAG(c, l, d) != 0 && M.SPDFLAG(c, l, d) != 1)
            runend_naming(A, f, "** CAPA SP: INDICADOR DE DIRECCION DISTINTO DE 0 Y 1 **",
                          layer_note(c, l) + ", DIRECCION " + std::to_string(d) + ": " +
                              std::to_string(M.SPDFLAG(c, l, d)) + line_text(src),
                          c, l);
      } else if (text_equal(word, "NT") && shell) {
        // The shell section has no NT layer form (its matrices would repeat
        // the previous layer's).
        runend_naming(A, f, "** NT LAYERS ARE NOT AVAILABLE IN SHELLS **", layer_note(c, l) + line_text(src), c,
                      l);
      } else if (text_equal(word, "NT")) {
        read_card_targets(src, "COMPUESTO: COMPONENTES", pair_targets(src, M, c, l, 3, "COMPUESTO: COMPONENTES"));
        check_component_materials(A, src, "COMPUESTO: COMPONENTES", c, l, 3);
        check_component_fractions(A, f, c, l, 3, src);
        M.LCPRO(c, l, 4) = M.LCPRO(c, l, 2);
        M.LCPRO(c, l, 5) = M.LCPRO(c, l, 3);
        M.NUCOMF(c, l) = 5;
      } else {
        runend_naming(A, f, "** TIPO DE CAPA DESCONOCIDO: NO ES P, SP NI NT **",
                      layer_note(c, l) + ": TIPO " + rtrim(word) + line_text(src), c, l);
      }
      if (shell) M.NUCOM(c) = A.C.NMATS;
    }
    if (shell) {
      // Every thickness is positive: so is their total.
      M.THLAY(c, 1) = total;
      for (int l = 1; l <= M.NULAY(c); ++l) M.PVLAY(c, l) = M.PVLAY(c, l) / M.THLAY(c, 1);
    } else {
      check_layer_fractions(A, f, c);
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
    check_number(src, "COMPUESTO: CABECERA", "COMPUESTO", c, A.C.NMATC);
    if (pad(kind, 2) == "SP") check_range(src, "COMPUESTO: CABECERA", "CAPAS (MCOMP)", n, 0, A.C.MCOMP);
    M.TYCOM(c) = pad(kind, 2);
    M.NUCOM(c) = n;
    if (M.TYCOM(c) == "SP") {
      M.NULAY(c) = n;
      M.NUCOM(c) = 2;
      for (int l = 1; l <= n; ++l) {
        std::vector<Target> t{Target(M.PVLAY(c, l))};
        for (Target& p : pair_targets(src, M, c, l, 2, "COMPUESTO: CAPA SP")) t.push_back(std::move(p));
        t.push_back(Target::each<double>(5, [&M, c, l](int s) -> double& { return M.FIBUCK(c, l, s); }));
        read_card_targets(src, "COMPUESTO: CAPA SP", std::move(t));
        check_component_materials(A, src, "COMPUESTO: CAPA SP", c, l, 2);
        check_magnitude(src, "COMPUESTO: CAPA SP", "FRACCION", M.PVLAY(c, l));
        check_layer_share(A, Family::Solid2D, c, l, src);
        check_component_fractions(A, Family::Solid2D, c, l, 2, src);
        for (int s = 1; s <= 5; ++s) check_magnitude(src, "COMPUESTO: CAPA SP", "ONDULACION", M.FIBUCK(c, l, s));
        check_fibre_fraction(A, Family::Solid2D, c, l, src);
        auto B = [&M, c, l](int s) -> double& { return M.FIBUCK(c, l, s); };
        // The wavy-fibre geometry needs a real radius and amplitude, and a
        // wavelength wherever there is an amplitude.
        if (B(1) < 0.0 || B(2) < 0.0)
          runend_naming(A, Family::Solid2D, "** CAPA SP: RADIO O AMPLITUD DE ONDULACION NEGATIVOS **",
                        layer_note(c, l) + ": RADIO " + note_value(B(1)) + ", AMPLITUD " + note_value(B(2)) +
                            line_text(src),
                        c, l);
        if (B(2) != 0.0 && !(B(3) > 0.0))
          runend_naming(A, Family::Solid2D, "** CAPA SP: ONDULACION SIN LONGITUD DE ONDA POSITIVA **",
                        layer_note(c, l) + ": LONGITUD DE ONDA " + note_value(B(3)) + line_text(src), c, l);
        if (B(4) == 0.0 && B(1) != 0.0) AFF_MATRX(B(4), B(1), B(2), M.PARTV(c, l, 1));
        if (B(5) == 0.0 && B(1) != 0.0 && B(2) != 0.0) FRAC_LEN(B(5), B(2), B(3));
      }
      check_layer_fractions(A, Family::Solid2D, c);
    } else {
      M.NULAY(c) = 1;
      M.PVLAY(c, 1) = 1.0;
      if (n > 0) {
        read_card_targets(src, "COMPUESTO: COMPONENTES", pair_targets(src, M, c, 1, n, "COMPUESTO: CABECERA"));
        check_component_materials(A, src, "COMPUESTO: COMPONENTES", c, 1, n);
        check_component_fractions(A, Family::Solid2D, c, 1, n, src);
      } else {
        std::string line;
        if (!read_line(src, line)) end_of_file_fault(src, "COMPUESTO: COMPONENTES");
      }
    }
  }
}

}  // namespace tavro
