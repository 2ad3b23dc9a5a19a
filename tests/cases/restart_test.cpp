// Restart: a run stopped after increment k and resumed with "START2" ends
// with the listing, results and curve files of an uninterrupted run (apart
// from the restart banner and the time stamps); a record of another problem
// is refused.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

// Two load intervals of three increments, one card each, with one curve
// (total reaction against the displacement of the last node).
Model two_intervals(const std::string& word, int ksolv) {
  const bool three_d = word == "MEC3D";
  Model m = three_d ? hexahedral_block(1, 1, 1, 2, 2, 2) : quadrilateral_strip(0, 1, 1, 2, 2, 3);
  m.ksolv = ksolv;
  const int last = static_cast<int>(m.coords.size());
  const int dof = three_d ? 3 : 2;
  m.curves.push_back({"TOP", "X-RCTOT", std::to_string(dof), "Y-DISPL",
                      std::to_string(last) + " " + std::to_string(dof) + " 1"});
  for (double sigma : {10.0, 30.0}) {
    Interval v;
    v.nincl = 3;
    if (three_d) {
      v.sides = block_top_loads({1.0, 0.0, sigma});
      for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i)
          v.fixities.push_back({block_node(2, 2, i, j, 0), 111, {0, 0, 0}});
    } else {
      v.sides = strip_top_loads(-sigma, 1.0);
      for (int i = 0; i <= 4; ++i) v.fixities.push_back({strip_node(2, i, 0), 11, {0, 0}});
    }
    for (double f : {0.25, 0.25, 0.5}) {
      IncrementCard c;
      c.factor = f;
      c.kresl = 1;  // the stiffness of the interval's first iteration is kept
      v.increments.push_back(c);
    }
    m.intervals.push_back(v);
  }
  return m;
}

// The data file cut after its k-th increment card (the cards end with "/").
std::string cut_after_card(const std::string& data, int k) {
  std::size_t at = 0;
  for (int n = 0; n < k; ++n) at = data.find("/\n", at) + 2;
  return data.substr(0, at);
}

// The listing without what legitimately differs: the time stamps and the
// restart banner (a row of "=" followed by the restart line).
std::vector<std::string> comparable(const std::string& listing) {
  std::vector<std::string> out;
  for (const std::string& line : text_lines(listing)) {
    if (line.find("-->>> TIEMPO") != std::string::npos) continue;
    // The closing line holds the time and the increments of its own run.
    if (line.rfind(" *** END OF ANALYSIS ***", 0) == 0) continue;
    if (line.rfind("####---> RESTART   Nro.:", 0) == 0) {
      if (!out.empty() && out.back() == std::string(80, '=')) out.pop_back();
      continue;
    }
    out.push_back(line);
  }
  return out;
}

TEST(Restart, AStoppedRunResumedEndsAsAnUninterruptedOne) {
  struct Case {
    const char* word;
    int ksolv;
    int k;  // increments done before the stop
  };
  const Case cases[] = {
      {"MEC3D", 4, 2},  // resumes inside the first interval
      {"MEC3D", 4, 3},  // resumes at the start of the second
      {"MEC3D", 4, 4},  // resumes inside the second
      {"MEC3D", 1, 2},  // frontal solver
      {"MEC3D", 6, 2},  // sparse solver: no band matrix in the record
      {"MEC3D", 3, 2},  // GMRES: one band column
      {"MEC3D", 2, 4},
      {"MEC2D", 5, 2},
      {"MEC2D", 2, 4},
      {"MEC2D", 4, 3},
      {"MEC2D", 6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " KSOLV " + std::to_string(c.ksolv) + " after " +
                 std::to_string(c.k));
    Model m = two_intervals(c.word, c.ksolv);
    const std::string full = data_file(m);
    test::TempDir whole, parts;
    ASSERT_EQ(run_case(whole.path().string(), "case.dts", full).status, 0);

    // The first run stops for want of cards (before the end of the data it
    // needs, or at its end), the second resumes from the restart record.
    run_case(parts.path().string(), "case.dts", cut_after_card(full, c.k));
    ASSERT_TRUE(std::filesystem::exists(parts.file("fort.7")));
    m.restart = "START2";
    const RunResult resumed = run_case(parts.path().string(), "case.dts", data_file(m));
    ASSERT_EQ(resumed.status, 0) << resumed.console;

    const std::string listing = test::read_file(parts.file("case.mec.sal"));
    EXPECT_NE(listing.find("####---> RESTART   Nro.:"), std::string::npos);
    EXPECT_EQ(comparable(listing), comparable(test::read_file(whole.file("case.mec.sal"))));
    for (const char* f : {"case.post.res", "case.AA", "case.AB"})
      EXPECT_EQ(test::read_file(parts.file(f)), test::read_file(whole.file(f))) << f;
    EXPECT_EQ(blocks_named(read_gid_results(parts.file("case.post.res")), "DISPLACEMENTS").size(), 6u);
  }
}

// Two load intervals whose increments come from cards with repeat counts:
// 5 then 4 increments, the second interval's cards 1 x 0.5 and 3 x 0.25.
Model repeated_cards(const std::string& word) {
  Model m = two_intervals(word, 4);
  m.nincm = 9;
  m.intervals[0].nincl = 5;
  m.intervals[0].increments = {IncrementCard{}};
  m.intervals[0].increments[0].count = 5;
  m.intervals[0].increments[0].factor = 0.2;
  m.intervals[1].nincl = 4;
  m.intervals[1].increments.resize(2);
  m.intervals[1].increments[0].count = 1;
  m.intervals[1].increments[0].factor = 0.5;
  m.intervals[1].increments[1].count = 3;
  m.intervals[1].increments[1].factor = 0.25;
  return m;
}

// The resumed listing equals the uninterrupted one; with `from_restart`
// only what follows its restart banner is compared (with the end of the
// uninterrupted one): the head echoes of the two runs differ.
void expect_same_results(const test::TempDir& parts, const test::TempDir& whole,
                         bool from_restart = false, std::size_t steps = 9) {
  std::vector<std::string> resumed = comparable(test::read_file(parts.file("case.mec.sal")));
  const std::vector<std::string> all = comparable(test::read_file(whole.file("case.mec.sal")));
  if (!from_restart) {
    EXPECT_EQ(resumed, all);
  } else {
    const std::vector<std::string> lines = text_lines(test::read_file(parts.file("case.mec.sal")));
    std::size_t banner = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind("####---> RESTART   Nro.:", 0) == 0) banner = i;
    ASSERT_LT(banner, lines.size());
    std::string after;
    for (std::size_t i = banner + 1; i < lines.size(); ++i) after += lines[i] + "\n";
    resumed = comparable(after);
    ASSERT_LT(resumed.size(), all.size());
    EXPECT_EQ(resumed, std::vector<std::string>(all.end() - static_cast<long>(resumed.size()), all.end()));
  }
  for (const char* f : {"case.post.res", "case.AA", "case.AB"})
    EXPECT_EQ(test::read_file(parts.file(f)), test::read_file(whole.file(f))) << f;
  EXPECT_EQ(blocks_named(read_gid_results(parts.file("case.post.res")), "DISPLACEMENTS").size(), steps);
}

// A run ended inside a card's repetitions (the first interval's increment
// limit k, one interval announced) resumes with the repetitions left: the
// load history, 5 x 0.2 then 0.5 + 3 x 0.25, ends at the factor 2.25 of the
// uninterrupted run.
TEST(Restart, ARunSavedInsideARepeatedCardResumesWithItsRepetitions) {
  for (const char* word : {"MEC3D", "MEC2D"}) {
    Model m = repeated_cards(word);
    test::TempDir whole;
    ASSERT_EQ(run_case(whole.path().string(), "case.dts", data_file(m)).status, 0);
    EXPECT_NE(test::read_file(whole.file("case.mec.sal")).find("FACTOR DE CARGA       =   2.25000"),
              std::string::npos);
    for (int k : {1, 2, 4, 5}) {  // 5: the end of the first interval
      SCOPED_TRACE(std::string(word) + " after " + std::to_string(k));
      Model cut = m;
      cut.nincm = k;
      cut.nload = 1;
      test::TempDir parts;
      // Inside the interval the limit stops the run, every increment before it saved.
      ASSERT_EQ(run_case(parts.path().string(), "case.dts", data_file(cut)).status, k < 5 ? 1 : 0);
      m.restart = "START2";
      const RunResult resumed = run_case(parts.path().string(), "case.dts", data_file(m));
      m.restart = "START1";
      ASSERT_EQ(resumed.status, 0) << resumed.console;
      expect_same_results(parts, whole, true);
    }
  }
}

// A run stopped by the increment limit resumes with a larger one: the size
// card, and with it the head, grows by a digit or two, and the resumed run
// ends as the uninterrupted run with the larger limit (results and curves
// byte for byte, the listing after the restart banner line for line).
TEST(Restart, ARunStoppedByTheIncrementLimitResumesWithALargerOne) {
  struct Case {
    const char* word;
    int ksolv, limit, larger;
  };
  const Case cases[] = {{"MEC3D", 4, 2, 10}, {"MEC3D", 6, 2, 1000}, {"MEC2D", 5, 2, 10},
                        {"MEC2D", 4, 2, 100000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " NINCM " + std::to_string(c.limit) + " then " +
                 std::to_string(c.larger));
    Model m = two_intervals(c.word, c.ksolv);
    m.nincm = c.larger;
    test::TempDir whole, parts;
    ASSERT_EQ(run_case(whole.path().string(), "case.dts", data_file(m)).status, 0);
    Model cut = m;
    cut.nincm = c.limit;
    const RunResult stopped = run_case(parts.path().string(), "case.dts", data_file(cut));
    ASSERT_EQ(stopped.status, 1);
    ASSERT_NE(test::read_file(parts.file("case.mec.sal")).find("MAS INCREMENTOS QUE NINCM"),
              std::string::npos);
    m.restart = "START2";
    const RunResult resumed = run_case(parts.path().string(), "case.dts", data_file(m));
    ASSERT_EQ(resumed.status, 0) << resumed.console;
    expect_same_results(parts, whole, true, 6u);
  }
}

// A record of an older layout is refused, not misread.
TEST(Restart, ARecordOfAnOlderLayoutIsRefused) {
  Model m = two_intervals("MEC3D", 4);
  test::TempDir dir;
  ASSERT_EQ(run_case(dir.path().string(), "case.dts", data_file(m)).status, 0);
  std::string record = test::read_file(dir.file("fort.7"));
  const std::size_t at = record.find("TAVRO RESTART ");
  ASSERT_NE(at, std::string::npos);
  record.replace(at, 16, "TAVRO RESTART 04");
  test::write_file(dir.file("fort.7"), record);
  m.restart = "START2";
  const RunResult r = run_case(dir.path().string(), "case.dts", data_file(m));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(test::read_file(dir.file("case.mec.sal")).find("NOT A RESTART RECORD OF THIS PROGRAM"),
            std::string::npos);
}

// A damaged restart record never resumes: 8 bytes set to 0xff at the start
// of each record, in its middle and at its end, at the tag and at offsets
// inside the first 2 KB, in the record of a stopped 3D and 2D run. Each
// START2 run stops with exit 1 and the record's diagnostic, leaves the
// record and the results as they were; the undamaged record then resumes
// to the uninterrupted run's results.
TEST(Restart, ADamagedRecordNeverResumes) {
  for (const char* word : {"MEC3D", "MEC2D"}) {
    SCOPED_TRACE(word);
    Model m = two_intervals(word, 4);
    const std::string full = data_file(m);
    test::TempDir whole, parts;
    ASSERT_EQ(run_case(whole.path().string(), "case.dts", full).status, 0);
    run_case(parts.path().string(), "case.dts", cut_after_card(full, 2));
    const std::string record = test::read_file(parts.file("fort.7"));
    const std::string results = test::read_file(parts.file("case.post.res"));
    std::vector<std::size_t> offsets = {4, 12, 240, 0x4E0, 0x7F8, record.size() - 8};
    // The records' frames: a 4-byte length before and after each.
    for (std::size_t at = 0; at + 4 <= record.size();) {
      std::uint32_t n = 0;
      std::memcpy(&n, record.data() + at, 4);
      offsets.insert(offsets.end(), {at, at + 4 + n / 2, at + n});
      at += 8 + n;
    }
    m.restart = "START2";
    const std::string resume = data_file(m);
    for (std::size_t at : offsets) {
      SCOPED_TRACE("damaged at " + std::to_string(at));
      ASSERT_LE(at + 8, record.size());
      const std::string damaged = std::string(record).replace(at, 8, 8, '\xff');
      test::write_file(parts.file("fort.7"), damaged);
      const RunResult r = run_case(parts.path().string(), "case.dts", resume);
      EXPECT_EQ(r.status, 1);
      const std::string listing = test::read_file(parts.file("case.mec.sal"));
      EXPECT_NE(listing.find(" RESTART RECORD ", listing.rfind("AN ERROR HAS BEEN DETECTED")), std::string::npos);
      EXPECT_TRUE(test::read_file(parts.file("fort.7")) == damaged);
      EXPECT_TRUE(test::read_file(parts.file("case.post.res")) == results);
    }
    test::write_file(parts.file("fort.7"), record);
    const RunResult resumed = run_case(parts.path().string(), "case.dts", resume);
    ASSERT_EQ(resumed.status, 0) << resumed.console;
    for (const char* f : {"case.post.res", "case.AA", "case.AB"})
      EXPECT_EQ(test::read_file(parts.file(f)), test::read_file(whole.file(f))) << f;
  }
}

// Starts tavro in `dir` on `name` and kills it (SIGKILL) as soon as the
// restart record has been replaced `saves` times. Returns the number of
// replacements seen before the kill (the run may have ended by itself).
int kill_after_saves(const std::string& dir, const std::string& name, int saves) {
  const std::string record = dir + "/fort.7";
  const pid_t pid = test::start_tavro(dir, name, "/dev/null");
  ino_t last = 0;
  int seen = 0, status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    struct stat st {};
    if (stat(record.c_str(), &st) == 0 && st.st_ino != last) {
      last = st.st_ino;
      if (++seen == saves) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
    }
  }
  return seen;
}

// Killed after several saves and resumed with START2, a run with repeated
// cards ends as the uninterrupted one, whichever increment the record holds.
TEST(Restart, ARunKilledAfterAnySaveResumesAsTheUninterruptedOne) {
  for (const char* word : {"MEC3D", "MEC2D"}) {
    Model m = repeated_cards(word);
    test::TempDir whole;
    ASSERT_EQ(run_case(whole.path().string(), "case.dts", data_file(m)).status, 0);
    for (int saves : {1, 3, 6, 8}) {
      SCOPED_TRACE(std::string(word) + " killed after save " + std::to_string(saves));
      test::TempDir parts;
      test::write_file(parts.file("case.dts"), data_file(m));
      ASSERT_GE(kill_after_saves(parts.path().string(), "case.dts", saves), 1);
      m.restart = "START2";
      const RunResult resumed = run_case(parts.path().string(), "case.dts", data_file(m));
      m.restart = "START1";
      ASSERT_EQ(resumed.status, 0) << resumed.console;
      expect_same_results(parts, whole);
    }
  }
}

// Runs tavro in `dir` on `name` with every file limited to `limit` bytes: a
// write past it kills the process (SIGXFSZ) in the middle of what it was
// writing, or, with `ignore_signal`, fails (EFBIG). Returns minus the
// signal that ended it, or its exit status; `console` takes what it wrote.
int run_with_file_limit(const std::string& dir, const std::string& name, rlim_t limit,
                        bool ignore_signal = false, std::string* console = nullptr) {
  const std::string out = dir + "/console.txt";
  const pid_t pid = test::start_tavro(dir, name, console ? out : "/dev/null", limit, ignore_signal);
  int status = 0;
  waitpid(pid, &status, 0);
  if (console) {
    *console = test::read_file(out);
    std::filesystem::remove(out);
  }
  return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

// Each output file on a full device (/dev/full): the run stops, exit 1,
// with a console line naming the file and the system's reason.
TEST(Restart, AWriteToAFullDeviceStopsTheRunNamingTheFile) {
  const std::string data = data_file(two_intervals("MEC3D", 4));
  for (const char* file : {"case.mec.sal", "case.mec.log", "case.post.msh", "case.post.res", "case.AA"}) {
    SCOPED_TRACE(file);
    test::TempDir dir;
    std::filesystem::create_symlink("/dev/full", dir.file(file));
    const RunResult r = run_case(dir.path().string(), "case.dts", data);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find(std::string(" FILE ") + file + ": No space left on device"), std::string::npos)
        << r.console;
  }
}

// A resumed run stopped while it saves the record of increment 3 (the file
// limit lies below the record's size and above every other file's): killed
// there (SIGXFSZ), it leaves the new record cut off; with the signal
// ignored the write fails, and the run ends with exit 1 naming the new
// record, removes it and says that the previous one is kept. Either way the
// previous record is intact and a resumed run ends as the uninterrupted one.
TEST(Restart, ARunStoppedDuringASaveResumesFromThePreviousRecord) {
  for (const bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "write fails" : "killed");
    Model m = two_intervals("MEC3D", 4);
    const std::string full = data_file(m);
    test::TempDir whole, parts;
    ASSERT_EQ(run_case(whole.path().string(), "case.dts", full).status, 0);

    run_case(parts.path().string(), "case.dts", cut_after_card(full, 2));
    const std::string previous = test::read_file(parts.file("fort.7"));
    ASSERT_GT(previous.size(), 100000u);
    const rlim_t limit = previous.size() / 2;
    m.restart = "START2";
    test::write_file(parts.file("case.dts"), data_file(m));
    std::string console;
    const int status = run_with_file_limit(parts.path().string(), "case.dts", limit, quiet, &console);
    ASSERT_LT(test::read_file(parts.file("case.mec.sal")).size(), limit);
    if (quiet) {
      EXPECT_EQ(status, 1);
      EXPECT_NE(console.find("CANNOT WRITE UNIT 7 FILE fort.7.new: File too large"), std::string::npos)
          << console;
      EXPECT_NE(console.find("RESTART RECORD NOT SAVED: THE PREVIOUS fort.7 IS KEPT"), std::string::npos);
      EXPECT_FALSE(std::filesystem::exists(parts.file("fort.7.new")));
    } else {
      EXPECT_EQ(status, -SIGXFSZ);
      EXPECT_EQ(test::read_file(parts.file("fort.7.new")).size(), limit);  // cut off mid-save
    }
    EXPECT_EQ(test::read_file(parts.file("fort.7")), previous);

    const RunResult resumed = run_case(parts.path().string(), "case.dts", data_file(m));
    ASSERT_EQ(resumed.status, 0) << resumed.console;
    EXPECT_EQ(comparable(test::read_file(parts.file("case.mec.sal"))),
              comparable(test::read_file(whole.file("case.mec.sal"))));
    for (const char* f : {"case.post.res", "case.AA", "case.AB"})
      EXPECT_EQ(test::read_file(parts.file(f)), test::read_file(whole.file(f))) << f;
    EXPECT_FALSE(std::filesystem::exists(parts.file("fort.7.new")));
    EXPECT_FALSE(std::filesystem::exists(parts.file("fort.7.old")));  // removed at the end
  }
}

// The record holds the band columns its solver uses: with n = NTOTV rows,
// GMRES one column, Cholesky NBAND, LU 2 NBAND - 1; the 3D sparse record
// holds no band item at all (its four 8-byte bounds included).
TEST(Restart, TheRecordCarriesTheBandColumnsOfItsSolver) {
  std::map<int, std::uintmax_t> size;
  for (int ksolv : {6, 3, 4, 2}) {
    const Model m = two_intervals("MEC3D", ksolv);
    test::TempDir dir;
    ASSERT_EQ(run_case(dir.path().string(), "case.dts", data_file(m)).status, 0);
    size[ksolv] = std::filesystem::file_size(dir.file("fort.7"));
  }
  const std::uintmax_t n = 27 * 3;  // nodes of the 2 x 2 x 2 block, 3 each
  EXPECT_EQ(size[3] - size[6], 4 * 8 + n * 8);
  const std::uintmax_t half = size[4] - size[3];  // (NBAND - 1) columns
  ASSERT_GT(half, 0u);
  EXPECT_EQ(half % (n * 8), 0u);
  EXPECT_EQ(size[2] - size[3], 2 * half);
}

std::string example_data(const std::string& name) {
  return test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/" + name + ".dts");
}

// The first occurrence of `from` in `data` replaced by `to`.
void replace_once(std::string& data, const std::string& from, const std::string& to) {
  const std::size_t at = data.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  data.replace(at, from.size(), to);
}

// `data` (restart word START1) run whole in `whole`, and in `parts` cut after
// its first increment card then resumed with START2: the two end alike.
void expect_resumed_as_whole(std::string data, const test::TempDir& whole,
                             const test::TempDir& parts) {
  ASSERT_EQ(run_case(whole.path().string(), "case.dts", data).status, 0);
  run_case(parts.path().string(), "case.dts", cut_after_card(data, 1));
  replace_once(data, "START1", "START2");
  const RunResult resumed = run_case(parts.path().string(), "case.dts", data);
  ASSERT_EQ(resumed.status, 0) << resumed.console;
  EXPECT_EQ(comparable(test::read_file(parts.file("case.mec.sal"))),
            comparable(test::read_file(whole.file("case.mec.sal"))));
  EXPECT_EQ(test::read_file(parts.file("case.post.res")), test::read_file(whole.file("case.post.res")));
}

// The compressed strip of fibres that buckle, its matrix on law 21 (damage
// from 100 in compression): the first buckling sets the layer's affected
// matrix fraction, which the matrix's damage reads. Stopped after the
// seventh increment (fibres buckled in the fifth) and resumed for the
// eighth, it ends as the uninterrupted run: the record carries the
// fraction, which the model input of the resumed run reads as 0 again.
TEST(Restart, TheFibreBucklingDataOfTheRunTravelWithTheRecord) {
  std::string data = example_data("sp_buckling_strip_2d");
  replace_once(data, "1 1 0 1 1 1", "6 6 21 1 1 1");  // the matrix's law codes
  replace_once(data, "\n0 0 0 0 0 0\n", "\n100 1 2 0 0 10\n");  // f0, n, exponential law, Gf
  const std::string card = "0.1 0 1e-06 10 0 3 0 0 1 0 0 0 0 4 /";
  replace_once(data, "8 " + card, "7 " + card + "\n1 " + card);
  test::TempDir whole, parts;
  expect_resumed_as_whole(data, whole, parts);
  const std::string events = test::read_file(whole.file("fort.72"));
  EXPECT_NE(events.find("IINCS:   5"), std::string::npos) << events;
  EXPECT_EQ(events.find("IINCS:   8"), std::string::npos);
}

// Plastic runs stopped before and after the first yield, so that the words
// of the plastic strains enter the point stores' records after the resume
// or before the save, end as the uninterrupted run. The increment card of
// each example is split in two (k increments, then the rest) in both runs.
TEST(Restart, PlasticRunsResumeBeforeAndAfterTheFirstYield) {
  struct Case {
    const char* example;
    const char* card;  // the example's one increment card, without its count
    int count, k;
  };
  const Case cases[] = {
      {"plastic_bar_3d", " 0.0625 0 1e-06 20 0 3 0 0 2 0 0 0 0 0 1 1 1 1 /", 16, 2},
      {"plastic_bar_3d", " 0.0625 0 1e-06 20 0 3 0 0 2 0 0 0 0 0 1 1 1 1 /", 16, 9},
      {"thick_cylinder_plastic_2d", " 0.05 0 1e-06 30 0 3 0 0 2 0 0 0 0 4 /", 15, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.example) + " after " + std::to_string(c.k));
    std::string data = example_data(c.example);
    replace_once(data, std::to_string(c.count) + c.card,
                 std::to_string(c.k) + c.card + "\n" + std::to_string(c.count - c.k) + c.card);
    test::TempDir whole, parts;
    expect_resumed_as_whole(data, whole, parts);
  }
}

TEST(Restart, ARecordOfAnotherProblemIsRefused) {
  test::TempDir other, dir;
  Model plane = two_intervals("MEC2D", 4);
  ASSERT_EQ(run_case(other.path().string(), "plane.dts", data_file(plane)).status, 0);
  std::filesystem::copy_file(other.file("fort.7"), dir.file("fort.7"));

  Model m = two_intervals("MEC3D", 4);
  m.restart = "START2";
  const RunResult r = run_case(dir.path().string(), "case.dts", data_file(m));
  EXPECT_EQ(r.status, 1);
  const std::string listing = test::read_file(dir.file("case.mec.sal"));
  EXPECT_NE(listing.find("RESTART RECORD OF ANOTHER PROBLEM (fort.7)"), std::string::npos);
  EXPECT_TRUE(read_gid_results(dir.file("case.post.res")).empty());
}

TEST(Restart, WithoutARecordTheRunStops) {
  test::TempDir dir;
  Model m = two_intervals("MEC3D", 4);
  m.restart = "START2";
  const RunResult r = run_case(dir.path().string(), "case.dts", data_file(m));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(test::read_file(dir.file("case.mec.sal")).find("RESTART RECORD MISSING OR EMPTY (fort.7)"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("fort.7")));
}

}  // namespace
}  // namespace tavro::cases
