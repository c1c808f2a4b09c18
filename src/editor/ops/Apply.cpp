/*
 * Applies one operation record to a CIDImage. applyRecord first checks that the params alternative
 * matches the type. It then works on a copy whose values the Normaliser visitor has held to range,
 * and dispatches on the type to the operation's routine. Pixel operations go through one Raster
 * view of the picture. Crop, resize and the rotations take the image itself and ask the caller to
 * drop its mask.
 */
#include "Apply.h"

#include <algorithm>
#include <cmath>

#include "AdjustOps.h"
#include "EffectOps.h"
#include "GeometryOps.h"
#include "MaskOps.h"
#include "Raster.h"
#include "RedEye.h"
#include "StrokeOps.h"
#include "image/CIDImage.h"

namespace vlm::edit {

namespace {

int slider(int v) { return std::clamp(v, -100, 100); }
int percent(int v) { return std::clamp(v, 0, 100); }

// Every shape's point list is cut to kMaxFreehandPoints, whatever its tool.
void limitMask(MaskSettings& mask) {
  mask.featherWidth = std::clamp(mask.featherWidth, 0, 100);
  for (MaskShape& shape : mask.shapes)
    if (shape.points.size() > kMaxFreehandPoints) shape.points.resize(kMaxFreehandPoints);
}

// One overload per parameter struct, as std::visit requires; types with nothing to limit have
// empty bodies. Area types normalise their inner values with the same overloads the whole-picture
// types use.
struct Normaliser {
  void operator()(BrightnessContrastParams& p) const {
    p.light = slider(p.light), p.mid = slider(p.mid), p.dark = slider(p.dark), p.contrast = slider(p.contrast);
  }
  void operator()(ColorBalanceParams& p) const {
    p.red = slider(p.red), p.green = slider(p.green), p.blue = slider(p.blue);
  }
  void operator()(CropParams&) const {}
  void operator()(BrightenAreaParams& p) const {
    (*this)(p.values);
    limitMask(p.mask);
  }
  void operator()(RedEyeParams& p) const { p.threshold = percent(p.threshold), p.range = percent(p.range); }
  void operator()(CloneParams& p) const {
    p.transparency = percent(p.transparency);
    // Negative widths become 0; there is no upper bound here.
    p.width = std::max(p.width, 0);
    if (p.points.size() > kMaxStrokePoints) p.points.resize(kMaxStrokePoints);
    limitMask(p.mask);
  }
  void operator()(DefocusParams& p) const {
    p.shape = std::clamp(p.shape, 0, 2);
    p.amount = percent(p.amount);
    p.cornerWidth = std::clamp(p.cornerWidth, 0, 65535), p.cornerHeight = std::clamp(p.cornerHeight, 0, 65535);
  }
  void operator()(SharpenBlurAreaParams& p) const {
    p.amount = slider(p.amount);
    limitMask(p.mask);
  }
  void operator()(FadeParams& p) const {
    p.shape = std::clamp(p.shape, 0, 2);
    p.cornerWidth = std::clamp(p.cornerWidth, 0, 65535), p.cornerHeight = std::clamp(p.cornerHeight, 0, 65535);
  }
  void operator()(SharpenBlurParams& p) const { p.amount = slider(p.amount); }
  void operator()(ColorInAreaParams& p) const {
    (*this)(p.values);
    limitMask(p.mask);
  }
  void operator()(AutoAdjustParams& p) const {
    p.saturation = slider(p.saturation), p.brightness = slider(p.brightness);
  }
  void operator()(GrayScaleParams&) const {}
  void operator()(TextParams& p) const {
    // limitTextParams is the same call recordFromJson makes after reading; only the size is held
    // to a range here as well.
    limitTextParams(p);
    p.size = std::clamp(p.size, 0, 1000);
  }
  void operator()(PaintParams& p) const {
    p.transparency = percent(p.transparency);
    // NaN, infinite and negative widths become 0 before the cap, so the width ends in 0..10^6.
    if (!std::isfinite(p.width) || p.width < 0) p.width = 0;
    p.width = std::min(p.width, 1.0e6);
    if (p.points.size() > kMaxStrokePoints) p.points.resize(kMaxStrokePoints);
    limitMask(p.mask);
  }
  void operator()(ResizeParams&) const {}
  void operator()(HslParams& p) const {
    p.hue = slider(p.hue), p.saturation = slider(p.saturation), p.lightness = slider(p.lightness);
  }
  void operator()(HslInAreaParams& p) const {
    (*this)(p.values);
    limitMask(p.mask);
  }
  void operator()(RotateParams&) const {}
};

}  // namespace

// The caller's record is copied, never changed.
OperationRecord normalisedRecord(const OperationRecord& record) {
  OperationRecord out = record;
  std::visit(Normaliser{}, out.params);
  return out;
}

ApplyOutcome applyRecord(CIDImage& image, const OperationRecord& original, const TextDrawer& drawText) {
  ApplyOutcome outcome;
  // A record whose params alternative does not fit its type returns an empty outcome without
  // touching the picture.
  if (!paramsMatchType(original)) return outcome;
  const OperationRecord record = normalisedRecord(original);
  // The Raster is taken once before the switch. The cases that change the picture's size use image
  // directly and never read r.
  Raster r = rasterOf(image);
  const RecordParams& p = record.params;
  switch (record.type) {
    case kBrightnessContrast: {
      const auto& v = std::get<BrightnessContrastParams>(p);
      brightnessContrast(r, v.light, v.mid, v.dark, v.contrast);
      break;
    }
    case kColorBalance: {
      const auto& v = std::get<ColorBalanceParams>(p);
      colorBalance(r, v.red, v.green, v.blue);
      break;
    }
    // clearsMask is set whatever cropImage then does with the rectangle.
    case kCrop:
      outcome.clearsMask = true;
      cropImage(image, std::get<CropParams>(p).rect);
      break;
    case kBrightenArea: {
      const auto& v = std::get<BrightenAreaParams>(p);
      brightenArea(r, v.values, v.mask);
      break;
    }
    case kRedEye: {
      const auto& v = std::get<RedEyeParams>(p);
      redEye(r, v.rect, v.threshold, v.range);
      break;
    }
    case kClone:
      cloneStroke(r, std::get<CloneParams>(p));
      break;
    case kDefocus: {
      const auto& v = std::get<DefocusParams>(p);
      if (v.amount != 0) defocus(r, v);
      break;
    }
    case kSharpenBlurArea: {
      const auto& v = std::get<SharpenBlurAreaParams>(p);
      sharpenBlurArea(r, v.amount, v.mask);
      break;
    }
    case kFade:
      fade(r, std::get<FadeParams>(p));
      break;
    case kSharpenBlur:
      sharpenBlur(r, std::get<SharpenBlurParams>(p).amount);
      break;
    case kColorInArea: {
      const auto& v = std::get<ColorInAreaParams>(p);
      colorInArea(r, v.values, v.mask);
      break;
    }
    case kAutoAdjust: {
      const auto& v = std::get<AutoAdjustParams>(p);
      autoAdjust(r, v.saturation, v.brightness);
      break;
    }
    case kGrayScale:
      grayScale(r);
      break;
    case kText: {
      const auto& v = std::get<TextParams>(p);
      // An empty text, an empty picture or a rectangle not wholly inside the picture is skipped
      // without a message. Only a missing or failing drawer reports kTextFailed.
      if (r.empty() || v.text.empty() || !rectInside(v.rect, r.width, r.height)) break;
      if (!drawText || !drawText(image, v)) outcome.message = kTextFailed;
      break;
    }
    case kPaint:
      paintStroke(r, std::get<PaintParams>(p));
      break;
    case kResize: {
      outcome.clearsMask = true;
      const auto& v = std::get<ResizeParams>(p);
      resizeImage(image, v.boxWidth, v.boxHeight);
      break;
    }
    case kHueSaturationLightness: {
      const auto& v = std::get<HslParams>(p);
      hueSaturationLightness(r, v.hue, v.saturation, v.lightness);
      break;
    }
    case kHslInArea: {
      const auto& v = std::get<HslInAreaParams>(p);
      hslInArea(r, v.values, v.mask);
      break;
    }
    case kRotateLeft:
    case kRotateRight:
    case kRotateAngle:
    case kMirror:
    case kRotate180:
      outcome.clearsMask = true;
      // The five rotation and mirror types share RotateParams. rotateImage tells them apart by
      // record.type, and the mirror's angle was set to 0 when it was read from JSON.
      rotateImage(image, record.type, std::get<RotateParams>(p).angle);
      break;
    // Types with no case leave both the picture and the outcome untouched.
    default:
      break;
  }
  return outcome;
}

}  // namespace vlm::edit
