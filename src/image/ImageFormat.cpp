/*
 * Keeps one table per format linking type code, detection code, extensions and load/save flags;
 * every lookup walks it linearly. Content detection first yields a detection code from signatures
 * and structure checks, then detectImageType maps that code to a type through the table. A new
 * format therefore needs both a check in detectImageCode and a row here with the same detection
 * code.
 */
#include "ImageFormat.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vlm {

namespace {

// The first extension is the one written for the type, and an empty second slot means there is
// just one. Detection codes differ from type codes: JPEG is type 1 but detection code 3.
constexpr ImageFormat kFormats[] = {
    {imgtype::kJpeg, 3, {"jpg", "jpeg"}, true, true},
    {imgtype::kPng, 4, {"png", {}}, true, true},
    {imgtype::kBmp, 1, {"bmp", {}}, true, true},
    {imgtype::kPcx, 5, {"pcx", {}}, true, true},
    {imgtype::kTiff, 6, {"tif", "tiff"}, true, true},
    {imgtype::kGif, 2, {"gif", {}}, true, false},
    {imgtype::kTga, 14, {"tga", {}}, true, true},
    {imgtype::kWmf, 7, {"wmf", {}}, true, true},
    {imgtype::kPsd, 10, {"psd", {}}, true, true},
    {imgtype::kEmf, 8, {"emf", {}}, true, true},
    {imgtype::kWbmp, 13, {"wbmp", {}}, false, false},
    {imgtype::kWebp, 15, {"webp", {}}, true, true},
    {imgtype::kHeif, 16, {"heic", "heif"}, true, false},
    {imgtype::kAvif, 17, {"avif", {}}, true, false},
};

bool equalsNoCase(std::string_view a, std::string_view b) {
  // Casting to unsigned char is needed because std::tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Empty table slots are skipped, and an empty extension matches nothing.
int typeForExtension(std::string_view extension) {
  if (extension.empty()) return imgtype::kNone;
  for (const ImageFormat& format : kFormats)
    for (std::string_view candidate : format.extensions)
      if (!candidate.empty() && equalsNoCase(candidate, extension)) return format.type;
  return imgtype::kNone;
}

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) {
  // The top byte is widened before shifting by 24 so a value above 0x7F never shifts into an int's
  // sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool startsWith(ByteSpan bytes, const void* signature, std::size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), signature, n) == 0;
}

bool looksLikeBmp(ByteSpan b) {
  if (b.size() < 18 || b[0] != 'B' || b[1] != 'M') return false;
  // BMP is accepted only when the little-endian 32-bit value at offset 14 is one of the listed
  // values.
  std::uint32_t header = le32(&b[14]);
  return header == 12 || header == 16 || header == 40 || header == 52 || header == 56 || header == 64 ||
         header == 108 || header == 124;
}

bool looksLikePcx(ByteSpan b) {
  if (b.size() < 128 || b[0] != 0x0A) return false;
  bool version = b[1] == 0 || b[1] == 2 || b[1] == 3 || b[1] == 4 || b[1] == 5;
  bool encoding = b[2] == 0 || b[2] == 1;
  bool depth = b[3] == 1 || b[3] == 2 || b[3] == 4 || b[3] == 8;
  // Besides the byte checks, the 16-bit value at 8 must not be below the one at 4, nor the one at
  // 10 below the one at 6.
  return version && encoding && depth && le16(&b[8]) >= le16(&b[4]) && le16(&b[10]) >= le16(&b[6]);
}

bool looksLikeWmf(ByteSpan b) {
  static const std::uint8_t placeable[] = {0xD7, 0xCD, 0xC6, 0x9A};
  if (startsWith(b, placeable, 4)) return true;
  // A bare metafile header: type 1 (memory) or 2 (disk), header size 9 words, version 0x100/0x300.
  if (b.size() < 18) return false;
  std::uint16_t type = le16(&b[0]), words = le16(&b[2]), version = le16(&b[4]);
  return (type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300);
}

bool looksLikeEmf(ByteSpan b) {
  // Needs at least 88 bytes, a first 32-bit value of 1, and " EMF" at offset 40.
  return b.size() >= 88 && le32(&b[0]) == 1 && b[40] == ' ' && b[41] == 'E' && b[42] == 'M' && b[43] == 'F';
}

bool looksLikeTga(ByteSpan b) {
  static const char footer[] = "TRUEVISION-XFILE.";
  // The 18 compared bytes include the literal's closing NUL.
  if (b.size() >= 44 + 18 && std::memcmp(&b[b.size() - 18], footer, 18) == 0) return true;
  if (b.size() < 18) return false;
  std::uint8_t colorMapType = b[1], imageType = b[2], depth = b[16];
  bool typeOk = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 ||
                imageType == 11;
  bool depthOk = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  bool mapped = imageType == 1 || imageType == 9;
  // The colour-map byte must be 0 or 1 and must agree with whether the image type is a mapped one
  // (1 or 9).
  if (colorMapType > 1 || !typeOk || !depthOk || mapped != (colorMapType == 1)) return false;
  if (mapped) {
    std::uint8_t entryBits = b[7];
    if (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32) return false;
  }
  // Both 16-bit values at 12 and 14 must be nonzero, and the top two bits of byte 17 clear.
  return le16(&b[12]) > 0 && le16(&b[14]) > 0 && (b[17] & 0xC0) == 0;
}

// WBMP type 0: two zero bytes, width and height as multi-byte integers, then exactly the rows.
bool looksLikeWbmp(ByteSpan b) {
  if (b.size() < 4 || b[0] != 0 || b[1] != 0) return false;
  std::size_t at = 2;
  std::uint64_t size[2] = {0, 0};
  for (std::uint64_t& value : size) {
    int digits = 0;
    for (;;) {
      // At most four bytes per integer caps each value at 28 bits, so the product below cannot
      // overflow 64 bits.
      if (at >= b.size() || ++digits > 4) return false;
      std::uint8_t byte = b[at++];
      value = (value << 7) | (byte & 0x7F);
      if (!(byte & 0x80)) break;
    }
    if (value == 0) return false;
  }
  // Example: 00 00 0A 02 gives width 10 and height 2, with rows of (10+7)/8 = 2 bytes. Exactly 4
  // bytes must follow, 8 in all; any trailing byte rejects the file.
  return b.size() - at == (size[0] + 7) / 8 * size[1];
}

bool looksLikeWebp(ByteSpan b) { return b.size() >= 16 && startsWith(b, "RIFF", 4) && std::memcmp(&b[8], "WEBPVP8", 7) == 0; }

std::uint32_t be32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// An ISO base media file opening with a file-type box whose brands name a still picture: the
// AVIF code when AV1 coding is named, else the HEIF code for HEVC-coded and generic pictures.
// The major brand decides; a generic one ("mif1") leaves it to the compatible brands.
int heifFamilyCode(ByteSpan b) {
  if (b.size() < 16 || std::memcmp(&b[4], "ftyp", 4) != 0) return 0;
  std::uint64_t boxSize = be32(&b[0]);
  if (boxSize < 16) return 0;
  // A box size larger than the data only reaches the end of the buffer.
  std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(boxSize, b.size()));
  auto kind = [&](std::size_t at) {
    for (const char* brand : {"avif", "avis"})
      if (std::memcmp(&b[at], brand, 4) == 0) return 17;
    for (const char* brand : {"heic", "heix", "hevc", "hevx", "heim", "heis"})
      if (std::memcmp(&b[at], brand, 4) == 0) return 16;
    // kind gives 17 for an AV1 brand, 16 for an HEVC brand, 1 for a generic brand and 0 for
    // anything else.
    return std::memcmp(&b[at], "mif1", 4) == 0 || std::memcmp(&b[at], "msf1", 4) == 0 ? 1 : 0;
  };
  int major = kind(8);
  if (major > 1) return major;
  int found = major == 1 ? 16 : 0;
  // Compatible brands start at 16; bytes 12 to 15 are skipped. Example: major "mif1" with
  // compatible "mif1","avif" returns 17; major "msf1" with only "mif1" returns 16; an unlisted
  // major with no listed brand returns 0.
  for (std::size_t at = 16; at + 4 <= end; at += 4) {
    int brand = kind(at);
    if (brand == 17) return 17;
    if (brand != 0) found = 16;
  }
  return found;
}

}  // namespace

std::span<const ImageFormat> imageFormats() { return kFormats; }

const ImageFormat* findImageFormat(int type) {
  for (const ImageFormat& format : kFormats)
    if (format.type == type) return &format;
  return nullptr;
}

int imageTypeFromPath(std::string_view path) {
  std::size_t dot = path.find_last_of('.');
  std::size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory: "dir.v2/photo" gives kNone, "a/b.JPG"
  // gives kJpeg, and "file." gives kNone through the empty extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return imgtype::kNone;
  return typeForExtension(path.substr(dot + 1));
}

int imageTypeFromShortName(std::string_view name, int current) {
  // WBMP has no short name: stored pictures are never of that kind.
  int type = typeForExtension(name);
  return type == imgtype::kNone || type == imgtype::kWbmp ? current : type;
}

std::string_view imageExtensionForType(int type) {
  const ImageFormat* format = findImageFormat(type);
  // The first slot, so kJpeg gives "jpg" and kTiff "tif".
  return format ? format->extensions[0] : std::string_view{};
}

int detectImageCode(ByteSpan b) {
  static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
  if (startsWith(b, png, sizeof png)) return 4;
  if (startsWith(b, jpeg, sizeof jpeg)) return 3;
  if (startsWith(b, "GIF87a", 6) || startsWith(b, "GIF89a", 6)) return 2;
  if (startsWith(b, "II*\0", 4) || startsWith(b, "MM\0*", 4)) return 6;
  if (startsWith(b, "8BPS", 4)) return 10;
  if (looksLikeWebp(b)) return 15;
  // 16 and 17 are already the HEIF and AVIF detection codes of the table.
  if (int code = heifFamilyCode(b)) return code;
  if (looksLikeEmf(b)) return 8;
  if (looksLikeWmf(b)) return 7;
  if (looksLikeBmp(b)) return 1;
  if (looksLikePcx(b)) return 5;
  if (looksLikeWbmp(b)) return 13;
  // TGA comes last because, without its footer, it has no fixed signature to match.
  if (looksLikeTga(b)) return 14;
  return 0;
}

int detectImageType(ByteSpan bytes) {
  int code = detectImageCode(bytes);
  if (code == 0) return imgtype::kNone;
  for (const ImageFormat& format : kFormats)
    if (format.detectionCode == code) return format.type;
  return imgtype::kNone;
}

}  // namespace vlm
