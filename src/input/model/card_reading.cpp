#include "input/model/card_reading.h"

#include "core/fixed.h"
#include "core/stop.h"

namespace tavro {

void read_counted_card(LineSource& src, std::string_view card, std::vector<Target> head,
                       const std::function<std::vector<Target>()>& rest) {
  ListReader reader(src, card);
  if (reader.read(std::move(head), rest) == ReadResult::EndOfFile) end_of_file_fault(src, card);
}

std::vector<std::string> wrap_fields(const std::string& lead, const std::vector<std::string>& fields,
                                     std::size_t per_line, int indent) {
  std::vector<std::string> lines{lead};
  std::size_t on_line = 0;
  for (const std::string& f : fields) {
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
