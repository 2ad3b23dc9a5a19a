// Every kind of stop is told on the console: a run stopped by a bad card, a
// failed head check, a material, an element, the solver code, the
// stiffness-update rule, a material law or the iteration limit ends with
// exit status 1 and one console line, the last, whose text is the text of
// the listing's error block (read back from the listing, not from the
// program's own console writer), followed by what the stop names.
#include <gtest/gtest.h>

#include <string>

#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

std::string example(const std::string& name) {
  return test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/" + name + ".dts");
}

// `data` with its line `from` (the whole line) written as `to`.
std::string replaced(const std::string& data, const std::string& from, const std::string& to) {
  const std::size_t at = ("\n" + data).find("\n" + from + "\n");
  if (at == std::string::npos) return "";
  return data.substr(0, at) + to + data.substr(at + from.size());
}

std::string trimmed(const std::string& s) {
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The text of the last error block of a listing: the line " -->" and the
// text right-aligned in 70 columns, two lines under the heading.
std::string block_text(const std::string& listing) {
  const std::size_t head = listing.rfind("AN ERROR HAS BEEN DETECTED :");
  if (head == std::string::npos) return "";
  const std::size_t line = listing.find(" -->", head);
  if (line == std::string::npos) return "";
  return trimmed(listing.substr(line + 4, listing.find('\n', line) - line - 4));
}

struct StopKind {
  const char* kind;
  const char* example;
  const char* from;  // a line of the example
  const char* to;    // what it becomes
  const char* text;  // the block's text, without its surrounding blanks
  const char* named;  // what the console line names after it ("" for nothing)
};

const StopKind kKinds[] = {
    {"input: a value that is not a number", "block_3d", "1 0 0 0", "1 x 0 0",
     "*** ERROR DE LECTURA: TARJETA DE COORDENADAS", "VALOR \"x\" NO ES REAL"},
    {"input: a failed head check", "block_3d", "45 16 1 1 1 1 10 0 4 0 0 1 0 0", "45 16 1 1 1 1 0 0 4 0 0 1 0 0",
     ">>>> DETENIDO EN LA RUTINA CHKCON", "NUMERO DE INCREMENTOS DE CARGA < 1"},
    {"material: zero modulus", "block_3d",
     "1000 0.25 1 0 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
     "0 0.25 1 0 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
     "** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  **", "MATERIAL 1"},
    {"Jacobian: a flattened brick", "block_3d", "7 1 0 1.0 6 1 8 2 1 13 14 17 16 22 23 26 25 0 0 0",
     "7 1 0 1.0 6 1 8 2 1 13 14 17 16 13 14 17 16 0 0 0",
     "PROGRAMA DETENIDO EN LA SUBROUTINA JACOB3D: AREA CERO O NEGATIVA", "ELEMENTO 7: NODOS"},
    {"solver code", "block_3d", "45 16 1 1 1 1 10 0 4 0 0 1 0 0", "45 16 1 1 1 1 10 0 7 0 0 1 0 0",
     ">>>> CODIGO DE SOLVER (KSOLV) NO VALIDO PARA ESTE PROBLEMA", "KSOLV 7"},
    {"stiffness-update rule", "block_3d", "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1 1 0 /",
     "1 1 0 1e-06 5 0 3 0 0 0 0 0 0 0 0 1 1 1 0 /", "VARIABLE KRESL IS NOT WELL DEFINED.", "KRESL 0"},
    // The fracture energy of the softening cube shrunk 25 times: the unit
    // element is longer than 2 E Gf / f0^2 = 0.2 allows.
    {"law: an element too long for its fracture energy", "damage_softening_3d", "1 1 2 0 0 0.0025 0 0 0 0 0 0 0 0",
     "1 1 2 0 0 0.0001 0 0 0 0 0 0 0 0", ">>>> CHARACTERISTIC LENGTH OF THE ELEMENT BEYOND LIMIT",
     "ELEMENTO 1, PUNTO 1, MATERIAL 1"},
    // One iteration to a tolerance no plastic step meets at once.
    {"convergence", "plastic_bar_3d", "16 0.0625 0 1e-06 20 0 3 0 0 2 0 0 0 0 0 1 1 1 1 /",
     "16 0.0625 0 1e-12 1 0 3 0 0 2 0 0 0 0 0 1 1 1 1 /", ">>>>  DETENIDO en CONVER POR FALTA DE CONVERGENCIA", ""},
};

TEST(StopConsole, EveryKindOfStopEndsTheConsoleWithTheTextOfItsBlock) {
  for (const StopKind& k : kKinds) {
    SCOPED_TRACE(k.kind);
    const std::string data = replaced(example(k.example), k.from, k.to);
    ASSERT_FALSE(data.empty()) << k.from;
    test::TempDir dir;
    const RunResult run = run_case(dir.path().string(), "h.dts", data);
    EXPECT_EQ(run.status, 1);
    const std::string text = block_text(test::read_file(dir.file("h.mec.sal")));
    EXPECT_EQ(text, k.text);
    // The console's last line, the only one of its kind.
    ASSERT_FALSE(run.console.empty());
    ASSERT_EQ(run.console.back(), '\n');
    const std::size_t start = run.console.rfind('\n', run.console.size() - 2) + 1;
    const std::string last = run.console.substr(start, run.console.size() - 1 - start);
    EXPECT_EQ(last.substr(0, 7 + text.size()), "tavro: " + text) << last;
    const std::string rest = last.substr(std::min(last.size(), 7 + text.size()));
    if (*k.named != '\0') {
      EXPECT_EQ(rest.substr(0, 4), " -- ") << last;
      EXPECT_NE(rest.find(k.named), std::string::npos) << last;
    } else {
      EXPECT_EQ(rest, "") << last;
    }
    EXPECT_EQ(run.console.find("tavro: "), start) << "one console line";
  }
}

}  // namespace
}  // namespace tavro::cases
