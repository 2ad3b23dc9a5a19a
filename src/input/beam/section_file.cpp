/*
 * Reads the cross-section cards into the section tables and echoes them to the section report as
 * it goes. SECCIV3D takes the title and header first, checks the counts against the cards left,
 * stores them in the shared state and only then sizes the tables. Each section block follows with
 * its vertices before its cells, since a cell may name only vertices already read in its own
 * section. NMATC must be set beforehand, because the cell materials are checked against it.
 */
#include "input/beam/section_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/stops.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "input/model/model_input.h"
#include "setup/sizes.h"

namespace tavro {

namespace {

constexpr const char* kTitleCard = "SECCIONES: TITULO";
constexpr const char* kHeaderCard = "SECCIONES: CABECERA";
constexpr const char* kSectionCard = "SECCIONES: SECCION";
constexpr const char* kVertexCard = "SECCIONES: VERTICE";
constexpr const char* kCellCard = "SECCIONES: CUADRILATERO";

// The escape ends its own literal because a hex digit written straight after \xBA would be read as
// part of it.
const std::string kNo = "N\xBA";  // "Nº" in Latin-1

void write_head(Analysis& A, int nsecc) {
  const int u = kUnitSectionReport;
  Units& U = A.U;
  U.write(u, "");
  U.write(u, "");
  U.write(u, fx::X(15) + "---- INFORME SECCIONES ----");
  U.write(u, "");
  U.write(u, fx::A(80, pad(A.BM.section_title, 80)));
  U.write(u, std::string(80, '-'));
  U.write(u, "");
  U.write(u, "");
  U.write(u, "NUMERO DE SECCIONES DEL PROBLEMA : ......" + fx::I(5, nsecc));
  U.write(u, "");
}

void write_section_head(Analysis& A, int isec, int ntrap, int nvert) {
  const int u = kUnitSectionReport;
  Units& U = A.U;
  U.write(u, "");
  U.write(u, "SECCION " + kNo + " : " + fx::I(5, isec) + fx::X(5) + kNo + " CUADRILATEROS : " +
                 fx::I(5, ntrap) + fx::X(5) + kNo + " VERTICES : " + fx::I(5, nvert));
  U.write(u, "");
  U.write(u, "");
  U.write(u, fx::X(10) + kNo + " VERTICE" + fx::X(10) + "COORD. Y" + fx::X(10) + "COORD. Z");
  U.write(u, std::string(80, '-'));
  U.write(u, "");
  U.write(u, "");
}

void write_cell_heading(Analysis& A) {
  const int u = kUnitSectionReport;
  Units& U = A.U;
  U.write(u, "");
  U.write(u, "");
  U.write(u, fx::X(10) + kNo + " TRAPECIO" + fx::X(5) + "NODO. 1" + fx::X(5) + "NODO. 2" + fx::X(5) +
                 "NODO. 3" + fx::X(5) + "NODO. 4" + fx::X(5) + "MATERIAL,");
  U.write(u, std::string(80, '-'));
  U.write(u, "");
  U.write(u, "");
}

// A cell's material above NMATC (read on the line `at`): three listing
// records, then the stop, the card and its line named.
[[noreturn]] void material_fault(Analysis& A, int mat, const CardLine& at) {
  A.U.write(kUnitListing, (ListOut() << "----------> " + kNo + " DE MATERIAL ASIGNADO > NMATC").str());
  A.U.write(kUnitListing, ListOut().str());
  A.U.write(kUnitListing, (ListOut() << "----------> FALLO EN RUTINA:.......SECCIV3D").str());
  runend_naming(A, Family::Beam3D, "*** SECCIV3D: " + kNo + " DE MATERIAL ASIGNADO > NMATC",
                std::string(kCellCard) + line_text(at), mat, A.C.NMATC);
}

// Takes its sizes from NSECC, MTRAP and NVERM in the shared state, so these must be stored first.
// Each section gets room for the largest cell and vertex counts; NTRAP and NVERT tell how much of
// it is in use.
void allocate_tables(Analysis& A) {
  using setup::provide;
  const long nsecc = A.C.NSECC, ntram = A.C.MTRAP, nverm = A.BM.NVERM;
  BeamData& B = A.BM;
  provide(B.NTRAP, nsecc);
  provide(B.NVERT, nsecc);
  provide(B.CDVER, nsecc, nverm, 2);
  provide(B.LVERT, nsecc, ntram, 4);
  provide(B.NTPMAT, nsecc, ntram);
  // From here on the tables are only sized, not filled, by this reader; the section geometry
  // routines compute their values.
  provide(B.YCG, nsecc, ntram);
  provide(B.ZCG, nsecc, ntram);
  provide(B.CGY, nsecc);
  provide(B.CGZ, nsecc);
  provide(B.AREA, nsecc, ntram);
  provide(B.SJOUW, nsecc, ntram, 2);
  // GEOJOUR adds the cut widths to BASEQ without clearing it first, so this table has to start at
  // zero.
  provide(B.BASEQ, nsecc, ntram, 2);
}

}  // namespace

void SECCIV3D(Analysis& A) {
  Control& C = A.C;
  BeamData& B = A.BM;
  UnitSource src(A.U, kUnitSections);
  const int u = kUnitSectionReport;

  std::string title;
  // The title is free text, so it is taken as a whole line and not parsed as a card of numbers.
  if (!read_line(src, title)) end_of_file_fault(src, kTitleCard);
  B.section_title = pad(title, 80);

  int nsecc = 0, ntram = 0, nverm = 0, reserved = 0, ipsec = 0;
  read_card(src, kHeaderCard, nsecc, ntram, nverm, reserved, ipsec);
  if (nsecc < 1) card_fault(src, kHeaderCard, "NUMERO DE SECCIONES " + std::to_string(nsecc), nsecc, 1);
  if (ntram < 1) card_fault(src, kHeaderCard, "NUMERO DE CUADRILATEROS " + std::to_string(ntram), ntram, 1);
  // Three vertices can be enough because the cell checks accept a repeated vertex, such as 1 2 3
  // 3.
  if (nverm < 3) card_fault(src, kHeaderCard, "NUMERO DE VERTICES " + std::to_string(nverm), nverm, 3);
  // Every section is at least its own card and holds at most the cards
  // left: the tables sized from these counts must fit the file.
  const std::int64_t lines = A.U.lines_left(kUnitSections);
  // Each count is compared by itself with the lines left after the header, not their sum. The
  // checks must stay ahead of allocate_tables, which trusts the counts for its sizes.
  check_cards_fit(A, Family::Beam3D, nsecc, lines, "*** DIAG. DE INPUT, MAS SECCIONES QUE TARJETAS", kHeaderCard,
                  src);
  check_cards_fit(A, Family::Beam3D, ntram, lines, "*** DIAG. DE INPUT, MAS CUADRILATEROS (MTRAP) QUE TARJETAS",
                  kHeaderCard, src);
  check_cards_fit(A, Family::Beam3D, nverm, lines, "*** DIAG. DE INPUT, MAS VERTICES (NVERM) QUE TARJETAS",
                  kHeaderCard, src);
  C.NSECC = nsecc;
  C.MTRAP = ntram;
  C.MVERT = nverm;
  B.NVERM = nverm;
  B.IPSEC = ipsec;

  write_head(A, nsecc);
  allocate_tables(A);

  // Numbers start at 1, so entry 0 stays unused. Blocks may come in any order, as ISEC and not the
  // block counter selects the row: with NSECC = 3 the order 2, 3, 1 is accepted, while a second 2
  // stops. After NSECC blocks every section has been given once.
  std::vector<char> section_seen(static_cast<std::size_t>(nsecc) + 1, 0);
  for (int block = 1; block <= nsecc; ++block) {
    int isec = 0, ntrap = 0, nvert = 0;
    read_card(src, kSectionCard, isec, ntrap, nvert);
    check_number(src, kSectionCard, "SECCION", isec, nsecc);
    check_once(src, section_seen, isec, kSectionCard, "SECCION");
    check_number(src, kSectionCard, "NUMERO DE CUADRILATEROS", ntrap, ntram);
    check_number(src, kSectionCard, "NUMERO DE VERTICES", nvert, nverm);
    B.NTRAP(isec) = ntrap;
    B.NVERT(isec) = nvert;
    write_section_head(A, isec, ntrap, nvert);

    // Renewed for each section, as vertex numbers are local to it. It is sized by NVERM and not
    // NVERT because numbers may have gaps: with NVERM = 10, four vertices may be numbered 2, 5, 7
    // and 9.
    std::vector<char> vertex_seen(static_cast<std::size_t>(nverm) + 1, 0);
    for (int k = 1; k <= nvert; ++k) {
      int ivert = 0;
      double y = 0, z = 0;
      read_card(src, kVertexCard, ivert, y, z);
      check_number(src, kVertexCard, "VERTICE", ivert, nverm);
      check_once(src, vertex_seen, ivert, kVertexCard, "VERTICE");
      B.CDVER(isec, ivert, 1) = y;
      B.CDVER(isec, ivert, 2) = z;
      A.U.write(u, fx::X(10) + fx::I(5, ivert) + fx::X(10) + fx::F(12, 6, y) + fx::X(10) +
                       fx::F(12, 6, z));
    }

    write_cell_heading(A);
    // Sized by this section's own NTRAP: cell numbers must fill 1 to NTRAP without gaps, because
    // the geometry routines loop over exactly that range.
    std::vector<char> cell_seen(static_cast<std::size_t>(ntrap) + 1, 0);
    for (int k = 1; k <= ntrap; ++k) {
      int itrap = 0, mat = 0;
      int n[4] = {0, 0, 0, 0};
      read_card(src, kCellCard, itrap, n[0], n[1], n[2], n[3], mat);
      check_number(src, kCellCard, "CUADRILATERO", itrap, ntrap);
      check_once(src, cell_seen, itrap, kCellCard, "CUADRILATERO");
      for (int v : n) {
        check_number(src, kCellCard, "VERTICE", v, nverm);
        // The range check above must come first, since v indexes the flags here.
        if (!vertex_seen[v])
          card_fault(src, kCellCard, "VERTICE " + std::to_string(v) + " NO DEFINIDO EN LA SECCION", v, isec);
      }
      // A material above NMATC has its own diagnostic and never returns, which leaves the next
      // check to catch numbers below 1.
      if (mat > C.NMATC) material_fault(A, mat, src);
      check_number(src, kCellCard, "MATERIAL", mat, C.NMATC);
      // The card's vertex order is kept and sets the sign of AREA in GEOAREA: (0,0), (1,0), (1,1),
      // (0,1) in y, z gives +1, and the reverse order gives -1.
      for (int j = 1; j <= 4; ++j) B.LVERT(isec, itrap, j) = n[j - 1];
      B.NTPMAT(isec, itrap) = mat;
      std::string line;
      for (int v : {itrap, n[0], n[1], n[2], n[3]}) line += fx::X(9) + fx::I(5, v);
      A.U.write(u, line + fx::X(5) + fx::I(5, mat));
    }
  }
}

}  // namespace tavro
