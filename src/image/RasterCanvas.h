// A small rasteriser over a decoded picture, used by the metafile players: filled polygons
// (even-odd or winding), stroked polylines of any width, rectangle fills and inversion, and
// stretched copies of bitmaps. Coordinates are pixel units with (0, 0) the top-left corner of
// the top-left pixel; a pixel is covered when its centre is inside.
//
// A file of a few bytes can ask for the same large shape to be drawn again and again, so the
// canvas has a work budget (pixels and scan rows touched, kWorkPerPixel per canvas pixel): once
// spent, further drawing is skipped and the picture keeps what was drawn.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "Codec.h"

namespace vlm {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  static Rgb fromColorRef(std::uint32_t c) {
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16)};
  }
};

struct PointF {
  double x = 0, y = 0;
};

using Polygon = std::vector<PointF>;

class RasterCanvas {
 public:
  static constexpr long kWorkPerPixel = 64;

  // A positive work gives the budget; otherwise it grows with the canvas.
  explicit RasterCanvas(DecodedImage& target, long work = 0)
      : image_(target),
        budget_(work > 0 ? work : kWorkPerPixel * long(target.width) * long(target.height) + (1L << 20)) {
    assert(target.pixels.size() == std::size_t(target.width) * std::size_t(target.height) * kBytesPerPixel &&
           "the canvas must be a whole picture: plotting trusts width and height");
  }

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  void clear(Rgb colour);
  void fillPolygons(const std::vector<Polygon>& polygons, bool winding, Rgb colour);
  // A line of the given width through the points; width <= 1 draws a connected one-pixel line.
  void strokePolyline(const Polygon& points, bool closed, double width, Rgb colour);
  void invertRect(double left, double top, double right, double bottom);
  // Copies the source rectangle (sx, sy, sw, sh), sw and sh positive, onto the destination
  // parallelogram given by the image of the source's top-left corner and of its x and y axes
  // (negative axes mirror), nearest pixel. The rectangle may reach outside the source (files
  // give any 32-bit value): those parts leave the canvas as it was.
  void drawImage(const DecodedImage& source, std::int64_t sx, std::int64_t sy, std::int64_t sw, std::int64_t sh,
                 PointF origin, PointF xAxis, PointF yAxis);

  // Takes work from the budget; false once it is spent.
  bool spend(long work) {
    budget_ -= work;
    return budget_ >= 0;
  }
  bool hasBudget() const { return budget_ >= 0; }

 private:
  void plot(long x, long y, Rgb colour);
  void line(PointF a, PointF b, Rgb colour);

  DecodedImage& image_;
  long budget_;
};

// Points on an ellipse inscribed in the box, enough of them for a smooth outline.
Polygon ellipsePolygon(double left, double top, double right, double bottom);
// A rectangle with corners rounded by an ellipse of cornerWidth x cornerHeight.
Polygon roundRectPolygon(double left, double top, double right, double bottom, double cornerWidth,
                         double cornerHeight);
// Flattens a cubic Bezier curve from p0 with controls p1, p2 to p3 (p0 itself not added).
void appendBezier(Polygon& out, PointF p0, PointF p1, PointF p2, PointF p3);

}  // namespace vlm
