// Rasterising the editor's regions into bitmasks: edit-mask shapes and their set combinations,
// the filled selection figures of red eye, defocus and fade, wide strokes, and the feathering
// rings peeled off a mask's edge.
//
// A pixel belongs to a filled figure when its centre lies inside it; a figure spanned by
// (left, top, right, bottom) covers columns left..right-1 and rows top..bottom-1 at most, as the
// editor's figures leave their right and bottom edges outside.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Raster.h"
#include "Records.h"

namespace vlm::edit {

// Sets the pixels of a filled figure (kShapeOval, kShapeRoundRect, kShapeRect) in the mask;
// clear = true clears them instead. Coordinates may lie anywhere; the mask clips.
// The rows of a filled figure as spans of columns [from, to], clipped to width x height.
void figureSpans(int shape, long left, long top, long right, long bottom, int cornerWidth, int cornerHeight,
                 int width, int height, const std::function<void(int y, int from, int to)>& visit);
void fillFigure(Bitmask& mask, int shape, long left, long top, long right, long bottom, int cornerWidth,
                int cornerHeight, bool clear = false);
// A filled polygon, nonzero winding rule, vertices at pixel coordinates.
void fillPolygon(Bitmask& mask, const std::vector<Point>& points);

// The edit-mask region of the shapes, in order, over a width x height picture whose origin lies
// at (originX, originY) of the shapes' coordinate system. Without shapes the mask is empty.
// An invert shape takes the complement within the picture.
Bitmask maskRegion(const std::vector<MaskShape>& shapes, int width, int height, int originX = 0, int originY = 0);

// A polyline drawn with a round pen of the given width (a width of at most 1 draws a one-pixel
// line) whose points are moved by (-originX, -originY), set in the mask where clip is set.
void strokeLine(Bitmask& mask, const std::vector<Point>& points, int width, int originX, int originY,
                const Bitmask* clip);

// Feathering levels (rings at most kMaxRings): for every set pixel of the mask, the ring it belongs to (1 = outermost, up
// to rings) or rings + 1 for the interior; 0 outside the mask. A ring is the set of pixels on
// the mask's edge or with one of their eight neighbours outside the mask as it stands after the
// rings before it were removed.
std::vector<std::uint16_t> featherLevels(const Bitmask& mask, int rings);

constexpr int kMaxRings = 65534;

// Bounding box of the set pixels: false when none is set.
bool maskBounds(const Bitmask& mask, int& left, int& top, int& right, int& bottom);

}  // namespace vlm::edit
