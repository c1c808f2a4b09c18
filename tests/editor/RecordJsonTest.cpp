// Records and pictures from outside bytes: JSON parameters and histories, PPM, PBM; and the
// UTF-8 limits of text records.
#include <gtest/gtest.h>

#include "editor/io/Json.h"
#include "editor/io/Ppm.h"
#include "editor/io/RecordJson.h"
#include "editor/ops/Histogram.h"
#include "EditorTestSupport.h"

using namespace vlm::edit;

namespace {

TEST(RecordJson, ParametersOfEveryKindOfField) {
  std::string error;
  // Covers each field kind: whole number, hex colour string, real width, point lists, a flag, and
  // nested mask shapes.
  auto paint = recordFromParamsText(kPaint,
                                    R"({"transparency": 20, "color": "0x00FF8040", "width": 7.5,
                                        "points": [[1, 2], [3, 4]], "feathered": true, "feather_width": 4,
                                        "shapes": [{"tool": 2, "mode": 4, "points": [[0,0],[9,0],[9,9]]},
                                                   {"tool": 0, "mode": -1}]})",
                                    error);
  ASSERT_TRUE(paint) << error;
  const auto& p = std::get<PaintParams>(paint->params);
  EXPECT_EQ(paint->name, "Paint");
  // The colour string is read as a hexadecimal number.
  EXPECT_EQ(p.color, 0x00FF8040u);
  EXPECT_EQ(p.width, 7.5);
  EXPECT_EQ(p.points, (std::vector<Point>{{1, 2}, {3, 4}}));
  EXPECT_TRUE(p.mask.feathered);
  ASSERT_EQ(p.mask.shapes.size(), 2u);
  // The JSON modes 4 and -1 come back as kModeSubtract and kModeInvert.
  EXPECT_EQ(p.mask.shapes[0].mode, kModeSubtract);
  EXPECT_EQ(p.mask.shapes[1].mode, kModeInvert);

  auto fade = recordFromParamsText(kFade, R"({"left": 1, "top": 2, "right": 3, "bottom": 4, "color": 255})", error);
  ASSERT_TRUE(fade) << error;
  EXPECT_EQ(std::get<FadeParams>(fade->params).rect, (Rect{1, 2, 3, 4}));
  // Fields absent from the text keep their default values, here a corner width of 32.
  EXPECT_EQ(std::get<FadeParams>(fade->params).cornerWidth, 32);  // defaults stay

  // Each text must be refused, and its error must contain the given fragment; only a substring is
  // checked.
  struct {
    int type;
    const char* text;
    const char* error;
  } bad[] = {
      {kBrightnessContrast, R"({"lite": 5})", "unknown parameter"},
      {kBrightnessContrast, R"({"light": 5.5})", "whole number"},
      {kBrightnessContrast, R"({"light": "5"})", "whole number"},
      {kFade, R"({"color": "red"})", "colour"},
      {kFade, R"({"color": "0x-1"})", "colour"},
      {kPaint, R"({"points": [[1, 2, 3]]})", "[x, y]"},
      {kBrightenArea, R"({"shapes": [{"tool": 7, "mode": 2, "points": [[0,0],[1,1]]}]})", "tool"},
      {kBrightenArea, R"({"shapes": [{"tool": 0, "mode": 2, "points": [[0,0]]}]})", "two points"},
      {kBrightnessContrast, R"([1, 2])", "object"},
      {kBrightnessContrast, R"({"light": 1)", "at byte"},
      {kBrightnessContrast, R"({"light": 1e999})", "range"},
  };
  for (auto c : bad) {
    // Cleared so a message left by an earlier case cannot satisfy the find below.
    error.clear();
    EXPECT_FALSE(recordFromParamsText(c.type, c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(RecordJson, HistoriesWithNamesIdsAndSteps) {
  std::string error;
  // The type may be a number, a record name or a numeric string; step and params are optional.
  auto history = historyFromText(R"([{"type": 10, "params": {"light": 5}},
                                     {"type": "Clone", "step": 0, "params": {"points": [[1,1],[2,2]]}},
                                     {"type": "18", "step": 1},
                                     {"type": 83}])",
                                 error);
  ASSERT_TRUE(history) << error;
  ASSERT_EQ(history->size(), 4u);
  EXPECT_EQ((*history)[1].type, kClone);
  EXPECT_EQ((*history)[2].step, 1);
  // Record 3 has no params, so its RotateParams keep the default angle 0.
  EXPECT_EQ(std::get<RotateParams>((*history)[3].params).angle, 0);

  // Refused: a top-level object instead of an array, unknown type 99, a missing type, an extra
  // key, a negative step, and unterminated text.
  for (const char* text : {R"({"type": 10})", R"([{"type": 99}])", R"([{"params": {}}])", R"([{"type": 10, "extra": 1}])",
                           R"([{"type": 10, "step": -1}])", "[" /* unterminated */}) {
    error.clear();
    EXPECT_FALSE(historyFromText(text, error)) << text;
    EXPECT_FALSE(error.empty());
  }
  // Nesting beyond the limit is refused before the stack is at risk.
  std::string deep(100000, '[');
  EXPECT_FALSE(parseJson(deep, error));
  EXPECT_NE(error.find("deeply"), std::string::npos);
}

TEST(RecordText, FontNamesAndTextsAreCutAtCharacterBoundaries) {
  // 39 ASCII bytes then a two-byte character: 41 bytes, cut to 39 rather than splitting it.
  std::string font(39, 'F');
  font += "\xC3\xA9";
  TextParams params;
  params.font = font;
  // 1999 single-byte characters plus two three-byte ones: 2001 characters in 2005 bytes. The cut
  // keeps 2000 characters, that is 2002 bytes.
  params.text = std::string(1999, 'a') + "\xE2\x82\xAC\xE2\x82\xAC";  // 2001 characters
  limitTextParams(params);
  EXPECT_EQ(params.font, std::string(39, 'F'));
  EXPECT_EQ(params.text.size(), 1999u + 3u);
  std::string exact(38, 'F');
  exact += "\xC3\xA9";  // exactly 40 bytes stays
  // A 40-byte name fits, so the 41-byte one above loses its whole last character and drops to 39
  // bytes.
  EXPECT_EQ(cutUtf8Bytes(exact, kFontNameBytes), exact);
}

TEST(Ppm, ReadsBoundedPicturesAndWritesPpmAndPbm) {
  std::vector<std::uint8_t> good = writePpm(reinterpret_cast<const std::uint8_t*>("\x01\x02\x03\x04\x05\x06"), 2, 1);
  std::string error;
  auto ppm = readPpm(good.data(), good.size(), error);
  ASSERT_TRUE(ppm) << error;
  EXPECT_EQ(ppm->width, 2);
  EXPECT_EQ(ppm->pixels[5], 6);

  // Two-byte samples, high byte first, are scaled to 8 bits: 0xFFFF gives 255, 0x8000 gives 128,
  // 0x0000 gives 0.
  const char sixteenBit[] = "P6 # made by hand\n1 1\n# max\n65535\n\xFF\xFF\x80\x00\x00\x00";
  // sizeof minus one drops the terminating NUL, and the length-taking constructor keeps the
  // embedded zero bytes.
  std::string comment(sixteenBit, sizeof sixteenBit - 1);
  ppm = readPpm(reinterpret_cast<const std::uint8_t*>(comment.data()), comment.size(), error);
  ASSERT_TRUE(ppm) << error;
  EXPECT_EQ(ppm->pixels, (std::vector<std::uint8_t>{255, 128, 0}));

  // Refused: a P5 header, too few pixel bytes, zero width, huge dimensions, maximum 0, a width too
  // large for int, and a bare magic number. Explicit lengths keep the NUL bytes.
  for (std::string bad : {std::string("P5\n1 1\n255\n\x00", 12), std::string("P6\n2 1\n255\n\x01\x02\x03"),
                          std::string("P6\n0 1\n255\n"), std::string("P6\n99999 99999\n255\n"),
                          std::string("P6\n1 1\n0\n\x00\x00\x00", 13), std::string("P6\n1234567890 1\n255\n"),
                          std::string("P6")}) {
    error.clear();
    EXPECT_FALSE(readPpm(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size(), error)) << bad;
    EXPECT_FALSE(error.empty());
  }

  // writePbm packs each 10-pixel row into 2 bytes, high bit first, so (0, 0) is 0x80 in the first
  // byte and (9, 1) is 0x40 in the last.
  Bitmask mask(10, 2);
  mask.set(0, 0);
  mask.set(9, 1);
  std::vector<std::uint8_t> pbm = writePbm(mask);
  std::string head = "P4\n10 2\n";
  ASSERT_EQ(pbm.size(), head.size() + 4);
  EXPECT_EQ(pbm[head.size()], 0x80);
  EXPECT_EQ(pbm[head.size() + 3], 0x40);
}

TEST(Histogram, CountsOfLargePicturesDoNotOverflow) {
  // 3000 x 3000 pixels of one colour: 9 M counts, times 256 beyond 32 bits.
  vlmtest::Picture big(3000, 3000, 10, 20, 30);
  big.set(0, 0, 11, 20, 30);
  Histogram h = histogramOf(big.raster());
  // The odd pixel leaves 8999999 at level 10 of the first channel while the untouched channels
  // hold all 9000000, the largest count. scaled maps the largest to 256, so 8999999 * 256 /
  // 9000000 truncates to 255 and a single count gives 0.
  EXPECT_EQ(h.counts[10], 8999999u);
  EXPECT_EQ(h.largest, 9000000u);
  EXPECT_EQ(h.scaled(1, 20), 256);
  EXPECT_EQ(h.scaled(0, 10), 255);
  EXPECT_EQ(h.scaled(0, 11), 0);
}

}  // namespace
