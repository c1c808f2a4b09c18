/*
 * ExifWalk lists directories under limits shared by every call on one walk: a set of listed
 * offsets, a directory count and a byte budget. ListDirectory reads each entry, charges 12 bytes
 * plus its value length to the budget and lets FormatTagLine add the lines. It walks the Exif
 * sub-directories, then the interoperability ones, only after the loop.
 */
#include "ListDirectory.h"

#include <vector>

#include "ExifTags.h"
#include "FormatTagLine.h"

namespace vlm::exif {

namespace {
constexpr std::uint64_t kEntrySize = 12;
}

bool ExifWalk::canList(std::uint32_t offset) const {
  return data_.holds(offset, 2) && !listed_.contains(offset) && directories_ < kMaxDirectories && budget_ > 0 &&
         !list_.full();
}

// Running out zeroes the budget, so canList refuses every later directory.
bool ExifWalk::spend(std::uint64_t bytes) {
  if (bytes > budget_) {
    budget_ = 0;
    return false;
  }
  budget_ -= bytes;
  return true;
}

std::uint32_t ExifWalk::nextDirectory(std::uint32_t offset) const {
  if (!data_.holds(offset, 2)) return 0;
  std::uint64_t at = std::uint64_t{offset} + 2 + kEntrySize * ReadNumber(data_, offset, 2);
  return data_.holds(at, 4) ? ReadNumber(data_, at, 4) : 0;
}

void ExifWalk::ListDirectory(std::uint32_t offset, std::uint32_t base) {
  if (!canList(offset)) return;
  // Marked before the entries are read, so a sub-directory pointing back here is refused.
  listed_.insert(offset);
  ++directories_;

  std::vector<std::uint32_t> exifDirectories, interoperabilityDirectories;
  const std::uint32_t entries = ReadNumber(data_, offset, 2);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint64_t entry = std::uint64_t{offset} + 2 + kEntrySize * i;
    if (!data_.holds(entry, kEntrySize)) return;
    const auto tag = std::uint16_t(ReadNumber(data_, entry, 2));
    const auto type = std::uint16_t(ReadNumber(data_, entry + 2, 2));
    const std::uint32_t count = ReadNumber(data_, entry + 4, 4);
    const int size = typeSize(type);
    if (size == 0) return;
    const std::uint32_t field = ReadNumber(data_, entry + 8, 4);
    // A value of up to 4 bytes, such as two SHORTs, sits in the entry's own field at entry + 8; a
    // longer one is at the offset the field holds.
    const bool inEntry = std::uint64_t{count} * std::uint64_t(size) <= 4;
    const std::uint32_t position = inEntry ? std::uint32_t(entry + 8) : field;
    if (!spend(kEntrySize + valueBytes(tag, type, count))) return;
    if (!FormatTagLine(data_, tag, type, count, position, base, list_)) return;
    if (list_.full()) return;
    if (tag == kExifOffsetTag) exifDirectories.push_back(field);
    if (tag == kInteroperabilityOffsetTag) interoperabilityDirectories.push_back(field);
  }
  for (std::uint32_t sub : exifDirectories) ListDirectory(sub, base);
  for (std::uint32_t sub : interoperabilityDirectories) ListDirectory(sub, base);
}

}  // namespace vlm::exif
