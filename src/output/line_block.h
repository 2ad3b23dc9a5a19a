// Lines bound for one text unit, gathered into large blocks. A block goes
// to the unit in one write, so the stream sends most of it to the file
// without copying it into its own buffer first, and a table's lines are
// formatted where they will be sent from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/units.h"

namespace tavro {

class LineBlock {
 public:
  // Without `gather` every line goes to the unit as it ends: for tables
  // whose rows may call on routines that write to the same unit themselves
  // (a fault diagnostic before a stop) and so must find the rows before
  // theirs already written.
  LineBlock(Units& U, int unit, bool gather = true) : U_(U), unit_(unit), gather_(gather && unit != Units::kConsole) {
    // A gathered block takes its whole size at once instead of growing
    // (and copying itself) line by line up to it.
    if (gather_) text_.reserve(kBlockSize + kLineRoom);
  }
  LineBlock(const LineBlock&) = delete;
  LineBlock& operator=(const LineBlock&) = delete;
  // The lines still held go to the unit, also when a stop unwinds past the
  // block, so the unit keeps every line written before the stop.
  ~LineBlock();

  // The text the current line is appended to (fields are added at its end).
  std::string& text() { return text_; }
  // Ends the current line; sends the block on once it is large.
  void end_line() {
    text_ += '\n';
    if (text_.size() >= kBlockSize || !gather_) flush();
  }
  // A line of n blanks, ended, at the end of the block, for fields written
  // over its blanks; line_written() then sends the block on once it is large.
  char* blank_line(std::size_t n) {
    const std::size_t at = text_.size();
    text_.resize(at + n + 1, ' ');
    text_.back() = '\n';
    return text_.data() + at;
  }
  void line_written() {
    if (text_.size() >= kBlockSize || !gather_) flush();
  }
  // A whole line.
  void write(std::string_view line) {
    text_ += line;
    end_line();
  }
  // Sends the lines held so far to the unit.
  void flush();

  // Bytes gathered before a block is sent.
  static constexpr std::size_t kBlockSize = std::size_t{1} << 17;
  // Room past the block size for the line that crosses it.
  static constexpr std::size_t kLineRoom = 4096;

 private:
  Units& U_;
  int unit_;
  bool gather_;
  std::string text_;
};

}  // namespace tavro
