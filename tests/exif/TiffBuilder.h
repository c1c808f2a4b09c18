// Small TIFF structures built in memory for the listing tests: directories of entries whose
// values are laid out after each directory, with pointers between directories by index, and the
// same structure wrapped as a JPEG's Exif segment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace exiftest {

using Bytes = std::vector<std::uint8_t>;

struct Entry {
  std::uint16_t tag = 0, type = 0;
  std::uint32_t count = 0;
  Bytes value;                           // in the structure's byte order
  int pointsTo = -1;                     // value = offset of that directory
  std::optional<std::uint32_t> field;    // raw value/offset field, whatever the value says
};

struct Directory {
  std::vector<Entry> entries;
  int next = -1;                         // index of the chained directory, -1 = none (0)
  std::optional<std::uint32_t> rawNext;  // raw next-directory offset
};

class TiffBuilder {
 public:
  explicit TiffBuilder(bool bigEndian = false) : big_(bigEndian) {}

  // Value makers in this builder's byte order.
  Entry shorts(std::uint16_t tag, std::vector<std::uint16_t> values, std::uint16_t type = 3) const;
  Entry longs(std::uint16_t tag, std::vector<std::uint32_t> values, std::uint16_t type = 4) const;
  Entry rationals(std::uint16_t tag, std::vector<std::pair<std::uint32_t, std::uint32_t>> values,
                  std::uint16_t type = 5) const;
  Entry ascii(std::uint16_t tag, const std::string& text) const;  // with its closing zero
  Entry bytes(std::uint16_t tag, Bytes values, std::uint16_t type = 1) const;
  Entry pointer(std::uint16_t tag, int directory) const;

  // Directory 0 is the first of the chain.
  std::vector<Directory> directories;
  Bytes build() const;
  // The offset directory i gets in build()'s output.
  std::uint32_t offsetOf(int directory) const;

 private:
  void put(Bytes& out, std::uint64_t value, int size) const;
  bool big_;
};

// SOI, the given segments, then APP1 "Exif\0\0" + tiff, then EOI.
Bytes jpegWith(const Bytes& tiff, const std::vector<Bytes>& before = {});
// A segment: marker 255, code, big-endian length, data.
Bytes segment(std::uint8_t code, const Bytes& data);

}  // namespace exiftest
