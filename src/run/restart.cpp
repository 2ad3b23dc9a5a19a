#include "run/restart.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/stops.h"
#include "core/fixed.h"
#include "core/records.h"
#include "core/stop.h"
#include "output/curves.h"

namespace tavro {

namespace {

constexpr int kRestartUnit = 7;
constexpr std::size_t kTagLength = 16;
const char* const kTag = "TAVRO RESTART 09";  // layout version of the file

const char* const kMissing = "  >>>> RESTART RECORD MISSING OR EMPTY (fort.7)";
const char* const kShort = "  >>>> RESTART RECORD CUT SHORT (fort.7)";
const char* const kForeign = "  >>>> RESTART RECORD OF ANOTHER PROBLEM (fort.7)";
const char* const kNotThisData = "  >>>> RESTART RECORD DOES NOT FIT THE DATA FILE";
const char* const kDamaged = "  >>>> RESTART RECORD DAMAGED (fort.7)";

// The restart faults: an optional detail line on the listing, then the
// family's stop routine.
[[noreturn]] void restart_fault(Analysis& A, const std::string& text, const std::string& detail,
                                double v1, double v2) {
  if (!detail.empty()) A.U.write(kUnitListing, " --> " + detail);
  runend(A, text, v1, v2);
}

// What the families keep in their own point stores.
struct RestartTraits {
  Family family;
  CompactStore Database::*points[2];  // point results, internal variables
  Array2<double> Database::*matrices;
  bool band_left_out_with_sparse;  // no band matrix in the record when KSOLV = 6
};

const RestartTraits kTraits[] = {
    {Family::Solid2D, {&Database::BAS1_V2D, &Database::BAS2_V2D}, &Database::VBAS4, false},
    {Family::Solid3D, {&Database::BAS1_V3D, &Database::BAS2_V3D}, &Database::BAS4_V3D, true},
    {Family::Shell, {&Database::BAS1_SH, &Database::BAS2_SH}, &Database::VBAS4, false},
};

const RestartTraits& restart_traits(Family f) {
  for (const RestartTraits& t : kTraits)
    if (t.family == f) return t;
  fatal("NO RESTART RECORD FOR THIS FAMILY");
}

// How the read-back treats an array's saved bounds: arrays the model set-up
// has created must already have them (else the record is another
// problem's); the interval arrays that the skipped load-interval input would
// have created, and the band matrix, are created with them.
enum class Bounds { Kept, Taken };

// One record in either direction: the item list is written once and both
// the writer and the reader walk it.
class Transfer {
 public:
  Transfer(Analysis& A, RecordPieces& w) : A_(A), w_(&w) {}
  Transfer(Analysis& A, RecordReader& r) : A_(A), r_(&r) {}

  template <typename T>
  Transfer& value(T& v) {
    if (w_) {
      w_->put(v);
    } else {
      need(sizeof(T));
      r_->get(v);
    }
    return *this;
  }

  Transfer& text(std::string& s, std::size_t n) {
    if (w_) {
      w_->put_text(s, n);
    } else {
      need(n);
      r_->get_text(s, n);
    }
    return *this;
  }

  // The array's bounds (lower, upper per dimension, 64-bit), then its
  // elements in storage order.
  template <typename T, int N>
  Transfer& array(ArrayN<T, N>& a, Bounds how = Bounds::Kept) {
    std::array<std::int64_t, 2 * N> b{};
    if (w_) {
      for (int d = 0; d < N; ++d) {
        b[2 * d] = a.lower(d + 1);
        b[2 * d + 1] = a.upper(d + 1);
      }
      for (std::int64_t& v : b) w_->put(v);
      w_->put_array(a);
      return *this;
    }
    for (std::int64_t& v : b) value(v);
    need_elements(b, sizeof(T));
    if (how == Bounds::Taken) {
      allocate_to(a, b, std::make_index_sequence<N>{});
    } else {
      for (int d = 0; d < N; ++d)
        if (a.lower(d + 1) != b[2 * d] || a.upper(d + 1) != b[2 * d + 1])
          restart_fault(A_, kForeign, "ARRAY " + a.name() + ": SAVED BOUNDS DIFFER IN DIMENSION",
                        d + 1, static_cast<double>(b[2 * d + 1] - b[2 * d] + 1));
    }
    r_->get_array(a);
    return *this;
  }

  // A compact store: its record length and record count (64-bit), which
  // must be this run's, the count of present words and the words
  // (ascending), then one kind byte per record and the data of the present
  // words of the records of kind kStored, record after record. The
  // converged and current states of a point are alike after a converged
  // increment, and so are many a point's composite and component records:
  // a record the same as the one before it (bit for bit) or all +0.0 is
  // told by its kind alone.
  Transfer& store(CompactStore& s) {
    std::int64_t length = s.length(), records = s.records(), count = s.present_count();
    value(length).value(records);
    if (r_ && (length != s.length() || records != s.records()))
      restart_fault(A_, kForeign, "STORE " + s.name() + ": SAVED SIZE DIFFERS",
                    static_cast<double>(length), static_cast<double>(records));
    value(count);
    if (r_ && (count < 0 || count > length))
      restart_fault(A_, kForeign, "STORE " + s.name() + ": PRESENT WORD COUNT",
                    static_cast<double>(count), static_cast<double>(length));
    std::vector<int> words = s.present();
    words.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < words.size(); ++i) {
      value(words[i]);
      if (r_ && (words[i] < 1 || words[i] > length || (i > 0 && words[i] <= words[i - 1])))
        restart_fault(A_, kForeign, "STORE " + s.name() + ": PRESENT WORDS", words[i],
                      static_cast<double>(i + 1));
    }
    const auto nrec = static_cast<std::size_t>(records), width = static_cast<std::size_t>(count);
    const std::size_t row = width * sizeof(double);
    if (w_) {
      const char* data = reinterpret_cast<const char*>(s.compact().data());
      std::vector<char>& kinds = kinds_.emplace_back(record_kinds(data, nrec, row));
      w_->put_bytes(kinds.data(), kinds.size());
      // Runs of stored records go as one piece each.
      for (std::size_t r = 0; r < nrec;) {
        if (kinds[r] != kStored) {
          ++r;
          continue;
        }
        std::size_t end = r + 1;
        while (end < nrec && kinds[end] == kStored) ++end;
        w_->put_bytes(data + r * row, (end - r) * row);
        r = end;
      }
      return tail(s);
    }
    need(nrec);
    const char* kinds = r_->take(nrec);
    std::size_t stored = 0;
    for (std::size_t r = 0; r < nrec; ++r) {
      const char k = kinds[r];
      if (k != kStored && k != kRepeat && k != kZero)
        restart_fault(A_, kForeign, "STORE " + s.name() + ": RECORD KIND", k, static_cast<double>(r + 1));
      if (r == 0 && k == kRepeat)
        restart_fault(A_, kForeign, "STORE " + s.name() + ": RECORD KIND", k, 1);
      if (k == kStored) ++stored;
    }
    const std::array<std::int64_t, 4> b{1, static_cast<std::int64_t>(stored), 1, count};
    need_elements(b, sizeof(double));
    s.adopt_present(words);
    char* data = reinterpret_cast<char*>(s.compact().data());
    const char* from = r_->take(stored * row);
    for (std::size_t r = 0; r < nrec && row > 0; ++r) {
      char* to = data + r * row;
      if (kinds[r] == kStored) {
        std::memcpy(to, from, row);
        from += row;
      } else if (kinds[r] == kRepeat) {
        std::memcpy(to, to - row, row);
      }  // kZero: adopt_present left the record +0.0
    }
    return tail(s);
  }

  // The tail of a compact store: its word and holder counts, which must be
  // this run's, then the holders' words.
  Transfer& tail(CompactStore& s) {
    std::int64_t words = s.tail_length(), holders = s.tail_holders();
    value(words).value(holders);
    if (r_ && (words != s.tail_length() || holders != s.tail_holders()))
      restart_fault(A_, kForeign, "STORE " + s.name() + ": SAVED TAIL DIFFERS",
                    static_cast<double>(words), static_cast<double>(holders));
    std::vector<double>& t = s.tail();
    const std::size_t bytes = t.size() * sizeof(double);
    if (bytes == 0) return *this;
    if (w_) {
      w_->put_bytes(reinterpret_cast<const char*>(t.data()), bytes);
      return *this;
    }
    const std::array<std::int64_t, 4> b{1, holders, 1, words};
    need_elements(b, sizeof(double));
    std::memcpy(t.data(), r_->take(bytes), bytes);
    return *this;
  }

  // A record read in full: bytes left over mean a layout of another program.
  void finish(const char* record) {
    if (r_ && r_->remaining() != 0)
      restart_fault(A_, kForeign, std::string("RECORD LONGER THAN ITS ITEMS: ") + record,
                    static_cast<double>(r_->remaining()), 0);
  }

 private:
  void need(std::size_t n) {
    if (r_->remaining() < n) restart_fault(A_, kShort, "", static_cast<double>(n), 0);
  }
  // The saved bounds must describe no more elements than the record holds
  // (so that a damaged record never asks for a huge allocation).
  template <std::size_t M>
  void need_elements(const std::array<std::int64_t, M>& b, std::size_t bytes) {
    const std::uint64_t room = r_->remaining() / bytes;
    std::uint64_t count = 1;
    bool empty = false, beyond = false;
    for (std::size_t d = 0; d < M / 2; ++d) {
      const std::int64_t ext = b[2 * d + 1] - b[2 * d] + 1;
      if (ext <= 0) {
        empty = true;
        continue;
      }
      const auto e = static_cast<std::uint64_t>(ext);
      if (e > room || count > room / e) beyond = true;
      else count *= e;
    }
    if (!empty && beyond) restart_fault(A_, kShort, "", static_cast<double>(room), 0);
    if (!empty && count > room) restart_fault(A_, kShort, "", static_cast<double>(room), 0);
  }
  template <typename T, int N, std::size_t... I>
  static void allocate_to(ArrayN<T, N>& a, const std::array<std::int64_t, 2 * N>& b,
                          std::index_sequence<I...>) {
    a.deallocate();
    a.allocate(bounds(static_cast<long>(b[2 * I]), static_cast<long>(b[2 * I + 1]))...);
  }

  // The kind of every record of a store: kStored, kRepeat (the same bytes
  // as the record before) or kZero (every byte zero: +0.0 words).
  static constexpr char kStored = 0, kRepeat = 1, kZero = 2;
  static std::vector<char> record_kinds(const char* data, std::size_t records, std::size_t row) {
    std::vector<char> kinds(records, kStored);
    if (row == 0) return kinds;  // a store of no words: nothing to compare (and no storage)
    for (std::size_t r = 0; r < records; ++r) {
      const char* p = data + r * row;
      if (r > 0 && std::memcmp(p, p - row, row) == 0) kinds[r] = kRepeat;
      // All bytes zero: the first is, and every byte equals the one after it.
      else if (p[0] == 0 && std::memcmp(p, p + 1, row - 1) == 0) kinds[r] = kZero;
    }
    return kinds;
  }

  Analysis& A_;
  RecordPieces* w_ = nullptr;
  RecordReader* r_ = nullptr;
  std::deque<std::vector<char>> kinds_;  // the kind bytes written, until the record is
};

// --- Identity record: the problem the record belongs to.

struct Identity {
  std::string tag, word;
  std::array<int, 12> sizes{};
};
const char* const kSizeNames[12] = {"NPOIN", "NELEM", "NMATC", "NMATS", "MCOMP", "NFASE",
                                    "NTOTV", "MEVAB", "NCURV", "KSOLV", "MDOFN", "NTENS"};

Identity this_problem(const Control& C) {
  return {kTag, C.WORDS(1),
          {C.NPOIN, C.NELEM, C.NMATC, C.NMATS, C.MCOMP, C.NFASE, C.NTOTV, C.MEVAB, C.NCURV,
           C.KSOLV, C.MDOFN, C.NTENS}};
}

void identity_record(Transfer& t, Identity& id) {
  t.text(id.tag, kTagLength).text(id.word, 64);
  for (int& s : id.sizes) t.value(s);
}

void check_identity(Analysis& A, const Identity& saved) {
  const Identity now = this_problem(A.C);
  if (saved.tag != now.tag) restart_fault(A, kForeign, "NOT A RESTART RECORD OF THIS PROGRAM", 0, 0);
  if (!text_equal(saved.word, now.word))
    restart_fault(A, kForeign, "PROBLEM TYPE " + rtrim(saved.word), 0, 0);
  for (std::size_t k = 0; k < now.sizes.size(); ++k)
    if (saved.sizes[k] != now.sizes[k])
      restart_fault(A, kForeign, std::string("PROBLEM SIZE ") + kSizeNames[k], saved.sizes[k],
                    now.sizes[k]);
}

// --- Record 1: file positions and output counters.

struct Positions {
  std::int64_t data = 0, listing = 0, results = 0, log = 0;
  std::int64_t dynamics = -1;  // -1: the dynamics file was not open
  Array1<std::int64_t> ILCUR{"ILCUR"};
};

void positions_record(Transfer& t, Analysis& A, Positions& p) {
  t.value(p.data).value(p.listing).value(p.results).value(p.log).value(p.dynamics);
  t.array(p.ILCUR, Bounds::Taken);
  t.value(A.C.NOUTS).value(A.C.NOUTC);
}

// --- Record 2: counters, stores and matrices.

void stores_record(Transfer& t, Analysis& A, const RestartTraits& tr) {
  Control& C = A.C;
  t.value(C.INCR).value(C.NINCL).value(C.ILOAD).value(C.KBCON).value(C.NUMAT).value(C.NCALL);
  t.value(C.IFIELD).value(C.NVFIX).value(C.NNOINT).value(C.NTFIX).value(C.NCONV);
  for (CompactStore Database::*store : tr.points) t.store(A.DB.*store);
  t.array(A.DB.*tr.matrices);
  t.store(A.DB.VBAS5).array(A.DB.VBAS6);
  t.array(A.E.ESTIF).array(A.E.EMASA).array(A.E.EDAMP);
  // The band matrix travels with the columns its solver uses (none for the
  // frontal and sparse solvers), and MBAND with it for the band checks of
  // the later load intervals.
  if (!(tr.band_left_out_with_sparse && C.KSOLV == 6)) t.array(A.G.STIFFG, Bounds::Taken);
  t.value(C.MBAND);
  t.array(A.G.IPERM);
  t.value(C.NEQ).value(C.NBREN).value(C.NBAND).value(C.IDINA).value(C.INERT);
  t.value(C.TTIME).value(C.gid_step).value(C.DISGL).value(C.POTIN).value(C.POTDI).value(C.ENEIN).value(C.ENEDI);

  // The running totals of the energy and damage reports go on from where
  // they stood, so a resumed run reports what an uninterrupted one would.
  EnergyTotals& W = A.EN;
  static_assert(sizeof(EnergyTotals) == 5 * sizeof(double),
                "every energy total must travel with the restart record");
  t.value(W.POTDEF).value(W.POTCIN).value(W.DAMGLO).value(W.VOLDAM).value(W.DANFOR);

  // The fibre buckling data the run changes (misalignment amplitude and
  // wavelength, affected matrix fraction): the model input of a resumed
  // run reads the data file's values, the record puts the run's back.
  ModelArrays& M = A.M;
  if (M.FIBUCK.allocated())
    for (long c = 1; c <= M.FIBUCK.extent(1); ++c)
      for (long l = 1; l <= M.FIBUCK.extent(2); ++l)
        for (int s = 2; s <= 4; ++s) t.value(M.FIBUCK(c, l, s));
}

// --- Record 3: dynamics data, load tables and boundary data of the interval.

void interval_record(Transfer& t, Analysis& A) {
  Control& C = A.C;
  LoadHistory& H = A.H;
  IntervalData& B = A.B;
  DofArrays& G = A.G;
  t.value(C.IACEL).value(C.KINTP).value(C.NSTEP).value(C.IMCON);
  t.value(C.RAYLA).value(C.RAYLB).value(C.BETNW).value(C.GAMNW);
  t.value(C.IFATI).value(C.TCYCL).value(C.FATR).value(C.EXPCY).value(C.NFATP).value(C.CYCLE);
  t.array(H.ACL).array(H.TC).array(H.FLEC).array(H.FACTD).array(H.FACTDM).array(H.FACTDT);
  // A dynamic interval reads its increment card at its first step only: the
  // card and the Newmark constants travel with the record.
  t.value(C.DTIME).value(C.TOLER).value(C.MITER).value(C.KRESL).value(C.KARCL).value(C.ARCLN);
  t.value(C.NODAR).value(C.IDOFA).value(C.IFEMV).value(C.IEXPO);
  // The increment card in force and the increments it still serves: a save
  // made while the card has repetitions left resumes with them, not with
  // the next card of the data file.
  t.value(C.NINCS).value(C.DFACT).value(C.NPAIR);
  if (C.NPM.allocated()) t.array(C.NPM);
  t.array(C.NOUTP, Bounds::Taken).array(C.IPOST3D, Bounds::Taken).array(C.IIFLAG, Bounds::Taken);
  t.value(C.ANMK0).value(C.ANMK1).value(C.DTINV);
  t.value(C.FACTO).value(C.FACTOM);
  t.array(B.NOINT, Bounds::Taken);
  t.array(B.NOFIX, Bounds::Taken).array(B.NOFIXM, Bounds::Taken).array(B.NOFIXT, Bounds::Taken);
  t.array(G.FIXEM).array(B.FIXEMM, Bounds::Taken).array(G.FIXEMT);
  t.array(G.IFFIX).array(B.IFFIXM, Bounds::Taken).array(G.IFFIXT);
  t.array(B.IFLIB, Bounds::Taken);
  t.array(A.M.ACTIV).array(A.M.LPNTN).array(A.M.LPNINV);
}

// --- Record 4: reactions and totals.

void totals_record(Transfer& t, Analysis& A) {
  t.array(A.B.TREACM, Bounds::Taken).array(A.B.TREACT, Bounds::Taken);
  t.array(A.G.TDISP).array(A.G.TDISPM).array(A.G.TDISPT);
}

// The records in file order, each a function of a Transfer, with its
// number. A sixth record, the last in the file, holds the length and the
// checksum of each of them.
enum RecordNo { kIdentity, kPositions, kStores, kInterval, kTotals, kRecords };
template <typename Each>
void for_each_record(Analysis& A, const RestartTraits& tr, Identity& id, Positions& p, Each each) {
  each(kIdentity, "IDENTITY", [&](Transfer& t) { identity_record(t, id); });
  each(kPositions, "POSITIONS", [&](Transfer& t) { positions_record(t, A, p); });
  each(kStores, "STORES", [&](Transfer& t) { stores_record(t, A, tr); });
  each(kInterval, "INTERVAL", [&](Transfer& t) { interval_record(t, A); });
  each(kTotals, "TOTALS", [&](Transfer& t) { totals_record(t, A); });
}

// --- Write pass.

// The byte offsets of the data, output and curve files now.
Positions positions_now(Analysis& A) {
  Positions p;
  p.data = LASTLINE(A, 1, 0, kUnitData) - A.C.model_start;
  p.listing = LASTLINE(A, 1, 0, kUnitListing);
  p.results = LASTLINE(A, 1, 0, kUnitResults);
  p.log = LASTLINE(A, 1, 0, kUnitLog);
  // The dynamics file stays open from the first dynamic interval on; its
  // position is kept whenever it is open, so a later dynamic interval reads on.
  if (A.U.is_open(kUnitDynamics)) p.dynamics = LASTLINE(A, 1, 0, kUnitDynamics);
  p.ILCUR.allocate(std::max(A.C.NCURV + 1, 0));
  ARC_COMPLEMT(A, 1, p.ILCUR);
  return p;
}

// The length and checksum of record k, its pieces as they are written,
// into sums[2k] and sums[2k + 1].
void sum_record(const std::vector<std::span<const char>>& pieces, int k, std::vector<std::uint64_t>& sums) {
  RecordHash h;
  std::uint64_t length = 0;
  for (const std::span<const char>& piece : pieces) {
    h.add(piece);
    length += piece.size();
  }
  sums.at(2 * static_cast<std::size_t>(k)) = length;
  sums.at(2 * static_cast<std::size_t>(k) + 1) = h.value();
}

// The records numbered first..last, in file order, summed into `sums`.
void write_records(Analysis& A, const RestartTraits& tr, Positions& p, int first, int last,
                   std::vector<std::uint64_t>& sums) {
  Identity id = this_problem(A.C);
  for_each_record(A, tr, id, p, [&](int k, const char*, auto item) {
    if (k < first || k > last) return;
    RecordPieces w;
    Transfer t(A, w);
    item(t);
    const std::vector<std::span<const char>> pieces = w.spans();
    sum_record(pieces, k, sums);
    A.U.write_record(kRestartUnit, pieces);
  });
}

std::string record_path(const Analysis& A) {
  return A.U.in_workdir("fort." + std::to_string(kRestartUnit));
}

}  // namespace

// The record is written whole beside the previous one and renamed over it
// only once it is on the disk, its length checked, with the files it points
// into flushed: a run killed or failing during a save leaves the previous
// record, and START2 resumes from it.
namespace {

std::string fresh_path(const Analysis& A) { return record_path(A) + ".new"; }
std::string old_path(const Analysis& A) { return record_path(A) + ".old"; }

const char* const kNotSaved = " RESTART RECORD NOT SAVED: THE PREVIOUS fort.7 IS KEPT";

}  // namespace

template <typename Step>
void RestartWrite::guarded(Step step) {
  try {
    step();
  } catch (const RunStop&) {
    abandon();
    A_.U.write(Units::kConsole, kNotSaved);
    throw;
  }
}

void RestartWrite::abandon() {
  if (!open_) return;
  A_.U.discard(kRestartUnit);
  open_ = false;
  std::remove(fresh_path(A_).c_str());
}

RestartWrite::RestartWrite(Analysis& A, Family f) : A_(A), family_(f) {
  const RestartTraits& tr = restart_traits(f);
  const double t0 = TIMUSE(A);
  const std::string fresh = fresh_path(A);
  A.U.close(kRestartUnit);
  // The record of the save before the last one is written over in place
  // (see finish): its blocks serve again, and no file's are given up.
  const std::string old = old_path(A);
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(old, ec)))
    std::rename(old.c_str(), fresh.c_str());
  else
    std::remove(fresh.c_str());
  A.U.open(kRestartUnit, fresh, Position::Over);
  open_ = true;
  guarded([&] {
    A.U.write_behind(kRestartUnit);
    // The positions are known at the end only: a stand-in of their length
    // keeps their place.
    Positions stand_in;
    stand_in.ILCUR.allocate(std::max(A.C.NCURV + 1, 0));
    sums_.assign(2 * kRecords, 0);
    write_records(A, tr, stand_in, kIdentity, kIdentity, sums_);
    positions_at_ = A.U.tell(kRestartUnit);
    write_records(A, tr, stand_in, kPositions, kStores, sums_);
    // The disk takes the bulk while the converged output is written.
    A.U.sync_ahead(kRestartUnit);
  });
  charge(A, TimeCat::Restart, t0, TIMUSE(A));
}

void RestartWrite::finish(int& IFLAG) {
  const RestartTraits& tr = restart_traits(family_);
  const double t0 = TIMUSE(A_);
  const std::string record = record_path(A_), fresh = fresh_path(A_);
  guarded([&] {
    Positions p = positions_now(A_);
    write_records(A_, tr, p, kInterval, kTotals, sums_);
    RecordPieces w;
    Transfer t(A_, w);
    positions_record(t, A_, p);
    const std::vector<std::span<const char>> positions = w.spans();
    sum_record(positions, kPositions, sums_);
    // The checksums last, then the positions over their stand-in.
    RecordPieces c;
    for (const std::uint64_t v : sums_) c.put(v);
    A_.U.write_record(kRestartUnit, c.spans());
    const std::int64_t length = A_.U.tell(kRestartUnit);
    A_.U.rewrite_record(kRestartUnit, positions_at_, positions);
    A_.U.truncate_here(kRestartUnit);  // the rest of an older record written over
    A_.U.flush_all();
    A_.U.sync(kRestartUnit);
    A_.U.close(kRestartUnit);
    // The file on the disk must hold every byte written.
    std::error_code ec;
    const auto on_disk = std::filesystem::file_size(fresh, ec);
    if (ec || static_cast<std::int64_t>(on_disk) != length)
      fatal("RESTART RECORD " + fresh + " HOLDS " + std::to_string(ec ? 0 : on_disk) + " OF " +
            std::to_string(length) + " BYTES");
    open_ = false;
    // The previous record stays as "fort.7.old", to be written over by the
    // next save (and removed at the end of the run).
    replace_file(fresh, record, old_path(A_));
  });
  IFLAG = 0;
  charge(A_, TimeCat::Restart, t0, TIMUSE(A_));
}

RestartWrite::~RestartWrite() { abandon(); }

void remove_restart_spare(const Analysis& A) { std::remove(old_path(A).c_str()); }

namespace {

// --- Read-back.

std::int64_t file_length(const std::string& path) {
  std::error_code ec;
  const auto n = std::filesystem::file_size(path, ec);
  return ec ? 0 : static_cast<std::int64_t>(n);
}

// Each record's length and checksum must be those the checksum record holds.
void check_sums(Analysis& A, const std::array<std::vector<char>, kRecords + 1>& rec) {
  const std::vector<char>& sums = rec[kRecords];
  constexpr std::size_t kSumBytes = 2 * kRecords * sizeof(std::uint64_t);
  if (sums.size() != kSumBytes)
    restart_fault(A, kDamaged, "CHECKSUM RECORD OF ANOTHER LENGTH", static_cast<double>(sums.size()),
                  static_cast<double>(kSumBytes));
  for (std::size_t k = 0; k < kRecords; ++k) {
    std::uint64_t length = 0, sum = 0;
    std::memcpy(&length, sums.data() + 16 * k, 8);
    std::memcpy(&sum, sums.data() + 16 * k + 8, 8);
    RecordHash h;
    h.add(rec[k].data(), rec[k].size());
    if (length != rec[k].size() || sum != h.value())
      restart_fault(A, kDamaged, "RECORD " + std::to_string(k + 1) + " DIFFERS FROM ITS CHECKSUM",
                    static_cast<double>(k + 1), static_cast<double>(rec[k].size()));
  }
}

// The records as bytes, checked whole before any is read back: a missing
// file, one of another program (its tag, the first bytes of the identity
// record), one with fewer whole records, more bytes after them, or a record
// that differs from its checksum stops the run.
std::array<std::vector<char>, kRecords + 1> read_records(Analysis& A) {
  if (!A.U.is_open(kRestartUnit) &&
      !std::filesystem::exists(record_path(A)))
    restart_fault(A, kMissing, "", 0, 0);
  A.U.rewind(kRestartUnit);
  std::array<std::vector<char>, kRecords + 1> rec;
  for (int k = 0; k <= kRecords; ++k) {
    bool whole = false, framed = true;
    try {
      whole = A.U.read_record(kRestartUnit, rec[static_cast<std::size_t>(k)]);
    } catch (const RunStop& s) {
      if (s.reported) throw;  // a frame cut short reads as a short file
      framed = false;
    }
    if (!whole) restart_fault(A, k == 0 && framed ? kMissing : kShort, "", k, kRecords + 1);
    if (k == kIdentity &&
        (rec[0].size() < kTagLength || std::memcmp(rec[0].data(), kTag, kTagLength) != 0))
      restart_fault(A, kForeign, "NOT A RESTART RECORD OF THIS PROGRAM", 0, 0);
  }
  const std::int64_t end = A.U.tell(kRestartUnit), length = file_length(A.U.path(kRestartUnit));
  if (end != length)
    restart_fault(A, kDamaged, "BYTES AFTER THE LAST RECORD", static_cast<double>(length - end), 0);
  check_sums(A, rec);
  return rec;
}

// The saved data-file position, counted from the model's start, as a byte
// offset of this run's data file. It must lie between where this run's
// set-up has read to and the end of the file, at the start of a line or at
// the end of the file (after a last line without a line end).
std::int64_t data_position(Analysis& A, std::int64_t saved) {
  const std::int64_t now = A.U.tell(kUnitData);
  A.U.flush_all();
  const std::string path = A.U.path(kUnitData);
  const std::int64_t length = file_length(path);
  const std::int64_t at = saved >= 0 && saved <= length ? saved + A.C.model_start : -1;
  if (at < now || at > length)
    restart_fault(A, kNotThisData, "DATA FILE POSITION OUTSIDE THE FILE",
                  static_cast<double>(saved) + static_cast<double>(A.C.model_start),
                  static_cast<double>(length));
  if (at > 0 && at < length) {
    std::ifstream f(path, std::ios::binary);
    f.seekg(at - 1);
    char c = 0;
    if (!f.get(c) || c != '\n')
      restart_fault(A, kNotThisData, "DATA FILE POSITION NOT AT A LINE START",
                    static_cast<double>(at), 0);
  }
  return at;
}

// A band matrix read back comes with its right-hand side, which the
// increment of a resumed interval uses without providing it.
void band_companions(Analysis& A) {
  DofArrays& G = A.G;
  if (!G.STIFFG.allocated()) return;
  G.ELOADG.deallocate();
  G.ELOADG.allocate(G.STIFFG.extent(1));
}

void read_back(Analysis& A, const RestartTraits& tr) {
  Control& C = A.C;
  std::array<std::vector<char>, kRecords + 1> rec = read_records(A);

  Identity id;
  Positions p;
  for_each_record(A, tr, id, p, [&](int k, const char* name, auto item) {
    RecordReader r(rec[static_cast<std::size_t>(k)], name);
    Transfer t(A, r);
    item(t);
    t.finish(name);
    if (k == kIdentity) check_identity(A, id);
  });
  band_companions(A);
  const std::int64_t data = data_position(A, p.data);

  // Every file back to where it stood at the save: the data file after the
  // last card read, the output files cut there.
  LASTLINE(A, 0, data, kUnitData);
  for (const auto& [unit, pos] : {std::pair{kUnitListing, p.listing},
                                  std::pair{kUnitResults, p.results}, std::pair{kUnitLog, p.log}}) {
    LASTLINE(A, 0, pos, unit);
    A.U.truncate_here(unit);
  }
  if (p.dynamics >= 0) {
    A.U.open(kUnitDynamics, rtrim(C.CRA(5)), Position::Start, Access::Read);
    LASTLINE(A, 0, p.dynamics, kUnitDynamics);
  }
  ARC_COMPLEMT(A, 0, p.ILCUR);

  // Resume with the increment after the saved one; a saved last increment
  // of its interval resumes at the first increment of the next interval.
  if (C.INCR >= (C.IDINA != 0 ? C.NSTEP : C.NINCL)) {
    C.ILOAD = C.ILOAD + 1;
    C.INCR = 0;
  }
  C.INCR = C.INCR + 1;
  C.INCR1 = C.INCR;
  C.ILOAD1 = C.ILOAD;
  C.INCRL = C.IDINA != 0 ? C.NSTEP : C.NINCL;

  write_restart_banner(A);
}

}  // namespace

void SAVE_START(Analysis& A, Family f, int& IFLAG) {
  if (IFLAG != 0) {
    RestartWrite(A, f).finish(IFLAG);
    return;
  }
  const double t0 = TIMUSE(A);
  read_back(A, restart_traits(f));
  charge(A, TimeCat::Restart, t0, TIMUSE(A));
}

void ARC_COMPLEMT(Analysis& A, int IFLAG, Array1<std::int64_t>& ILCUR) {
  const Control& C = A.C;
  for (int c = 1; c <= C.NCURV + 1; ++c) {
    const int unit = curve_unit(c);
    A.U.open(unit, curve_file_name(C, c), Position::Append);
    if (IFLAG != 0) {
      ILCUR(c) = LASTLINE(A, 1, 0, unit);
    } else {
      ILCUR(c) = LASTLINE(A, 0, ILCUR(c), unit);
      A.U.truncate_here(unit);
    }
    A.U.close(unit);
  }
}

std::int64_t LASTLINE(Analysis& A, int IFLAG, std::int64_t position, int unit) {
  const std::int64_t here = A.U.tell(unit);  // opens the unit's default file when needed
  if (IFLAG != 0) return here;
  A.U.flush_all();
  const std::int64_t length = file_length(A.U.path(unit));
  if (position < 0 || position > length) {
    A.U.seek(unit, length);
    return 1;
  }
  A.U.seek(unit, position);
  return 0;
}

void write_restart_banner(Analysis& A) {
  A.U.write(kUnitListing, std::string(80, '='));
  A.U.write(kUnitListing, "####---> RESTART   Nro.:" + fx::I(5, A.C.NCALL + 1));
}

}  // namespace tavro
