// A bounded view of a TIFF structure (a TIFF file, or an Exif block after its "Exif\0\0"):
// every read is checked against the bytes and fails instead of reading past them.
#pragma once

#include <cstdint>

#include "ImageFormat.h"

namespace vlm {

class TiffView {
 public:
  explicit TiffView(ByteSpan bytes) : bytes_(bytes) {}
  bool header(std::uint32_t& firstDirectory) {
    if (bytes_.size() < 8) return false;
    if (bytes_[0] == 'I' && bytes_[1] == 'I') little_ = true;
    else if (bytes_[0] == 'M' && bytes_[1] == 'M') little_ = false;
    else return false;
    std::uint16_t magic = 0;
    return u16(2, magic) && magic == 42 && u32(4, firstDirectory);
  }
  // The entry of a tag in the directory at offset: its type, count and value field offset.
  bool find(std::uint32_t directory, std::uint16_t tag, std::uint16_t& type, std::uint32_t& count,
            std::uint32_t& valueAt) {
    std::uint16_t entries = 0;
    if (!u16(directory, entries)) return false;
    for (std::uint32_t i = 0; i < entries; ++i) {
      std::uint64_t at = std::uint64_t(directory) + 2 + 12 * std::uint64_t(i);
      std::uint16_t entryTag = 0;
      if (at + 12 > bytes_.size() || !u16(std::uint32_t(at), entryTag)) return false;
      if (entryTag != tag) continue;
      return u16(std::uint32_t(at + 2), type) && u32(std::uint32_t(at + 4), count) &&
             (valueAt = std::uint32_t(at + 8), true);
    }
    return false;
  }
  bool u16(std::uint32_t at, std::uint16_t& v) const {
    if (std::uint64_t(at) + 2 > bytes_.size()) return false;
    const std::uint8_t* p = bytes_.data() + at;
    v = little_ ? std::uint16_t(p[0] | p[1] << 8) : std::uint16_t(p[0] << 8 | p[1]);
    return true;
  }
  bool u32(std::uint32_t at, std::uint32_t& v) const {
    if (std::uint64_t(at) + 4 > bytes_.size()) return false;
    const std::uint8_t* p = bytes_.data() + at;
    v = little_ ? std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24
                : std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
    return true;
  }
  ByteSpan bytes() const { return bytes_; }
  bool littleEndian() const { return little_; }

 private:
  ByteSpan bytes_;
  bool little_ = true;
};

}  // namespace vlm
