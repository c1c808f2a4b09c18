// Error texts, the format table, short extension names and content detection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ImageTestSupport.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace {

using namespace vlmtest;
namespace imgtype = vlm::imgtype;

// The system's texts keyed by the names the codecs return, each with the number the system gives
// it: a name bound to another number, a text edited in the table and a lookup that answers for
// the wrong code all fail here.
TEST(ErrorText, EachNamedCodeShowsItsOwnTextAndEveryOtherCodeItsNumber) {
  namespace imgerr = vlm::imgerr;
  // Pairs each constant with the number it must equal and the text the lookup must give; the
  // number is unsigned so the scan below can compare it with its unsigned loop counter.
  struct Named {
    int code;
    unsigned number;
    const char* text;
  };
  // Numbers 8, 12, 33 and 34 are left out on purpose, so the scan below expects those to show only
  // their number.
  const Named named[] = {
      {imgerr::kNone, 0, "no err"},
      {imgerr::kOutOfMemory, 1, "out of memory"},
      {imgerr::kFileOpen, 2, "error on file open"},
      {imgerr::kFileRead, 3, "error on file read"},
      {imgerr::kFileWrite, 4, "error on file write"},
      {imgerr::kBadParam, 5, "bad user param"},
      {imgerr::kBadBmp, 6, "bad BMP file"},
      {imgerr::kRleVariant, 7, "some RLE variations are not supported"},
      {imgerr::kBadJpeg, 9, "bad JPG file"},
      {imgerr::kDeviceContext, 10, "error with device context"},
      {imgerr::kGetDibits, 11, "problem with a GetDIBits call"},
      {imgerr::kNoResource, 13, "resource not found"},
      {imgerr::kAborted, 14, "callback returned FALSE - operation aborted"},
      {imgerr::kBadPng, 15, "bad PNG file"},
      {imgerr::kPngInternal, 16, "internal PNG lib behavior - contact support@vellumine.example"},
      {imgerr::kMisc, 17, "misc unexpected behavior error - contact support@vellumine.example"},
      {imgerr::kFont, 18, "trouble creating a font object"},
      {imgerr::kTiffInternal, 19, "misc internal TIFF error"},
      {imgerr::kBadTiff, 20, "invalid TIFF file"},
      {imgerr::kTiffLzw, 21, "this will not read TIFF-LZW images"},
      {imgerr::kBadPcx, 22, "invalid PCX image"},
      {imgerr::kCompatibleBitmap, 23, "a call to the fn CreateCompatibleBitmap failed"},
      {imgerr::kEndOfImage, 24, "end of an image while using single-line de/compression"},
      {imgerr::kGetDibitsCall, 25, "error during a call to GetDIBits"},
      {imgerr::kDeviceUnsupported, 26, "device does not support an operation required by this function"},
      {imgerr::kBadMetafile, 27, "invalid windows metafile"},
      {imgerr::kBitDepth, 28, "the file was not of the requested bit-depth"},
      {imgerr::kBitBlt, 29, "a call to BitBlt failed."},
      {imgerr::kOutputTooSmall, 30, "output buffer is too small for this operation"},
      {imgerr::kPaletteFull, 31, "not enough room in the output palette to store the colors from this image"},
      {imgerr::kBadTga, 32, "bad TGA File"},
      {imgerr::kCreateDib, 35, "a call to the fn CreateDIBitmap failed"},
      {imgerr::kLzwRefused, 36, "LZW de/compression is not permitted"},
      {imgerr::kBadHeif, 37, "bad HEIF/AVIF file"},
      {imgerr::kHeifUnsupported, 38, "this HEIF/AVIF coding is not supported"},
      {imgerr::kBadWebp, 39, "bad WebP file"},
  };
  for (const Named& n : named) {
    // Casting the constant and comparing it with its number catches a name that has moved to
    // another number; the text is streamed so a failure says which entry broke.
    EXPECT_EQ(unsigned(n.code), n.number) << n.text;
    EXPECT_EQ(vlm::CIDImage::errorText(n.code), n.text) << n.number;
  }
  // Every number without a name, well past the last named one, shows its number.
  for (unsigned code = 0; code < 100; ++code) {
    // Searches the whole table again for each of the hundred codes, so a code counts as named only
    // if some entry carries that exact number.
    bool isNamed = std::any_of(std::begin(named), std::end(named), [code](const Named& n) { return n.number == code; });
    if (!isNamed) {
      // An unnamed code prints as "Error #", its number and "!", so code 8 gives "Error #8!".
      EXPECT_EQ(vlm::imageErrorText(code), "Error #" + std::to_string(code) + "!");
    }
  }
  // The int -1 is shown as its unsigned 32-bit value, so a negative code never shows a minus sign.
  EXPECT_EQ(vlm::CIDImage::errorText(-1), "Error #4294967295!");
}

// Only the text after the last dot in the last path part counts, in any case: "archive.tar.png" is
// PNG, while "dir.jpg/file", "a.", "noext" and the unlisted "a.jpe" all give 0.
TEST(FormatTable, ExtensionsGiveTheirTypeInAnyCase) {
  const std::pair<const char*, int> cases[] = {
      {"a.jpg", imgtype::kJpeg}, {"a.JPEG", imgtype::kJpeg}, {"a.Png", imgtype::kPng},  {"a.bmp", imgtype::kBmp},
      {"a.pcx", imgtype::kPcx},  {"a.TIF", imgtype::kTiff},  {"a.tiff", imgtype::kTiff}, {"a.gif", imgtype::kGif},
      {"a.tga", imgtype::kTga},  {"a.wmf", imgtype::kWmf},   {"a.psd", imgtype::kPsd},  {"a.EMF", imgtype::kEmf},
      {"a.wbmp", imgtype::kWbmp}, {"a.jpe", 0},              {"noext", 0},              {"dir.jpg/file", 0},
      {"a.", 0},                 {"archive.tar.png", imgtype::kPng},
      {"a.webp", imgtype::kWebp}, {"a.HEIC", imgtype::kHeif}, {"a.heif", imgtype::kHeif}, {"a.Avif", imgtype::kAvif},
  };
  for (auto [path, type] : cases) EXPECT_EQ(vlm::imageTypeFromPath(path), type) << path;
}

// The second argument, 77, comes back unchanged for any name not in the table. That covers "nef",
// the empty name and ".jpg" with its dot, and also "wbmp", even though the path test above maps
// that extension.
TEST(FormatTable, ShortNamesMapOrLeaveTheTypeAlone) {
  const std::pair<const char*, int> cases[] = {
      {"jpg", 1}, {"JPEG", 1}, {"bmp", 6}, {"gif", 15}, {"png", 3}, {"pcx", 9}, {"tif", 12}, {"TIFF", 12},
      {"tga", 16}, {"psd", 20}, {"wmf", 19}, {"emf", 23}, {"wbmp", 77}, {"nef", 77}, {"", 77}, {".jpg", 77},
      {"webp", 25}, {"heic", 26}, {"HEIF", 26}, {"avif", 27},
  };
  for (auto [name, type] : cases) EXPECT_EQ(vlm::imageTypeFromShortName(name, 77), type) << name;
}

TEST(FormatTable, DetectionCodesMatchTheTable) {
  // Each pair is a type number and the detectionCode its table entry must carry; type 2 has no
  // entry at all.
  const std::pair<int, int> codes[] = {{1, 3}, {3, 4}, {6, 1}, {9, 5}, {12, 6}, {15, 2},
                                       {16, 14}, {19, 7}, {20, 10}, {23, 8}, {24, 13},
                                       {25, 15}, {26, 16}, {27, 17}};
  for (auto [type, code] : codes) {
    const vlm::ImageFormat* format = vlm::findImageFormat(type);
    // ASSERT stops the test here, so a missing entry is never dereferenced on the next line.
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->detectionCode, code) << type;
  }
  EXPECT_EQ(vlm::findImageFormat(2), nullptr);
}

// Each writable format's own output is recognised by content; so are a WBMP and garbage is not.
TEST(FormatTable, ContentDetectionRecognisesEveryFormat) {
  vlm::CIDImage image;
  loadPicture(image, testPattern(9, 7));
  // Each type is encoded at quality 80 from a 9 x 7 pattern and must be detected as the same type;
  // GIF and WBMP are not in this list, so their bytes are built by hand below.
  for (int type : {imgtype::kJpeg, imgtype::kPng, imgtype::kBmp, imgtype::kPcx, imgtype::kTiff, imgtype::kTga,
                   imgtype::kWmf, imgtype::kPsd, imgtype::kEmf, imgtype::kWebp}) {
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(image.encode(type, 80, bytes), 0) << type;
    EXPECT_EQ(vlm::detectImageType(bytes), type) << type;
  }
  // The signature is followed by a 1 x 1 logical screen, stored as little-endian 16-bit width and
  // height.
  std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(vlm::detectImageType(gif), imgtype::kGif);
  // A type byte and a header byte, both zero, then width 9 and height 2; each row needs ceil(9 /
  // 8) = 2 bytes, so two rows add 4 bytes, for 8 bytes in all.
  std::vector<std::uint8_t> wbmp = {0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00};  // 9 x 2, two bytes a row
  EXPECT_EQ(vlm::detectImageType(wbmp), imgtype::kWbmp);
  // Bytes that match no signature, and an empty buffer, both give 0 rather than an error.
  std::vector<std::uint8_t> text(200, 'x');
  EXPECT_EQ(vlm::detectImageType(text), 0);
  EXPECT_EQ(vlm::detectImageType({}), 0);
}

// HEIF and AVIF share one container: the file-type box's brands tell them apart, and a
// container of some other kind (a video, a truncated box) is neither.
TEST(FormatTable, FileTypeBrandsTellHeifFromAvif) {
  // Builds a file-type box: a 4-byte big-endian size, "ftyp", the major brand, a zero minor
  // version and the compatible brands. By default the size is the true length; for example
  // ftyp("heic", {"mif1", "heic"}) has a 16-byte body, so its size is 24. A nonzero size overrides
  // this, so the box can claim less than it holds.
  auto ftyp = [](std::string major, std::vector<std::string> compatible, std::uint32_t size = 0) {
    // The explicit length is needed because a plain literal would stop at its first NUL and add
    // nothing.
    std::string box = major + std::string("\0\0\0\0", 4);
    for (const std::string& brand : compatible) box += brand;
    std::uint32_t length = size ? size : std::uint32_t(box.size() + 8);
    std::vector<std::uint8_t> bytes = {std::uint8_t(length >> 24), std::uint8_t(length >> 16), std::uint8_t(length >> 8),
                                       std::uint8_t(length), 'f', 't', 'y', 'p'};
    bytes.insert(bytes.end(), box.begin(), box.end());
    // The sixteen zero bytes make sure the detector has data past the box.
    bytes.resize(bytes.size() + 16, 0);  // the boxes that follow
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int type;
  };
  // Size 16 covers only the size, "ftyp", the major brand and the version, so "avif" lies outside
  // the box and "isom" stays unknown. Size 8 does not even reach the major brand, so "heic" is not
  // seen either.
  const Case cases[] = {
      {"heic major", ftyp("heic", {"mif1", "heic"}), imgtype::kHeif},
      {"avif major", ftyp("avif", {"mif1", "miaf"}), imgtype::kAvif},
      {"generic, AV1 listed", ftyp("mif1", {"miaf", "avif"}), imgtype::kAvif},
      {"generic, HEVC listed", ftyp("mif1", {"heic"}), imgtype::kHeif},
      {"generic alone", ftyp("mif1", {}), imgtype::kHeif},
      {"a video", ftyp("isom", {"iso2", "mp41"}), 0},
      {"brands past the box's own end", ftyp("isom", {"avif"}, 16), 0},
      {"box too short", ftyp("heic", {}, 8), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(vlm::detectImageType(c.bytes), c.type) << c.what;
}

// The file is recognised and loads with code 0, but no pixels are decoded, so hasImage stays false
// and the width stays 0.
TEST(FormatTable, WbmpIsRecognisedWithoutPictureOrError) {
  TempDir dir;
  std::string path = dir.file("mark.wbmp");
  writeBytes(path, {0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00});
  vlm::CIDImage image;
  EXPECT_EQ(image.loadFile(path), 0);
  EXPECT_FALSE(image.hasImage());
  EXPECT_EQ(image.width(), 0);
}

// A known extension picks the reader even against the content. Without an extension, or with one
// outside the table, content detection decides.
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
  // The PNG bytes go to the JPEG reader, fail with that format's code, and leave no picture
  // behind.
  EXPECT_EQ(loaded.loadFile(dir.file("photo.jpeg")), vlm::imgerr::kBadJpeg);
  EXPECT_FALSE(loaded.hasImage());
  EXPECT_EQ(loaded.loadFile(dir.file("photo")), 0);
  EXPECT_EQ(loaded.type(), imgtype::kPng);
  EXPECT_EQ(loaded.loadFile(dir.file("notes.txt")), 0);  // an extension outside the table: content decides
  EXPECT_EQ(loaded.type(), imgtype::kPng);
  // Content that matches no format gives the same code as a missing file, not a decode error.
  EXPECT_EQ(loaded.loadFile(dir.file("notes")), vlm::imgerr::kFileOpen);
  EXPECT_EQ(loaded.loadFile(dir.file("missing.png")), vlm::imgerr::kFileOpen);
  EXPECT_EQ(loaded.loadFile(dir.file("")), vlm::imgerr::kFileOpen);  // a folder
}

}  // namespace
