#include "core/units.h"

#include <gtest/gtest.h>

#include "core/records.h"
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

TEST(Units, ConsoleLineControl) {
  TempDir d;
  std::FILE* f = std::fopen(d.file("console").c_str(), "w+");
  {
    Units U;
    U.set_console(f);
    U.write(0, " first");
    U.write(0, "+progress 1");
    U.write(0, "+progress 2");
    U.write(0, " last");
  }
  std::fclose(f);
  EXPECT_EQ(read_file(d.file("console")), "first\n\rprogress 1\rprogress 2\nlast\n");
}

}  // namespace
}  // namespace tavro
