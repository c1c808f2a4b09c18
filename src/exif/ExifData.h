// A TIFF structure in memory (offsets count from the first byte of its header) with its byte
// order, and the bounded number reader every part of the walk goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vlm::exif {

enum class ByteOrder { LittleEndian, BigEndian };  // "II", "MM"

struct ExifData {
  ByteOrder order = ByteOrder::LittleEndian;
  std::span<const std::uint8_t> bytes;

  std::size_t size() const { return bytes.size(); }
  // Whether count bytes from position lie inside the data (64-bit sums: no wrap-around).
  bool holds(std::uint64_t position, std::uint64_t count) const {
    return position <= bytes.size() && count <= bytes.size() - position;
  }
};

// The unsigned number of `count` (1 to 4) bytes at position, most significant first for "MM"
// data. Bytes outside the data read as 0; callers check with holds() where that matters.
std::uint32_t ReadNumber(const ExifData& data, std::uint64_t position, int count);

}  // namespace vlm::exif
