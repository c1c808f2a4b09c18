/*
 * Converts the header record between its bytes and lists of column definitions and library
 * options. Decoding chooses the layout from the column offset: zero means layout B, where the
 * option records come first and must be stepped over to find the columns. Otherwise both offsets
 * are used as given. Each column record is copied into a zeroed spare-byte buffer, its text fields
 * are length-checked and it is then converted. Encoding always writes layout A into a zero-filled
 * buffer sized up front, which supplies every terminator and the column-list end marker.
 */
#include "HeaderRecordCodec.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#include "BlockFormat.h"
#include "Messages.h"

namespace vlm {

namespace {

// Offsets inside a column record.
constexpr std::size_t kColumnWidth = 2;
constexpr std::size_t kColumnName = 4;
constexpr std::size_t kColumnId = 20;
constexpr std::size_t kColumnType = 21;
constexpr std::size_t kColumnFlag = 22;
constexpr std::size_t kColumnDisplayFormat = 23;
constexpr std::size_t kColumnInputFormat = 73;
constexpr std::size_t kColumnFieldName = 123;
constexpr std::size_t kColumnFieldName2 = 139;
constexpr std::size_t kNameBytes = 16;
constexpr std::size_t kFormatBytes = 50;

// A column record copied into a zeroed buffer with one spare zero byte, so that a field may be
// measured one byte past its own size (the load refuses a field whose text runs past it).
using ColumnBytes = std::array<std::uint8_t, kColumnRecordLength + 1>;

// A field passes when a zero lies within its own bytes or in the first byte after it. A 16-byte
// name with no zero passes only if byte 20 (the id) is zero; otherwise strnlen reaches 17 and the
// record is refused. The limit is capped at the buffer's end, so the last field is measured
// against the spare zero.
bool fieldTooLong(const ColumnBytes& bytes, std::size_t offset, std::size_t size) {
  std::size_t limit = std::min(size + 1, bytes.size() - offset);
  return ::strnlen(reinterpret_cast<const char*>(bytes.data() + offset), limit) > size;
}

// Each text stops at its first zero or at its field size, whichever comes first; the width's u16
// bits are read back as signed.
ColumnDefinition columnFrom(const ColumnBytes& bytes) {
  ColumnDefinition column;
  column.width = static_cast<std::int16_t>(readU16(&bytes[kColumnWidth]));
  column.name = fieldText(&bytes[kColumnName], kNameBytes);
  column.id = bytes[kColumnId];
  column.type = bytes[kColumnType];
  column.flag = bytes[kColumnFlag];
  column.displayFormat = fieldText(&bytes[kColumnDisplayFormat], kFormatBytes);
  column.inputFormat = fieldText(&bytes[kColumnInputFormat], kFormatBytes);
  column.fieldName = fieldText(&bytes[kColumnFieldName], kNameBytes);
  column.fieldName2 = fieldText(&bytes[kColumnFieldName2], kNameBytes);
  return column;
}

// Layout B keeps the option records before the columns: step over them by their own lengths.
bool skipOptionRecords(const std::vector<std::uint8_t>& record, std::size_t& cursor) {
  // The option count at 104 and the first record at 108 must both lie inside the record.
  if (record.size() < kLayoutBOptionRecords) return false;
  std::uint32_t count = readU32(&record[kHeaderBody]);
  cursor = kLayoutBOptionRecords;
  for (std::uint32_t i = 0; i < count; ++i) {
    // cursor never passes record.size(), because each step adds at most the bytes left, so these
    // subtractions cannot wrap.
    if (record.size() - cursor < 2) return false;
    std::size_t length = record[cursor + 1];
    // A zero length would leave the cursor in place on every pass, so it is refused; a huge count
    // therefore fails once the bytes run out.
    if (length == 0 || record.size() - cursor < length) return false;
    cursor += length;
  }
  return true;
}

bool readColumns(const std::vector<std::uint8_t>& record, std::size_t cursor,
                 std::vector<ColumnDefinition>& columns) {
  for (;;) {
    // The cursor can come straight from the header's offset field, so it is compared before the
    // subtraction to avoid an unsigned wrap.
    if (cursor > record.size() || record.size() - cursor < 2) return false;
    std::size_t length = readU16(&record[cursor]);
    // A u16 length of 0 ends the column list successfully.
    if (length == 0) return true;
    if (record.size() - cursor < length) return false;
    ColumnBytes bytes{};
    // The length counts its own two bytes. A longer record decodes only its first
    // kColumnRecordLength bytes and skips the rest; a shorter one leaves the missing fields zero.
    std::copy_n(record.begin() + static_cast<std::ptrdiff_t>(cursor), std::min(length, kColumnRecordLength),
                bytes.begin());
    if (fieldTooLong(bytes, kColumnName, kNameBytes) || fieldTooLong(bytes, kColumnDisplayFormat, kFormatBytes) ||
        fieldTooLong(bytes, kColumnInputFormat, kFormatBytes) || fieldTooLong(bytes, kColumnFieldName, kNameBytes) ||
        fieldTooLong(bytes, kColumnFieldName2, kNameBytes))
      return false;
    columns.push_back(columnFrom(bytes));
    cursor += length;
  }
}

// In layout A, at is the header's option-count offset; in layout B it is 104.
bool readOptions(const std::vector<std::uint8_t>& record, std::size_t at, std::vector<LibraryOption>& options) {
  if (at > record.size() || record.size() - at < 4) return false;
  std::uint32_t count = readU32(&record[at]);
  std::size_t cursor = at + 4;
  // Every record takes at least 30 bytes of the record, so the count cannot run the loop long.
  for (std::uint32_t i = 0; i < count; ++i) {
    if (record.size() - cursor < 2) return false;
    std::uint8_t kind = record[cursor];
    std::size_t length = record[cursor + 1];
    // Kinds above String are refused before the cast, so option.kind only ever holds one of the
    // three enumerators.
    if (kind > static_cast<std::uint8_t>(OptionKind::String)) return false;
    LibraryOption option;
    option.kind = static_cast<OptionKind>(kind);
    // Each kind has one fixed length (30, 76 or 108), and the record's byte 1 must match it
    // exactly.
    if (length != optionRecordLength(option.kind) || record.size() - cursor < length) return false;
    const std::uint8_t* r = &record[cursor];
    // Names are read over all 26 bytes, since a name may fill its field without a zero.
    option.name = fieldText(r + kOptionNameOffset, kOptionNameBytes);
    switch (option.kind) {
      case OptionKind::Integer:
        option.integer = static_cast<std::int16_t>(readU16(r + kOptionValueOffset));
        break;
      case OptionKind::Array:
        for (std::size_t k = 0; k < kOptionArrayLength; ++k)
          option.array[k] = static_cast<std::int16_t>(readU16(r + kOptionValueOffset + 2 * k));
        break;
      case OptionKind::String:
        option.text = fieldText(r + kOptionValueOffset, kOptionStringBytes);
        break;
    }
    options.push_back(std::move(option));
    cursor += length;
  }
  return true;
}

// An option field: an option name may fill its 26 bytes without a terminator.
void putField(std::uint8_t* field, const std::string& text, std::size_t size) {
  assert(text.size() <= size && "option texts are checked before the record is built");
  std::memcpy(field, text.data(), std::min(text.size(), size));
}

// A zero-terminated field: the text and at least one zero. The caller has refused longer texts;
// cutting one here would change a value without a word.
void putTerminatedField(std::uint8_t* field, const std::string& text, std::size_t size) {
  // At most size - 1 bytes are copied, so the last byte of the field keeps the buffer's zero.
  assert(text.size() < size && "column texts are checked before the record is built");
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

void putColumn(std::uint8_t* r, const ColumnDefinition& column) {
  // Every encoded column carries the same fixed length, which is the step readColumns takes.
  writeU16(r, static_cast<std::uint16_t>(kColumnRecordLength));
  writeU16(r + kColumnWidth, static_cast<std::uint16_t>(column.width));
  putTerminatedField(r + kColumnName, column.name, kNameBytes);
  r[kColumnId] = column.id;
  r[kColumnType] = column.type;
  r[kColumnFlag] = column.flag;
  putTerminatedField(r + kColumnDisplayFormat, column.displayFormat, kFormatBytes);
  putTerminatedField(r + kColumnInputFormat, column.inputFormat, kFormatBytes);
  putTerminatedField(r + kColumnFieldName, column.fieldName, kNameBytes);
  putTerminatedField(r + kColumnFieldName2, column.fieldName2, kNameBytes);
}

void putOption(std::uint8_t* r, const LibraryOption& option) {
  r[0] = static_cast<std::uint8_t>(option.kind);
  // Byte 1 comes from optionRecordLength, so the decoder's exact-length check accepts the record.
  r[1] = static_cast<std::uint8_t>(optionRecordLength(option.kind));
  putField(r + kOptionNameOffset, option.name, kOptionNameBytes);
  switch (option.kind) {
    case OptionKind::Integer:
      writeU16(r + kOptionValueOffset, static_cast<std::uint16_t>(option.integer));
      break;
    case OptionKind::Array:
      for (std::size_t k = 0; k < kOptionArrayLength; ++k)
        writeU16(r + kOptionValueOffset + 2 * k, static_cast<std::uint16_t>(option.array[k]));
      break;
    case OptionKind::String:
      putField(r + kOptionValueOffset, option.text, kOptionStringKept);
      break;
  }
}

}  // namespace

// strnlen keeps the read within max bytes, so a field that fills its size without a zero yields
// all max bytes.
std::string fieldText(const std::uint8_t* field, std::size_t max) {
  return std::string(reinterpret_cast<const char*>(field), ::strnlen(reinterpret_cast<const char*>(field), max));
}

bool decodeHeaderRecord(const std::vector<std::uint8_t>& record, std::uint16_t columnOffset,
                        std::uint16_t optionCountOffset, HeaderRecordContents& contents, const char*& error) {
  // The contents are reset first; on failure they may hold the columns read before the failure.
  contents = HeaderRecordContents{};
  std::size_t columnsAt = columnOffset;
  std::size_t optionsAt = optionCountOffset;
  // In layout B, skipOptionRecords sets columnsAt to the byte after the last option record, and
  // the options are then read again from 104.
  if (columnOffset == 0) {
    optionsAt = kHeaderBody;
    if (!skipOptionRecords(record, columnsAt)) {
      error = msg::kInvalidOptions;
      return false;
    }
  }
  if (!readColumns(record, columnsAt, contents.columns)) {
    error = msg::kInvalidColumnInformation;
    return false;
  }
  // Options are read only after every column has passed.
  if (!readOptions(record, optionsAt, contents.options)) {
    error = msg::kInvalidOptions;
    return false;
  }
  return true;
}

std::vector<std::uint8_t> encodeHeaderRecord(const std::vector<ColumnDefinition>& columns,
                                             const std::vector<LibraryOption>& options) {
  // The 4 bytes cover the u16 zero terminator and two zero bytes. With no columns the count sits
  // at 108, and one integer option makes the total 112 + 30 = 142.
  std::size_t optionCountAt = kHeaderBody + kColumnRecordLength * columns.size() + 4;
  std::size_t total = optionCountAt + 4;
  for (const LibraryOption& option : options) total += optionRecordLength(option.kind);
  // The zero fill provides the link field, all padding and the column-list terminator.
  std::vector<std::uint8_t> record(total, 0);
  std::memcpy(record.data(), kSystemMagic, 4);
  // A nonzero column offset of 104 is what tells the decoder this is layout A.
  writeU16(&record[kHeaderColumnOffset], static_cast<std::uint16_t>(kHeaderBody));
  writeU16(&record[kHeaderOptionCountOffset], static_cast<std::uint16_t>(optionCountAt));
  writeU16(&record[kHeaderTotalLength], static_cast<std::uint16_t>(total));
  std::size_t at = kHeaderBody;
  for (const ColumnDefinition& column : columns) {
    putColumn(&record[at], column);
    at += kColumnRecordLength;
  }
  // at now holds the u16 0 terminator and two zero bytes.
  writeU32(&record[optionCountAt], static_cast<std::uint32_t>(options.size()));
  at = optionCountAt + 4;
  for (const LibraryOption& option : options) {
    putOption(&record[at], option);
    at += optionRecordLength(option.kind);
  }
  return record;
}

}  // namespace vlm
