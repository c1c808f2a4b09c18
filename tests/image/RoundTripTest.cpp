// Every writable format: saved by the image object, read back by it (lossless formats exactly,
// JPEG within a tolerance) and read by the independent peer (ImageMagick, djpeg), which must see
// the same picture.
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace {

using namespace vlmtest;
using vlm::CIDImage;
namespace imgtype = vlm::imgtype;
namespace imgerr = vlm::imgerr;

// The independent decoder that checks a written file; None is used for WMF and EMF, which get only
// the object's own read-back.
enum class Peer { None, Convert, Djpeg };

// One writable format: the test instance name, the type code given to saveFile, the file
// extension, and the peer that must read the file.
struct Writable {
  const char* name;
  int type;
  const char* extension;
  Peer peer;
};

// Each entry becomes one instance of the parameterised test, and name becomes the instance name,
// so names must be unique and valid in a test name.
const Writable kWritable[] = {
    {"jpeg", imgtype::kJpeg, "jpg", Peer::Djpeg},   {"png", imgtype::kPng, "png", Peer::Convert},
    {"bmp", imgtype::kBmp, "bmp", Peer::Convert},   {"pcx", imgtype::kPcx, "pcx", Peer::Convert},
    {"tiff", imgtype::kTiff, "tif", Peer::Convert}, {"tga", imgtype::kTga, "tga", Peer::Convert},
    {"psd", imgtype::kPsd, "psd", Peer::Convert},   {"wmf", imgtype::kWmf, "wmf", Peer::None},
    {"emf", imgtype::kEmf, "emf", Peer::None},
};

class RoundTrip : public ::testing::TestWithParam<Writable> {};

TEST_P(RoundTrip, SavedPictureReadsBack) {
  const Writable& w = GetParam();
  TempDir dir;
  // Sizes that give every row padding case of 4-byte rows and odd run lengths.
  for (auto [width, height] : {std::pair{45, 31}, std::pair{1, 1}, std::pair{2, 3}, std::pair{64, 7}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Picture pattern = testPattern(width, height);
    CIDImage image;
    loadPicture(image, pattern);
    std::string path = dir.file("out." + std::string(w.extension));
    // Quality 95 is passed for every format; lossless formats are still expected to read back
    // exactly.
    ASSERT_EQ(image.saveFile(path, w.type, 95), imgerr::kNone);
    // A successful save is expected to set the object's type to the saved format.
    EXPECT_EQ(image.type(), w.type);

    CIDImage back;
    ASSERT_EQ(back.loadFile(path), imgerr::kNone);
    EXPECT_EQ(back.type(), w.type);
    Picture decoded = pictureOf(back);
    if (w.type == imgtype::kJpeg) {
      // As close to the pattern as libjpeg's own cjpeg gets at the same quality.
      ASSERT_EQ(decoded.width, width);
      ASSERT_EQ(decoded.height, height);
      std::string ppm = dir.file("pattern.ppm"), reference = dir.file("reference.jpg");
      writePpm(ppm, pattern);
      // The pattern goes to cjpeg as a PPM, so the reference JPEG comes from the same pixels at
      // the same quality, and the bar below is relative: at most 0.5 dB worse than that reference.
      ASSERT_TRUE(runCommand("cjpeg -quality 95 -outfile " + shellQuote(reference) + " " + shellQuote(ppm)));
      Picture peerJpeg;
      ASSERT_TRUE(decodeWithDjpeg(reference, peerJpeg));
      EXPECT_GE(psnr(decoded, pattern), psnr(peerJpeg, pattern) - 0.5);
    } else {
      EXPECT_EQ(decoded, pattern);
    }

    Picture peer;
    if (w.peer == Peer::Djpeg) {
      ASSERT_TRUE(decodeWithDjpeg(path, peer));
      // djpeg's decode is compared with the object's own decode rather than the pattern, since
      // JPEG is lossy: both decoders must give the same bytes.
      EXPECT_EQ(peer, decoded);
    } else if (w.peer == Peer::Convert) {
      ASSERT_TRUE(decodeWithConvert(path, peer, w.type == imgtype::kTga));
      // For the lossless formats convert must see the original pattern itself.
      EXPECT_EQ(peer, pattern);
    }
  }
}

// The lambda names each instance after its format, so a failure names the format that broke.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::ValuesIn(kWritable),
                         [](const ::testing::TestParamInfo<Writable>& p) { return std::string(p.param.name); });

TEST(RoundTripResolution, DotsPerInchSurviveWhereTheFormatKeepsThem) {
  TempDir dir;
  struct Case {
    int type;
    const char* extension;
    int expected;  // what reads back from 300 dpi
  };
  // PNG keeps pixels per metre, read back as trunc(trunc(ppm / 100) * 2.54): 11811 -> 299.
  const Case cases[] = {{imgtype::kJpeg, "jpg", 300}, {imgtype::kTiff, "tif", 300}, {imgtype::kPng, "png", 299},
                        {imgtype::kBmp, "bmp", 96},   {imgtype::kTga, "tga", 96}};
  // Every case saves at 300 dpi; BMP and TGA are expected to read back as 96, PNG as 299 per the
  // rounding above.
  for (const Case& c : cases) {
    CIDImage image;
    loadPicture(image, testPattern(8, 8));
    image.setResolution(300, 300);
    std::string path = dir.file(std::string("dpi.") + c.extension);
    ASSERT_EQ(image.saveFile(path, c.type, 90), imgerr::kNone);
    CIDImage back;
    // back starts at 1 x 1 dpi, so each expected value must be set by loadFile and cannot be a
    // value left in the object.
    back.setResolution(1, 1);
    ASSERT_EQ(back.loadFile(path), imgerr::kNone);
    EXPECT_EQ(back.resolutionX(), c.expected) << c.extension;
    EXPECT_EQ(back.resolutionY(), c.expected) << c.extension;
  }
}

TEST(RoundTripExif, KeptBlockIsWrittenBackWhole) {
  TempDir dir;
  // An Exif APP1 and, after it, an XMP APP1: the Exif one is what a save must carry.
  std::vector<std::uint8_t> exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', 0, '<', 'x', '/', '>'};
  CIDImage source;
  loadPicture(source, testPattern(16, 16));
  std::string plain = dir.file("plain.jpg");
  ASSERT_EQ(source.saveFile(plain, imgtype::kJpeg, 90), imgerr::kNone);
  std::string withMarkers = dir.file("markers.jpg");
  std::vector<std::uint8_t> bytes = readBytes(plain);
  // segment builds an APP1 marker: FF E1, then a big-endian length counting its own two bytes plus
  // the payload; the 16-byte Exif payload gives length 18, bytes 0x00 0x12.
  auto segment = [](const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> s = {0xFF, 0xE1, std::uint8_t((payload.size() + 2) >> 8), std::uint8_t(payload.size() + 2)};
    s.insert(s.end(), payload.begin(), payload.end());
    return s;
  };
  std::vector<std::uint8_t> markers = segment(exif);
  std::vector<std::uint8_t> second = segment(xmp);
  markers.insert(markers.end(), second.begin(), second.end());
  // The markers go in at offset 2, right after the start-of-image marker, so both APP1s come
  // before every segment the encoder wrote.
  bytes.insert(bytes.begin() + 2, markers.begin(), markers.end());
  writeBytes(withMarkers, bytes);

  CIDImage image;
  ASSERT_EQ(image.loadFile(withMarkers), imgerr::kNone);
  // Only the Exif payload, without marker or length bytes, is expected to be kept; the later XMP
  // APP1 is not.
  EXPECT_EQ(image.exifBlock(), exif);
  std::string saved = dir.file("saved.jpg");
  ASSERT_EQ(image.saveFile(saved, imgtype::kJpeg, 80), imgerr::kNone);
  CIDImage again;
  ASSERT_EQ(again.loadFile(saved), imgerr::kNone);
  EXPECT_EQ(again.exifBlock(), exif);
  // The peer sees the marker too.
  std::vector<std::uint8_t> listing;
  // exiftool reads the byte order from the saved file, showing that the kept Exif block landed
  // where another reader finds it.
  ASSERT_TRUE(runCommand("exiftool -s -s -s -ExifByteOrder " + shellQuote(saved), &listing));
  EXPECT_EQ(std::string(listing.begin(), listing.end()), "Little-endian (Intel, II)\n");
}

TEST(RoundTripGif, QuestionDecidesBetweenNothingAndPngData) {
  TempDir dir;
  CIDImage image;
  loadPicture(image, testPattern(10, 10));
  std::string asked;
  // The handler records the question it was asked and declines.
  image.setQuestionHandler([&asked](const std::string& question) {
    asked = question;
    return false;
  });
  std::string path = dir.file("no.gif");
  EXPECT_EQ(image.saveFile(path, imgtype::kGif, 75), imgerr::kNone);
  EXPECT_EQ(asked, "Saving GIF files not supported because of licensing issues.\n Save as PNG file?");
  // Declining still returns kNone but no file is written.
  EXPECT_FALSE(std::filesystem::exists(path));

  image.setQuestionHandler([](const std::string&) { return true; });
  path = dir.file("yes.gif");
  // Accepting writes PNG data under the .gif name while the object's type stays kGif; the content
  // check below shows the bytes are PNG.
  EXPECT_EQ(image.saveFile(path, imgtype::kGif, 75), imgerr::kNone);
  EXPECT_EQ(image.type(), imgtype::kGif);
  std::vector<std::uint8_t> bytes = readBytes(path);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(vlm::detectImageType(bytes), imgtype::kPng);
  CIDImage back;
  ASSERT_EQ(back.loadMemory(bytes, imgtype::kPng), imgerr::kNone);
  EXPECT_EQ(pictureOf(back), testPattern(10, 10));
}

TEST(RoundTripRefusals, TypesThatCannotBeWrittenLeaveNoFile) {
  TempDir dir;
  CIDImage image;
  loadPicture(image, testPattern(4, 4));
  // Each of these type codes is refused with kBadParam and leaves no file behind.
  for (int type : {imgtype::kWbmp, 0, 2, 99}) {
    std::string path = dir.file("refused." + std::to_string(type));
    EXPECT_EQ(image.saveFile(path, type, 75), imgerr::kBadParam) << type;
    EXPECT_FALSE(std::filesystem::exists(path)) << type;
  }
  CIDImage empty;
  // An object with no picture is refused with kBadParam before any file is opened.
  EXPECT_EQ(empty.saveFile(dir.file("empty.png"), imgtype::kPng, 75), imgerr::kBadParam);
  // A missing folder makes opening fail, reported as kFileOpen, distinct from the parameter
  // refusals above.
  EXPECT_EQ(image.saveFile(dir.file("missing/folder/x.png"), imgtype::kPng, 75), imgerr::kFileOpen);
}

}  // namespace
