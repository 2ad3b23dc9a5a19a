#include "core/units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

#include "core/records.h"
#include "core/stop.h"
#include "test_support.h"

namespace tavro {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

TEST(Units, StartPositionRewritesAppendKeeps) {
  TempDir d;
  write_file(d.file("a.txt"), "old1\nold2\n");
  write_file(d.file("b.txt"), "old\n");
  {
    Units U;
    U.open(3, d.file("a.txt"), Position::Start);
    U.open(4, d.file("b.txt"), Position::Append);
    U.write(3, "new");
    U.write(4, "more");
  }
  EXPECT_EQ(read_file(d.file("a.txt")), "new\n");
  EXPECT_EQ(read_file(d.file("b.txt")), "old\nmore\n");
}

// Lines go to the file the unit stands for at the time of the write, however
// the writes to the units interleave: a unit closed and opened again on
// another file, a unit opened on another file while open, a unit written
// without being opened (its "fort.N" file) between them.
TEST(Units, WritesFollowTheUnitsCurrentFile) {
  TempDir d;
  {
    Units U;
    U.set_workdir(d.path().string());
    U.open(5, d.file("a.txt"));
    U.write(5, "a1");
    U.write(9, "f1");
    U.write(5, "a2");
    U.close(5);
    U.open(5, d.file("b.txt"));
    U.write(5, "b1");
    U.open(5, d.file("c.txt"));
    U.write(5, "c1");
    U.write(9, "f2");
    U.close(9);
    U.write(9, "g1");  // opened again on fort.9 from its start
    U.write(5, "c2");
  }
  EXPECT_EQ(read_file(d.file("a.txt")), "a1\na2\n");
  EXPECT_EQ(read_file(d.file("b.txt")), "b1\n");
  EXPECT_EQ(read_file(d.file("c.txt")), "c1\nc2\n");
  EXPECT_EQ(read_file(d.file("fort.9")), "g1\n");
}

TEST(Units, OpenWithoutWriteKeepsContentAndReadsLines) {
  TempDir d;
  write_file(d.file("c.dts"), "line1\r\nline2\n");
  Units U;
  U.open(1, d.file("c.dts"));
  std::string l;
  ASSERT_TRUE(U.read(1, l));
  EXPECT_EQ(l, "line1");
  U.backspace(1);
  ASSERT_TRUE(U.read(1, l));
  EXPECT_EQ(l, "line1");
  ASSERT_TRUE(U.read(1, l));
  EXPECT_EQ(l, "line2");
  EXPECT_FALSE(U.read(1, l));
  U.close(1);
  EXPECT_EQ(read_file(d.file("c.dts")), "line1\r\nline2\n");
}

TEST(Units, LinesLeftCountsFromThePositionAndKeepsIt) {
  TempDir d;
  // Empty lines count; a last line without its line end counts too.
  write_file(d.file("c.dts"), "a\n\nb\r\nc");
  Units U;
  U.open(1, d.file("c.dts"));
  EXPECT_EQ(U.lines_left(1), 4);
  std::string l;
  ASSERT_TRUE(U.read(1, l));
  EXPECT_EQ(U.lines_left(1), 3);
  ASSERT_TRUE(U.read(1, l));
  ASSERT_TRUE(U.read(1, l));
  EXPECT_EQ(l, "b");
  EXPECT_EQ(U.lines_left(1), 1);
  ASSERT_TRUE(U.read(1, l));
  EXPECT_EQ(l, "c");
  EXPECT_EQ(U.lines_left(1), 0);
  EXPECT_FALSE(U.read(1, l));
}

TEST(Units, UnopenedUnitUsesFortFile) {
  TempDir d;
  {
    Units U;
    U.set_workdir(d.path().string());
    U.write(26, "x");
  }
  EXPECT_EQ(read_file(d.file("fort.26")), "x\n");
}

TEST(Units, UnformattedRecordsCarryLengthMarkers) {
  TempDir d;
  Units U;
  U.set_workdir(d.path().string());
  RecordWriter w;
  w.put(int(7)).put(2.5);
  U.write_record(7, w.bytes());
  std::int64_t mark = U.tell(7);
  EXPECT_EQ(mark, 4 + 12 + 4);
  U.write_record(7, w.bytes());
  U.flush_all();
  std::string raw = read_file(d.file("fort.7"));
  ASSERT_EQ(raw.size(), 40u);
  EXPECT_EQ(raw[0], 12);
  EXPECT_EQ(raw[16], 12);
  U.seek(7, mark);
  U.truncate_here(7);
  U.rewind(7);
  std::vector<char> rec;
  ASSERT_TRUE(U.read_record(7, rec));
  RecordReader r(rec, "test");
  EXPECT_EQ(r.get<int>(), 7);
  EXPECT_EQ(r.get<double>(), 2.5);
  EXPECT_THROW(r.get<int>(), RunStop);
  EXPECT_FALSE(U.read_record(7, rec));
}

// Records longer than one marker can count are split the Fortran way: a
// negative leading marker says the record goes on, a negative trailing
// marker that a subrecord is not the first. A small limit shows it.
TEST(Units, LongRecordsAreWrittenAsSubrecords) {
  TempDir d;
  const std::vector<char> twelve{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'};
  const std::vector<char> ten(twelve.begin(), twelve.begin() + 10), none;
  {
    Units U;
    U.set_workdir(d.path().string());
    U.set_subrecord_limit(5);
    U.write_record(7, twelve);
    U.write_record(7, none);
    U.write_record(7, ten);
    U.flush_all();
  }
  const std::string raw = read_file(d.file("fort.7"));
  auto marker = [&raw](std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, raw.data() + at, 4);
    return v;
  };
  // 12 bytes: (-5 abcde 5) (-5 fghij -5) (2 kl -2); then (0 0); then 10 bytes
  // in two subrecords of 5.
  const std::vector<std::pair<std::size_t, std::int32_t>> markers = {
      {0, -5}, {9, 5}, {13, -5}, {22, -5}, {26, 2}, {32, -2}, {36, 0}, {40, 0},
      {44, -5}, {53, 5}, {57, 5}, {66, -5}};
  ASSERT_EQ(raw.size(), 70u);
  for (const auto& [at, v] : markers) EXPECT_EQ(marker(at), v) << "at " << at;
  EXPECT_EQ(raw.substr(30, 2), "kl");

  // Any reader joins them, whatever its own limit.
  Units U;
  U.set_workdir(d.path().string());
  std::vector<char> rec;
  ASSERT_TRUE(U.read_record(7, rec));
  EXPECT_EQ(rec, twelve);
  ASSERT_TRUE(U.read_record(7, rec));
  EXPECT_TRUE(rec.empty());
  ASSERT_TRUE(U.read_record(7, rec));
  EXPECT_EQ(rec, ten);
  EXPECT_FALSE(U.read_record(7, rec));

  // A continued record cut after its first subrecord is short.
  write_file(d.file("fort.8"), raw.substr(0, 13));
  EXPECT_THROW(U.read_record(8, rec), RunStop);

  // A damaged marker asking for 2 GB of a 12-byte file is short at once,
  // before any buffer is sized from it.
  std::string huge = raw.substr(0, 12);
  const std::int32_t big = INT32_MAX;
  std::memcpy(huge.data(), &big, 4);
  write_file(d.file("fort.9"), huge);
  EXPECT_THROW(U.read_record(9, rec), RunStop);
  EXPECT_LT(rec.capacity(), 1000u);
}

TEST(Units, ConsoleLineControl) {
  TempDir d;
  std::FILE* f = std::fopen(d.file("console").c_str(), "w+");
  {
    Units U;
    U.set_console(f);
    U.set_console_terminal(true);
    U.write(0, " first");
    U.write(0, "+progress 1");
    U.write(0, "+progress 2");
    U.write(0, " last");
  }
  std::fclose(f);
  EXPECT_EQ(read_file(d.file("console")), "first\n\rprogress 1\rprogress 2\nlast\n");
}

// A console that is not a terminal gets each line as a terminal finally
// shows it, with its line end: a run of counters leaves its last state; a
// progress record keeps its own line, which no later "+" record takes.
TEST(Units, RedirectedConsoleLines) {
  TempDir d;
  std::FILE* f = std::fopen(d.file("console").c_str(), "w+");
  {
    Units U;
    U.set_console(f);  // a file: not a terminal
    U.write(0, " first");
    U.write(0, " counter     1/     3");
    U.write(0, "+counter     2/     3");
    U.write(0, "+counter ... Done!");
    U.write_progress("+ C.P.U: 1");
    U.write(0, "+ later");
    U.write(0, " last");
  }
  std::fclose(f);
  EXPECT_EQ(read_file(d.file("console")), "first\ncounter ... Done!\n C.P.U: 1\n later\nlast\n");
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// A record gathered as pieces (values copied, arrays in place) is written
// byte for byte as the same record gathered in one buffer, also when its
// subrecords split pieces.
TEST(Units, ARecordOfPiecesIsTheSameRecord) {
  Array1<double> v("V");
  v.allocate(5);
  for (int i = 1; i <= 5; ++i) v(i) = 0.5 * i;
  Array1<int> empty("E");
  test::TempDir d;
  for (std::uint32_t limit : {7u, 1000u}) {
    std::string raw[2];
    for (int way = 0; way < 2; ++way) {
      Units U;
      U.set_workdir(d.path().string());
      U.set_subrecord_limit(limit);
      const int n = 42;
      if (way == 0) {
        RecordWriter w;
        w.put(n).put_array(v).put_text("AB", 3).put_array(empty).put(2.5);
        U.write_record(7, w.bytes());
      } else {
        RecordPieces w;
        w.put(n).put_array(v).put_text("AB", 3).put_array(empty).put(2.5);
        U.write_record(7, w.spans());
      }
      U.close_all();
      raw[way] = test::read_file(d.file("fort.7"));
      std::filesystem::remove(d.file("fort.7"));
    }
    EXPECT_EQ(raw[1], raw[0]) << limit;
    EXPECT_EQ(raw[0].size(), 4 + 40 + 3 + 8 + 8 * ((4 + 40 + 3 + 8 + limit - 1) / limit));
  }
}

// A unit that sends its records on to the disk as they are written holds
// the same bytes as one that does not, also where it was moved back and
// written again: records of more than the 4 MiB step in pieces (one piece
// longer than the step), a small record, a cut after the first record and
// a record written there anew.
TEST(Units, WritingBehindKeepsTheRecords) {
  std::vector<char> big(5 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  const std::span<const char> all(big);
  const std::vector<std::span<const char>> pieces{all.subspan(0, 1), all.subspan(1, big.size() - 2),
                                                   all.subspan(big.size() - 1)};
  const std::vector<char> small{'x', 'y'};
  TempDir d;
  std::string raw[2];
  for (int way = 0; way < 2; ++way) {
    Units U;
    U.set_workdir(d.path().string());
    if (way == 1) U.write_behind(7);
    U.write_record(7, pieces);
    const std::int64_t mark = U.tell(7);
    U.write_record(7, small);
    U.write_record(7, pieces);
    U.seek(7, mark);
    U.truncate_here(7);
    U.write_record(7, pieces);
    U.write_record(7, small);
    U.rewind(7);
    std::vector<char> rec;
    const std::vector<char>* wants[] = {&big, &big, &small};
    for (const std::vector<char>* want : wants) {
      ASSERT_TRUE(U.read_record(7, rec));
      EXPECT_TRUE(rec == *want) << way;
    }
    EXPECT_FALSE(U.read_record(7, rec));
    U.close_all();
    raw[way] = read_file(d.file("fort.7"));
    std::filesystem::remove(d.file("fort.7"));
  }
  EXPECT_EQ(raw[1].size(), 2 * (big.size() + 8) + small.size() + 8);
  EXPECT_TRUE(raw[1] == raw[0]);
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// A record written over an earlier one of the same length changes its bytes
// only: the records after it stay, and writing goes on at the end (also on
// a unit that opened with Position::Start and writes behind, whose first
// write cut the file, and across subrecords). One of another length stops
// the run and leaves the file as it was.
TEST(Units, ARecordRewrittenInPlaceKeepsTheFileAroundIt) {
  const std::vector<char> first{'a', 'b', 'c'}, middle{'1', '2', '3', '4', '5', '6', '7'};
  const std::vector<char> changed{'z', 'y', 'x', 'w', 'v', 'u', 't'}, last{'q'};
  const std::vector<char> shorter{'s', 's'};
  TempDir d;
  for (std::uint32_t limit : {3u, 1000u}) {
    SCOPED_TRACE(limit);
    write_file(d.file("rec.bin"), "an older and longer file than the records");
    Units U;
    U.set_subrecord_limit(limit);
    U.open(7, d.file("rec.bin"), Position::Start);
    U.write_behind(7);
    U.write_record(7, first);
    const std::int64_t at = U.tell(7);
    U.write_record(7, middle);
    U.write_record(7, last);
    const std::int64_t end = U.tell(7);
    U.rewrite_record(7, at, {std::span<const char>(changed)});
    EXPECT_EQ(U.tell(7), end);
    U.flush_all();
    const std::string before = read_file(d.file("rec.bin"));
    EXPECT_THROW(U.rewrite_record(7, at, {std::span<const char>(shorter)}), RunStop);
    U.flush_all();
    EXPECT_EQ(read_file(d.file("rec.bin")), before);
    U.write_record(7, first);
    U.rewind(7);
    std::vector<char> rec;
    for (const std::vector<char>* want : {&first, &changed, &last, &first}) {
      ASSERT_TRUE(U.read_record(7, rec));
      EXPECT_EQ(rec, *want);
    }
    EXPECT_FALSE(U.read_record(7, rec));
  }
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// A unit synced ahead goes on taking records (and a record written over an
// earlier one) while the disk works, and holds all of them after its sync,
// or after a close without one.
TEST(Units, SyncingAheadKeepsTheRecordsWrittenMeanwhile) {
  std::vector<char> big(5 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 5 + i / 1000);
  const std::vector<char> small{'a', 'b'}, other{'c', 'd'};
  TempDir d;
  for (bool synced : {true, false}) {
    SCOPED_TRACE(synced);
    {
      Units U;
      U.set_workdir(d.path().string());
      U.write_behind(7);
      U.write_record(7, small);
      U.write_record(7, big);
      U.sync_ahead(7);
      U.sync_ahead(7);  // one at a time: the second is a no-op
      U.write_record(7, big);
      U.rewrite_record(7, 0, {std::span<const char>(other)});
      U.write_record(7, small);
      if (synced) U.sync(7);
    }
    Units U;
    U.set_workdir(d.path().string());
    std::vector<char> rec;
    const std::vector<char>* wants[] = {&other, &big, &big, &small};
    for (const std::vector<char>* want : wants) {
      ASSERT_TRUE(U.read_record(7, rec));
      EXPECT_TRUE(rec == *want);
    }
    EXPECT_FALSE(U.read_record(7, rec));
    U.close_all();
    std::filesystem::remove(d.file("fort.7"));
  }
}

// The message of the stop `step` makes; empty when it makes none.
template <typename Step>
std::string stop_message(Step step) {
  try {
    step();
  } catch (const RunStop& s) {
    return s.message;
  }
  return "";
}

// A failed write stops the run naming the unit, the file and the system's
// reason, whether it shows at the write, the flush, the sync or the close
// (the stream keeps a small record in its buffer until then).
TEST(Units, AFailedWriteStopsNamingTheFileAndTheReason) {
  const std::string full = "CANNOT WRITE UNIT 9 FILE /dev/full: No space left on device";
  struct Case {
    const char* what;
    void (*step)(Units&);
  };
  const Case cases[] = {
      {"close", [](Units& U) { U.close(9); }},
      {"close of every unit", [](Units& U) { U.close_all(); }},
      {"flush", [](Units& U) { U.flush_all(); }},
      {"sync", [](Units& U) { U.sync(9); }},
      {"a write past the buffer", [](Units& U) { U.write(9, std::string(1 << 17, 'x')); }},
      {"a record past the buffer",
       [](Units& U) { U.write_record(9, std::vector<char>(1 << 17, 'x')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Units U;
    U.open(9, "/dev/full", Position::Append);
    U.write(9, "a line");
    EXPECT_EQ(stop_message([&] { c.step(U); }), full);
    U.discard_all();
  }
}

// A read-only unit reads a file it may not write (mode 0444) and refuses
// writes; a missing one is named, and nothing is created.
TEST(Units, AReadOnlyUnitReadsAndCreatesNothing) {
  TempDir d;
  write_file(d.file("data.dts"), "card 1\n");
  std::filesystem::permissions(d.file("data.dts"), std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
  Units U;
  U.open(1, d.file("data.dts"), Position::Start, Access::Read);
  std::string line;
  ASSERT_TRUE(U.read(1, line));
  EXPECT_EQ(line, "card 1");
  EXPECT_NE(stop_message([&] {
              U.write(1, "a line");
              U.close(1);
            }).find("CANNOT WRITE UNIT 1 FILE " + d.file("data.dts")),
            std::string::npos);
  EXPECT_EQ(read_file(d.file("data.dts")), "card 1\n");
  EXPECT_EQ(stop_message([&] { U.open(10, d.file("case.sec"), Position::Start, Access::Read); }),
            "CANNOT OPEN UNIT 10 FILE " + d.file("case.sec") + ": No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(d.file("case.sec")));
}

// A file only read must be a regular file: a device or a folder in its
// place is refused at the open, naming it.
TEST(Units, AFileOnlyReadMustBeARegularFile) {
  TempDir d;
  std::filesystem::create_directory(d.file("case.din"));
  std::filesystem::create_symlink("/dev/zero", d.file("case.sec"));
  Units U;
  for (const char* name : {"case.din", "case.sec"})
    EXPECT_EQ(stop_message([&] { U.open(16, d.file(name), Position::Start, Access::Read); }),
              "CANNOT OPEN UNIT 16 FILE " + d.file(name) + ": NOT A REGULAR FILE")
        << name;
  write_file(d.file("case.arc"), "1 2\n");
  U.open(6, d.file("case.arc"), Position::Start, Access::Read);
  EXPECT_TRUE(U.regular(6));
  EXPECT_FALSE(U.regular(7));  // not open
}

// Lines are read at most Units::kLineLimit bytes far; they are counted from
// the start of the file when asked; a byte-order mark before the first line
// is skipped, one elsewhere is text.
TEST(Units, LinesAreBoundedCountedAndFreeOfAByteOrderMark) {
  TempDir d;
  const std::string bom = "\xEF\xBB\xBF";
  const std::string longest(Units::kLineLimit, 'x');
  const std::string head = bom + "MEC3D\n" + bom + "2\n" + longest + "\r\n";
  const std::string text = head + longest + "y\nlast";
  write_file(d.file("a.dts"), text);
  Units U;
  U.open(1, d.file("a.dts"), Position::Start, Access::Read);
  std::string line;
  EXPECT_EQ(U.line_number(1), 0);
  ASSERT_TRUE(U.read(1, line));
  EXPECT_EQ(line, "MEC3D");
  ASSERT_TRUE(U.read(1, line));
  EXPECT_EQ(line, bom + "2");
  EXPECT_EQ(U.line_number(1), 2);
  ASSERT_TRUE(U.read(1, line));
  EXPECT_EQ(line, longest);  // at the limit, its CR dropped
  bool too_long = false;
  EXPECT_FALSE(U.read(1, line, &too_long));
  EXPECT_TRUE(too_long);
  EXPECT_EQ(U.line_number(1), 4);  // inside the long line
  EXPECT_LE(line.size(), Units::kLineLimit + 1);
  // Without a flag to set, the long line stops the run, named.
  U.seek(1, static_cast<std::int64_t>(head.size()));
  EXPECT_EQ(stop_message([&] { U.read(1, line); }),
            "LINE 4 OF UNIT 1 FILE " + d.file("a.dts") + " LONGER THAN 1048576 CHARACTERS");
  U.rewind(1);
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(U.read(1, line));
  U.backspace(1);
  EXPECT_EQ(U.line_number(1), 2);
  // A last line without its line end is a line of its own.
  U.seek(1, static_cast<std::int64_t>(text.size() - 4));
  ASSERT_TRUE(U.read(1, line));
  EXPECT_EQ(line, "last");
  EXPECT_EQ(U.line_number(1), 5);
}

// Asked at every line of a file read forward, and again after a step back,
// the count is that of the lines handed out (counted once, on from the
// last count).
TEST(Units, LineNumbersOfAFileReadForward) {
  TempDir d;
  std::string text;
  for (int k = 1; k <= 500; ++k) text += std::to_string(k) + (k % 7 == 0 ? "\n\n" : "\n");
  write_file(d.file("b.dts"), text);
  Units U;
  U.open(1, d.file("b.dts"), Position::Start, Access::Read);
  std::string line;
  std::int64_t lines = 0;
  std::vector<std::int64_t> starts;
  for (;;) {
    starts.push_back(U.tell(1));
    if (!U.read(1, line)) break;
    ++lines;
    ASSERT_EQ(U.line_number(1), lines);
    ASSERT_EQ(U.line_number(1), lines);  // asked twice at one line
  }
  EXPECT_EQ(lines, 500 + 500 / 7);
  U.seek(1, starts[100]);
  EXPECT_EQ(U.line_number(1), 100);
  ASSERT_TRUE(U.read(1, line));
  EXPECT_EQ(U.line_number(1), 101);
}

}  // namespace
}  // namespace tavro
