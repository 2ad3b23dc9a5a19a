#include "run/family_mains.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/stops.h"
#include "core/fixed.h"
#include "run/start.h"
#include "test_support.h"

namespace tavro {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// One hexahedron, the unit cube, on rollers at z = 0 and pulled along z by
// 2.5 at each top node (sigma = 10 on the unit face): two increments of 0.5.
std::string cube(int ksolv, const std::string& restart, int cards = 2) {
  std::string d = "MEC3D\n1 0 0 0 0\n" + restart + "\nCUBE\n8 1 1 1 1 1 10 0 " +
                  std::to_string(ksolv) + " 0 0 1 0 0\n";
  d += "1 1 0 1.0 6 1 8 2 1 1 2 3 4 5 6 7 8 0 0 0\n1 1\nP 1.0 0 0 0\n1 1 1.0\n";
  d += "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n";
  d += "ELASTIC\n1\n1 1 0 1 1 1\n1000 0.25 1 0 0 0 1e6 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  d += "0 0 0 0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0.25 1000 0.25 0.25 1000 0.25 0.25 400 400 400\n";
  d += "0 0 0 0 0 0 0 0 0 1 1 1 1 1 1\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\nEND\nCURV,    0\n";
  d += "1\nPULL\n1 1\n0 2 1 0 0 0 0 0 0 0 0\n";
  for (int n = 5; n <= 8; ++n) d += std::to_string(n) + "\n0 0 2.5\n";
  d += "END OF LOADS\n4 0\n1 111 0 0 0\n2 11 0 0 0\n3 1 0 0 0\n4 1 0 0 0\n0\n0\n";
  for (int k = 0; k < cards; ++k) d += "1 0.5 0 1e-6 5 0 0 0 0 1 0 0 0 0 0 1 0 0 0 /\n";
  return d;
}

// The whole program in this process, on a data file in a fresh folder.
struct InProcess {
  TempDir dir;
  Analysis A;
  std::FILE* console = std::tmpfile();
  InProcess() {
    A.U.set_workdir(dir.path().string());
    A.U.set_console(console);
    A.U.set_console_terminal(true);
  }
  ~InProcess() {
    A.U.set_console(stdout);
    std::fclose(console);
  }
  int run(const std::string& data) {
    write_file(dir.file("cube.dts"), data);
    return run_analysis(A, dir.file("cube.dts"));
  }
};

TEST(Mains, TheSolverDecidesTheEquationNumberingAndTheBand) {
  struct Case {
    int ksolv;
    bool numbered, band;
  };
  // Frontal: neither; sparse direct: equations, no band; band solvers: both.
  const Case cases[] = {{1, false, false}, {6, true, false}, {4, true, true}, {2, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("KSOLV " + std::to_string(c.ksolv));
    InProcess p;
    ASSERT_EQ(p.run(cube(c.ksolv, "START1")), 0);
    EXPECT_EQ(p.A.C.NEQ > 0, c.numbered);
    EXPECT_EQ(p.A.G.STIFFG.allocated(), c.band);
    // The band holds the columns its solver uses: the lower half with the
    // diagonal (Cholesky) or the whole band (LU), within MBAND.
    if (c.band) {
      EXPECT_EQ(p.A.G.STIFFG.extent(2), c.ksolv == 4 ? p.A.C.NBAND : 2 * p.A.C.NBAND - 1);
      EXPECT_LE(p.A.G.STIFFG.extent(2), p.A.C.MBAND);
    }
    // Both increments ran: sigma = 10 gives w = 0.01 at the top.
    EXPECT_NEAR(p.A.G.TDISP(3 * 7, 1), 0.01, 1e-12);
    EXPECT_EQ(p.A.C.NTENS, 6);
    EXPECT_EQ(p.A.C.family, Family::Solid3D);
  }
}

TEST(Mains, AResumedIntervalEndsTheRestartAndEveryLaterSaveGoesOn) {
  InProcess first;
  // The first run has the first card only: it saves after increment 1 and
  // stops where the data end before the interval's second increment.
  ASSERT_EQ(first.run(cube(4, "START1", 1)), 1);

  InProcess second;
  std::filesystem::copy_file(first.dir.file("fort.7"), second.dir.file("fort.7"));
  std::filesystem::copy_file(first.dir.file("cube.mec.sal"), second.dir.file("cube.mec.sal"));
  ASSERT_EQ(second.run(cube(4, "START2")), 0);
  const Control& C = second.A.C;
  EXPECT_TRUE(starts_with(C.WORDS(2), "START1"));
  EXPECT_EQ(C.INCR, 3);  // past the last increment of the interval
  EXPECT_NEAR(second.A.G.TDISP(3 * 7, 1), 0.01, 1e-12);
  // The record now describes increment 2, the last of the interval.
  EXPECT_EQ(read_file(second.dir.file("fort.7")).size(), read_file(first.dir.file("fort.7")).size());
  InProcess third;
  std::filesystem::copy_file(second.dir.file("fort.7"), third.dir.file("fort.7"));
  std::filesystem::copy_file(second.dir.file("cube.mec.sal"), third.dir.file("cube.mec.sal"));
  ASSERT_EQ(third.run(cube(4, "START2")), 0);
  // Nothing is left to run: the record resumes at an interval that does not
  // exist; the state is the saved one and the listing ends with the banner
  // and the closing line of a run that made no increment.
  EXPECT_EQ(third.A.C.ILOAD, 2);
  EXPECT_NEAR(third.A.G.TDISP(3 * 7, 1), 0.01, 1e-12);
  const std::string listing = read_file(third.dir.file("cube.mec.sal"));
  const std::string closing = run_end_line(0.0, 0);
  const std::string end = listing.substr(listing.rfind('\n', listing.size() - 2) + 1);
  EXPECT_EQ(end.substr(0, 40), closing.substr(0, 40));
  // The elapsed time is the machine's; the count of increments is not.
  EXPECT_EQ(end.substr(end.size() - 20), closing.substr(closing.size() - 19) + "\n");
  const std::string before = listing.substr(0, listing.size() - end.size());
  EXPECT_EQ(before.substr(before.size() - 30), "####---> RESTART   Nro.:    3\n");
}

}  // namespace
}  // namespace tavro
