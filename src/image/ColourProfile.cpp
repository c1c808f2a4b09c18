#include "ColourProfile.h"

#include <lcms2.h>

#include <cmath>
#include <memory>

#include "ImageError.h"

namespace vlm {

namespace {

struct ProfileCloser {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
  void operator()(void* p) const { cmsDeleteTransform(p); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

struct CurveFree {
  void operator()(cmsToneCurve* p) const { cmsFreeToneCurve(p); }
};
using Curve = std::unique_ptr<cmsToneCurve, CurveFree>;

Curve makeCurve(TransferCurve curve) {
  switch (curve) {
    case TransferCurve::kLinear: return Curve(cmsBuildGamma(nullptr, 1.0));
    case TransferCurve::kGamma22: return Curve(cmsBuildGamma(nullptr, 2.2));
    case TransferCurve::kGamma28: return Curve(cmsBuildGamma(nullptr, 2.8));
    case TransferCurve::kSrgb: break;
  }
  // IEC 61966-2-1: Y = ((X + 0.055) / 1.055)^2.4 above 0.04045, X / 12.92 below.
  const cmsFloat64Number parameters[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
  return Curve(cmsBuildParametricToneCurve(nullptr, 4, parameters));
}

// The samples are 8-bit RGB whatever the profile's own class: only RGB profiles describe them.
bool describesRgbSamples(cmsHPROFILE profile) {
  if (cmsGetColorSpace(profile) != cmsSigRgbData) return false;
  cmsProfileClassSignature kind = cmsGetDeviceClass(profile);
  return kind == cmsSigInputClass || kind == cmsSigDisplayClass || kind == cmsSigColorSpaceClass ||
         kind == cmsSigOutputClass;
}

// Most camera pictures carry an sRGB profile: a matrix profile with sRGB's colorants and curve
// would change no sample by more than rounding, so its picture is left as stored and not
// converted at all.
bool isSrgbAlready(cmsHPROFILE profile) {
  if (!cmsIsMatrixShaper(profile)) return false;
  static const double kColorants[3][3] = {
      {0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}};  // D50-adapted
  const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
  const cmsTagSignature curves[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
  for (int c = 0; c < 3; ++c) {
    const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[c]));
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curves[c]));
    if (!xyz || !curve) return false;
    if (std::fabs(xyz->X - kColorants[c][0]) > 0.002 || std::fabs(xyz->Y - kColorants[c][1]) > 0.002 ||
        std::fabs(xyz->Z - kColorants[c][2]) > 0.002)
      return false;
    for (int step = 0; step <= 32; ++step) {
      double x = step / 32.0;
      double srgb = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
      if (std::fabs(cmsEvalToneCurveFloat(curve, static_cast<cmsFloat32Number>(x)) - srgb) > 0.001) return false;
    }
  }
  return true;
}

// Profiles come from outside bytes: a damaged one is a picture shown as it stands, never a
// message on the terminal.
void silentLog(cmsContext, cmsUInt32Number, const char*) {}

}  // namespace

TransferCurve transferCurveForCode(int code) {
  switch (code) {
    case 4: return TransferCurve::kGamma22;
    case 5: return TransferCurve::kGamma28;
    case 8: return TransferCurve::kLinear;
    default: return TransferCurve::kSrgb;
  }
}

std::vector<std::uint8_t> rgbProfileFromPrimaries(const RgbPrimaries& p, TransferCurve transfer) {
  cmsCIExyY white{p.whiteX, p.whiteY, 1.0};
  cmsCIExyYTRIPLE primaries{{p.redX, p.redY, 1.0}, {p.greenX, p.greenY, 1.0}, {p.blueX, p.blueY, 1.0}};
  Curve curve = makeCurve(transfer);
  if (!curve) return {};
  cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
  cmsSetLogErrorHandler(silentLog);
  Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
  cmsUInt32Number size = 0;
  if (!profile || !cmsSaveProfileToMem(profile.get(), nullptr, &size) || size == 0) return {};
  std::vector<std::uint8_t> bytes(size);
  if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) return {};
  bytes.resize(size);
  return bytes;
}

int convertToSrgb(DecodedImage& image) {
  if (image.iccProfile.empty() || !image.hasImage()) return imgerr::kNone;
  std::vector<std::uint8_t> profileBytes = std::move(image.iccProfile);
  image.iccProfile.clear();
  cmsSetLogErrorHandler(silentLog);
  Profile source(cmsOpenProfileFromMem(profileBytes.data(), static_cast<cmsUInt32Number>(profileBytes.size())));
  if (!source || !describesRgbSamples(source.get()) || isSrgbAlready(source.get())) return imgerr::kNone;
  Profile srgb(cmsCreate_sRGBProfile());
  if (!srgb) return imgerr::kOutOfMemory;
  // Perceptual, as the profile's maker intended for pictures; matrix profiles fall back to
  // relative colorimetric with colours outside sRGB clipped.
  Transform transform(cmsCreateTransform(source.get(), TYPE_RGB_8, srgb.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, 0));
  if (!transform) return imgerr::kNone;
  // Row by row: each row fits the transform's pixel count whatever the picture's size.
  std::size_t rowBytes = std::size_t(image.width) * kBytesPerPixel;
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = image.pixels.data() + std::size_t(y) * rowBytes;
    cmsDoTransform(transform.get(), row, row, static_cast<cmsUInt32Number>(image.width));
  }
  return imgerr::kNone;
}

}  // namespace vlm
