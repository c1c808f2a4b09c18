// One entry as list lines: names and keys from the tag table, the decoders, and the formatting
// by type (signedness, wraps, text pieces, hex dump), with the mended faults among the rows.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "TiffBuilder.h"
#include "exif/ExifTags.h"
#include "exif/FormatTagLine.h"

namespace {

using namespace vlm::exif;
using exiftest::Bytes;

// Right-aligns the name in 30 columns and adds " = ", giving the 33-character prefix that
// tagPrefix produces.
std::string named(const char* name, const std::string& value) {
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "%30s = ", name);
  return prefix + value;
}

// The entry's lines when its value bytes sit at position 0 of the data.
std::vector<ExifLine> format(std::uint16_t tag, std::uint16_t type, std::uint32_t count, const Bytes& value,
                             bool big = false, std::uint32_t base = 0) {
  // The value bytes are the whole data and the entry points at offset 0, so any read past
  // value.size() is refused.
  ExifData data{big ? ByteOrder::BigEndian : ByteOrder::LittleEndian, value};
  ExifList list;
  // A refused entry fails this expectation, so every row also proves the entry was accepted.
  EXPECT_TRUE(FormatTagLine(data, tag, type, count, 0, base, list));
  return list.lines();
}

std::string only(const std::vector<ExifLine>& lines) {
  EXPECT_EQ(lines.size(), 1u);
  // Returns an empty string when there are no lines, so the comparison fails instead of indexing
  // an empty vector.
  return lines.empty() ? std::string() : lines[0].text;
}

TEST(TagTable, HoldsEightySevenDistinctTags) {
  EXPECT_EQ(tagTableSize(), 87);
  std::set<int> tags;
  // Scans every 16-bit tag, so a duplicate or stray table row would make the two counts differ.
  for (int tag = 0; tag < 65536; ++tag)
    if (findTag(std::uint16_t(tag))) tags.insert(tag);
  EXPECT_EQ(tags.size(), 87u);
  ASSERT_NE(findTag(41488), nullptr);
  EXPECT_STREQ(findTag(41488)->name, "Focal Plane Resolution Units");
  EXPECT_EQ(findTag(37386)->key, 51);
}

TEST(FormatTagLine, PrefixesAreThirtyThreeCharactersAndUnknownTagsSortLast) {
  EXPECT_EQ(tagPrefix(271), "                          Make = ");
  EXPECT_EQ(tagPrefix(0xABCD), "            Unknown Tag 0XABCD = ");
  EXPECT_EQ(tagPrefix(5).size(), 33u);
  auto lines = format(0xABCD, 3, 1, {5, 0, 0, 0}, false, 2000);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "            Unknown Tag 0XABCD = 5 ");
  // An unknown tag's sort key is kUnknownTagKey plus base. That constant exceeds a million, so
  // unknown tags sort after known ones.
  EXPECT_EQ(lines[0].key, kUnknownTagKey + 2000);
  EXPECT_GT(kUnknownTagKey, 1000u * 1000u);
  // A known tag's key is base plus its table key: 3000 + 10 for Make.
  EXPECT_EQ(format(271, 2, 6, {'C', 'a', 'n', 'o', 'n', 0}, false, 3000)[0].key, 3010u);
}

struct DecodeCase {
  std::uint16_t tag, type;
  std::uint32_t count;
  Bytes value;
  bool big;
  const char* expected;
};

TEST(FormatTagLine, DecodersGiveTheirTexts) {
  const DecodeCase cases[] = {
      {274, 3, 1, {6, 0}, false, "upper right"},
      {274, 3, 1, {0, 6}, true, "upper right"},
      {274, 3, 1, {5, 0}, false, "5"},
      // Number decoders read 16 bits at the value position whatever the type: a big-endian LONG
      // orientation shows its high half.
      {274, 4, 1, {0, 0, 0, 6}, true, "0"},
      {259, 3, 1, {6, 0}, false, "TIFF/JPEG compression"},
      {262, 3, 1, {0x23, 0x80}, false, "CFA"},
      {296, 3, 1, {3, 0}, false, "centimeter"},
      {41488, 3, 1, {1, 0}, false, "no-unit"},
      {531, 3, 1, {2, 0}, false, "the datum point"},
      {37383, 3, 1, {5, 0}, false, "multi-segment"},
      {37384, 3, 1, {10, 0}, false, "flash"},
      {37385, 3, 1, {1, 0}, false, "flash was used"},
      {37385, 3, 1, {16, 0}, false, "16"},
      {34850, 3, 1, {6, 0}, false, "program action(high-speed program)"},
      {41495, 3, 1, {2, 0}, false, "one chip color area sensor"},
      {37394, 2, 2, {'T', 0}, false, "T=Top Secret"},
      {37394, 2, 2, {'x', 0}, false, "x"},
      {33434, 5, 1, {1, 0, 0, 0, 125, 0, 0, 0}, false, "1/125 of a second"},
      {33434, 5, 1, {0, 0, 0, 10, 0, 0, 0x04, 0xE2}, true, "1/125 of a second"},
      {33434, 5, 1, {2, 0, 0, 0, 1, 0, 0, 0}, false, "2.000 seconds"},
      // 0/d was "1/inf of a second".
      {33434, 5, 1, {0, 0, 0, 0, 10, 0, 0, 0}, false, "0.000 seconds"},
      {33434, 5, 1, {5, 0, 0, 0, 0, 0, 0, 0}, false, "5/0"},
      {33437, 5, 1, {28, 0, 0, 0, 10, 0, 0, 0}, false, "2.8"},
      {33437, 5, 2, {28, 0, 0, 0, 10, 0, 0, 0, 56, 0, 0, 0, 10, 0, 0, 0}, false, "2.8, 5.6"},
      // Decimal reads signed parts and shows a plain quotient, no APEX conversion.
      {37380, 10, 1, {0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0}, false, "-0.7"},
      {37377, 10, 1, {0x60, 0x5B, 0, 0, 0xE8, 3, 0, 0}, false, "23.4"},
      {33437, 5, 1, {7, 0, 0, 0, 0, 0, 0, 0}, false, "7/0"},
  };
  for (const DecodeCase& c : cases) {
    const TagInfo* info = findTag(c.tag);
    ASSERT_NE(info, nullptr);
    // The expected line is built from the table's own name, so only the decoded value text is
    // under test.
    EXPECT_EQ(only(format(c.tag, c.type, c.count, c.value, c.big)), named(info->name, c.expected))
        << "tag " << c.tag;
  }
  // Hidden tags make no line.
  for (int tag : {273, 34665, 40965}) EXPECT_TRUE(format(std::uint16_t(tag), 4, 1, {8, 0, 0, 0}).empty());
}

struct TypeCase {
  std::uint16_t type;
  std::uint32_t count;
  Bytes value;
  bool big;
  const char* expected;
};

// Every row uses tag 282, whose lines show the plain type formatting and not a decoder text.
TEST(FormatTagLine, NumbersFollowTheirTypesSignedness) {
  const TypeCase cases[] = {
      {1, 3, {8, 200, 0}, false, "8 , 200 , 0 "},
      {6, 2, {200, 5}, false, "-56 , 5 "},
      {3, 2, {0xFE, 0xFF, 1, 0}, false, "65534 , 1 "},
      // SSHORT was read unsigned.
      {8, 2, {0xFE, 0xFF, 1, 0}, false, "-2 , 1 "},
      {8, 1, {0xFF, 0xFE}, true, "-2 "},
      // LONG and RATIONAL of 2^31 and above printed negative.
      {4, 1, {0, 0, 0, 0x80}, false, "2147483648 "},
      {4, 1, {0xFF, 0xFF, 0xFF, 0xFF}, true, "4294967295 "},
      {9, 1, {0xFF, 0xFF, 0xFF, 0xFF}, false, "-1 "},
      {5, 1, {0xB2, 0xD0, 0x5E, 0x00, 0, 0, 0, 1}, true, "3000000000/1"},
      {5, 2, {72, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, "72/1, 0/0"},
      {10, 1, {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0}, false, "-1/3"},
      {11, 1, {0, 0, 0xC0, 0x3F}, false, "1.5 "},
      {12, 1, {0x3F, 0xF8, 0, 0, 0, 0, 0, 0}, true, "1.5 "},
  };
  for (const TypeCase& c : cases)
    EXPECT_EQ(only(format(282, c.type, c.count, c.value, c.big)), named("X Resolution", c.expected))
        << "type " << c.type;
}

TEST(FormatTagLine, LongNumberListsWrapAfterTwoHundredCharacters) {
  Bytes value;
  // Sixty little-endian SHORTs, 1000 to 1059, each printed as "NNNN , " (7 characters).
  for (int v = 1000; v < 1060; ++v) value.insert(value.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
  auto lines = format(301, 3, 60, value, false, 4000);
  ASSERT_EQ(lines.size(), 3u);
  // 33 + 24 × 7 = 201. After 23 values the line is 194 characters, under 200, so the 24th value
  // (1023) is added and the line then wraps.
  EXPECT_EQ(lines[0].text.size(), 201u);
  EXPECT_EQ(lines[0].text.substr(0, 45), named("Transfer Function", "1000 , 1001 "));
  EXPECT_EQ(lines[0].text.substr(194), "1023 , ");
  EXPECT_EQ(lines[1].text.substr(0, 40), std::string(33, ' ') + "1024 , ");
  EXPECT_EQ(lines[2].text.substr(lines[2].text.size() - 12), "1058 , 1059 ");
  // Every piece keeps one key: base 4000 + 440.
  for (const auto& line : lines) EXPECT_EQ(line.key, 4440u);
}

TEST(FormatTagLine, TextsAreCutIntoPiecesOfEighty) {
  // 200 characters: the first piece is two spaces and 78 a's, the second 80 a's, the third the 40
  // b's.
  std::string text = "  " + std::string(158, 'a') + std::string(40, 'b');
  Bytes value(text.begin(), text.end());
  value.push_back(0);
  value.insert(value.end(), {'z', 'z'});  // after the first zero: not shown
  auto lines = format(270, 2, std::uint32_t(value.size()), value);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, named("Image Description", "  " + std::string(78, 'a')));
  EXPECT_EQ(lines[1].text, std::string(33, ' ') + std::string(80, 'a'));
  EXPECT_EQ(lines[2].text, std::string(33, ' ') + std::string(40, 'b'));

  // Empty or all-space texts make no line; a short text sits in the entry itself.
  EXPECT_TRUE(format(305, 2, 4, {' ', ' ', ' ', 0}).empty());
  EXPECT_TRUE(format(305, 2, 1, {0}).empty());
  EXPECT_EQ(only(format(305, 2, 3, {'V', '2', 0})), named("Software", "V2"));
}

TEST(FormatTagLine, UndefinedBytesAreTextOrAHexDump) {
  EXPECT_EQ(only(format(36864, 7, 4, {'0', '2', '2', '0'})), named("Exif Version", "0220"));
  // Six bytes of spaces and zeros count as empty text, so no line is made.
  EXPECT_TRUE(format(37510, 7, 6, {' ', 0, 0, ' ', 0, 0}).empty());

  Bytes note = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 0x01, 0xC8};
  // 18 bytes give two dump rows of up to 16 bytes each.
  auto lines = format(37500, 7, std::uint32_t(note.size()), note, false, 0);
  ASSERT_EQ(lines.size(), 2u);
  // Each row shows hex bytes joined by dots in brackets, then the printable characters between
  // stars.
  EXPECT_EQ(lines[0].text, named("Maker Notes", "[41.42.43.44.45.46.47.48.49.4A.4B.4C.4D.4E.4F.50]  *ABCDEFGHIJKLMNOP*"));
  // The short second row is padded to full width. 0x01 and 0xC8 show as spaces between the stars.
  EXPECT_EQ(lines[1].text, std::string(33, ' ') + "[01.C8]" + std::string(44, ' ') + "*  " + std::string(14, ' ') + "*");
  // The key with base 0 is 500.
  EXPECT_EQ(lines[1].key, 500u);
}

TEST(FormatTagLine, ValuesReachingOutsideTheDataAreRefused) {
  ExifData data{ByteOrder::LittleEndian, {}};
  Bytes bytes(16, 'a');
  data.bytes = bytes;
  ExifList list;
  // 17 ASCII bytes from offset 0 need one byte more than the 16 held.
  EXPECT_FALSE(FormatTagLine(data, 270, 2, 17, 0, 0, list));
  // Offset 16 is already past the last byte.
  EXPECT_FALSE(FormatTagLine(data, 270, 2, 1, 16, 0, list));
  EXPECT_FALSE(FormatTagLine(data, 282, 5, 0x40000000, 0, 0, list));  // count x 8 wraps in 32 bits
  EXPECT_FALSE(FormatTagLine(data, 33437, 5, 3, 0, 0, list));        // the decoder reads 24 bytes
  // A SHORT at offset 15 needs bytes 15 and 16.
  EXPECT_FALSE(FormatTagLine(data, 274, 3, 1, 15, 0, list));
  // Refused entries add no lines.
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(FormatTagLine(data, 270, 2, 16, 0, 0, list));
  EXPECT_TRUE(FormatTagLine(data, 273, 4, 1000, 0, 0, list));  // hidden: nothing is read
  // Only the 16-byte description produced a line.
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
