// The tags the listing knows: display name, display-order key within a directory, and how the
// value is shown when not by its TIFF type.
#pragma once

#include <cstdint>
#include <string>

#include "ExifData.h"

namespace vlm::exif {

enum class Decoder {
  None,  // formatted by its TIFF type
  Compression,
  Photometric,
  Orientation,
  ResolutionUnit,
  FocalPlaneUnit,
  YCbCrPositioning,
  Metering,
  LightSource,
  Flash,
  ExposureProgram,
  Sensing,
  Security,
  Hidden,  // no line at all
  Decimal,
  Exposure,
};

struct TagInfo {
  std::uint16_t tag;
  const char* name;
  std::uint16_t key;
  Decoder decoder;
};

inline constexpr std::uint16_t kExifOffsetTag = 34665;
inline constexpr std::uint16_t kInteroperabilityOffsetTag = 40965;

// Null for a tag the table does not know.
const TagInfo* findTag(std::uint16_t tag);
int tagTableSize();

// How many bytes from the value position the decoder reads (count values for the rational ones).
std::uint64_t decoderBytes(Decoder decoder, std::uint32_t count);

// The decoder's text for the value at position; the bytes must lie inside the data
// (decoderBytes). Number decoders read 16 bits whatever the entry's type says.
std::string decodeValue(Decoder decoder, const ExifData& data, std::uint32_t position, std::uint32_t count);

}  // namespace vlm::exif
