// A bounded cursor over bytes from outside. Every read checks the remaining length first; a read
// past the end sets the failed flag and yields zeros, so a decoder tests ok() where it matters
// instead of after every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vlm {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t at = 0) : bytes_(bytes), at_(at) {
    if (at_ > bytes_.size()) fail();
  }

  bool ok() const { return !failed_; }
  std::size_t position() const { return at_; }
  std::size_t remaining() const { return bytes_.size() - at_; }
  std::size_t size() const { return bytes_.size(); }
  const std::uint8_t* here() const { return bytes_.data() + at_; }

  bool seek(std::size_t at) {
    if (at > bytes_.size()) return fail();
    at_ = at;
    return true;
  }
  bool skip(std::uint64_t n) {
    if (n > remaining()) return fail();
    at_ += static_cast<std::size_t>(n);
    return true;
  }
  // The next n bytes, or an empty span (and failure) when fewer remain.
  std::span<const std::uint8_t> take(std::uint64_t n) {
    if (n > remaining()) {
      fail();
      return {};
    }
    auto part = bytes_.subspan(at_, static_cast<std::size_t>(n));
    at_ += static_cast<std::size_t>(n);
    return part;
  }

  std::uint8_t u8() { return need(1) ? bytes_[at_++] : 0; }
  std::uint16_t le16() {
    if (!need(2)) return 0;
    std::uint16_t v = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return v;
  }
  std::uint32_t le32() {
    std::uint32_t low = le16();
    return low | (std::uint32_t{le16()} << 16);
  }
  std::uint16_t be16() {
    if (!need(2)) return 0;
    std::uint16_t v = static_cast<std::uint16_t>((bytes_[at_] << 8) | bytes_[at_ + 1]);
    at_ += 2;
    return v;
  }
  std::uint32_t be32() {
    std::uint32_t high = be16();
    return (high << 16) | be16();
  }
  std::int16_t sle16() { return static_cast<std::int16_t>(le16()); }
  std::int32_t sle32() { return static_cast<std::int32_t>(le32()); }

 private:
  bool need(std::size_t n) {
    if (remaining() >= n) return true;
    return fail();
  }
  bool fail() {
    failed_ = true;
    at_ = bytes_.size();
    return false;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace vlm
