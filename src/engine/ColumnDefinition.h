// The user's information columns, as the header record defines them.
//
// Column definition record (155 bytes):
//   0   u16  record length (155)          23  50  display format, zero-terminated
//   2   i16  width in the photo list       73  50  input format, zero-terminated
//   4   16   name, zero-terminated         123 16  field name (Date/Time: the date field's)
//   20  u8   column id                     139 16  field name 2 (the time or second field's)
//   21  u8   column type                    
//   22  u8   selection flag byte (kept as read)
//
// A column's value for a photo is the information item "$" followed by the column id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vlm {

class ValueList;

enum ColumnType : std::uint8_t {
  kSingleLineText = 0,
  kMultiLineText = 1,
  kDateTime = 2,
  kSingleSelection = 3,
  kFirstTwoFieldSelection = 4,
  kLastTwoFieldSelection = 7,
};

constexpr std::size_t kColumnRecordLength = 155;

struct ColumnDefinition {
  std::int16_t width = 0;
  std::string name;
  std::uint8_t id = 0;
  std::uint8_t type = kSingleLineText;
  std::uint8_t flag = 0;
  std::string displayFormat;
  std::string inputFormat;
  std::string fieldName;
  std::string fieldName2;
  // Distinct values of a selection column, gathered in the background after open.
  std::shared_ptr<ValueList> values;

  std::string itemName() const { return std::string(1, '$') + static_cast<char>(id); }
  bool isDateTime() const { return type == kDateTime; }
  bool isSelection() const { return type >= kSingleSelection && type <= kLastTwoFieldSelection; }
  bool isTwoFieldSelection() const { return type >= kFirstTwoFieldSelection && type <= kLastTwoFieldSelection; }
};

}  // namespace vlm
