// The in-memory picture every part of the program passes around: a 24-bit pixel buffer in the
// contract of PixelBlock.h (red, green, blue; rows top to bottom without gaps) with its size,
// resolution, name, format type, kept Exif block and the outcome of the stored-picture choice.
//
// Every operation returns an error code of ImageError.h (0 = success): 5 when there is no
// picture to work on, 1 when memory runs out, 2 when a file's type cannot be determined, else
// the codec's code. A failed load leaves the picture cleared.
//
// Drawing belongs to the user interface: fittedDrawing() gives it the cached copy to draw and
// where, and a UI adapter shows the pixels without copying them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Codec.h"
#include "Palette.h"
#include "PixelBlock.h"

namespace vlm {

class CIDImage {
 public:
  // Asked before a GIF save: true for Yes (save PNG data instead), false for No.
  using QuestionHandler = std::function<bool(const std::string& question)>;
  static constexpr const char* kGifQuestion =
      "Saving GIF files not supported because of licensing issues.\n Save as PNG file?";

  // What draw fitted puts on the screen: the cached copy and its top-left corner.
  struct FittedDrawing {
    const std::uint8_t* pixels;
    int width;
    int height;
    int x;
    int y;
  };

  CIDImage();
  ~CIDImage();
  CIDImage(const CIDImage&) = delete;
  CIDImage& operator=(const CIDImage&) = delete;

  // --- state ----------------------------------------------------------------------------------
  bool hasImage() const { return !pixels_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint8_t* pixels() const { return pixels_.data(); }
  std::uint8_t* pixels() { return pixels_.data(); }
  std::size_t byteCount() const { return pixels_.size(); }
  int resolutionX() const { return resolutionX_; }
  int resolutionY() const { return resolutionY_; }
  void setResolution(int x, int y) {
    resolutionX_ = x;
    resolutionY_ = y;
  }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int type() const { return type_; }
  const std::vector<std::uint8_t>& exifBlock() const { return exif_; }
  void setExifBlock(std::vector<std::uint8_t> block) { exif_ = std::move(block); }
  // The Exif orientation (1-8) the pixels still need to be shown upright; 1 when they are.
  int orientation() const { return orientation_; }
  int chosenKind() const { return chosenKind_; }
  void setChosenKind(int kind) { chosenKind_ = kind; }

  // --- life -----------------------------------------------------------------------------------
  // Frees pixels, palette, display copy and Exif block; size and type 0, name empty. The
  // resolution stays.
  void clear();
  // A zero-filled picture of the given size.
  int allocate(int width, int height);
  // Takes over the other's picture (pixels, size, resolution, palette, name, type, Exif block,
  // display copy) and clears the other.
  int moveFrom(CIDImage& other);
  // Copies pixels, resolution, name and type; 1 when the other has no pixels.
  int copyFrom(const CIDImage& other);

  // --- files ----------------------------------------------------------------------------------
  // Type from the extension when it is in the format table, else from the content.
  int loadFile(const std::string& path);
  // Type 0 (or a type outside the table) is found from the content.
  int loadMemory(ByteSpan bytes, int type);
  // Writes the picture as the given type. GIF asks kGifQuestion: No writes nothing and returns
  // 0, Yes writes PNG data. Types that cannot be written return 5.
  int saveFile(const std::string& path, int type, int jpegQuality);
  // The bytes saveFile would write, without the GIF question (GIF returns 5).
  int encode(int type, int jpegQuality, std::vector<std::uint8_t>& out) const;

  // Decoding choices for later loads. The JPEG decode scale is numerator / denominator with
  // denominator 8 (1/8 for previews); a load box lets load-then-fit paths decode JPEG at a
  // reduced scale that still covers the picture's fitted size (fill: the size covering the box).
  void setJpegDecodeScale(int numerator, int denominator);
  void setLoadBox(int boxWidth, int boxHeight, bool fill = false);
  void setDecodeLimits(const DecodeLimits& limits) { decode_.limits = limits; }
  void setQuestionHandler(QuestionHandler handler) { question_ = std::move(handler); }
  // Used by every image without a handler of its own; without either, the answer is No.
  static void setDefaultQuestionHandler(QuestionHandler handler);

  // --- pixels ---------------------------------------------------------------------------------
  // mode 0 nearest, 1 box, anything else the Mitchell filter (Resample.h).
  int resampleWithMode(int width, int height, int mode);
  // high quality: Mitchell; otherwise nearest when growing in either direction, else box.
  int resample(int width, int height, bool highQuality);
  int fit(int boxWidth, int boxHeight, bool highQuality);
  int fitWithTurn(int boxWidth, int boxHeight, bool highQuality);
  int fillWithTurn(int boxWidth, int boxHeight, bool highQuality);
  // Positive angles turn clockwise. 90/-270, 180/-180, 270/-90 (and their whole-turn
  // equivalents) are exact quarter turns; other angles give a larger picture with white corners.
  int rotate(double degrees);
  int crop(int left, int top, int right, int bottom);
  int mirror();
  // Turns and mirrors the pixels as the Exif orientation asks and records them as upright
  // (orientation 1, in the kept Exif block too, so a picture written from them is not turned
  // again by whoever reads it).
  int makeUpright();

  // --- display --------------------------------------------------------------------------------
  // The copy to draw fitted into the rectangle, rebuilt only when the rectangle needs another
  // size; nothing when the rectangle is empty or there is no picture (or memory ran out).
  std::optional<FittedDrawing> fittedDrawing(int left, int top, int rectWidth, int rectHeight, bool highQuality);
  int makeDisplayPalette();
  const DisplayPalette* displayPalette() const { return palette_.get(); }

  // --- bitmaps --------------------------------------------------------------------------------
  // Packed device-independent bitmap: BITMAPINFOHEADER, then bottom-up BGR rows padded to 4.
  int toPackedBitmap(std::vector<std::uint8_t>& out) const;
  int fromPackedBitmap(ByteSpan bytes);

  static std::string errorText(int code);

 private:
  ImageView view() const;
  int adopt(DecodedImage& decoded, int type);
  int replacePixels(PixelBlock pixels, int width, int height);
  void dropDerived();

  PixelBlock pixels_;
  int width_ = 0;
  int height_ = 0;
  int resolutionX_ = 96;
  int resolutionY_ = 96;
  std::string name_;
  int type_ = 0;
  std::unique_ptr<DisplayPalette> palette_;
  PixelBlock displayCopy_;
  int displayWidth_ = 0;
  int displayHeight_ = 0;
  std::vector<std::uint8_t> exif_;
  int orientation_ = 1;
  int chosenKind_ = -1;
  DecodeOptions decode_;
  QuestionHandler question_;
};

}  // namespace vlm
