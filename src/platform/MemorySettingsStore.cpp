/*
 * Keeps every value as text in a map keyed by (section, name), so integers are written as decimal
 * strings and parsed back on read. has lets tests ask whether a key was ever written.
 */
#include "SettingsStore.h"

#include <cstdlib>

namespace vlm {

int MemorySettingsStore::readInt(const std::string& section, const std::string& name, int fallback) {
  auto it = values_.find({section, name});
  if (it == values_.end()) return fallback;
  char* end = nullptr;
  // Reads a leading number and ignores what follows: "12px" reads as 12, while "px" has no digits
  // and gives the fallback.
  long value = std::strtol(it->second.c_str(), &end, 10);
  return end == it->second.c_str() ? fallback : static_cast<int>(value);
}

void MemorySettingsStore::writeInt(const std::string& section, const std::string& name, int value) {
  values_[{section, name}] = std::to_string(value);
}

std::string MemorySettingsStore::readString(const std::string& section, const std::string& name,
                                            const std::string& fallback) {
  auto it = values_.find({section, name});
  return it == values_.end() ? fallback : it->second;
}

void MemorySettingsStore::writeString(const std::string& section, const std::string& name, const std::string& value) {
  values_[{section, name}] = value;
}

bool MemorySettingsStore::has(const std::string& section, const std::string& name) const {
  return values_.count({section, name}) != 0;
}

}  // namespace vlm
