// The drawing side of CIDImage: its 24-bit rows (top to bottom, red-green-blue, no gaps) as a
// QImage, and a packed bitmap as a BMP file for the clipboard.
#pragma once

#include <QByteArray>
#include <QImage>

namespace vlm {

class CIDImage;

// A copy of the pixels; empty when the image holds none.
QImage toQImage(const CIDImage& image);
// A view without copying: valid while the image is unchanged.
QImage viewOf(const CIDImage& image);
// The image as a BMP file (file header + packed device-independent bitmap).
QByteArray bmpFileOf(const CIDImage& image);

}  // namespace vlm
