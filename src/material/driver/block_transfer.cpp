/*
 * Fills the general block A.GB from the model arrays and moves component records between the
 * database and the layer's working copies. IMPORTINFON1 comes first, as the element data that
 * IMPORTINFON2 allocates is sized with NMATS. While ELVAR stays allocated, the refresh and next
 * calls renew all or part of that data in place. The record movers then serve layer ILAY through
 * the counts and positions held in the block, loading into state 1 and storing from state 2, with
 * the seven fatigue words passing through FATPT. DEALLOCTRANSFERDATA releases the element data so
 * that IMPORTINFON2 may run again.
 */
#include "material/driver/block_transfer.h"

#include <algorithm>
#include <span>
#include <string>

#include "core/fixed.h"
#include "core/word_runs.h"
#include "core/stop.h"
#include "material/driver/shell_translation.h"
#include "material/elastic/temperature_curves.h"
#include "numeric/block_stop.h"
#include "setup/record_transfer.h"

namespace tavro {

namespace {

// The block's form of the constitutive record for six components.
constexpr std::array<int, 13> kRecordBlocks6{21, 21, 57, 57, 93, 93, 99, 135, 135, 141, 177, 177, 213};

// The words that solids and shells share. The order of IPB1 matters: the record movers take entry
// 10 as the offset just before the fatigue words, so an offset of 46 puts them in words 47 to 53.
BlockLayout point_words(const RecordLayout& L) {
  BlockLayout b;
  b.IPB1 = {L.LESTRSG, L.LESTRAT,  L.LESTRAP,  L.LESCAL1, L.LESCAL2,  L.LESCAL3, L.LEVSTRAT,
            L.LESTRSGT, L.LESTRATT, L.LEVSTRATT, L.LESCAL4, L.LESCAL5, L.LESCAL6, L.LESCAL7,
            L.LESCAL8, L.LESCAL9,  L.LESCAL10, L.LESTRFAS, L.LEVSTRFAS};
  b.NVB1 = L.LBAS1;
  b.NINTV = L.NVARI;
  b.IPB2 = L.LESECAN;
  b.NVB2 = L.LBAS2;
  return b;
}

// Strengths of material i rescaled to the temperature TEMPL along its
// strength curve (property 67 points); properties 9, 10, 15 and 16 keep their
// ratio to property 7.
void rescale_strengths(Analysis& A, int i, double TEMPL) {
  Array2<double>& MP = A.GB.MATPROPS;
  // The strengths stay as they are when TEMPL equals property 64 exactly or when the material has
  // no curve points.
  if (TEMPL == MP(64, i) || MP(67, i) == 0.0) return;
  const int n = static_cast<int>(MP(67, i));
  const ModelArrays& M = A.M;
  if (n < 2 || n > M.XTEMPS.extent(1))
    ENDSERROR(A, " >>> STRENGTH CURVE WITH TOO FEW OR TOO MANY POINTS", i, MP(67, i));
  // Property 7 is the divisor of the scale factor below, so a zero stops the run here.
  if (MP(7, i) == 0.0) ENDSERROR(A, " >>> STRENGTH CURVE OF A MATERIAL WITHOUT STRENGTH", i, 7.0);
  const std::span<const double> xs(&M.XTEMPS(1, i), static_cast<std::size_t>(M.XTEMPS.extent(1)));
  const std::span<const double> ys(&M.YDATAS(1, i), static_cast<std::size_t>(M.YDATAS.extent(1)));
  const double v = CAMBIOPORTEMP(TEMPL, xs, ys, n);
  // The factor needs the old property 7, so it is taken before that property is replaced. With 200
  // in the table and 150 on the curve it is 0.75, and a property 10 of 20 becomes 15.
  const double f = v / MP(7, i);
  for (int k : {10, 16, 9, 15}) MP(k, i) = MP(k, i) * f;
  MP(7, i) = v;
}

void copy_codes(Array1<int>& to, const Array1<int>& from, int n) {
  to.allocate(std::max(n, 0));
  for (int m = 1; m <= n; ++m) to(m) = from(m);
}

// The layer's own slot NC + 1 of the copies: zero, tangent flag 1.0. Both
// states of a slot lie together, so each copy's slot is one run of words.
void reset_layer_slot(Array3<double>& VB1, Array3<double>& VB2, Array2<double>& VB4, int layer) {
  const long n1 = VB1.extent(1), n2 = VB2.extent(1), n4 = VB4.extent(1);
  // The comma expression touches the last word of the run through the indexed access, then yields
  // the 0.0 to fill with. The fill itself goes through a bare pointer.
  if (n1 > 0) std::fill_n(&VB1(1, 1, layer), 2 * n1, (void(VB1(n1, 2, layer)), 0.0));
  if (n2 > 0) std::fill_n(&VB2(1, 1, layer), 2 * n2, (void(VB2(n2, 2, layer)), 0.0));
  // The flag has to start at 1.0, after the zero fill, because mix_variables multiplies the
  // components' flags into it and a zero would stay zero.
  for (int st = 1; st <= 2; ++st) VB2(9, st, layer) = 1.0;
  if (n4 > 0) std::fill_n(&VB4(1, layer), n4, (void(VB4(n4, layer)), 0.0));
}

}  // namespace

BlockLayout solid_layout(const RecordLayout& L) {
  BlockLayout b = point_words(L);
  b.IPB4 = {L.LB4W01, L.LB4W02, L.LB4W03, L.LB4W04, L.LB4W05, L.LB4W06, L.LB4W07,
            L.LB4W08, L.LB4W09, L.LB4W10, L.LB4W11, L.LB4W12, L.LB4W13};
  b.NVB4 = L.LBAS4;
  b.NTSYM = L.NSYMM3;
  b.NTSQ = L.NSQUA3;
  return b;
}

// Shell records always take the six-component form, whatever the layout says: 21 packed words,
// five 6 x 6 matrices and two diagonals of 6 make 21 + 180 + 12 = 213.
BlockLayout shell_layout(const RecordLayout& L) {
  BlockLayout b = point_words(L);
  b.IPB4 = kRecordBlocks6;
  b.NVB4 = 213;
  b.NTSYM = 21;
  b.NTSQ = 36;
  return b;
}

// The control words are renewed on every call, but the material table is built only while MATPROPS
// is unallocated. The strengths therefore belong to the TEMPL of the call that built it.
void IMPORTINFON1(Analysis& A, const std::array<double, 3>& FATIGUE, double TEMPL) {
  GeneralBlock& B = A.GB;
  const Control& C = A.C;
  const ModelArrays& M = A.M;
  B.LARGE = C.LARGE;
  B.KTMOD = C.KTMOD;
  B.KSTRM = C.KSTRM;
  B.NMATS = C.NMATS;
  B.KRESL = C.KRESL;

  // The material table and the code copies, once per run.
  if (!B.MATPROPS.allocated()) {
    const int n = C.NMATS;
    copy_codes(B.NMATX_M, M.NMATX, n);
    copy_codes(B.FLXCRIT, M.NCRIT, n);
    copy_codes(B.POTSCH, M.NCRIP, n);
    copy_codes(B.TYPEFLUX, M.NFLUG, n);
    copy_codes(B.INTSCH, M.NTINT, n);
    copy_codes(B.HARTYP, M.NHARD, n);
    B.MATPROPS.allocate(100, std::max(n, 0));
    for (int i = 1; i <= n; ++i) {
      // The table is turned round, so that one material's 100 properties lie together in a column.
      // The rescaling that follows works on this copy and leaves PROPS alone.
      for (int j = 1; j <= 100; ++j) B.MATPROPS(j, i) = M.PROPS(i, j);
      rescale_strengths(A, i, TEMPL);
    }
  }

  B.KSPCON = 1;
  B.KNTCON = 1;
  B.SPMSG = pad("NO CONVERGENCE REACHED IN SP RoM", 64);
  B.NTMSG = pad("NO CONVERGENCE REACHED IN NT RoM", 64);
  B.ILOAD = C.ILOAD;
  B.INCR = C.INCR;
  B.ITER = C.ITER;
  B.IFATI = C.IFATI;
  B.TOLER = C.TOLER;
  B.DTIME = C.DTIME;
  // Kept as a double; run_block_law compares it with 1.0 to tell a dynamic interval, which is
  // exact for a small integer.
  B.IDINA = static_cast<double>(C.IDINA);
  for (int k = 1; k <= 3; ++k) B.FATDAT(k) = FATIGUE[k - 1];
  B.CLENG = C.CLENG;
}

namespace {

// a with the given extents and every entry T{}: the storage it holds is
// kept when the extents are those asked for.
template <typename T, int N, typename... Ext>
void refit(ArrayN<T, N>& a, Ext... ext) {
  const long want[N] = {static_cast<long>(ext)...};
  bool same = a.allocated();
  // The lower bounds must be 1 as well: an array of the right size but indexed from elsewhere is
  // allocated anew.
  for (int d = 0; same && d < N; ++d) same = a.lower(d + 1) == 1 && a.upper(d + 1) == want[d];
  if (same)
    a.fill(T{});
  else
    a.allocate(ext...);
}

// Every word of the transfer but ELVAR's allocation: the element data of
// the composite MATNE and the record layout, the arrays zero before filled.
void fill_element_data(Analysis& A, int IELEM, int IGAUS, int MATNE, int NTENS_SP,
                       const BlockLayout& layout) {
  GeneralBlock& B = A.GB;
  const ModelArrays& M = A.M;
  B.IELEM = IELEM;
  B.IGAUS = IGAUS;
  for (int k = 1; k <= 5; ++k) B.ELVAR(k) = A.E.VAREL(k);
  B.NTYPE = static_cast<int>(B.ELVAR(2));
  B.NLAY = M.NULAY(MATNE);
  const int nlay = B.NLAY;

  refit(B.NUMATS, nlay);
  refit(B.TYPELAY, nlay);
  refit(B.VOLFLAY, nlay);
  int most = 0;
  for (int i = 1; i <= nlay; ++i) {
    B.NUMATS(i) = M.NUCOMF(MATNE, i);
    // Types are cut or padded to four characters, so "P" is held with three blanks; the
    // comparisons with them ignore the padding.
    B.TYPELAY(i) = pad(M.TYLAY(MATNE, i).substr(0, 4), 4);
    B.VOLFLAY(i) = M.PVLAY(MATNE, i);
    most = std::max(most, B.NUMATS(i));
  }
  refit(B.VOLFMAT, B.NMATS, nlay);
  for (int i = 1; i <= nlay; ++i) {
    // An NT layer reads three fractions whatever its number of components; the other types read
    // one per component.
    const int n = text_equal(B.TYPELAY(i), "NT") ? 3 : B.NUMATS(i);
    for (int j = 1; j <= n; ++j) B.VOLFMAT(j, i) = M.PARTV(MATNE, i, j);
  }
  // The rows fit the layer with the most components. With layers of 2 and 3 components there are 3
  // rows, and the third entry of the first layer stays 0.
  refit(B.IDMATS, most, nlay);
  for (int i = 1; i <= nlay; ++i)
    for (int j = 1; j <= B.NUMATS(i); ++j) B.IDMATS(j, i) = M.LCPRO(MATNE, i, j);

  refit(B.ELEAEULER, 3);
  for (int k = 1; k <= 3; ++k) B.ELEAEULER(k) = A.E.EAEULER(k);
  refit(B.LAYAEULER, 3, nlay);
  refit(B.MATAEULER, 3, B.NMATS);
  for (int i = 1; i <= nlay; ++i)
    for (int k = 1; k <= 3; ++k) B.LAYAEULER(k, i) = M.LAEULER(MATNE, i, k);
  for (int m = 1; m <= B.NMATS; ++m)
    for (int k = 1; k <= 3; ++k) B.MATAEULER(k, m) = M.MAEULER(k, m);
  refit(B.SPCOMP, NTENS_SP, nlay);
  for (int i = 1; i <= nlay; ++i)
    for (int k = 1; k <= NTENS_SP; ++k) B.SPCOMP(k, i) = M.SPDFLAG(MATNE, i, k);

  (void)B.IPB1(1), (void)B.IPB1(19), (void)B.IPB4(1), (void)B.IPB4(13);
  std::copy(layout.IPB1.begin(), layout.IPB1.end(), &B.IPB1(1));
  std::copy(layout.IPB4.begin(), layout.IPB4.end(), &B.IPB4(1));
  B.NVB1 = layout.NVB1;
  B.NINTV = layout.NINTV;
  B.IPB2 = layout.IPB2;
  B.NVB2 = layout.NVB2;
  B.NVB4 = layout.NVB4;
  B.NTSYM = layout.NTSYM;
  B.NTSQ = layout.NTSQ;
  B.NVARI = B.NINTV;
  // INTVAR gets the length of a whole internal-variable record, so that the N x N matrix fits
  // behind the NVARI variables; AUXDECOMP and CTANG rely on this extent.
  refit(B.INTVAR, B.NVB2);
}

// The allocation of ELVAR is the mark that a transfer is held; the other arrays are not looked at.
void require_held_transfer(const GeneralBlock& B) {
  if (!B.ELVAR.allocated()) fatal("ELEMENT DATA OF THE MATERIAL BLOCK REFRESHED BEFORE IT WAS TRANSFERRED");
}

}  // namespace

void IMPORTINFON2(Analysis& A, int IELEM, int IGAUS, int MATNE, int NTENS_SP,
                  const BlockLayout& layout) {
  GeneralBlock& B = A.GB;
  if (B.ELVAR.allocated()) fatal("ELEMENT DATA OF THE MATERIAL BLOCK TRANSFERRED TWICE");
  B.ELVAR.allocate(5);
  fill_element_data(A, IELEM, IGAUS, MATNE, NTENS_SP, layout);
}

// Takes everything anew, so the composite, its layers and the layout may differ from those held;
// arrays whose extents still fit keep their storage.
void refresh_element_data(Analysis& A, int IELEM, int IGAUS, int MATNE, int NTENS_SP,
                          const BlockLayout& layout) {
  GeneralBlock& B = A.GB;
  require_held_transfer(B);
  B.ELVAR.fill(0.0);
  fill_element_data(A, IELEM, IGAUS, MATNE, NTENS_SP, layout);
}

// Renews only what depends on the element itself. The layer data, the record layout and INTVAR
// stay, so the composite and layout must be those of the last full transfer.
void next_element_data(Analysis& A, int IELEM, int IGAUS) {
  GeneralBlock& B = A.GB;
  require_held_transfer(B);
  B.IELEM = IELEM;
  B.IGAUS = IGAUS;
  (void)B.ELVAR(5), (void)B.ELEAEULER(3);
  for (int k = 1; k <= 5; ++k) B.ELVAR(k) = A.E.VAREL(k);
  B.NTYPE = static_cast<int>(B.ELVAR(2));
  for (int k = 1; k <= 3; ++k) B.ELEAEULER(k) = A.E.EAEULER(k);
}

void next_point_data(Analysis& A, int IGAUS) {
  GeneralBlock& B = A.GB;
  require_held_transfer(B);
  B.IGAUS = IGAUS;
}

// MATPROPS and the code copies are kept, which is why IMPORTINFON1 does not build them again for
// the next transfer.
void DEALLOCTRANSFERDATA(Analysis& A) {
  GeneralBlock& B = A.GB;
  B.ELVAR.deallocate();
  B.NUMATS.deallocate();
  B.TYPELAY.deallocate();
  B.VOLFLAY.deallocate();
  B.VOLFMAT.deallocate();
  B.IDMATS.deallocate();
  B.ELEAEULER.deallocate();
  B.LAYAEULER.deallocate();
  B.MATAEULER.deallocate();
  B.INTVAR.deallocate();
  B.SPCOMP.deallocate();
}

namespace {

// The component records of IMPORTINFON3, without its reset of the layer's
// own slot.
void move_layer_records(Analysis& A, int MATNE, int MODE, int I1, int I2, int I3,
                        Array3<double>& VB1_V3DL, Array3<double>& VB2_V3DL,
                        Array2<double>& VB4_V3DL) {
  GeneralBlock& B = A.GB;
  Database& D = A.DB;
  const int nc = B.NUMATS(B.ILAY);
  const int n1 = B.NVB1, n2 = B.NVB2, n4 = B.NVB4;
  for (int c = 1; c <= nc; ++c) {
    // Each field moves as one run of words; both ends of the block's run
    // are checked before it moves.
    const int st = MODE == 1 ? 2 : 1;
    // Without words to move the pointer is null; the component movers test the same counts before
    // they use it.
    double* const own1 = n1 > 0 ? word_run(VB1_V3DL, n1, st, c) : nullptr;
    double* const own2 = n2 > 0 ? word_run(VB2_V3DL, n2, st, c) : nullptr;
    if (MODE == 1) {
      store_component_state(A, MATNE, c, I1, I2, I3, own1, own2);
    } else {
      load_component_state(A, MATNE, c, I1, I2, I3, own1, own2);
      // The constitutive record belongs to the material and not to the point, so it is found by
      // material number and only ever loaded, never stored back.
      const int mat = B.IDMATS(c, B.ILAY);
      if (n4 > 0)
        setup::copy_words(&D.BAS4_V3D(1, mat), &D.BAS4_V3D(n4, mat), &VB4_V3DL(1, c), &VB4_V3DL(n4, c), n4);
    }
  }
}

}  // namespace

void load_component_state(Analysis& A, int MATNE, int c, int I1, int I2, int I3, double* VB1,
                          double* VB2) {
  const GeneralBlock& B = A.GB;
  // LOCMA counts slots from 0 and POS_12 from 1, hence the slot + 1: slot 0 is the first record.
  const int slot = A.M.LOCMA(MATNE, B.ILAY, c);
  load_component_record(A, A.DB.POS_12(1, slot + 1, I3, I2, I1, B.IELEM), VB1, VB2);
}

void load_component_record(Analysis& A, int at, double* VB1, double* VB2) {
  GeneralBlock& B = A.GB;
  Database& D = A.DB;
  const int n1 = B.NVB1, n2 = B.NVB2, fat = B.IPB1(10);
  double* fatigue = word_run(B.FATPT, 7);
  // The record has to be in VB1 before the fatigue words are copied out of it. With n1 = 0, where
  // VB1 may be null, the test below cannot hold and they are read from the database instead.
  if (n1 > 0) D.BAS1_V3D.load_words(at, 1, n1, VB1);
  // The fatigue words from the copy just loaded when it holds them.
  if (fat >= 0 && fat + 7 <= n1)
    copy_words(VB1 + fat, 7, fatigue);
  else
    D.BAS1_V3D.load_words(at, fat + 1, 7, fatigue);
  if (n2 > 0) D.BAS2_V3D.load_words(at, 1, n2, VB2);
}

void store_component_state(Analysis& A, int MATNE, int c, int I1, int I2, int I3, double* VB1,
                           const double* VB2) {
  const GeneralBlock& B = A.GB;
  const int slot = A.M.LOCMA(MATNE, B.ILAY, c);
  store_component_record(A, A.DB.POS_12(2, slot + 1, I3, I2, I1, B.IELEM), VB1, VB2);
}

void store_component_record(Analysis& A, int at, double* VB1, const double* VB2) {
  GeneralBlock& B = A.GB;
  Database& D = A.DB;
  const int n1 = B.NVB1, n2 = B.NVB2, fat = B.IPB1(10);
  const double* fatigue = word_run(B.FATPT, 7);
  // The fatigue words go with the record in one store when it holds them.
  const bool within = fat >= 0 && fat + 7 <= n1;
  // This writes into the caller's copy, which is why VB1 is not const: FATPT holds the current
  // fatigue words and must reach VB1 before the record is saved.
  if (within) copy_words(fatigue, 7, VB1 + fat);
  if (n1 > 0) D.BAS1_V3D.save_words(at, 1, n1, VB1);
  if (!within) D.BAS1_V3D.save_words(at, fat + 1, 7, fatigue);
  if (n2 > 0) D.BAS2_V3D.save_words(at, 1, n2, VB2);
}

void IMPORTINFON3(Analysis& A, int MATNE, int MODE, int I1, int I2, int I3,
                  Array3<double>& VB1_V3DL, Array3<double>& VB2_V3DL, Array2<double>& VB4_V3DL) {
  move_layer_records(A, MATNE, MODE, I1, I2, I3, VB1_V3DL, VB2_V3DL, VB4_V3DL);
  // The reset follows a store as well as a load, so the layer's own results are gone after either.
  // store_layer_state is the way to store and keep them.
  reset_layer_slot(VB1_V3DL, VB2_V3DL, VB4_V3DL, A.GB.NUMATS(A.GB.ILAY) + 1);
}

void store_layer_state(Analysis& A, int MATNE, int I1, int I2, int I3, Array3<double>& VB1_V3DL,
                       Array3<double>& VB2_V3DL, Array2<double>& VB4_V3DL) {
  move_layer_records(A, MATNE, 1, I1, I2, I3, VB1_V3DL, VB2_V3DL, VB4_V3DL);
}

// Shell form of the transfer. Records pass through the staging record VB1_SH, since the database
// and the block order the point result differently, and the thickness index of POS_12 is held at
// 1.
void IMPORTINFON4(Analysis& A, int MATNE, int MODE, int I1, int I2, double TEMPL,
                  Array3<double>& VB1_SHL, Array3<double>& VB2_SHL, Array2<double>& VB4_SHL) {
  GeneralBlock& B = A.GB;
  Database& D = A.DB;
  Array1<double>& VB1 = D.VB1_SH;
  const int nc = B.NUMATS(B.ILAY);
  const int fat = B.IPB1(10);
  for (int c = 1; c <= nc; ++c) {
    const int slot = A.M.LOCMA(MATNE, B.ILAY, c);
    const int at1 = D.POS_12(1, slot + 1, 1, I2, I1, B.IELEM);
    const int at2 = D.POS_12(2, slot + 1, 1, I2, I1, B.IELEM);
    if (MODE == 1) {
      for (int k = 1; k <= B.NVB1; ++k) VB1(k) = VB1_SHL(k, 2, c);
      for (int k = 1; k <= 7; ++k) VB1(fat + k) = B.FATPT(k);
      // The same translation serves both directions. Here it follows the insertion of the fatigue
      // words, and in the load it precedes their extraction, because fat counts in the block's
      // order.
      TRADDATABASE1(Vec(VB1));
      D.BAS1_SH.save(at2, VB1);
      if (B.NVB2 > 0) D.BAS2_SH.save_words(at2, 1, B.NVB2, word_run(VB2_SHL, B.NVB2, 2, c));
    } else {
      D.BAS1_SH.load(at1, VB1);
      TRADDATABASE1(Vec(VB1));
      for (int k = 1; k <= B.NVB1; ++k) VB1_SHL(k, 1, c) = VB1(k);
      for (int k = 1; k <= 7; ++k) B.FATPT(k) = VB1(fat + k);
      if (B.NVB2 > 0) D.BAS2_SH.load_words(at1, 1, B.NVB2, word_run(VB2_SHL, B.NVB2, 1, c));
      // No stored constitutive record is copied for shells: it is formed here for the component's
      // material at TEMPL, and column c must have room for its 213 words.
      TRADDATABASE4(A, Vec(&VB4_SHL(1, c), 213, VB4_SHL.name()), B.IDMATS(c, B.ILAY), TEMPL);
    }
  }
  reset_layer_slot(VB1_SHL, VB2_SHL, VB4_SHL, nc + 1);
}

}  // namespace tavro
