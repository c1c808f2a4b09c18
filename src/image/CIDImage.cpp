/*
 * Holds one picture with the data derived from it, and runs loading, saving, geometry edits and
 * display preparation on it. A load runs clear(), picks a type from the extension or the content,
 * then decodeImage and adopt(). A save runs encode(), which hands view() to encodeImage. Each edit
 * method here ends in replacePixels() or dropDerived(), so the palette and the cached display copy
 * are never kept for pixels they were not built from. Decode options stored in decode_ apply to
 * every later load, and all images share one default question handler guarded by a mutex.
 */
#include "CIDImage.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <mutex>

#include "ExifBlock.h"
#include "FitGeometry.h"
#include "ImageError.h"
#include "ImageFile.h"
#include "ImageFormat.h"
#include "PixelOps.h"
#include "Resample.h"

namespace vlm {

namespace {

// setDefaultQuestionHandler writes the shared handler under this lock and saveFile copies it under
// the same lock, so the handler is never read while it is being replaced.
std::mutex defaultQuestionMutex;
// A function-local static, built on first use; it starts empty, and saveFile treats an empty
// handler as the answer No.
CIDImage::QuestionHandler& defaultQuestion() {
  static CIDImage::QuestionHandler handler;
  return handler;
}

}  // namespace

CIDImage::CIDImage() = default;
CIDImage::~CIDImage() = default;

void CIDImage::setDefaultQuestionHandler(QuestionHandler handler) {
  std::lock_guard lock(defaultQuestionMutex);
  defaultQuestion() = std::move(handler);
}

std::string CIDImage::errorText(int code) { return imageErrorText(static_cast<unsigned>(code)); }

// Gives writers the pixels, size and resolution without copying them; encode passes the Exif block
// separately.
ImageView CIDImage::view() const { return {pixels_.data(), width_, height_, resolutionX_, resolutionY_}; }

// Called after each pixel change, so that fittedDrawing and makeDisplayPalette rebuild from the
// new pixels.
void CIDImage::dropDerived() {
  palette_.reset();
  displayCopy_.reset();
  displayWidth_ = displayHeight_ = 0;
}

void CIDImage::clear() {
  pixels_.reset();
  dropDerived();
  exif_.clear();
  // Frees the Exif vector's storage instead of only emptying it; the resolution, chosenKind_,
  // decode_ and question_ survive a clear.
  exif_.shrink_to_fit();
  orientation_ = 1;
  width_ = height_ = 0;
  type_ = 0;
  name_.clear();
}

int CIDImage::allocate(int width, int height) {
  clear();
  std::size_t bytes = 0;
  // When byteSize refuses and both sides are positive, the area was too large, which counts as out
  // of memory; a zero or negative side is a bad parameter. The picture has already been cleared
  // either way.
  if (!PixelBlock::byteSize(width, height, bytes)) return width > 0 && height > 0 ? imgerr::kOutOfMemory : imgerr::kBadParam;
  if (!pixels_.allocate(bytes, true)) return imgerr::kOutOfMemory;
  width_ = width;
  height_ = height;
  return imgerr::kNone;
}

int CIDImage::moveFrom(CIDImage& other) {
  // Without this guard clear() would wipe the picture before it is moved.
  if (&other == this) return imgerr::kNone;
  clear();
  pixels_ = std::move(other.pixels_);
  width_ = other.width_;
  height_ = other.height_;
  resolutionX_ = other.resolutionX_;
  resolutionY_ = other.resolutionY_;
  palette_ = std::move(other.palette_);
  name_ = std::move(other.name_);
  type_ = other.type_;
  exif_ = std::move(other.exif_);
  orientation_ = other.orientation_;
  displayCopy_ = std::move(other.displayCopy_);
  displayWidth_ = other.displayWidth_;
  displayHeight_ = other.displayHeight_;
  // The other is left empty, but it keeps its own decode options, question handler and
  // chosenKind_, which are not moved.
  other.clear();
  return imgerr::kNone;
}

int CIDImage::copyFrom(const CIDImage& other) {
  if (&other == this) return imgerr::kNone;
  if (!other.hasImage()) return imgerr::kOutOfMemory;
  PixelBlock copy;
  // The copy is allocated and filled before clear(), so a failed allocation leaves this picture
  // untouched.
  if (!copy.allocate(other.pixels_.size(), false)) return imgerr::kOutOfMemory;
  std::memcpy(copy.data(), other.pixels_.data(), other.pixels_.size());
  // The name is copied before clear() for the same reason. The palette, Exif block and display
  // copy are not copied, so the copy starts with no Exif and orientation 1.
  std::string name = other.name_;
  clear();
  pixels_ = std::move(copy);
  width_ = other.width_;
  height_ = other.height_;
  resolutionX_ = other.resolutionX_;
  resolutionY_ = other.resolutionY_;
  name_ = std::move(name);
  type_ = other.type_;
  return imgerr::kNone;
}

int CIDImage::adopt(DecodedImage& decoded, int type) {
  // Only the type is recorded and hasImage() stays false, so the load succeeds with nothing to
  // draw.
  if (!decoded.hasImage()) {
    // WBMP: recognised, no picture, no error.
    type_ = type;
    return imgerr::kNone;
  }
  assert(decoded.width > 0 && decoded.height > 0 &&
         decoded.pixels.size() == std::size_t(decoded.width) * std::size_t(decoded.height) * kBytesPerPixel &&
         "a decoder's picture must fill its pixel block exactly");
  // Callers have already cleared this image; the decoder's ICC profile is not kept.
  pixels_ = std::move(decoded.pixels);
  width_ = decoded.width;
  height_ = decoded.height;
  resolutionX_ = decoded.resolutionX;
  resolutionY_ = decoded.resolutionY;
  exif_ = std::move(decoded.exif);
  orientation_ = decoded.orientation;
  type_ = type;
  return imgerr::kNone;
}

int CIDImage::loadMemory(ByteSpan bytes, int type) {
  clear();
  // A type that findImageFormat rejects, such as 0, is replaced by the one detected from the
  // bytes; if detection also fails, the load fails with kFileOpen.
  if (!findImageFormat(type)) type = detectImageType(bytes);
  if (type == imgtype::kNone) return imgerr::kFileOpen;
  DecodedImage decoded;
  int code = decodeImage(type, bytes, decode_, decoded);
  if (code != imgerr::kNone) return code;
  return adopt(decoded, type);
}

int CIDImage::loadFile(const std::string& path) {
  clear();
  std::vector<std::uint8_t> bytes;
  int code = readImageFile(path, bytes);
  if (code != imgerr::kNone) return code;
  int type = imageTypeFromPath(path);
  if (type == imgtype::kNone) type = detectImageType(bytes);
  if (type == imgtype::kNone) return imgerr::kFileOpen;
  // loadMemory clears again and rechecks the type; nothing has been stored yet, so this changes
  // nothing.
  return loadMemory(bytes, type);
}

int CIDImage::encode(int type, int jpegQuality, std::vector<std::uint8_t>& out) const {
  // out is emptied first, so a failure never leaves earlier bytes in it. The Exif option is a span
  // over exif_ for the length of the call.
  out.clear();
  if (!hasImage()) return imgerr::kBadParam;
  EncodeOptions options;
  options.jpegQuality = jpegQuality;
  options.exif = exif_;
  return encodeImage(type, view(), options, out);
}

int CIDImage::saveFile(const std::string& path, int type, int jpegQuality) {
  if (!hasImage()) return imgerr::kBadParam;
  int writeType = type;
  if (type == imgtype::kGif) {
    // The image's own handler takes precedence. The default is copied under the lock so that it
    // can be called without holding the lock.
    QuestionHandler handler = question_;
    if (!handler) {
      std::lock_guard lock(defaultQuestionMutex);
      handler = defaultQuestion();
    }
    // type_ becomes GIF before the question is asked, so a No answer, which writes nothing and
    // returns 0, still leaves the type as GIF. A Yes writes PNG data to the given path.
    type_ = type;
    if (!handler || !handler(kGifQuestion)) return imgerr::kNone;
    writeType = imgtype::kPng;
  }
  std::vector<std::uint8_t> bytes;
  int code = encode(writeType, jpegQuality, bytes);
  if (code != imgerr::kNone) return code;
  code = writeImageFile(path, bytes);
  if (code != imgerr::kNone) return code;
  // For types other than GIF, type_ changes only after the bytes have been written.
  type_ = type;
  return imgerr::kNone;
}

void CIDImage::setJpegDecodeScale(int numerator, int denominator) {
  // Converts the fraction to eighths with integer division, kept within 1..8. For example, 1/2
  // gives 4, 3/16 gives 24/16 = 1, and 2/1 gives 16, clamped to 8. A non-positive denominator
  // means full size.
  int eighths = denominator > 0 ? numerator * 8 / denominator : 8;
  decode_.jpegScaleNumerator = std::clamp(eighths, 1, 8);
}

void CIDImage::setLoadBox(int boxWidth, int boxHeight, bool fill) {
  // Negative sides become 0; a 0 x 0 box means no box.
  decode_.fitBoxWidth = std::max(0, boxWidth);
  decode_.fitBoxHeight = std::max(0, boxHeight);
  decode_.fillBox = fill;
}

// Shared end of the edits that build a new block. The caller must pass exactly width x height x
// kBytesPerPixel bytes, and only the assert checks this.
int CIDImage::replacePixels(PixelBlock pixels, int width, int height) {
  assert(width > 0 && height > 0 && pixels.size() == std::size_t(width) * std::size_t(height) * kBytesPerPixel &&
         "new pixels must fill their block exactly");
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  dropDerived();
  return imgerr::kNone;
}

int CIDImage::resampleWithMode(int width, int height, int mode) {
  if (!hasImage() || width <= 0 || height <= 0) return imgerr::kBadParam;
  std::size_t bytes = 0;
  PixelBlock target;
  // The target is built separately, so any failure leaves the current picture unchanged.
  if (!PixelBlock::byteSize(width, height, bytes) || !target.allocate(bytes, false)) return imgerr::kOutOfMemory;
  if (!resamplePixels(pixels_.data(), width_, height_, target.data(), width, height, filterForMode(mode)))
    return imgerr::kOutOfMemory;
  return replacePixels(std::move(target), width, height);
}

int CIDImage::resample(int width, int height, bool highQuality) {
  // Growing in either direction picks nearest (0), otherwise box (1), and 8 selects the Mitchell
  // filter. For example, 100x50 to 200x25 grows horizontally, so nearest is used.
  int mode = highQuality ? 8 : (width_ < width || height_ < height) ? 0 : 1;
  return resampleWithMode(width, height, mode);
}

int CIDImage::fit(int boxWidth, int boxHeight, bool highQuality) {
  if (!hasImage() || boxWidth <= 0 || boxHeight <= 0) return imgerr::kBadParam;
  FitSize size = fitSize(width_, height_, boxWidth, boxHeight);
  // A picture already at its fitted size keeps its pixels and derived data.
  if (size.width == width_ && size.height == height_) return imgerr::kNone;
  return resample(size.width, size.height, highQuality);
}

int CIDImage::fitWithTurn(int boxWidth, int boxHeight, bool highQuality) {
  if (!hasImage() || boxWidth <= 0 || boxHeight <= 0) return imgerr::kBadParam;
  // turnForBox gives degrees, 0 for none. The picture is turned first, so fitSize sees the turned
  // sides, and a failed turn stops before any resampling.
  if (int turn = turnForBox(width_, height_, boxWidth, boxHeight)) {
    int code = rotate(turn);
    if (code != imgerr::kNone) return code;
  }
  return fit(boxWidth, boxHeight, highQuality);
}

int CIDImage::fillWithTurn(int boxWidth, int boxHeight, bool highQuality) {
  if (!hasImage() || boxWidth <= 0 || boxHeight <= 0) return imgerr::kBadParam;
  if (int turn = turnForBox(width_, height_, boxWidth, boxHeight)) {
    int code = rotate(turn);
    if (code != imgerr::kNone) return code;
  }
  FitSize size = fillSize(width_, height_, boxWidth, boxHeight);
  if (size.width != width_ || size.height != height_) {
    int code = resample(size.width, size.height, highQuality);
    if (code != imgerr::kNone) return code;
  }
  // The picture now covers the box, so a centred box-sized piece is cut; min() keeps the edges
  // inside the picture. For example, 120x80 in a 100x80 box gives crop(10, 0, 110, 80).
  int left = boxWidth < width_ ? (width_ - boxWidth) / 2 : 0;
  int top = boxHeight < height_ ? (height_ - boxHeight) / 2 : 0;
  return crop(left, top, left + std::min(boxWidth, width_), top + std::min(boxHeight, height_));
}

int CIDImage::rotate(double degrees) {
  if (!hasImage() || !std::isfinite(degrees)) return imgerr::kBadParam;
  // Whole turns and quarter turns are exact however they are written (450, -630, ...).
  double turn = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its first argument: -90 gives -90, which becomes 270 here.
  if (turn < 0) turn += 360.0;
  if (turn == 0) return imgerr::kNone;
  // Codes for quarterTurn are 0 for 90, 1 for 180 and 2 for 270; -1 sends any other angle to
  // freeRotate.
  int code = turn == 90 ? 0 : turn == 180 ? 1 : turn == 270 ? 2 : -1;
  if (code >= 0) {
    if (!quarterTurn(pixels_, width_, height_, code)) return imgerr::kOutOfMemory;
    dropDerived();
    return imgerr::kNone;
  }
  PixelBlock turned;
  int width = 0, height = 0;
  // Degrees are converted to radians at pi/180 each. freeRotate returns a new block together with
  // its size.
  if (!freeRotate(pixels_.data(), width_, height_, turn * 0.017453292222222222, turned, width, height))
    return imgerr::kOutOfMemory;
  return replacePixels(std::move(turned), width, height);
}

int CIDImage::crop(int left, int top, int right, int bottom) {
  if (!hasImage()) return imgerr::kBadParam;
  // The differences are taken in 64 bits, so extreme arguments cannot overflow int.
  if (std::int64_t{right} - left == width_ && std::int64_t{bottom} - top == height_) return imgerr::kNone;
  // Only a rectangle inside the picture can be cut out of it.
  if (left < 0 || top < 0 || right > width_ || bottom > height_ || left >= right || top >= bottom)
    return imgerr::kBadParam;
  int width = right - left, height = bottom - top;
  std::size_t bytes = 0;
  PixelBlock target;
  if (!PixelBlock::byteSize(width, height, bytes) || !target.allocate(bytes, false)) return imgerr::kOutOfMemory;
  // Copies the cut rows into the new block; the source is left as it was until replacePixels.
  copyRectangle(pixels_.data(), width_, height_, target.data(), left, top, width, height);
  return replacePixels(std::move(target), width, height);
}

int CIDImage::mirror() {
  if (!hasImage()) return imgerr::kBadParam;
  // Works on the pixels in place, so only the derived data needs dropping.
  mirrorRows(pixels_.data(), width_, height_);
  dropDerived();
  return imgerr::kNone;
}

int CIDImage::makeUpright() {
  if (!hasImage()) return imgerr::kBadParam;
  // Each orientation as the turn (clockwise) and mirroring that undo it; 5 and 7 are the
  // transpositions, a quarter turn followed by a mirror.
  struct Undo {
    int degrees;
    bool mirrorAfter;
  };
  static constexpr Undo kUndo[9] = {{0, false}, {0, false},  {0, true},   {180, false}, {180, true},
                                    {90, true}, {90, false}, {270, true}, {270, false}};
  // Values outside 1..8 count as 1, meaning no change. Entry 0 is filler so that the table can be
  // indexed by orientation; for example, 6 gives a 90-degree turn with no mirror.
  int orientation = orientation_ >= 1 && orientation_ <= 8 ? orientation_ : 1;
  const Undo& undo = kUndo[orientation];
  if (undo.degrees != 0) {
    // rotate returns 0 on success; any other code returns early with the orientation and Exif left
    // unchanged.
    if (int code = rotate(undo.degrees)) return code;
  }
  if (undo.mirrorAfter) mirror();
  orientation_ = 1;
  setExifOrientation(exif_, 1);
  return imgerr::kNone;
}

std::optional<CIDImage::FittedDrawing> CIDImage::fittedDrawing(int left, int top, int rectWidth, int rectHeight,
                                                               bool highQuality) {
  if (rectWidth <= 0 || rectHeight <= 0 || !hasImage()) return std::nullopt;
  // The cache is reused when one of its sides equals the rectangle's and the other still fits,
  // whatever highQuality is. For example, a 200x150 copy made for 200x300 is reused for 200x400
  // but not for 250x300.
  bool reusable = !displayCopy_.empty() && ((displayWidth_ == rectWidth && rectHeight >= displayHeight_) ||
                                            (displayHeight_ == rectHeight && rectWidth >= displayWidth_));
  if (!reusable) {
    // The old copy is freed before the new one is built, so both are never held at once; a failed
    // build leaves nothing cached.
    displayCopy_.reset();
    FitSize size = drawFittedSize(width_, height_, rectWidth, rectHeight);
    std::size_t bytes = 0;
    PixelBlock copy;
    if (!PixelBlock::byteSize(size.width, size.height, bytes) || !copy.allocate(bytes, false)) return std::nullopt;
    int mode = highQuality ? 8 : (width_ < size.width || height_ < size.height) ? 0 : 1;
    if (!resamplePixels(pixels_.data(), width_, height_, copy.data(), size.width, size.height, filterForMode(mode)))
      return std::nullopt;
    displayCopy_ = std::move(copy);
    displayWidth_ = size.width;
    displayHeight_ = size.height;
  }
  // Centres the copy in the rectangle: a 200-wide copy in a 300-wide rectangle at left 10 gives x
  // 60. The pointer stays valid until the display copy is next dropped or rebuilt.
  return FittedDrawing{displayCopy_.data(), displayWidth_, displayHeight_, left + (rectWidth - displayWidth_) / 2,
                       top + (rectHeight - displayHeight_) / 2};
}

int CIDImage::makeDisplayPalette() {
  // The palette is built once and kept until dropDerived. With no picture this returns success
  // without building one.
  if (palette_ || !hasImage()) return imgerr::kNone;
  try {
    palette_ = std::make_unique<DisplayPalette>(representativeColours(pixels_.data(), width_, height_));
  } catch (const std::bad_alloc&) {
    return imgerr::kOutOfMemory;
  }
  return imgerr::kNone;
}

int CIDImage::toPackedBitmap(std::vector<std::uint8_t>& out) const {
  out.clear();
  if (!hasImage()) return imgerr::kBadParam;
  return writePackedDib(view(), out);
}

int CIDImage::fromPackedBitmap(ByteSpan bytes) {
  clear();
  DecodedImage decoded;
  // Uses the same decode options as any other load, and the result is recorded as BMP.
  int code = readPackedDib(bytes, decode_, decoded);
  if (code != imgerr::kNone) return code;
  return adopt(decoded, imgtype::kBmp);
}

}  // namespace vlm
