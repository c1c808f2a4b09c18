// The phone and web formats (WebP, HEIF, AVIF) made at test time by their own tools and decoded
// like those tools decode them; colour profiles brought to sRGB as Little CMS's own tificc does;
// Exif orientations made upright as ImageMagick's -auto-orient does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ImageTestSupport.h"
#include "image/Codec.h"
#include "image/ColourProfile.h"
#include "image/ExifBlock.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace {

using namespace vlmtest;
namespace imgtype = vlm::imgtype;
namespace imgerr = vlm::imgerr;

std::string quoted(const TempDir& dir, const std::string& name) { return shellQuote(dir.file(name)); }

std::string replaceAll(std::string text, const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (const auto& [key, value] : pairs)
    for (std::size_t at = 0; (at = text.find(key, at)) != std::string::npos; at += value.size())
      text.replace(at, key.size(), value);
  return text;
}

// The samples as stored, without any colour conversion.
Picture storedSamples(const std::string& path) {
  std::vector<std::uint8_t> bytes = readBytes(path);
  vlm::DecodeOptions options;
  options.convertToSrgb = false;
  vlm::DecodedImage out;
  EXPECT_EQ(vlm::decodeImage(vlm::detectImageType(bytes), bytes, options, out), imgerr::kNone) << path;
  Picture p{out.width, out.height, {}};
  if (out.hasImage()) p.rgb.assign(out.pixels.data(), out.pixels.data() + out.pixels.size());
  return p;
}

Picture decoded(const std::string& path) {
  vlm::CIDImage image;
  EXPECT_EQ(image.loadFile(path), imgerr::kNone) << path;
  return pictureOf(image);
}

// --- decoding like the formats' own tools ------------------------------------------------------

struct Variant {
  const char* name;
  const char* file;  // its extension is the type expected
  const char* make;  // shell command: $SRC is the pattern as PNG ($SRC16 at 16 bits, $ALPHA with
                     // transparency), $OUT the file
  const char* reference;  // shell command: the peer decodes $OUT into $REF (any format ImageMagick reads)
  int tolerance;
};

const Variant kVariants[] = {
    {"webp_lossy", "a.webp", "cwebp -quiet -q 80 $SRC -o $OUT", "dwebp -quiet $OUT -ppm -o $REF", 0},
    {"webp_lossless", "a.webp", "cwebp -quiet -lossless $SRC -o $OUT", "dwebp -quiet $OUT -ppm -o $REF", 0},
    {"webp_alpha", "a.webp", "cwebp -quiet -lossless -exact $ALPHA -o $OUT", "dwebp -quiet $OUT -pam -o $REF", 1},
    // The first frame of an animation, as the animation shows it: the lossless first frame itself.
    {"webp_animated", "a.webp", "img2webp -lossless $SRC -lossy -q 50 $ALPHA -o $OUT >/dev/null 2>&1",
     "cp $SRC $REF", 0},
    {"heic", "a.heic", "heif-enc -q 85 $SRC -o $OUT >/dev/null", "heif-convert $OUT $REF >/dev/null", 0},
    {"heic_alpha", "a.heic", "heif-enc -q 85 $ALPHA -o $OUT >/dev/null", "heif-convert $OUT $REF >/dev/null", 1},
    {"heic_444", "a.heif", "heif-enc -q 90 -p chroma=444 $SRC -o $OUT >/dev/null", "heif-convert $OUT $REF >/dev/null", 0},
    {"avif", "a.avif", "heif-enc -A -q 85 $SRC -o $OUT >/dev/null", "heif-convert $OUT $REF >/dev/null", 0},
    // 10-bit samples: heif-convert writes them as 16 bits, which ImageMagick then rounds to 8.
    {"heic_10bit", "a.heic", "heif-enc -b 10 -q 85 $SRC16 -o $OUT >/dev/null", "heif-convert $OUT $REF >/dev/null", 1},
    {"avif_10bit", "a.avif", "avifenc -s 8 -d 10 $SRC16 $OUT >/dev/null", "heif-convert $OUT $REF >/dev/null", 1},
};

std::string expand(const std::string& command, const TempDir& dir, const std::string& out, const std::string& ref) {
  return replaceAll(command, {{"$SRC16", quoted(dir, "src16.png")},
                              {"$SRC", quoted(dir, "src.png")},
                              {"$ALPHA", quoted(dir, "alpha.png")},
                              {"$OUT", shellQuote(out)},
                              {"$REF", shellQuote(ref)}});
}

class ModernDecode : public ::testing::TestWithParam<Variant> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    writePpm(dir_->file("src.ppm"), testPattern(46, 32));
    ASSERT_TRUE(runCommand(convertTool() + " " + quoted(*dir_, "src.ppm") + " " + quoted(*dir_, "src.png")));
    ASSERT_TRUE(runCommand(convertTool() + " " + quoted(*dir_, "src.ppm") + " -depth 16 PNG48:" +
                           quoted(*dir_, "src16.png")));
    ASSERT_TRUE(runCommand(convertTool() + " " + quoted(*dir_, "src.ppm") +
                           " -alpha set -channel A -fx '(i+j)/(w+h)' +channel PNG32:" + quoted(*dir_, "alpha.png")));
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static TempDir* dir_;
};
TempDir* ModernDecode::dir_ = nullptr;

TEST_P(ModernDecode, DecodesLikeTheFormatsOwnTools) {
  const Variant& v = GetParam();
  std::string file = dir_->file(std::string(v.name) + "." + std::string(v.file).substr(2));
  std::string ref = dir_->file(std::string(v.name) + ".ref.png");
  if (std::string(v.reference).find("-ppm") != std::string::npos) ref = dir_->file(std::string(v.name) + ".ref.ppm");
  if (std::string(v.reference).find("-pam") != std::string::npos) ref = dir_->file(std::string(v.name) + ".ref.pam");
  ASSERT_TRUE(runCommand(expand(v.make, *dir_, file, ref))) << expand(v.make, *dir_, file, ref);
  ASSERT_TRUE(runCommand(expand(v.reference, *dir_, file, ref))) << expand(v.reference, *dir_, file, ref);
  Picture expected;
  ASSERT_TRUE(decodeWithConvert(ref, expected));

  vlm::CIDImage image;
  ASSERT_EQ(image.loadFile(file), imgerr::kNone) << v.name;
  EXPECT_EQ(image.type(), vlm::imageTypeFromPath(file));
  Picture actual = pictureOf(image);
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  EXPECT_LE(maxDifference(actual, expected), v.tolerance) << v.name;
  // The picture is still the pattern (the reference is not a copy of our own bug); lossy coding
  // halves the colour resolution, which blurs the pattern's 4-pixel chequers.
  Picture source;
  ASSERT_TRUE(decodeWithConvert(dir_->file(std::string(v.make).find("$ALPHA") != std::string::npos &&
                                                   std::string(v.name) != "webp_animated"
                                               ? "alpha.png"
                                               : "src.png"),
                                source));
  EXPECT_GT(psnr(actual, source), 18.0) << v.name;

  // The same bytes typed by content alone decode alike.
  vlm::CIDImage detected;
  ASSERT_EQ(detected.loadMemory(readBytes(file), 0), imgerr::kNone) << v.name;
  EXPECT_EQ(detected.type(), image.type());
  EXPECT_EQ(pictureOf(detected), actual);
}

INSTANTIATE_TEST_SUITE_P(Tools, ModernDecode, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& p) { return std::string(p.param.name); });

TEST(ModernFormats, WebpWritesWhatDwebpReads) {
  TempDir dir;
  vlm::CIDImage image;
  loadPicture(image, testPattern());
  ASSERT_EQ(image.saveFile(dir.file("w.webp"), imgtype::kWebp, 90), imgerr::kNone);
  Picture peer;
  ASSERT_TRUE(runCommand("dwebp -quiet " + quoted(dir, "w.webp") + " -ppm -o " + quoted(dir, "w.ppm")));
  ASSERT_TRUE(decodeWithConvert(dir.file("w.ppm"), peer));
  EXPECT_EQ(decoded(dir.file("w.webp")), peer);
  // Lossy coding halves the colour resolution: the pattern's 4-pixel chequers blur, its shapes stay.
  EXPECT_GT(psnr(peer, testPattern()), 18.0);
}

// A phone keeps its camera data in the HEIF file's Exif item; the block comes out as a JPEG's
// APP1 payload would. The pixels are made upright by the file's own rotation, so the Exif
// orientation that phones write beside it is set to 1 rather than applied a second time.
TEST(ModernFormats, HeifAndWebpKeepTheirExifBlock) {
  TempDir dir;
  writePpm(dir.file("p.ppm"), testPattern());
  ASSERT_TRUE(runCommand(convertTool() + " " + quoted(dir, "p.ppm") + " -quality 95 " + quoted(dir, "p.jpg")));
  ASSERT_TRUE(runCommand("exiftool -q -overwrite_original -Make=Phonemaker -Orientation#=6 "
                         "-DateTimeOriginal='2024:05:06 07:08:09' " + quoted(dir, "p.jpg")));
  ASSERT_TRUE(runCommand("heif-enc -q 80 " + quoted(dir, "p.jpg") + " -o " + quoted(dir, "p.heic")));
  ASSERT_TRUE(runCommand("cwebp -quiet -metadata exif " + quoted(dir, "p.jpg") + " -o " + quoted(dir, "p.webp")));
  for (const char* name : {"p.heic", "p.webp"}) {
    vlm::CIDImage image;
    ASSERT_EQ(image.loadFile(dir.file(name)), imgerr::kNone) << name;
    const std::vector<std::uint8_t>& block = image.exifBlock();
    ASSERT_GE(block.size(), 14u) << name;
    EXPECT_EQ(std::memcmp(block.data(), "Exif\0\0", 6), 0) << name;
    std::string text(block.begin(), block.end());
    EXPECT_NE(text.find("Phonemaker"), std::string::npos) << name;
    EXPECT_NE(text.find("2024:05:06 07:08:09"), std::string::npos) << name;
    bool heif = std::string(name) == "p.heic";
    EXPECT_EQ(image.orientation(), heif ? 1 : 6) << name;
    EXPECT_EQ(vlm::exifOrientation(block), heif ? 1 : 6) << name;
    EXPECT_EQ(image.width(), 45) << name;
  }
}

// libheif's own failures reach the user as the image object's texts: a picture coded with a codec
// this libheif lacks is "not supported", a damaged one is "bad".
TEST(ModernFormats, HeifFailuresKeepTheirMeaning) {
  TempDir dir;
  writePpm(dir.file("p.ppm"), testPattern());
  ASSERT_TRUE(runCommand(convertTool() + " " + quoted(dir, "p.ppm") + " " + quoted(dir, "p.png")));
  ASSERT_TRUE(runCommand("heif-enc -q 50 " + quoted(dir, "p.png") + " -o " + quoted(dir, "p.heic")));
  std::vector<std::uint8_t> whole = readBytes(dir.file("p.heic"));
  auto replaced = [&](const char* from, const char* to) {
    std::vector<std::uint8_t> bytes = whole;
    auto at = std::search(bytes.begin(), bytes.end(), from, from + 4);
    EXPECT_NE(at, bytes.end()) << from;
    if (at != bytes.end()) std::copy(to, to + 4, at);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"as made", whole, imgerr::kNone, "no err"},
      {"item coded with VVC", replaced("hvc1", "vvc1"), imgerr::kHeifUnsupported,
       "this HEIF/AVIF coding is not supported"},
      {"decoder configuration missing", replaced("hvcC", "hvcX"), imgerr::kBadHeif, "bad HEIF/AVIF file"},
  };
  for (const Case& c : cases) {
    vlm::CIDImage image;
    int code = image.loadMemory(c.bytes, imgtype::kHeif);
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(vlm::CIDImage::errorText(code), c.text) << c.what;
  }
}

// --- colour profiles ---------------------------------------------------------------------------

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(v >> shift));
}
void putTag(std::vector<std::uint8_t>& b, const char* sig) { b.insert(b.end(), sig, sig + 4); }
void putFixed(std::vector<std::uint8_t>& b, double v) { put32(b, std::uint32_t(std::int32_t(std::lround(v * 65536)))); }

// A Display P3 matrix/curve profile written out by hand (ICC version 2): the D50-adapted
// colorants of the P3 primaries with a D65 white, and the sRGB curve.
std::vector<std::uint8_t> displayP3Profile() {
  struct Tag {
    const char* sig;
    std::vector<std::uint8_t> data;
  };
  auto xyz = [](double x, double y, double z) {
    std::vector<std::uint8_t> d;
    putTag(d, "XYZ ");
    put32(d, 0);
    putFixed(d, x);
    putFixed(d, y);
    putFixed(d, z);
    return d;
  };
  std::vector<std::uint8_t> curve;
  putTag(curve, "para");
  put32(curve, 0);
  curve.push_back(0), curve.push_back(3), curve.push_back(0), curve.push_back(0);
  for (double v : {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}) putFixed(curve, v);
  std::vector<std::uint8_t> desc;
  putTag(desc, "desc");
  put32(desc, 0);
  const char name[] = "Display P3 (test)";
  put32(desc, sizeof name);
  desc.insert(desc.end(), name, name + sizeof name);
  desc.resize(desc.size() + 4 + 4 + 2 + 1 + 67, 0);
  std::vector<std::uint8_t> text;
  putTag(text, "text");
  put32(text, 0);
  const char notice[] = "none";
  text.insert(text.end(), notice, notice + sizeof notice);
  std::vector<Tag> tags = {{"desc", desc},
                           {"cprt", text},
                           {"wtpt", xyz(0.9642, 1.0, 0.8249)},
                           {"rXYZ", xyz(0.515102, 0.241196, -0.001053)},
                           {"gXYZ", xyz(0.291965, 0.692239, 0.041882)},
                           {"bXYZ", xyz(0.157153, 0.066564, 0.784073)},
                           {"rTRC", curve},
                           {"gTRC", curve},
                           {"bTRC", curve}};
  std::vector<std::uint8_t> table, data;
  std::uint32_t dataStart = 128 + 4 + 12 * std::uint32_t(tags.size());
  put32(table, std::uint32_t(tags.size()));
  for (Tag& tag : tags) {
    while (tag.data.size() % 4) tag.data.push_back(0);
    putTag(table, tag.sig);
    put32(table, dataStart + std::uint32_t(data.size()));
    put32(table, std::uint32_t(tag.data.size()));
    data.insert(data.end(), tag.data.begin(), tag.data.end());
  }
  std::vector<std::uint8_t> header;
  put32(header, 128 + std::uint32_t(table.size() + data.size()));
  put32(header, 0);
  put32(header, 0x02100000);
  putTag(header, "mntr");
  putTag(header, "RGB ");
  putTag(header, "XYZ ");
  header.resize(header.size() + 12, 0);  // date
  putTag(header, "acsp");
  header.resize(64, 0);
  put32(header, 0);  // perceptual
  putFixed(header, 0.9642);
  putFixed(header, 1.0);
  putFixed(header, 0.8249);
  header.resize(128, 0);
  header.insert(header.end(), table.begin(), table.end());
  header.insert(header.end(), data.begin(), data.end());
  return header;
}

// What tificc makes of these samples tagged with the profile (its defaults: perceptual, to sRGB).
Picture tificcReference(const TempDir& dir, const Picture& samples, const std::string& profile) {
  writePpm(dir.file("raw.ppm"), samples);
  EXPECT_TRUE(runCommand(convertTool() + " " + quoted(dir, "raw.ppm") + " -profile " + shellQuote(profile) + " " +
                         quoted(dir, "raw.tif")));
  EXPECT_TRUE(runCommand("tificc " + quoted(dir, "raw.tif") + " " + quoted(dir, "srgb.tif") + " 2>/dev/null"));
  return storedSamples(dir.file("srgb.tif"));
}

struct Tagged {
  const char* name;
  const char* make;  // $SRC: the pattern as PNG with the profile; $RAW: without; $ICC: the profile; $OUT
};

const Tagged kTagged[] = {
    {"p3.jpg", "convert $SRC -quality 95 -sampling-factor 1x1 $OUT"},
    {"p3.png", "cp $SRC $OUT"},
    {"p3.tif", "convert $SRC -compress None $OUT"},
    {"p3.webp", "cwebp -quiet -lossless -metadata icc $SRC -o $OUT"},
    {"p3.heic", "heif-enc -q 90 $SRC -o $OUT >/dev/null"},
    {"p3.avif", "heif-enc -q 90 $SRC -o $OUT >/dev/null"},
    // No ICC profile: the primaries stated in the file's nclx box (12: Display P3, 13: sRGB
    // curve). The heif-enc of this Debian writes no nclx box, so libavif's encoder makes it.
    {"nclx.avif", "avifenc -s 8 --cicp 12/13/6 --ignore-icc $RAW $OUT >/dev/null"},
};

TEST(ColourProfiles, DisplayP3PicturesDecodeToWhatTificcMakesOfThem) {
  TempDir dir;
  writeBytes(dir.file("p3.icc"), displayP3Profile());
  // Pure red, a mid orange and the test pattern's ramps.
  Picture pattern = testPattern(48, 32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 48; ++x) {
      std::uint8_t* px = &pattern.rgb[(std::size_t(y) * 48 + std::size_t(x)) * 3];
      bool red = x < 24;
      px[0] = red ? 255 : 200;
      px[1] = red ? 0 : 120;
      px[2] = red ? 0 : 40;
    }
  writePpm(dir.file("pattern.ppm"), pattern);
  ASSERT_TRUE(runCommand(convertTool() + " " + quoted(dir, "pattern.ppm") + " " + quoted(dir, "raw.png")));
  ASSERT_TRUE(runCommand(convertTool() + " " + quoted(dir, "pattern.ppm") + " -profile " + quoted(dir, "p3.icc") +
                         " " + quoted(dir, "src.png")));
  for (const Tagged& t : kTagged) {
    std::string command = replaceAll(t.make, {{"convert ", convertTool() + " "},
                                              {"$SRC", quoted(dir, "src.png")},
                                              {"$RAW", quoted(dir, "raw.png")},
                                              {"$OUT", quoted(dir, t.name)}});
    ASSERT_TRUE(runCommand(command)) << command;
    Picture samples = storedSamples(dir.file(t.name));
    Picture expected = tificcReference(dir, samples, dir.file("p3.icc"));
    Picture actual = decoded(dir.file(t.name));
    EXPECT_LE(maxDifference(actual, expected), 1) << t.name;
    // The profile was found and used: P3's orange is not sRGB's.
    EXPECT_GT(maxDifference(samples, expected), 10) << t.name;
    // Pure P3 red lies outside sRGB: it stays the reddest red there is.
    EXPECT_GE(actual.rgb[0], 254) << t.name;
    EXPECT_LE(std::max(actual.rgb[1], actual.rgb[2]), 1) << t.name;
  }
}

// A profile that is damaged, or describes other samples (a grey profile on RGB pixels), leaves
// the pixels as stored: shown like a picture without a profile.
TEST(ColourProfiles, UnusableProfilesLeaveThePixelsAsStored) {
  vlm::CIDImage source;
  loadPicture(source, testPattern());
  std::vector<std::uint8_t> png;
  ASSERT_EQ(source.encode(imgtype::kPng, 75, png), imgerr::kNone);
  std::vector<std::uint8_t> good = displayP3Profile();
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + 200);
  std::vector<std::uint8_t> grey = good;
  std::memcpy(&grey[16], "GRAY", 4);
  const std::vector<std::uint8_t>* profiles[] = {&cut, &grey, &good};
  for (const std::vector<std::uint8_t>* profile : profiles) {
    vlm::DecodedImage image;
    ASSERT_EQ(vlm::decodeImage(imgtype::kPng, png, vlm::DecodeOptions{}, image), imgerr::kNone);
    image.iccProfile = *profile;
    ASSERT_EQ(vlm::convertToSrgb(image), imgerr::kNone);
    Picture after{image.width, image.height, {image.pixels.data(), image.pixels.data() + image.pixels.size()}};
    if (profile == &good) {
      EXPECT_GT(maxDifference(after, testPattern()), 10);  // the control converts
    } else {
      EXPECT_EQ(after, testPattern());
    }
  }
}

// Camera pictures mostly carry an sRGB profile: their samples stay exactly as stored, while a
// profile that differs only in its curve (gamma 2.2) converts.
TEST(ColourProfiles, AnSrgbProfileLeavesTheSamplesExactlyAsStored) {
  vlm::CIDImage source;
  loadPicture(source, testPattern());
  std::vector<std::uint8_t> png;
  ASSERT_EQ(source.encode(imgtype::kPng, 75, png), imgerr::kNone);
  for (auto curve : {vlm::TransferCurve::kSrgb, vlm::TransferCurve::kGamma22}) {
    vlm::DecodedImage image;
    ASSERT_EQ(vlm::decodeImage(imgtype::kPng, png, vlm::DecodeOptions{}, image), imgerr::kNone);
    image.iccProfile = vlm::rgbProfileFromPrimaries(vlm::kSrgbPrimaries, curve);
    ASSERT_FALSE(image.iccProfile.empty());
    ASSERT_EQ(vlm::convertToSrgb(image), imgerr::kNone);
    Picture after{image.width, image.height, {image.pixels.data(), image.pixels.data() + image.pixels.size()}};
    if (curve == vlm::TransferCurve::kSrgb) {
      EXPECT_EQ(after, testPattern());
    } else {
      EXPECT_GT(maxDifference(after, testPattern()), 3);
    }
  }
}

// --- orientation -------------------------------------------------------------------------------

// One JPEG, its orientation tag set to each of the eight values: made upright, it is what
// ImageMagick's -auto-orient shows, and the picture and its Exif block then say orientation 1.
TEST(Orientation, AllEightValuesComeOutAsAutoOrientShowsThem) {
  TempDir dir;
  writePpm(dir.file("p.ppm"), testPattern(45, 31));
  ASSERT_TRUE(runCommand(convertTool() + " " + quoted(dir, "p.ppm") + " -quality 100 -sampling-factor 1x1 " +
                         quoted(dir, "p.jpg")));
  Picture stored = decoded(dir.file("p.jpg"));
  for (int orientation = 1; orientation <= 8; ++orientation) {
    std::string file = dir.file("o" + std::to_string(orientation) + ".jpg");
    ASSERT_TRUE(runCommand("cp " + quoted(dir, "p.jpg") + " " + shellQuote(file)));
    ASSERT_TRUE(runCommand("exiftool -q -overwrite_original -Orientation#=" + std::to_string(orientation) + " " +
                           shellQuote(file)));
    Picture expected;
    ASSERT_TRUE(decodeWithConvert(file, expected, true));
    vlm::CIDImage image;
    ASSERT_EQ(image.loadFile(file), imgerr::kNone);
    EXPECT_EQ(image.orientation(), orientation);
    EXPECT_EQ(pictureOf(image), stored) << "decoding alone keeps the stored pixels";
    ASSERT_EQ(image.makeUpright(), imgerr::kNone);
    Picture upright = pictureOf(image);
    ASSERT_EQ(upright.width, expected.width) << orientation;
    ASSERT_EQ(upright.height, expected.height) << orientation;
    EXPECT_LE(maxDifference(upright, expected), 2) << "orientation " << orientation;
    if (orientation != 1) EXPECT_GT(maxDifference(upright, stored), 50) << "orientation " << orientation;
    EXPECT_EQ(image.orientation(), 1);
    EXPECT_EQ(vlm::exifOrientation(image.exifBlock()), 1);
  }
}

}  // namespace
