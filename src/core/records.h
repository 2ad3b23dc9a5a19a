// Contents of unformatted records: values packed in storage order, as the
// bytes of their machine representation (little-endian), the way compiled
// programs of the original platform write them. Units frames the records.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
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

// A 64-bit checksum of bytes given in pieces (the xxHash64 scheme: four
// lanes of 8-byte words, multiplied and rotated, then mixed): the same
// bytes give the same value however they are split. It covers a record's
// bytes as they are written, so a damaged record is told before it is read
// back.
class RecordHash {
 public:
  void add(const char* p, std::size_t n) {
    total_ += n;
    if (held_ > 0) {
      const std::size_t k = std::min(n, sizeof(hold_) - held_);
      std::memcpy(hold_ + held_, p, k);
      held_ += k, p += k, n -= k;
      if (held_ < sizeof(hold_)) return;
      stripe(hold_);
      held_ = 0;
    }
    // The lanes in locals: the bytes read may not be taken to alias them.
    std::uint64_t v0 = v_[0], v1 = v_[1], v2 = v_[2], v3 = v_[3];
    for (; n >= sizeof(hold_); p += sizeof(hold_), n -= sizeof(hold_)) {
      v0 = round(v0, word64(p));
      v1 = round(v1, word64(p + 8));
      v2 = round(v2, word64(p + 16));
      v3 = round(v3, word64(p + 24));
    }
    v_[0] = v0, v_[1] = v1, v_[2] = v2, v_[3] = v3;
    std::memcpy(hold_, p, n);
    held_ = n;
  }
  void add(std::span<const char> s) { add(s.data(), s.size()); }
  std::uint64_t value() const {
    std::uint64_t h = total_ >= sizeof(hold_)
                          ? std::rotl(v_[0], 1) + std::rotl(v_[1], 7) + std::rotl(v_[2], 12) +
                                std::rotl(v_[3], 18)
                          : kP5;
    if (total_ >= sizeof(hold_))
      for (std::uint64_t v : v_) h = (h ^ round(0, v)) * kP1 + kP4;
    h += total_;
    const char* p = hold_;
    std::size_t n = held_;
    for (; n >= 8; p += 8, n -= 8) h = std::rotl(h ^ round(0, word64(p)), 27) * kP1 + kP4;
    if (n >= 4) {
      std::uint32_t w;
      std::memcpy(&w, p, 4);
      h = std::rotl(h ^ (w * kP1), 23) * kP2 + kP3;
      p += 4, n -= 4;
    }
    for (; n > 0; ++p, --n) h = std::rotl(h ^ (static_cast<unsigned char>(*p) * kP5), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
  }

 private:
  static constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87u, kP2 = 0xC2B2AE3D27D4EB4Fu,
                                 kP3 = 0x165667B19E3779F9u, kP4 = 0x85EBCA77C2B2AE63u,
                                 kP5 = 0x27D4EB2F165667C5u;
  static std::uint64_t word64(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  static std::uint64_t round(std::uint64_t acc, std::uint64_t w) {
    return std::rotl(acc + w * kP2, 31) * kP1;
  }
  void stripe(const char* p) {
    for (int k = 0; k < 4; ++k) v_[k] = round(v_[k], word64(p + 8 * k));
  }
  std::uint64_t v_[4] = {kP1 + kP2, kP2, 0, 0 - kP1};
  char hold_[32];
  std::size_t held_ = 0;
  std::uint64_t total_ = 0;
};

}  // namespace tavro
