/*
 * Follows the first directory's Exif pointer to the Exif directory and finds DateTimeOriginal
 * there as ASCII of at least 19 characters. Nineteen characters never fit the 4-byte value field,
 * so that field is read as an offset into the bytes. Each part must be two digits at its fixed
 * place, with the right separators between. After that the ranges are checked, and the year is
 * built from two two-digit halves.
 */
#include "ExifDate.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "TiffView.h"

namespace vlm {

namespace {

constexpr std::uint16_t kExifPointerTag = 0x8769;
constexpr std::uint16_t kDateTimeOriginalTag = 0x9003;
constexpr std::uint16_t kAsciiType = 2;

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
  // Zero-filled, so the 19 copied characters are followed by a terminator.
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
  // Seconds up to 60 allow for a leap second.
  if (t.year == 0 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 60)
    return std::nullopt;
  return t;
}

}  // namespace vlm
