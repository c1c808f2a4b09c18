/*
 * Each function takes one side from the box and derives the other. Aspect ratios are compared by
 * cross multiplication in 64 bits, where products of int sides cannot overflow. Example: 4000x3000
 * into 800x800 fits as 800x600 and fills as 1066x800.
 */
#include "FitGeometry.h"

#include <algorithm>
#include <cstdint>

namespace vlm {

namespace {

// Divides rounding down (1066.67 gives 1066), then clamps to 1..2^31-1; a zero or negative
// denominator gives 1.
int side(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t value = denominator > 0 ? numerator / denominator : 0;
  return static_cast<int>(std::clamp<std::int64_t>(value, 1, 0x7FFFFFFF));
}

}  // namespace

FitSize fitSize(int width, int height, int boxWidth, int boxHeight) {
  std::int64_t w = width, h = height, bw = boxWidth, bh = boxHeight;
  // Equal ratios take this branch: 400x300 into 800x600 gives exactly 800x600.
  if (bw * h >= w * bh) return {side(w * bh, h), std::max(boxHeight, 1)};
  return {std::max(boxWidth, 1), side(h * bw, w)};
}

FitSize fillSize(int width, int height, int boxWidth, int boxHeight) {
  std::int64_t w = width, h = height, bw = boxWidth, bh = boxHeight;
  if (bw * h > w * bh) return {std::max(boxWidth, 1), side(h * bw, w)};
  return {side(w * bh, h), std::max(boxHeight, 1)};
}

FitSize drawFittedSize(int width, int height, int rectWidth, int rectHeight) {
  std::int64_t w = width, h = height, rw = rectWidth, rh = rectHeight;
  if (w * rh > rw * h) return {std::max(rectWidth, 1), side(h * rw, w)};
  return {side(w * rh, h), std::max(rectHeight, 1)};
}

int turnForBox(int width, int height, int boxWidth, int boxHeight) {
  if (boxHeight < boxWidth && width < height) return 270;
  if (boxWidth < boxHeight && height < width) return 90;
  return 0;
}

// A 3000x4000 picture in an 800x600 box fits as 450x600 one way round and 600x800 the other, so
// the covering size is 600x800.
FitSize coveringFitSize(int width, int height, int boxWidth, int boxHeight, bool fill) {
  auto size = fill ? fillSize : fitSize;
  FitSize a = size(width, height, boxWidth, boxHeight);
  FitSize b = size(width, height, boxHeight, boxWidth);
  return {std::max(a.width, b.width), std::max(a.height, b.height)};
}

}  // namespace vlm
