// Load-then-fit paths may decode JPEG at a reduced DCT scale: the fitted result must stay
// visually the same as fitting the full decode (PSNR of 40 dB or better), full loads stay exact.
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace {

using namespace vlmtest;
namespace imgtype = vlm::imgtype;

// Camera pictures where the machine has them; a fractal picture made by ImageMagick otherwise.
std::vector<std::string> photos(const TempDir& dir) {
  // found holds only sources that exist or were made just now; if neither a camera picture nor
  // convert is available the list is empty and the assertion in the test fails rather than
  // skipping.
  std::vector<std::string> found;
  for (const char* path : {"/usr/share/forensics-samples/original-files/pic1/IMG_1054.JPG",
                           "/usr/share/forensics-samples/original-files/pic2/IMG_20200124_231153.jpg"})
    if (std::filesystem::exists(path)) found.push_back(path);
  // The made picture is written under dir, so the caller keeps dir alive while it uses the
  // returned paths; the fixed seed gives the same fractal on every run.
  std::string made = dir.file("plasma.jpg");
  if (runCommand(convertTool() + " -seed 7 -size 1600x1200 plasma:fractal -blur 0x1 -quality 90 " + shellQuote(made)))
    found.push_back(made);
  return found;
}

TEST(ReducedDecode, FittedPictureMatchesTheFullDecode) {
  TempDir dir;
  std::vector<std::string> files = photos(dir);
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    std::vector<std::uint8_t> bytes = readBytes(file);
    vlm::CIDImage full;
    ASSERT_EQ(full.loadMemory(bytes, imgtype::kJpeg), vlm::imgerr::kNone);
    Picture exact;
    ASSERT_TRUE(decodeWithDjpeg(file, exact));
    EXPECT_EQ(pictureOf(full), exact) << "a full-size load is libjpeg's own decode";

    // The boxes include a tiny one, a box larger than half the picture and a portrait box, so
    // reduced scales are tried at several ratios and together with a turn.
    for (auto [bw, bh] : {std::pair{800, 600}, std::pair{150, 100}, std::pair{1024, 768}, std::pair{600, 800}}) {
      for (bool highQuality : {false, true}) {
        SCOPED_TRACE(file + " into " + std::to_string(bw) + "x" + std::to_string(bh) + (highQuality ? " hq" : ""));
        vlm::CIDImage reference;
        ASSERT_EQ(reference.copyFrom(full), vlm::imgerr::kNone);
        ASSERT_EQ(reference.fitWithTurn(bw, bh, highQuality), vlm::imgerr::kNone);

        vlm::CIDImage reduced;
        // The load box is set before loading so the loader may pick a reduced decode scale; the
        // size read right after the load is that decoded size, printed below next to the full
        // size.
        reduced.setLoadBox(bw, bh);
        ASSERT_EQ(reduced.loadMemory(bytes, imgtype::kJpeg), vlm::imgerr::kNone);
        int decodedWidth = reduced.width(), decodedHeight = reduced.height();
        ASSERT_EQ(reduced.fitWithTurn(bw, bh, highQuality), vlm::imgerr::kNone);
        // The fitted sizes must agree exactly before PSNR is taken, so a reduced decode may not
        // shift the final size by even one pixel.
        ASSERT_EQ(reduced.width(), reference.width());
        ASSERT_EQ(reduced.height(), reference.height());
        double quality = psnr(pictureOf(reduced), pictureOf(reference));
        EXPECT_GE(quality, 40.0);
        std::printf("  %s into %dx%d%s: decoded %dx%d of %dx%d, PSNR %.1f dB\n",
                    std::filesystem::path(file).filename().c_str(), bw, bh, highQuality ? " hq" : "", decodedWidth,
                    decodedHeight, full.width(), full.height(), quality);
      }
    }
  }
}

}  // namespace
