#include "run/restart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "../base/text_lines.h"
#include "base/files.h"
#include "core/cards.h"
#include "core/fixed.h"
#include "core/records.h"
#include "core/stop.h"
#include "test_support.h"

namespace tavro {
namespace {

using test::lines_of;
using test::read_file;
using test::TempDir;
using test::write_file;

// A small problem of one family, its arrays created and filled by hand.
struct Shape {
  Family f;
  const char* word;
  int ntotv, ntens, mevab;
};
const Shape kShapes[] = {
    {Family::Solid2D, "MEC2D", 8, 4, 16},
    {Family::Solid3D, "MEC3D", 12, 6, 24},
};

// The arrays the model set-up creates (the reader relies on them being there);
// a `tiny` record has load-history tables of two rows and no arc-length pairs.
void set_up(Analysis& A, const Shape& s, int ksolv, const TempDir& dir, bool tiny = false) {
  const long rows = tiny ? 2 : kHistoryRows;
  if (tiny) A.C.NPM.deallocate();
  Control& C = A.C;
  C.family = s.f;
  C.WORDS(1) = pad(s.word, 64);
  C.WORDS(2) = pad("START1", 64);
  C.NPOIN = 4, C.NELEM = 2, C.NMATC = 1, C.NMATS = 2, C.MCOMP = 1, C.NFASE = 3;
  C.NTOTV = s.ntotv, C.MEVAB = s.mevab, C.NCURV = 1, C.KSOLV = ksolv, C.MDOFN = 3;
  C.NTENS = s.ntens;
  C.CB = dir.file("case.mec.sal");
  C.LBASE = static_cast<int>(dir.file("case").size());
  C.CRA(5) = dir.file("case.din");
  A.U.set_workdir(dir.path().string());

  Database& DB = A.DB;
  const bool by_rows = s.f == Family::Solid2D;
  DB.BAS1_V2D.allocate(by_rows ? 9 : 0, by_rows ? 6 : 0);
  DB.BAS2_V2D.allocate(by_rows ? 5 : 0, by_rows ? 6 : 0);
  DB.VBAS4.allocate(by_rows ? 2 : 0, by_rows ? 7 : 0);
  DB.BAS1_V3D.allocate(by_rows ? 0 : 11, by_rows ? 0 : 4);
  DB.BAS2_V3D.allocate(by_rows ? 0 : 5, by_rows ? 0 : 4);
  DB.BAS4_V3D.allocate(by_rows ? 0 : 7, by_rows ? 0 : 3);
  DB.VBAS5.allocate(10, C.NELEM);
  DB.VBAS6.allocate(2, C.NPOIN);
  A.E.ESTIF.allocate(C.MEVAB, C.MEVAB);
  A.E.EMASA.allocate(C.MEVAB, C.MEVAB);
  A.E.EDAMP.allocate(C.MEVAB, C.MEVAB);
  A.G.IPERM.allocate(C.NTOTV);
  A.H.ACL.allocate(rows, 2);
  A.H.TC.allocate(rows);
  A.H.FLEC.allocate(rows, 3);
  A.H.FACTD.allocate(rows);
  A.H.FACTDM.allocate(rows);
  A.H.FACTDT.allocate(rows);
  A.G.FIXEM.allocate(C.NTOTV);
  A.G.FIXEMT.allocate(C.NTOTV);
  A.G.IFFIX.allocate(C.NTOTV, 2);
  A.G.IFFIXT.allocate(C.NTOTV, 2);
  A.M.ACTIV.allocate(C.NFASE);
  A.M.LPNTN.allocate(C.NPOIN);
  A.M.LPNINV.allocate(C.NPOIN);
  A.G.TDISP.allocate(C.NTOTV, 3);
  A.G.TDISPM.allocate(C.NTOTV, 3);
  A.G.TDISPT.allocate(C.NPOIN, 3);
}

// Gives every element of an array a value of its own.
struct Filler {
  double next = 1.0;
  template <typename T, int N>
  void operator()(ArrayN<T, N>& a) {
    for (T& v : a.storage()) v = static_cast<T>(next++);
  }
  // A point store holds two words of every three, one of them -0.0 in
  // record 1, so that its record carries a present set with gaps.
  void operator()(CompactStore& s) {
    for (long r = 1; r <= s.records(); ++r)
      for (long w = 1; w <= s.length(); ++w)
        if (w % 3 != 1) s.set(r, w, next++);
    if (s.records() > 0 && s.length() >= 3) s.set(1, 3, -0.0);
  }
};

// Every array of the record, side by side in two analyses (the interval
// arrays that the load-interval input creates and the band matrix included).
template <typename Fn>
void each_array(Analysis& A, Analysis& Z, Fn fn) {
  Database &D = A.DB, &E = Z.DB;
  fn(D.BAS1_V2D, E.BAS1_V2D), fn(D.BAS2_V2D, E.BAS2_V2D), fn(D.VBAS4, E.VBAS4);
  fn(D.BAS1_V3D, E.BAS1_V3D), fn(D.BAS2_V3D, E.BAS2_V3D), fn(D.BAS4_V3D, E.BAS4_V3D);
  fn(D.VBAS5, E.VBAS5), fn(D.VBAS6, E.VBAS6);
  fn(A.E.ESTIF, Z.E.ESTIF), fn(A.E.EMASA, Z.E.EMASA), fn(A.E.EDAMP, Z.E.EDAMP);
  fn(A.G.STIFFG, Z.G.STIFFG), fn(A.G.IPERM, Z.G.IPERM);
  fn(A.H.ACL, Z.H.ACL), fn(A.H.TC, Z.H.TC), fn(A.H.FLEC, Z.H.FLEC), fn(A.H.FACTD, Z.H.FACTD);
  fn(A.H.FACTDM, Z.H.FACTDM), fn(A.H.FACTDT, Z.H.FACTDT);
  fn(A.B.NOINT, Z.B.NOINT), fn(A.B.NOFIX, Z.B.NOFIX), fn(A.B.NOFIXM, Z.B.NOFIXM);
  fn(A.B.NOFIXT, Z.B.NOFIXT), fn(A.G.FIXEM, Z.G.FIXEM), fn(A.B.FIXEMM, Z.B.FIXEMM);
  fn(A.G.FIXEMT, Z.G.FIXEMT), fn(A.G.IFFIX, Z.G.IFFIX), fn(A.B.IFFIXM, Z.B.IFFIXM);
  fn(A.G.IFFIXT, Z.G.IFFIXT), fn(A.B.IFLIB, Z.B.IFLIB), fn(A.M.ACTIV, Z.M.ACTIV);
  fn(A.M.LPNTN, Z.M.LPNTN), fn(A.M.LPNINV, Z.M.LPNINV), fn(A.B.TREACM, Z.B.TREACM);
  fn(A.B.TREACT, Z.B.TREACT), fn(A.G.TDISP, Z.G.TDISP), fn(A.G.TDISPM, Z.G.TDISPM);
  fn(A.G.TDISPT, Z.G.TDISPT);
}

// The state of a run after a converged increment: the interval arrays and
// the band matrix as the interval input and the band set-up made them, and
// every saved value distinct.
void fill_state(Analysis& A, int incr, int nincl) {
  Control& C = A.C;
  C.NVFIX = 2, C.NNOINT = 3, C.NTFIX = 3, C.NCONV = 0;
  A.B.NOINT.allocate(C.NNOINT);
  A.B.NOFIX.allocate(C.NVFIX);
  A.B.NOFIXM.allocate(C.NVFIX);
  A.B.NOFIXT.allocate(std::max(C.NVFIX, C.NTFIX));
  A.B.FIXEMM.allocate(C.NTOTV);
  A.B.IFFIXM.allocate(C.NTOTV, 2);
  A.B.IFLIB.allocate(C.NTOTV);
  A.B.TREACM.allocate(C.NVFIX, C.MDOFN);
  A.B.TREACT.allocate(C.NVFIX, C.MDOFN);
  A.G.STIFFG.allocate(C.NTOTV, 5);
  A.G.ELOADG.allocate(C.NTOTV);
  C.MBAND = 5;
  Filler fill;
  each_array(A, A, [&fill](auto& a, auto&) { fill(a); });

  C.INCR = incr, C.NINCL = nincl, C.ILOAD = 2, C.KBCON = 1, C.NUMAT = 2, C.NCALL = 6;
  C.IFIELD = 1, C.NEQ = 9, C.NBREN = 4, C.NBAND = 3, C.IDINA = 0, C.INERT = 1;
  C.TTIME = 1.5, C.DISGL = 2.5, C.POTIN = 3.5, C.POTDI = 4.5, C.ENEIN = 5.5, C.ENEDI = 6.5;
  A.EN = {7.25, 8.25, 9.25, 10.25, 11.25};
  C.IACEL = 1, C.KINTP = 2, C.NSTEP = 7, C.IMCON = 1;
  C.RAYLA = 0.1, C.RAYLB = 0.2, C.BETNW = 0.25, C.GAMNW = 0.5;
  C.IFATI = 1, C.TCYCL = 0.3, C.FATR = 0.4, C.EXPCY = 0.6, C.NFATP = 5, C.CYCLE = 17.0;
  C.FACTO = 0.75, C.FACTOM = 0.625;
  C.NOUTS = 3, C.NOUTC = 4;
}

template <typename T, int N>
void expect_same(const ArrayN<T, N>& got, const ArrayN<T, N>& want) {
  for (int d = 1; d <= N; ++d) {
    EXPECT_EQ(got.lower(d), want.lower(d)) << got.name() << " dimension " << d;
    EXPECT_EQ(got.upper(d), want.upper(d)) << got.name() << " dimension " << d;
  }
  EXPECT_TRUE(got.storage() == want.storage()) << got.name();
}

void expect_same(const CompactStore& got, const CompactStore& want) {
  EXPECT_EQ(got.length(), want.length()) << got.name();
  EXPECT_EQ(got.records(), want.records()) << got.name();
  EXPECT_EQ(got.present(), want.present()) << got.name();
  EXPECT_TRUE(got.compact().storage() == want.compact().storage()) << got.name();
  const std::vector<double> a = got.expanded(), b = want.expanded();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k)
    ASSERT_EQ(std::signbit(a[k]), std::signbit(b[k])) << got.name() << " " << k;
}

// The files of the two runs: data, listing, results, log.
void open_files(Analysis& A, const TempDir& dir) {
  A.U.open(kUnitData, dir.file("case.dts"), Position::Start);
  A.U.open(kUnitListing, dir.file("case.mec.sal"), Position::Append);
  A.U.open(kUnitResults, dir.file("case.post.res"), Position::Append);
  A.U.open(kUnitLog, dir.file("case.mec.log"), Position::Append);
}

std::string next_card(Analysis& A) {
  std::string line;
  UnitSource src(A.U, kUnitData);
  return read_line(src, line) ? line : "<end>";
}

const char* const kData = "MODEL\nNLOAD 2\nCARD 1\nCARD 2\nCARD 3\nCARD 4\n";

// How the saving run stood.
struct Saved {
  int ksolv = 4;
  int incr = 2, nincl = 4, idina = 0;
  bool dynamics_open = false;  // the ".din" file open, two lines read
  bool tiny = false;  // see set_up
};

// A writer that has read the model and two increment cards and written some
// output, saves, then writes on; a reader set up from the same data file
// that has read the model only.
struct SavedRun {
  TempDir dir;
  Analysis W, R;
  std::string listing, results, log, curve;

  explicit SavedRun(const Shape& s, const Saved& o = {}) {
    write_file(dir.file("case.dts"), kData);
    write_file(dir.file("case.din"), "DYN 1\nDYN 2\nDYN 3\n");
    write_file(dir.file("case.AA"), "curve header\n 1 2\n");
    set_up(W, s, o.ksolv, dir, o.tiny);
    fill_state(W, o.incr, o.nincl);
    W.C.IDINA = o.idina;
    open_files(W, dir);
    for (int k = 0; k < 4; ++k) next_card(W);
    if (o.dynamics_open) {
      W.U.open(kUnitDynamics, dir.file("case.din"), Position::Start);
      std::string line;
      W.U.read(kUnitDynamics, line);
      W.U.read(kUnitDynamics, line);
    }
    W.U.write(kUnitListing, "listing before the save");
    W.U.write(kUnitResults, "results before the save");
    W.U.write(kUnitLog, "log before the save");
    int flag = 1;
    SAVE_START(W, s.f, flag);
    EXPECT_EQ(flag, 0);
    W.U.flush_all();
    listing = read_file(dir.file("case.mec.sal"));
    results = read_file(dir.file("case.post.res"));
    log = read_file(dir.file("case.mec.log"));
    curve = read_file(dir.file("case.AA"));
    // Output after the save, which a resumed run discards.
    W.U.write(kUnitListing, "listing after the save");
    W.U.write(kUnitResults, "results after the save");
    W.U.write(kUnitLog, "log after the save");
    write_file(dir.file("case.AA"), curve + " 3 4\n");
    write_file(dir.file("case.AB"), "written after the save\n");
    W.U.close_all();

    set_up(R, s, o.ksolv, dir, o.tiny);
    open_files(R, dir);
    next_card(R);
    next_card(R);
  }
  void resume(Family f) {
    int flag = 0;
    SAVE_START(R, f, flag);
    R.U.flush_all();
  }
  std::string file(const char* name) const { return read_file(dir.file(name)); }
  // The reader set up from another data file, its model read.
  void other_data(const std::string& text) {
    R.U.close(kUnitData);
    write_file(dir.file("case.dts"), text);
    R.U.open(kUnitData, dir.file("case.dts"), Position::Start);
    next_card(R);
    next_card(R);
  }
};

TEST(RestartRecord, EveryItemComesBackInEachFamily) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.word);
    SavedRun run(s);
    run.resume(s.f);
    each_array(run.R, run.W, [](auto& got, auto& want) { expect_same(got, want); });
    const Control &C = run.R.C, &S = run.W.C;
    EXPECT_EQ(C.NINCL, 4);
    EXPECT_EQ(C.KBCON, S.KBCON); EXPECT_EQ(C.NUMAT, S.NUMAT); EXPECT_EQ(C.NCALL, S.NCALL);
    EXPECT_EQ(C.IFIELD, S.IFIELD); EXPECT_EQ(C.NVFIX, S.NVFIX); EXPECT_EQ(C.NNOINT, S.NNOINT);
    EXPECT_EQ(C.NTFIX, S.NTFIX); EXPECT_EQ(C.NCONV, S.NCONV); EXPECT_EQ(C.NEQ, S.NEQ);
    EXPECT_EQ(C.NBREN, S.NBREN); EXPECT_EQ(C.NBAND, S.NBAND); EXPECT_EQ(C.IDINA, S.IDINA);
    EXPECT_EQ(C.INERT, S.INERT); EXPECT_EQ(C.TTIME, S.TTIME); EXPECT_EQ(C.DISGL, S.DISGL);
    EXPECT_EQ(C.POTIN, S.POTIN); EXPECT_EQ(C.POTDI, S.POTDI); EXPECT_EQ(C.ENEIN, S.ENEIN);
    EXPECT_EQ(C.ENEDI, S.ENEDI);
    EXPECT_EQ(run.R.EN.POTDEF, 7.25); EXPECT_EQ(run.R.EN.DAMGLO, 9.25);
    EXPECT_EQ(run.R.EN.DANFOR, 11.25);
    EXPECT_EQ(C.IACEL, S.IACEL); EXPECT_EQ(C.KINTP, S.KINTP); EXPECT_EQ(C.NSTEP, S.NSTEP);
    EXPECT_EQ(C.IMCON, S.IMCON); EXPECT_EQ(C.RAYLA, S.RAYLA); EXPECT_EQ(C.RAYLB, S.RAYLB);
    EXPECT_EQ(C.BETNW, S.BETNW); EXPECT_EQ(C.GAMNW, S.GAMNW); EXPECT_EQ(C.IFATI, S.IFATI);
    EXPECT_EQ(C.TCYCL, S.TCYCL); EXPECT_EQ(C.FATR, S.FATR); EXPECT_EQ(C.EXPCY, S.EXPCY);
    EXPECT_EQ(C.NFATP, S.NFATP); EXPECT_EQ(C.CYCLE, S.CYCLE); EXPECT_EQ(C.FACTO, S.FACTO);
    EXPECT_EQ(C.FACTOM, S.FACTOM); EXPECT_EQ(C.NOUTS, 3); EXPECT_EQ(C.NOUTC, 4);
    // The band matrix comes with its right-hand side and band width.
    EXPECT_EQ(run.R.G.ELOADG.extent(), s.ntotv);
    EXPECT_EQ(C.MBAND, 5);
    // The thermal list keeps its own length, longer than NVFIX.
    EXPECT_EQ(run.R.B.NOFIXT.extent(), 3);
  }
}

// The reader's point stores and element records start with no word in use;
// they come back with the writer's words (gaps, -0.0 and all), hold only
// those in the record, and grow on from there as the writer's do.
TEST(RestartRecord, CompactStoresComeBackWithTheWordsInUse) {
  struct Case {
    CompactStore Database::*store;
    std::vector<int> words;  // the filler's: two of every three
    long record;             // a record to grow by word 1
  };
  const Case cases[] = {{&Database::BAS1_V3D, {2, 3, 5, 6, 8, 9, 11}, 4},
                        {&Database::VBAS5, {2, 3, 5, 6, 8, 9}, 2}};
  for (const Case& c : cases) {
    SavedRun run(kShapes[1]);
    CompactStore &got = run.R.DB.*c.store, &want = run.W.DB.*c.store;
    SCOPED_TRACE(got.name());
    ASSERT_EQ(got.present_count(), 0);
    ASSERT_EQ(want.present(), c.words);
    run.resume(Family::Solid3D);
    expect_same(got, want);
    EXPECT_TRUE(std::signbit(got.get(1, 3)));
    EXPECT_EQ(got.get(c.record, 1), 0.0);
    for (CompactStore* s : {&got, &want}) s->set(c.record, 1, 0.5);
    expect_same(got, want);
    EXPECT_EQ(got.present_count(), static_cast<long>(c.words.size()) + 1);
  }
}

TEST(RestartRecord, ResumesWithTheIncrementAfterTheSavedOne) {
  struct Case {
    const char* what;
    int incr, nincl, idina;
    int ILOAD1, INCR1, INCRL;
  };
  // The saved interval is number 2; a dynamic one has 7 time steps.
  const Case cases[] = {
      {"middle of a static interval", 2, 4, 0, 2, 3, 4},
      {"last increment of its interval", 4, 4, 0, 3, 1, 4},
      {"past the last increment", 5, 4, 0, 3, 1, 4},
      {"middle of a dynamic interval", 2, 4, 1, 2, 3, 7},
      // A dynamic interval runs its record's steps, whatever its control
      // card counted: it goes on after step 4 and ends after step 7.
      {"dynamic interval goes on past its card's count", 4, 4, 1, 2, 5, 7},
      {"last step of a dynamic interval", 7, 4, 1, 3, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SavedRun run(kShapes[1], {4, c.incr, c.nincl, c.idina});
    run.R.C.NINCS = 3;
    run.resume(Family::Solid3D);
    const Control& C = run.R.C;
    EXPECT_EQ(C.ILOAD1, c.ILOAD1);
    EXPECT_EQ(C.ILOAD, c.ILOAD1);
    EXPECT_EQ(C.INCR1, c.INCR1);
    EXPECT_EQ(C.INCR, c.INCR1);
    EXPECT_EQ(C.INCRL, c.INCRL);
    EXPECT_EQ(C.NINCS, 0);  // the resumed increment reads a fresh card
  }
}

TEST(RestartRecord, FilesGoBackToWhereTheyStoodAtTheSave) {
  SavedRun run(kShapes[0]);
  run.resume(Family::Solid2D);
  // The data file reads on after the last card read before the save.
  EXPECT_EQ(next_card(run.R), "CARD 3");
  // Output after the save is gone; the listing then shows the restart
  // banner with the restored pass counter plus one.
  EXPECT_EQ(run.file("case.mec.sal"),
            run.listing + std::string(80, '=') + "\n####---> RESTART   Nro.:    7\n");
  EXPECT_EQ(run.file("case.post.res"), run.results);
  EXPECT_EQ(run.file("case.mec.log"), run.log);
  // Curve files: AA back to its length at the save; AB did not exist then
  // (the save created it empty).
  EXPECT_EQ(run.file("case.AA"), run.curve);
  EXPECT_EQ(run.file("case.AB"), "");
  // Later output goes on at the cut.
  run.R.U.write(kUnitResults, "resumed");
  run.R.U.flush_all();
  EXPECT_EQ(run.file("case.post.res"), run.results + "resumed\n");
}

TEST(RestartRecord, DynamicsFileReadsOnFromItsSavedPosition) {
  SavedRun run(kShapes[1], {4, 2, 4, 1, true});
  run.resume(Family::Solid3D);
  ASSERT_TRUE(run.R.U.is_open(kUnitDynamics));
  std::string line;
  ASSERT_TRUE(run.R.U.read(kUnitDynamics, line));
  EXPECT_EQ(line, "DYN 3");
}

TEST(RestartRecord, DynamicsFileStaysClosedWhenItWasNotOpen) {
  SavedRun run(kShapes[1], {4, 2, 4, 1, false});
  run.resume(Family::Solid3D);
  EXPECT_FALSE(run.R.U.is_open(kUnitDynamics));
}

TEST(RestartRecord, SparseSolverIn3DLeavesTheBandMatrixOut) {
  struct Case {
    const Shape& shape;
    bool band_back;
  };
  const Case cases[] = {{kShapes[1], false}, {kShapes[0], true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape.word);
    SavedRun run(c.shape, {6});
    const auto with_band = std::filesystem::file_size(run.dir.file("fort.7"));
    run.resume(c.shape.f);
    EXPECT_EQ(run.R.G.STIFFG.allocated(), c.band_back);
    if (c.band_back) expect_same(run.R.G.STIFFG, run.W.G.STIFFG);
    // Everything after the band position still lines up.
    expect_same(run.R.G.IPERM, run.W.G.IPERM);
    expect_same(run.R.G.TDISPT, run.W.G.TDISPT);
    // 12 x 5 band values and their 4 bounds are the difference.
    SavedRun band(c.shape, {4});
    const auto written = std::filesystem::file_size(band.dir.file("fort.7"));
    EXPECT_EQ(written - with_band, c.band_back ? 0u : 12u * 5 * 8 + 4 * 8);
  }
}

TEST(RestartRecord, EachWriteReplacesTheWholeFile) {
  SavedRun run(kShapes[1]);
  const auto once = std::filesystem::file_size(run.dir.file("fort.7"));
  // Same run, a later increment saved twice.
  Analysis& W = run.W;
  open_files(W, run.dir);
  for (int k = 0; k < 4; ++k) next_card(W);
  W.C.INCR = 3;
  int flag = 7;
  SAVE_START(W, Family::Solid3D, flag);
  W.C.INCR = 1;
  flag = 1;
  SAVE_START(W, Family::Solid3D, flag);
  W.U.close_all();
  EXPECT_EQ(std::filesystem::file_size(run.dir.file("fort.7")), once);
  run.resume(Family::Solid3D);
  EXPECT_EQ(run.R.C.INCR, 2);  // resumes after the latest save (increment 1)
}

// The words of two stores, bit for bit (NaN and -0.0 included).
void expect_same_bits(const CompactStore& got, const CompactStore& want) {
  ASSERT_EQ(got.present(), want.present()) << got.name();
  ASSERT_EQ(got.compact().size(), want.compact().size()) << got.name();
  EXPECT_EQ(std::memcmp(got.compact().data(), want.compact().data(),
                        got.compact().size() * sizeof(double)),
            0)
      << got.name();
}

// Saves the writer's state again, nothing else having moved.
void save_again(SavedRun& run) {
  Analysis& W = run.W;
  open_files(W, run.dir);
  for (int k = 0; k < 4; ++k) next_card(W);
  int flag = 1;
  SAVE_START(W, Family::Solid3D, flag);
  W.U.close_all();
}

// A point record the same as the one before it, or all +0.0, travels as
// its kind alone: of BAS1_V3D's 4 records of 7 words in use, record 2 is
// record 1 again and record 4 is zero, so the record is 2 x 7 x 8 = 112
// bytes shorter than with 4 distinct records; the reader gets every bit
// back (the -0.0 of record 1 and a NaN of record 3 included), and a record
// of -0.0 words is not taken for zero.
TEST(RestartRecord, RepeatedAndZeroPointRecordsTravelAsTheirKind) {
  SavedRun run(kShapes[1]);
  const auto distinct = std::filesystem::file_size(run.dir.file("fort.7"));
  CompactStore& s = run.W.DB.BAS1_V3D;
  ASSERT_EQ(s.present_count(), 7);
  for (int w : s.present()) {
    s.set(2, w, s.get(1, w));
    s.set(4, w, 0.0);
  }
  s.set(3, 2, std::nan(""));
  save_again(run);
  EXPECT_EQ(std::filesystem::file_size(run.dir.file("fort.7")), distinct - 112);
  run.resume(Family::Solid3D);
  expect_same_bits(run.R.DB.BAS1_V3D, s);
  EXPECT_TRUE(std::signbit(run.R.DB.BAS1_V3D.get(2, 3)));  // record 1's -0.0, repeated
  EXPECT_TRUE(std::isnan(run.R.DB.BAS1_V3D.get(3, 2)));
  expect_same_bits(run.R.DB.BAS2_V3D, run.W.DB.BAS2_V3D);

  // Every word -0.0: stored, not zero.
  for (int w : s.present()) s.set(4, w, -0.0);
  save_again(run);
  EXPECT_EQ(std::filesystem::file_size(run.dir.file("fort.7")), distinct - 56);

  // +0.0 but for the record's very first byte (the least denormal in its
  // first word): stored, not zero, and read back bit for bit.
  for (int w : s.present()) s.set(4, w, 0.0);
  s.set(4, s.present().front(), std::numeric_limits<double>::denorm_min());
  save_again(run);
  EXPECT_EQ(std::filesystem::file_size(run.dir.file("fort.7")), distinct - 56);
  run.resume(Family::Solid3D);
  expect_same_bits(run.R.DB.BAS1_V3D, s);
}

// A record that differs from the one before only in its last word, or from
// +0.0 only in its last word's highest byte (the smallest normal's
// exponent bit), is stored: the record is as long as with 4 distinct
// records, and read back bit for bit.
TEST(RestartRecord, RecordsDifferingInTheirLastWordAreStored) {
  SavedRun run(kShapes[1]);
  const auto distinct = std::filesystem::file_size(run.dir.file("fort.7"));
  CompactStore& s = run.W.DB.BAS1_V3D;
  const int last = s.present().back();
  for (int w : s.present()) {
    s.set(2, w, s.get(1, w));
    s.set(4, w, 0.0);
  }
  s.set(2, last, s.get(1, last) + 1.0);
  s.set(4, last, std::numeric_limits<double>::min());
  save_again(run);
  EXPECT_EQ(std::filesystem::file_size(run.dir.file("fort.7")), distinct);
  run.resume(Family::Solid3D);
  expect_same_bits(run.R.DB.BAS1_V3D, s);
}

// Each save keeps the record before it as fort.7.old and the next save
// writes over that one: a longer old record is cut to the new length, and
// the record read back is the one saved last. The end of the run removes
// the old record.
TEST(RestartRecord, EachSaveWritesOverTheRecordBeforeThePrevious) {
  SavedRun run(kShapes[1]);
  const std::string first = run.file("fort.7");
  EXPECT_FALSE(std::filesystem::exists(run.dir.file("fort.7.old")));
  CompactStore& s = run.W.DB.BAS1_V3D;
  for (long r = 2; r <= 4; ++r)
    for (int w : s.present()) s.set(r, w, s.get(1, w));
  save_again(run);
  const std::string second = run.file("fort.7");
  EXPECT_EQ(second.size(), first.size() - 3 * 7 * 8);
  EXPECT_TRUE(run.file("fort.7.old") == first);
  save_again(run);  // over the first record's file, 168 bytes longer
  EXPECT_TRUE(run.file("fort.7") == second);
  EXPECT_TRUE(run.file("fort.7.old") == second);
  EXPECT_FALSE(std::filesystem::exists(run.dir.file("fort.7.new")));
  run.resume(Family::Solid3D);
  expect_same_bits(run.R.DB.BAS1_V3D, s);
  remove_restart_spare(run.W);
  EXPECT_FALSE(std::filesystem::exists(run.dir.file("fort.7.old")));
  EXPECT_TRUE(run.file("fort.7") == second);
}

// A record file that is also another name's (a hard link, or a symbolic
// link to a file) is replaced, never written over: after three saves the
// other file still holds the first record.
TEST(RestartRecord, ALinkedRecordFileIsNeverWrittenOver) {
  for (const bool symbolic : {false, true}) {
    SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
    SavedRun run(kShapes[1]);
    const std::string first = run.file("fort.7");
    const std::string copy = run.dir.file("kept.7");
    if (symbolic) {
      std::filesystem::rename(run.dir.file("fort.7"), copy);
      std::filesystem::create_symlink(copy, run.dir.file("fort.7"));
    } else {
      std::filesystem::create_hard_link(run.dir.file("fort.7"), copy);
    }
    CompactStore& s = run.W.DB.BAS1_V3D;
    for (int w : s.present()) s.set(2, w, s.get(1, w));
    save_again(run);
    save_again(run);
    save_again(run);
    EXPECT_TRUE(read_file(copy) == first);
    EXPECT_EQ(std::filesystem::file_size(run.dir.file("fort.7")), first.size() - 7 * 8);
    EXPECT_FALSE(std::filesystem::is_symlink(run.dir.file("fort.7")));
  }
}

// The record written in two steps, with output, new output counters and
// new interval copies between them, is byte for byte the record written in
// one go after them; a resumed run finds the files, counters and copies as
// they stood at the second step.
TEST(RestartRecord, TwoStepsWriteTheRecordOfOneGo) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.word);
    SavedRun run(s);
    Analysis& W = run.W;
    const std::string listing_before = run.file("case.mec.sal");
    open_files(W, run.dir);
    for (int k = 0; k < 4; ++k) next_card(W);
    W.C.INCR = 3;
    int flag = 1;
    {
      RestartWrite record(W, s.f);
      W.U.write(kUnitListing, "listing between the steps");
      W.U.write(kUnitResults, "results between the steps");
      next_card(W);
      W.C.NOUTS = 8, W.C.NOUTC = 9, W.C.FACTOM = 0.875;
      W.B.FIXEMM(1) = -4.0;
      W.G.TDISPM(2, 3) = -5.0;
      record.finish(flag);
    }
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(W.U.is_open(7));
    const std::string two_steps = run.file("fort.7");
    flag = 1;
    SAVE_START(W, s.f, flag);
    EXPECT_TRUE(run.file("fort.7") == two_steps);
    EXPECT_FALSE(std::filesystem::exists(run.dir.file("fort.7.new")));
    W.U.write(kUnitListing, "listing after the save");
    W.U.close_all();

    run.resume(s.f);
    const Control& C = run.R.C;
    EXPECT_EQ(C.INCR, 4);
    EXPECT_EQ(next_card(run.R), "CARD 4");
    EXPECT_EQ(run.file("case.mec.sal"), listing_before + "listing between the steps\n" +
                                            std::string(80, '=') + "\n####---> RESTART   Nro.:    7\n");
    EXPECT_EQ(C.NOUTS, 8);
    EXPECT_EQ(C.NOUTC, 9);
    EXPECT_EQ(C.FACTOM, 0.875);
    EXPECT_EQ(run.R.B.FIXEMM(1), -4.0);
    EXPECT_EQ(run.R.G.TDISPM(2, 3), -5.0);
  }
}

// A run stopped between the two steps (a fault in the converged output)
// leaves the previous record as it was, and a resumed run reads that one.
TEST(RestartRecord, AStopBetweenTheStepsLeavesThePreviousRecord) {
  SavedRun run(kShapes[1]);
  const std::string previous = run.file("fort.7");
  Analysis& W = run.W;
  open_files(W, run.dir);
  for (int k = 0; k < 5; ++k) next_card(W);
  W.C.INCR = 3;
  try {
    RestartWrite record(W, Family::Solid3D);
    W.U.write(kUnitListing, "output that fails");
    fatal("A FAULT IN THE OUTPUT");
  } catch (const RunStop&) {
  }
  EXPECT_FALSE(W.U.is_open(7));
  EXPECT_FALSE(std::filesystem::exists(run.dir.file("fort.7.new")));  // given up, removed
  EXPECT_TRUE(run.file("fort.7") == previous);
  W.U.close_all();
  run.resume(Family::Solid3D);
  EXPECT_EQ(run.R.C.INCR, 3);  // after the saved increment 2
  EXPECT_EQ(next_card(run.R), "CARD 3");
}

TEST(RestartRecord, ASaveAfterAnUnterminatedLastLineResumesAtTheEndOfTheData) {
  // The saving run read the whole data file, whose last line has no line end.
  const std::string data = "MODEL\nNLOAD 2\nCARD 1\nCARD 2";
  SavedRun run(kShapes[1]);
  Analysis& W = run.W;
  write_file(run.dir.file("case.dts"), data);
  open_files(W, run.dir);
  for (int k = 0; k < 4; ++k) next_card(W);
  ASSERT_EQ(next_card(W), "<end>");
  int flag = 1;
  SAVE_START(W, Family::Solid3D, flag);
  W.U.close_all();

  run.other_data(data);
  run.resume(Family::Solid3D);
  EXPECT_EQ(next_card(run.R), "<end>");
  EXPECT_EQ(run.R.C.INCR, 3);
}

// A record that cannot be resumed from stops the run with its diagnostic,
// before any file is moved or cut.
TEST(RestartRecord, UnusableRecordsStopWithoutTouchingTheFiles) {
  struct Case {
    const char* what;
    void (*damage)(SavedRun& run);
    const char* text;
  };
  const Case cases[] = {
      {"missing", [](SavedRun& run) { std::filesystem::remove(run.dir.file("fort.7")); },
       "RESTART RECORD MISSING OR EMPTY (fort.7)"},
      {"empty", [](SavedRun& run) { write_file(run.dir.file("fort.7"), ""); },
       "RESTART RECORD MISSING OR EMPTY (fort.7)"},
      {"cut inside a record",
       [](SavedRun& run) {
         const std::string b = read_file(run.dir.file("fort.7"));
         write_file(run.dir.file("fort.7"), b.substr(0, b.size() / 2));
       },
       "RESTART RECORD CUT SHORT (fort.7)"},
      {"cut after a whole record",
       [](SavedRun& run) {
         const std::string b = read_file(run.dir.file("fort.7"));
         const std::uint32_t n = static_cast<unsigned char>(b[0]) |
                                 static_cast<unsigned char>(b[1]) << 8;
         write_file(run.dir.file("fort.7"), b.substr(0, n + 8));
       },
       "RESTART RECORD CUT SHORT (fort.7)"},
      {"another problem type",
       [](SavedRun& run) { run.R.C.WORDS(1) = pad("ACOP3D", 64); },
       "RESTART RECORD OF ANOTHER PROBLEM (fort.7)"},
      {"another node count", [](SavedRun& run) { run.R.C.NPOIN = 5; },
       "RESTART RECORD OF ANOTHER PROBLEM (fort.7)"},
      {"another solver", [](SavedRun& run) { run.R.C.KSOLV = 6; },
       "RESTART RECORD OF ANOTHER PROBLEM (fort.7)"},
      {"a store of another length",
       [](SavedRun& run) { run.R.DB.VBAS5.allocate(11, 2); },
       "RESTART RECORD OF ANOTHER PROBLEM (fort.7)"},
      {"a point store of another record count",
       [](SavedRun& run) { run.R.DB.BAS1_V3D.allocate(11, 5); },
       "RESTART RECORD OF ANOTHER PROBLEM (fort.7)"},
      {"a record of an earlier layout, point records in full",
       [](SavedRun& run) {
         std::string b = read_file(run.dir.file("fort.7"));
         const std::size_t at = b.find("TAVRO RESTART ");
         ASSERT_NE(at, std::string::npos);
         b.replace(at, 16, "TAVRO RESTART 05");
         write_file(run.dir.file("fort.7"), b);
       },
       "RESTART RECORD OF ANOTHER PROBLEM (fort.7)"},
      {"not a restart record of this program",
       [](SavedRun& run) {
         std::string b = read_file(run.dir.file("fort.7"));
         b[4] = 'X';
         write_file(run.dir.file("fort.7"), b);
       },
       "RESTART RECORD OF ANOTHER PROBLEM (fort.7)"},
      {"a data file shorter than the saved position",
       [](SavedRun& run) { run.other_data("MODEL\nNLOAD 2\nCARD 1\n"); },
       "RESTART RECORD DOES NOT FIT THE DATA FILE"},
      {"a position inside a line of the data file",
       [](SavedRun& run) { run.other_data("MODEL\nNLOAD 2\nCARD 1 IS LONGER\nCARD 2\n"); },
       "RESTART RECORD DOES NOT FIT THE DATA FILE"},
      {"bytes after the last record",
       [](SavedRun& run) { write_file(run.dir.file("fort.7"), run.file("fort.7") + "more"); },
       "RESTART RECORD DAMAGED (fort.7)"},
      {"a word of the stores changed",
       [](SavedRun& run) {
         std::string b = read_file(run.dir.file("fort.7"));
         b[b.size() / 2] ^= 1;
         write_file(run.dir.file("fort.7"), b);
       },
       "RESTART RECORD DAMAGED (fort.7)"},
      {"a data position before the end of the model",
       [](SavedRun& run) {
         for (int k = 0; k < 3; ++k) next_card(run.R);
       },
       "RESTART RECORD DOES NOT FIT THE DATA FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SavedRun run(kShapes[1]);
    const std::string listing_before = run.file("case.mec.sal");
    c.damage(run);
    int flag = 0;
    try {
      SAVE_START(run.R, Family::Solid3D, flag);
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& s) {
      EXPECT_EQ(s.status, 1);
      EXPECT_TRUE(s.reported);
    }
    const std::string listing = run.file("case.mec.sal");
    // Nothing cut: the listing still holds what came after the save, then
    // the error block.
    EXPECT_EQ(listing.compare(0, listing_before.size(), listing_before), 0);
    EXPECT_NE(listing.find(c.text), std::string::npos);
    EXPECT_EQ(run.file("case.post.res"), run.results + "results after the save\n");
    EXPECT_EQ(run.file("case.AA"), run.curve + " 3 4\n");
    if (std::string(c.what) == "missing") {
      EXPECT_FALSE(std::filesystem::exists(run.dir.file("fort.7")));
    }
  }
}

// The checksum of bytes given in pieces is that of the bytes given whole,
// however they are split (the writer sums a record piece by piece, the
// reader whole); the empty input gives the scheme's known value, and any
// one bit changed, anywhere in short and long inputs, changes the sum.
TEST(RecordChecksum, PiecesSumAsTheWholeAndEveryBitCounts) {
  std::string bytes(1000, '\0');
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>((k * 7919 + 13) % 251);
  auto whole = [](const std::string& b, std::size_t n) {
    RecordHash h;
    h.add(b.data(), n);
    return h.value();
  };
  EXPECT_EQ(whole(bytes, 0), 0xEF46DB3751D8E999u);
  for (std::size_t n : {1u, 3u, 4u, 7u, 8u, 31u, 32u, 33u, 64u, 100u, 1000u}) {
    const std::uint64_t one = whole(bytes, n);
    for (std::size_t step : {1u, 5u, 8u, 13u, 32u, 40u}) {
      RecordHash h;
      for (std::size_t at = 0; at < n; at += step) h.add(bytes.data() + at, std::min(step, n - at));
      EXPECT_EQ(h.value(), one) << n << " in pieces of " << step;
    }
    for (std::size_t bit = 0; bit < 8 * n; ++bit) {
      std::string b = bytes;
      b[bit / 8] = static_cast<char>(b[bit / 8] ^ (1 << (bit % 8)));
      ASSERT_NE(whole(b, n), one) << n << " bit " << bit;
    }
  }
  EXPECT_NE(whole(std::string(8, '\0'), 8), whole(std::string(9, '\0'), 9));  // the length counts
}

// Any damage to a record, each of its bytes turned over in turn or each of
// its 8-byte blocks set to 0xff (length markers, tag, counts,
// bounds, stores and checksums alike), stops the read-back with a restart
// diagnostic before anything is read back: the reader's state is as the
// set-up left it, the record stays as it is, and no output file is cut.
// The undamaged record then resumes. (The damage is written over the
// record in place and taken back after each try.)
TEST(RestartRecord, EveryDamagedByteStopsTheReadBack) {
  const Shape small[] = {{Family::Solid2D, "MEC2D", 8, 4, 2}, {Family::Solid3D, "MEC3D", 12, 6, 3}};
  for (const Shape& s : small) {
    SCOPED_TRACE(s.word);
    Saved o;
    o.tiny = true;
    SavedRun run(s, o);
    const std::string record = run.file("fort.7"), listing = run.file("case.mec.sal");
    ASSERT_LT(record.size(), 5000u);
    const int fd = open(run.dir.file("fort.7").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    int stopped = 0, tried = 0;
    // The record with `bytes` written at `at`, read back by a fresh reader.
    auto expect_refused = [&](std::size_t at, const std::string& bytes) {
      if (record.compare(at, bytes.size(), bytes) == 0) return;
      ++tried;
      ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)),
                static_cast<ssize_t>(bytes.size()));
      Analysis R;
      set_up(R, s, o.ksolv, run.dir, o.tiny);
      open_files(R, run.dir);
      next_card(R);
      next_card(R);
      int flag = 0;
      try {
        SAVE_START(R, s.f, flag);
      } catch (const RunStop& stop) {
        if (stop.reported && R.C.ERRMSG.find("RESTART RECORD") != std::string::npos) ++stopped;
      }
      if (R.C.INCR != 0 || R.C.NVFIX != 0 || R.B.NOFIX.allocated() || R.G.TDISP(1, 1) != 0.0)
        ADD_FAILURE() << "read back from a record damaged at byte " << at;
      std::string now(bytes.size(), ' ');
      if (pread(fd, now.data(), now.size(), static_cast<off_t>(at)) != static_cast<ssize_t>(now.size()) ||
          now != bytes)
        ADD_FAILURE() << "record moved, byte " << at;
      ASSERT_EQ(pwrite(fd, record.data() + at, bytes.size(), static_cast<off_t>(at)),
                static_cast<ssize_t>(bytes.size()));
    };
    for (std::size_t at = 0; at < record.size(); ++at)
      expect_refused(at, std::string(1, static_cast<char>(~record[at])));
    for (std::size_t at = 0; at + 8 <= record.size(); at += 8) expect_refused(at, std::string(8, '\xff'));
    close(fd);
    EXPECT_EQ(stopped, tried);
    EXPECT_GT(tried, static_cast<int>(record.size()));
    EXPECT_EQ(run.file("case.post.res"), run.results + "results after the save\n");
    EXPECT_EQ(run.file("case.AA"), run.curve + " 3 4\n");
    EXPECT_EQ(run.file("case.mec.sal").compare(0, listing.size(), listing), 0);

    ASSERT_TRUE(run.file("fort.7") == record);
    run.resume(s.f);
    expect_same(run.R.G.TDISP, run.W.G.TDISP);
    EXPECT_EQ(run.R.C.INCR, 3);
  }
}

TEST(CurveFiles, WithoutCurvesTheOneFileAAIsCreatedAndMeasured) {
  TempDir dir;
  Analysis A;
  A.C.NCURV = 0;
  A.C.CB = dir.file("case.mec.sal");
  A.C.LBASE = static_cast<int>(dir.file("case").size());
  Array1<std::int64_t> ILCUR("ILCUR");
  ILCUR.allocate(1);
  ILCUR(1) = 99;
  ARC_COMPLEMT(A, 1, ILCUR);
  EXPECT_EQ(ILCUR(1), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.file("case.AA")));
  EXPECT_FALSE(A.U.is_open(36));
}

TEST(FilePositions, APositionBeyondTheEndNeverLengthensTheFile) {
  TempDir dir;
  Analysis A;
  write_file(dir.file("f.txt"), "abc\ndef\n");
  A.U.open(40, dir.file("f.txt"), Position::Append);
  EXPECT_EQ(LASTLINE(A, 1, 0, 40), 8);
  EXPECT_EQ(LASTLINE(A, 0, 4, 40), 0);
  EXPECT_EQ(LASTLINE(A, 1, 0, 40), 4);
  EXPECT_EQ(LASTLINE(A, 0, 100, 40), 1);
  A.U.truncate_here(40);
  EXPECT_EQ(LASTLINE(A, 0, -1, 40), 1);
  A.U.close(40);
  EXPECT_EQ(read_file(dir.file("f.txt")), "abc\ndef\n");
}

}  // namespace
}  // namespace tavro
