// A TIFF structure in memory (offsets count from the first byte of its header) with its byte
// order, and the bounded number reader every part of the walk goes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vlm::exif {

enum class ByteOrder { LittleEndian, BigEndian };  // "II", "MM"

struct ExifData {
  ByteOrder order = ByteOrder::LittleEndian;
  std::span<const std::uint8_t> bytes;
  // Zero bytes that follow the bytes: a JPEG's Exif data is read into a buffer of the whole
  // segment length, 8 bytes more than the data, and those read as zero. Kept virtual so that
  // the segment is walked where it lies, without a copy.
  std::size_t zeroTail = 0;

  std::size_t size() const { return bytes.size() + zeroTail; }
  // Whether count bytes from position lie inside the data (64-bit sums: no wrap-around).
  bool holds(std::uint64_t position, std::uint64_t count) const {
    return position <= size() && count <= size() - position;
  }
  // The count bytes from position (which holds() must allow); copied into scratch only when they
  // reach into the zero tail.
  std::span<const std::uint8_t> slice(std::uint64_t position, std::size_t count, std::vector<std::uint8_t>& scratch) const;
};

// The unsigned number of `count` (1 to 4) bytes at position, most significant first for "MM"
// data. Bytes outside the data read as 0; callers check with holds() where that matters.
std::uint32_t ReadNumber(const ExifData& data, std::uint64_t position, int count);

}  // namespace vlm::exif
