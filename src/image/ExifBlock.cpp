/*
 * Reads and writes the Exif block in its stored form, an optional "Exif\0\0" prefix followed by a
 * TIFF structure, through TiffView. Both reading and writing the orientation go through
 * orientationValueAt, which accepts only a single SHORT entry in the first directory whose two
 * value bytes lie inside the TIFF bytes. Writing patches those two bytes in place, in the file's
 * own byte order. exifBlockFromTiff checks only the TIFF header before copying.
 */
#include "ExifBlock.h"

#include <cstring>

#include "TiffView.h"

namespace vlm {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::uint8_t kExifPrefix[] = {'E', 'x', 'i', 'f', 0, 0};

ByteSpan withoutPrefix(ByteSpan bytes) {
  if (bytes.size() >= 6 && std::memcmp(bytes.data(), kExifPrefix, 6) == 0) return bytes.subspan(6);
  return bytes;
}

// Where the orientation's value lies in the TIFF structure, or false.
bool orientationValueAt(ByteSpan tiffBytes, TiffView& tiff, std::uint32_t& valueAt) {
  std::uint32_t first = 0, count = 0;
  std::uint16_t type = 0;
  return tiff.header(first) && tiff.find(first, kOrientationTag, type, count, valueAt) && type == kShortType &&
         count == 1 && std::uint64_t(valueAt) + 2 <= tiffBytes.size();
}

}  // namespace

std::vector<std::uint8_t> exifBlockFromTiff(ByteSpan bytes) {
  ByteSpan tiffBytes = withoutPrefix(bytes);
  std::uint32_t first = 0;
  TiffView tiff(tiffBytes);
  if (!tiff.header(first)) return {};
  std::vector<std::uint8_t> block(kExifPrefix, kExifPrefix + 6);
  block.insert(block.end(), tiffBytes.begin(), tiffBytes.end());
  return block;
}

int exifOrientation(ByteSpan bytes) {
  ByteSpan tiffBytes = withoutPrefix(bytes);
  TiffView tiff(tiffBytes);
  std::uint32_t valueAt = 0;
  std::uint16_t value = 0;
  if (!orientationValueAt(tiffBytes, tiff, valueAt) || !tiff.u16(valueAt, value)) return 1;
  return value >= 1 && value <= 8 ? value : 1;
}

bool setExifOrientation(std::vector<std::uint8_t>& block, int orientation) {
  ByteSpan tiffBytes = withoutPrefix(block);
  // The prefix, when present, takes 6 bytes; TiffView offsets count from the TIFF start, so base
  // is added to reach the block.
  std::size_t base = block.size() - tiffBytes.size();
  TiffView tiff(tiffBytes);
  std::uint32_t valueAt = 0;
  if (orientation < 1 || orientation > 8 || !orientationValueAt(tiffBytes, tiff, valueAt)) return false;
  std::uint8_t* p = block.data() + base + valueAt;
  // Orientation 6 becomes 06 00 in a little-endian file and 00 06 in a big-endian one.
  p[0] = static_cast<std::uint8_t>(tiff.littleEndian() ? orientation : 0);
  p[1] = static_cast<std::uint8_t>(tiff.littleEndian() ? 0 : orientation);
  return true;
}

}  // namespace vlm
