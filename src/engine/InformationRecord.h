// The information record of an entry as a byte stream:
//   u16 total length (including these two bytes), then items back to back until the total:
//   u16 name length (with its zero), name bytes and zero, u16 value length, value bytes.
// The head slot carries the first 89 bytes, each continuation slot the next 128.
#pragma once

#include <cstddef>
#include <cstdint>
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
// record. Returns false when an item runs past the total; items then holds the items before it
// (a reader that loses least keeps the photo's name and the values written first), except any
// zero padding read as items: no writer produces an item of name length 0 (the length counts
// the name's zero), so the items of a malformed record end before the first such one.
bool parseInformationRecord(const std::uint8_t* bytes, std::size_t total, std::vector<InfoItem>& items);

// The items of a record whose slot chain ended after `gathered` of its bytes: those lying wholly
// within them, up to the zero padding of the last slot read.
std::vector<InfoItem> salvageInformationRecord(const std::uint8_t* bytes, std::size_t gathered);

}  // namespace vlm
