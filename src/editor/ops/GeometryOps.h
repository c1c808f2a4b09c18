// Crop, resize, the rotations and the mirror of the document picture, and the rectangle rule
// every routine with a rectangle shares.
#pragma once

#include <optional>
#include <string>

#include "Records.h"

namespace vlm {
class CIDImage;
}

namespace vlm::edit {

// Normalised (left <= right, top <= bottom) and within 0..width, 0..height.
bool rectInside(const Rect& rect, int width, int height);

// Crops to (left, top, right, bottom), right and bottom outside. Nothing unless the rectangle
// lies inside the picture and is not empty.
void cropImage(CIDImage& image, const Rect& rect);

constexpr const char* kResizeRefused = "Size is greater than image and enlargement are not allowed.";
// The Resize panel's decision for a W x H picture and a chosen box: the box to record, or
// nothing (and kResizeRefused) when the box is larger than the picture without enlargement or
// has a side below 1.
std::optional<ResizeParams> resizeBox(int width, int height, int boxWidth, int boxHeight, bool allowEnlargement);
// Fits the picture into the box with high-quality resampling; every side stays at least 1.
// Nothing for a box with a side below 1.
void resizeImage(CIDImage& image, int boxWidth, int boxHeight);

// Rotate to a specific angle records nothing for whole turns (0, 360, -360).
bool angleNeedsRecord(int angle);
// Types 80, 81, 82, 84 rotate clockwise by the angle; 83 mirrors left to right.
void rotateImage(CIDImage& image, int type, int angle);

}  // namespace vlm::edit
