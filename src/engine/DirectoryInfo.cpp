/*
 * Maps stored-file types 1 to 5 onto the entry's five first-block fields, looks up information
 * items by exact name, and turns a raw item value into text.
 */
#include "DirectoryInfo.h"

#include <algorithm>
#include <cassert>

namespace vlm {

std::uint32_t DirectoryInfo::fileBlock(int type) const {
  switch (type) {
    case 1: return original;
    case 2: return highResolution;
    case 3: return fullScreen;
    case 4: return thumbnail;
    case 5: return sound;
    // Any type outside 1 to 5 reads as 0, the same as no stored file.
    default: return 0;
  }
}

void DirectoryInfo::setFileBlock(int type, std::uint32_t first) {
  switch (type) {
    case 1: original = first; break;
    case 2: highResolution = first; break;
    case 3: fullScreen = first; break;
    case 4: thumbnail = first; break;
    case 5: sound = first; break;
    // With assertions disabled, an unknown type changes nothing.
    default: assert(!"stored-file types are 1 to 5"); break;
  }
}

const InfoItem* DirectoryInfo::findItem(std::string_view itemName) const {
  // Returns the first item of that name in record order.
  for (const InfoItem& item : items)
    if (item.name == itemName) return &item;
  return nullptr;
}

std::string valueText(const std::vector<std::uint8_t>& value) {
  // A value without a zero byte is taken whole, and an empty value gives an empty string.
  auto end = std::find(value.begin(), value.end(), std::uint8_t{0});
  return std::string(value.begin(), end);
}

}  // namespace vlm
