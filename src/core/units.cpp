#include "core/units.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/stop.h"

namespace tavro {

Units::~Units() { discard_all(); }

void Units::write_failed(int unit, const Unit& u, int fault) {
  fatal("CANNOT WRITE UNIT " + std::to_string(unit) + " FILE " + u.path + ": " +
        std::strerror(fault != 0 ? fault : EIO));
}

void Units::check(int unit, Unit& u) {
  if (ferror_unlocked(u.f) == 0) return;
  if (u.fault == 0) u.fault = errno != 0 ? errno : EIO;
  write_failed(unit, u, u.fault);
}

void Units::flush(int unit, Unit& u) {
  if (std::fflush(u.f) != 0 && u.fault == 0) u.fault = errno;
  check(unit, u);
}

std::string Units::in_workdir(const std::string& name) const {
  if (workdir_.empty()) return name;
  return workdir_ + "/" + name;
}

void Units::open(int unit, const std::string& path, Position pos, Access access) {
  if (unit == kConsole) return;
  last_ = nullptr;
  auto it = units_.find(unit);
  if (it != units_.end() && it->second.f) {
    if (it->second.path == path) return;
    close(unit);
  }
  // Asked before the open, which would wait for a writer on a pipe.
  struct stat st {};
  if (access == Access::Read && stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    fatal("CANNOT OPEN UNIT " + std::to_string(unit) + " FILE " + path + ": NOT A REGULAR FILE");
  std::FILE* f = std::fopen(path.c_str(), access == Access::Read ? "rb" : "r+b");
  if (!f && errno == ENOENT && access == Access::Update) f = std::fopen(path.c_str(), "w+b");
  if (!f)
    fatal("CANNOT OPEN UNIT " + std::to_string(unit) + " FILE " + path + ": " +
          std::strerror(errno));
  Unit u;
  u.path = path;
  u.f = f;
  u.buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
  std::setvbuf(f, u.buffer.get(), _IOFBF, kBufferSize);
  if (pos == Position::Append) {
    std::fseek(f, 0, SEEK_END);
  } else {
    u.cut_on_write = pos == Position::Start;
  }
  units_[unit] = std::move(u);
}

void Units::close(int unit) {
  if (unit == kConsole) {
    release_console_line();
    if (console_pending_) std::fputc('\n', console_);
    console_pending_ = false;
    std::fflush(console_);
    return;
  }
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  last_ = nullptr;
  Unit& u = it->second;
  int fault = 0;
  if (u.synced_ahead.valid()) fault = u.synced_ahead.get();
  if (u.f) {
    // What the stream still holds goes out here: its failure is the close's.
    const bool flushed = std::fflush(u.f) == 0 && ferror_unlocked(u.f) == 0;
    if (!flushed) fault = u.fault != 0 ? u.fault : (errno != 0 ? errno : EIO);
    if (std::fclose(u.f) != 0 && fault == 0) fault = errno;
    if (u.fault != 0) fault = u.fault;
  }
  const Unit gone = std::move(u);
  units_.erase(it);
  if (fault != 0) write_failed(unit, gone, fault);
}

void Units::close_all() {
  // Every unit is closed; the first failure is reported once all are.
  std::exception_ptr first;
  while (!units_.empty()) {
    try {
      close(units_.begin()->first);
    } catch (const RunStop&) {
      if (!first) first = std::current_exception();
    }
  }
  close(kConsole);
  if (first) std::rethrow_exception(first);
}

void Units::discard(int unit) {
  try {
    close(unit);
  } catch (const RunStop&) {
  }
}

void Units::discard_all() {
  try {
    close_all();
  } catch (const RunStop&) {
  }
}

void Units::flush_all() {
  for (auto& [n, u] : units_)
    if (u.f) flush(n, u);
  release_console_line();
  std::fflush(console_);
}

bool Units::is_open(int unit) const {
  if (unit == kConsole) return true;
  auto it = units_.find(unit);
  return it != units_.end() && it->second.f;
}

std::string Units::path(int unit) const {
  auto it = units_.find(unit);
  return it == units_.end() ? std::string() : it->second.path;
}

Units::Unit& Units::get(int unit) {
  if (last_ && unit == last_unit_) return *last_;
  auto it = units_.find(unit);
  Unit* u = it != units_.end() && it->second.f ? &it->second : nullptr;
  if (!u) {
    open(unit, in_workdir("fort." + std::to_string(unit)), Position::Start);
    u = &units_[unit];
  }
  if (u->f) {
    last_unit_ = unit;
    last_ = u;
  }
  return *u;
}

bool Units::console_is_terminal() {
  if (console_terminal_ < 0) console_terminal_ = isatty(fileno(console_)) ? 1 : 0;
  return console_terminal_ == 1;
}

void Units::release_console_line() {
  if (!console_held_) return;
  std::fwrite(console_line_.data(), 1, console_line_.size(), console_);
  std::fputc('\n', console_);
  console_held_ = false;
}

void Units::console_write(std::string_view record) {
  char control = record.empty() ? ' ' : record[0];
  std::string_view text = record.empty() ? record : record.substr(1);
  if (!console_is_terminal()) {
    // A "+" record takes the place of the held line; any other record ends
    // it and is held in its turn.
    if (control != '+') release_console_line();
    console_line_.assign(text);
    console_held_ = true;
    return;
  }
  if (control == '+') {
    std::fputc('\r', console_);
    std::fwrite(text.data(), 1, text.size(), console_);
    console_pending_ = true;
  } else {
    if (console_pending_) std::fputc('\n', console_);
    std::fwrite(text.data(), 1, text.size(), console_);
    std::fputc('\n', console_);
    console_pending_ = false;
  }
  std::fflush(console_);
}

void Units::write_stop_line(std::string_view text) {
  std::string record(1, ' ');
  record += text;
  console_write(record);
  release_console_line();
  std::fflush(console_);
}

void Units::write_progress(std::string_view record) {
  if (console_is_terminal()) return console_write(record);
  release_console_line();
  const std::string_view text = record.empty() ? record : record.substr(1);
  std::fwrite(text.data(), 1, text.size(), console_);
  std::fputc('\n', console_);
  std::fflush(console_);
}

void Units::switch_to(Unit& u, int op) {
  if (u.last_op != 0 && u.last_op != op) fseeko(u.f, ftello(u.f), SEEK_SET);
  u.last_op = op;
}

// Cuts the file at its position; a device or pipe has no length to cut.
static bool cut_here(std::FILE* f) {
  if (ftruncate(fileno(f), ftello(f)) == 0) return true;
  struct stat st {};
  return errno == EINVAL && fstat(fileno(f), &st) == 0 && !S_ISREG(st.st_mode);
}

void Units::prepare_write(int unit, Unit& u) {
  switch_to(u, 2);
  u.counted_at = 0, u.counted_lines = 0, u.counted_last = '\n';
  if (u.cut_on_write) {
    flush(unit, u);
    if (!cut_here(u.f)) write_failed(unit, u, errno);
    u.cut_on_write = false;
  }
}

void Units::write(int unit, std::string_view record) {
  if (unit == kConsole) return console_write(record);
  Unit& u = get(unit);
  prepare_write(unit, u);
  // One thread writes the units: the stream's lock is not needed per line.
  fwrite_unlocked(record.data(), 1, record.size(), u.f);
  fputc_unlocked('\n', u.f);
  check(unit, u);
}

void Units::blank_lines(int unit, int n) {
  for (int i = 0; i < n; ++i) write(unit, "");
}

bool Units::read(int unit, std::string& line, bool* too_long) {
  Unit& u = get(unit);
  switch_to(u, 1);
  std::int64_t start = ftello(u.f);
  line.clear();
  int c;
  bool any = false;
  // The data files are read from one thread only: no lock per character.
  auto long_line = [&] {
    if (too_long) {
      *too_long = true;
      return false;
    }
    fatal("LINE " + std::to_string(line_number(unit)) + " OF UNIT " + std::to_string(unit) + " FILE " +
          u.path + " LONGER THAN " + std::to_string(kLineLimit) + " CHARACTERS");
  };
  while ((c = getc_unlocked(u.f)) != EOF) {
    any = true;
    if (c == '\n') break;
    // Far past any card (a carriage return may follow the limit): the rest
    // of the line is not read.
    if (line.size() > kLineLimit) return long_line();
    line.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kLineLimit) return long_line();
  // What an editor may put before the first record.
  if (start == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  u.line_starts.push_back(start);
  if (u.line_starts.size() > 256) u.line_starts.pop_front();
  u.cut_on_write = true;
  return true;
}

std::int64_t Units::line_number(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end() || !it->second.f) return 0;
  Unit& u = it->second;
  const std::int64_t here = ftello(u.f);
  if (here <= 0) return 0;
  // The lines before the position, counted on the file itself (the stream
  // stays where it is) from where the last count ended: a file read
  // forward, whose every card may ask, is counted once.
  if (here < u.counted_at) u.counted_at = 0, u.counted_lines = 0, u.counted_last = '\n';
  const int fd = fileno(u.f);
  std::int64_t lines = u.counted_lines, at = u.counted_at;
  char buf[65536];
  char last = u.counted_last;
  while (at < here) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(sizeof buf, here - at));
    const ssize_t got = pread(fd, buf, want, at);
    if (got <= 0) return 0;
    lines += std::count(buf, buf + got, '\n');
    last = buf[got - 1];
    at += got;
  }
  u.counted_at = at, u.counted_lines = lines, u.counted_last = last;
  // Inside a line, or after a last line without its line end.
  return last == '\n' ? lines : lines + 1;
}

bool Units::regular(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end() || !it->second.f) return false;
  struct stat st {};
  return fstat(fileno(it->second.f), &st) == 0 && S_ISREG(st.st_mode);
}

void Units::backspace(int unit) {
  Unit& u = get(unit);
  if (u.line_starts.empty()) {
    std::fseek(u.f, 0, SEEK_SET);
  } else {
    fseeko(u.f, u.line_starts.back(), SEEK_SET);
    u.line_starts.pop_back();
  }
  u.last_op = 0;
  u.cut_on_write = true;
}

void Units::rewind(int unit) {
  Unit& u = get(unit);
  flush(unit, u);
  std::fseek(u.f, 0, SEEK_SET);
  u.last_op = 0;
  u.line_starts.clear();
  u.cut_on_write = true;
}

std::int64_t Units::lines_left(int unit) {
  Unit& u = get(unit);
  switch_to(u, 1);
  const std::int64_t here = ftello(u.f);
  std::int64_t lines = 0;
  char buf[65536];
  char last = '\n';
  std::size_t got = 0;
  while ((got = std::fread(buf, 1, sizeof buf, u.f)) > 0) {
    lines += std::count(buf, buf + got, '\n');
    last = buf[got - 1];
  }
  if (last != '\n') ++lines;
  std::clearerr(u.f);
  fseeko(u.f, here, SEEK_SET);
  return lines;
}

namespace {
// A length marker, little-endian as the records are read back here.
void put_marker(std::FILE* f, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const unsigned char b[4] = {static_cast<unsigned char>(u & 0xFF), static_cast<unsigned char>((u >> 8) & 0xFF),
                              static_cast<unsigned char>((u >> 16) & 0xFF), static_cast<unsigned char>(u >> 24)};
  std::fwrite(b, 1, 4, f);
}
std::uint32_t get_u32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
}  // namespace

void Units::write_record(int unit, const std::vector<char>& bytes) {
  write_record(unit, std::vector<std::span<const char>>{std::span<const char>(bytes)});
}

void Units::write_record(int unit, const std::vector<std::span<const char>>& pieces) {
  Unit& u = get(unit);
  prepare_write(unit, u);
  std::size_t total = 0;
  for (const auto& p : pieces) total += p.size();
  std::size_t done = 0, piece = 0, at = 0;  // next byte: pieces[piece][at]
  std::size_t unsent = 0;  // bytes written since the last send_on
  do {
    const std::size_t n = std::min<std::size_t>(total - done, subrecord_limit_);
    const bool continued = done + n < total, first = done == 0;
    const auto len = static_cast<std::int32_t>(n);
    put_marker(u.f, continued ? -len : len);
    for (std::size_t left = n; left > 0;) {
      // A unit writing behind takes a large piece in steps, each sent on.
      const std::size_t k = std::min({left, pieces[piece].size() - at,
                                      u.write_behind ? kBehindStep : left});
      fwrite_unlocked(pieces[piece].data() + at, 1, k, u.f);
      left -= k;
      at += k;
      unsent += k;
      if (at == pieces[piece].size()) ++piece, at = 0;
      // Asking the stream its position costs a system call: only once a
      // step's worth has been written (a record of many small pieces).
      if (u.write_behind && unsent >= kBehindStep) {
        check(unit, u);
        send_on(u);
        unsent = 0;
      }
    }
    if (u.write_behind) send_on(u);
    put_marker(u.f, first ? len : -len);
    check(unit, u);
    done += n;
  } while (done < total);
}

void Units::rewrite_record(int unit, std::int64_t at,
                           const std::vector<std::span<const char>>& pieces) {
  Unit& u = get(unit);
  flush(unit, u);
  const std::int64_t back = ftello(u.f);
  // The length of the record there, its subrecords joined (-1: no whole
  // record there).
  std::int64_t there = 0;
  fseeko(u.f, at, SEEK_SET);
  for (;;) {
    unsigned char m[4];
    const auto head = std::fread(m, 1, 4, u.f) == 4 ? static_cast<std::int32_t>(get_u32(m)) : INT32_MIN;
    if (head == INT32_MIN) {
      there = -1;
      break;
    }
    const std::int32_t n = head < 0 ? -head : head;
    there += n;
    fseeko(u.f, static_cast<off_t>(n) + 4, SEEK_CUR);
    if (head >= 0) break;
  }
  std::int64_t total = 0;
  for (const auto& p : pieces) total += static_cast<std::int64_t>(p.size());
  if (there != total) {
    fseeko(u.f, back, SEEK_SET);
    u.last_op = 0;
    fatal("NO RECORD OF LENGTH " + std::to_string(total) + " AT BYTE " + std::to_string(at) +
          " ON UNIT " + std::to_string(unit) + " FILE " + u.path);
  }
  // Written where it stood: no cut of the file behind it, nothing sent on.
  fseeko(u.f, at, SEEK_SET);
  u.last_op = 0;
  const bool cut = u.cut_on_write, behind = u.write_behind;
  u.cut_on_write = u.write_behind = false;
  write_record(unit, pieces);
  flush(unit, u);
  fseeko(u.f, back, SEEK_SET);
  u.last_op = 0;
  u.cut_on_write = cut;
  u.write_behind = behind;
}

bool Units::read_record(int unit, std::vector<char>& bytes) {
  Unit& u = get(unit);
  switch_to(u, 1);
  const std::string where = " ON UNIT " + std::to_string(unit) + " FILE " + u.path;
  bytes.clear();
  for (bool first = true;; first = false) {
    unsigned char m[4];
    const std::size_t got = std::fread(m, 1, 4, u.f);
    if (got == 0 && first) return false;
    if (got < 4) fatal("SHORT RECORD" + where);
    const auto head = static_cast<std::int32_t>(get_u32(m));
    if (head == INT32_MIN) fatal("BAD RECORD MARKER" + where);
    const std::int32_t n = head < 0 ? -head : head;
    // A length beyond what the file still holds is a damaged marker: it
    // must not size the buffer (a marker can ask for 2 GB).
    struct stat st {};
    if (fstat(fileno(u.f), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::int64_t>(n) + 4 > static_cast<std::int64_t>(st.st_size) - ftello(u.f))
      fatal("SHORT RECORD" + where);
    const std::size_t at = bytes.size();
    bytes.resize(at + static_cast<std::size_t>(n));
    if (n && std::fread(bytes.data() + at, 1, static_cast<std::size_t>(n), u.f) !=
                 static_cast<std::size_t>(n))
      fatal("SHORT RECORD" + where);
    if (std::fread(m, 1, 4, u.f) != 4) fatal("SHORT RECORD" + where);
    const auto tail = static_cast<std::int32_t>(get_u32(m));
    if (tail != (first ? n : -n) && !(n == 0 && tail == 0)) fatal("BAD RECORD MARKER" + where);
    if (head >= 0) break;
  }
  u.cut_on_write = true;
  return true;
}

void Units::sync(int unit) {
  Unit& u = get(unit);
  const int ahead = u.synced_ahead.valid() ? u.synced_ahead.get() : 0;
  if (ahead != 0) write_failed(unit, u, ahead);
  flush(unit, u);
  if (fsync(fileno(u.f)) != 0) write_failed(unit, u, errno);
}

void Units::sync_ahead(int unit) {
  Unit& u = get(unit);
  if (u.synced_ahead.valid() || ftello(u.f) < static_cast<std::int64_t>(kBehindStep)) return;
  if (std::fflush(u.f) != 0) {  // the failure shows at the sync
    if (u.fault == 0) u.fault = errno;
    return;
  }
  // The thread only waits on the file descriptor; the stream stays with
  // the program, which may write on meanwhile.
  const int fd = fileno(u.f);
  try {
    u.synced_ahead = std::async(std::launch::async, [fd] { return fdatasync(fd) == 0 ? 0 : errno; });
  } catch (const std::system_error&) {
    // No thread to spare: the sync does all of it.
  }
}

void Units::write_behind(int unit) {
  Unit& u = get(unit);
  u.write_behind = true;
  u.written_behind = ftello(u.f);
}

void Units::send_on(Unit& u) {
  const std::int64_t here = ftello(u.f);
  if (here < u.written_behind) u.written_behind = here;  // moved back since
  if (here - u.written_behind < static_cast<std::int64_t>(kBehindStep)) return;
#ifdef __linux__
  // Only starts the transfer: a failure shows at the sync that follows.
  if (std::fflush(u.f) != 0 && u.fault == 0) u.fault = errno;
  if (u.fault == 0)
    sync_file_range(fileno(u.f), u.written_behind, here - u.written_behind, SYNC_FILE_RANGE_WRITE);
#endif
  u.written_behind = here;
}

void replace_file(const std::string& from, const std::string& to, const std::string& keep_old) {
  bool exchanged = false;
#ifdef RENAME_EXCHANGE
  // Fails when `to` does not exist or the file system cannot exchange:
  // the plain rename then does the work.
  // Only a plain file of one name is kept to be written over: a link
  // would carry the next writes to the file it names.
  struct stat st {};
  if (!keep_old.empty() && lstat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1)
    exchanged = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0;
#endif
  if (exchanged) {
    if (std::rename(from.c_str(), keep_old.c_str()) != 0)
      fatal("CANNOT RENAME " + from + " TO " + keep_old + ": " + std::strerror(errno));
  } else if (std::rename(from.c_str(), to.c_str()) != 0) {
    fatal("CANNOT RENAME " + from + " TO " + to + ": " + std::strerror(errno));
  }
  const std::size_t slash = to.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    fsync(fd);
    ::close(fd);
  }
}

std::int64_t Units::tell(int unit) {
  Unit& u = get(unit);
  return ftello(u.f);
}

void Units::seek(int unit, std::int64_t offset) {
  Unit& u = get(unit);
  flush(unit, u);
  fseeko(u.f, offset, SEEK_SET);
  u.last_op = 0;
  u.line_starts.clear();
  u.cut_on_write = true;
}

void Units::truncate_here(int unit) {
  Unit& u = get(unit);
  if (fseeko(u.f, ftello(u.f), SEEK_SET) != 0) write_failed(unit, u, errno);
  check(unit, u);
  u.last_op = 0;
  if (!cut_here(u.f))
    fatal("CANNOT CUT UNIT " + std::to_string(unit) + " FILE " + u.path + ": " + std::strerror(errno));
  u.cut_on_write = false;
}

}  // namespace tavro
