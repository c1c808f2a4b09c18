// Fixtures for the header-record tests: column definitions, an in-memory settings mirror, photos
// with column values, and raw header-record bytes for hand-made layouts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/ColumnDefinition.h"
#include "engine/DateTimeFormat.h"
#include "engine/LibraryStore.h"
#include "engine/SettingsMirror.h"

namespace vlmtest {

inline constexpr const char* kDateTimeTemplate = "%m%cm/%d%cd/%Y%s\"%n\"%h%ct:%M%ct:%S %p";
inline constexpr const char* kPairDisplay = "%1%c12\" \"%2%s\", \"";
inline constexpr const char* kPairInput = "%2%c12\",\"%c1\" \"%1";

vlm::ColumnDefinition column(const std::string& name, char id, std::uint8_t type, const std::string& display,
                             const std::string& input = "%1", const std::string& field = "Field",
                             const std::string& field2 = "");

class MemoryMirror final : public vlm::SettingsMirror {
 public:
  void mirrorInteger(const std::string& name, int value) override { integers[name] = value; }
  void mirrorString(const std::string& name, const std::string& value) override { strings[name] = value; }
  std::map<std::string, int> integers;
  std::map<std::string, std::string> strings;
};

// Seconds since midnight + 1, as a Date/Time value keeps its time.
inline std::uint32_t timeOfDay(std::uint32_t h, std::uint32_t m, std::uint32_t s) { return h * 3600 + m * 60 + s + 1; }

// Column values of one photo, stored through the engine's own write path.
struct PhotoValues {
  std::string name{};
  std::vector<std::pair<char, std::string>> texts{};
  std::vector<std::pair<char, vlm::StoredDateTime>> dates{};
  std::vector<std::pair<char, std::vector<std::string>>> lists{};
  std::vector<std::pair<char, std::vector<std::pair<std::string, std::string>>>> pairs{};
};
vlm::DirectoryInfo* addPhoto(vlm::LibraryStore& store, const PhotoValues& values);

// Raw pieces of a header record.
std::vector<std::uint8_t> columnRecord(const vlm::ColumnDefinition& column);
std::vector<std::uint8_t> integerOptionRecord(const std::string& name, std::int16_t value);
std::vector<std::uint8_t> stringOptionRecord(const std::string& name, const std::string& text);
// Block 0 of a layout-B record: option count and records from 104, then the columns and a u16 0.
std::vector<std::uint8_t> layoutBRecord(const std::vector<std::vector<std::uint8_t>>& options,
                                        const std::vector<std::vector<std::uint8_t>>& columns);
// Writes record bytes over block 0 of the file (the rest of block 0 is zeroed).
void putBlockZero(const std::string& path, const std::vector<std::uint8_t>& record);

}  // namespace vlmtest
