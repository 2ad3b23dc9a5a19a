// Lines gathered into blocks reach the file as the same bytes, in the same
// order, as lines written one at a time.
#include "output/line_block.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/stop.h"
#include "test_support.h"

namespace tavro {
namespace {

using test::read_file;
using test::TempDir;

// A line of n characters that tells line k apart from its neighbours.
std::string numbered_line(int k, std::size_t n) {
  std::string s = "line " + std::to_string(k);
  s.resize(n, static_cast<char>('a' + k % 26));
  return s;
}

// Enough lines of varied lengths (empty ones, ones longer than a block) to
// fill several blocks, through a block and one at a time: the same files,
// also for fields appended to the block's text in pieces.
TEST(LineBlock, SameBytesAsLineByLineWrites) {
  TempDir d;
  std::string expected;
  {
    Units U;
    U.open(2, d.file("by_line.txt"));
    U.open(3, d.file("by_block.txt"));
    LineBlock out(U, 3);
    int k = 0;
    for (std::size_t total = 0; total < 3 * LineBlock::kBlockSize; ++k) {
      const std::size_t n = k % 7 == 0 ? 0 : k % 97 == 0 ? LineBlock::kBlockSize + 5 : 40 + k % 113;
      const std::string line = numbered_line(k, n);
      U.write(2, line);
      if (k % 2 == 0) {
        out.write(line);
      } else {  // in two pieces
        out.text() += line.substr(0, n / 2);
        out.text() += line.substr(n / 2);
        out.end_line();
      }
      expected += line + "\n";
      total += n + 1;
    }
    out.flush();
    U.write(3, "after the flush");
    U.write(2, "after the flush");
    expected += "after the flush\n";
  }
  EXPECT_EQ(read_file(d.file("by_line.txt")), expected);
  EXPECT_EQ(read_file(d.file("by_block.txt")), expected);
}

// A stop in the middle of a table: the lines gathered before it are in the
// file ahead of the diagnostic written once the stop is caught.
TEST(LineBlock, StopKeepsTheLinesBeforeItInOrder) {
  TempDir d;
  {
    Units U;
    U.open(2, d.file("listing.txt"));
    try {
      LineBlock out(U, 2);
      out.write("row 1");
      out.write("row 2");
      out.text() += "row 3 cut";  // a line left open
      fatal("STOPPED");
    } catch (const RunStop&) {
      U.write(2, "diagnostic");
    }
  }
  EXPECT_EQ(read_file(d.file("listing.txt")), "row 1\nrow 2\nrow 3 cut\ndiagnostic\n");
}

// A block that does not gather leaves each line in the file as it ends, so
// a routine writing to the same unit between the rows keeps its place; the
// console always takes its lines one at a time (each with its line
// control).
TEST(LineBlock, LinesWrittenAtOnceWhereOthersWriteTheUnit) {
  TempDir d;
  std::FILE* f = std::fopen(d.file("console").c_str(), "w+");
  {
    Units U;
    U.set_console(f);
    U.set_console_terminal(true);
    U.open(2, d.file("listing.txt"));
    LineBlock rows(U, 2, false);
    LineBlock console(U, Units::kConsole);
    rows.write("row 1");
    U.write(2, "fault text");
    rows.write("row 2");
    console.write(" first");
    console.write("+progress");
    U.write(0, " between");
    console.write(" last");
    rows.flush();
    console.flush();
  }
  std::fclose(f);
  EXPECT_EQ(read_file(d.file("listing.txt")), "row 1\nfault text\nrow 2\n");
  EXPECT_EQ(read_file(d.file("console")), "first\n\rprogress\nbetween\nlast\n");
}

}  // namespace
}  // namespace tavro

namespace tavro {
namespace {

// Lines written over blanks the block hands out (the rows of the tables)
// reach the file as the same bytes as whole lines, in a gathering block
// (across several blocks) and in one that sends each line as it ends.
TEST(LineBlock, BlankLinesFilledInPlace) {
  for (bool gather : {true, false}) {
    TempDir d;
    std::string expected;
    {
      Units U;
      U.open(3, d.file("rows.txt"));
      LineBlock out(U, 3, gather);
      int k = 0;
      for (std::size_t total = 0; total < (gather ? 3 : 1) * LineBlock::kBlockSize; ++k) {
        const std::size_t n = k % 11 == 0 ? 0 : 20 + k % 157;
        const std::string line = numbered_line(k, n);
        char* f = out.blank_line(n);
        // Fields written over the blanks, leaving some of them blank.
        for (std::size_t i = 0; i < n; ++i)
          if (line[i] != ' ' && i % 5 != 4) f[i] = line[i];
        out.line_written();
        std::string shown = line;
        for (std::size_t i = 4; i < n; i += 5) shown[i] = ' ';
        expected += shown + "\n";
        total += n + 1;
      }
    }
    EXPECT_EQ(read_file(d.file("rows.txt")), expected) << gather;
  }
}

}  // namespace
}  // namespace tavro
