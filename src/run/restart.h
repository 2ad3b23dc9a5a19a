// Restart record of the 2D and 3D solid families (and of the shell stores): the state after a
// converged increment, written to unit 7 ("fort.7") and read back by a run
// whose restart word is "START2".
//
// The file holds six unformatted records: an identity record (type word
// and problem sizes, so that a record of another problem is refused), then
// the file positions and output counters, the counters with the element,
// node and point stores, the dynamics and boundary data of the load
// interval, the reactions and totals, and last the length and a 64-bit
// checksum of each of the five, which the read-back checks before it reads
// anything back (a damaged record is refused, never misread). Every array
// travels with its bounds, a compact point store with its sizes and present
// words, a kind byte per record and the data of the records that are
// neither the same as the one before nor zero; file positions are 64-bit
// byte offsets, the data file's counted from the end of the head (so that
// a resumed run may change its head). The writer and the reader are one
// operation with a mode word, so the layout is stated once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/analysis.h"

namespace tavro {

// IFLAG 0: read the record back: restore the state, put the data file back
// after the last card read before the save, cut the listing, log, GiD
// results and curve files back to their saved lengths, advance the counters
// to the increment after the saved one and write the restart banner. A
// missing, empty, short, damaged or foreign record stops the run through
// the family's stop routine before any file is moved or cut.
// Any other IFLAG: write the record (replacing the file) in one go, then
// IFLAG := 0.
void SAVE_START(Analysis& A, Family f, int& IFLAG);

// The write of a record in two steps, so that the disk takes the bulk of it
// while the converged output is formatted. The constructor opens
// "fort.7.new", writes the identity record, a stand-in of the positions
// record (of its final length) and the stores record, and starts putting
// them on the disk; finish() writes the
// interval and totals records and the checksums, then the positions record
// (the files' positions at that moment) over its stand-in, puts the file on the disk,
// gives it the name "fort.7" and sets IFLAG := 0. The steps are charged to the
// restart timer. Between them nothing the stores record holds may change.
// A write left unfinished (a stop between the steps, a failed write) closes
// and removes the new file and leaves the previous record in place.
class RestartWrite {
 public:
  RestartWrite(Analysis& A, Family f);
  RestartWrite(const RestartWrite&) = delete;
  RestartWrite& operator=(const RestartWrite&) = delete;
  ~RestartWrite();
  void finish(int& IFLAG);

 private:
  // Runs a step of the write; a failure gives the new file up, says that the
  // previous record is kept, and goes on stopping the run.
  template <typename Step>
  void guarded(Step step);
  void abandon();  // closes and removes an unfinished new file
  Analysis& A_;
  Family family_;
  std::int64_t positions_at_ = 0;  // byte offset of the positions record
  std::vector<std::uint64_t> sums_;  // length and checksum of every record written
  bool open_ = false;
};

// Removes the previous record, which each save keeps as "fort.7.old" for
// the next one to write over: the run's end.
void remove_restart_spare(const Analysis& A);

inline void SAVE_START_V2D(Analysis& A, int& IFLAG) { SAVE_START(A, Family::Solid2D, IFLAG); }
inline void SAVE_START_V3D(Analysis& A, int& IFLAG) { SAVE_START(A, Family::Solid3D, IFLAG); }
// The shell stores BAS1_SH, BAS2_SH and VBAS4 take the places of the solid
// point stores; the band matrix is always in the record.
inline void SAVE_START_SH(Analysis& A, int& IFLAG) { SAVE_START(A, Family::Shell, IFLAG); }

// Curve files c = 1 .. NCURV + 1 (named as the curve output names them),
// each opened for appending on unit 35 + c (created empty when missing) and
// closed again. IFLAG not 0: ILCUR(c) :=
// its length. IFLAG 0: the file is cut at ILCUR(c) (see LASTLINE), and
// ILCUR(c) takes the status of the positioning. ILCUR holds NCURV + 1
// entries.
void ARC_COMPLEMT(Analysis& A, int IFLAG, Array1<std::int64_t>& ILCUR);

// IFLAG not 0: the byte offset of the next transfer on `unit`. IFLAG 0:
// positions `unit` at byte `position` and returns 0; a position outside the
// file (beyond its end, or negative) leaves the unit at the end of the file
// and returns 1, so a file is never lengthened by a later cut.
std::int64_t LASTLINE(Analysis& A, int IFLAG, std::int64_t position, int unit);

// The restart banner on the listing: a row of 80 "=" and the restart number.
void write_restart_banner(Analysis& A);

}  // namespace tavro
