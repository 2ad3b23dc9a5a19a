// Card reads of the model and load input beyond the plain list read: cards
// whose later items are counted by an item read before them on the same
// card, and listing lines that continue when their values outgrow one line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"

namespace tavro {

// One card whose later items depend on items read before them on the same
// card (a count, then that many values): the `head` targets are read first,
// then the same read goes on into the targets `rest()` gives once the head
// is known. The end of the file inside the card stops the run with the
// card's input diagnostic.
void read_counted_card(LineSource& src, std::string_view card, std::vector<Target> head,
                       const std::function<std::vector<Target>()>& rest);

// The closing card of the model (a word) and the closing line of a load
// interval (a line), whose text is not used, end a run of cards of a count
// given before. A line of numbers there, or the output curves' "CURV,"
// where the model closes, means a card missing before it or one too many:
// the run stops naming the keyword due (`keyword`), the line read and its
// number.
void read_closing_word(LineSource& src, std::string_view card, std::string_view keyword);
void read_closing_line(LineSource& src, std::string_view card, std::string_view keyword);

// Writes `fields` (already laid out) after `lead`, `per_line` of them on the
// first line and on every continuation line, which starts with `indent`
// blanks. An empty list writes `lead` alone.
std::vector<std::string> wrap_fields(const std::string& lead, const std::vector<std::string>& fields,
                                     std::size_t per_line, int indent);

}  // namespace tavro
