// Files made at test time by ImageMagick (and cjpeg) in every readable format and variant,
// decoded by the image object and compared with the peer's own decoding: ImageMagick for the
// lossless formats, libjpeg's djpeg for JPEG.
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace {

using namespace vlmtest;

// Picks the tool that writes the file: convertTool() or cjpeg.
enum class Maker { Convert, Cjpeg };
// Picks the peer that decodes the expected picture: convertTool() or djpeg.
enum class Reference { Convert, Djpeg };

// The name is both the test name and the output file's stem, so it must be unique and use only
// letters, digits and underscores.
struct Variant {
  const char* name;
  const char* file;  // output name, its extension chooses the format
  const char* args;  // between the source and the output
  Maker maker;
  Reference reference;
  int tolerance;     // largest per-channel difference allowed
};

// Tolerance 1 where 16-bit samples, premultiplied or blended alpha round once more on one side.
const Variant kVariants[] = {
    {"bmp_24", "a.bmp", "-type TrueColor BMP3:", Maker::Convert, Reference::Convert, 0},
    {"bmp_32_bitfields", "a.bmp", "-alpha set -define bmp:format=bmp4", Maker::Convert, Reference::Convert, 0},
    {"bmp_16_565", "a.bmp", "-define bmp:subtype=RGB565", Maker::Convert, Reference::Convert, 1},
    {"bmp_16_555", "a.bmp", "-define bmp:subtype=RGB555", Maker::Convert, Reference::Convert, 1},
    {"bmp_8", "a.bmp", "-colors 200 -type Palette BMP3:", Maker::Convert, Reference::Convert, 0},
    {"bmp_8_rle", "a.bmp", "-colors 200 -type Palette -compress RLE BMP3:", Maker::Convert, Reference::Convert, 0},
    {"bmp_4", "a.bmp", "-colors 16 -type Palette BMP3:", Maker::Convert, Reference::Convert, 0},
    {"bmp_1", "a.bmp", "-type Bilevel BMP3:", Maker::Convert, Reference::Convert, 0},
    {"bmp_os2_core", "a.bmp", "-colors 100 -type Palette BMP2:", Maker::Convert, Reference::Convert, 0},
    {"bmp_v5", "a.bmp", "-type TrueColor BMP:", Maker::Convert, Reference::Convert, 0},
    {"png_rgb", "a.png", "PNG24:", Maker::Convert, Reference::Convert, 0},
    {"png_rgba", "a.png", "-alpha set -channel A -fx (i+j)/(w+h) +channel PNG32:", Maker::Convert, Reference::Convert, 1},
    {"png_grey", "a.png", "-colorspace Gray", Maker::Convert, Reference::Convert, 0},
    {"png_grey_alpha", "a.png", "-colorspace Gray -alpha set -channel A -fx i/w +channel", Maker::Convert,
     Reference::Convert, 1},
    {"png_palette", "a.png", "-colors 60 PNG8:", Maker::Convert, Reference::Convert, 0},
    {"png_palette_trns", "a.png", "-colors 60 -transparent red PNG8:", Maker::Convert, Reference::Convert, 0},
    {"png_16", "a.png", "-depth 16 PNG48:", Maker::Convert, Reference::Convert, 1},
    {"png_16_alpha", "a.png", "-alpha set -channel A -fx j/h +channel -depth 16 PNG64:", Maker::Convert,
     Reference::Convert, 1},
    {"png_1bit", "a.png", "-type Bilevel", Maker::Convert, Reference::Convert, 0},
    {"png_interlaced", "a.png", "-interlace PNG PNG24:", Maker::Convert, Reference::Convert, 0},
    {"tiff_none", "a.tif", "-compress None", Maker::Convert, Reference::Convert, 0},
    {"tiff_lzw", "a.tif", "-compress LZW", Maker::Convert, Reference::Convert, 0},
    {"tiff_zip", "a.tiff", "-compress Zip", Maker::Convert, Reference::Convert, 0},
    {"tiff_packbits", "a.tif", "-compress RLE", Maker::Convert, Reference::Convert, 0},
    {"tiff_jpeg", "a.tif", "-compress JPEG -quality 90", Maker::Convert, Reference::Convert, 1},
    {"tiff_grey", "a.tif", "-colorspace Gray -compress None", Maker::Convert, Reference::Convert, 0},
    // libtiff narrows a 16-bit colour map by dropping the low byte; ImageMagick rounds.
    {"tiff_palette", "a.tif", "-colors 50 -type Palette", Maker::Convert, Reference::Convert, 1},
    {"tiff_16", "a.tif", "-depth 16", Maker::Convert, Reference::Convert, 1},
    {"tiff_planar", "a.tif", "-interlace Plane -compress LZW", Maker::Convert, Reference::Convert, 0},
    {"tiff_tiled", "a.tif", "-define tiff:tile-geometry=16x16", Maker::Convert, Reference::Convert, 0},
    {"tiff_big_endian", "a.tif", "-endian MSB", Maker::Convert, Reference::Convert, 0},
    {"tiff_group4", "a.tif", "-type Bilevel -compress Group4", Maker::Convert, Reference::Convert, 0},
    {"tiff_cmyk", "a.tif", "-colorspace CMYK", Maker::Convert, Reference::Convert, 1},
    {"gif", "a.gif", "-colors 64", Maker::Convert, Reference::Convert, 0},
    {"gif_interlaced", "a.gif", "-colors 64 -interlace GIF", Maker::Convert, Reference::Convert, 0},
    {"gif_transparent", "a.gif", "-colors 64 -transparent red", Maker::Convert, Reference::Convert, 0},
    {"gif_87a", "a.gif", "-colors 32 GIF87:", Maker::Convert, Reference::Convert, 0},
    {"pcx_24", "a.pcx", "", Maker::Convert, Reference::Convert, 0},
    {"pcx_8", "a.pcx", "-colors 200 -type Palette", Maker::Convert, Reference::Convert, 0},
    {"pcx_1", "a.pcx", "-type Bilevel", Maker::Convert, Reference::Convert, 0},
    {"pcx_16_colours", "a.pcx", "-colors 16 -type Palette", Maker::Convert, Reference::Convert, 0},
    {"tga_24", "a.tga", "", Maker::Convert, Reference::Convert, 0},
    {"tga_rle", "a.tga", "-compress RLE", Maker::Convert, Reference::Convert, 0},
    {"tga_mapped", "a.tga", "-colors 100 -type Palette", Maker::Convert, Reference::Convert, 0},
    {"tga_mapped_rle", "a.tga", "-colors 100 -type Palette -compress RLE", Maker::Convert, Reference::Convert, 0},
    {"tga_grey", "a.tga", "-colorspace Gray -type Grayscale", Maker::Convert, Reference::Convert, 0},
    {"tga_32", "a.tga", "-alpha set", Maker::Convert, Reference::Convert, 0},
    {"psd_rle", "a.psd", "", Maker::Convert, Reference::Convert, 0},
    {"psd_raw", "a.psd", "-compress None", Maker::Convert, Reference::Convert, 0},
    {"psd_grey", "a.psd", "-colorspace Gray", Maker::Convert, Reference::Convert, 0},
    {"psd_16", "a.psd", "-depth 16", Maker::Convert, Reference::Convert, 1},
    {"psd_cmyk", "a.psd", "-colorspace CMYK", Maker::Convert, Reference::Convert, 1},
    {"psb", "a.psd", "PSB:", Maker::Convert, Reference::Convert, 0},
    {"jpeg_420", "a.jpg", "-quality 85", Maker::Convert, Reference::Djpeg, 0},
    {"jpeg_444", "a.jpg", "-quality 85 -sampling-factor 1x1", Maker::Convert, Reference::Djpeg, 0},
    {"jpeg_422", "a.jpeg", "-quality 85 -sampling-factor 2x1", Maker::Convert, Reference::Djpeg, 0},
    {"jpeg_grey", "a.jpg", "-colorspace Gray", Maker::Convert, Reference::Djpeg, 0},
    {"jpeg_progressive", "a.jpg", "-interlace JPEG", Maker::Convert, Reference::Djpeg, 0},
    {"jpeg_cmyk", "a.jpg", "-colorspace CMYK", Maker::Convert, Reference::Convert, 2},
    {"jpeg_arithmetic", "a.jpg", "-arithmetic", Maker::Cjpeg, Reference::Djpeg, 0},
    {"jpeg_restart", "a.jpg", "-restart 1 -optimize", Maker::Cjpeg, Reference::Djpeg, 0},
    {"jpeg_progressive_cjpeg", "a.jpg", "-progressive -quality 60", Maker::Cjpeg, Reference::Djpeg, 0},
};

// All variants share one TempDir and one source PPM, made once per suite and deleted after it.
// Distinct file names keep the variants' outputs apart.
class DecodeMatrix : public ::testing::TestWithParam<Variant> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    writePpm(dir_->file("source.ppm"), testPattern());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static TempDir* dir_;
};
TempDir* DecodeMatrix::dir_ = nullptr;

TEST_P(DecodeMatrix, DecodesLikeThePeer) {
  const Variant& v = GetParam();
  std::string source = dir_->file("source.ppm");
  // The extension is v.file after "a.", so "tiff_zip" with "a.tiff" writes tiff_zip.tiff.
  std::string file = dir_->file(std::string(v.name) + "." + std::string(v.file).substr(2));
  std::string args = v.args;
  std::string command;
  if (v.maker == Maker::Cjpeg) {
    // cjpeg's arguments are passed as written; the output comes before the source.
    command = "cjpeg " + args + " -outfile " + shellQuote(file) + " " + shellQuote(source);
  } else {
    // A trailing "FORMAT:" names the coder; the extension does otherwise.
    std::string prefix;
    // "-type TrueColor BMP3:" splits into the arguments "-type TrueColor" and the prefix "BMP3:".
    // Args of just "PNG24:" become the prefix, with no arguments left.
    if (!args.empty() && args.back() == ':') {
      std::size_t space = args.find_last_of(' ');
      prefix = space == std::string::npos ? args : args.substr(space + 1);
      args = space == std::string::npos ? "" : args.substr(0, space);
    }
    std::string quotedArgs;
    // Each space-separated token is quoted on its own, so "(i+j)/(w+h)" reaches the tool as one
    // argument, untouched by the shell. Empty tokens from repeated spaces are skipped.
    for (std::size_t start = 0; start < args.size();) {
      std::size_t end = args.find(' ', start);
      if (end == std::string::npos) end = args.size();
      if (end > start) quotedArgs += " " + shellQuote(args.substr(start, end - start));
      start = end + 1;
    }
    // The prefix is quoted together with the path, giving one argument such as
    // BMP3:/dir/bmp_24.bmp.
    command = convertTool() + " " + shellQuote(source) + quotedArgs + " " + shellQuote(prefix + file);
  }
  // The tool's error output is discarded; the failure message shows the command.
  ASSERT_TRUE(runCommand(command + " 2>/dev/null")) << command;

  Picture expected;
  if (v.reference == Reference::Djpeg) ASSERT_TRUE(decodeWithDjpeg(file, expected));
  else ASSERT_TRUE(decodeWithConvert(file, expected, vlm::imageTypeFromPath(file) == vlm::imgtype::kTga));

  vlm::CIDImage image;
  // Loading by path must also report the type that the path's extension implies.
  ASSERT_EQ(image.loadFile(file), vlm::imgerr::kNone) << v.name;
  EXPECT_EQ(image.type(), vlm::imageTypeFromPath(file));
  Picture actual = pictureOf(image);
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  // Sizes must match exactly; samples may differ by at most the variant's tolerance.
  EXPECT_LE(maxDifference(actual, expected), v.tolerance) << v.name;

  // The same bytes typed by content (no extension) decode alike.
  vlm::CIDImage detected;
  std::vector<std::uint8_t> bytes = readBytes(file);
  // Unlike the comparison with the peer, the type and picture here must match exactly.
  ASSERT_EQ(detected.loadMemory(bytes, 0), vlm::imgerr::kNone) << v.name;
  EXPECT_EQ(detected.type(), image.type());
  EXPECT_EQ(pictureOf(detected), actual);
}

// ImageMagick writes indexed PSD files it cannot read back itself, so the quantised picture is
// kept as a PNG beside it and the PSD must decode to exactly that.
TEST(DecodePsd, IndexedMatchesItsQuantisedSource) {
  TempDir dir;
  writePpm(dir.file("source.ppm"), testPattern());
  std::string png = dir.file("q.png"), psd = dir.file("q.psd");
  ASSERT_TRUE(runCommand(convertTool() + " " + shellQuote(dir.file("source.ppm")) + " -colors 40 PNG8:" + shellQuote(png)));
  ASSERT_TRUE(runCommand(convertTool() + " " + shellQuote(png) + " -type Palette " + shellQuote(psd)));
  // Byte 25 is the low byte of the PSD header's colour mode, where 2 is indexed; the test stops if
  // the writer chose another mode.
  ASSERT_EQ(readBytes(psd)[25], 2) << "not an indexed PSD";
  Picture expected;
  ASSERT_TRUE(decodeWithConvert(png, expected));
  vlm::CIDImage image;
  ASSERT_EQ(image.loadFile(psd), vlm::imgerr::kNone);
  // The PSD must reproduce the quantised PNG exactly, with no tolerance.
  EXPECT_EQ(pictureOf(image), expected);
}

// Each test takes its name from the variant's name.
INSTANTIATE_TEST_SUITE_P(Peers, DecodeMatrix, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& p) { return std::string(p.param.name); });

}  // namespace
