// One directory entry as list lines: the right-aligned tag name, then the value by the tag's
// decoder or by its TIFF type (numbers wrapped after 200 characters, texts cut into pieces of
// 80, other bytes as a hexadecimal dump of 16 a row). Continuation lines start with 33 spaces.
#pragma once

#include <cstdint>
#include <string>

#include "ExifData.h"
#include "ExifList.h"

namespace vlm::exif {

enum TiffType : std::uint16_t {
  kByte = 1, kAscii, kShort, kLong, kRational, kSByte, kUndefined, kSShort, kSLong, kSRational, kFloat, kDouble
};

// Bytes per value of a type, 0 for a type outside 1 to 12.
int typeSize(std::uint16_t type);

// Every tag missing from the table is listed after every line of every directory.
inline constexpr std::uint32_t kUnknownTagKey = 0x10000000;
inline constexpr std::size_t kPrefixWidth = 33;

// "%30s = " with the tag's name, or "Unknown Tag 0X%04X = " right-aligned the same way.
std::string tagPrefix(std::uint16_t tag);

// How many bytes from the value position the entry's line reads.
std::uint64_t valueBytes(std::uint16_t tag, std::uint16_t type, std::uint32_t count);

// Adds the entry's lines with key base + the tag's display key. False, with nothing added, when
// the value reaches outside the data.
bool FormatTagLine(const ExifData& data, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                   std::uint32_t position, std::uint32_t base, ExifList& list);

}  // namespace vlm::exif
