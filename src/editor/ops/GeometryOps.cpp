/*
 * Checks rectangles against the picture and drives the CIDImage crop, fit, mirror and rotate
 * calls. Empty rectangles, boxes with a side below 1 and whole turns are refused before the
 * picture is touched.
 */
#include "GeometryOps.h"

#include <cstdint>

#include "image/CIDImage.h"

namespace vlm::edit {

bool rectInside(const Rect& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width &&
         r.bottom <= height;
}

void cropImage(CIDImage& image, const Rect& rect) {
  if (!image.hasImage() || !rectInside(rect, image.width(), image.height())) return;
  if (rect.left == rect.right || rect.top == rect.bottom) return;
  image.crop(rect.left, rect.top, rect.right, rect.bottom);
}

std::optional<ResizeParams> resizeBox(int width, int height, int boxWidth, int boxHeight, bool allowEnlargement) {
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return std::nullopt;
  // Box wider in proportion than a picture taller than wide: the box becomes square.
  if (std::int64_t{boxWidth} * height > std::int64_t{width} * boxHeight && width < height) boxHeight = boxWidth;
  // For a 300 x 600 picture and an 800 x 600 box, 800*600 exceeds 300*600, so the box became 800 x
  // 800 above and passes only with enlargement.
  if ((width >= boxWidth && height >= boxHeight) || allowEnlargement) return ResizeParams{boxWidth, boxHeight};
  return std::nullopt;
}

void resizeImage(CIDImage& image, int boxWidth, int boxHeight) {
  if (!image.hasImage() || boxWidth <= 0 || boxHeight <= 0) return;
  image.fit(boxWidth, boxHeight, true);
}

// C++ % keeps the sign, so -90 stays -90 and needs a record, while -360 gives 0.
bool angleNeedsRecord(int angle) { return angle % 360 != 0; }

void rotateImage(CIDImage& image, int type, int angle) {
  if (!image.hasImage()) return;
  if (type == kMirror) {
    image.mirror();
    return;
  }
  if (angle % 360 == 0) return;
  image.rotate(angle);
}

}  // namespace vlm::edit
