/*
 * Sizes, encodes and reads back an entry's information record. The encoder and readItems share one
 * item layout: a u16 name length that counts the name's zero, the name and its zero, a u16 value
 * length, then the value. Both parseInformationRecord and salvageInformationRecord run readItems
 * and, on a bad read, cut its items at the first one with name length 0.
 */
#include "InformationRecord.h"

#include <cassert>
#include <cstdint>

#include "BlockFormat.h"

namespace vlm {

std::size_t informationRecordLength(const std::vector<InfoItem>& items) {
  std::size_t total = 2;
  // Each item adds 5 fixed bytes: two u16 lengths and the name's zero. For example, "Title" with a
  // 3-byte value adds 13, giving a total of 15.
  for (const InfoItem& item : items) total += 5 + item.name.size() + item.value.size();
  return total;
}

int continuationSlotsNeeded(std::size_t total) {
  if (total <= kHeadRecordBytes) return 0;
  // This is the ceiling of (total - head) / continuation, written as one division. If the head
  // holds 89 bytes and a continuation 128, a total of 300 leaves 211 bytes, which gives (300 + 38)
  // / 128 = 2 slots.
  return static_cast<int>((total + (kContinuationRecordBytes - kHeadRecordBytes - 1)) /
                          kContinuationRecordBytes);
}

std::vector<std::uint8_t> encodeInformationRecord(const std::vector<InfoItem>& items) {
  std::vector<std::uint8_t> out(informationRecordLength(items));
  assert(out.size() <= kMaxRecordLength && "the caller refuses records longer than 16 bits can say");
  writeU16(out.data(), static_cast<std::uint16_t>(out.size()));
  std::size_t at = 2;
  for (const InfoItem& item : items) {
    writeU16(&out[at], static_cast<std::uint16_t>(item.name.size() + 1));
    at += 2;
    std::copy(item.name.begin(), item.name.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    at += item.name.size();
    out[at++] = 0;
    writeU16(&out[at], static_cast<std::uint16_t>(item.value.size()));
    at += 2;
    std::copy(item.value.begin(), item.value.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    at += item.value.size();
  }
  return out;
}

namespace {

// Items from offset 2 up to `length`; false at the first item that runs past it, with the items
// before it in `items`. firstUnnamed is the index of the first item of name length 0.
bool readItems(const std::uint8_t* bytes, std::size_t length, std::vector<InfoItem>& items,
               std::size_t& firstUnnamed) {
  items.clear();
  firstUnnamed = SIZE_MAX;
  std::size_t at = 2;
  // Each check subtracts from length rather than adding to at, so no read goes past length. The
  // nameLength + 2 check also covers the value-length field.
  while (at < length) {
    if (length - at < 2) return false;
    std::size_t nameLength = readU16(bytes + at);
    at += 2;
    if (length - at < nameLength + 2) return false;
    if (nameLength == 0 && firstUnnamed == SIZE_MAX) firstUnnamed = items.size();
    const auto* name = bytes + at;
    std::size_t textLength = 0;
    while (textLength < nameLength && name[textLength] != 0) ++textLength;
    at += nameLength;
    std::size_t valueLength = readU16(bytes + at);
    at += 2;
    if (length - at < valueLength) return false;
    InfoItem item;
    item.name.assign(reinterpret_cast<const char*>(name), textLength);
    item.value.assign(bytes + at, bytes + at + valueLength);
    at += valueLength;
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace

bool parseInformationRecord(const std::uint8_t* bytes, std::size_t total, std::vector<InfoItem>& items) {
  std::size_t firstUnnamed = 0;
  // On success every item is kept, including unnamed ones.
  if (readItems(bytes, total, items, firstUnnamed)) return true;
  if (items.size() > firstUnnamed) items.resize(firstUnnamed);
  return false;
}

std::vector<InfoItem> salvageInformationRecord(const std::uint8_t* bytes, std::size_t gathered) {
  std::vector<InfoItem> items;
  std::size_t firstUnnamed = 0;
  // The result is ignored because the partial list is what salvage wants in either case.
  readItems(bytes, gathered, items, firstUnnamed);
  if (items.size() > firstUnnamed) items.resize(firstUnnamed);
  return items;
}

}  // namespace vlm
