#include "InformationRecord.h"

#include "BlockFormat.h"

namespace vlm {

std::size_t informationRecordLength(const std::vector<InfoItem>& items) {
  std::size_t total = 2;
  for (const InfoItem& item : items) total += 5 + item.name.size() + item.value.size();
  return total;
}

int continuationSlotsNeeded(std::size_t total) {
  if (total <= kHeadRecordBytes) return 0;
  return static_cast<int>((total + (kContinuationRecordBytes - kHeadRecordBytes - 1)) /
                          kContinuationRecordBytes);
}

std::vector<std::uint8_t> encodeInformationRecord(const std::vector<InfoItem>& items) {
  std::vector<std::uint8_t> out(informationRecordLength(items));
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

std::optional<std::vector<InfoItem>> parseInformationRecord(const std::uint8_t* bytes, std::size_t total) {
  std::vector<InfoItem> items;
  std::size_t at = 2;
  while (at < total) {
    if (total - at < 2) return std::nullopt;
    std::size_t nameLength = readU16(bytes + at);
    at += 2;
    if (total - at < nameLength + 2) return std::nullopt;
    const auto* name = bytes + at;
    std::size_t textLength = 0;
    while (textLength < nameLength && name[textLength] != 0) ++textLength;
    at += nameLength;
    std::size_t valueLength = readU16(bytes + at);
    at += 2;
    if (total - at < valueLength) return std::nullopt;
    InfoItem item;
    item.name.assign(reinterpret_cast<const char*>(name), textLength);
    item.value.assign(bytes + at, bytes + at + valueLength);
    at += valueLength;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace vlm
