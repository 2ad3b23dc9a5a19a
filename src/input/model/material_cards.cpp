#include "input/model/material_cards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/stops.h"
#include "core/cards.h"
#include "input/model/card_reading.h"
#include "core/degrees.h"
#include "core/fixed.h"
#include "input/interval/interval_traits.h"
#include "input/model/echo_lines.h"
#include "input/model/plastic_material_check.h"
#include "setup/integration_rules.h"

namespace tavro {

namespace {

std::vector<int> span(int first, int last) {
  std::vector<int> v;
  for (int k = first; k <= last; ++k) v.push_back(k);
  return v;
}
std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// What the material section of a family reads and echoes.
struct MaterialLayout {
  Family family;
  std::vector<std::vector<int>> cards;  // property cards after the law codes
  bool temperature_tables;  // point cards after properties 65, 66, 67
  bool header;              // heading before the first material
  bool thickness_by_type;   // property 3 cleared for element types 1, 2, 4, 5
  bool euler_copy;          // MAEULER from properties 44, 72, 73
  bool damage_scaling;      // property 30 / sqrt(property 1) for criterion 7, law 4
  int yield_names;          // entries of YIELDC
  int law_names;            // entries of INTEC (codes 0 ..)
  int law_width;            // characters of an INTEC entry
  bool three_angles;        // anisotropy echo with the three rotation angles
  std::vector<int> mapping;  // stress-mapping factors, each must not be 0
  std::vector<int> thin_types;  // element types whose property 3 is cleared
  bool xz_yz_rows;          // mapping factors 70, 71 in the echo
  bool beam_names;          // the beam family's names of criterion 7 and laws 3, 16
  // Refused instead of dividing by zero: a modulus 40 not positive, a slope
  // equal to EMAX, a friction or dilatancy angle of 90 degrees.
  bool strict_checks;
  // The sections are elastic whatever the law codes say: a code outside its
  // name table echoes as blanks instead of stopping.
  bool any_code = false;
  // No temperature tables are read, and the laws would look one up: a
  // table point count other than 0 is refused at its card.
  bool tables_refused = false;
};

const MaterialLayout& layout_of(Family f) {
  static const MaterialLayout solid3d{
      Family::Solid3D,
      {span(1, 29), join({{30, 31}, span(51, 54), span(93, 100)}),
       join({span(32, 34), span(36, 43), {68, 69}}),
       join({{44, 72, 73}, span(74, 79), span(45, 48), {70, 71}}), {49, 50}, span(55, 64)},
      true, true, false, false, true, 8, 20, 17, true, {45, 46, 47, 48, 70, 71}, {}, true,
      false, false};
  static const MaterialLayout solid2d{
      Family::Solid2D,
      {span(1, 29), join({{30, 31}, span(51, 54)}), span(32, 34), span(36, 50), span(55, 64)},
      false, false, true, false, false, 6, 50, 14, false, {45, 46, 47, 48}, {1, 2, 4, 5}, false,
      false, false};
  // The layer stresses of a shell divide by every stress-mapping factor.
  static const MaterialLayout shell{
      Family::Shell,
      {span(1, 29), join({{30, 31}, span(51, 54)}), span(32, 34), join({span(36, 43), {68, 69}}),
       {44, 72, 73}, join({span(74, 79), span(45, 48), {70, 71}}), {49, 50}, span(55, 64)},
      false, false, true, true, false, 6, 50, 14, false, {45, 46, 47, 48, 70, 71}, {1, 2, 4, 5},
      false, false, false, false, true};
  static const MaterialLayout beam{
      Family::Beam3D,
      {span(1, 29), join({{30, 31}, span(51, 54)}), join({span(32, 43), {68, 69}}),
       join({{44, 72, 73}, span(74, 79), span(45, 48), {70, 71}}), {49, 50}, span(55, 64)},
      false, true, true, false, true, 7, 17, 16, true, {}, {1, 2, 3, 4}, false, true, true, true};
  switch (f) {
    case Family::Solid2D: return solid2d;
    case Family::Shell: return shell;
    case Family::Beam3D: return beam;
    default: return solid3d;
  }
}

// Echo name tables, checked: a code outside its table stops the run with the
// subscript message naming the table.
struct NameTables {
  Array1<std::string> YIELDC{"YIELDC"}, INTEC{"INTEC"}, FLUGC{"FLUGC"}, HARDC{"HARDC"},
      MATXC{"MATXC"}, CURVC{"CURVC"};
  bool any_code = false;
  // The name of `code` in `table`; blanks for a code outside it when the
  // family accepts any code.
  // A code of `table` read on `card` at the line `at`: outside the table it
  // stops at the card (naming the item, the table's range and the line)
  // unless the family accepts any code.
  void check(const CardLine& at, const char* card, const char* item, const Array1<std::string>& table,
             double code) const {
    if (any_code) return;
    const auto low = static_cast<int>(table.lower());
    check_range(at, card, item, code, low, low + static_cast<int>(table.extent()) - 1);
  }
  std::string name(const Array1<std::string>& table, int code) const {
    if (any_code && (code < table.lower() || code >= table.lower() + table.extent())) return "";
    return table(code);
  }
  explicit NameTables(const MaterialLayout& L) : any_code(L.any_code) {
    const char* yield[] = {"TRESCA",           "VON MISES",      "MOHR-COULOMB",
                           "DRUCKER-PRAGER",   "FOUR PARAMETERS", "DAMAGE P. STRESS",
                           "DAMAGE SIMO JU",   "DAMAGE CORTANTE"};
    YIELDC.allocate(L.yield_names);
    for (int k = 1; k <= L.yield_names; ++k) YIELDC(k) = pad(yield[k - 1], 16);
    INTEC.allocate(bounds(0, L.law_names - 1));
    INTEC.fill(std::string(L.law_width, ' '));
    const char* common[] = {"ELASTIC",       "EULER",         "HINTON Y OWEN",  "RETURN MAPPING",
                            "SIMPLE DAMAGE", "GENER. DAMAGE", "VISCOELASTIC",   "VISCOELASTIC",
                            "BACK. EURLER",  "BACK. EURLER",  "NUMERIC BACK.",  "VISCO-DAMAGE",
                            "DAMAGE-PLASTIC", "DAMAGE-PLASTIC"};
    for (int k = 0; k <= 13; ++k) INTEC(k) = pad(common[k], L.law_width);
    if (L.beam_names) {
      YIELDC(7) = pad("   CRIT. SIMO-JU", 16);
      INTEC(3) = pad("LUBLINER", L.law_width);
      INTEC(16) = pad("PLASTICO PMA", L.law_width);
    } else if (L.law_names == 20) {
      INTEC(15) = pad("USER DEFINED", L.law_width);
      INTEC(16) = pad("DAMAG-FRICTION", L.law_width);
      INTEC(18) = pad("DMDM-MCM", L.law_width);
      INTEC(19) = pad("DMDMD", L.law_width);
    } else {
      INTEC(14) = pad("EULER + FIBRES", L.law_width);
      INTEC(15) = pad("USER MODEL", L.law_width);
      INTEC(20) = pad("BCKL MATR DMGE", L.law_width);
    }
    FLUGC.allocate(2);
    FLUGC(1) = "CONSTANT";
    FLUGC(2) = "VARIABLE";
    HARDC.allocate(3);
    HARDC(1) = pad("WORK", 14);
    HARDC(2) = pad("STRAIN (E.C.)", 14);
    HARDC(3) = pad("STRAIN", 14);
    MATXC.allocate(3);
    MATXC(1) = pad("CONTINUOS", 12);
    MATXC(2) = pad("ALGORITHMIC", 12);
    MATXC(3) = pad("NUM. PERTURB", 12);
    CURVC.allocate(4);
    CURVC(1) = pad("EXPONENTIAL", 12);
    CURVC(2) = pad("EXP. W/MAX.", 12);
    CURVC(3) = pad("POLINOMIC", 12);
    CURVC(4) = pad("STRAIGHT", 12);
  }
};

// Keeps the curve tables at NMATS rows and at least n columns, values kept.
void provide_curve_room(Analysis& A, int n) {
  InputWords& W = A.W;
  const long rows = A.C.NMATS;
  const long cols = std::max<long>(n, W.XEPS.extent(2));
  if (W.XEPS.allocated() && W.XEPS.extent(1) == rows && W.XEPS.extent(2) == cols) return;
  Array2<double> x("XEPS"), y("YSIG");
  x.allocate(rows, cols);
  y.allocate(rows, cols);
  for (long j = 1; j <= W.XEPS.extent(2); ++j)
    for (long i = 1; i <= std::min(rows, W.XEPS.extent(1)); ++i) {
      x(i, j) = W.XEPS(i, j);
      y(i, j) = W.YSIG(i, j);
    }
  W.XEPS = std::move(x);
  W.YSIG = std::move(y);
}

// The point cards of a temperature table whose count is property `prop`,
// just read.
void read_temperature_table(Analysis& A, Family f, LineSource& src, int imats, int prop,
                            Array2<double>& X, Array2<double>& Y) {
  // A count other than 0 makes the elastic data use the curve: one that gives
  // fewer than two points (1, 1.9, 0.5, negative) would interpolate outside
  // its table.
  const double count = A.M.PROPS(imats, prop);
  const int n = interval::truncated(count);
  if (count != 0.0 && n < 2)
    material_stop(A, f, "** CURVA DE TEMPERATURA CON MENOS DE DOS PUNTOS **", imats, prop, src);
  if (n > 20) material_stop(A, f, "** CURVA DE TEMPERATURA CON MAS DE 20 PUNTOS **", imats, prop, src);
  for (int k = 1; k <= n; ++k) read_card(src, "MATERIAL: PUNTO DE TABLA", X(k, imats), Y(k, imats));
}

void read_point_curve(Analysis& A, LineSource& src, int imats) {
  const int n = std::max(0, interval::truncated(A.M.PROPS(imats, 9)));
  // The curve tables grow with the cards read: the count has no bound in
  // the model, so a count the file cannot back ends at the end of the file.
  for (int k = 1; k <= n; ++k) {
    if (k > A.W.XEPS.extent(2)) provide_curve_room(A, static_cast<int>(std::min<long>(n, std::max(2L * k, 8L))));
    read_card(src, "MATERIAL: PUNTO DE CURVA", A.W.XEPS(imats, k), A.W.YSIG(imats, k));
  }
}

// Damage and visco-elastic data the laws would divide by or read undefined: each fault stops
// with the material number and the property (or, for the criterion, its code).
void check_damage_data(Analysis& A, Family f, int m) {
  const ModelArrays& M = A.M;
  auto P = [&](int k) { return M.PROPS(m, k); };
  const int law = M.NTINT(m);
  const bool block = f != Family::Solid2D;  // laws of the general material block
  auto positive = [&](std::initializer_list<int> props) {
    for (int k : props)
      if (P(k) <= 0.0) material_stop(A, f, "** MATERIAL DE DANO CON PROPIEDAD NULA O NEGATIVA **", m, k);
  };
  if (law == 4) {
    const int c = M.NCRIT(m);
    if (block && (c == 5 || c > 8))
      runend_naming(A, f, "** MATERIAL DE DANO CON CRITERIO NO DEFINIDO **",
                    material_note(m) + ": NCRIT " + std::to_string(c), m, c);
    positive({30, 31});
    if (P(51) == 1.0 && static_cast<int>(P(53)) != 0 && P(52) >= P(1))
      material_stop(A, f, "** MATERIAL DE DANO CON PENDIENTE NO MENOR QUE E **", m, 52);
  }
  if (law == 18) {
    positive({30, 31});
    // The double logistic curve divides by its parameters a and b.
    for (const auto& [curve, first] : {std::pair{51, 95}, std::pair{94, 98}})
      if (static_cast<int>(P(curve)) == 2)
        for (int k : {first, first + 1})
          if (P(k) == 0.0) material_stop(A, f, "** MATERIAL DE DANO CON PARAMETRO DE CURVA NULO **", m, k);
  }
  if (law == 19) positive({10, 30});
  // The visco-elastic step of laws 6 and 11 divides by the relaxation time;
  // law 11 also softens as law 4 does.
  if ((law == 6 || law == 11) && P(50) <= 0.0)
    material_stop(A, f, "** MATERIAL VISCOELASTICO CON TIEMPO NULO O NEGATIVO **", m, 50);
  if (law == 11) positive({30, 31});
  // Law 5 divides by its curves' strength, the 2D law also by the ratio
  // that scales the tension curve.
  if (law == 5) positive({7});
  if (law == 5 && !block) positive({20});
  if (law == 5 && block)
    for (int k : {8, 14}) {
      const int type = static_cast<int>(P(k));
      if (type != 1 && type != 2)
        material_stop(A, f, "** MATERIAL DE DANO CON TIPO DE CURVA NO DEFINIDO **", m, k);
    }
}

// A pair of Poisson ratios that must satisfy nu_ij / E_i = nu_ji / E_j:
// property `nu` over modulus `e` against property `nu_t` over `e_t`.
struct PoissonPair {
  int nu, e, nu_t, e_t;
  const char* text;
};

// The shell's plane-stress matrix has Q12 = P1 P2 d and Q21 = P37 P36 d, so
// property 36 is the ratio of the contraction along y to a stretch along x
// (nu_xy) and property 2 the one of x to a stretch along y (nu_yx). The 3D
// matrix takes them the other way round (2 is nu_xy, 36 nu_yx) and its two
// other planes likewise (38 nu_xz, 39 nu_zx, 41 nu_yz, 42 nu_zy).
std::span<const PoissonPair> poisson_pairs(Family f) {
  static constexpr PoissonPair shell[] = {
      {36, 1, 2, 37, "** MATERIAL CON POISSON NO RECIPROCOS: P36/P1 DISTINTO DE P2/P37 **"}};
  static constexpr PoissonPair solid[] = {
      {2, 1, 36, 37, "** MATERIAL CON POISSON NO RECIPROCOS: P2/P1 DISTINTO DE P36/P37 **"},
      {38, 1, 39, 40, "** MATERIAL CON POISSON NO RECIPROCOS: P38/P1 DISTINTO DE P39/P40 **"},
      {41, 37, 42, 40, "** MATERIAL CON POISSON NO RECIPROCOS: P41/P37 DISTINTO DE P42/P40 **"}};
  if (f == Family::Shell) return shell;
  if (f == Family::Solid3D) return solid;
  return {};
}

// Reciprocity of the Poisson ratios to a relative tolerance that forgives
// the rounding of typed values but not a ratio entered in the other's place
// (which is off by the ratio of the moduli): a non-symmetric elastic matrix
// otherwise reaches the solvers.
void check_poisson_pairs(Analysis& A, Family f, int m) {
  constexpr double kTolerance = 1.0e-3;
  auto P = [&](int k) { return A.M.PROPS(m, k); };
  for (const PoissonPair& p : poisson_pairs(f)) {
    const double a = P(p.nu) * P(p.e_t), b = P(p.nu_t) * P(p.e);  // both over E_i E_j
    if (std::abs(a - b) > kTolerance * std::max(std::abs(a), std::abs(b)))
      material_stop(A, f, p.text, m, p.nu);
  }
}

// The derived values and checks of one material, in their order.
void derive(Analysis& A, const MaterialLayout& L, int m, double emax) {
  auto P = [&](int k) -> double& { return A.M.PROPS(m, k); };
  P(5) = P(5) * kDegToRad;
  P(6) = P(6) * kDegToRad;
  // The tension-compression ratio of an angle; one whose sine is 1 (90
  // degrees) has none.
  auto ratio = [&](int k) {
    const double s = std::sin(P(k));
    if (L.strict_checks && 3.0 * s - 3.0 == 0.0)
      material_stop(A, L.family, "** MATERIAL CON ANGULO DE 90 GRADOS **", m, k);
    return std::abs((s + 3.0) / (3.0 * s - 3.0));
  };
  if (A.M.NCRIT(m) == 4) P(20) = ratio(6);
  if (A.M.NCRIP(m) == 4) P(26) = ratio(5);
  if (A.M.NCRIP(m) == 6) P(2) = P(38) = P(41) = 0.0;
  if (P(20) != 0.0 && A.M.NHARD(m) == 1) {
    P(10) = P(10) * P(20);
    P(11) = P(11) * P(20);
  }
  if (P(1) <= 0.0 || P(37) <= 0.0 || (L.strict_checks && P(40) <= 0.0))
    runend_naming(A, L.family, "** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  **",
                  material_note(m) + ": E " + note_value(P(1)) + ", Eyy " + note_value(P(37)) +
                      (L.strict_checks ? ", Ezz " + note_value(P(40)) : std::string()),
                  m, 0.0);
  // (The principal-stress damage potential has cleared its ratios above.)
  if (A.M.NCRIP(m) != 6) check_poisson_pairs(A, L.family, m);
  // Tangent slopes become plastic slopes; a slope equal to EMAX stays (or,
  // where the checks are strict, is refused: it has no plastic slope).
  for (int k : {11, 17}) {
    if (P(k) != emax) P(k) = P(k) / (1.0 - P(k) / emax);
    else if (L.strict_checks)
      material_stop(A, L.family, "** MATERIAL CON PENDIENTE IGUAL AL MODULO MAXIMO **", m, k);
  }
  if (L.damage_scaling && A.M.NCRIT(m) == 7 && A.M.NTINT(m) == 4) P(30) = P(30) / std::sqrt(P(1));
  for (int k : L.mapping)
    if (P(k) == 0.0) material_stop(A, L.family, "** MATERIAL CON FACTOR DE MAPEO NULO **", m, k);
  check_damage_data(A, L.family, m);
}

// One hardening block (tension from property 8, compression from 14).
void echo_hardening(Analysis& A, const NameTables& T, int m, int first, bool tension) {
  auto P = [&](int k) { return A.M.PROPS(m, first + k - 8); };
  const int nhard = A.M.NHARD(m);
  const std::string curve = nhard == 1 ? T.name(T.CURVC, interval::truncated(P(8))) : T.CURVC(4);
  write_lines(A, 2,
              {"", "", fx::X(6) + (tension ? "HARDENING TENSION" : "HARDENING COMPRESION"),
               fx::X(6) + (tension ? "-----------------" : "--------------------"),
               row("CURVE TYPE", fx::A(12, curve))});
  const std::string straight = row("SLOPE STRAIGHT CURVE", fx::F(14, 6, P(11)));
  const std::string automatic = row("SLOPE CURVE STRAIGHT CURVE (AUTOMATIC)", fx::F(14, 6, P(11)));
  if (P(8) == 2.0 || P(8) == 3.0)
    write_lines(A, 2,
                {row("NORMALIZED PLASTIC DISIPATION ", fx::F(14, 6, P(9))),
                 row("YIELD STRESS (PEAK VALUE)", fx::F(14, 6, P(10)))});
  if (P(8) == 4.0 && P(12) == 1.0) A.U.write(2, straight);
  if (P(8) == 4.0 && P(12) == 0.0) A.U.write(2, automatic);
  if (P(8) == 1.0 && nhard == 2) A.U.write(2, row("Q EXPONENT", fx::F(18, 3, P(10))));
  if (nhard == 2 || nhard == 3) A.U.write(2, P(12) == 1.0 ? straight : automatic);
  A.U.write(2, row("FRACTURE ENERGY", fx::E(18, 3, P(13))));
}

void echo_material(Analysis& A, const MaterialLayout& L, const NameTables& T, int m) {
  const ModelArrays& M = A.M;
  auto P = [&](int k) { return M.PROPS(m, k); };
  auto F = [&](int k) { return fx::F(14, 6, P(k)); };
  write_lines(
      A, 2,
      {fx::X(20) + "MATERIAL NUMBER:" + fx::I(5, m), fx::X(20) + "---------------", "",
       row("YIELD FUNCTION", fx::A(14, T.name(T.YIELDC, M.NCRIT(m)))),
       row("POTENTIAL FUNCTION", fx::A(14, T.name(T.YIELDC, M.NCRIP(m)))),
       row("INTEGRATION ALGORITHM", fx::A(13, T.name(T.INTEC, M.NTINT(m)))),
       row("FLOW TYPE", fx::A(10, T.name(T.FLUGC, M.NFLUG(m)))),
       row("INTERNAL VARIABLE", fx::A(13, T.name(T.HARDC, M.NHARD(m)))),
       row("CONSTITUTIVE MATRIX", fx::A(12, T.name(T.MATXC, M.NMATX(m)))),
       row("YOUNG MODULUS FOR OTHOTROPY", fx::E(14, 6, P(1)) + "(ExxO)"),
       row("POISSON COEFICIENT FOR ORTHOTROPY", F(2) + "(NUxyO)"),
       row("THICKNESS PLAIN STRESS", F(3)), row("DENSITY", F(4)), row("DILATANCY ANGLE", F(5)),
       row("INTERNAL FRICTION", F(6)), row("YIELD STRESS (COMPRESION)", F(7))});
  echo_hardening(A, T, m, 8, true);
  echo_hardening(A, T, m, 14, false);
  write_lines(A, 2,
              {row("RELATION BETWEEN TENSION-COMPRESION", F(20)),
               row("INTERNAL FRICTION", fx::A(8, T.name(T.FLUGC, interval::truncated(P(21) + 1.0)))),
               row("INTERNAL DILATANCE", fx::A(8, T.name(T.FLUGC, interval::truncated(P(22) + 1.0))))});
  if (M.NCRIP(m) == 5) {
    const std::string yield = "FOUR-PARAMETER YIELD CRITERION";
    const std::string potential = "FOUR-PARAMETER POTENTIAL CRITERION";
    write_lines(A, 2,
                {"", "", fx::X(6) + yield, fx::X(6) + std::string(yield.size(), '-'),
                 row("ALPHA T PARAMETER", F(23)), row("GAMMA T PARAMETER", F(24)),
                 row("DELTA PARAMETER", F(25)), fx::X(6) + potential,
                 fx::X(6) + std::string(potential.size(), '-'),
                 row("RELATION BETWEEN TENSION-COMPRESION", F(26)), row("ALPHA T PARAMETER", F(27)),
                 row("GAMMA T PARAMETER", F(28)), row("DELTA PARAMETER", F(29)), ""});
  }
  if (M.NTINT(m) == 4 || M.NTINT(m) == 5)
    write_lines(A, 2,
                {"", "", fx::X(6) + "DAMAGE MODEL", row("DAMAGE STRESS", F(30)),
                 row("RELATION BETWEEN TENSION-COMPRESION", F(31))});
  if (L.beam_names) A.U.write(2, fx::X(6) + "FRACTION OF TOTAL VOLUME" + std::string(18, '.') +
                                   ".....:  " + F(35));
  write_lines(A, 2,
              {"", "", fx::X(6) + "ANISOTROPY DATA", fx::X(6) + "---------------",
               row("POISON COEFICIENT IN (y-x) PLANE", F(36) + "(NUyx)"),
               row("YOUNG MODULUS yy DIRECTION", fx::E(14, 6, P(37)) + "(Eyy)"),
               row("POISON COEFICIENT IN (x-z) PLANE", F(38) + "(NUxz)"),
               row("POISON COEFICIENT IN (z-x) PLANE", F(39) + "(NUzx)"),
               row("YOUNG MODULUS zz DIRECTION", fx::E(14, 6, P(40)) + "(Ezz)"),
               row("POISON COEFICIENT IN (y-z) PLANE", F(41) + "(NUyz)"),
               row("POISON COEFICIENT IN (z-y) PLANE", F(42) + "(NUzy)"),
               row("G MODULUS xy DIRECTION", fx::E(14, 6, P(43)) + "(Gxy)")});
  const std::string angle = "ANGLE BETWEEN LOCAL AND GLOBAL X AXES";
  if (L.three_angles) {
    const std::pair<int, const char*> turns[] = {
        {44, "(ROTATION ABOUT Z)"}, {72, "(ROTATION ABOUT Y)"}, {73, "(ROTATION ABOUT X)"}};
    for (const auto& [k, about] : turns)
      write_lines(A, 2, {row(angle, F(k)), fx::X(6) + about, ""});
  } else {
    write_lines(A, 2, {row(angle, F(44)), ""});
  }
  write_lines(A, 2,
              {fx::X(6) + "COMPRESION RELATION BETWEEN ISOTROPYC AND" + " REAL SPACE", "", ""});
  write_lines(A, 2,
              {row("XX DIRECTION", F(45)), row("YY DIRECTION", F(46)), row("XY DIRECTION", F(47)),
               row("ZZ DIRECTION", F(48))});
  if (L.xz_yz_rows) write_lines(A, 2, {row("XZ DIRECTION", F(70)), row("YZ DIRECTION", F(71))});
  if (M.NTINT(m) == 6)
    write_lines(A, 2,
                {"", "", fx::X(6) + "VISCOELASTIC MODEL", fx::X(6) + "------------------",
                 row("YOUNG MODULUS OF PARALEL SPRING", fx::E(14, 6, P(49))), row("TIME", F(50))});
}

// The lines the cards of the material being read stand on: its code card
// and the card of each property.
struct MaterialLines {
  CardLine codes;
  std::array<CardLine, 101> props;
};

// The codes the echo names, checked at their cards once the law's own
// checks have passed: the code card's, the hardening curves (by work) and
// the friction and dilatancy switches among the properties.
void check_echo_codes(const NameTables& T, const ModelArrays& M, int m, const MaterialLines& at) {
  const char* const codes = "MATERIAL: CODIGOS";
  T.check(at.codes, codes, "NCRIT (YIELDC)", T.YIELDC, M.NCRIT(m));
  T.check(at.codes, codes, "NCRIP (YIELDC)", T.YIELDC, M.NCRIP(m));
  T.check(at.codes, codes, "NTINT (INTEC)", T.INTEC, M.NTINT(m));
  T.check(at.codes, codes, "NFLUG (FLUGC)", T.FLUGC, M.NFLUG(m));
  T.check(at.codes, codes, "NHARD (HARDC)", T.HARDC, M.NHARD(m));
  T.check(at.codes, codes, "NMATX (MATXC)", T.MATXC, M.NMATX(m));
  const char* const props = "MATERIAL: PROPIEDADES";
  if (M.NHARD(m) == 1) {
    T.check(at.props[8], props, "CURVA DE ENDURECIMIENTO (CURVC)", T.CURVC, std::trunc(M.PROPS(m, 8)));
    T.check(at.props[14], props, "CURVA DE ENDURECIMIENTO (CURVC)", T.CURVC, std::trunc(M.PROPS(m, 14)));
  }
  T.check(at.props[21], props, "FRICCION INTERNA + 1 (FLUGC)", T.FLUGC, std::trunc(M.PROPS(m, 21) + 1.0));
  T.check(at.props[22], props, "DILATANCIA INTERNA + 1 (FLUGC)", T.FLUGC, std::trunc(M.PROPS(m, 22) + 1.0));
}

void read_one_material(Analysis& A, const MaterialLayout& L, const NameTables& T, LineSource& src,
                       std::vector<char>& seen) {
  ModelArrays& M = A.M;
  std::string title;
  int m = 0;
  read_card(src, "MATERIAL: TITULO", title);
  read_card(src, "MATERIAL: NUMERO", m);
  if (L.strict_checks) {
    check_number(src, "MATERIAL: NUMERO", "MATERIAL", m, A.C.NMATS);
    check_once(src, seen, m, "MATERIAL: NUMERO", "MATERIAL");
  }
  MaterialLines at;
  read_card(src, "MATERIAL: CODIGOS", M.NCRIT(m), M.NCRIP(m), M.NTINT(m), M.NFLUG(m), M.NHARD(m),
            M.NMATX(m));
  at.codes = src;
  for (const std::vector<int>& card : L.cards) {
    read_card_targets(src, "MATERIAL: PROPIEDADES",
                      {Target::each<double>(static_cast<int>(card.size()), [&M, m, &card](int k) -> double& {
                        return M.PROPS(m, card[k - 1]);
                      })});
    for (int k : card) {
      at.props[static_cast<std::size_t>(k)] = src;
      check_magnitude(src, "MATERIAL: PROPIEDADES", ("PROPIEDAD " + std::to_string(k) + ":").c_str(), M.PROPS(m, k));
    }
  }
  if (L.thickness_by_type) {
    const int t = A.C.NTYPE;  // the element record loaded last
    if (std::find(L.thin_types.begin(), L.thin_types.end(), t) != L.thin_types.end())
      M.PROPS(m, 3) = 0.0;
  }
  // The 2D elements multiply their volume by the plane-stress thickness (0
  // takes a unit thickness): a negative one turns the element inside out.
  if (L.family == Family::Solid2D && M.PROPS(m, 3) < 0.0)
    material_stop(A, L.family, "** MATERIAL CON ESPESOR NEGATIVO **", m, 3, at.props[3]);
  if (L.euler_copy) {
    M.MAEULER(1, m) = M.PROPS(m, 44);
    M.MAEULER(2, m) = M.PROPS(m, 72);
    M.MAEULER(3, m) = M.PROPS(m, 73);
  }
  const double emax = M.PROPS(m, 1) < M.PROPS(m, 37) ? M.PROPS(m, 37) : M.PROPS(m, 1);
  // The modulus, Poisson and strength tables: each count on its own card,
  // then its points where the family reads them.
  const std::tuple<int, Array2<double>*, Array2<double>*> tables[] = {
      {65, &M.XTEMPE, &M.YDATAE}, {66, &M.XTEMPV, &M.YDATAV}, {67, &M.XTEMPS, &M.YDATAS}};
  for (const auto& [k, X, Y] : tables) {
    read_card(src, "MATERIAL: PUNTOS DE TABLA", M.PROPS(m, k));
    if (L.temperature_tables) read_temperature_table(A, L.family, src, m, k, *X, *Y);
    if (L.tables_refused && M.PROPS(m, k) != 0.0)
      material_stop(A, L.family, "** SHELL MATERIAL WITH A TEMPERATURE TABLE: SHELLS READ NONE **", m, k, src);
  }
  if (M.NHARD(m) == 3 && M.PROPS(m, 8) == 5.0) read_point_curve(A, src, m);
  derive(A, L, m, emax);
  check_plastic_material(A, L.family, m);
  if (restarting(A)) return;
  check_echo_codes(T, M, m, at);
  echo_material(A, L, T, m);
}

}  // namespace

namespace {
std::string property_note(const Analysis& A, int m, int k) {
  return material_note(m) + ": PROPIEDAD " + std::to_string(k) + " = " + note_value(A.M.PROPS(m, k));
}
}  // namespace

void material_stop(Analysis& A, Family f, const std::string& text, int m, int k) {
  runend_naming(A, f, text, property_note(A, m, k), m, k);
}

void material_stop(Analysis& A, Family f, const std::string& text, int m, int k, const CardLine& at) {
  runend_naming(A, f, text, property_note(A, m, k) + line_text(at), m, k);
}

void read_materials(Analysis& A, Family f) {
  const MaterialLayout& L = layout_of(f);
  const NameTables T(L);
  UnitSource src(A.U, 1);
  if (L.header && !restarting(A))
    write_lines(A, 2,
                {"", "", fx::X(6) + " MATERIAL PROPERTIES DEFINITION :",
                 fx::X(6) + "-------------------------------", "", ""});
  std::vector<char> seen(static_cast<std::size_t>(std::max(A.C.NMATS, 0)) + 1, 0);
  for (int k = 1; k <= A.C.NMATS; ++k) read_one_material(A, L, T, src, seen);
}

void read_closing_card(Analysis& A) {
  UnitSource src(A.U, 1);
  read_closing_word(src, "TARJETA DE CIERRE DEL MODELO", "END OF MODEL");
}

void CONSTITUTIVAS(Analysis& A) {
  read_materials(A, Family::Solid3D);
  read_closing_card(A);
  INTEGR3D(A, A.C.NGAUL);
}

}  // namespace tavro
