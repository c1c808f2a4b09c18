// Named library options kept in the header record.
//
// Option records (byte 1 always holds the record's own length):
//   kind 0 integer  length 30   name bytes 2-27   i16 at 28
//   kind 1 array    length 76   name bytes 2-27   24 x i16 from 28
//   kind 2 string   length 108  name bytes 2-27   zero-terminated text from 28 (80 bytes)
// A name may fill all 26 bytes of its field without a terminator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vlm {

enum class OptionKind : std::uint8_t { Integer = 0, Array = 1, String = 2 };

constexpr std::size_t kOptionNameOffset = 2;
constexpr std::size_t kOptionNameBytes = 26;
constexpr std::size_t kOptionValueOffset = 28;
constexpr std::size_t kOptionArrayLength = 24;
constexpr std::size_t kOptionStringBytes = 80;
constexpr std::size_t kOptionStringKept = 79;

constexpr std::size_t optionRecordLength(OptionKind kind) {
  switch (kind) {
    case OptionKind::Integer: return 30;
    case OptionKind::Array: return 76;
    case OptionKind::String: return 108;
  }
  return 0;
}

using OptionArray = std::array<std::int16_t, kOptionArrayLength>;

struct LibraryOption {
  OptionKind kind = OptionKind::Integer;
  std::string name;
  std::int16_t integer = 0;
  OptionArray array{};
  std::string text;
};

}  // namespace vlm
