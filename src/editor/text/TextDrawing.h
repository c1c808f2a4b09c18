// Drawing a text record onto a picture with the platform's fonts. Needs a QGuiApplication; the
// command line makes one under the offscreen platform.
#pragma once

#include "editor/ops/Apply.h"
#include "editor/ops/Records.h"

namespace vlm {
class CIDImage;
}

namespace vlm::edit {

// The font's character height in pixels for a size in points, at the 96 dots per inch the
// editor assumes for its pictures.
int textPixelHeight(int points);

// Draws the text in the record's rectangle: left-aligned from the top, broken at line breaks
// and between words to fit the width, clipped to the rectangle, on a transparent background.
// False (the picture unchanged) when no font can be made.
bool drawTextRecord(CIDImage& image, const TextParams& params);

// The drawer to hand to applyRecord.
TextDrawer textDrawer();

}  // namespace vlm::edit

namespace vlm::edit {

// Makes the process's QGuiApplication on the offscreen platform when there is none, for
// programs without windows that draw text records. False when it cannot be made.
bool ensureTextPlatform();

}  // namespace vlm::edit
