// Floating-point mode: invalid operations, divisions by zero and overflows
// trap; underflows flush to zero. A trap that fires ends the run with a
// message (through the report hook the run installs).
#pragma once

#include <functional>

namespace tavro {

// Traps on invalid, divide-by-zero and overflow; flush-to-zero for results
// and operands below the smallest normal number. Installs the SIGFPE handler.
void set_floating_point_mode();

// The trap handler calls `hook` with a short description, then ends the
// process with status 1. The run uses it to write its error block and its
// console line and close its files; without a hook the description goes to
// standard error.
void set_trap_report_hook(std::function<void(const char*)> hook);

// Masks the traps while it lives (for third-party code that raises and
// handles floating-point exceptions itself); restores them after.
class TrapsMasked {
 public:
  TrapsMasked();
  ~TrapsMasked();
  TrapsMasked(const TrapsMasked&) = delete;
  TrapsMasked& operator=(const TrapsMasked&) = delete;

 private:
  int saved_;
};

}  // namespace tavro
