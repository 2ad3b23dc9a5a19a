// Numbered units: the program's files as sequential channels.
//
// Text units hold records (lines); unformatted units hold records framed by
// a 4-byte little-endian length before and after. A unit written or read
// without being opened uses "fort.N" in the working directory. Unit 0 is the
// console (standard output): the first character of each record is line
// control, "+" overwrites the current line. On a terminal the line is
// written over in place; when the console is a file or a pipe each line is
// held until a record that is not "+" comes and written then as the
// terminal would finally show it, with its line end, so that a run of
// counters leaves only its last state. A progress record (write_progress)
// always keeps a line of its own there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {

// Over: from the beginning, over the old contents, which stay behind the
// last byte written until truncate_here cuts them (a file rewritten whole
// keeps its blocks instead of giving them up and taking new ones).
enum class Position { Start, Append, Over };
// Update: read and written, created empty when missing. Read: only read (a
// read-only file or medium will do); a missing file stops the run naming
// it, and nothing is created.
enum class Access { Update, Read };

class Units {
 public:
  static constexpr int kConsole = 0;

  Units() = default;
  Units(const Units&) = delete;
  Units& operator=(const Units&) = delete;
  ~Units();

  // Folder for default "fort.N" files and other fixed-name files; empty is
  // the working directory.
  void set_workdir(std::string dir) { workdir_ = std::move(dir); }
  const std::string& workdir() const { return workdir_; }
  std::string in_workdir(const std::string& name) const;

  // Opens an existing file or creates a new empty one; a file only read must
  // be a regular file (a device, a pipe or a folder could be read without
  // end, or block the run), else the run stops naming it. Position::Start reads
  // from the beginning, and the first write cuts the file there; Append
  // positions at the end. Opening an open unit on the same file keeps it where
  // it is. A file that cannot be opened stops the run.
  void open(int unit, const std::string& path, Position pos = Position::Start,
            Access access = Access::Update);
  // Writes, flushes and closes are checked: a failure (a full disk, a
  // file-size limit) stops the run naming the file and the system's reason.
  void close(int unit);  // no effect when not open
  // Closes every unit, then reports the first failure.
  void close_all();
  // Closes a unit whose contents are given up: a failure is not reported.
  void discard(int unit);
  void discard_all();
  void flush_all();
  bool is_open(int unit) const;
  std::string path(int unit) const;

  // Text records.
  void write(int unit, std::string_view record);
  // A console record that a redirected console never loses to a later "+"
  // record: on a terminal the same as write(kConsole, record).
  void write_progress(std::string_view record);
  void blank_lines(int unit, int n);  // n empty records
  // Next record into `line` (without the line end); false at the end of the
  // file. A byte-order mark (UTF-8) before the first record is skipped. A
  // record is read at most kLineLimit bytes far: a longer one stops the run
  // naming the unit, the file and the line, or, with `too_long` given, sets
  // it and returns false with the unit standing inside that line.
  static constexpr std::size_t kLineLimit = std::size_t{1} << 20;
  bool read(int unit, std::string& line, bool* too_long = nullptr);
  // The number of the line last read (or being read) on a unit, counted from
  // the start of its file; 0 before the first line or when it cannot be told.
  std::int64_t line_number(int unit);
  // The unit's file is a regular file (not a device, a pipe or a folder).
  bool regular(int unit);
  void backspace(int unit);
  void rewind(int unit);
  // Lines from the current position to the end of the file (a last line
  // without its line end counts); the position is kept.
  std::int64_t lines_left(int unit);

  // Unformatted records, framed by 4-byte length markers. A record longer
  // than the largest marker (2^31 - 1 bytes) is written as subrecords in the
  // usual Fortran way: the leading marker of a subrecord that is continued
  // is negative, as is the trailing marker of every subrecord but the first.
  void write_record(int unit, const std::vector<char>& bytes);
  // The same for a record given as consecutive pieces of bytes, written
  // straight from where they lie (no copy of the whole record).
  void write_record(int unit, const std::vector<std::span<const char>>& pieces);
  // Writes a record over the one that starts at byte `at`, which must have
  // the same length (else the run stops), and goes back to where the unit
  // stood: a record whose contents are known only later keeps its place in
  // the file.
  void rewrite_record(int unit, std::int64_t at, const std::vector<std::span<const char>>& pieces);
  // Reads the next record (joining its subrecords); false at the end of the
  // file. A record cut short or with mismatched length markers stops the run.
  bool read_record(int unit, std::vector<char>& bytes);
  // Largest subrecord in bytes (tests set a small one).
  void set_subrecord_limit(std::uint32_t n) { subrecord_limit_ = n > 0 ? n : 1; }

  // Writes the unit's buffered records through to the disk (fsync).
  void sync(int unit);
  // Starts putting what the unit holds so far on the disk, as sync does,
  // and returns at once (the wait happens beside the program's work); the
  // next sync or close of the unit waits for it, and sync reports its
  // failure. Nothing is started for a unit that holds less than one step
  // of writing behind: its sync has little to wait for.
  void sync_ahead(int unit);
  // From now until the unit is closed, the bytes of its unformatted records
  // go on their way to the disk while later ones are written (every few
  // MiB), so that a large record is on the disk soon after its last byte
  // and sync has little left to wait for.
  void write_behind(int unit);

  // Byte offsets (64-bit).
  std::int64_t tell(int unit);
  void seek(int unit, std::int64_t offset);
  void truncate_here(int unit);  // cut the file at the current position

  // Console output stream (tests redirect it).
  void set_console(std::FILE* f) {
    release_console_line();
    console_ = f;
    console_terminal_ = -1;
  }
  // Treats the console as a terminal or not, whatever it is (tests).
  void set_console_terminal(bool terminal) { console_terminal_ = terminal ? 1 : 0; }
  std::FILE* console() const { return console_; }
  // The console line that tells a stop: a line of its own after the
  // current one, on its way at once (nothing follows it).
  void write_stop_line(std::string_view text);

 private:
  // Stream buffer of a file: large, so that a listing or results file goes
  // to the disk in a few large writes.
  static constexpr std::size_t kBufferSize = 1 << 16;
  // Bytes a unit writing behind sends on to the disk at a time.
  static constexpr std::size_t kBehindStep = std::size_t{4} << 20;
  struct Unit {
    std::string path;
    std::FILE* f = nullptr;
    std::unique_ptr<char[]> buffer;  // the stream's buffer, released after fclose
    bool cut_on_write = false;  // next write ends the file at its position
    int last_op = 0;            // 1 read, 2 write: C streams need a seek between them
    std::deque<std::int64_t> line_starts;  // for backspace
    // Lines counted before byte counted_at (the last byte there), so that
    // the line numbers of a file read forward are counted once.
    std::int64_t counted_at = 0, counted_lines = 0;
    char counted_last = '\n';
    bool write_behind = false;
    std::int64_t written_behind = 0;  // bytes before it are on their way to the disk
    std::future<int> synced_ahead;    // errno of the sync started ahead, 0 when done well
    int fault = 0;                    // errno of the first failed write
  };
  [[noreturn]] static void write_failed(int unit, const Unit& u, int fault);
  // Stops the run when the stream has met a write error.
  static void check(int unit, Unit& u);
  static void flush(int unit, Unit& u);
  // Sends the unit's bytes written since the last call on to the disk once
  // they are many.
  static void send_on(Unit& u);
  Unit& get(int unit);  // opens "fort.N" when the unit is not open
  static void switch_to(Unit& u, int op);
  void prepare_write(int unit, Unit& u);
  void console_write(std::string_view record);
  bool console_is_terminal();
  void release_console_line();  // the held line of a redirected console

  std::map<int, Unit> units_;
  // The open unit get() found last: a table writes line after line to one
  // unit, and the map's entries stay where they are until erased.
  int last_unit_ = 0;
  Unit* last_ = nullptr;
  std::string workdir_;
  std::FILE* console_ = stdout;
  bool console_pending_ = false;  // last console record was "+" (no line end yet)
  int console_terminal_ = -1;     // 1 terminal, 0 not, -1 not yet asked
  bool console_held_ = false;     // a redirected console holds console_line_
  std::string console_line_;
  std::uint32_t subrecord_limit_ = 0x7FFFFFFFu;
};

// Renames `from` over `to` in one step and writes the folder's entry to the
// disk: a reader sees the old file or the new one, never a part. A failure
// stops the run. With a name `keep_old` the file that `to` named is kept
// under that name where the file system can exchange two names in one
// step (its blocks are not given up, and a later file can be written over
// them); elsewhere, or when there is no such file, `to` is replaced.
void replace_file(const std::string& from, const std::string& to,
                  const std::string& keep_old = "");

}  // namespace tavro
