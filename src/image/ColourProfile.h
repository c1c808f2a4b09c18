// Colour management: pictures carrying an ICC profile are brought to sRGB, the colours every
// screen path, thumbnail and stored picture of the program assumes. A picture without a profile
// is taken as sRGB already.
#pragma once

#include <cstdint>
#include <vector>

#include "Codec.h"

namespace vlm {

// Chromaticities (CIE xy) of the three primaries and the white point.
struct RgbPrimaries {
  double redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
};
inline constexpr RgbPrimaries kSrgbPrimaries{0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290};

enum class TransferCurve { kSrgb, kLinear, kGamma22, kGamma28 };

// The curve of an ITU-T H.273 transfer characteristics code. The camera curves (BT.709, BT.601,
// BT.2020) and codes without a curve of their own are shown as sRGB, as screens show them.
TransferCurve transferCurveForCode(int code);

// An ICC profile (bytes) for RGB samples in these primaries with this curve; empty when the
// primaries cannot make one.
std::vector<std::uint8_t> rgbProfileFromPrimaries(const RgbPrimaries& primaries, TransferCurve curve);

// Converts the picture's pixels from image.iccProfile to sRGB and clears the profile. Nothing
// happens (0) when there is no profile, or it is not an RGB profile, or it cannot be read or
// used: the samples are then shown as they are, like those of a picture without a profile.
// imgerr::kOutOfMemory when memory runs out.
int convertToSrgb(DecodedImage& image);

}  // namespace vlm
