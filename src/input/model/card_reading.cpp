#include "input/model/card_reading.h"

#include "core/fixed.h"
#include "core/stop.h"

namespace tavro {

namespace {

// Hands out the lines of another source and keeps them, so that a card can
// be read again from its first line.
class ReplaySource : public LineSource {
 public:
  explicit ReplaySource(LineSource& src) : src_(src) {}
  bool next_line(std::string& line) override {
    if (next_ < kept_.size()) {
      line = kept_[next_++];
      return true;
    }
    if (!src_.next_line(line)) return false;
    kept_.push_back(line);
    ++next_;
    return true;
  }
  int unit() const override { return src_.unit(); }
  void replay() { next_ = 0; }

 private:
  LineSource& src_;
  std::vector<std::string> kept_;
  std::size_t next_ = 0;
};

}  // namespace

void read_counted_card(LineSource& src, const std::string& card, std::vector<Target> head,
                       const std::function<std::vector<Target>()>& rest) {
  ReplaySource lines(src);
  read_card_targets(lines, card, head);
  lines.replay();
  std::vector<Target> all = std::move(head);
  for (Target& t : rest()) all.push_back(std::move(t));
  read_card_targets(lines, card, std::move(all));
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
