/*
 * Serializes drawing records into a tagged little-endian stream and parses it back. Writer appends
 * bytes; Reader consumes a span, and each of its reads fails rather than running past the end. A
 * class is written by name at its first record and by number afterwards; both sides number class
 * definitions and object records with one counter starting at 1, so the numbers agree. Each record
 * read is checked by recordFault before it is kept.
 */
#include "layout/stream/LayoutStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace vlm::layout {

namespace {

// 0xFFFF introduces a class name, the high bit of a 16-bit tag marks a short class number, and
// 0x7FFF announces a 32-bit reference whose top bit marks a class.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
constexpr std::uint16_t kSchema = 0;
constexpr std::size_t kMaxClassName = 64;

class Writer {
 public:
  void u8(std::uint8_t v) { out.push_back(v); }
  void u16(std::uint16_t v) {
    u8(std::uint8_t(v));
    u8(std::uint8_t(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(std::uint16_t(v));
    u16(std::uint16_t(v >> 16));
  }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void rect(const PageRect& r) {
    i32(r.left);
    i32(r.top);
    i32(r.right);
    i32(r.bottom);
  }
  // Lengths under 255 take one byte; up to 0xFFFD, 0xFF then 16 bits; longer, 0xFF, 0xFFFF and 32
  // bits. A 300-byte text is written as FF 2C 01 followed by the bytes.
  void string(const std::string& s) {
    if (s.size() < 0xFF) {
      u8(std::uint8_t(s.size()));
    } else if (s.size() <= 0xFFFD) {
      u8(0xFF);
      u16(std::uint16_t(s.size()));
    } else {
      u8(0xFF);
      u16(0xFFFF);
      u32(std::uint32_t(s.size()));
    }
    out.insert(out.end(), s.begin(), s.end());
  }
  std::vector<std::uint8_t> out;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool atEnd() const { return at_ == bytes_.size(); }
  std::size_t left() const { return bytes_.size() - at_; }
  bool u8(std::uint8_t& v) {
    if (left() < 1) return false;
    v = bytes_[at_++];
    return true;
  }
  bool u16(std::uint16_t& v) {
    if (left() < 2) return false;
    v = std::uint16_t(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  bool u32(std::uint32_t& v) {
    std::uint16_t lo = 0, hi = 0;
    // left() is checked first so that a tail of two or three bytes does not consume the low half
    // before failing.
    if (left() < 4 || !u16(lo) || !u16(hi)) return false;
    v = std::uint32_t(lo) | std::uint32_t(hi) << 16;
    return true;
  }
  bool i32(std::int32_t& v) {
    std::uint32_t u = 0;
    if (!u32(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool rect(PageRect& r) { return i32(r.left) && i32(r.top) && i32(r.right) && i32(r.bottom); }
  bool bytes(std::size_t count, std::string& s) {
    if (left() < count) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), count);
    at_ += count;
    return true;
  }
  bool string(std::string& s) {
    std::uint8_t b = 0;
    if (!u8(b)) return false;
    std::uint32_t length = b;
    // 0xFF switches to a 16-bit length and 0xFFFF there to a 32-bit one, mirroring Writer::string.
    if (b == 0xFF) {
      std::uint16_t w = 0;
      if (!u16(w)) return false;
      length = w;
      if (w == 0xFFFF && !u32(length)) return false;
    }
    // Checked against the bytes left before anything is allocated.
    return bytes(length, s);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

bool withinLimit(std::int32_t v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; }
bool withinLimit(const PageRect& r) {
  return withinLimit(r.left) && withinLimit(r.top) && withinLimit(r.right) && withinLimit(r.bottom);
}
// Font sizes are pulled into range rather than rejected; a height of 20000 becomes 16384.
std::int32_t clampFont(std::int32_t v) { return std::clamp(v, -kFontSizeLimit, kFontSizeLimit); }

void writeFont(Writer& w, const LogFont& f) {
  w.i32(f.height);
  w.i32(f.width);
  w.i32(f.escapement);
  w.i32(f.orientation);
  w.i32(f.weight);
  for (std::uint8_t b : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision, f.quality,
                         f.pitchAndFamily})
    w.u8(b);
  // The face is a fixed 32-byte zero-filled field holding at most 31 name bytes, so a terminating
  // zero always remains; a longer name is cut.
  std::array<std::uint8_t, kFaceNameBytes> face{};
  std::memcpy(face.data(), f.faceName.data(), std::min<std::size_t>(f.faceName.size(), kFaceNameBytes - 1));
  for (std::uint8_t b : face) w.u8(b);
}

bool readFont(Reader& r, LogFont& f, std::string& error) {
  std::string face;
  if (!(r.i32(f.height) && r.i32(f.width) && r.i32(f.escapement) && r.i32(f.orientation) && r.i32(f.weight) &&
        r.u8(f.italic) && r.u8(f.underline) && r.u8(f.strikeOut) && r.u8(f.charSet) && r.u8(f.outPrecision) &&
        r.u8(f.clipPrecision) && r.u8(f.quality) && r.u8(f.pitchAndFamily) && r.bytes(kFaceNameBytes, face)))
    return false;
  // The name ends at the first zero; a field of 32 non-zero bytes is refused.
  std::size_t end = face.find('\0');
  if (end == std::string::npos) {
    error = "face name without its terminating zero";
    return false;
  }
  f.faceName = face.substr(0, end);
  f.height = clampFont(f.height);
  f.width = clampFont(f.width);
  f.escapement = clampFont(f.escapement);
  f.orientation = clampFont(f.orientation);
  f.weight = std::clamp(f.weight, 0, 1000);
  return true;
}

// Fields in stream order: the base object's, then for every class but Obj the kind and corner
// sizes, then the text or picture fields. readFields must keep exactly this order.
void writeFields(Writer& w, const DrawRecord& d) {
  w.rect(d.position);
  w.rect(d.tracking);
  w.i32(d.pictureShape);
  w.u16(d.outlineOn);
  w.u32(d.penStyle);
  w.i32(d.penWidthX);
  w.i32(d.penWidthY);
  w.u32(d.penColor);
  w.u16(d.fillOn);
  w.u32(d.brushStyle);
  w.u32(d.brushColor);
  w.i32(d.brushHatch);
  if (d.drawClass == DrawClass::Obj) return;
  w.u16(d.kind);
  w.i32(d.cornerWidth);
  w.i32(d.cornerHeight);
  if (d.drawClass == DrawClass::Text) {
    w.string(d.text);
    w.u32(d.textColor);
    writeFont(w, d.font);
  } else if (d.drawClass == DrawClass::Image) {
    w.u32(d.cropMode);
    w.rect(d.crop);
    w.i32(d.croppedWidth);
    w.i32(d.croppedHeight);
    w.rect(d.full);
    w.string(d.photoName);
  }
}

bool readFields(Reader& r, DrawRecord& d, std::string& error) {
  if (!(r.rect(d.position) && r.rect(d.tracking) && r.i32(d.pictureShape) && r.u16(d.outlineOn) &&
        r.u32(d.penStyle) && r.i32(d.penWidthX) && r.i32(d.penWidthY) && r.u32(d.penColor) && r.u16(d.fillOn) &&
        r.u32(d.brushStyle) && r.u32(d.brushColor) && r.i32(d.brushHatch)))
    return false;
  // A base-object record stores no kind, so it is read as a rectangle.
  if (d.drawClass == DrawClass::Obj) {
    d.kind = kRectangle;
    return true;
  }
  if (!(r.u16(d.kind) && r.i32(d.cornerWidth) && r.i32(d.cornerHeight))) return false;
  if (d.drawClass == DrawClass::Text) {
    // readFont sets error only for a bad face name; other shortfalls leave it empty, and the
    // caller then reports data ending inside an object.
    return r.string(d.text) && r.u32(d.textColor) && readFont(r, d.font, error);
  }
  if (d.drawClass == DrawClass::Image) {
    return r.u32(d.cropMode) && r.rect(d.crop) && r.i32(d.croppedWidth) && r.i32(d.croppedHeight) &&
           r.rect(d.full) && r.string(d.photoName);
  }
  return true;
}

std::optional<DrawClass> classNamed(const std::string& name) {
  for (DrawClass c : {DrawClass::Obj, DrawClass::Rect, DrawClass::Text, DrawClass::Image})
    if (name == className(c)) return c;
  return std::nullopt;
}

}  // namespace

const char* className(DrawClass drawClass) {
  switch (drawClass) {
    case DrawClass::Obj: return "CDrawObj";
    case DrawClass::Rect: return "CDrawRect";
    case DrawClass::Text: return "CDrawText";
    case DrawClass::Image: return "CDrawImage";
  }
  // Reached only for a value outside the enum; it falls back to the base class name.
  return "CDrawObj";
}

LogFont defaultTextFont() {
  LogFont f;
  f.height = 140;
  f.width = 0;
  f.weight = 700;
  f.pitchAndFamily = 0x22;  // variable pitch, swiss: the stock system font's
  f.faceName = "Arial";
  return f;
}

// Returns the first rule the record breaks as a message, checking the shared geometry before the
// class-specific fields.
std::string recordFault(const DrawRecord& d) {
  if (!withinLimit(d.position) || !withinLimit(d.tracking)) return "coordinates beyond the page limit";
  // A corner size may reach twice kCoordinateLimit, the widest span between two edges that are
  // each within the limit.
  if (d.cornerWidth < 0 || d.cornerHeight < 0 || d.cornerWidth > 2 * kCoordinateLimit ||
      d.cornerHeight > 2 * kCoordinateLimit)
    return "corner size out of range";
  if (!withinLimit(d.penWidthX) || !withinLimit(d.penWidthY)) return "pen width out of range";
  switch (d.drawClass) {
    case DrawClass::Obj:
    case DrawClass::Rect:
      // Obj and Rect hold the shape kinds 0 to 3, Text only kTextBox and Image only kPicture.
      if (d.kind > kLine) return "kind does not fit the class";
      break;
    case DrawClass::Text:
      if (d.kind != kTextBox) return "kind does not fit the class";
      break;
    case DrawClass::Image:
      if (d.kind != kPicture) return "kind does not fit the class";
      break;
  }
  if (d.drawClass == DrawClass::Image) {
    if (d.pictureShape < 0 || d.pictureShape > 2) return "picture shape out of range";
    if (d.cropMode > 1) return "crop mode out of range";
    // A picture's full rectangle must start at the origin and have a positive size.
    if (d.full.left != 0 || d.full.top != 0 || d.full.right <= 0 || d.full.bottom <= 0 ||
        !withinLimit(d.full))
      return "picture size out of range";
    if (d.croppedWidth <= 0 || d.croppedHeight <= 0 || d.croppedWidth > kCoordinateLimit ||
        d.croppedHeight > kCoordinateLimit)
      return "cropped size out of range";
    // The crop must be at least one unit wide and tall: left 0, right 1 passes; left 5, right 5
    // fails.
    if (!withinLimit(d.crop) || d.crop.right - d.crop.left < 1 || d.crop.bottom - d.crop.top < 1)
      return "crop smaller than one pixel";
  } else if (d.pictureShape != 0 || (d.drawClass != DrawClass::Image && d.cropMode != 0)) {
    return "picture fields on a shape";
  }
  // A 32-byte name would be cut by writeFont, so it is refused here.
  if (d.drawClass == DrawClass::Text && d.font.faceName.size() >= std::size_t(kFaceNameBytes))
    return "face name too long";
  return {};
}

// Each class is named once, at its first record, and referred to by number afterwards; the counter
// also advances for every object record. Rect, Rect, Text gives Rect number 1, a tag of 0x8001 for
// the second Rect, and Text defined as number 4.
std::vector<std::uint8_t> writeLayoutStream(const std::vector<DrawRecord>& records) {
  Writer w;
  std::map<DrawClass, std::uint32_t> classNumbers;
  std::uint32_t next = 1;
  for (const DrawRecord& d : records) {
    auto known = classNumbers.find(d.drawClass);
    if (known == classNumbers.end()) {
      const char* name = className(d.drawClass);
      w.u16(kNewClassTag);
      w.u16(kSchema);
      w.u16(std::uint16_t(std::strlen(name)));
      for (const char* c = name; *c; ++c) w.u8(std::uint8_t(*c));
      classNumbers[d.drawClass] = next++;
    } else if (known->second < kBigTag) {
      w.u16(std::uint16_t(kClassTag | known->second));
    } else {
      w.u16(kBigTag);
      w.u32(kBigClassTag | known->second);
    }
    ++next;  // the object record's own number
    writeFields(w, d);
  }
  return std::move(w.out);
}

// Reads records until the bytes run out; any error discards everything read and names the failing
// record by its one-based position.
std::optional<std::vector<DrawRecord>> readLayoutStream(std::span<const std::uint8_t> bytes, std::string& error) {
  Reader r(bytes);
  std::vector<DrawRecord> records;
  std::map<std::uint32_t, DrawClass> classes;
  std::uint32_t next = 1;
  auto fail = [&](const std::string& why) {
    error = why + " (record " + std::to_string(records.size() + 1) + ")";
    return std::nullopt;
  };
  while (!r.atEnd()) {
    // kMaxRecords bounds the work and memory one stream can demand.
    if (records.size() >= kMaxRecords) return fail("too many objects");
    std::uint16_t tag = 0;
    if (!r.u16(tag)) return fail("data ends inside a class reference");
    DrawRecord d;
    if (tag == kNewClassTag) {
      std::uint16_t schema = 0, length = 0;
      std::string name;
      if (!r.u16(schema) || !r.u16(length)) return fail("data ends inside a class reference");
      // The length is limited before the name is read, so a corrupt count cannot claim a long
      // name.
      if (length > kMaxClassName || !r.bytes(length, name)) return fail("class name too long or cut off");
      std::optional<DrawClass> c = classNamed(name);
      if (!c) return fail("unknown class");
      if (schema != kSchema) return fail("wrong schema number");
      classes[next++] = *c;
      d.drawClass = *c;
    } else {
      std::uint32_t index = 0;
      if (tag == kBigTag) {
        std::uint32_t big = 0;
        if (!r.u32(big)) return fail("data ends inside a class reference");
        // A 32-bit reference without the class bit points at an object, which this reader does not
        // accept.
        if (!(big & kBigClassTag)) return fail("object reference where a class was expected");
        index = big & ~kBigClassTag;
      } else if (tag & kClassTag) {
        index = tag & ~kClassTag;
      } else {
        return fail("object reference where a class was expected");
      }
      auto known = classes.find(index);
      // Only numbers given to a class definition earlier in this stream resolve.
      if (known == classes.end()) return fail("reference to an unknown class");
      d.drawClass = known->second;
    }
    ++next;
    std::string fieldError;
    if (!readFields(r, d, fieldError)) return fail(fieldError.empty() ? "data ends inside an object" : fieldError);
    std::string fault = recordFault(d);
    if (!fault.empty()) return fail(fault);
    records.push_back(std::move(d));
  }
  return records;
}

}  // namespace vlm::layout
