// The layout stream: one record per object in drawing order, each a class reference and the
// object's fields, little-endian, with no count before and nothing after.
//
// The stream comes from a library file, so the reader trusts none of it: every length is checked
// against the bytes left, class references must name a class read earlier, the kind must fit the
// class, coordinates stay within kCoordinateLimit, a picture's sizes are positive and its crop is
// at least 1 x 1, a face name ends within its 32 bytes. Font sizes are clamped rather than
// refused, so that an odd but harmless font does not lose the layout.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "layout/stream/LayoutRecord.h"

namespace vlm::layout {

inline constexpr std::int32_t kCoordinateLimit = 1000000;
inline constexpr std::int32_t kFontSizeLimit = 16384;  // tenths of a point
// Objects beyond this many make the stream unreadable (a page never holds that many).
inline constexpr std::size_t kMaxRecords = 100000;

std::vector<std::uint8_t> writeLayoutStream(const std::vector<DrawRecord>& records);

// The records, or nothing with the reason in error (for tools and logs; the user sees the
// layout code's own message).
std::optional<std::vector<DrawRecord>> readLayoutStream(std::span<const std::uint8_t> bytes, std::string& error);

// The reader's checks on one record, also used for records built elsewhere (JSON); empty when
// the record is sound.
std::string recordFault(const DrawRecord& record);

}  // namespace vlm::layout
