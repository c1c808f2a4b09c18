/*
 * Builds the small test pictures as packed three-byte pixels, row after row, and copies them to
 * and from CIDImage. noisePicture fills one from a seeded generator, so the same seed gives the
 * same picture on every run.
 */
#include "EditorTestSupport.h"

#include <cstring>

namespace vlmtest {

Picture::Picture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    : width(w), height(h), bytes(std::size_t(w) * std::size_t(h) * 3) {
  // Each pixel takes three bytes, so the loop steps by 3 and writes r, g and b at offsets 0, 1 and
  // 2.
  for (std::size_t i = 0; i < bytes.size(); i += 3) bytes[i] = r, bytes[i + 1] = g, bytes[i + 2] = b;
}

Picture noisePicture(int w, int h, std::uint32_t seed) {
  Picture p(w, h);
  // The seed is scaled before use, so nearby seeds such as 1 and 2 still start the generator far
  // apart. Each pixel then advances the state one linear congruential step.
  std::uint32_t state = seed * 2654435761u + 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      // Blocks of 5 by 5 pixels where (x / 5 + y / 5) % 3 == 0 are flat. For example, the block at
      // x 0–4, y 0–4 gets the fixed values 60, 100 and 140.
      bool flat = ((x / 5) + (y / 5)) % 3 == 0;
      std::uint8_t* q = p.at(x, y);
      // Shifting by 8, 15 and 22 gives each channel different bits of the state, so the three
      // channels of a noisy pixel differ.
      for (int c = 0; c < 3; ++c) q[c] = flat ? std::uint8_t(60 + 40 * c) : std::uint8_t(state >> (8 + 7 * c));
    }
  return p;
}

void toImage(const Picture& picture, vlm::CIDImage& image) {
  image.allocate(picture.width, picture.height);
  // The copy runs only when allocate produced an image. It takes picture.bytes.size() bytes, so it
  // relies on the image using the same packed three-byte layout.
  if (image.hasImage()) std::memcpy(image.pixels(), picture.bytes.data(), picture.bytes.size());
}

Picture fromImage(const vlm::CIDImage& image) {
  Picture p;
  // An image with no pixels gives a default Picture of 0 by 0 with no bytes.
  if (!image.hasImage()) return p;
  p.width = image.width();
  p.height = image.height();
  p.bytes.assign(image.pixels(), image.pixels() + image.byteCount());
  return p;
}

}  // namespace vlmtest
