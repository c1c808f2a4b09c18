/*
 * Wraps a CIDImage's 24-bit RGB rows as a QImage, either sharing its buffer or as a copy. It also
 * turns the image's packed bitmap into a BMP file by putting the 14-byte file header in front.
 */
#include "QtImage.h"

#include <vector>

#include "image/CIDImage.h"

namespace vlm {

QImage viewOf(const CIDImage& image) {
  if (!image.hasImage()) return {};
  // The stride is width * 3 because the rows have no gaps. The QImage borrows the pixels and does
  // not own them.
  return QImage(image.pixels(), image.width(), image.height(), image.width() * 3, QImage::Format_RGB888);
}

QImage toQImage(const CIDImage& image) { return viewOf(image).copy(); }

QByteArray bmpFileOf(const CIDImage& image) {
  std::vector<std::uint8_t> packed;
  if (!image.hasImage() || image.toPackedBitmap(packed) != 0 || packed.size() < 40) return {};
  // BITMAPFILEHEADER: "BM", file size, two reserved words, offset of the pixel rows.
  std::uint32_t headerSize = packed[0] | packed[1] << 8 | packed[2] << 16 | static_cast<std::uint32_t>(packed[3]) << 24;
  // The colour-table count sits at byte 32 of the info header, little-endian; each table entry
  // takes 4 bytes.
  std::uint32_t colours = packed[32] | packed[33] << 8 | packed[34] << 16 | static_cast<std::uint32_t>(packed[35]) << 24;
  // The pixel rows start after the file header, the info header (whose size is its first field)
  // and the colour table: a 40-byte header with no colours gives 54.
  std::uint32_t offset = 14 + headerSize + 4 * colours;
  std::uint32_t size = 14 + static_cast<std::uint32_t>(packed.size());
  QByteArray file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = static_cast<char>(size >> (8 * i));
    file[10 + i] = static_cast<char>(offset >> (8 * i));
  }
  file.append(reinterpret_cast<const char*>(packed.data()), static_cast<qsizetype>(packed.size()));
  return file;
}

}  // namespace vlm
