// Contents of unformatted records: values packed in storage order, as the
// bytes of their machine representation (little-endian), the way compiled
// programs of the original platform write them. Units frames the records.
#pragma once

#include <cstring>
#include <deque>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/array.h"
#include "core/fixed.h"
#include "core/stop.h"

namespace tavro {

class RecordWriter {
 public:
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  RecordWriter& put(const T& v) {
    const char* p = reinterpret_cast<const char*>(&v);
    bytes_.insert(bytes_.end(), p, p + sizeof(T));
    return *this;
  }
  // A text as a fixed number of characters (blank padded).
  RecordWriter& put_text(const std::string& s, std::size_t n) {
    const std::string t = pad(s, n);
    bytes_.insert(bytes_.end(), t.begin(), t.end());
    return *this;
  }
  template <typename T, int N>
  RecordWriter& put_array(const ArrayN<T, N>& a) {
    const char* p = reinterpret_cast<const char*>(a.data());
    bytes_.insert(bytes_.end(), p, p + a.size() * sizeof(T));
    return *this;
  }
  const std::vector<char>& bytes() const { return bytes_; }

 private:
  std::vector<char> bytes_;
};

// A record gathered as pieces for Units::write_record: values and texts are
// copied, arrays are referred to where they lie, so a large record is
// written without a copy of it in memory. The arrays must stay as they are
// until the record has been written.
class RecordPieces {
 public:
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  RecordPieces& put(const T& v) {
    own(reinterpret_cast<const char*>(&v), sizeof(T));
    return *this;
  }
  RecordPieces& put_text(const std::string& s, std::size_t n) {
    const std::string t = pad(s, n);
    own(t.data(), t.size());
    return *this;
  }
  template <typename T, int N>
  RecordPieces& put_array(const ArrayN<T, N>& a) {
    if (a.size() > 0) pieces_.push_back({reinterpret_cast<const char*>(a.data()), a.size() * sizeof(T), -1});
    return *this;
  }
  // Bytes referred to where they lie, as arrays are.
  RecordPieces& put_bytes(const char* p, std::size_t n) {
    if (n > 0) pieces_.push_back({p, n, -1});
    return *this;
  }
  std::vector<std::span<const char>> spans() const {
    std::vector<std::span<const char>> s;
    for (const Piece& p : pieces_)
      s.emplace_back(p.owned >= 0 ? owned_[static_cast<std::size_t>(p.owned)].data() : p.data, p.size);
    return s;
  }

 private:
  struct Piece {
    const char* data;
    std::size_t size;
    long owned;  // index of the copied bytes, -1 for an array in place
  };
  void own(const char* p, std::size_t n) {
    if (pieces_.empty() || pieces_.back().owned < 0) {
      owned_.emplace_back();
      pieces_.push_back({nullptr, 0, static_cast<long>(owned_.size()) - 1});
    }
    owned_.back().append(p, n);
    pieces_.back().size += n;
  }
  std::vector<Piece> pieces_;
  std::deque<std::string> owned_;
};

class RecordReader {
 public:
  RecordReader(const std::vector<char>& bytes, std::string what)
      : bytes_(bytes), what_(std::move(what)) {}
  template <typename T>
    requires std::is_trivially_copyable_v<T>
  RecordReader& get(T& v) {
    need(sizeof(T));
    std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return *this;
  }
  template <typename T>
  T get() {
    T v{};
    get(v);
    return v;
  }
  RecordReader& get_text(std::string& s, std::size_t n) {
    need(n);
    s.assign(bytes_.data() + pos_, n);
    pos_ += n;
    return *this;
  }
  // Fills an allocated array in storage order.
  template <typename T, int N>
  RecordReader& get_array(ArrayN<T, N>& a) {
    std::size_t n = a.size() * sizeof(T);
    need(n);
    if (n) std::memcpy(reinterpret_cast<char*>(a.data()), bytes_.data() + pos_, n);
    pos_ += n;
    return *this;
  }
  // The next n bytes where they lie (valid while the record is), skipped.
  const char* take(std::size_t n) {
    need(n);
    const char* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
  }
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  void need(std::size_t n) const {
    if (pos_ + n > bytes_.size()) fatal("RECORD TOO SHORT: " + what_);
  }
  const std::vector<char>& bytes_;
  std::string what_;
  std::size_t pos_ = 0;
};

}  // namespace tavro
