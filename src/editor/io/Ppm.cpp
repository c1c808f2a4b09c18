/*
 * Reads binary P6 pixmaps into 8-bit RGB and writes P6 pixmaps and P4 bitmaps. readPpm carries one
 * byte cursor through three header() calls and checks every size against the data before it
 * allocates. It then either copies 8-bit samples as they are or scales wider ones to 0..255.
 */
#include "Ppm.h"

#include <cstring>

namespace vlm::edit {

namespace {

// Skips white space and comments, then reads a decimal number of at most 9 digits.
bool header(const std::uint8_t* d, std::size_t size, std::size_t& pos, long& out) {
  // A comment runs to the line end and is skipped like white space. Nine digits keep out below
  // 10^9, which fits any long; a tenth digit, or none at all, fails.
  while (pos < size) {
    std::uint8_t c = d[pos];
    if (c == '#') {
      while (pos < size && d[pos] != '\n' && d[pos] != '\r') ++pos;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      ++pos;
    } else {
      break;
    }
  }
  int digits = 0;
  out = 0;
  while (pos < size && d[pos] >= '0' && d[pos] <= '9') {
    if (++digits > 9) return false;
    out = out * 10 + (d[pos++] - '0');
  }
  return digits > 0;
}

}  // namespace

std::optional<PpmImage> readPpm(const std::uint8_t* d, std::size_t size, std::string& error, std::uint64_t maxPixels) {
  std::size_t pos = 2;
  long w = 0, h = 0, maxval = 0;
  if (size < 2 || d[0] != 'P' || d[1] != '6') {
    error = "not a binary PPM (P6) file";
    return std::nullopt;
  }
  if (!header(d, size, pos, w) || !header(d, size, pos, h) || !header(d, size, pos, maxval) || pos >= size) {
    error = "damaged PPM header";
    return std::nullopt;
  }
  ++pos;  // the single white-space byte before the samples
  // Each side is at most 65535, so the 64-bit product cannot overflow before the maxPixels test.
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535 || std::uint64_t(w) * std::uint64_t(h) > maxPixels) {
    error = "PPM picture size out of range";
    return std::nullopt;
  }
  if (maxval <= 0 || maxval > 65535) {
    error = "PPM maximum value out of range";
    return std::nullopt;
  }
  std::size_t bytesPerSample = maxval > 255 ? 2 : 1;
  std::size_t samples = std::size_t(w) * std::size_t(h) * 3;
  // pos is at most size here, so the subtraction cannot wrap.
  if (size - pos < samples * bytesPerSample) {
    error = "PPM file is shorter than its picture";
    return std::nullopt;
  }
  PpmImage out;
  out.width = int(w);
  out.height = int(h);
  out.pixels.resize(samples);
  const std::uint8_t* s = d + pos;
  if (maxval == 255) {
    std::memcpy(out.pixels.data(), s, samples);
    return out;
  }
  for (std::size_t i = 0; i < samples; ++i) {
    // Two-byte samples are read high byte first and held to maxval, then scaled with rounding:
    // with maxval 1023, 512 gives (512 * 255 + 511) / 1023 = 128.
    long v = bytesPerSample == 2 ? (long(s[2 * i]) << 8) | s[2 * i + 1] : long(s[i]);
    if (v > maxval) v = maxval;
    out.pixels[i] = maxval == 255 ? std::uint8_t(v) : std::uint8_t((v * 255 + maxval / 2) / maxval);
  }
  return out;
}

std::string ppmHeader(int width, int height) {
  return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
}

std::vector<std::uint8_t> writePpm(const std::uint8_t* pixels, int width, int height) {
  std::string head = ppmHeader(width, height);
  std::vector<std::uint8_t> out(head.begin(), head.end());
  std::size_t bytes = std::size_t(width) * std::size_t(height) * 3;
  out.insert(out.end(), pixels, pixels + bytes);
  return out;
}

std::vector<std::uint8_t> writePbm(const Bitmask& mask) {
  std::string head = "P4\n" + std::to_string(mask.width) + " " + std::to_string(mask.height) + "\n";
  std::vector<std::uint8_t> out(head.begin(), head.end());
  // Rows are padded to whole bytes, with the leftmost pixel in the top bit: width 10 takes 2 bytes
  // a row, and x = 9 sets 0x40 in the second byte.
  std::size_t rowBytes = (std::size_t(mask.width) + 7) / 8;
  for (int y = 0; y < mask.height; ++y) {
    std::size_t start = out.size();
    out.resize(start + rowBytes, 0);
    for (int x = 0; x < mask.width; ++x)
      if (mask.get(x, y)) out[start + std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
  }
  return out;
}

}  // namespace vlm::edit
