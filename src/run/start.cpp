#include "run/start.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "base/files.h"
#include "base/stops.h"
#include "core/fixed.h"
#include "core/fpmode.h"
#include "core/stop.h"
#include "run/family_mains.h"
#include "run/head_input.h"
#include "run/restart.h"
#include "solvers/sparse_engine.h"

namespace tavro {

const FamilyMains& family_mains() {
  static const FamilyMains mains{VER2D, VER3D, VERSHELL, BEAM3D};
  return mains;
}

namespace {

// Type words in the order they are tested, with the largest number of nodes
// per element of the family and its main.
struct Dispatch {
  const char* word;
  int MNODE;
  FamilyMain FamilyMains::*main;
};
const Dispatch kDispatch[] = {
    {"VIGAS2D", 3, &FamilyMains::VER2D},  {"VIGAS3D", 3, &FamilyMains::BEAM3D},
    {"SUBPROG", 6, &FamilyMains::BEAM3D}, {"SHELL", 6, &FamilyMains::VERSHELL},
    {"MEC2D", 8, &FamilyMains::VER2D},    {"MEC3D", 8, &FamilyMains::VER3D},
    {"ACOP2D", 8, &FamilyMains::VER2D},   {"ACOP3D", 20, &FamilyMains::VER3D},
};

}  // namespace

void INICIA(Analysis& A, RunData& D) {
  Array1<int>& R = D.run_record;
  R(record::INCR1) = 1;
  R(2) = 1;
  R(record::ILOAD1) = 1;
  R(record::NCALL) = 0;
  R(record::NOUTS) = 0;
  R(record::NOUTC) = 0;
  R(record::LUSAL) = kUnitListing;
  R(record::LULOG) = kUnitLog;

  // The console (unit 0) is standard output and needs no opening.
  CARTEL(A);

  const std::array<std::string, 20> cra = build_file_names(D.CPROB1);
  for (int k = 1; k <= 20; ++k) D.FILES(k) = cra[k - 1];
  D.FILES(21) = cra[1];
  R(record::LBASE13) = R(record::LBASE) = curve_name_length(cra[1]);

  try {
    open_standard_files(A.U, cra, true);
  } catch (RunStop& s) {
    // Nothing goes to the listing: the open error alone ends the run.
    tell_stop(A, s.message);
    s.reported = true;
    throw;
  }
  MAKINA(A, 3);
  MAKINA(A, 4);
  MAKINA(A, 5);
}

void frequency_export(Analysis& A, const RunData& D) {
  if (!starts_with(D.WORDS(2), "START1") || D.ICONT(icont::IFREQ) != 1) return;
  A.U.open(kUnitFrequency, A.U.in_workdir("frecuencias.dts"), Position::Append);
  // The problem name up to and including its last "." (the whole name
  // when its file part has none).
  const std::size_t n = static_cast<std::size_t>(base_name_length(D.CPROB1)) + 1;
  A.U.write(kUnitFrequency, (ListOut() << D.CPROB1.substr(0, std::min(n, rtrim(D.CPROB1).size()))).str());
}

void dispatch(Analysis& A, RunData& D, const FamilyMains& mains) {
  for (const Dispatch& d : kDispatch) {
    if (text_equal(D.WORDS(1), d.word)) {
      D.ICONT(icont::MNODE) = d.MNODE;
      (mains.*d.main)(A, D);
      return;
    }
  }
}

namespace {
// The status of `step`; a stop is reported (the stop routines tell it on
// the console).
int guarded(Analysis& A, const std::function<void()>& step) {
  try {
    step();
  } catch (const RunStop& s) {
    const int status = report_stop(A, s);
    A.U.close(Units::kConsole);
    return status;
  } catch (const std::exception& e) {
    const int status = report_stop(A, RunStop(e.what()));
    A.U.close(Units::kConsole);
    return status;
  }
  return 0;
}
}  // namespace

int run_guarded(Analysis& A, const std::function<void()>& body) {
  const int status = guarded(A, body);
  // The last buffered output goes to the disk at the close: a failure there
  // fails the run (after a stop it has already been said).
  const int closed = status != 0 ? (A.U.discard_all(), 0) : guarded(A, [&] { A.U.close_all(); });
  remove_restart_spare(A);
  return status != 0 ? status : closed;
}

bool data_file_readable(const std::string& cprob, std::string& why) {
  if (rtrim(cprob).empty()) {
    why = "*** FOR005 IS NOT SET: NO DATA FILE TO READ";
    return false;
  }
  const std::string data = rtrim(build_file_names(cprob)[0]);
  std::error_code ec;
  std::FILE* f = std::filesystem::is_regular_file(data, ec) ? std::fopen(data.c_str(), "rb") : nullptr;
  if (f) {
    std::fclose(f);
    return true;
  }
  why = "*** FOR005 = " + cprob + ": NO READABLE DATA FILE " + data;
  return false;
}

int run_analysis(Analysis& A, const std::string& cprob, const FamilyMains& mains) {
  // Without a data file to read the run stops before it opens or creates
  // any file.
  std::string why;
  if (!data_file_readable(cprob, why)) {
    A.U.write(Units::kConsole, " " + why);
    A.U.close(Units::kConsole);
    return 1;
  }
  remove_stale_factor_files();
  RunData D;
  return run_guarded(A, [&] {
    D.CPROB1 = pad(cprob, std::max<std::size_t>(cprob.size(), 64));
    D.run_record.fill(0);
    INICIA(A, D);
    D.run_record(record::NCALL) += 1;
    INPU1(A, D);
    A.C.model_start = A.U.tell(kUnitData);
    frequency_export(A, D);
    dispatch(A, D, mains);
    write_run_end(A);
    INICIAL(A, 2);
  });
}

void report_trap(Analysis& A, const char* what) {
  report_stop(A, RunStop(what));
  A.U.flush_all();  // the console line a redirected console still holds
  // The process ends without unwinding: the sparse engine is released here,
  // which removes its factor files.
  const SparseControl none{};
  int error = 0;
  sparse_engine(A.SV.PARD.PT, -1, 0, 0, nullptr, nullptr, nullptr, 0, none, nullptr, nullptr, error);
}

namespace {

// The data file's name for `cprob` (base name and ".dts").
std::string data_file_of(const std::string& cprob) { return rtrim(build_file_names(cprob)[0]); }

// The process that holds a whole-file lock (flock) on the file of `st`, as
// the system lists it in /proc/locks; 0 when it is not found there.
long flock_holder(const struct stat& st) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream in(line);
    std::string number, kind, mode, access, id;
    long pid = 0;
    in >> number >> kind;
    if (kind == "->") in >> kind;  // a waiter's line
    in >> mode >> access >> pid >> id;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (kind == "FLOCK" && std::sscanf(id.c_str(), "%x:%x:%llu", &major, &minor, &inode) == 3 &&
        inode == st.st_ino && major == ::major(st.st_dev) && minor == ::minor(st.st_dev))
      return pid;
  }
  return 0;
}

}  // namespace

std::string RunLock::lock_file(const std::string& cprob) {
  const std::string data = data_file_of(cprob);
  return data.substr(0, data.size() - 4) + ".lock";
}

bool RunLock::take(const std::string& cprob, std::string& why) {
  const std::string data = data_file_of(cprob), lock = lock_file(cprob);
  const std::string base = data.substr(0, data.size() - 4);
  // The lock file, never followed through a link nor waited on (a FIFO),
  // and only a regular file.
  fd_ = open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat st {};
  if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd_);
    fd_ = -1;
  }
  if (fd_ >= 0) {
    // A record lock on the whole file: the system names its holder. Between
    // a refused lock and the question who holds it, the holder may end: the
    // lock is asked for again.
    for (int attempt = 0; attempt < 10; ++attempt) {
      struct flock whole {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      if (fcntl(fd_, F_SETLK, &whole) == 0) return true;
      if (errno != EACCES && errno != EAGAIN) return true;  // no locks here: the run goes on
      if (fcntl(fd_, F_GETLK, &whole) == 0 && whole.l_type != F_UNLCK) {
        why = "*** " + base + " IS IN USE BY PROCESS " + std::to_string(whole.l_pid) + " (LOCK FILE " +
              lock + ")";
        return false;
      }
    }
    why = "*** " + base + " IS IN USE BY ANOTHER PROCESS (LOCK FILE " + lock + ")";
    return false;
  }
  // No lock file: the data file itself, which every run of the base name
  // reads, takes a whole-file lock (one that its other openings in this
  // process leave in place).
  fd_ = open(data.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0 || flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return true;
  const long holder = fstat(fd_, &st) == 0 ? flock_holder(st) : 0;
  why = "*** " + base + " IS IN USE BY " +
        (holder > 0 ? "PROCESS " + std::to_string(holder) : std::string("ANOTHER PROCESS")) +
        " (LOCK ON THE DATA FILE " + data + ")";
  return false;
}

RunLock::~RunLock() {
  if (fd_ >= 0) close(fd_);
}

int MAIN__() {
  set_floating_point_mode();
  Analysis A;
  // A trap ends the run with its message in the listing, as any other stop.
  set_trap_report_hook([&A](const char* what) { report_trap(A, what); });
  const std::string cprob = FILEDEF();
  // A second run of the base name stops before it opens or cuts any file;
  // without a data file the run stops as run_analysis says, holding nothing.
  RunLock lock;
  std::string why;
  int status = 1;
  if (data_file_readable(cprob, why) && !lock.take(cprob, why)) {
    A.U.write(Units::kConsole, " " + why);
    A.U.close(Units::kConsole);
  } else {
    status = run_analysis(A, cprob);
  }
  set_trap_report_hook(nullptr);
  return status;
}

}  // namespace tavro
