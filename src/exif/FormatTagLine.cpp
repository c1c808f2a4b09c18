/*
 * Turns one directory entry into list lines under a key that sets their order. FormatTagLine looks
 * the tag up, drops hidden tags and checks that the value's length from valueBytes lies inside the
 * data. It then either gives the value to the tag's decoder for a single line or formats it by
 * TIFF type: ASCII through addTextPieces, undefined bytes as text or a hex dump, and every other
 * type through addNumbers. The helpers insert into the shared ExifList, stop at the first refused
 * insert and start each later line with indent().
 */
#include "FormatTagLine.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "ExifTags.h"

namespace vlm::exif {

namespace {

constexpr std::size_t kWrapAfter = 200;
constexpr std::size_t kTextPiece = 80;
constexpr std::size_t kDumpRow = 16;
// Columns within a dump row, counted from the end of the prefix. 16 bytes take 32 hex digits, 15
// dots and two brackets, 49 characters, padded to 51 for the first star. The 16 text characters
// then end at 67, so the second star sits at 68.
constexpr std::size_t kDumpFirstStar = 51, kDumpSecondStar = 68;

const std::string& indent() {
  // kPrefixWidth spaces, the width of every tagPrefix result, so continuation lines line up under
  // the first value.
  static const std::string spaces(kPrefixWidth, ' ');
  return spaces;
}

std::string printed(const char* format, auto... values) {
  char text[64];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// One value of a numeric type, as the listing shows it.
std::string numberText(const ExifData& data, std::uint16_t type, std::uint64_t at) {
  // Signed types narrow the unsigned read to the signed width, so a byte 0xFF listed as kSByte
  // prints -1. Integers and floats end with a space, rationals do not, and an unknown type gives
  // an empty string.
  switch (type) {
    case kByte: return printed("%u ", ReadNumber(data, at, 1));
    case kSByte: return printed("%d ", int(std::int8_t(ReadNumber(data, at, 1))));
    case kShort: return printed("%u ", ReadNumber(data, at, 2));
    case kSShort: return printed("%d ", int(std::int16_t(ReadNumber(data, at, 2))));
    case kLong: return printed("%u ", ReadNumber(data, at, 4));
    case kSLong: return printed("%d ", std::int32_t(ReadNumber(data, at, 4)));
    case kRational: return printed("%u/%u", ReadNumber(data, at, 4), ReadNumber(data, at + 4, 4));
    case kSRational:
      return printed("%d/%d", std::int32_t(ReadNumber(data, at, 4)), std::int32_t(ReadNumber(data, at + 4, 4)));
    case kFloat: return printed("%g ", double(std::bit_cast<float>(ReadNumber(data, at, 4))));
    case kDouble: {
      std::uint64_t first = ReadNumber(data, at, 4), second = ReadNumber(data, at + 4, 4);
      // The 8 bytes come as two 4-byte reads. In big-endian data the word at at is the high half,
      // otherwise the one at at + 4, and the joined bits are taken as the double.
      std::uint64_t bits = data.order == ByteOrder::BigEndian ? first << 32 | second : second << 32 | first;
      return printed("%g ", std::bit_cast<double>(bits));
    }
    default: return {};
  }
}

// Values are joined by ", ". A line longer than 200 characters after a separator is inserted and a
// new indented one started. The last line is inserted after the loop, so a count of 0 inserts only
// the prefix.
void addNumbers(const ExifData& data, std::uint16_t type, std::uint32_t count, std::uint32_t position,
                std::string line, std::uint32_t key, ExifList& list) {
  const int size = typeSize(type);
  for (std::uint32_t i = 0; i < count; ++i) {
    line += numberText(data, type, std::uint64_t{position} + std::uint64_t{i} * size);
    if (i + 1 == count) break;
    line += ", ";
    if (line.size() > kWrapAfter) {
      if (!list.insert(std::move(line), key)) return;
      line = indent();
    }
  }
  list.insert(std::move(line), key);
}

void addTextPieces(std::string_view text, std::string prefix, std::uint32_t key, ExifList& list) {
  // Slices of 80 characters, the first after the prefix: 170 characters make pieces of 80, 80 and
  // 10, and empty text inserts nothing.
  for (std::size_t at = 0; at < text.size(); at += kTextPiece) {
    std::string line = at == 0 ? std::move(prefix) : indent();
    line.append(text.substr(at, kTextPiece));
    if (!list.insert(std::move(line), key)) return;
  }
}

// Control bytes below 32 and bytes above 127 count as non-text; 127 itself counts as text.
bool outsideText(std::uint8_t c) { return c < 32 || c > 127; }

void addHexDump(std::span<const std::uint8_t> bytes, std::string prefix, std::uint32_t key, ExifList& list) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Rows can run to thousands for a maker note: built by hand rather than by printf.
  for (std::size_t row = 0; row < bytes.size(); row += kDumpRow) {
    // The last row may be shorter; the padding below keeps both stars in the same columns as in
    // full rows.
    auto part = bytes.subspan(row, std::min(kDumpRow, bytes.size() - row));
    std::string line = row == 0 ? std::move(prefix) : indent();
    const std::size_t start = line.size();
    line.reserve(start + kDumpSecondStar + 1);
    line += '[';
    for (std::size_t i = 0; i < part.size(); ++i) {
      if (i) line += '.';
      line += kDigits[part[i] >> 4];
      line += kDigits[part[i] & 15];
    }
    line += ']';
    line.resize(std::max(line.size(), start + kDumpFirstStar), ' ');
    line += '*';
    for (std::uint8_t c : part) line += outsideText(c) ? ' ' : char(c);
    line.resize(std::max(line.size(), start + kDumpSecondStar), ' ');
    line += '*';
    if (!list.insert(std::move(line), key)) return;
  }
}

}  // namespace

int typeSize(std::uint16_t type) {
  // Indexed by TiffType value; index 0 and values from 13 up give 0, which ListDirectory treats as
  // an unknown type.
  static constexpr int kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  return type < std::size(kSizes) ? kSizes[type] : 0;
}

std::string tagPrefix(std::uint16_t tag) {
  char text[64];
  if (const TagInfo* info = findTag(tag))
    std::snprintf(text, sizeof text, "%30s = ", info->name);
  else
    std::snprintf(text, sizeof text, "            Unknown Tag 0X%04X = ", unsigned(tag));
  return text;
}

std::uint64_t valueBytes(std::uint16_t tag, std::uint16_t type, std::uint32_t count) {
  const TagInfo* info = findTag(tag);
  // A decoded tag's length comes from its decoder, whatever the type. Otherwise it is count times
  // size in 64 bits, so a count of 0xFFFFFFFF doubles cannot overflow.
  if (info && info->decoder != Decoder::None) return decoderBytes(info->decoder, count);
  return std::uint64_t{count} * std::uint64_t(typeSize(type));
}

bool FormatTagLine(const ExifData& data, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                   std::uint32_t position, std::uint32_t base, ExifList& list) {
  const TagInfo* info = findTag(tag);
  const Decoder decoder = info ? info->decoder : Decoder::None;
  // Hidden tags add nothing but report success, so the directory goes on.
  if (decoder == Decoder::Hidden) return true;
  const std::uint64_t length = valueBytes(tag, type, count);
  if (!data.holds(position, length)) return false;

  const std::uint32_t key = base + (info ? info->key : kUnknownTagKey);
  std::string prefix = tagPrefix(tag);
  if (decoder != Decoder::None) {
    list.insert(prefix + decodeValue(decoder, data, position, count), key);
    return true;
  }
  std::vector<std::uint8_t> scratch;
  auto value = data.slice(position, std::size_t(length), scratch);
  if (type == kAscii) {
    std::string_view text(reinterpret_cast<const char*>(value.data()), value.size());
    // Text stops at its first NUL; empty or all-space text lists nothing.
    text = text.substr(0, text.find('\0'));
    if (text.find_first_not_of(' ') != std::string_view::npos) addTextPieces(text, std::move(prefix), key, list);
  } else if (type == kUndefined) {
    // A value of only spaces and NULs lists nothing. Any byte outside 32 to 127 turns the whole
    // value into a hex dump; otherwise it is listed as text.
    bool blank = true, binary = false;
    for (std::uint8_t c : value) {
      blank = blank && (c == ' ' || c == 0);
      binary = binary || outsideText(c);
    }
    if (blank) return true;
    if (binary)
      addHexDump(value, std::move(prefix), key, list);
    else
      addTextPieces(std::string_view(reinterpret_cast<const char*>(value.data()), value.size()), std::move(prefix),
                    key, list);
  } else {
    // Numbers are read from data at position rather than from the slice.
    addNumbers(data, type, count, position, std::move(prefix), key, list);
  }
  return true;
}

}  // namespace vlm::exif
