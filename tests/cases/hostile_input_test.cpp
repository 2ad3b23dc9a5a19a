// Data files a hostile or careless user could write: counts far beyond what
// the model holds, items outside the tables they index, values that would
// overflow. Each stops at once with its card's diagnostic in the listing and
// exit status 1, before anything is sized from the count.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "case_results.h"
#include "core/fixed.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

std::string example(const std::string& name, const std::string& extension = ".dts") {
  return test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/" + name + extension);
}

// `data` with its line `line` (1-based) replaced by `text`.
std::string with_line(const std::string& data, int line, const std::string& text) {
  std::size_t begin = 0;
  for (int l = 1; l < line; ++l) begin = data.find('\n', begin) + 1;
  const std::size_t end = data.find('\n', begin);
  return data.substr(0, begin) + text + data.substr(end);
}

// The number of the first line equal to `text`, counted from line `from`.
int line_of(const std::string& data, const std::string& text, int from = 1) {
  std::size_t begin = 0;
  for (int l = 1; begin < data.size(); ++l) {
    const std::size_t end = data.find('\n', begin);
    if (l >= from && data.compare(begin, end - begin, text) == 0) return l;
    begin = end + 1;
  }
  return 0;
}

struct HostileCase {
  const char* name;
  const char* example;
  const char* anchor;  // the line the count stands on, or the one before it
  int offset;          // lines from the anchor to the count
  const char* count;   // the count card written instead
  const char* diagnostic;
  const char* file = ".dts";  // the file of the count: the data file or its sections
  // The detail line naming the item and its range, if any; it ends with the
  // file's unit and the line of the card written.
  const char* detail = nullptr;
};

const char* const kHuge = "2147483647";
// 9.99e307 against the largest magnitude a card takes.
#define kBeyond "    0.999000000000000+308 FUERA DE -1E+50..1E+50"
const char* const kFirstElement = "1 1 0 1.0 6 1 8 2 1 1 2 5 4 10 11 14 13 0 0 0";
const char* const kFirstProperties = "1000 0.25 1 0 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
const char* const kIncrementCard = "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1 1 0 /";
const HostileCase kCases[] = {
    {"fixity count (3D)", "block_3d", "9 0", 0, "2147483647 0",
     "*** DIAG. DE INPU2, NUMERO DE RESTRICCIONES > NPOIN*MDOFN", ".dts", "FIXITY COUNT CARD"},
    {"thermal restraint count (3D)", "block_3d", "9 1 0 0 0", 1, kHuge,
     " *** DIAGNOSTIGO DE CHECKT, ERROR 21      ASOCIADO CON EL NUMERO    1"},
    {"convection face count (3D)", "block_3d", "9 1 0 0 0", 2, kHuge,
     "*** DIAG. DE INPU2T, MAXIMO NUMERO DE RESTR. CONV/RAD SUPERADO", ".dts", "CONVECTION FACE COUNT"},
    {"nodes in the head", "block_3d", "45 16 1 1 1 1 10 0 4 0 0 1 0 0", 0,
     "2147483647 16 1 1 1 1 10 0 4 0 0 1 0 0",
     "*** DIAG. DE INPUT, MAS PUNTOS Y ELEMENTOS QUE TARJETAS", ".dts", "SIZE CARD"},
    {"elements in the head", "block_3d", "45 16 1 1 1 1 10 0 4 0 0 1 0 0", 0,
     "45 2147483647 1 1 1 1 10 0 4 0 0 1 0 0",
     "*** DIAG. DE INPUT, MAS PUNTOS Y ELEMENTOS QUE TARJETAS", ".dts", "SIZE CARD"},
    {"layers in the head", "block_3d", "45 16 1 1 1 1 10 0 4 0 0 1 0 0", 0,
     "45 16 1 2147483647 1 1 10 0 4 0 0 1 0 0",
     "*** DIAG. DE INPUT, MAS CAPAS (MCOMP) QUE TARJETAS", ".dts", "SIZE CARD"},
    {"fixity count (2D)", "cantilever_2d", "5 0", 0, "2147483647 0",
     "*** DIAG. DE INPU2, NUMERO DE RESTRICCIONES > NPOIN*MDOFN", ".dts", "FIXITY COUNT CARD"},
    {"convection face count (2D)", "cantilever_2d", "65 11 0 0", 2, kHuge,
     "*** DIAG. DE INPU2T, MAXIMO NUMERO DE RESTR. CONV/RAD SUPERADO", ".dts", "CONVECTION FACE COUNT"},
    // No bound in the model: the free-code cards are read as they come and
    // the end of the file ends the run.
    {"free-code count", "block_3d", "9 0", 0, "9 2147483647",
     "*** ERROR DE LECTURA: FREE CODE CARD"},
    // The beam family: its head, its sections file and its load cards.
    {"beam nodes in the head", "beam_sections", "3 2 2 1 1 0 10 0 0", 0,
     "2147483647 2 2 1 1 0 10 0 0", "*** DIAG. DE INPUT, MAS PUNTOS Y ELEMENTOS QUE TARJETAS", ".dts", "SIZE CARD"},
    {"beam elements in the head", "beam_sections", "3 2 2 1 1 0 10 0 0", 0,
     "3 2147483647 2 1 1 0 10 0 0", "*** DIAG. DE INPUT, MAS PUNTOS Y ELEMENTOS QUE TARJETAS", ".dts", "SIZE CARD"},
    {"beam materials in the head", "beam_sections", "3 2 2 1 1 0 10 0 0", 0,
     "3 2 2 2147483647 1 0 10 0 0", "*** DIAG. DE INPUT, MAS PUNTOS Y ELEMENTOS QUE TARJETAS", ".dts", "SIZE CARD"},
    {"sections", "beam_sections", "2 8 15 0 0", 0, "2147483647 8 15 0 0",
     "*** DIAG. DE INPUT, MAS SECCIONES QUE TARJETAS", ".sec", "SECCIONES: CABECERA"},
    {"cells of a section", "beam_sections", "2 8 15 0 0", 0, "2 2147483647 15 0 0",
     "*** DIAG. DE INPUT, MAS CUADRILATEROS (MTRAP) QUE TARJETAS", ".sec", "SECCIONES: CABECERA"},
    {"vertices of a section", "beam_sections", "2 8 15 0 0", 0, "2 8 2147483647 0 0",
     "*** DIAG. DE INPUT, MAS VERTICES (NVERM) QUE TARJETAS", ".sec", "SECCIONES: CABECERA"},
    {"beam fixity count", "beam_sections", "END OF LOADS", 1, "2147483647 0",
     "*** DIAG. DE INPU2, NUMERO DE RESTRICCIONES > NPOIN*MDOFN", ".dts", "FIXITY COUNT CARD"},
    // No bound in the model: the loaded sides are read as they come.
    {"beam loaded sides", "beam_sections", "0 1 0 1 0 0 0", 0, "0 1 0 0 1 0 0\n2147483647",
     "*** ERROR DE LECTURA: CARGA DISTRIBUIDA"},
    // A loaded side or face node of the least int (no absolute value).
    {"least int face node", "block_3d", "37 38 41 40", 0, "37 -2147483648 41 40",
     "*** ERROR DE LECTURA: LADO CARGADO", ".dts", "NODO -2147483648 FUERA DE 1..45"},
    {"least int side node (2D)", "thick_cylinder_2d", "27 18 1", 0, "27 -2147483648 1",
     "*** ERROR DE LECTURA: LADO CARGADO", ".dts", "NODO -2147483648 FUERA DE 1..43"},
    // Items that index the model's tables, checked at their cards: the card,
    // the item and its range are named.
    {"layers above MCOMP", "block_3d", "P 1.0 0 0 0", -1, "1 5",
     "*** ERROR DE LECTURA: COMPUESTO: NUMERO Y CAPAS", ".dts", "CAPAS (MCOMP) 5 FUERA DE 0..1"},
    {"composite number (NULAY)", "block_3d", "P 1.0 0 0 0", -1, "7 1",
     "*** ERROR DE LECTURA: COMPUESTO: NUMERO Y CAPAS", ".dts", "COMPUESTO 7 FUERA DE 1..1"},
    {"component count (LCPRO)", "block_3d", "P 1.0 0 0 0", 1, "9 1 1.0",
     "*** ERROR DE LECTURA: COMPUESTO: COMPONENTES", ".dts", "COMPONENTES 9 FUERA DE 0..3"},
    {"component material", "block_3d", "P 1.0 0 0 0", 1, "1 9 1.0",
     "*** ERROR DE LECTURA: COMPUESTO: COMPONENTES", ".dts", "MATERIAL 9 FUERA DE 1..1"},
    {"element material", "block_3d", kFirstElement, 0, "1 9 0 1.0 6 1 8 2 1 1 2 5 4 10 11 14 13 0 0 0",
     "*** ERROR DE LECTURA: TARJETA DE ELEMENTO", ".dts", "MATERIAL 9 FUERA DE 1..1"},
    {"construction step above NFASE", "block_3d", kFirstElement, 0,
     "1 1 0 1.0 6 9 8 2 1 1 2 5 4 10 11 14 13 0 0 0", "*** ERROR DE LECTURA: TARJETA DE ELEMENTO", ".dts",
     "FASE (NFASE) 9 FUERA DE 1..1"},
    {"least int node count", "block_3d", kFirstElement, 0,
     "1 1 0 1.0 6 1 -2147483648 2 1 1 2 5 4 10 11 14 13 0 0 0", "*** ERROR DE LECTURA: TARJETA DE ELEMENTO",
     ".dts", "NNODE -2147483648 FUERA DE 0..8"},
    {"yield criterion (YIELDC)", "block_3d", "1 1 0 1 1 1", 0, "9 1 0 1 1 1",
     "*** ERROR DE LECTURA: MATERIAL: CODIGOS", ".dts", "NCRIT (YIELDC) 9 FUERA DE 1..8"},
    {"law code", "block_3d", "1 1 0 1 1 1", 0, "1 1 99 1 1 1", "*** ERROR DE LECTURA: MATERIAL: CODIGOS",
     ".dts", "NTINT (INTEC) 99 FUERA DE 0..19"},
    {"flow type (FLUGC)", "block_3d", "1 1 0 1 1 1", 0, "1 1 0 3 1 1",
     "*** ERROR DE LECTURA: MATERIAL: CODIGOS", ".dts", "NFLUG (FLUGC) 3 FUERA DE 1..2"},
    {"constitutive matrix (NMATX)", "block_3d", "1 1 0 1 1 1", 0, "1 1 0 1 1 7",
     "*** ERROR DE LECTURA: MATERIAL: CODIGOS", ".dts", "NMATX (MATXC) 7 FUERA DE 1..3"},
    {"hardening curve (CURVC)", "block_3d", kFirstProperties, 0,
     "1000 0.25 1 0 0 0 1.0e6 9 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
     "*** ERROR DE LECTURA: MATERIAL: PROPIEDADES", ".dts", "CURVA DE ENDURECIMIENTO (CURVC) 9 FUERA DE 1..4"},
    {"friction switch (FLUGC)", "block_3d", kFirstProperties, 0,
     "1000 0.25 1 0 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 5 0 0 0 0 0 0 0 0",
     "*** ERROR DE LECTURA: MATERIAL: PROPIEDADES", ".dts", "FRICCION INTERNA + 1 (FLUGC) 6 FUERA DE 1..2"},
    {"activated step (ACTFA)", "block_3d", "TENSION ON THE TOP FACE", 1, "1 7",
     "*** ERROR DE LECTURA: ACTIVACION DE FASES", ".dts", "FASE (NFASE) 7 FUERA DE 0..1"},
    {"activated steps above NFASE", "block_3d", "TENSION ON THE TOP FACE", 1, "5 1 1 1 1 1",
     "*** ERROR DE LECTURA: ACTIVACION DE FASES", ".dts", "FASES (NFASE) 5 FUERA DE 0..1"},
    {"load switch (TASK)", "block_3d", "TENSION ON THE TOP FACE", 2, "0 1 3 0 1 0 0 0 0 0 0",
     "*** ERROR DE LECTURA: TARJETA DE CONTROL DE CARGA", ".dts", "IPLOD (TASK) 3 FUERA DE 0..1"},
    // GiD switches whose sum overflows an int.
    {"GiD export switch", "block_3d", kIncrementCard, 0,
     "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 2147483647 1 1 0 /", "*** ERROR DE LECTURA: INCREMENT CARD", ".dts",
     "IPOST3D 2147483647 FUERA DE 0..2"},
    {"GiD variable flags", "block_3d", kIncrementCard, 0,
     "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1 1 0 2147483647 2147483647 /",
     "*** ERROR DE LECTURA: INCREMENT CARD", ".dts", "IIFLAG 2147483647 FUERA DE 0..1"},
    // Values that would overflow in the first products of the analysis.
    {"huge coordinate", "block_3d", "1 0 0 0", 0, "1 9.99e307 0 0",
     "*** ERROR DE LECTURA: TARJETA DE COORDENADAS", ".dts", "COORDENADA" kBeyond},
    {"huge modulus", "block_3d", kFirstProperties, 0,
     "9.99e307 0.25 1 0 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
     "*** ERROR DE LECTURA: MATERIAL: PROPIEDADES", ".dts", "PROPIEDAD 1:" kBeyond},
    {"huge face load", "block_3d", "0 0 10 0 0 10 0 0 10 0 0 10", 0, "0 0 9.99e307 0 0 10 0 0 10 0 0 10",
     "*** ERROR DE LECTURA: LADO CARGADO", ".dts", "CARGA" kBeyond},
    {"huge prescribed value", "block_3d", "1 111 0 0 0", 0, "1 111 9.99e307 0 0",
     "*** ERROR DE LECTURA: FIXITY CARD", ".dts", "VALOR PRESCRITO" kBeyond},
    {"huge layer fraction", "block_3d", "P 1.0 0 0 0", 0, "P 9.99e307 0 0 0",
     "*** ERROR DE LECTURA: COMPUESTO: CAPA", ".dts", "FRACCION" kBeyond},
    {"huge component fraction", "block_3d", "P 1.0 0 0 0", 1, "1 1 9.99e307",
     "*** ERROR DE LECTURA: COMPUESTO: COMPONENTES", ".dts", "FRACCION" kBeyond},
    {"huge load-factor increment", "block_3d", kIncrementCard, 0,
     "1 9.99e307 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1 1 0 /", "*** ERROR DE LECTURA: INCREMENT CARD", ".dts",
     "DFACT" kBeyond},
    {"huge beam coordinate", "beam_sections", "2 1.0 0.0 0.0", 0, "2 9.99e307 0.0 0.0",
     "*** ERROR DE LECTURA: TARJETA DE COORDENADAS", ".dts", "COORDENADA" kBeyond},
    {"huge beam gravity", "beam_sections", "0.0 0.0 0.0 10.0", 0, "0.0 0.0 0.0 9.99e307",
     "*** ERROR DE LECTURA: GRAVEDAD", ".dts", "VALOR" kBeyond},
    {"beam load switch (TYLO)", "beam_sections", "0 1 0 1 0 0 0", 0, "0 1 0 1 0 7 0",
     "*** ERROR DE LECTURA: TARJETA DE CONTROL DE CARGA", ".dts", "IDINA (TYLO) 7 FUERA DE 0..1"},
    // The 2D composites.
    {"2D composite number (TYCOM)", "cantilever_2d", "1 P 1", 0, "7 P 1",
     "*** ERROR DE LECTURA: COMPUESTO: CABECERA", ".dts", "COMPUESTO 7 FUERA DE 1..1"},
    {"2D component count (NUCOM)", "cantilever_2d", "1 P 1", 0, "1 P 9",
     "*** ERROR DE LECTURA: COMPUESTO: CABECERA", ".dts", "COMPONENTES 9 FUERA DE 0..1"},
    {"2D component material", "cantilever_2d", "1 P 1", 1, "9 1.0",
     "*** ERROR DE LECTURA: COMPUESTO: COMPONENTES", ".dts", "MATERIAL 9 FUERA DE 1..1"},
    {"2D SP layers above MCOMP", "sp_strip_2d", "1 SP 1", 0, "1 SP 5",
     "*** ERROR DE LECTURA: COMPUESTO: CABECERA", ".dts", "CAPAS (MCOMP) 5 FUERA DE 0..1"},
    // A node beyond the mesh on a load card, a law code beyond its table and
    // a value beyond the largest magnitude, in every family.
    {"2D side node beyond NPOIN", "cantilever_2d", "21 32 53", 0, "21 99 53", "*** ERROR DE LECTURA: LADO CARGADO",
     ".dts", "NODO 99 FUERA DE 1..85"},
    {"2D law code", "cantilever_2d", "1 1 0 1 1 1", 0, "1 1 99 1 1 1", "*** ERROR DE LECTURA: MATERIAL: CODIGOS",
     ".dts", "NTINT (INTEC) 99 FUERA DE 0..49"},
    {"huge 2D side load", "cantilever_2d", "0 0 0 -1.125 0 -1.5", 0, "0 0 0 9.99e307 0 -1.5",
     "*** ERROR DE LECTURA: LADO CARGADO", ".dts", "CARGA" kBeyond},
    {"3D face node beyond NPOIN", "block_3d", "37 38 41 40", 0, "37 99 41 40", "*** ERROR DE LECTURA: LADO CARGADO",
     ".dts", "NODO 99 FUERA DE 1..45"},
    {"shell point-load node beyond NPOIN", "plate_shell", "0 1 1 0 0 1 0 1 0 0 0 20.0", 1, "99",
     "*** ERROR DE LECTURA: CARGA PUNTUAL", ".dts", "NODO 99 FUERA DE 1..81"},
    {"shell loaded element beyond NELEM", "plate_shell", "128", 1, "999 0 0", "*** ERROR DE LECTURA: ELEMENTO CARGADO",
     ".dts", "ELEMENTO 999 FUERA DE 1..128"},
    {"shell yield criterion (YIELDC)", "plate_shell", "1 1 0 1 1 1", 0, "9 1 0 1 1 1",
     "*** ERROR DE LECTURA: MATERIAL: CODIGOS", ".dts", "NCRIT (YIELDC) 9 FUERA DE 1..6"},
    {"huge shell face load", "plate_shell", "128", 2, "0 0 9.99e307",
     "*** ERROR DE LECTURA: ELEMENTO CARGADO: VALORES", ".dts", "CARGA" kBeyond},
    {"beam point-load node beyond NPOIN", "beam_cantilever", "0 1 1 0 0 0 0", 1, "9",
     "*** ERROR DE LECTURA: CARGA PUNTUAL", ".dts", "NODO 9 FUERA DE 1..5"},
    {"beam composite material", "beam_sections", "1 1 1", 0, "1 1 7",
     "*** ERROR DE LECTURA: TARJETA DE MATERIAL COMPUESTO", ".dts", "MATERIAL 7 FUERA DE 1..1"},
    {"huge beam point load", "beam_cantilever", "0.0 0.0 -1.0 0.0 0.0 0.0", 0, "0.0 0.0 9.99e307 0.0 0.0 0.0",
     "*** ERROR DE LECTURA: CARGA PUNTUAL", ".dts", "CARGA" kBeyond},
    {"beam node given twice", "beam_sections", "2 1.0 0.0 0.0", 0, "1 1.0 0.0 0.0",
     "*** ERROR DE LECTURA: TARJETA DE COORDENADAS", ".dts", "NODO 1 REPETIDO"},
    // The sections file names its own unit.
    {"section cell vertex beyond NVERM", "beam_sections", "1 1 2 5 4 1", 0, "1 1 2 5 99 1",
     "*** ERROR DE LECTURA: SECCIONES: CUADRILATERO", ".sec", "VERTICE 99 FUERA DE 1..15"},
};

TEST(HostileInput, AnItemBeyondTheModelStopsWithItsCardsDiagnostic) {
  for (const HostileCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string data = example(c.example), sections = example(c.example, ".sec");
    std::string& edited = std::string(c.file) == ".sec" ? sections : data;
    const int line = line_of(edited, c.anchor);
    ASSERT_GT(line, 0);
    edited = with_line(edited, line + c.offset, c.count);
    test::TempDir dir;
    if (!sections.empty()) test::write_file(dir.file("h.sec"), sections);
    const RunResult run = run_case(dir.path().string(), "h.dts", data);
    EXPECT_EQ(run.status, 1);
    const std::string listing = test::read_file(dir.file("h.mec.sal"));
    EXPECT_NE(listing.find(c.diagnostic), std::string::npos);
    if (c.detail) {
      const int unit = std::string(c.file) == ".sec" ? 10 : 1;
      const std::string named = std::string(" --> ") + c.detail + " (UNIDAD " + std::to_string(unit) +
                                ") EN LA LINEA " + std::to_string(line + c.offset) + "\n";
      EXPECT_NE(listing.find(named), std::string::npos) << named << listing.substr(listing.size() > 1500 ? listing.size() - 1500 : 0);
      EXPECT_NE(listing.find("AN ERROR HAS BEEN DETECTED :"), std::string::npos);
    }
    EXPECT_EQ(listing.find("ALLOCATION TOO LARGE"), std::string::npos);
    EXPECT_EQ(listing.find("SUBSCRIPT OUT OF RANGE"), std::string::npos);
    EXPECT_EQ(listing.find("FLOATING-POINT EXCEPTION"), std::string::npos);
  }
}

// The thermal restraint count of the 2D family reads no cards: a huge one
// is harmless there and the run ends normally.
TEST(HostileInput, A2DThermalRestraintCountSizesNothing) {
  const std::string data = example("cantilever_2d");
  const int line = line_of(data, "65 11 0 0");
  ASSERT_GT(line, 0);
  test::TempDir dir;
  EXPECT_EQ(run_case(dir.path().string(), "h.dts", with_line(data, line + 1, kHuge)).status, 0);
}

// A data file named through a long absolute path (the whole name counts,
// however long) gives the same results as through a short relative one.
TEST(HostileInput, ALongAbsolutePathGivesTheSameResults) {
  const std::string data = example("block_3d");
  test::TempDir dir;
  ASSERT_EQ(run_case(dir.path().string(), "b.dts", data).status, 0);
  std::filesystem::path deep = dir.path();
  while (deep.string().size() < 120) deep /= "a-rather-long-folder-name";
  std::filesystem::create_directories(deep);
  const std::string name = (deep / "b.dts").string();
  ASSERT_GE(name.size(), 120u);
  test::write_file(name, data);
  EXPECT_EQ(test::run_tavro(dir.path().string(), name), 0);
  const std::string results = test::read_file(dir.file("b.post.res"));
  EXPECT_FALSE(results.empty());
  EXPECT_EQ(test::read_file((deep / "b.post.res").string()), results);
  EXPECT_EQ(test::read_file((deep / "b.post.msh").string()), test::read_file(dir.file("b.post.msh")));
}

// Increment cards that ask for more increments than the interval's NINCL,
// or an interval longer than the head's NINCM, stop at the increment that
// passes the limit with the interval and both counts named; the increments
// before it are in the listing and the results.
TEST(HostileInput, IncrementsBeyondTheLimitsStopTheRun) {
  struct Case {
    const char* example;
    const char* head;      // the size card and its edited form
    const char* head_edit;
    const char* control;   // the interval's control card and its edited form
    const char* control_edit;
    const char* card;      // the increment card and its edited form
    const char* card_edit;
    const char* diagnostic;
    const char* counts;
    std::size_t written;   // increments with results
  };
  const Case cases[] = {
      {"block_3d", "45 16 1 1 1 1 10 0 4 0 0 1 0 0", "45 16 1 1 1 1 10 0 4 0 0 1 0 0",
       "0 1 0 0 1 0 0 0 0 0 0", "0 1 0 0 1 0 0 0 0 0 0", "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1 1 0 /",
       "3 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1 1 0 /",
       " >>>> INTERVALO    1: TARJETAS CON MAS INCREMENTOS QUE NINCL", "0.3000E+01     0.1000E+01", 1},
      {"block_3d", "45 16 1 1 1 1 10 0 4 0 0 1 0 0", "45 16 1 1 1 1 2 0 4 0 0 1 0 0",
       "0 1 0 0 1 0 0 0 0 0 0", "0 3 0 0 1 0 0 0 0 0 0", "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1 1 0 /",
       "3 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1 1 0 /",
       " >>>> INTERVALO    1: MAS INCREMENTOS QUE NINCM", "0.3000E+01     0.2000E+01", 2},
      {"cantilever_2d", "85 20 1 1 1 1 10 0 4 0 0 1 0 0", "85 20 1 1 1 1 10 0 4 0 0 1 0 0",
       "0 1 0 0 1 0 0 0 0 0", "0 1 0 0 1 0 0 0 0 0", "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 4 /",
       "2 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 4 /",
       " >>>> INTERVALO    1: TARJETAS CON MAS INCREMENTOS QUE NINCL", "0.2000E+01     0.1000E+01", 1},
      {"cantilever_2d", "85 20 1 1 1 1 10 0 4 0 0 1 0 0", "85 20 1 1 1 1 1 0 4 0 0 1 0 0",
       "0 1 0 0 1 0 0 0 0 0", "0 2 0 0 1 0 0 0 0 0", "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 4 /",
       "2 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 4 /",
       " >>>> INTERVALO    1: MAS INCREMENTOS QUE NINCM", "0.2000E+01     0.1000E+01", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.example) + c.diagnostic);
    std::string data = example(c.example);
    for (auto [from, to] : {std::pair{c.head, c.head_edit}, {c.control, c.control_edit}, {c.card, c.card_edit}}) {
      const int line = line_of(data, from);
      ASSERT_GT(line, 0) << from;
      data = with_line(data, line, to);
    }
    test::TempDir dir;
    const RunResult run = run_case(dir.path().string(), "h.dts", data);
    EXPECT_EQ(run.status, 1);
    const std::string listing = test::read_file(dir.file("h.mec.sal"));
    const std::size_t at = listing.find(c.diagnostic);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(listing.find(c.counts, at), std::string::npos) << listing.substr(at);
    const auto results = read_gid_results(dir.file("h.post.res"));
    EXPECT_EQ(blocks_named(results, "DISPLACEMENTS").size(), c.written);
  }
}

}  // namespace
}  // namespace tavro::cases

// ---------------------------------------------------------------------------
// The reading road: where the data file ends, a card of one kind met by a
// line of another, the type word, editors' tabs and lines without end. Each
// row edits an example and is checked for exit status 1, the error block,
// its message and the card, value or line it names.
namespace tavro::cases {
namespace {

enum class Edit { Replace, Delete, DeleteNext, CutTo };

struct ReadingRow {
  const char* name;
  const char* example;
  const char* anchor;  // the line edited (its first occurrence)
  Edit edit;
  const char* text;     // the line written (CutTo: the file ends with it)
  int named_offset;     // "%L" in `detail`: the anchor's line plus this
  const char* message;  // the error block's message
  const char* detail;   // the line before the block (" --> " and this), or its two numbers
  const char* also_anchor = nullptr;  // a line replaced first, if any
  const char* also_text = nullptr;
};

// `data` with the row's edit made.
std::string edited(const std::string& data, const ReadingRow& r, int line) {
  if (r.edit == Edit::DeleteNext) ++line;
  std::size_t begin = 0;
  for (int l = 1; l < line; ++l) begin = data.find('\n', begin) + 1;
  const std::size_t end = data.find('\n', begin);
  const std::string before = data.substr(0, begin), after = data.substr(end + 1);
  switch (r.edit) {
    case Edit::Replace: return before + r.text + "\n" + after;
    case Edit::Delete:
    case Edit::DeleteNext: return before + after;
    case Edit::CutTo: break;
  }
  return before + r.text;
}

// The message of an error block as it stands there: 64 columns.
std::string block_text(const char* message) {
  std::string s(message);
  s.resize(64, ' ');
  return s;
}

std::string with_line_number(std::string text, int line) {
  const std::size_t at = text.find("%L");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(line));
  return text;
}

const char* const kCube3DCard = "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1 1 0 /";
const char* const kCantileverCard = "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 4 /";
const char* const kPlateCard = "1 1.0 0 1e-6 5 1 1 0 0 1 0 0 0 0 0 1 0 0 0 /";
const char* const kBeamCard = "1 1.0 1.0 1.0E-8 10 0 3 0 0 2 0 0 0 0 0";
const char* const kIncrementCardText = "*** ERROR DE LECTURA: INCREMENT CARD";
const char* const kEndOfData = "FIN DEL ARCHIVO DE DATOS (UNIDAD 1) TRAS LA LINEA %L: FALTA ";
#define kClosingModel "SE ESPERABA END OF MODEL, SE LEYO \"CURV,    0\" (UNIDAD 1) EN LA LINEA %L"

const ReadingRow kReadingRows[] = {
    // An increment card cut by the end of the file: its first item missing.
    {"3D card cut after KRESL", "block_3d", kCube3DCard, Edit::CutTo, "10 0.1 0 0.01 40 0 3 0 0 2", 0,
     kIncrementCardText, "FIN DEL ARCHIVO DE DATOS (UNIDAD 1) TRAS LA LINEA %L: FALTA KARCL (VALOR 11)"},
    {"3D card cut in its GiD switches", "block_3d", kCube3DCard, Edit::CutTo,
     "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1\n", 0, kIncrementCardText,
     "FIN DEL ARCHIVO DE DATOS (UNIDAD 1) TRAS LA LINEA %L: FALTA IPOST3D(3) (VALOR 18)"},
    {"2D card cut before IFEMV", "cantilever_2d", kCantileverCard, Edit::CutTo,
     "1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0\n", 0, kIncrementCardText,
     "FIN DEL ARCHIVO DE DATOS (UNIDAD 1) TRAS LA LINEA %L: FALTA IFEMV (VALOR 15)"},
    {"shell card cut before its GiD switches", "plate_shell", kPlateCard, Edit::CutTo,
     "1 1.0 0 1e-6 5 1 1 0 0 1 0 0 0 0 0\n", 0, kIncrementCardText,
     "FIN DEL ARCHIVO DE DATOS (UNIDAD 1) TRAS LA LINEA %L: FALTA IPOST3D(1) (VALOR 16)"},
    {"beam card cut after DTIME", "beam_cantilever", kBeamCard, Edit::CutTo, "1 1.0 1.0\n", 0,
     kIncrementCardText, "FIN DEL ARCHIVO DE DATOS (UNIDAD 1) TRAS LA LINEA %L: FALTA TOLER (VALOR 4)"},
    // Data that end before the interval's NINCL increments: the interval,
    // the increments made and NINCL named, also as the block's numbers.
    {"3D data ending after 1 of 3 increments", "block_3d", "0 1 0 0 1 0 0 0 0 0 0", Edit::Replace,
     "0 3 0 0 1 0 0 0 0 0 0", 0, " >>>> INTERVALO    1: FIN DE DATOS TRAS 1 DE 3 INCREMENTOS",
     "0.1000E+01     0.3000E+01"},
    {"2D data ending after 1 of 4 increments", "cantilever_2d", "0 1 0 0 1 0 0 0 0 0", Edit::Replace,
     "0 4 0 0 1 0 0 0 0 0", 0, " >>>> INTERVALO    1: FIN DE DATOS TRAS 1 DE 4 INCREMENTOS",
     "0.1000E+01     0.4000E+01"},
    {"shell data ending after 1 of 2 increments", "plate_shell", "0 1 1 0 0 1 0 1 0 0 0 20.0", Edit::Replace,
     "0 2 1 0 0 1 0 1 0 0 0 20.0", 0, " >>>> INTERVALO    1: FIN DE DATOS TRAS 1 DE 2 INCREMENTOS",
     "0.1000E+01     0.2000E+01"},
    {"beam data ending after 1 of 3 increments", "beam_cantilever", "0 1 1 0 0 0 0", Edit::Replace,
     "0 3 1 0 0 0 0", 0, " >>>> INTERVALO    1: FIN DE DATOS TRAS 1 DE 3 INCREMENTOS",
     "0.1000E+01     0.3000E+01", "5 4 1 1 1 0 2 0 0", "5 4 1 1 3 0 2 0 0"},
    // A card of one kind met by a line of another: the card due, the line
    // read and its number.
    {"missing END OF MODEL (3D)", "block_3d", "END", Edit::Delete, "", 0,
     "*** ERROR DE LECTURA: TARJETA DE CIERRE DEL MODELO", kClosingModel},
    {"missing END OF MODEL (2D)", "cantilever_2d", "END", Edit::Delete, "", 0,
     "*** ERROR DE LECTURA: TARJETA DE CIERRE DEL MODELO", kClosingModel},
    {"missing END OF MODEL (beam)", "beam_cantilever", "END OF MODEL", Edit::Delete, "", 0,
     "*** ERROR DE LECTURA: TARJETA DE CIERRE DEL MODELO", kClosingModel},
    {"missing END OF LOADS (3D)", "block_3d", "END OF LOADS", Edit::Delete, "", 0,
     "*** ERROR DE LECTURA: LINEA DE CIERRE DE CARGAS",
     "SE ESPERABA END OF LOADS, SE LEYO \"9 0\" (UNIDAD 1) EN LA LINEA %L"},
    {"missing END OF LOADS (beam)", "beam_cantilever", "END OF LOADS", Edit::Delete, "", 0,
     "*** ERROR DE LECTURA: LINEA DE CIERRE DE CARGAS",
     "SE ESPERABA END OF LOADS, SE LEYO \"1 0\" (UNIDAD 1) EN LA LINEA %L"},
    // The size card counts one element card more than the file holds: the
    // composite card stands where the last element card belongs.
    {"one element card too many", "cantilever_2d", "85 20 1 1 1 1 10 0 4 0 0 1 0 0", Edit::Replace,
     "85 21 1 1 1 1 10 0 4 0 0 1 0 0", 21, "*** ERROR DE LECTURA: TARJETA DE ELEMENTO",
     "VALOR \"P\" NO ES ENTERO (UNIDAD 1) EN LA LINEA %L: \"1 P 1\" (SE ESPERABA TARJETA DE ELEMENTO)"},
    {"a title where the interval count belongs", "block_3d", "CURV,    0", Edit::DeleteNext, "", 1,
     "*** ERROR DE LECTURA: NUMERO DE INTERVALOS DE CARGA",
     "VALOR \"TENSION\" NO ES ENTERO (UNIDAD 1) EN LA LINEA %L: \"TENSION ON THE TOP FACE\" (SE ESPERABA "
     "NUMERO DE INTERVALOS DE CARGA)"},
    // Values checked at the card just read name its line: a weighted step
    // beyond NFASE (the third line of the edit), a negative time step.
    {"self-weight step beyond NFASE", "block_3d", "0 1 0 0 1 0 0 0 0 0 0", Edit::Replace,
     "0 1 0 1 1 0 0 0 0 0 0\n0 0 0 10\n1 5", 2, "*** ERROR DE LECTURA: FASES CON PESO PROPIO",
     "FASE (NFASE) 5 FUERA DE 1..1 (UNIDAD 1) EN LA LINEA %L"},
    {"negative DTIME (3D)", "block_3d", kCube3DCard, Edit::Replace, "1 1 -1 1e-06 5 0 3 0 0 1 0 0 0 0 0 1 1 1 0 /",
     0, " >>>> INCREMENTO DE TIEMPO NEGATIVO (DTIME<0)", "INCREMENT CARD (UNIDAD 1) EN LA LINEA %L"},
    // What an editor adds: a tab in a record read by columns, a line
    // without end.
    {"tab in the curve card", "block_3d", "CURV,    0", Edit::Replace, "CURV,\t0", 0, "*** ERROR DE LECTURA: CURV",
     "TABULADOR EN LA LINEA %L (UNIDAD 1): EL REGISTRO SE LEE POR COLUMNAS, ESCRIBA BLANCOS"},
};

TEST(HostileInput, ReadingMistakesStopNamingTheCardAndTheLine) {
  for (const ReadingRow& r : kReadingRows) {
    SCOPED_TRACE(r.name);
    std::string data = example(r.example);
    if (r.also_anchor) {
      const int also = line_of(data, r.also_anchor);
      ASSERT_GT(also, 0);
      data = with_line(data, also, r.also_text);
    }
    const int line = line_of(data, r.anchor);
    ASSERT_GT(line, 0);
    test::TempDir dir;
    for (const char* side : {".sec", ".din"}) {
      const std::string companion = example(r.example, side);
      if (!companion.empty()) test::write_file(dir.file(std::string("h") + side), companion);
    }
    const RunResult run = run_case(dir.path().string(), "h.dts", edited(data, r, line));
    EXPECT_EQ(run.status, 1);
    const std::string listing = test::read_file(dir.file("h.mec.sal"));
    const std::size_t block = listing.find("AN ERROR HAS BEEN DETECTED :");
    ASSERT_NE(block, std::string::npos);
    const std::size_t message = listing.find(" -->      " + block_text(r.message), block);
    ASSERT_NE(message, std::string::npos) << listing.substr(block);
    const std::string detail = with_line_number(r.detail, line + r.named_offset);
    if (detail.find("E+0") != std::string::npos) {
      EXPECT_NE(listing.find(detail, message), std::string::npos) << listing.substr(message);
    } else {
      EXPECT_NE(listing.rfind(" --> " + detail + "\n", block), std::string::npos) << detail;
    }
  }
}

// A line beyond the limit of a line (1 MiB, far past any card) stops the
// card that meets it, naming its line, before it is read whole.
TEST(HostileInput, ALineWithoutEndStopsNamingItsLine) {
  const std::string data = with_line(example("block_3d"), 4, std::string((1 << 20) + 1, 'A'));
  test::TempDir dir;
  EXPECT_EQ(run_case(dir.path().string(), "h.dts", data).status, 1);
  const std::string listing = test::read_file(dir.file("h.mec.sal"));
  EXPECT_NE(listing.find(" --> LINEA 4 DE MAS DE 1048576 CARACTERES (UNIDAD 1)\n"), std::string::npos);
  EXPECT_NE(listing.find(" -->      " + block_text("*** ERROR DE LECTURA: PROBLEM TITLE")), std::string::npos);
}

// An unknown type word: the word read and the words known are named on the
// console and in the listing.
TEST(HostileInput, AnUnknownTypeWordIsNamedWithTheWordsKnown) {
  const std::string data = with_line(example("block_3d"), 1, "MEC-3D");
  test::TempDir dir;
  const RunResult run = run_case(dir.path().string(), "h.dts", data);
  EXPECT_EQ(run.status, 1);
  const std::string what =
      "--> TYPE WORD READ: \"MEC-3D\", KNOWN: VIGAS2D VIGAS3D SUBPROG MEC2D ACOP2D SHELL MEC3D ACOP3D";
  EXPECT_NE(run.console.find("tavro: UNKNOWN PROBLEM TYPE..........S:INPU1 -- " + what.substr(4) + "\n"),
            std::string::npos)
      << run.console;
  const std::string listing = test::read_file(dir.file("h.mec.sal"));
  EXPECT_NE(listing.find(" " + what + "\n"), std::string::npos);
  EXPECT_NE(listing.find("AN ERROR HAS BEEN DETECTED"), std::string::npos);
}

// A last card whose closing "/" was left out, all its items there, is read:
// the run gives the answers of the card with its "/". The file ending where
// the first card of the last interval belongs ends the run after the set-up.
TEST(HostileInput, ALastCardWithoutItsSlashIsRead) {
  for (auto [name, card] : {std::pair{"block_3d", kCube3DCard}, {"cantilever_2d", kCantileverCard}}) {
    SCOPED_TRACE(name);
    const std::string data = example(name);
    const int line = line_of(data, card);
    ASSERT_GT(line, 0);
    std::string open_card = card;
    open_card.resize(open_card.size() - 2);
    test::TempDir with_slash, without;
    ASSERT_EQ(run_case(with_slash.path().string(), "h.dts", data).status, 0);
    ASSERT_EQ(run_case(without.path().string(), "h.dts", with_line(data, line, open_card)).status, 0);
    const std::string results = test::read_file(with_slash.file("h.post.res"));
    EXPECT_FALSE(results.empty());
    EXPECT_EQ(test::read_file(without.file("h.post.res")), results);
  }
  const std::string data = example("block_3d");
  test::TempDir dir;
  const RunResult run =
      run_case(dir.path().string(), "h.dts", data.substr(0, data.find(kCube3DCard)));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(test::read_file(dir.file("h.mec.sal")).find("AN ERROR HAS BEEN DETECTED"), std::string::npos);
}

}  // namespace
}  // namespace tavro::cases

// ---------------------------------------------------------------------------
// Stops that name what to mend. Every stop of the program goes through its
// family's stop routine: exit status 1, the error block with its text, what
// the stop names (the element and its nodes, the material, the composite and
// layer, the value) on a listing line " --> " above the block, and the block's
// text with the same names on one console line.
namespace tavro::cases {
namespace {

struct StopEdit {
  const char* anchor;  // a line of the example
  int offset;          // lines from it to the line replaced
  const char* text;    // the replacement (lines may be added with "\n")
};

struct NamedStop {
  const char* name;
  const char* example;
  std::vector<StopEdit> edits;
  const char* text;   // the error block's text
  const char* named;  // what the stop names ("%L": the line of the last edit)
};

const char* const kStopProperties2D = "1000 0.25 1 0 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
const char* const kStopJacob3D = "PROGRAMA DETENIDO EN LA SUBROUTINA JACOB3D: AREA CERO O NEGATIVA";
const char* const kStopJacob2D = "PROGRAMA DETENIDO EN LA SUBROUTINA JACOB2D: AREA CERO O NEGATIVA";
const char* const kStopKresl = "VARIABLE KRESL IS NOT WELL DEFINED.";
const char* const kStopCheck1 = "  >>>> DETENIDO EN LA RUTINA CHECK1 ";
const char* const kStopTruss = "1 1 0 0.0 2 2 1 1  1 2";
const char* const kStopShellTable = "** SHELL MATERIAL WITH A TEMPERATURE TABLE: SHELLS READ NONE **";

const NamedStop kNamedStops[] = {
    // Layers: the shell's thickness, the volume fractions of the solids.
    {"shell layer of negative thickness", "plate_shell", {{"P 0.1 0 0 0", 0, "P -0.5 0 0 0"}},
     "** CAPA CON ESPESOR NULO O NEGATIVO **", "COMPUESTO 1, CAPA 1: ESPESOR -0.5000E+00 (UNIDAD 1) EN LA LINEA %L"},
    {"shell layer of zero thickness", "plate_shell", {{"P 0.1 0 0 0", 0, "P 0 0 0 0"}},
     "** CAPA CON ESPESOR NULO O NEGATIVO **", "COMPUESTO 1, CAPA 1: ESPESOR 0.0000E+00"},
    {"3D layer of zero fraction", "block_3d", {{"P 1.0 0 0 0", 0, "P 0 0 0 0"}},
     "** CAPA CON FRACCION DE VOLUMEN NULA O NEGATIVA **",
     "COMPUESTO 1, CAPA 1: FRACCION 0.0000E+00 (UNIDAD 1) EN LA LINEA %L"},
    {"3D layer fractions short of 1", "block_3d", {{"P 1.0 0 0 0", 0, "P 0.9 0 0 0"}},
     "** FRACCIONES DE LAS CAPAS QUE NO SUMAN 1 **", "COMPUESTO 1: SUMA 0.90000000E+00"},
    {"3D component fractions short of 1", "block_3d", {{"P 1.0 0 0 0", 1, "1 1 0.9"}},
     "** FRACCIONES DE LOS COMPONENTES QUE NO SUMAN 1 **",
     "COMPUESTO 1, CAPA 1: SUMA 0.90000000E+00 (UNIDAD 1) EN LA LINEA %L"},
    {"2D component fractions short of 1", "cantilever_2d", {{"1 P 1", 1, "1 0.9"}},
     "** FRACCIONES DE LOS COMPONENTES QUE NO SUMAN 1 **",
     "COMPUESTO 1, CAPA 1: SUMA 0.90000000E+00 (UNIDAD 1) EN LA LINEA %L"},
    {"2D serial-parallel components short of 1", "sp_strip_2d",
     {{"1.0 1 0.4 2 0.6 0 0 0 0 0", 0, "1.0 1 0.4 2 0.5 0 0 0 0 0"}},
     "** FRACCIONES DE LOS COMPONENTES QUE NO SUMAN 1 **",
     "COMPUESTO 1, CAPA 1: SUMA 0.90000000E+00 (UNIDAD 1) EN LA LINEA %L"},
    {"2D serial-parallel layer fractions short of 1", "sp_strip_2d",
     {{"1.0 1 0.4 2 0.6 0 0 0 0 0", 0, "0.5 1 0.4 2 0.6 0 0 0 0 0"}},
     "** FRACCIONES DE LAS CAPAS QUE NO SUMAN 1 **", "COMPUESTO 1: SUMA 0.50000000E+00"},
    {"2D negative plane-stress thickness", "cantilever_2d",
     {{kStopProperties2D, 0, "1000 0.25 -1 0 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}},
     "** MATERIAL CON ESPESOR NEGATIVO **", "MATERIAL 1: PROPIEDAD 3 = -0.1000E+01 (UNIDAD 1) EN LA LINEA %L"},
    // A shell reads no temperature tables: a point count other than 0 is
    // refused at its card (the count cards are the three before the close).
    {"shell modulus table count", "plate_shell", {{"END OF MODEL", -3, "2"}}, kStopShellTable,
     "MATERIAL 1: PROPIEDAD 65 = 0.2000E+01 (UNIDAD 1) EN LA LINEA %L"},
    {"shell Poisson table count", "plate_shell", {{"END OF MODEL", -2, "3"}}, kStopShellTable,
     "MATERIAL 1: PROPIEDAD 66 = 0.3000E+01 (UNIDAD 1) EN LA LINEA %L"},
    {"shell strength table count", "plate_shell", {{"END OF MODEL", -1, "2"}}, kStopShellTable,
     "MATERIAL 1: PROPIEDAD 67 = 0.2000E+01 (UNIDAD 1) EN LA LINEA %L"},
    {"zero modulus", "block_3d", {{kFirstProperties, 0, "0 0.25 1 0 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}},
     "** MATERIAL CON MODULO ELASTICO NULO O NEGATIVO  **", "MATERIAL 1: E 0.0000E+00"},
    // Elements: the Jacobian names the nodes and what they say.
    {"repeated nodes (JACOB3D)", "block_3d",
     {{"7 1 0 1.0 6 1 8 2 1 13 14 17 16 22 23 26 25 0 0 0", 0, "7 1 0 1.0 6 1 8 2 1 13 14 17 16 13 14 17 16 0 0 0"}},
     kStopJacob3D, "ELEMENTO 7: NODOS 13 14 17 16 13 14 17 16; REPETIDOS 13 14 17 16"},
    {"clockwise element (JACOB2D)", "cantilever_2d",
     {{"3 1 0 1.0 3 1 8 3 1 5 6 7 25 39 38 37 24", 0, "3 1 0 1.0 3 1 8 3 1 5 24 37 38 39 25 7 6"}}, kStopJacob2D,
     "ELEMENTO 3: NODOS 5 24 37 38 39 25 7 6; NODOS EN SENTIDO HORARIO"},
    {"shell element with a repeated node", "plate_shell",
     {{"1 1 0 0.0 7 1 3 1 4 1 2 11 1 0 -1", 0, "1 1 0 0.0 7 1 3 1 4 1 2 2 1 0 -1"}},
     "** DEGENERATE SHELL ELEMENT: ZERO AREA **", "ELEMENTO 1: NODOS 1 2 2; REPETIDOS O ALINEADOS"},
    // Element types the family has no routines for, refused at their card.
    {"2D element of type 2", "cantilever_2d",
     {{"1 1 0 1.0 3 1 8 3 1 1 2 3 23 35 34 33 22", 0, "1 1 0 1.0 2 1 8 3 1 1 2 3 23 35 34 33 22"}}, kStopCheck1,
     "ELEMENTO 1: TIPO 2; TIPOS QUE CORRE LA FAMILIA: 3 4 5 (UNIDAD 1) EN LA LINEA %L"},
    {"3D element of type 20", "block_3d", {{kFirstElement, 0, "1 1 0 1.0 20 1 8 2 1 1 2 5 4 10 11 14 13 0 0 0"}},
     kStopCheck1, "ELEMENTO 1: TIPO 20; TIPOS QUE CORRE LA FAMILIA: 6 (UNIDAD 1) EN LA LINEA %L"},
    {"beam element of type 10", "beam_sections", {{"1 1 0 0.0 1 2 1 1  1 2", 0, "1 1 0 0.0 10 2 1 1  1 2"}},
     kStopCheck1, "ELEMENTO 1: TIPO 10; TIPOS QUE CORRE LA FAMILIA: 1 2 30 (UNIDAD 1) EN LA LINEA %L"},
    // A rule the element cannot take, refused at its card.
    {"hexahedron with one point", "block_3d", {{kFirstElement, 0, "1 1 0 1.0 6 1 8 1 1 1 2 5 4 10 11 14 13 0 0 0"}},
     kStopCheck1, "ELEMENTO 1 (UNIDAD 1) EN LA LINEA %L"},
    {"shell element with two points", "plate_shell",
     {{"1 1 0 0.0 7 1 3 1 4 1 2 11 1 0 -1", 0, "1 1 0 0.0 7 1 3 2 4 1 2 11 1 0 -1"}},
     "** SHELL ELEMENTS: TYPE 7, 3 NODES, 1 OR 3 POINTS ONLY **",
     "ELEMENTO 1: TIPO 7, NNODE 3, NGAUS 2 (UNIDAD 1) EN LA LINEA %L"},
    // A loaded side naming a node of another element.
    {"side node outside its element (2D)", "cantilever_2d", {{"21 32 53", 0, "21 32 1"}},
     "** NODO DE LADO O CARA CARGADO FUERA DEL ELEMENTO **", "ELEMENTO 10: NODO 1 (UNIDAD 1) EN LA LINEA %L"},
    // The stiffness-update rule of each family's solution.
    {"KRESL 0 (2D)", "cantilever_2d", {{"1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 4 /", 0, "1 1 0 1e-06 5 0 3 0 0 0 0 0 0 0 4 /"}},
     kStopKresl, "KRESL 0 FUERA DE 1..4"},
    {"KRESL 0 (3D)", "block_3d", {{kIncrementCard, 0, "1 1 0 1e-06 5 0 3 0 0 0 0 0 0 0 0 1 1 1 0 /"}}, kStopKresl,
     "KRESL 0 FUERA DE 1..4"},
    {"KRESL 0 (shell)", "plate_shell",
     {{"1 1.0 0 1e-6 5 1 1 0 0 1 0 0 0 0 0 1 0 0 0 /", 0, "1 1.0 0 1e-6 5 1 1 0 0 0 0 0 0 0 0 1 0 0 0 /"}}, kStopKresl,
     "KRESL 0 FUERA DE 1..4"},
    {"KRESL 0 (beam)", "beam_cantilever",
     {{"1 1.0 1.0 1.0E-8 10 0 3 0 0 2 0 0 0 0 0", 0, "1 1.0 1.0 1.0E-8 10 0 3 0 0 0 0 0 0 0 0"}}, kStopKresl,
     "KRESL 0 FUERA DE 1..4"},
    // Self-weight: a composite without density, an element of a step not active.
    {"3D self-weight without density", "block_3d",
     {{"TENSION ON THE TOP FACE", 2, "0 1 0 1 1 0 0 0 0 0 0\n0 0 0 10\n1 1"}}, " NO PUEDE RESOLVER CON DENSIDAD NULA ",
     "ELEMENTO 1: NODOS 1 2 5 4 10 11 14 13; COMPUESTO 1"},
    {"beam self-weight without density", "beam_sections",
     {{"30 0.2 0 2.5 0 0 0 4 0 0 0 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0", 0,
       "30 0.2 0 0 0 0 0 4 0 0 0 1 1  4 0 0 0 1 1  0 0 0 0 0 0 0 0 0 0"}},
     " NO PUEDO RESOLVER CON DENSIDAD NULA ", "ELEMENTO 1: NODOS 1 2; COMPUESTO 1"},
    {"self-weight on a step not active", "construction_steps_3d",
     {{"2000 0 1 0 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 0,
       "2000 0 1 1 0 0 1.0e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"},
      {"ELEMENT 1 ALONE", 2, "0 1 0 1 1 0 0 0 0 0 0\n0 0 0 10\n2 1 2"}},
     " ERROR: FASE NO ACTIVA CON PESO ", "ELEMENTO 2: NODOS 2 3 6 5 8 9 12 11; FASE 2"},
    // The frontal solver on bars, whose rotations nothing stiffens.
    {"zero pivot of the frontal solver", "beam_cantilever",
     {{"5 4 1 1 1 0 2 0 0", 0, "5 4 1 1 1 0 1 0 0"},
      {"1 1 0 0.0 1 2 1 1  1 2", 0, kStopTruss},
      {"2 1 0 0.0 1 2 1 1  2 3", 0, "2 1 0 0.0 2 2 1 1  2 3"},
      {"3 1 0 0.0 1 2 1 1  3 4", 0, "3 1 0 0.0 2 2 1 1  3 4"},
      {"4 1 0 0.0 1 2 1 1  4 5", 0, "4 1 0 0.0 2 2 1 1  4 5"}},
     "   PIVOTE CERO O NEGATIVO ENCONTRADO PARA LA VARIABLE.", "VARIABLE 2 DE VALOR 0.000000E+00"},
};

TEST(HostileInput, EveryStopNamesWhatToMendInItsBlockAndOnTheConsole) {
  for (const NamedStop& c : kNamedStops) {
    SCOPED_TRACE(c.name);
    std::string data = example(c.example);
    int edited_line = 0;
    for (const StopEdit& e : c.edits) {
      const int line = line_of(data, e.anchor);
      ASSERT_GT(line, 0) << e.anchor;
      edited_line = line + e.offset;
      data = with_line(data, edited_line, e.text);
    }
    // A name with the line ends its listing line and its console line.
    std::string named = c.named;
    const std::size_t at_line = named.find("%L");
    if (at_line != std::string::npos) named.replace(at_line, 2, std::to_string(edited_line));
    const std::string listed = at_line != std::string::npos ? named + "\n" : named;
    test::TempDir dir;
    const std::string sections = example(c.example, ".sec");
    if (!sections.empty()) test::write_file(dir.file("h.sec"), sections);
    const RunResult run = run_case(dir.path().string(), "h.dts", data);
    EXPECT_EQ(run.status, 1);
    const std::string listing = test::read_file(dir.file("h.mec.sal"));
    const std::size_t block = listing.rfind("AN ERROR HAS BEEN DETECTED :");
    ASSERT_NE(block, std::string::npos) << listing.substr(listing.size() > 1500 ? listing.size() - 1500 : 0);
    EXPECT_EQ(listing.find(" -->" + fx::A(70, pad(c.text, 64)) + "\n", block), listing.find(" -->", block));
    EXPECT_NE(listing.find(" -->" + fx::A(70, pad(c.text, 64)) + "\n", block), std::string::npos);
    // The names on their own line above the block.
    EXPECT_NE(listing.rfind(" --> " + listed, block), std::string::npos)
        << listing.substr(listing.size() > 1500 ? listing.size() - 1500 : 0);
    // One console line with the block's text and the names.
    std::string text = c.text;
    text = text.substr(text.find_first_not_of(' '));
    text = rtrim(text);
    const std::size_t told = run.console.find("tavro: " + text);
    ASSERT_NE(told, std::string::npos) << run.console.substr(run.console.size() > 800 ? run.console.size() - 800 : 0);
    const std::string line = run.console.substr(told, run.console.find('\n', told) - told);
    EXPECT_NE(line.find(named), std::string::npos) << line;
    if (at_line != std::string::npos) {
      EXPECT_EQ(line.substr(line.size() - std::min(line.size(), named.size())), named);
    }
    EXPECT_EQ(run.console.find("tavro: ", told + 1), std::string::npos) << "one console line";
  }
}

// The 2D and beam families read no temperature tables and no law of theirs
// looks one up: the point counts (properties 65 to 67) are kept as read and
// the run gives the results of the model with counts of 0.
TEST(HostileInput, TableCountsWhereNoTableIsReadLeaveTheResults) {
  for (const char* name : {"cantilever_2d", "beam_cantilever"}) {
    SCOPED_TRACE(name);
    const std::string data = example(name);
    const int close = line_of(data, name == std::string("beam_cantilever") ? "END OF MODEL" : "END");
    ASSERT_GT(close, 3);
    std::string counted = data;
    for (int k = 1; k <= 3; ++k) counted = with_line(counted, close - k, "3");
    test::TempDir plain, edited;
    for (const test::TempDir* dir : {&plain, &edited}) {
      const std::string sections = example(name, ".sec");
      if (!sections.empty()) test::write_file(dir->file("h.sec"), sections);
    }
    ASSERT_EQ(run_case(plain.path().string(), "h.dts", data).status, 0);
    const RunResult run = run_case(edited.path().string(), "h.dts", counted);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console.find("SUBSCRIPT OUT OF RANGE"), std::string::npos);
    const std::string results = test::read_file(plain.file("h.post.res"));
    EXPECT_FALSE(results.empty());
    EXPECT_EQ(test::read_file(edited.file("h.post.res")), results);
  }
}

}  // namespace
}  // namespace tavro::cases
