#include "run/start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../base/text_lines.h"
#include "base/files.h"
#include "base/stops.h"
#include "core/fixed.h"
#include "core/fpmode.h"
#include "core/stop.h"
#include "solvers/sparse_engine.h"
#include "test_support.h"

namespace tavro {
namespace {

using test::lines_of;
using test::read_file;
using test::run_tavro;
using test::start_tavro;
using test::TempDir;
using test::write_file;

// What a family main was handed.
struct Seen {
  std::string main;
  RunData data;
};
Seen seen;  // the recorders below are plain functions

void record(const char* main, const RunData& D) {
  seen.main = main;
  for (int k = 1; k <= 14; ++k) seen.data.run_record(k) = D.run_record(k);
  for (int k = 1; k <= 28; ++k) seen.data.ICONT(k) = D.ICONT(k);
  for (int k = 1; k <= 3; ++k) seen.data.WORDS(k) = D.WORDS(k);
  for (int k = 1; k <= 21; ++k) seen.data.FILES(k) = D.FILES(k);
  seen.data.CPROB1 = D.CPROB1;
}

const FamilyMains kRecorders{
    [](Analysis&, const RunData& D) { record("VER2D", D); },
    [](Analysis&, const RunData& D) { record("VER3D", D); },
    [](Analysis&, const RunData& D) { record("VERSHELL", D); },
    [](Analysis&, const RunData& D) { record("BEAM3D", D); },
};

std::string head(const std::string& word, const std::string& restart = "START1", int ifreq = 0) {
  const bool beam = word == "VIGAS2D" || word == "VIGAS3D" || word == "SUBPROG";
  std::string sizes = beam ? (word == "VIGAS2D" ? "8 2 1 1 1 0 2 0 0 1 0" : "8 2 1 1 1 0 2 0 0")
                           : "8 2 1 1 1 1 1 0 2 0 0 1 0 " + std::to_string(ifreq);
  return word + "\n" + (beam ? "1 0 0" : "1 0 0 0 0") + "\n" + restart + "\nT\n" + sizes +
         "\nMODEL\n";
}

TEST(Dispatch, TypeWordSelectsTheMainAndItsNodeCount) {
  struct Case {
    const char* word;
    const char* main;
    int MNODE;
  };
  const Case cases[] = {
      {"VIGAS2D", "VER2D", 3},    {"VIGAS3D", "BEAM3D", 3}, {"SUBPROG", "BEAM3D", 6},
      {"SHELL", "VERSHELL", 6},   {"MEC2D", "VER2D", 8},    {"MEC3D", "VER3D", 8},
      {"ACOP2D", "VER2D", 8},     {"ACOP3D", "VER3D", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Analysis A;
    RunData D;
    D.WORDS(1) = pad(c.word, 64);
    seen = Seen{};
    dispatch(A, D, kRecorders);
    EXPECT_EQ(seen.main, c.main);
    EXPECT_EQ(seen.data.ICONT(icont::MNODE), c.MNODE);
    EXPECT_EQ(D.ICONT(icont::MNODE), c.MNODE);
  }
}

// A whole start-up in this process, with the files in a temporary folder.
struct InProcessRun {
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();
  InProcessRun() {
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
  }
  ~InProcessRun() {
    A.U.set_console(stdout);
    std::fclose(console);
  }
};

TEST(StartUp, NormalEndHandsOverTheRunDataAndExitsZero) {
  InProcessRun r;
  write_file(r.dir.file("beam.old.dts"), head("MEC3D"));
  seen = Seen{};
  EXPECT_EQ(run_analysis(r.A, r.dir.file("beam.old.dts"), kRecorders), 0);
  EXPECT_EQ(seen.main, "VER3D");
  const RunData& D = seen.data;
  // Run control record: first increment and interval, pass 1, counters 0,
  // listing and log units, and the length of the curve-file names twice.
  const int lbase = static_cast<int>(r.dir.file("beam").size());
  const int want_record[14] = {1, 1, 1, 1, 0, 0, 2, 8, 0, 0, 0, 0, lbase, lbase};
  for (int k = 1; k <= 14; ++k) EXPECT_EQ(D.run_record(k), want_record[k - 1]) << k;
  EXPECT_EQ(D.FILES(1), r.dir.file("beam.old.dts"));
  EXPECT_EQ(D.FILES(2), r.dir.file("beam.old.mec.sal"));
  EXPECT_EQ(D.FILES(11), r.dir.file("beam.old.post.res"));
  EXPECT_EQ(D.FILES(12), "");
  EXPECT_EQ(D.FILES(21), D.FILES(2));
  EXPECT_EQ(D.CPROB1, pad(r.dir.file("beam.old.dts"), 64));
  EXPECT_EQ(D.ICONT(icont::NPOIN), 8);
  for (int u : {1, 2, 3, 4, 6, 8}) EXPECT_FALSE(r.A.U.is_open(u));
  // The listing ends with the head echo and the closing line of a normal
  // run (no increment): no error block, no summary.
  const auto l = lines_of(read_file(r.dir.file("beam.old.mec.sal")));
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[l.size() - 4], "      NUMBER OF LOAD INCREMENTS.....................:        1(NINCM)");
  EXPECT_EQ(l.back().substr(0, 40), run_end_line(0.0, 0).substr(0, 40));
  EXPECT_EQ(l.back().substr(l.back().size() - 20), run_end_line(0.0, 0).substr(run_end_line(0.0, 0).size() - 20));
  const std::string log = read_file(r.dir.file("beam.old.mec.log"));
  EXPECT_EQ(lines_of(log).size(), 33u);  // banner and one time stamp
  EXPECT_FALSE(std::filesystem::exists(r.dir.file("frecuencias.dts")));
  EXPECT_FALSE(std::filesystem::exists(r.dir.file("fort.31")));
}

TEST(StartUp, FrequencyExportOnlyOnAFreshRunThatAsksForIt) {
  struct Case {
    const char* restart;
    int ifreq;
    std::string cprob;
    const char* record;  // nullptr: nothing written
  };
  const Case cases[] = {
      {"START1", 1, "work/beam.dts", " work/beam."},
      {"START1X", 1, "beam.old.dts", " beam.old."},
      {"START1", 1, "beam", " beam"},  // no ".": the whole name
      {"START2", 1, "work/beam.dts", nullptr},
      {"START", 1, "work/beam.dts", nullptr},
      {"START1", 0, "work/beam.dts", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.restart) + " " + c.cprob);
    TempDir d;
    Analysis A;
    A.U.set_workdir(d.path().string());
    RunData D;
    D.CPROB1 = pad(c.cprob, 64);
    D.WORDS(2) = pad(c.restart, 64);
    D.ICONT(icont::IFREQ) = c.ifreq;
    frequency_export(A, D);
    if (c.record) {
      EXPECT_TRUE(A.U.is_open(kUnitFrequency));  // left open for the frequency card
      A.U.close_all();
      EXPECT_EQ(read_file(d.file("frecuencias.dts")), std::string(c.record) + "\n");
    } else {
      A.U.close_all();
      EXPECT_FALSE(std::filesystem::exists(d.file("frecuencias.dts")));
    }
  }
}

TEST(StartUp, SubscriptFaultStopsNamingTheArray) {
  TempDir d;
  Analysis A;
  A.U.open(2, d.file("x.mec.sal"), Position::Append);
  RunData D;
  EXPECT_EQ(run_guarded(A, [&] { D.ICONT(29) = 1; }), 1);
  const std::string listing = read_file(d.file("x.mec.sal"));
  EXPECT_NE(listing.find("AN ERROR HAS BEEN DETECTED :"), std::string::npos);
  EXPECT_NE(listing.find(" -->      SUBSCRIPT OUT OF RANGE: ICONT(29) BOUNDS (1:28)"),
            std::string::npos)
      << listing;
}

TEST(StartUpDeathTest, SubscriptFaultEndsTheProcessWithStatusOne) {
  TempDir d;
  EXPECT_EXIT(
      {
        Analysis A;
        A.U.set_console(std::fopen(d.file("console").c_str(), "w"));
        A.U.open(2, d.file("x.mec.sal"), Position::Append);
        RunData D;
        std::exit(run_guarded(A, [&] { D.FILES(22) = "x"; }));
      },
      testing::ExitedWithCode(1), "");
  // The stop told on the console as in the listing's block.
  EXPECT_NE(read_file(d.file("console")).find("tavro: SUBSCRIPT OUT OF RANGE: FILES(22)"), std::string::npos)
      << read_file(d.file("console"));
  EXPECT_NE(read_file(d.file("x.mec.sal")).find(" -->      SUBSCRIPT OUT OF RANGE: FILES(22)"), std::string::npos);
}

// A floating-point trap ends the process at once; the stop goes to the
// listing and the factor files of a factorisation the sparse engine holds
// are removed.
// Factorises [[4, 1], [1, 3]] (lower triangle) in folder `work` with its
// factors in files, keeps it held, and traps a division by zero.
[[noreturn]] void trap_while_factors_held(const std::string& work, const std::string& listing,
                                          const std::string& console) {
  std::filesystem::current_path(work);
  set_floating_point_mode();
  Analysis A;
  A.U.set_console(std::fopen(console.c_str(), "w"));
  A.U.open(2, listing, Position::Append);
  const int ia[] = {1, 2, 4}, ja[] = {1, 1, 2};
  const double a[] = {4.0, 1.0, 3.0};
  const SparseControl control{};
  int error = 0;
  sparse_engine_in_core_limit(A.SV.PARD.PT, 0.0);  // the factors go to files, however small
  for (int phase : {11, 22})
    sparse_engine(A.SV.PARD.PT, phase, kMatrixSymmetric, 2, a, ia, ja, 1, control, nullptr,
                  nullptr, error);
  if (error != 0 || std::filesystem::is_empty(work)) std::exit(3);
  set_trap_report_hook([&A](const char* what) { report_trap(A, what); });
  volatile double zero = 0.0;
  volatile double q = 1.0 / zero;
  (void)q;
  std::exit(2);
}

TEST(StartUpDeathTest, TrapRemovesTheSparseFactorFiles) {
  TempDir d;
  const std::string work = d.file("work"), listing = d.file("x.mec.sal");
  std::filesystem::create_directories(work);
  EXPECT_EXIT(trap_while_factors_held(work, listing, d.file("console")), testing::ExitedWithCode(1), "");
  EXPECT_TRUE(std::filesystem::is_empty(work));
  EXPECT_NE(read_file(listing).find("FLOATING-POINT EXCEPTION: DIVISION BY ZERO"),
            std::string::npos);
  // Once, on the console as every stop.
  const std::string console = read_file(d.file("console"));
  EXPECT_EQ(console, "tavro: FLOATING-POINT EXCEPTION: DIVISION BY ZERO\n");
}

// --- The executable

TEST(Program, FileNamesKeepTheDirectoryAndTheFamilyMainTakesOver) {
  TempDir d;
  std::filesystem::create_directory(d.file("work"));
  write_file(d.file("work/beam.dts"), head("MEC3D", "START1", 1));
  std::string console;
  EXPECT_EQ(run_tavro(d.path().string(), "work/beam.dts", &console), 1);
  for (const char* f : {"beam.mec.sal", "beam.mec.log", "beam.post.msh", "beam.post.res", "beam.arc"})
    EXPECT_TRUE(std::filesystem::exists(d.file(std::string("work/") + f))) << f;
  // The problem name up to its last "." goes to the export in the working
  // directory (the model input then adds its part).
  EXPECT_EQ(lines_of(read_file(d.file("frecuencias.dts")))[0], " work/beam.");
  // The 3D main weighs the model the head announces against the file,
  // which does not have it.
  const std::string listing = read_file(d.file("work/beam.mec.sal"));
  EXPECT_NE(listing.find(" -->      " + pad("*** DIAG. DE INPUT, MAS PUNTOS Y ELEMENTOS QUE TARJETAS", 64)),
            std::string::npos);
  // The console, redirected, holds the banner and the progress line on a
  // line of its own.
  EXPECT_NE(console.find("PLEASE WAIT WHILE THE PROGRAM WORKS"), std::string::npos);
  EXPECT_EQ(console.find('\r'), std::string::npos);
  const std::string progress = console.substr(console.rfind("\n C.P.U:"));
  EXPECT_EQ(progress.substr(0, 8), "\n C.P.U:");
  const std::string line = "  PASO :    0  ITER :   0   RATIO:0.00E+00  REMAX:0.00E+00";
  EXPECT_EQ(progress.substr(progress.find("  PASO :"), line.size()), line);
}

TEST(Program, FamilyMainsNotBuiltEndTheRun) {
  struct Case {
    const char* word;
    const char* message;
  };
  const Case cases[] = {
      // The beam main reads its cross-section file first; this head has
      // none, and none is made.
      {"SUBPROG", "CANNOT OPEN UNIT 10 FILE p.sec: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TempDir d;
    write_file(d.file("p.dts"), head(c.word));
    EXPECT_EQ(run_tavro(d.path().string(), "p.dts"), 1);
    EXPECT_NE(read_file(d.file("p.mec.sal")).find(" -->      " + pad(c.message, 64)),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(d.file("p.sec")));
  }
}

TEST(Program, UnknownTypeWordEndsWithItsDiagnostic) {
  TempDir d;
  write_file(d.file("p.dts"), "MEC3D X\n1 0 0 0 0\nSTART1\nT\n8 2 1 1 1 1 1 0 2 0 0 1 0 0\n");
  std::string console;
  EXPECT_EQ(run_tavro(d.path().string(), "p.dts", &console), 1);
  const std::string what =
      "TYPE WORD READ: \"MEC3D X\", KNOWN: VIGAS2D VIGAS3D SUBPROG MEC2D ACOP2D SHELL MEC3D ACOP3D";
  EXPECT_NE(console.find("\ntavro: UNKNOWN PROBLEM TYPE..........S:INPU1 -- " + what + "\n"), std::string::npos);
  // The listing ends with the title echo, the same diagnostic, the word read
  // and the error block.
  const auto l = lines_of(read_file(d.file("p.mec.sal")));
  EXPECT_EQ(l[l.size() - 2], " -->      " + pad("UNKNOWN PROBLEM TYPE..........S:INPU1", 64));
  EXPECT_EQ(l[l.size() - 9], " --> " + what);
  EXPECT_EQ(l[l.size() - 10], " --> UNKNOWN PROBLEM TYPE..........S:INPU1");
  EXPECT_EQ(l[l.size() - 12], "     -------------");
}

TEST(Program, ReadErrorsInTheHeadStopWithTheCardDiagnostic) {
  struct Case {
    std::string data;
    const char* card;
    const char* detail;
  };
  const Case cases[] = {
      {"MEC3D\n1 0 0 0 0\nSTART1\nT\n8 x 1 1 1 1 1 0 2 0 0 1 0 0\n", "SIZE CARD",
       " --> VALOR \"x\" NO ES ENTERO (UNIDAD 1) EN LA LINEA 5: \"8 x 1 1 1 1 1 0 2 0 0 1 0 0\" (SE ESPERABA "
       "SIZE CARD)"},
      {"MEC3D\n1 0 0 0 0\nSTART1\n", "PROBLEM TITLE",
       " --> FIN DEL ARCHIVO DE DATOS (UNIDAD 1) TRAS LA LINEA 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    TempDir d;
    write_file(d.file("p.dts"), c.data);
    std::string console;
    EXPECT_EQ(run_tavro(d.path().string(), "p.dts", &console), 1);
    const std::string card = std::string("*** ERROR DE LECTURA: ") + c.card;
    const auto l = lines_of(read_file(d.file("p.mec.sal")));
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[l.size() - 9], c.detail);
    EXPECT_EQ(l[l.size() - 2], " -->      " + pad(card, 64));
    // The platform's read error, the value named after it.
    EXPECT_NE(console.find("tavro: " + card + " -- " + std::string(c.detail).substr(5) + "\n"), std::string::npos)
        << console;
  }
}

// Without a data file to read the run stops at once: a console line names
// FOR005 (and the file), and no file is created.
TEST(Program, WithoutAReadableDataFileNothingIsCreated) {
  struct Case {
    const char* name;
    const char* for005;
    const char* console;
  };
  const Case cases[] = {
      {"unset", "", "*** FOR005 IS NOT SET: NO DATA FILE TO READ\n"},
      {"missing file", "p.dts", "*** FOR005 = p.dts: NO READABLE DATA FILE p.dts\n"},
      {"no dot: the name is the base name", "p", "*** FOR005 = p: NO READABLE DATA FILE p.dts\n"},
      {"a folder", "q.dts", "*** FOR005 = q.dts: NO READABLE DATA FILE q.dts\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    write_file(d.file("p"), head("MEC3D"));
    std::filesystem::create_directory(d.file("q.dts"));
    std::string console;
    EXPECT_EQ(run_tavro(d.path().string(), c.for005, &console), 1);
    EXPECT_EQ(console, c.console);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(d.path())) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"p", "q.dts"}));
  }
}

TEST(Program, SuccessiveRunsAppendToListingAndLog) {
  TempDir d;
  write_file(d.file("p.dts"), head("SHELL"));
  EXPECT_EQ(run_tavro(d.path().string(), "p.dts"), 1);
  const std::size_t once = lines_of(read_file(d.file("p.mec.log"))).size();
  EXPECT_GT(once, 0u);
  EXPECT_EQ(run_tavro(d.path().string(), "p.dts"), 1);
  const std::string listing = read_file(d.file("p.mec.sal"));
  int heads = 0;
  for (const auto& line : lines_of(listing)) heads += line == "     PROBLEM TYPE TO SOLVE : SHELL     ";
  EXPECT_EQ(heads, 2);
  EXPECT_EQ(lines_of(read_file(d.file("p.mec.log"))).size(), 2u * once);
}

TEST(Program, UnopenableFilesEndTheRunWithoutAListing) {
  TempDir d;
  std::string console;
  EXPECT_EQ(run_tavro(d.path().string(), "missing/p.dts", &console), 1);
  EXPECT_EQ(console, "*** FOR005 = missing/p.dts: NO READABLE DATA FILE missing/p.dts\n");
  EXPECT_FALSE(std::filesystem::exists(d.file("fort.2")));
  EXPECT_FALSE(std::filesystem::exists(d.file("missing")));
}

// --- The lock of a run's base name

int exit_status(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The files of example `name` (data, dynamics, sections) copied into `dir`.
void copy_example(const std::string& name, const TempDir& dir) {
  for (const char* side : {".dts", ".din", ".sec"}) {
    const std::string from = std::string(TAVRO_SOURCE_DIR) + "/examples/" + name + side;
    if (std::filesystem::exists(from)) write_file(dir.file(name + side), read_file(from));
  }
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Two runs of one case started in one folder at once, in every family:
// one runs to the answer of a lone run, the other stops at once (before the
// first ends) with exit 1, naming the base name, the first's process and
// the lock, and touches none of its files: the listing holds one run.
TEST(Program, TwoRunsOfOneBaseNameStartedAtOnce) {
  const char* const examples[] = {"thick_cylinder_plastic_2d", "damage_softening_3d", "scordelis_lo_roof",
                                  "beam_vibration"};
  for (const std::string name : examples) {
    SCOPED_TRACE(name);
    TempDir lone, both;
    copy_example(name, lone);
    copy_example(name, both);
    ASSERT_EQ(run_tavro(lone.path().string(), name + ".dts"), 0);
    // Started back to back (a fork apart).
    const pid_t pids[2] = {start_tavro(both.path().string(), name + ".dts", both.file("first.txt")),
                           start_tavro(both.path().string(), name + ".dts", both.file("second.txt"))};
    // Each run's exit status, in the order they end.
    int status[2] = {-2, -2}, ended[2] = {-1, -1}, order = 0;
    while (order < 2) {
      for (int k = 0; k < 2; ++k) {
        int st = 0;
        if (status[k] == -2 && waitpid(pids[k], &st, WNOHANG) == pids[k]) {
          status[k] = exit_status(st);
          ended[order++] = k;
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const int stopped = ended[0], ran = ended[1];
    EXPECT_EQ(status[stopped], 1);
    EXPECT_EQ(status[ran], 0);
    const std::string console = read_file(both.file(stopped == 0 ? "first.txt" : "second.txt"));
    EXPECT_EQ(console, "*** " + name + " IS IN USE BY PROCESS " + std::to_string(pids[ran]) +
                           " (LOCK FILE " + name + ".lock)\n");
    for (const std::string suffix : {".post.res", ".post.msh", ".AA"}) {
      if (!std::filesystem::exists(lone.file(name + suffix))) continue;
      EXPECT_TRUE(read_file(both.file(name + suffix)) == read_file(lone.file(name + suffix))) << suffix;
    }
    const std::string listing = read_file(both.file(name + ".mec.sal"));
    EXPECT_EQ(count_of(listing, "PROBLEM TYPE TO SOLVE"), 1);
    EXPECT_EQ(lines_of(listing).size(), lines_of(read_file(lone.file(name + ".mec.sal"))).size());
  }
}

// The holder of a record lock on the whole of `path` (0: none).
pid_t lock_holder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return 0;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  const bool asked = fcntl(fd, F_GETLK, &whole) == 0;
  close(fd);
  return asked && whole.l_type != F_UNLCK ? whole.l_pid : 0;
}

// A run killed (SIGKILL) while it holds its base name leaves the lock file,
// but no lock: the next run of the case runs to its end.
TEST(Program, AKilledRunLeavesNoLockBehind) {
  TempDir d;
  copy_example("beam_vibration", d);
  const pid_t run = start_tavro(d.path().string(), "beam_vibration.dts", "/dev/null");
  int st = 0;
  bool held = false;
  while (!held && waitpid(run, &st, WNOHANG) == 0) held = lock_holder(d.file("beam_vibration.lock")) == run;
  ASSERT_TRUE(held);
  kill(run, SIGKILL);
  waitpid(run, &st, 0);
  ASSERT_TRUE(WIFSIGNALED(st));
  EXPECT_TRUE(std::filesystem::exists(d.file("beam_vibration.lock")));
  std::string console;
  EXPECT_EQ(run_tavro(d.path().string(), "beam_vibration.dts", &console), 0);
  EXPECT_EQ(console.find("IS IN USE"), std::string::npos);
}

// While another process (this test) holds the base name, a run stops at
// once: it names the holder and the lock, and opens, makes or cuts no other
// file. Where the lock file cannot be made (here a folder stands in its
// place) the data file itself is the lock. Once the holder lets go, the
// run goes on.
TEST(Program, ARunOfAHeldBaseNameTouchesNoFile) {
  for (const bool on_data : {false, true}) {
    SCOPED_TRACE(on_data ? "lock on the data file" : "lock file");
    TempDir d;
    write_file(d.file("p.dts"), head("MEC3D"));
    write_file(d.file("p.mec.sal"), "an earlier run\n");
    write_file(d.file("fort.7"), "a record\n");
    int fd = -1;
    if (on_data) {
      std::filesystem::create_directory(d.file("p.lock"));
      fd = open(d.file("p.dts").c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    } else {
      fd = open(d.file("p.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      struct flock whole {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      ASSERT_EQ(fcntl(fd, F_SETLK, &whole), 0);
    }
    std::string console;
    EXPECT_EQ(run_tavro(d.path().string(), "p.dts", &console), 1);
    EXPECT_EQ(console, "*** p IS IN USE BY PROCESS " + std::to_string(getpid()) +
                           (on_data ? " (LOCK ON THE DATA FILE p.dts)\n" : " (LOCK FILE p.lock)\n"));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(d.path())) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"fort.7", "p.dts", "p.lock", "p.mec.sal"}));
    EXPECT_EQ(read_file(d.file("p.mec.sal")), "an earlier run\n");
    EXPECT_EQ(read_file(d.file("fort.7")), "a record\n");
    close(fd);
    EXPECT_EQ(run_tavro(d.path().string(), "p.dts", &console), 1);  // the head of no model
    EXPECT_EQ(console.find("IS IN USE"), std::string::npos);
    EXPECT_NE(read_file(d.file("p.mec.sal")).find("PROBLEM TYPE TO SOLVE"), std::string::npos);
  }
}

}  // namespace
}  // namespace tavro
