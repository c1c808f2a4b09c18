// The layout stream against hand-made bytes: class references and their numbering, string
// lengths, field order, and every hostile-stream rule of the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "layout/stream/LayoutStream.h"

namespace {

using namespace vlm::layout;
using Bytes = std::vector<std::uint8_t>;

DrawRecord rectangle(std::uint16_t kind = kRectangle) {
  DrawRecord d;
  d.drawClass = DrawClass::Rect;
  d.kind = kind;
  d.position = d.tracking = {-100, -50, 200, 150};
  return d;
}

DrawRecord textBox(std::string text = kPlaceholderText) {
  DrawRecord d;
  d.drawClass = DrawClass::Text;
  d.kind = kTextBox;
  d.position = d.tracking = {0, 0, 300, 100};
  d.text = std::move(text);
  d.textColor = 0x0000FF;
  d.font = defaultTextFont();
  return d;
}

DrawRecord picture() {
  DrawRecord d;
  d.drawClass = DrawClass::Image;
  d.kind = kPicture;
  d.pictureShape = 2;
  d.cropMode = 1;
  d.position = d.tracking = {10, 20, 410, 320};
  d.crop = {5, 6, 60, 40};
  d.croppedWidth = 55;
  d.croppedHeight = 34;
  d.full = {0, 0, 64, 48};
  // The name is 8 bytes with one byte above 0x7F, so string lengths count bytes.
  d.photoName = "caf\xe9.jpg";
  return d;
}

DrawRecord plainObject() {
  DrawRecord d;
  d.drawClass = DrawClass::Obj;
  d.position = d.tracking = {1, 2, 3, 4};
  d.outlineOn = 0;
  d.penColor = 0x123456;
  return d;
}

// If the read fails it records the error and returns an empty list, so later size checks fail
// instead of crashing.
std::vector<DrawRecord> readOk(const Bytes& bytes) {
  std::string error;
  auto records = readLayoutStream(bytes, error);
  EXPECT_TRUE(records.has_value()) << error;
  return records.value_or(std::vector<DrawRecord>{});
}

// Reads a little-endian 16-bit value.
std::uint16_t u16At(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

TEST(LayoutStream, EveryClassRoundTripsWithItsFieldSizes) {
  struct Case {
    DrawRecord record;
    std::size_t fieldBytes;
  };
  const std::string placeholder = kPlaceholderText;
  const Case cases[] = {
      {plainObject(), 68},
      {rectangle(kOval), 78},
      {textBox(), 78 + 1 + placeholder.size() + 64},
      {picture(), 78 + 44 + 1 + 8},
  };
  for (const Case& c : cases) {
    Bytes bytes = writeLayoutStream({c.record});
    const std::string name = className(c.record.drawClass);
    // Each stream is 0xFFFF, schema 0, the name length, the class name and then the fields. The
    // picture adds 44 bytes (crop mode 4, crop 16, cropped size 8, full 16), one length byte and
    // the 8-byte name; the text box adds a length byte, the text and 64 bytes.
    ASSERT_EQ(bytes.size(), 6 + name.size() + c.fieldBytes) << name;
    EXPECT_EQ(u16At(bytes, 0), 0xFFFF);
    EXPECT_EQ(u16At(bytes, 2), 0);
    EXPECT_EQ(u16At(bytes, 4), name.size());
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 6 + long(name.size())), name);
    std::vector<DrawRecord> back = readOk(bytes);
    ASSERT_EQ(back.size(), 1u) << name;
    EXPECT_EQ(back[0], c.record) << name;
    // Rewriting what was read must reproduce the same bytes.
    EXPECT_EQ(writeLayoutStream(back), bytes) << name;
  }
}

TEST(LayoutStream, FieldsSitInTheirOrder) {
  DrawRecord d = picture();
  d.penWidthY = 7;
  d.brushColor = 0xABCDEF;
  Bytes bytes = writeLayoutStream({d});
  // Field offsets below are counted from f, past the 6-byte header and the 10-character name.
  const std::size_t f = 6 + std::strlen("CDrawImage");
  auto i32At = [&](std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, &bytes[f + at], 4);
    return v;
  };
  EXPECT_EQ(i32At(0), 10);             // position left
  EXPECT_EQ(i32At(28), 320);           // tracking bottom
  EXPECT_EQ(i32At(32), 2);             // picture shape
  EXPECT_EQ(u16At(bytes, f + 36), 1);  // outline on
  EXPECT_EQ(i32At(46), 7);             // pen width y
  EXPECT_EQ(i32At(60), 0xABCDEF);      // brush colour
  EXPECT_EQ(u16At(bytes, f + 68), kPicture);
  EXPECT_EQ(i32At(78), 1);   // crop mode
  EXPECT_EQ(i32At(82), 5);   // crop left
  EXPECT_EQ(i32At(98), 55);  // cropped width
  EXPECT_EQ(i32At(114), 64); // full right
  EXPECT_EQ(bytes[f + 122], 8);  // photo name length
}

TEST(LayoutStream, LaterOccurrencesReferToTheClassNumber) {
  // rectangle, text box, rectangle: "CDrawRect" 1, object 2, "CDrawText" 3, object 4.
  Bytes bytes = writeLayoutStream({rectangle(), textBox(), rectangle(kLine)});
  // Objects and classes share one count: "CDrawRect" 1, object 2, "CDrawText" 3, object 4. The
  // third record therefore starts with a two-byte reference, 0x01 0x80 read as 0x8001: the class
  // bit 0x8000 plus class number 1.
  std::size_t first = 6 + 9 + 78, second = 6 + 9 + 1 + std::strlen(kPlaceholderText) + 64 + 78;
  EXPECT_EQ(u16At(bytes, first), 0xFFFF);
  ASSERT_EQ(bytes.size(), first + second + 2 + 78);
  EXPECT_EQ(bytes[first + second], 0x01);
  EXPECT_EQ(bytes[first + second + 1], 0x80);
  EXPECT_EQ(readOk(bytes).size(), 3u);
  EXPECT_EQ(readOk(bytes)[2].kind, kLine);
}

TEST(LayoutStream, ClassNumbersFrom0x7FFFOnTakeTheLongReference) {
  // "CDrawRect" 1, rectangles 2..0x7FFF, "CDrawText" 0x8000: its later reference is long.
  std::vector<DrawRecord> records(0x7FFE, rectangle());
  records.push_back(textBox("a"));
  records.push_back(textBox("b"));
  records.push_back(rectangle(kOval));
  Bytes bytes = writeLayoutStream(records);
  const std::size_t textFields = 78 + 2 + 4 + 60;  // one-character text
  std::size_t last = bytes.size() - 2 - 78;
  EXPECT_EQ(u16At(bytes, last), 0x8001);
  // 6 is the two-byte 0x7FFF marker plus the four-byte reference.
  std::size_t second = last - textFields - 6;
  EXPECT_EQ(u16At(bytes, second), 0x7FFF);
  std::uint32_t ref;
  std::memcpy(&ref, &bytes[second + 2], 4);
  EXPECT_EQ(ref, 0x80000000u | 0x8000u);
  std::vector<DrawRecord> back = readOk(bytes);
  ASSERT_EQ(back.size(), records.size());
  // Indices 0 to 0x7FFD are rectangles, 0x7FFE is "a" and 0x7FFF is "b".
  EXPECT_EQ(back[0x7FFF].text, "b");
  EXPECT_EQ(back.back().kind, kOval);
}

TEST(LayoutStream, StringLengthsTakeOneThreeOrSevenBytes) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
  };
  // The length prefix follows the 6-byte header, "CDrawText" and the 78 shared field bytes.
  const std::size_t at = 6 + 9 + 78;
  for (const Case& c : cases) {
    // Below 255 a length takes one byte; from 255 to 0xFFFD it takes 0xFF and 16 bits; 0xFFFE
    // takes 0xFF, 0xFFFF and 32 bits.
    Bytes bytes = writeLayoutStream({textBox(std::string(c.length, 'x'))});
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + long(at + c.prefix.size())), c.prefix) << c.length;
    EXPECT_EQ(readOk(bytes)[0].text.size(), c.length);
  }
}

// Each hostile stream is refused with a reason, and the same stream made sound reads.
TEST(LayoutStream, HostileStreamsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
  };
  const std::size_t f = 6 + 10;  // picture fields start
  auto setI32 = [](Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(&b[at], &v, 4); };
  // Offsets follow the picture layout: crop left, top, right and bottom sit at 82, 86, 90 and 94,
  // so setting right to 5 equals left and bottom 2 falls above top 6. Full right at 114 set to 0
  // equals full left. References 0x8005 and 0x8002 name no class or name an object, and the long
  // form 1 lacks the 0x80000000 bit.
  const Case cases[] = {
      {"unknown class", [](Bytes& b) { b[6 + 2] = 'X'; }},
      {"wrong schema", [](Bytes& b) { b[2] = 1; }},
      {"over-long class name", [](Bytes& b) { b[4] = 0xF0; }},
      {"ends inside the fields", [](Bytes& b) { b.resize(b.size() - 1); }},
      {"ends inside a class reference", [](Bytes& b) { b.push_back(0x01); }},
      {"reference to an unknown class", [](Bytes& b) { b.insert(b.end(), {0x05, 0x80}); }},
      {"reference to an object", [](Bytes& b) { b.insert(b.end(), {0x02, 0x80}); }},
      {"null object reference", [](Bytes& b) { b.insert(b.end(), {0x00, 0x00}); }},
      {"long reference without the class bit", [](Bytes& b) { b.insert(b.end(), {0xFF, 0x7F, 1, 0, 0, 0}); }},
      {"kind of a text box in a picture", [&](Bytes& b) { b[f + 68] = kTextBox; }},
      {"position beyond 10^6", [&](Bytes& b) { setI32(b, f + 0, 1000001); }},
      {"tracking beyond -10^6", [&](Bytes& b) { setI32(b, f + 28, -1000001); }},
      {"cropped width 0", [&](Bytes& b) { setI32(b, f + 98, 0); }},
      {"cropped height negative", [&](Bytes& b) { setI32(b, f + 102, -4); }},
      {"crop narrower than a pixel", [&](Bytes& b) { setI32(b, f + 90, 5); }},
      {"crop upside down", [&](Bytes& b) { setI32(b, f + 94, 2); }},
      {"full size zero", [&](Bytes& b) { setI32(b, f + 114, 0); }},
      {"picture shape -1", [&](Bytes& b) { setI32(b, f + 32, -1); }},
      {"string longer than the data", [&](Bytes& b) { b[f + 122] = 200; }},
      {"seven-byte length past the data",
       [&](Bytes& b) {
         // Cuts the stream at the name length and writes 0xFF, 0xFFFF and a 32-bit length of
         // 0x7FFFFFFF with no data behind it.
         b.resize(f + 122);
         b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
       }},
  };
  const Bytes sound = writeLayoutStream({picture()});
  // The untouched stream must read, so each refusal comes from the one spoiled part.
  readOk(sound);
  for (const Case& c : cases) {
    Bytes bytes = sound;
    c.spoil(bytes);
    std::string error;
    EXPECT_FALSE(readLayoutStream(bytes, error).has_value()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(LayoutStream, KindMustFitTheClass) {
  struct Case {
    DrawRecord record;
    std::uint16_t kind;
    bool accepted;
  };
  // A rectangle class accepts rectangle and line kinds, a text box only kTextBox and a picture
  // only kPicture; 999 fits no class.
  const Case cases[] = {
      {rectangle(), kRectangle, true}, {rectangle(), kLine, true},     {rectangle(), kTextBox, false},
      {rectangle(), kPicture, false},  {textBox(), kTextBox, true},    {textBox(), kOval, false},
      {picture(), kPicture, true},     {picture(), kRectangle, false}, {rectangle(), 999, false},
  };
  for (const Case& c : cases) {
    DrawRecord d = c.record;
    d.kind = c.kind;
    Bytes bytes = writeLayoutStream({d});
    std::string error;
    EXPECT_EQ(readLayoutStream(bytes, error).has_value(), c.accepted) << className(d.drawClass) << " " << c.kind;
  }
}

TEST(LayoutStream, FontsAreBoundedAndClamped) {
  DrawRecord d = textBox("t");
  // The writer stores these values as given; only the reader clamps the height to kFontSizeLimit
  // and the weight to 0.
  d.font.height = 2000000000;
  d.font.weight = -5;
  Bytes bytes = writeLayoutStream({d});
  std::vector<DrawRecord> back = readOk(bytes);
  EXPECT_EQ(back[0].font.height, kFontSizeLimit);
  EXPECT_EQ(back[0].font.weight, 0);
  EXPECT_EQ(back[0].font.faceName, "Arial");

  // A face name filling all 32 bytes has no terminator: refused.
  std::size_t face = bytes.size() - 32;
  std::memset(&bytes[face], 'A', 32);
  std::string error;
  EXPECT_FALSE(readLayoutStream(bytes, error).has_value());
  // A zero at the last byte makes a 31-character name readable.
  bytes[face + 31] = 0;
  EXPECT_EQ(readOk(bytes)[0].font.faceName, std::string(31, 'A'));
}

TEST(LayoutStream, EmptyStreamHoldsNoObjects) {
  EXPECT_TRUE(writeLayoutStream({}).empty());
  std::string error;
  // Unlike an empty stored layout, which fetches as Unreadable, an empty stream read here succeeds
  // with no records.
  auto records = readLayoutStream({}, error);
  ASSERT_TRUE(records.has_value());
  EXPECT_TRUE(records->empty());
}

}  // namespace
