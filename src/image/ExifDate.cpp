#include "ExifDate.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace vlm {

namespace {

constexpr std::uint16_t kExifPointerTag = 0x8769;
constexpr std::uint16_t kDateTimeOriginalTag = 0x9003;
constexpr std::uint16_t kAsciiType = 2;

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

 private:
  ByteSpan bytes_;
  bool little_ = true;
};

bool twoDigits(const char* p, int& v) {
  if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return false;
  v = (p[0] - '0') * 10 + (p[1] - '0');
  return true;
}

}  // namespace

std::optional<ExifDateTime> exifDateTimeOriginal(ByteSpan bytes) {
  if (bytes.size() >= 6 && std::memcmp(bytes.data(), "Exif\0\0", 6) == 0) bytes = bytes.subspan(6);
  TiffView tiff(bytes);
  std::uint32_t first = 0, exifDirectory = 0, count = 0, valueAt = 0;
  std::uint16_t type = 0;
  if (!tiff.header(first) || !tiff.find(first, kExifPointerTag, type, count, valueAt) ||
      !tiff.u32(valueAt, exifDirectory))
    return std::nullopt;
  if (!tiff.find(exifDirectory, kDateTimeOriginalTag, type, count, valueAt) || type != kAsciiType || count < 19)
    return std::nullopt;
  std::uint32_t textAt = 0;
  if (!tiff.u32(valueAt, textAt) || std::uint64_t(textAt) + 19 > bytes.size()) return std::nullopt;
  char text[20] = {};
  std::memcpy(text, bytes.data() + textAt, 19);
  // "YYYY:MM:DD HH:MM:SS"
  ExifDateTime t;
  int century = 0, years = 0;
  if (!twoDigits(text, century) || !twoDigits(text + 2, years) || text[4] != ':' || !twoDigits(text + 5, t.month) ||
      text[7] != ':' || !twoDigits(text + 8, t.day) || text[10] != ' ' || !twoDigits(text + 11, t.hour) ||
      text[13] != ':' || !twoDigits(text + 14, t.minute) || text[16] != ':' || !twoDigits(text + 17, t.second))
    return std::nullopt;
  t.year = century * 100 + years;
  if (t.year == 0 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 60)
    return std::nullopt;
  return t;
}

}  // namespace vlm
