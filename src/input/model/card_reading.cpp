/*
 * Reads cards whose length depends on their own first items, tests the line that closes a counted
 * run of cards, and breaks listing values over several lines. The two closing readers share one
 * numeric test and one stop, and differ in how they take the line.
 */
#include "input/model/card_reading.h"

#include "core/fixed.h"
#include "core/stop.h"

namespace tavro {

void read_counted_card(LineSource& src, std::string_view card, std::vector<Target> head,
                       const std::function<std::vector<Target>()>& rest) {
  ListReader reader(src, card);
  if (reader.read(std::move(head), rest) == ReadResult::EndOfFile) end_of_file_fault(src, card);
}

namespace {

// The first item of a line is a number.
bool opens_with_number(std::string_view line) {
  // Only the first item is tested: "  12, 3.5" gives first = 2 and end = 4, so "12" is parsed. A
  // blank line does not count as a number.
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const std::size_t end = line.find_first_of(" \t,/", first);
  double v = 0;
  return parse_real(line.substr(first, end == std::string_view::npos ? end : end - first), v);
}

[[noreturn]] void closing_fault(const LineSource& src, std::string_view card, std::string_view keyword,
                                std::string_view line) {
  const CardLine at(src);
  input_fault("*** ERROR DE LECTURA: " + std::string(card),
              "SE ESPERABA " + std::string(keyword) + ", SE LEYO \"" + shown_line(line) + "\"" + line_text(at),
              src.unit(), static_cast<double>(at.line));
}

}  // namespace

void read_closing_word(LineSource& src, std::string_view card, std::string_view keyword) {
  std::string text;
  read_card(src, card, text);
  const std::string& line = src.current_line();
  // The whole line is tested, not the word read. "CURV," matches only from the first column, and a
  // shorter line just compares unequal.
  if (opens_with_number(line) || line.compare(0, 5, "CURV,") == 0) closing_fault(src, card, keyword, line);
}

void read_closing_line(LineSource& src, std::string_view card, std::string_view keyword) {
  std::string line;
  if (!read_line(src, line)) end_of_file_fault(src, card);
  if (opens_with_number(line)) closing_fault(src, card, keyword, line);
}

std::vector<std::string> wrap_fields(const std::string& lead, const std::vector<std::string>& fields,
                                     std::size_t per_line, int indent) {
  std::vector<std::string> lines{lead};
  std::size_t on_line = 0;
  for (const std::string& f : fields) {
    // Breaking before a field is added, not after, leaves no empty continuation line: with
    // per_line = 2, four fields fill two lines and a fifth opens the third.
    if (on_line == per_line) {
      lines.push_back(fx::X(indent));
      on_line = 0;
    }
    lines.back() += f;
    ++on_line;
  }
  return lines;
}

}  // namespace tavro
