// What the two metafile formats share when they are played onto a canvas: the drawing state of
// a device context (pen, brush, fill mode, current position, window and viewport, world
// transform, saved states) and the drawing operations in logical coordinates.
//
// Played: lines, polylines, polygons and poly-polygons, rectangles, rounded rectangles,
// ellipses, Bezier curves, pattern fills of rectangles and stretched bitmaps. Text, clipping,
// paths, arcs and raster operations other than copy, black, white, pattern and invert are
// skipped: the picture is drawn without them.
#pragma once

#include <cstdint>
#include <vector>

#include "RasterCanvas.h"

namespace vlm {

struct Pen {
  bool visible = true;
  double width = 0;  // logical units; 0 = one pixel
  Rgb colour{0, 0, 0};
};

struct Brush {
  bool visible = true;
  Rgb colour{255, 255, 255};
};

// Logical to canvas coordinates: world transform, then window to viewport, then an offset.
struct Mapping {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;  // world transform
  PointF windowOrigin{0, 0}, windowExtent{1, 1};
  PointF viewportOrigin{0, 0}, viewportExtent{1, 1};
  bool scaled = false;    // false: window and viewport differ by their origins only
  PointF canvasOffset{0, 0};

  PointF apply(PointF p) const;
  double scaleX() const;  // canvas pixels per logical unit along x
};

struct DeviceState {
  Pen pen;
  Brush brush;
  bool winding = false;
  PointF position{0, 0};
  Mapping mapping;
};

class MetafilePlayer {
 public:
  static constexpr std::size_t kMaxSavedStates = 1024;

  MetafilePlayer(RasterCanvas& canvas, const DecodeLimits& limits) : canvas_(canvas), limits_(limits) {}

  DeviceState& state() { return state_; }
  void save();
  // relative < 0: that many states back; otherwise the absolute state number (1-based).
  void restore(int which);

  void moveTo(PointF p) { state_.position = p; }
  void lineTo(PointF p);
  void polyline(const Polygon& points);
  void polygons(const std::vector<Polygon>& polygons);
  void rectangle(double left, double top, double right, double bottom);
  void roundRect(double left, double top, double right, double bottom, double w, double h);
  void ellipse(double left, double top, double right, double bottom);
  // Raster operation on a rectangle with the current brush (PATCOPY, BLACKNESS, WHITENESS,
  // DSTINVERT); other operations are skipped.
  void patBlt(double left, double top, double right, double bottom, std::uint32_t rop);
  // A packed bitmap embedded in a record (info header, colours, rows): its source rectangle
  // stretched onto a logical destination rectangle (negative destination sizes mirror). The
  // source extents are the file's own 32-bit values; a negative one is turned round in 64 bits,
  // where -2^31 has a magnitude (the rectangle then reaches off the bitmap and draws only what
  // overlaps it). bottomUpSource: the source y counts from the
  // bitmap's last row. Embedded bitmaps are decoded only while the canvas has work left, and
  // their decoding is charged to it.
  void drawPackedBitmap(ByteSpan packed, std::int64_t sx, std::int64_t sy, std::int64_t sw, std::int64_t sh,
                        double x, double y, double w, double h, bool bottomUpSource);
  bool mayDecodeBitmap() const { return canvas_.hasBudget(); }

 private:
  Polygon toCanvas(const Polygon& logical) const;
  void fillAndStroke(const Polygon& logical);
  double penWidth() const;

  RasterCanvas& canvas_;
  DecodeLimits limits_;
  DeviceState state_;
  std::vector<DeviceState> saved_;
};

}  // namespace vlm
