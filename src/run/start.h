// Program entry: floating-point mode, file names, banners, the head of the
// data file and the dispatch to the family main.
#pragma once

#include <functional>
#include <string>

#include "base/analysis.h"

namespace tavro {

// The family mains the dispatch calls (tests put recorders in their place).
using FamilyMain = void (*)(Analysis&, const RunData&);
struct FamilyMains {
  FamilyMain VER2D, VER3D, VERSHELL, BEAM3D;
};
const FamilyMains& family_mains();

// Runs one analysis, holding the lock of its base name (RunLock); returns
// the exit status (0 normal end, 1 after a stop or when another run holds
// the base name).
int MAIN__();
// The analysis of one Analysis object, the data file named by `cprob`.
int run_analysis(Analysis& A, const std::string& cprob,
                 const FamilyMains& mains = family_mains());
// Whether the data file that the problem name `cprob` gives (its base name
// and ".dts") can be read; when not, `why` holds the console diagnostic,
// which names FOR005 and the file.
bool data_file_readable(const std::string& cprob, std::string& why);
// Runs `body`, writes a stop it raises that no stop routine has written yet
// (the input diagnostic of a card, a subscript fault) through report_stop,
// closes every unit and returns the exit status.
int run_guarded(Analysis& A, const std::function<void()>& body);
// A floating-point trap, which ends the process without unwinding: the stop
// written as any other, and the sparse solver released (its factor files
// removed).
void report_trap(Analysis& A, const char* what);

// A run's hold on its base name, from its start to its end: an exclusive
// advisory lock on the file "<base>.lock" beside the data file, which the
// system lets go when the process ends or dies, so that a killed run never
// blocks the next. Where that file cannot be opened or made (a folder that
// cannot be written, a lock name that is not a file) the data file itself is
// locked instead. Taken by the program's start only: analyses run side by
// side in one process (tests, the fuzz target) take none.
class RunLock {
 public:
  RunLock() = default;
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  ~RunLock();
  // Takes the lock of the data file that the problem name `cprob` gives.
  // False when another process holds it: `why` then holds the console
  // line, which names the base name, the process and the lock. A lock that
  // the system cannot give at all (no locks on that file system) lets the
  // run go on without one.
  bool take(const std::string& cprob, std::string& why);
  // The name of the lock file of `cprob`: its base name and ".lock".
  static std::string lock_file(const std::string& cprob);

 private:
  int fd_ = -1;
};

// Start-up steps: file names into FILES and the run control record, the
// standard files, the banners and the first time stamps.
void INICIA(Analysis& A, RunData& D);
// The problem name appended to "frecuencias.dts" (unit 161, left open) when
// the run starts afresh ("START1") and asks for the frequency export.
void frequency_export(Analysis& A, const RunData& D);
// The family main of the type word, with MNODE set into ICONT first.
void dispatch(Analysis& A, RunData& D, const FamilyMains& mains);

}  // namespace tavro
