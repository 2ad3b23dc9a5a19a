// The stop mechanism: a fault is reported, never returned.
//
// The routine that finds a fault writes the system's texts (through its stop
// routine) and throws RunStop. Nothing else throws across routine
// boundaries. main() catches it and ends the process with its status.
#pragma once

#include <exception>
#include <string>

namespace tavro {

struct RunStop : std::exception {
  // `reported`: the stop routine has already written its texts to the files.
  // An unreported stop (a subscript fault, a read error found by the card
  // reader) still has to be written by the outermost handler.
  RunStop(std::string text, int exit_status = 1, bool was_reported = false)
      : message(std::move(text)), status(exit_status), reported(was_reported) {}
  RunStop(std::string text, std::string more, double v1, double v2)
      : message(std::move(text)), detail(std::move(more)), value1(v1), value2(v2) {}
  const char* what() const noexcept override { return message.c_str(); }

  std::string message;       // the error text (at most 64 characters for the listing)
  std::string detail;        // an optional second line (the offending value)
  double value1 = 0, value2 = 0;  // the two numbers of the error block
  int status = 1;
  bool reported = false;
};

// A fault of the program itself or of a low-level mechanism (a subscript out
// of range, an unreadable value): stops the run with `text`.
[[noreturn]] void fatal(const std::string& text);
// An input fault: `text` names the card, `detail` the value, v1/v2 where.
[[noreturn]] void input_fault(const std::string& text, const std::string& detail, double v1,
                              double v2);

}  // namespace tavro
