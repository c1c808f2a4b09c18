// A column's value for a photo: the information item "$" + column id, read and formatted.
//
//   types 0, 1    text (lines separated by "\n")
//   type 2        16 bytes: u32 year, month, day, time of day + 1 (see DateTimeFormat.h)
//   type 3        zero-terminated texts back to back
//   types 4-7     pairs: field 1, zero, field 2, zero, one byte that is skipped
// A list ends where three consecutive zero bytes begin (the five trailing zeros of a text item
// guarantee them), or where the value ends.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ColumnDefinition.h"
#include "DateTimeFormat.h"
#include "DirectoryInfo.h"

namespace vlm {

std::vector<std::string> parseTextList(const std::vector<std::uint8_t>& value);
std::vector<std::pair<std::string, std::string>> parsePairList(const std::vector<std::uint8_t>& value);
// A value shorter than 16 bytes reads as if padded with zeros.
StoredDateTime parseDateTime(const std::vector<std::uint8_t>& value);

// Item values as they are stored (text lists and pairs carry the five trailing zeros of a text
// item; the skipped byte of a pair is written as zero).
std::vector<std::uint8_t> encodeTextList(const std::vector<std::string>& texts);
std::vector<std::uint8_t> encodePairList(const std::vector<std::pair<std::string, std::string>>& pairs);
std::vector<std::uint8_t> encodeDateTime(const StoredDateTime& value);

// The value formatted with the column's display format; empty when the photo has none.
std::string columnDisplayValue(const DirectoryInfo& entry, const ColumnDefinition& column);
// Date and time strings of a Date/Time column's value.
std::string columnDateString(const DirectoryInfo& entry, const ColumnDefinition& column);
std::string columnTimeString(const DirectoryInfo& entry, const ColumnDefinition& column);

}  // namespace vlm
