// Error texts, the format table, short extension names and content detection.
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace {

using namespace vlmtest;
namespace imgtype = vlm::imgtype;

TEST(ErrorText, EveryCodeHasItsTextAndOthersTheirNumber) {
  const std::pair<unsigned, const char*> cases[] = {
      {0, "no err"},
      {1, "out of memory"},
      {2, "error on file open"},
      {3, "error on file read"},
      {4, "error on file write"},
      {5, "bad user param"},
      {6, "bad BMP file"},
      {7, "some RLE variations are not supported"},
      {9, "bad JPG file"},
      {10, "error with device context"},
      {11, "problem with a GetDIBits call"},
      {13, "resource not found"},
      {14, "callback returned FALSE - operation aborted"},
      {15, "bad PNG file"},
      {16, "internal PNG lib behavior - contact support@vellumine.example"},
      {17, "misc unexpected behavior error - contact support@vellumine.example"},
      {18, "trouble creating a font object"},
      {19, "misc internal TIFF error"},
      {20, "invalid TIFF file"},
      {21, "this will not read TIFF-LZW images"},
      {22, "invalid PCX image"},
      {23, "a call to the fn CreateCompatibleBitmap failed"},
      {24, "end of an image while using single-line de/compression"},
      {25, "error during a call to GetDIBits"},
      {26, "device does not support an operation required by this function"},
      {27, "invalid windows metafile"},
      {28, "the file was not of the requested bit-depth"},
      {29, "a call to BitBlt failed."},
      {30, "output buffer is too small for this operation"},
      {31, "not enough room in the output palette to store the colors from this image"},
      {32, "bad TGA File"},
      {35, "a call to the fn CreateDIBitmap failed"},
      {36, "LZW de/compression is not permitted"},
      {8, "Error #8!"},
      {12, "Error #12!"},
      {33, "Error #33!"},
      {34, "Error #34!"},
      {37, "Error #37!"},
      {4294967295u, "Error #4294967295!"},
  };
  for (auto [code, text] : cases) EXPECT_EQ(vlm::imageErrorText(code), text) << code;
  EXPECT_EQ(vlm::CIDImage::errorText(-1), "Error #4294967295!");
}

TEST(FormatTable, ExtensionsGiveTheirTypeInAnyCase) {
  const std::pair<const char*, int> cases[] = {
      {"a.jpg", imgtype::kJpeg}, {"a.JPEG", imgtype::kJpeg}, {"a.Png", imgtype::kPng},  {"a.bmp", imgtype::kBmp},
      {"a.pcx", imgtype::kPcx},  {"a.TIF", imgtype::kTiff},  {"a.tiff", imgtype::kTiff}, {"a.gif", imgtype::kGif},
      {"a.tga", imgtype::kTga},  {"a.wmf", imgtype::kWmf},   {"a.psd", imgtype::kPsd},  {"a.EMF", imgtype::kEmf},
      {"a.wbmp", imgtype::kWbmp}, {"a.jpe", 0},              {"noext", 0},              {"dir.jpg/file", 0},
      {"a.", 0},                 {"archive.tar.png", imgtype::kPng},
  };
  for (auto [path, type] : cases) EXPECT_EQ(vlm::imageTypeFromPath(path), type) << path;
}

TEST(FormatTable, ShortNamesMapOrLeaveTheTypeAlone) {
  const std::pair<const char*, int> cases[] = {
      {"jpg", 1}, {"JPEG", 1}, {"bmp", 6}, {"gif", 15}, {"png", 3}, {"pcx", 9}, {"tif", 12}, {"TIFF", 12},
      {"tga", 16}, {"psd", 20}, {"wmf", 19}, {"emf", 23}, {"wbmp", 77}, {"nef", 77}, {"", 77}, {".jpg", 77},
  };
  for (auto [name, type] : cases) EXPECT_EQ(vlm::imageTypeFromShortName(name, 77), type) << name;
}

TEST(FormatTable, DetectionCodesMatchTheTable) {
  const std::pair<int, int> codes[] = {{1, 3}, {3, 4}, {6, 1}, {9, 5}, {12, 6}, {15, 2},
                                       {16, 14}, {19, 7}, {20, 10}, {23, 8}, {24, 13}};
  for (auto [type, code] : codes) {
    const vlm::ImageFormat* format = vlm::findImageFormat(type);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->detectionCode, code) << type;
  }
  EXPECT_EQ(vlm::findImageFormat(2), nullptr);
}

// Each writable format's own output is recognised by content; so are a WBMP and garbage is not.
TEST(FormatTable, ContentDetectionRecognisesEveryFormat) {
  vlm::CIDImage image;
  loadPicture(image, testPattern(9, 7));
  for (int type : {imgtype::kJpeg, imgtype::kPng, imgtype::kBmp, imgtype::kPcx, imgtype::kTiff, imgtype::kTga,
                   imgtype::kWmf, imgtype::kPsd, imgtype::kEmf}) {
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(image.encode(type, 80, bytes), 0) << type;
    EXPECT_EQ(vlm::detectImageType(bytes), type) << type;
  }
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(vlm::detectImageType(gif), imgtype::kGif);
  std::vector<std::uint8_t> wbmp = {0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00};  // 9 x 2, two bytes a row
  EXPECT_EQ(vlm::detectImageType(wbmp), imgtype::kWbmp);
  std::vector<std::uint8_t> text(200, 'x');
  EXPECT_EQ(vlm::detectImageType(text), 0);
  EXPECT_EQ(vlm::detectImageType({}), 0);
}

TEST(FormatTable, WbmpIsRecognisedWithoutPictureOrError) {
  TempDir dir;
  std::string path = dir.file("mark.wbmp");
  writeBytes(path, {0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00});
  vlm::CIDImage image;
  EXPECT_EQ(image.loadFile(path), 0);
  EXPECT_FALSE(image.hasImage());
  EXPECT_EQ(image.width(), 0);
}

TEST(FormatTable, ExtensionWinsOverContent) {
  TempDir dir;
  vlm::CIDImage image;
  loadPicture(image, testPattern(8, 8));
  std::vector<std::uint8_t> png;
  ASSERT_EQ(image.encode(imgtype::kPng, 0, png), 0);
  writeBytes(dir.file("photo.jpeg"), png);
  writeBytes(dir.file("photo"), png);
  writeBytes(dir.file("notes"), std::vector<std::uint8_t>(300, 'n'));
  writeBytes(dir.file("notes.txt"), png);

  vlm::CIDImage loaded;
  EXPECT_EQ(loaded.loadFile(dir.file("photo.jpeg")), vlm::imgerr::kBadJpeg);
  EXPECT_FALSE(loaded.hasImage());
  EXPECT_EQ(loaded.loadFile(dir.file("photo")), 0);
  EXPECT_EQ(loaded.type(), imgtype::kPng);
  EXPECT_EQ(loaded.loadFile(dir.file("notes.txt")), 0);  // an extension outside the table: content decides
  EXPECT_EQ(loaded.type(), imgtype::kPng);
  EXPECT_EQ(loaded.loadFile(dir.file("notes")), vlm::imgerr::kFileOpen);
  EXPECT_EQ(loaded.loadFile(dir.file("missing.png")), vlm::imgerr::kFileOpen);
  EXPECT_EQ(loaded.loadFile(dir.file("")), vlm::imgerr::kFileOpen);  // a folder
}

}  // namespace
