// The load-interval, increment and iteration loops of the 2D and 3D mains,
// seen from the files of whole runs: several intervals and increments, the
// limits that end an interval or the analysis, the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

constexpr double kE = 1000.0, kNu = 0.25;

// A unit cube of 2 x 2 x 2 hexahedra on rollers at z = 0, loaded by a
// traction `sigma` along z on its top face.
Model cube() {
  Model m = hexahedral_block(1, 1, 1, 2, 2, 2);
  m.E = kE, m.nu = kNu;
  return m;
}
Interval cube_interval(double sigma, int nincl, std::vector<IncrementCard> cards) {
  Interval v;
  v.nincl = nincl;
  v.sides = block_top_loads({0.0, 0.0, sigma});
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i)
      v.fixities.push_back({block_node(2, 2, i, j, 0), i == 0 && j == 0 ? 111 : (j == 0 && i == 2 ? 11 : 1),
                            {0, 0, 0}});
  v.increments = std::move(cards);
  return v;
}
IncrementCard card(int count, double factor) {
  IncrementCard c;
  c.count = count;
  c.factor = factor;
  return c;
}

// A unit square of 2 x 2 plane-stress quadrilaterals on rollers at y = 0,
// its top edge pulled by `sigma` along y.
Model square() {
  Model m = quadrilateral_strip(0, 1, 1, 2, 2, 3);
  m.E = kE, m.nu = kNu;
  return m;
}
Interval square_interval(double sigma, int nincl, std::vector<IncrementCard> cards) {
  Interval v;
  v.nincl = nincl;
  v.sides = strip_top_loads(-sigma, 0.0);
  for (int i = 0; i <= 4; ++i) v.fixities.push_back({strip_node(2, i, 0), i == 0 ? 11 : 1, {0, 0}});
  v.increments = std::move(cards);
  return v;
}

struct Outcome : CaseRun {
  // The z (3D) or y (2D) displacement of the top corner node after each
  // converged increment, from the results file.
  std::vector<double> top;
};

Outcome run_model(const Model& m, const std::string& din = "") {
  Outcome o;
  run_in(o, data_file(m), din);
  const int node = static_cast<int>(m.coords.size());
  for (const GidBlock* b : blocks_named(o.gid, "DISPLACEMENTS")) o.top.push_back(b->at(node).back());
  return o;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Runs, TwoLoadIntervalsOfSeveralIncrementsEach) {
  Model m = cube();
  // Interval 1: sigma = 10 in three equal increments; interval 2: sigma = 20
  // in two, the changed load replacing the first one (KBCON 0).
  m.intervals.push_back(cube_interval(10.0, 3, {card(3, 1.0 / 3.0)}));
  m.intervals.push_back(cube_interval(20.0, 2, {card(1, 0.5), card(1, 0.5)}));
  const Outcome o = run_model(m);
  ASSERT_EQ(o.run.status, 0) << o.run.console;
  // uz of the top (z = 1) after each increment: sigma_total / E.
  const double want[] = {10.0 / 3.0, 20.0 / 3.0, 10.0, 10.0, 20.0};
  ASSERT_EQ(o.top.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(o.top[k], want[k] / kE, 1e-12) << "increment " << k + 1;
  EXPECT_EQ(count(o.listing, " LOAD NUMBER:"), 2u);
  // Increments are counted from 1 in each interval.
  for (const char* line : {"NUMERO DE CARGA    1  TIEMPO REAL  CALCULO   0.00  NUMERO DE INCREMENTO    3",
                           "NUMERO DE CARGA    2  TIEMPO REAL  CALCULO   0.00  NUMERO DE INCREMENTO    2"})
    EXPECT_NE(o.listing.find(line), std::string::npos) << line;
  EXPECT_EQ(o.listing.find("NUMERO DE CARGA    2  TIEMPO REAL  CALCULO   0.00  NUMERO DE INCREMENTO    3"),
            std::string::npos);
}

// How loads carry into the next interval. With KBCON 0 a load that changed
// replaces the one before (the test above) and one given unchanged is
// applied again; with KBCON 1 every interval's loads add to those before.
// The cube pulled by sigma 10 (top at 10 / 1000 = 0.01), then:
//   the same card, KBCON 0, factor 1: 10 + 10, top at 0.02;
//   the same card, KBCON 0, factor 0: 10 kept, top at 0.01;
//   a card of 5, KBCON 1, factor 1: 10 + 5, top at 0.015;
//   a card of 5, KBCON 0, factor 1: 5 replaces 10, top at 0.005.
TEST(Runs, LoadsOfTheNextIntervalAddOrReplace) {
  struct Case {
    double sigma2;
    int kbcon;
    double factor;
    double top;
    const char* load_factor;  // the listing's load factor after interval 2
  };
  for (const Case& c : {Case{10, 0, 1, 0.02, "2.00000"}, Case{10, 0, 0, 0.01, "1.00000"},
                        Case{5, 1, 1, 0.015, "2.00000"}, Case{5, 0, 1, 0.005, "2.00000"}}) {
    SCOPED_TRACE("sigma " + std::to_string(c.sigma2) + " KBCON " + std::to_string(c.kbcon) + " factor " +
                 std::to_string(c.factor));
    Model m = cube();
    m.intervals.push_back(cube_interval(10.0, 1, {card(1, 1.0)}));
    Interval v = cube_interval(c.sigma2, 1, {card(1, c.factor)});
    v.kbcon = c.kbcon;
    m.intervals.push_back(v);
    const Outcome o = run_model(m);
    ASSERT_EQ(o.run.status, 0) << o.run.console;
    ASSERT_EQ(o.top.size(), 2u);
    EXPECT_NEAR(o.top[0], 0.01, 1e-12);
    EXPECT_NEAR(o.top[1], c.top, 1e-12);
    const std::string label = "FACTOR DE CARGA       =   ";
    const std::size_t at = o.listing.rfind(label);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(o.listing.substr(at + label.size(), 7), c.load_factor);
  }
}

TEST(Runs, TheConsoleShowsOneProgressLinePerIteration) {
  Model m = cube();
  m.intervals.push_back(cube_interval(10.0, 3, {card(3, 1.0 / 3.0)}));
  const Outcome o = run_model(m);
  ASSERT_EQ(o.run.status, 0);
  // One line at start-up, then one per iteration, each on a line of its own
  // in the redirected console.
  const std::size_t iterations = count(o.listing, "IITER.=");
  ASSERT_GE(iterations, 3u);
  EXPECT_EQ(count(o.run.console, "\n C.P.U:"), iterations + 1);
  EXPECT_EQ(count(o.run.console, "\r"), 0u);
  EXPECT_NE(o.run.console.find("  PASO :    3  ITER :   1"), std::string::npos);
}

TEST(Runs, AnIncrementThatDoesNotConvergeStopsTheRun) {
  for (const char* word : {"MEC3D", "MEC2D"}) {
    SCOPED_TRACE(word);
    Model m = std::string(word) == "MEC3D" ? cube() : square();
    IncrementCard c = card(1, 1.0);
    c.toler = -1.0;  // no ratio is below it
    c.miter = 3;
    m.intervals.push_back(m.three_d() ? cube_interval(10.0, 1, {c}) : square_interval(10.0, 1, {c}));
    const Outcome o = run_model(m);
    EXPECT_EQ(o.run.status, 1);
    EXPECT_NE(o.listing.find(" ---> NO HAY CONVERGENCIA <-- minima norma= "), std::string::npos);
    EXPECT_NE(o.listing.find(" >>>>  DETENIDO en CONVER POR FALTA DE CONVERGENCIA "), std::string::npos);
    EXPECT_NE(o.listing.find("STOP CARD FOUND"), std::string::npos);
    EXPECT_NE(o.listing.find("iteracion="), std::string::npos);
    EXPECT_TRUE(o.top.empty());  // no converged output
  }
}

// An interval longer than NINCM stops the run at the increment that passes
// it, the interval and both counts named, the increments before it written
// (3D and 2D alike); the next interval does not run.
TEST(Runs, AnIncrementNumberBeyondNINCM) {
  Model m = cube();
  m.nincm = 2;
  m.intervals.push_back(cube_interval(10.0, 3, {card(3, 1.0 / 3.0)}));
  m.intervals.push_back(cube_interval(20.0, 1, {card(1, 1.0)}));
  Model q = square();
  q.nincm = 2;
  q.intervals.push_back(square_interval(10.0, 3, {card(1, 0.25), card(1, 0.25), card(1, 0.5)}));
  q.intervals.push_back(square_interval(10.0, 1, {card(1, 1.0)}));
  for (const Model* model : {&m, &q}) {
    const Outcome o = run_model(*model);
    EXPECT_EQ(o.run.status, 1) << o.run.console;
    EXPECT_EQ(o.top.size(), 2u);
    EXPECT_EQ(count(o.listing, " LOAD NUMBER:"), 1u);
    const std::size_t at = o.listing.find(">>>> INTERVALO    1: MAS INCREMENTOS QUE NINCM");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(o.listing.find("0.3000E+01     0.2000E+01", at), std::string::npos);
  }
}

// Data that end before the interval's NINCL increments are made stop the
// run, the interval, the increments made and NINCL named; the increments
// made are written and saved. A file without the cards of its last
// interval ends after the set-up.
TEST(Runs, TheEndOfTheDataFileBeforeTheIntervalIsDoneStops) {
  Model m = cube();
  m.intervals.push_back(cube_interval(10.0, 4, {card(1, 0.25), card(1, 0.25)}));
  const Outcome o = run_model(m);
  EXPECT_EQ(o.run.status, 1);
  const std::size_t at = o.listing.find(" >>>> INTERVALO    1: FIN DE DATOS TRAS 2 DE 4 INCREMENTOS");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(o.listing.find("0.2000E+01     0.4000E+01", at), std::string::npos);
  // Uniaxial stress on the unit cube: w = sigma L / E per unit load factor.
  ASSERT_EQ(o.top.size(), 2u);
  EXPECT_NEAR(o.top[0], 10.0 * 0.25 / kE, 1e-12);
  EXPECT_NEAR(o.top[1], 10.0 * 0.5 / kE, 1e-12);
  EXPECT_TRUE(std::filesystem::exists(o.dir.file("fort.7")));

  Model setup_only = cube();
  setup_only.intervals.push_back(cube_interval(10.0, 4, {}));
  const Outcome s = run_model(setup_only);
  EXPECT_EQ(s.run.status, 0);
  EXPECT_TRUE(s.top.empty());
  EXPECT_EQ(s.listing.find("FIN DE DATOS"), std::string::npos);
}

TEST(Runs, IterationLimitsThatEndTheAnalysis) {
  struct Case {
    const char* what;
    bool three_d;
    int miter;
    std::size_t iterations, results;
  };
  const Case cases[] = {
      {"3D, negative MITER: before the first iteration", true, -1, 0, 0},
      {"3D, MITER 0: after a converged first iteration", true, 0, 1, 0},
      {"2D, MITER 0: before the first iteration", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model m = c.three_d ? cube() : square();
    IncrementCard k = card(1, 1.0);
    k.miter = c.miter;
    m.intervals.push_back(c.three_d ? cube_interval(10.0, 2, {k, k}) : square_interval(10.0, 2, {k, k}));
    const Outcome o = run_model(m);
    EXPECT_EQ(o.run.status, 0);
    EXPECT_EQ(count(o.listing, "IITER.="), c.iterations);
    EXPECT_EQ(o.top.size(), c.results);
  }
}

TEST(Runs, NoLoadIntervals) {
  Model m = cube();
  m.intervals.push_back(cube_interval(10.0, 1, {card(1, 1.0)}));
  m.nload = 0;
  const Outcome o = run_model(m);
  EXPECT_EQ(o.run.status, 0);
  EXPECT_TRUE(o.top.empty());
  EXPECT_FALSE(test::read_file(o.dir.file("case.post.msh")).empty());  // the mesh is written
}

// A dynamic interval of a massless model follows its load-factor table
// step by step as a static one would.
// The cube under one dynamic interval of two steps of 0.1.
Model dynamic_cube(int inert) {
  Model m = cube();
  IncrementCard c = card(1, 1.0);
  c.dtime = 0.1;
  Interval v = cube_interval(10.0, 2, {c});
  v.idina = 1;
  v.inert = inert;
  m.intervals.push_back(v);
  return m;
}

TEST(Runs, AMasslessDynamicIntervalFollowsItsLoadTable) {
  const Model m = dynamic_cube(1);
  // IACEL DTIME KINTP NSTEP IMCON RAYLA RAYLB BETNW GAMNW IFATI TCYCL FATDN
  // FATR EXPCY NFATP (results every step), then KINTP rows of the
  // load-factor table (factor, thermal factor).
  const Outcome o = run_model(m, "0 0.1 2 2 1 0 0 0.25 0.5 0 0 0 0 0 1\n0 0\n1 0\n");
  ASSERT_EQ(o.run.status, 0) << o.run.console;
  ASSERT_EQ(o.top.size(), 2u);
  EXPECT_NEAR(o.top[0], 0.0, 1e-15);
  EXPECT_NEAR(o.top[1], 10.0 / kE, 1e-12);
}

TEST(Runs, CoupledAndFrameProblemsRefuseARestart) {
  for (const char* word : {"ACOP3D", "ACOP2D"}) {
    SCOPED_TRACE(word);
    Model m = std::string(word) == "ACOP3D" ? cube() : square();
    m.word = word;
    m.restart = "START2";
    m.intervals.push_back(m.three_d() ? cube_interval(10.0, 1, {card(1, 1.0)})
                                      : square_interval(10.0, 1, {card(1, 1.0)}));
    const Outcome o = run_model(m);
    EXPECT_EQ(o.run.status, 1);
    EXPECT_NE(o.listing.find("*** DIAGNOSTICO DE VER2D, START2 NO APLICA"), std::string::npos);
  }
}

// A coupled problem (type word ACOP3D or ACOP2D, or the coupling code 2)
// solves no temperature field: the run is the mechanical one, and one
// warning line on the console and in the listing says so. The block and the
// square pulled by 10 (E = 1000): the top rises by 10 / 1000 = 0.01.
TEST(Runs, CoupledProblemsRunMechanicalAndSaySo) {
  const std::string warning =
      "*** WARNING: COUPLED PROBLEM: THE TEMPERATURE FIELD IS NOT SOLVED, THE RUN IS MECHANICAL";
  struct Case {
    const char* word;
    int icoup;
  };
  for (const Case& c : {Case{"ACOP3D", 1}, Case{"ACOP2D", 1}, Case{"MEC3D", 2}, Case{"MEC2D", 2}}) {
    SCOPED_TRACE(std::string(c.word) + " ICOUP " + std::to_string(c.icoup));
    const bool three_d = std::string(c.word).find("3D") != std::string::npos;
    Model m = three_d ? cube() : square();
    m.word = c.word;
    m.icoup = c.icoup;
    m.intervals.push_back(three_d ? cube_interval(10.0, 1, {card(1, 1.0)}) : square_interval(10.0, 1, {card(1, 1.0)}));
    const Outcome o = run_model(m);
    ASSERT_EQ(o.run.status, 0) << o.run.console;
    EXPECT_EQ(count(o.run.console, warning), 1u);
    EXPECT_EQ(count(o.listing, " " + warning + "\n"), 1u);
    ASSERT_EQ(o.top.size(), 1u);
    EXPECT_NEAR(o.top[0], 10.0 / kE, 1e-12);
  }
}

// A data file that may only be read (mode 0444), in a folder whose name
// holds a dot, named without its ".dts": the run reads it and writes its
// files beside it, named from the file's own name. Pulled by 10 (E = 1000)
// the top rises by 0.01.
TEST(Runs, AReadOnlyDataFileInAFolderWithADotRuns) {
  Model m = cube();
  m.intervals.push_back(cube_interval(10.0, 1, {card(1, 1.0)}));
  test::TempDir dir;
  std::filesystem::create_directory(dir.file("run.v2"));
  const std::string data = dir.file("run.v2/case.dts");
  test::write_file(data, data_file(m));
  using std::filesystem::perms;
  std::filesystem::permissions(data, perms::owner_read | perms::group_read | perms::others_read);
  std::string console;
  ASSERT_EQ(test::run_tavro(dir.path().string(), "run.v2/case", &console), 0) << console;
  const std::vector<GidBlock> gid = read_gid_results(dir.file("run.v2/case.post.res"));
  ASSERT_EQ(blocks_named(gid, "DISPLACEMENTS").size(), 1u);
  EXPECT_NEAR(last_block(gid, "DISPLACEMENTS").at(static_cast<int>(m.coords.size())).back(), 10.0 / kE,
              1e-12);
  std::vector<std::string> made;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind("fort.", 0) != 0) made.push_back(e.path().filename());
  EXPECT_EQ(made, std::vector<std::string>{"run.v2"});  // no "run.dts", no "run.mec.sal"
}

// A dynamic interval without its ".din" file stops naming the file, and
// none is made.
TEST(Runs, AMissingDynamicsFileIsNamed) {
  const Model m = dynamic_cube(0);
  test::TempDir dir;
  const RunResult r = run_case(dir.path().string(), "case.dts", data_file(m));
  EXPECT_EQ(r.status, 1);
  const std::string text = "CANNOT OPEN UNIT 16 FILE case.din: No such file or directory";
  EXPECT_NE(r.console.find(text), std::string::npos) << r.console;
  EXPECT_NE(test::read_file(dir.file("case.mec.sal")).find(text), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("case.din")));
}

// A run removes the out-of-core factor files a killed run left in its
// folder; those of a run still at work (here this test's process) stay.
TEST(Runs, FactorFilesOfAKilledRunAreRemoved) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  test::TempDir dir;
  const std::string stale = dir.file("tavro_factors_" + std::to_string(gone) + "_Ab12cd");
  const std::string alive = dir.file("tavro_factors_" + std::to_string(getpid()) + "_Ef34gh");
  test::write_file(stale, "factors");
  test::write_file(alive, "factors");
  Model m = cube();
  m.ksolv = 6;
  m.intervals.push_back(cube_interval(10.0, 1, {card(1, 1.0)}));
  const RunResult r = run_case(dir.path().string(), "case.dts", data_file(m));
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(alive));
  std::size_t factor_files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    factor_files += e.path().filename().string().rfind("tavro_factors_", 0) == 0;
  EXPECT_EQ(factor_files, 1u);  // the run's own are gone with it
}

}  // namespace
}  // namespace tavro::cases
