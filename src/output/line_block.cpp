#include "output/line_block.h"

namespace tavro {

LineBlock::~LineBlock() {
  try {
    flush();
  } catch (...) {  // a failing unit has already stopped the run
  }
}

void LineBlock::flush() {
  if (text_.empty()) return;
  // The unit ends the last record with its own line end (the console gets
  // its lines one at a time: each has its own line control).
  const std::size_t n = text_.back() == '\n' ? text_.size() - 1 : text_.size();
  U_.write(unit_, std::string_view(text_).substr(0, n));
  text_.clear();
}

}  // namespace tavro
