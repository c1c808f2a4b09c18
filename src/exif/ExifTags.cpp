/*
 * Maps TIFF and Exif tag numbers to a display name, an order key and a decoder, and turns a value
 * into text for the decoders that do not go by the TIFF type. findTag scans the table from its
 * start. decoderBytes tells the caller how many bytes from the value position a decoder reads, so
 * they can be checked with holds() before decodeValue reads them. decodeValue names enumerated
 * 16-bit values, formats rationals or expands the security letter.
 */
#include "ExifTags.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace vlm::exif {

namespace {

using D = Decoder;

// Upper bound, in characters, for one rational list's text. It is checked before each item, so the
// text can pass it by one item.
constexpr std::size_t kMaxDecodedText = 64 * 1024;

// Tag number, display name, sort key and decoder. Keys are shared freely (420 by many
// image-structure tags), and ExifList keeps equal keys in insertion order. The table needs no
// order, since findTag scans it whole.
constexpr TagInfo kTags[] = {
    {256, "Image Width", 250, D::None},
    {257, "Image Length", 260, D::None},
    {258, "Bits per Sample", 420, D::None},
    {259, "Compression", 420, D::Compression},
    {262, "Photometric Interpretation", 210, D::Photometric},
    {266, "Fill Order", 420, D::None},
    {269, "Document Name", 220, D::None},
    {270, "Image Description", 230, D::None},
    {271, "Make", 10, D::None},
    {272, "Model", 20, D::None},
    {273, "Strip Offset", 420, D::Hidden},
    {274, "Orientation", 380, D::Orientation},
    {277, "Samples per Pixel", 420, D::None},
    {278, "Rows per Strip", 420, D::None},
    {279, "Strip Byte Count", 420, D::None},
    {282, "X Resolution", 410, D::None},
    {283, "Y Resolution", 410, D::None},
    {284, "Planar Configuration", 420, D::None},
    {296, "Resolution Units", 410, D::ResolutionUnit},
    {301, "Transfer Function", 440, D::None},
    {305, "Software", 450, D::None},
    {306, "Date/Time", 30, D::None},
    {315, "Artist", 300, D::None},
    {318, "White Point", 310, D::None},
    {319, "Primary Chromaticities", 320, D::None},
    {342, "Transfer Range", 460, D::None},
    {512, "JPEG Proc", 470, D::None},
    {513, "JPEG Interchange Format", 470, D::None},
    {514, "JPEG Interchange Fmt Length", 470, D::None},
    {529, "YCbCr Coefficients", 430, D::None},
    {530, "YCbCr Sub Sampling", 430, D::None},
    {531, "YCbCr Positioning", 430, D::YCbCrPositioning},
    {33421, "CFA Repeat Pattern Dim.", 610, D::None},
    {33422, "CFA Pattern", 610, D::None},
    {33423, "Battery Level", 250, D::None},
    {33432, "Copyright", 250, D::None},
    {33434, "Exposure Time", 70, D::Exposure},
    {33437, "F Number", 50, D::Decimal},
    {33723, "IPTC/NAA", 600, D::None},
    {34665, "Exif Offset", 700, D::Hidden},
    {34675, "Inter Color Profile", 450, D::None},
    {34850, "Exposure Program", 60, D::ExposureProgram},
    {34852, "Spectral Sensitivity", 200, D::None},
    {34853, "GPS Information", 460, D::None},
    {34855, "ISO Speed Rating", 50, D::None},
    {34856, "OECF", 590, D::None},
    {36864, "Exif Version", 580, D::None},
    {36867, "Date Time Original", 30, D::None},
    {36868, "Date Time Digitized", 30, D::None},
    {37121, "Components Configuration", 400, D::None},
    {37122, "Compressed Bits/Pixel", 420, D::None},
    {37377, "Shutter Speed Value", 100, D::Decimal},
    {37378, "Aperture Value", 108, D::Decimal},
    {37379, "Brightness Value", 120, D::Decimal},
    {37380, "Exposure Bias Value", 80, D::Decimal},
    {37381, "Max Aperture Value", 110, D::Decimal},
    {37382, "Subject Distance", 130, D::None},
    {37383, "Metering Mode", 140, D::Metering},
    {37384, "Light Source", 150, D::LightSource},
    {37385, "Flash", 160, D::Flash},
    {37386, "Focal Length", 51, D::Decimal},
    {37394, "Security Classification", 470, D::Security},
    {37500, "Maker Notes", 500, D::None},
    {37510, "User Comments", 510, D::None},
    {37520, "Sub Sec Time", 40, D::None},
    {37521, "Sub Sec Time Original", 40, D::None},
    {37522, "Sub Sec Time Digitized", 40, D::None},
    {40960, "Flash Pix Version", 480, D::None},
    {40961, "Color Space", 210, D::None},
    {40962, "Exif Image Width", 230, D::None},
    {40963, "Exif Image Length", 240, D::None},
    {40965, "Interoperability Offset", 700, D::Hidden},
    {41483, "Flash Energy", 170, D::None},
    {41484, "Spatial Frequency Response", 140, D::None},
    {41486, "Focal Plane X Resolution", 490, D::None},
    {41487, "Focal Plane Y Resolution", 490, D::None},
    {41488, "Focal Plane Resolution Units", 490, D::FocalPlaneUnit},
    {41492, "Subject Location", 190, D::None},
    {41493, "Exposure Index", 90, D::None},
    {41495, "Sensing Method", 200, D::Sensing},
    {41728, "File Source", 520, D::None},
    {41729, "Scene Type", 530, D::None},
    {1, "Interoperability Index", 700, D::None},
    {2, "Interoperability Version", 700, D::None},
    {4096, "Related Image File Format", 290, D::None},
    {4097, "Related Image Width", 270, D::None},
    {4098, "Related Image Length", 280, D::None},
};

using Names = std::initializer_list<std::pair<int, const char*>>;

// Each list is a function-local static, so the returned reference stays valid after the call. A
// decoder without its own list gets the empty one, and any unlisted number falls back to its plain
// digits in decodeValue.
const Names& namesFor(Decoder decoder) {
  static const Names none = {};
  static const Names compression = {{1, "no compression"}, {6, "TIFF/JPEG compression"}};
  static const Names photometric = {{1, "Black Is Zero"}, {2, "RGB"}, {6, "YCbCr color space"}, {32803, "CFA"}};
  static const Names orientation = {
      {1, "upper left"}, {3, "lower right"}, {6, "upper right"}, {8, "lower left"}, {9, "undefined"}};
  static const Names resolutionUnit = {{1, "no unit"}, {2, "inch"}, {3, "centimeter"}};
  static const Names focalPlaneUnit = {{1, "no-unit"}, {2, "inch"}, {3, "centimeter"}};
  static const Names positioning = {{1, "center of pixel array"}, {2, "the datum point"}};
  static const Names metering = {
      {1, "average"}, {2, "center weighted average"}, {3, "spot"}, {4, "multi-spot"}, {5, "multi-segment"}};
  static const Names light = {{0, "auto"}, {1, "daylight"}, {2, "fluorescent"}, {3, "tungsten"}, {10, "flash"}};
  static const Names flash = {{0, "flash was not used"}, {1, "flash was used"}};
  static const Names program = {{1, "manual control"},
                                {2, "program normal"},
                                {3, "aperture priority"},
                                {4, "shutter priority"},
                                {5, "program creative (slow program)"},
                                {6, "program action(high-speed program)"},
                                {7, "portrait mode"},
                                {8, "landscape mode"}};
  static const Names sensing = {{2, "one chip color area sensor"}};
  switch (decoder) {
    case D::Compression: return compression;
    case D::Photometric: return photometric;
    case D::Orientation: return orientation;
    case D::ResolutionUnit: return resolutionUnit;
    case D::FocalPlaneUnit: return focalPlaneUnit;
    case D::YCbCrPositioning: return positioning;
    case D::Metering: return metering;
    case D::LightSource: return light;
    case D::Flash: return flash;
    case D::ExposureProgram: return program;
    case D::Sensing: return sensing;
    default: return none;
  }
}

// Formats one double into a fixed buffer; snprintf truncates anything longer than 399 characters.
std::string printed(const char* format, double value) {
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// One rational as the "decimal" decoder shows it: signed parts, one decimal.
std::string decimalText(std::int32_t n, std::int32_t d) {
  // A zero denominator is shown as the fraction it is rather than as "inf" or "nan".
  if (d == 0) return std::to_string(n) + "/0";
  // The parts arrive as signed 32-bit numbers: stored 0xFFFFFFFF and 3 mean -1/3, shown as "-0.3".
  return printed("%.1f", double(n) / double(d));
}

// One exposure time: short ones as a fraction of a second, long ones in seconds.
std::string exposureText(std::uint32_t n, std::uint32_t d) {
  // A zero denominator shows the fraction itself, as in decimalText.
  if (d == 0) return std::to_string(n) + "/0";
  // 0/d would otherwise be "1/inf of a second".
  if (n == 0) return "0.000 seconds";
  // A denominator above the numerator gives a reciprocal rounded to a whole number: 1/250 gives
  // "1/250 of a second" and 3/10 gives "1/3 of a second". 10/4 gives "2.500 seconds" and 1/1 gives
  // "1.000 seconds".
  if (d > n) return printed("1/%.0f of a second", double(d) / double(n));
  return printed("%.3f seconds", double(n) / double(d));
}

std::string securityText(std::uint8_t c) {
  switch (c) {
    case 'C': return "C=Confidential";
    case 'R': return "R=Restricted";
    case 'S': return "S=Secret";
    case 'T': return "T=Top Secret";
    case 'U': return "U=Unrestricted";
    case 0: return {};  // a zero byte ends the text
    // Any other byte is shown as itself, one character.
    default: return std::string(1, char(c));
  }
}

}  // namespace

// Linear search; the first entry with the number wins.
const TagInfo* findTag(std::uint16_t tag) {
  for (const TagInfo& info : kTags)
    if (info.tag == tag) return &info;
  return nullptr;
}

int tagTableSize() { return int(std::size(kTags)); }

// Counts the bytes that decodeValue reads: none for decoders that read nothing, one for the
// security letter, 8 per rational and 2 for every enumerated decoder. The count is in 64 bits, so
// a count of 2^32 - 1 cannot overflow.
std::uint64_t decoderBytes(Decoder decoder, std::uint32_t count) {
  switch (decoder) {
    case D::None:
    case D::Hidden: return 0;
    case D::Security: return 1;
    case D::Decimal:
    case D::Exposure: return std::uint64_t{count} * 8;
    default: return 2;
  }
}

std::string decodeValue(Decoder decoder, const ExifData& data, std::uint32_t position, std::uint32_t count) {
  switch (decoder) {
    case D::None:
    case D::Hidden: return {};
    // Only the first byte counts: 'S' gives "S=Secret".
    case D::Security: return securityText(std::uint8_t(ReadNumber(data, position, 1)));
    case D::Decimal:
    case D::Exposure: {
      std::string text;
      // These values have no line wrap; a crafted count must not make one line of megabytes.
      for (std::uint32_t i = 0; i < count && text.size() < kMaxDecodedText; ++i) {
        // Computed in 64 bits so the position plus 8 per item cannot wrap. A rational past the
        // data reads as 0/0 through ReadNumber.
        std::uint64_t at = std::uint64_t{position} + 8 * std::uint64_t{i};
        std::uint32_t n = ReadNumber(data, at, 4), d = ReadNumber(data, at + 4, 4);
        // Values are separated by a comma and a space, as in "2.8, 4.0".
        if (i) text += ", ";
        text += decoder == D::Decimal ? decimalText(std::int32_t(n), std::int32_t(d)) : exposureText(n, d);
      }
      return text;
    }
    default: {
      // Read as 16 bits whatever the entry's type: Orientation 6 gives "upper right", and an
      // unlisted 2 gives "2".
      int value = int(ReadNumber(data, position, 2));
      for (const auto& [number, name] : namesFor(decoder))
        if (number == value) return name;
      return std::to_string(value);
    }
  }
}

}  // namespace vlm::exif
