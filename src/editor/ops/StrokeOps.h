// Brush strokes of Paint and Clone: the stroke mask (a wide polyline clipped to the edit mask),
// blending with transparency and feathered edges, the replay of a whole stroke, and the live
// drawing of one new segment while the stroke is being drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "Raster.h"
#include "Records.h"

namespace vlm::edit {

struct StrokeStyle {
  bool clone = false;
  int transparency = 0;          // 0 opaque .. 100 no change
  std::uint32_t color = 0;       // Paint: 0x00BBGGRR
  int width = 1;                 // pen width in image pixels; at most 1 draws a one-pixel line
  int offsetX = 0, offsetY = 0;  // Clone: source minus destination
  bool feathered = false;
  int featherWidth = 0;
  const std::vector<MaskShape>* shapes = nullptr;
};

StrokeStyle paintStyle(const PaintParams& params);
StrokeStyle cloneStyle(const CloneParams& params);

// Renders the stroke on a target whose top-left pixel lies at (originX, originY) of the
// document. Clone reads the source (document coordinates); the source may be the target itself
// (origin 0, 0), in which case pixels changed earlier in the same pass are read changed.
void renderStroke(const Raster& target, int originX, int originY, const std::vector<Point>& points,
                  const StrokeStyle& style, const Raster* source);

// Replays a Paint or Clone record on the whole picture.
void paintStroke(const Raster& image, const PaintParams& params);
void cloneStroke(const Raster& image, const CloneParams& params);

// Draws the newest segment (the last two points) live: the whole stroke is rendered on a crop of
// the stroke-start copy around the segment, and the box around the segment is copied into the
// document. Returns the box (right and bottom inclusive); an empty rectangle when nothing was drawn.
Rect drawLiveSegment(const Raster& document, const PixelCopy& strokeStart, const std::vector<Point>& points,
                     const StrokeStyle& style);

}  // namespace vlm::edit
