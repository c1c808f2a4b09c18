// The information record of an entry as a byte stream:
//   u16 total length (including these two bytes), then items back to back until the total:
//   u16 name length (with its zero), name bytes and zero, u16 value length, value bytes.
// The head slot carries the first 89 bytes, each continuation slot the next 128.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "DirectoryInfo.h"

namespace vlm {

constexpr std::size_t kMaxRecordLength = 0xFFFF;

// 2 + sum of (5 + name length + value length).
std::size_t informationRecordLength(const std::vector<InfoItem>& items);

// Continuation slots a record of this total needs beside its head.
int continuationSlotsNeeded(std::size_t total);

// The record's bytes; the caller has checked the total fits in 16 bits.
std::vector<std::uint8_t> encodeInformationRecord(const std::vector<InfoItem>& items);

// Items of a gathered record (its first two bytes are the total). A total below 2 is an empty
// record; an item that runs past the total makes the record malformed (nullopt).
std::optional<std::vector<InfoItem>> parseInformationRecord(const std::uint8_t* bytes, std::size_t total);

}  // namespace vlm
