// Windows metafiles: played onto a grey canvas at their natural size (the placeable header's
// box at its units per inch, shown at 96 dots per inch; without that header, the window extent
// in pixels), and written as a placeable metafile holding the picture as one stretched DIB.
// Damage and truncation give imgerr::kBadMetafile.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "ByteReader.h"
#include "Codec.h"
#include "ImageError.h"
#include "MetafilePlayer.h"

namespace vlm {

namespace {

// This is the first little-endian 32-bit value of a placeable metafile. Any other value means the
// standard header starts at offset 0.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
// The canvas is cleared to mid grey before any record is played.
constexpr Rgb kBackground{0x80, 0x80, 0x80};

// These are the record function numbers that play and the size scan act on. Any other number falls
// to the default case and draws nothing.
enum Function : std::uint16_t {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kSetPolyFillMode = 0x0106,
  kRestoreDc = 0x0127,
  kSelectObject = 0x012D,
  kDeleteObject = 0x01F0,
  kCreatePalette = 0x00F7,
  kCreatePatternBrush = 0x01F9,
  kDibCreatePatternBrush = 0x0142,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kDibBitBlt = 0x0940,
  kDibStretchBlt = 0x0B41,
  kStretchDib = 0x0F43,
};

// This is one slot of the object table, and kNone marks a free slot. Only pens and brushes carry
// state that select applies. kOther just holds a slot, so later objects get the same indexes the
// file gives them.
struct GdiObject {
  enum Kind { kNone, kPen, kBrush, kOther } kind = kNone;
  Pen pen;
  Brush brush;
};

// params is the record's body, without its 4-byte size and 2-byte function.
struct Record {
  std::uint16_t function = 0;
  ByteSpan params;
};

// Walks the records after the headers; false when a record's size runs past the end.
class RecordWalker {
 public:
  RecordWalker(ByteSpan bytes, std::size_t at) : in_(bytes, at) {}
  // nullopt at the end marker; sets failed on damage.
  std::optional<Record> next() {
    // The size counts 16-bit words, including the 3 words of the record's own header. So 5 words
    // leave (5 - 3) * 2 = 4 bytes of params. A size under 3, or one running past the bytes, sets
    // failed. Running out of bytes before an end record also fails the read, and the 64-bit
    // arithmetic keeps a huge size from wrapping.
    std::uint32_t words = in_.le32();
    std::uint16_t function = in_.le16();
    if (!in_.ok() || words < 3 || (std::uint64_t(words) - 3) * 2 > in_.remaining()) {
      failed = true;
      return std::nullopt;
    }
    Record record{function, in_.take((std::uint64_t(words) - 3) * 2)};
    // The end record stops the walk without setting failed.
    if (function == kEof) return std::nullopt;
    return record;
  }
  bool failed = false;

 private:
  ByteReader in_;
};

// Each point is a signed 16-bit x then y, 4 bytes in all. A count larger than the remaining bytes
// skips past the end, so the caller's in.ok() check rejects the record. Nothing is reserved for
// it.
Polygon readPoints(ByteReader& in, std::size_t count) {
  Polygon points;
  if (std::uint64_t(count) * 4 > in.remaining()) {
    in.skip(in.remaining() + 1);
    return points;
  }
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    double x = in.sle16(), y = in.sle16();
    points.push_back({x, y});
  }
  return points;
}

// This class plays records onto the canvas through the player and keeps the file's object table.
// The header's object count caps the table's size.
class WmfPlayback {
 public:
  WmfPlayback(RasterCanvas& canvas, std::size_t objectCount, const DecodeLimits& limits)
      : player_(canvas, limits), objectCount_(objectCount) {}

  MetafilePlayer& player() { return player_; }
  void play(const Record& record);

 private:
  // A new object takes the lowest free slot; freeSlot_ never passes a free one, so the search
  // stays short however many objects a file makes.
  void create(const GdiObject& object) {
    while (freeSlot_ < objects_.size() && objects_[freeSlot_].kind != GdiObject::kNone) ++freeSlot_;
    // The table grows one slot at a time up to the header's count, not to the count at once.
    if (freeSlot_ == objects_.size() && objects_.size() < objectCount_) objects_.emplace_back();
    // Once objectCount slots are all taken, a new object is not stored at all.
    if (freeSlot_ < objects_.size()) objects_[freeSlot_++] = object;
  }
  // An index outside the table, or a slot that holds no pen or brush, changes nothing.
  void select(std::size_t index) {
    if (index >= objects_.size()) return;
    const GdiObject& object = objects_[index];
    if (object.kind == GdiObject::kPen) player_.state().pen = object.pen;
    if (object.kind == GdiObject::kBrush) player_.state().brush = object.brush;
  }
  MetafilePlayer player_;
  std::size_t objectCount_;
  std::vector<GdiObject> objects_;
  std::size_t freeSlot_ = 0;
};

void WmfPlayback::play(const Record& record) {
  ByteReader in(record.params);
  DeviceState& state = player_.state();
  switch (record.function) {
    case kSaveDc: player_.save(); break;
    case kRestoreDc: player_.restore(in.sle16()); break;
    // The value 2 turns winding fill on; any other value turns it off.
    case kSetPolyFillMode: state.winding = in.le16() == 2; break;
    case kSetWindowOrg: {
      // WMF stores the point arguments in reverse, y before x.
      double y = in.sle16(), x = in.sle16();
      if (in.ok()) state.mapping.windowOrigin = {x, y};
      break;
    }
    case kSetWindowExt: {
      double y = in.sle16(), x = in.sle16();
      // A zero extent is ignored, so the previous extent stays.
      if (in.ok() && x != 0 && y != 0) state.mapping.windowExtent = {x, y};
      break;
    }
    case kMoveTo: {
      double y = in.sle16(), x = in.sle16();
      player_.moveTo({x, y});
      break;
    }
    case kLineTo: {
      double y = in.sle16(), x = in.sle16();
      if (in.ok()) player_.lineTo({x, y});
      break;
    }
    case kCreatePenIndirect: {
      GdiObject object;
      object.kind = GdiObject::kPen;
      std::uint16_t style = in.le16();
      object.pen.width = std::fabs(double(in.sle16()));
      // The next 16 bits, after the width, are read and not used.
      in.le16();
      object.pen.colour = Rgb::fromColorRef(in.le32());
      object.pen.visible = (style & 0x0F) != 5;  // PS_NULL
      create(object);
      break;
    }
    case kCreateBrushIndirect: {
      GdiObject object;
      object.kind = GdiObject::kBrush;
      std::uint16_t style = in.le16();
      object.brush.colour = Rgb::fromColorRef(in.le32());
      object.brush.visible = style != 1;  // BS_NULL
      create(object);
      break;
    }
    // The pattern itself is not read; these brushes fill with solid grey.
    case kCreatePatternBrush:
    case kDibCreatePatternBrush: {
      GdiObject object;
      object.kind = GdiObject::kBrush;
      object.brush.colour = {0x80, 0x80, 0x80};
      create(object);
      break;
    }
    // These objects only take a slot, so that later SelectObject and DeleteObject indexes line up
    // with the file's.
    case kCreateFontIndirect:
    case kCreatePalette:
    case kCreateRegion: {
      GdiObject object;
      object.kind = GdiObject::kOther;
      create(object);
      break;
    }
    case kSelectObject: select(in.le16()); break;
    case kDeleteObject: {
      std::size_t index = in.le16();
      // Freeing a slot moves freeSlot_ back so the next object reuses it. For example, with slots
      // 0 to 2 in use, deleting 1 sets freeSlot_ to 1, and the next create fills slot 1.
      if (in.ok() && index < objects_.size()) {
        objects_[index] = GdiObject{};
        freeSlot_ = std::min(freeSlot_, index);
      }
      break;
    }
    case kRectangle:
    case kEllipse: {
      // The box arrives in reverse order: bottom, right, top, left.
      double bottom = in.sle16(), right = in.sle16(), top = in.sle16(), left = in.sle16();
      if (!in.ok()) break;
      if (record.function == kRectangle) player_.rectangle(left, top, right, bottom);
      else player_.ellipse(left, top, right, bottom);
      break;
    }
    case kRoundRect: {
      // The corner's height and width come first, then the box in reverse order.
      double h = in.sle16(), w = in.sle16(), bottom = in.sle16(), right = in.sle16(), top = in.sle16(),
             left = in.sle16();
      if (in.ok()) player_.roundRect(left, top, right, bottom, w, h);
      break;
    }
    case kPolygon:
    case kPolyline: {
      Polygon points = readPoints(in, in.le16());
      if (!in.ok()) break;
      if (record.function == kPolygon) player_.polygons({points});
      else player_.polyline(points);
      break;
    }
    case kPolyPolygon: {
      std::size_t count = in.le16();
      std::vector<std::size_t> sizes;
      // All sizes are read first, then each polygon's points. A short polygon anywhere fails the
      // record, and nothing of it is drawn.
      for (std::size_t i = 0; i < count && in.ok(); ++i) sizes.push_back(in.le16());
      std::vector<Polygon> shapes;
      for (std::size_t size : sizes) shapes.push_back(readPoints(in, size));
      if (in.ok()) player_.polygons(shapes);
      break;
    }
    case kPatBlt: {
      std::uint32_t rop = in.le32();
      // The fill covers the box from (x, y) with the given width and height.
      double h = in.sle16(), w = in.sle16(), y = in.sle16(), x = in.sle16();
      if (in.ok()) player_.patBlt(x, y, x + w, y + h, rop);
      break;
    }
    case kStretchDib: {
      in.le32();  // raster operation: copied whatever it is
      in.le16();  // colour usage
      // The source box comes first, then the destination box, each as height, width, y, x. The
      // rest of the record is the packed DIB.
      int sh = in.sle16(), sw = in.sle16(), sy = in.sle16(), sx = in.sle16();
      double h = in.sle16(), w = in.sle16(), y = in.sle16(), x = in.sle16();
      if (in.ok()) player_.drawPackedBitmap(in.take(in.remaining()), sx, sy, sw, sh, x, y, w, h, true);
      break;
    }
    case kDibStretchBlt:
    case kDibBitBlt: {
      std::uint32_t rop = in.le32();
      bool stretch = record.function == kDibStretchBlt;
      int sh = 0, sw = 0;
      if (stretch) {
        sh = in.sle16();
        sw = in.sle16();
      }
      int sy = in.sle16(), sx = in.sle16();
      double h = in.sle16(), w = in.sle16(), y = in.sle16(), x = in.sle16();
      if (!in.ok()) break;
      // A plain BitBlt has no source size, so it takes the destination's size.
      if (!stretch) {
        sw = int(w);
        sh = int(h);
      }
      if (in.remaining() == 0) player_.patBlt(x, y, x + w, y + h, rop);  // no bitmap: a pattern fill
      else player_.drawPackedBitmap(in.take(in.remaining()), sx, sy, sw, sh, x, y, w, h, false);
      break;
    }
    default: break;  // text, clipping, palettes and the rest do not change the picture here
  }
}

// The picture's box in logical units, and the factor that turns a unit into output pixels.
struct Frame {
  double left = 0, top = 0, width = 0, height = 0;  // logical units
  double pixelsPerUnit = 1;
};

}  // namespace

int readWmf(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  ByteReader in(bytes);
  Frame frame;
  // The placeable header's fields are: key, a skipped 16-bit value, the box, units per inch, then
  // 6 skipped bytes. At 1440 units per inch, a box 2880 wide gives 2880 * 96 / 1440 = 192 pixels.
  bool placeable = in.le32() == kPlaceableKey;
  if (placeable) {
    in.le16();
    double left = in.sle16(), top = in.sle16(), right = in.sle16(), bottom = in.sle16();
    int inch = in.le16();
    in.skip(6);
    if (!in.ok() || inch == 0) return imgerr::kBadMetafile;
    frame = {std::min(left, right), std::min(top, bottom), std::fabs(right - left), std::fabs(bottom - top),
             96.0 / inch};
  } else {
    // The four bytes just read belong to the standard header, so the read starts over.
    in.seek(0);
  }
  std::size_t headerAt = in.position();
  // The standard header is 18 bytes. Its type must be 1 or 2 and its header size 9 words. The
  // object count sits after 6 skipped bytes.
  std::uint16_t type = in.le16(), headerWords = in.le16();
  in.skip(6);
  std::size_t objectCount = in.le16();
  in.skip(6);
  if (!in.ok() || (type != 1 && type != 2) || headerWords != 9) return imgerr::kBadMetafile;
  std::size_t recordsAt = headerAt + 18;

  if (!placeable) {
    // Without the box, the picture is as large as its window extent, in pixels.
    RecordWalker scan(bytes, recordsAt);
    while (auto record = scan.next()) {
      ByteReader params(record->params);
      if (record->function == kSetWindowOrg) {
        frame.top = params.sle16();
        frame.left = params.sle16();
      } else if (record->function == kSetWindowExt) {
        frame.height = std::fabs(double(params.sle16()));
        frame.width = std::fabs(double(params.sle16()));
        break;
      }
    }
    if (scan.failed) return imgerr::kBadMetafile;
  }
  // The sizes are kept 64-bit, so a large product is not narrowed before allocateDecoded checks it
  // against the limits.
  auto width = std::int64_t(std::lround(frame.width * frame.pixelsPerUnit));
  auto height = std::int64_t(std::lround(frame.height * frame.pixelsPerUnit));
  int code = allocateDecoded(out, width, height, options.limits, imgerr::kBadMetafile);
  if (code != imgerr::kNone) return code;

  try {
    RasterCanvas canvas(out, long(options.limits.drawingWork));
    canvas.clear(kBackground);
    WmfPlayback playback(canvas, objectCount, options.limits);
    // The frame's window is mapped onto the whole output. SetWindowOrg and SetWindowExt records
    // met during play replace the origin and extent.
    Mapping& mapping = playback.player().state().mapping;
    mapping.scaled = true;
    mapping.windowOrigin = {frame.left, frame.top};
    mapping.windowExtent = {frame.width, frame.height};
    mapping.viewportExtent = {double(width), double(height)};
    // This is a second walk from the same offset, playing every record in order. Damage found
    // after some records were drawn still rejects the whole read.
    RecordWalker walker(bytes, recordsAt);
    while (auto record = walker.next()) playback.play(*record);
    if (walker.failed) return imgerr::kBadMetafile;
  } catch (const std::bad_alloc&) {
    return imgerr::kOutOfMemory;
  }
  return imgerr::kNone;
}

namespace {

// Little-endian: the low byte goes first. Only the low 16 bits of x are written.
void put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

}  // namespace

int writeWmf(const ImageView& image, std::vector<std::uint8_t>& out) {
  // The placeable box holds signed 16-bit coordinates.
  if (image.width > 32767 || image.height > 32767) return imgerr::kBadParam;
  std::vector<std::uint8_t> dib;
  int code = writePackedDib(image, dib);
  if (code != imgerr::kNone) return code;
  // Both sides are at most 32767 here, so each fits the 16-bit fields written below.
  auto w = static_cast<std::uint32_t>(image.width), h = static_cast<std::uint32_t>(image.height);
  try {
    out.clear();
    // Placeable header: the box (0, 0)-(w, h) at 96 units per inch, then its checksum.
    put32(out, kPlaceableKey);
    put16(out, 0);
    put16(out, 0);
    put16(out, 0);
    put16(out, w);
    put16(out, h);
    put16(out, 96);
    put32(out, 0);
    std::uint16_t checksum = 0;
    // The checksum is the XOR of the ten little-endian 16-bit words before it.
    for (std::size_t i = 0; i < 20; i += 2) checksum ^= static_cast<std::uint16_t>(out[i] | (out[i + 1] << 8));
    put16(out, checksum);

    std::uint32_t dibWords = static_cast<std::uint32_t>(dib.size() / 2);
    // A StretchDIB record is 3 header words, 2 for the raster operation, 1 for colour usage, 8 for
    // the two boxes, then the DIB.
    std::uint32_t stretchWords = 3 + 2 + 1 + 8 + dibWords;
    // The total adds the 9-word header, two 5-word window records, the StretchDIB record and the
    // 3-word end record.
    std::uint32_t totalWords = 9 + 5 + 5 + stretchWords + 3;
    // The header fields are: type 1, a 9-word header, version 0x300, the total size, no objects,
    // the largest record (the StretchDIB record) and a zero word.
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x300);
    put32(out, totalWords);
    put16(out, 0);
    put32(out, stretchWords);
    put16(out, 0);

    put32(out, 5);
    // The origin is (0, 0) and the extent is h, w in y, x order. A 640 × 480 picture therefore
    // maps one unit to one pixel when read back.
    put16(out, kSetWindowOrg);
    put16(out, 0);
    put16(out, 0);
    put32(out, 5);
    put16(out, kSetWindowExt);
    put16(out, h);
    put16(out, w);
    put32(out, stretchWords);
    put16(out, kStretchDib);
    put32(out, 0x00CC0020);  // SRCCOPY
    put16(out, 0);           // DIB_RGB_COLORS
    // The source box is h, w, 0, 0, and the destination box below it is the same.
    put16(out, h);
    put16(out, w);
    put16(out, 0);
    put16(out, 0);
    put16(out, h);
    put16(out, w);
    put16(out, 0);
    put16(out, 0);
    out.insert(out.end(), dib.begin(), dib.end());
    put32(out, 3);
    put16(out, kEof);
  } catch (const std::bad_alloc&) {
    // A failed write leaves no partial file in out.
    out.clear();
    return imgerr::kOutOfMemory;
  }
  return imgerr::kNone;
}

}  // namespace vlm
