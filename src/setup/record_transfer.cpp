/*
 * Formats a failed table lookup as text and ends the run through fatal.
 */
#include "setup/record_transfer.h"

#include "core/stop.h"

namespace tavro::setup {

void no_record(const std::string& table, std::initializer_list<long> key) {
  std::string s = "NO RECORD OF THIS KEY: " + table + "(";
  bool first = true;
  // The comma goes before every subscript but the first: {4, 1, 2} gives "4,1,2".
  for (long k : key) s += (first ? "" : ",") + std::to_string(k), first = false;
  fatal(s + ") = 0");
}

}  // namespace tavro::setup
