// Enhanced metafiles: played onto a grey canvas the size of the header's bounds (reference
// device pixels), and written as one stretched DIB covering those bounds. Damage and truncation
// give imgerr::kBadMetafile.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ByteReader.h"
#include "Codec.h"
#include "ImageError.h"
#include "MetafilePlayer.h"

namespace vlm {

namespace {

// Fills the whole canvas before the first record, so any area no record draws on stays this grey.
constexpr Rgb kBackground{0x80, 0x80, 0x80};
// Object indices with this bit set name stock objects. It also puts them far past any table slot,
// since the table is bounded by the header's 16-bit handle count.
constexpr std::uint32_t kStockObject = 0x80000000;

// Each 16-bit-coordinate kind sits exactly 83 above its 32-bit counterpart; poly() relies on this
// spacing. Types not listed fall to play()'s default.
enum RecordType : std::uint32_t {
  kHeader = 1, kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolyLineTo = 6,
  kPolyPolyline = 7, kPolyPolygon = 8, kSetWindowExtEx = 9, kSetWindowOrgEx = 10, kSetViewportExtEx = 11,
  kSetViewportOrgEx = 12, kEof = 14, kSetMapMode = 17, kSetPolyFillMode = 19, kMoveToEx = 27, kSaveDc = 33,
  kRestoreDc = 34, kSetWorldTransform = 35, kModifyWorldTransform = 36, kSelectObject = 37, kCreatePen = 38,
  kCreateBrushIndirect = 39, kDeleteObject = 40, kEllipse = 42, kRectangle = 43, kRoundRect = 44, kLineTo = 54,
  kBitBlt = 76, kStretchBlt = 77, kStretchDiBits = 81, kPolyBezier16 = 85, kPolygon16 = 86, kPolyline16 = 87,
  kPolyBezierTo16 = 88, kPolyLineTo16 = 89, kPolyPolyline16 = 90, kPolyPolygon16 = 91, kExtCreatePen = 95,
};

// One slot of the object table. kind decides whether select() copies the pen or the brush, and
// kNone (a fresh or deleted slot) makes selecting it do nothing.
struct GdiObject {
  enum Kind { kNone, kPen, kBrush } kind = kNone;
  Pen pen;
  Brush brush;
};

// Reads count points of two signed coordinates each, 16-bit when small and 32-bit otherwise. The
// byte check comes before reserve, so a damaged count cannot allocate more than the record holds;
// count comes from 32-bit fields, so count times 8 cannot overflow 64 bits.
Polygon readPoints(ByteReader& in, std::uint64_t count, bool small) {
  Polygon points;
  if (count * (small ? 4 : 8) > in.remaining()) {
    // Moves the reader past its end, so the in.ok() test that callers make next fails and the
    // record is dropped rather than drawn with no points.
    in.skip(in.remaining() + 1);
    return points;
  }
  points.reserve(std::size_t(count));
  for (std::uint64_t i = 0; i < count; ++i) {
    double x = small ? in.sle16() : in.sle32();
    double y = small ? in.sle16() : in.sle32();
    points.push_back({x, y});
  }
  return points;
}

// Plays records one at a time against a MetafilePlayer and keeps the state that only EMF records
// set: the table of created pens and brushes, and the map mode. readEmf builds one per file and
// feeds it every record from after the header up to the end-of-file record.
class EmfPlayback {
 public:
  EmfPlayback(RasterCanvas& canvas, std::size_t handles, const DecodeLimits& limits)
      : player_(canvas, limits), handles_(handles) {}
  MetafilePlayer& player() { return player_; }
  void play(std::uint32_t type, ByteSpan record);

 private:
  void select(std::uint32_t index);
  void poly(std::uint32_t type, ByteReader& in);
  void polyPoly(std::uint32_t type, ByteReader& in);
  // Finds the info header and the rows inside the record; the player draws them.
  void bitmap(ByteSpan record, std::uint64_t offBmi, std::uint64_t cbBmi, std::uint64_t offBits, std::uint64_t cbBits,
              std::int64_t sx, std::int64_t sy, std::int64_t sw, std::int64_t sh, double x, double y, double w,
              double h, bool bottomUpSource);
  // The mode is stored as given; only whether it is one of the two scaled modes reaches the
  // player.
  void setMapMode(std::uint32_t mode) {
    mapMode_ = mode;
    player_.state().mapping.scaled = mode == 7 || mode == 8;  // MM_ISOTROPIC, MM_ANISOTROPIC
  }

  MetafilePlayer player_;
  // The header's handle count bounds the table, which grows only as far as records reach: a
  // count of 65535 in a file of a few bytes must not cost a table that large.
  bool reach(std::uint32_t index) {
    // With a handle count of 3, index 5 is refused and index 2 grows the table to 3 slots.
    if (index >= handles_) return false;
    if (index >= objects_.size()) objects_.resize(std::size_t{index} + 1);
    return true;
  }
  std::size_t handles_;
  std::vector<GdiObject> objects_;
  std::uint32_t mapMode_ = 1;
};

// A stock object sets the pen or brush directly. A created object is copied out of its slot, so
// later deleting or recreating that slot leaves the current selection as it was. An index past the
// table, or an empty slot, changes nothing.
void EmfPlayback::select(std::uint32_t index) {
  DeviceState& state = player_.state();
  if (index & kStockObject) {
    switch (index & ~kStockObject) {
      case 0: state.brush = {true, {255, 255, 255}}; break;
      case 1: state.brush = {true, {192, 192, 192}}; break;
      case 2: state.brush = {true, {128, 128, 128}}; break;
      case 3: state.brush = {true, {64, 64, 64}}; break;
      case 4: state.brush = {true, {0, 0, 0}}; break;
      // Hides the brush but keeps its colour.
      case 5: state.brush.visible = false; break;
      case 6: state.pen = {true, 0, {255, 255, 255}}; break;
      case 7: state.pen = {true, 0, {0, 0, 0}}; break;
      case 8: state.pen.visible = false; break;
      default: break;
    }
    return;
  }
  if (index >= objects_.size()) return;
  if (objects_[index].kind == GdiObject::kPen) state.pen = objects_[index].pen;
  if (objects_[index].kind == GdiObject::kBrush) state.brush = objects_[index].brush;
}

void EmfPlayback::poly(std::uint32_t type, ByteReader& in) {
  // All the 16-bit kinds are numbered from kPolyBezier16 upward, so one comparison gives the
  // coordinate size.
  bool small = type >= kPolyBezier16;
  in.skip(16);  // bounds
  Polygon points = readPoints(in, in.le32(), small);
  if (!in.ok()) return;
  // Maps a 16-bit kind onto its 32-bit one: kPolyline16 (87) minus 83 gives kPolyline (4).
  std::uint32_t base = small ? type - (kPolyBezier16 - kPolyBezier) : type;
  DeviceState& state = player_.state();
  // The To kinds start at the current position and leave it at their last point; the other kinds
  // carry their own first point.
  bool continues = base == kPolyBezierTo || base == kPolyLineTo;
  // Beziers are flattened into a polyline, where each three points (two controls, then an end) add
  // one segment from the previous end. Given 7 points, PolyBezier starts at the first and adds two
  // segments, while PolyBezierTo starts at the current position, uses six and drops the seventh.
  if (base == kPolyBezier || base == kPolyBezierTo) {
    Polygon curve;
    std::size_t at = 0;
    PointF start = state.position;
    if (!continues) {
      // A PolyBezier with no points has no start, so it draws nothing.
      if (points.empty()) return;
      start = points[0];
      at = 1;
    }
    curve.push_back(start);
    for (; at + 3 <= points.size(); at += 3)
      appendBezier(curve, curve.back(), points[at], points[at + 1], points[at + 2]);
    points.swap(curve);
  } else if (continues) {
    // Prepends the current position, so a PolyLineTo of n points draws n segments.
    points.insert(points.begin(), state.position);
  }
  // Only kPolygon (and kPolygon16 mapped onto it) goes out as a polygon; curves and lines are
  // drawn as polylines.
  if (base == kPolygon) player_.polygons({points});
  else player_.polyline(points);
  // Keeps the current position at the last drawn point, where a following To record or LineTo
  // starts.
  if (continues && !points.empty()) player_.moveTo(points.back());
}

// After the bounds come the shape count, the total point count, one point count per shape, then
// all the points. The shape count is checked against the bytes left before the sizes vector is
// allocated. The per-shape counts must add up exactly to the total, or the record is dropped.
void EmfPlayback::polyPoly(std::uint32_t type, ByteReader& in) {
  bool small = type >= kPolyBezier16;
  in.skip(16);
  std::uint32_t count = in.le32();
  std::uint32_t total = in.le32();
  if (!in.ok() || std::uint64_t(count) * 4 > in.remaining()) return;
  std::vector<std::uint32_t> sizes(count);
  std::uint64_t sum = 0;
  // sum is 64-bit, so even 2^32 counts of 2^32-1 cannot wrap it.
  for (std::uint32_t& size : sizes) sum += size = in.le32();
  if (sum != total) return;
  std::vector<Polygon> shapes;
  // Each readPoints call checks its own count against the bytes left, so one oversized count ends
  // the record at the in.ok() test below.
  for (std::uint32_t size : sizes) shapes.push_back(readPoints(in, size, small));
  if (!in.ok()) return;
  // Polygons go to the player together in one call; polylines go one call each.
  if (type == kPolyPolygon || type == kPolyPolygon16) {
    player_.polygons(shapes);
  } else {
    for (const Polygon& shape : shapes) player_.polyline(shape);
  }
}

// Offsets count from the start of the record, which still includes its 8-byte type and size. Each
// size is compared with the room left after its offset, so the sums used for the copies below
// cannot pass the record's end. mayDecodeBitmap is asked before anything is copied.
void EmfPlayback::bitmap(ByteSpan record, std::uint64_t offBmi, std::uint64_t cbBmi, std::uint64_t offBits,
                         std::uint64_t cbBits, std::int64_t sx, std::int64_t sy, std::int64_t sw, std::int64_t sh,
                         double x, double y, double w, double h, bool bottomUpSource) {
  if (cbBmi == 0 || offBmi > record.size() || cbBmi > record.size() - offBmi || offBits > record.size() ||
      cbBits > record.size() - offBits || !player_.mayDecodeBitmap())
    return;
  // The info and the bits may lie apart: join them into one packed bitmap.
  std::vector<std::uint8_t> packed(record.begin() + std::ptrdiff_t(offBmi), record.begin() + std::ptrdiff_t(offBmi + cbBmi));
  packed.insert(packed.end(), record.begin() + std::ptrdiff_t(offBits), record.begin() + std::ptrdiff_t(offBits + cbBits));
  player_.drawPackedBitmap(packed, sx, sy, sw, sh, x, y, w, h, bottomUpSource);
}

void EmfPlayback::play(std::uint32_t type, ByteSpan record) {
  // The reader starts after the record's type and size, so each case reads from the first field of
  // the body. Cases that test in.ok() change nothing when the body is too short.
  ByteReader in(record, 8);
  DeviceState& state = player_.state();
  Mapping& mapping = state.mapping;
  switch (type) {
    case kPolyBezier: case kPolygon: case kPolyline: case kPolyBezierTo: case kPolyLineTo:
    case kPolyBezier16: case kPolygon16: case kPolyline16: case kPolyBezierTo16: case kPolyLineTo16:
      poly(type, in);
      break;
    case kPolyPolyline: case kPolyPolygon: case kPolyPolyline16: case kPolyPolygon16: polyPoly(type, in); break;
    case kSetWindowExtEx: {
      double x = in.sle32(), y = in.sle32();
      // A zero extent is ignored and the previous one kept.
      if (in.ok() && x != 0 && y != 0) mapping.windowExtent = {x, y};
      break;
    }
    case kSetViewportExtEx: {
      double x = in.sle32(), y = in.sle32();
      if (in.ok() && x != 0 && y != 0) mapping.viewportExtent = {x, y};
      break;
    }
    case kSetWindowOrgEx: {
      double x = in.sle32(), y = in.sle32();
      if (in.ok()) mapping.windowOrigin = {x, y};
      break;
    }
    case kSetViewportOrgEx: {
      double x = in.sle32(), y = in.sle32();
      if (in.ok()) mapping.viewportOrigin = {x, y};
      break;
    }
    case kSetMapMode: setMapMode(in.le32()); break;
    // Only 2 turns winding on; any other value turns it off.
    case kSetPolyFillMode: state.winding = in.le32() == 2; break;
    case kMoveToEx: {
      double x = in.sle32(), y = in.sle32();
      if (in.ok()) player_.moveTo({x, y});
      break;
    }
    case kLineTo: {
      double x = in.sle32(), y = in.sle32();
      if (in.ok()) player_.lineTo({x, y});
      break;
    }
    case kSaveDc: player_.save(); break;
    case kRestoreDc: player_.restore(in.sle32()); break;
    case kSetWorldTransform:
    case kModifyWorldTransform: {
      // The six matrix elements are stored as floats; their raw bits are copied into floats rather
      // than converted as integers.
      float f[6];
      for (float& v : f) {
        std::uint32_t bits = in.le32();
        std::memcpy(&v, &bits, 4);
      }
      // SetWorldTransform has no mode field and always replaces the matrix, as mode 4 does.
      std::uint32_t mode = type == kSetWorldTransform ? 4 : in.le32();
      // A NaN or infinite element leaves the transform unchanged, and so does an unknown mode.
      if (!in.ok() || !std::all_of(f, f + 6, [](float v) { return std::isfinite(v); })) break;
      // These are 3x3 affine products with the translation in the bottom row; when the mode is 4,
      // the given elements are stored unchanged.
      double a11 = f[0], a12 = f[1], a21 = f[2], a22 = f[3], adx = f[4], ady = f[5];
      double b11 = mapping.m11, b12 = mapping.m12, b21 = mapping.m21, b22 = mapping.m22, bdx = mapping.dx,
             bdy = mapping.dy;
      if (mode == 1) {
        // Mode 1 resets to the identity and ignores the given elements.
        a11 = a22 = 1;
        a12 = a21 = adx = ady = 0;
      } else if (mode == 2) {  // new = given x current
        a11 = f[0] * b11 + f[1] * b21; a12 = f[0] * b12 + f[1] * b22;
        a21 = f[2] * b11 + f[3] * b21; a22 = f[2] * b12 + f[3] * b22;
        // Example: a given translation of 10 in x with a current scale of 2 gives adx = 10 * 2 + 0
        // + 0 = 20, so the offset is scaled by the current matrix.
        adx = f[4] * b11 + f[5] * b21 + bdx; ady = f[4] * b12 + f[5] * b22 + bdy;
      } else if (mode == 3) {  // new = current x given
        a11 = b11 * f[0] + b12 * f[2]; a12 = b11 * f[1] + b12 * f[3];
        a21 = b21 * f[0] + b22 * f[2]; a22 = b21 * f[1] + b22 * f[3];
        // Here the current translation runs through the given matrix instead: current dx 5, given
        // scale 3 and offset 1 give adx = 5 * 3 + 0 + 1 = 16.
        adx = bdx * f[0] + bdy * f[2] + f[4]; ady = bdx * f[1] + bdy * f[3] + f[5];
      } else if (mode != 4) {
        break;
      }
      mapping.m11 = a11; mapping.m12 = a12; mapping.m21 = a21; mapping.m22 = a22; mapping.dx = adx; mapping.dy = ady;
      break;
    }
    case kSelectObject: select(in.le32()); break;
    case kDeleteObject: {
      std::uint32_t index = in.le32();
      // Emptying the slot makes later selects of it do nothing. Stock indices always lie beyond
      // the table, so deleting one is ignored.
      if (in.ok() && index < objects_.size()) objects_[index] = GdiObject{};
      break;
    }
    case kCreatePen: {
      // The body is the slot index, the style, a width and a height of which only the width is
      // kept, then the colour.
      std::uint32_t index = in.le32(), style = in.le32();
      // Widened before the sign is dropped: -2^31 has no 32-bit magnitude.
      double width = std::fabs(double(in.sle32()));
      in.le32();
      Rgb colour = Rgb::fromColorRef(in.le32());
      if (in.ok() && reach(index))
        objects_[index] = {GdiObject::kPen, {(style & 0x0F) != 5, width, colour}, {}};
      break;
    }
    case kExtCreatePen: {
      std::uint32_t index = in.le32();
      // Skips the offsets and sizes of the pen's pattern bitmap, which is not drawn.
      in.skip(16);
      std::uint32_t style = in.le32();
      // Unlike CreatePen, this width is unsigned and taken as it is.
      double width = in.le32();
      // The brush style is skipped.
      in.le32();
      Rgb colour = Rgb::fromColorRef(in.le32());
      if (in.ok() && reach(index))
        objects_[index] = {GdiObject::kPen, {(style & 0x0F) != 5, width, colour}, {}};
      break;
    }
    case kCreateBrushIndirect: {
      std::uint32_t index = in.le32(), style = in.le32();
      Rgb colour = Rgb::fromColorRef(in.le32());
      // Style 1 makes an invisible brush; any other style keeps only its colour.
      if (in.ok() && reach(index)) objects_[index] = {GdiObject::kBrush, {}, {style != 1, colour}};
      break;
    }
    case kEllipse: case kRectangle: case kRoundRect: {
      double left = in.sle32(), top = in.sle32(), right = in.sle32(), bottom = in.sle32();
      // Only RoundRect carries a corner width and height; the other two read no further.
      double cw = type == kRoundRect ? in.sle32() : 0, ch = type == kRoundRect ? in.sle32() : 0;
      if (!in.ok()) break;
      if (type == kEllipse) player_.ellipse(left, top, right, bottom);
      else if (type == kRectangle) player_.rectangle(left, top, right, bottom);
      else player_.roundRect(left, top, right, bottom, cw, ch);
      break;
    }
    case kBitBlt: case kStretchBlt: {
      in.skip(16);
      double x = in.sle32(), y = in.sle32(), w = in.sle32(), h = in.sle32();
      std::uint32_t rop = in.le32();
      std::int64_t sx = in.sle32(), sy = in.sle32();
      in.skip(24 + 4 + 4);  // source transform, background colour, colour usage
      std::uint32_t offBmi = in.le32(), cbBmi = in.le32(), offBits = in.le32(), cbBits = in.le32();
      // BitBlt copies without scaling, so its source size is the destination size. StretchBlt
      // reads its own source size after the bitmap fields.
      std::int64_t sw = std::int64_t(w), sh = std::int64_t(h);
      if (type == kStretchBlt) {
        sw = in.sle32();
        sh = in.sle32();
      }
      if (!in.ok()) break;
      // With no source bitmap, the record goes to patBlt with the raster operation and the corners
      // (x, y) and (x + w, y + h).
      if (cbBmi == 0) player_.patBlt(x, y, x + w, y + h, rop);
      else bitmap(record, offBmi, cbBmi, offBits, cbBits, sx, sy, sw, sh, x, y, w, h, false);
      break;
    }
    case kStretchDiBits: {
      in.skip(16);
      double x = in.sle32(), y = in.sle32();
      std::int64_t sx = in.sle32(), sy = in.sle32(), sw = in.sle32(), sh = in.sle32();
      std::uint32_t offBmi = in.le32(), cbBmi = in.le32(), offBits = in.le32(), cbBits = in.le32();
      // Colour usage and raster operation are skipped and play no part.
      in.le32();
      in.le32();
      // In this record the destination size comes last, after the source rectangle and the bitmap
      // fields.
      double w = in.sle32(), h = in.sle32();
      if (in.ok()) bitmap(record, offBmi, cbBmi, offBits, cbBits, sx, sy, sw, sh, x, y, w, h, true);
      break;
    }
    default: break;  // text, paths, clipping, palettes and the rest do not change the picture here
  }
}

}  // namespace

// Reads the fixed header, sizes the picture from its bounds or frame, then walks the records until
// the end-of-file record. A record that breaks the size rules fails the whole file, as does
// running out of bytes before an end-of-file record. Damage inside a record's body only drops that
// record in play().
int readEmf(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  ByteReader in(bytes);
  std::uint32_t type = in.le32(), size = in.le32();
  std::int32_t left = in.sle32(), top = in.sle32(), right = in.sle32(), bottom = in.sle32();
  std::int32_t frameLeft = in.sle32(), frameTop = in.sle32(), frameRight = in.sle32(), frameBottom = in.sle32();
  std::uint32_t signature = in.le32();
  // Version, file size and record count are not used; the walk ends at the end-of-file record
  // instead.
  in.le32();
  in.le32();
  in.le32();
  std::uint16_t handles = in.le16();
  // The header size also says where the first record starts, so it must lie inside the file.
  if (!in.ok() || type != kHeader || signature != 0x464D4520 || size < 88 || size > bytes.size() || size % 4)
    return imgerr::kBadMetafile;
  // Bounds are inclusive device pixels; a file without them gives its frame (0.01 mm) at 96 dpi.
  std::int64_t width = std::int64_t{right} - left + 1, height = std::int64_t{bottom} - top + 1;
  // The width and height are worked in 64 bits, since bounds from -2^31 to 2^31-1 span 2^32
  // pixels. Inverted bounds fall back to the frame: 26458 hundredths of a millimetre give 26458 *
  // 96 / 2540 = 999.99, which rounds to 1000 pixels.
  if (right < left || bottom < top) {
    width = std::llround((double(frameRight) - frameLeft) * 96 / 2540);
    height = std::llround((double(frameBottom) - frameTop) * 96 / 2540);
    // A frame-sized picture starts at the canvas origin, so no offset is applied.
    left = top = 0;
  }
  int code = allocateDecoded(out, width, height, options.limits, imgerr::kBadMetafile);
  if (code != imgerr::kNone) return code;

  try {
    RasterCanvas canvas(out, long(options.limits.drawingWork));
    canvas.clear(kBackground);
    // A handle count of 0 still lets reach() accept slot 0.
    EmfPlayback playback(canvas, std::max<std::size_t>(handles, 1), options.limits);
    // Shifts coordinates by the bounds' left and top so that the bounds start at the canvas edge.
    playback.player().state().mapping.canvasOffset = {-double(left), -double(top)};
    // Records start right after the header, at the size it gave.
    in.seek(size);
    for (;;) {
      std::size_t at = in.position();
      std::uint32_t recordType = in.le32(), recordSize = in.le32();
      // Every record must be at least its own 8 bytes, a multiple of 4 and inside the file.
      // Reaching the end of the bytes with no end-of-file record also fails here.
      if (!in.ok() || recordSize < 8 || recordSize % 4 || recordSize - 8 > in.remaining()) return imgerr::kBadMetafile;
      // The walk moves past the whole record before it is played, so play() works on its own slice
      // and cannot shift the walk.
      in.skip(recordSize - 8);
      if (recordType == kEof) break;
      // The slice keeps the 8-byte type and size, which is where bitmap() offsets count from.
      playback.play(recordType, bytes.subspan(at, recordSize));
    }
  } catch (const std::bad_alloc&) {
    return imgerr::kOutOfMemory;
  }
  return imgerr::kNone;
}

namespace {

// Appends x little-endian, lowest byte first.
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

}  // namespace

// Writes three records: a header, one StretchDIBits holding the whole picture, and the end-of-file
// record. The layout takes the DIB from writePackedDib to start with a 40-byte info header,
// followed by the rows.
int writeEmf(const ImageView& image, std::vector<std::uint8_t>& out) {
  std::vector<std::uint8_t> dib;
  int code = writePackedDib(image, dib);
  if (code != imgerr::kNone) return code;
  auto w = static_cast<std::uint32_t>(image.width), h = static_cast<std::uint32_t>(image.height);
  constexpr std::uint32_t kHeaderBytes = 108, kStretchFixed = 80, kEofBytes = 20;
  // The header takes 108 bytes, StretchDIBits 80 fixed bytes plus the DIB, and the end-of-file
  // record 20. The sum must fit the header's 32-bit size field.
  std::uint64_t total = kHeaderBytes + kStretchFixed + dib.size() + kEofBytes;
  if (total > 0xFFFFFFFFu) return imgerr::kBadParam;
  // The reference device: 96 dots per inch, its size in millimetres to match.
  auto hundredthsMm = [](std::uint32_t pixels) { return static_cast<std::uint32_t>(std::uint64_t{pixels} * 2540 / 96); };
  try {
    out.clear();
    out.reserve(std::size_t(total));
    put32(out, kHeader);
    put32(out, kHeaderBytes);
    // Bounds are inclusive, hence w - 1 and h - 1.
    for (std::uint32_t v : {0u, 0u, w - 1, h - 1}) put32(out, v);                                // bounds
    for (std::uint32_t v : {0u, 0u, hundredthsMm(w) - 1, hundredthsMm(h) - 1}) put32(out, v);  // frame
    put32(out, 0x464D4520);  // " EMF"
    put32(out, 0x10000);
    put32(out, static_cast<std::uint32_t>(total));
    put32(out, 3);  // records
    put32(out, 1);  // handles (the first is reserved), then a reserved u16
    put32(out, 0);  // description length and offset
    put32(out, 0);
    put32(out, 0);  // palette entries
    put32(out, w);  // reference device in pixels
    put32(out, h);
    // Whole millimetres, at least 1. For example, 3 pixels make 79 hundredths, which is 0 mm, so 1
    // is written instead.
    put32(out, std::max<std::uint32_t>(1, hundredthsMm(w) / 100));  // and in millimetres
    put32(out, std::max<std::uint32_t>(1, hundredthsMm(h) / 100));
    put32(out, 0);  // no pixel format
    put32(out, 0);
    put32(out, 0);  // not OpenGL
    put32(out, hundredthsMm(w) * 10);  // reference device in micrometres
    put32(out, hundredthsMm(h) * 10);

    put32(out, kStretchDiBits);
    // The record size is the 80 fixed bytes plus the whole DIB.
    put32(out, static_cast<std::uint32_t>(kStretchFixed + dib.size()));
    for (std::uint32_t v : {0u, 0u, w - 1, h - 1}) put32(out, v);  // bounds
    for (std::uint32_t v : {0u, 0u, 0u, 0u, w, h}) put32(out, v);  // destination x, y; source x, y, w, h
    // Offsets count from the record start: the info header follows the fixed bytes at 80, and the
    // rows follow it at 120.
    put32(out, kStretchFixed);       // info header offset
    put32(out, 40);                  // and size
    put32(out, kStretchFixed + 40);  // bits offset
    put32(out, static_cast<std::uint32_t>(dib.size() - 40));
    put32(out, 0);           // DIB_RGB_COLORS
    put32(out, 0x00CC0020);  // SRCCOPY
    // The destination size equals the source size, so the DIB is drawn unscaled at the origin.
    put32(out, w);
    put32(out, h);
    out.insert(out.end(), dib.begin(), dib.end());

    // The end-of-file record carries no palette; its last field repeats the record's own size.
    put32(out, kEof);
    put32(out, kEofBytes);
    put32(out, 0);   // palette entries
    put32(out, 16);  // palette offset
    put32(out, kEofBytes);
  } catch (const std::bad_alloc&) {
    // Cleared so a failed write never leaves a partial file in out.
    out.clear();
    return imgerr::kOutOfMemory;
  }
  return imgerr::kNone;
}

}  // namespace vlm
