// The header record as a byte stream: the column definitions and library options carried by
// block 0 and its continuation chain.
//
//   0    4    "VLM" + zero (block magic)        12  i16  total length T (0 is read as 8192)
//   4    u32  next system block of the chain    14  90   zero
//   8    u16  offset of the first column (104; 0 in the older layout B)
//   10   u16  offset of the u32 option count (0 in layout B)
//   104  ...  layout A: column records back to back, u16 0 and two zero bytes, the u32 option
//             count at the offset given at 10, then the option records back to back.
//             layout B: u32 option count at 104, option records from 108, then the column
//             records ending with a u16 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ColumnDefinition.h"
#include "LibraryOption.h"

namespace vlm {

constexpr std::size_t kHeaderColumnOffset = 8;
constexpr std::size_t kHeaderOptionCountOffset = 10;
constexpr std::size_t kHeaderTotalLength = 12;
constexpr std::size_t kHeaderBody = 104;
constexpr std::size_t kLayoutBOptionRecords = 108;
constexpr std::size_t kDefaultHeaderLength = 8192;
constexpr std::size_t kMaxHeaderLength = 32767;  // the total is a signed 16-bit field

struct HeaderRecordContents {
  std::vector<ColumnDefinition> columns;
  std::vector<LibraryOption> options;
};

// Reads the columns and options of a gathered record (all T bytes of it). The two offsets are
// the u16 fields at 8 and 10 of block 0. On failure returns false and names the message.
bool decodeHeaderRecord(const std::vector<std::uint8_t>& record, std::uint16_t columnOffset,
                        std::uint16_t optionCountOffset, HeaderRecordContents& contents, const char*& error);

// The record in layout A, link field zero. The caller has validated columns and options and
// refused any column text that does not fit its field with its terminating zero.
std::vector<std::uint8_t> encodeHeaderRecord(const std::vector<ColumnDefinition>& columns,
                                             const std::vector<LibraryOption>& options);

// Text of a zero-terminated field: at most max bytes, up to the first zero.
std::string fieldText(const std::uint8_t* field, std::size_t max);

}  // namespace vlm
