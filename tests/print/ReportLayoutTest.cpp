#include <QRegularExpression>
#include <gtest/gtest.h>

#include "print/ReportLayout.h"
#include "print/ReportOptions.h"

namespace vlm::print {
namespace {

PageGeometry letter(int ppi) {
  PageGeometry g;
  g.physicalWidth = 17 * ppi / 2;
  g.physicalHeight = 11 * ppi;
  g.offsetX = g.offsetY = ppi / 4;
  g.printableWidth = 8 * ppi;
  g.printableHeight = 21 * ppi / 2;
  g.ppiX = g.ppiY = ppi;
  return g;
}

ReportOptions defaults() {
  ReportOptions o;
  o.page.initialised = true;
  o.head2 = "library.vlm";
  return o;
}

TEST(ReportOptions, FontBlocksRoundTripAndOutsideValuesComeBackInRange) {
  ReportFont font{140, 0x00102030, 700, true, false, "Liberation Serif"};
  EXPECT_EQ(decodeFontBlock(encodeFontBlock(font), ReportFont{}), font);

  const ReportFont fallback{80};
  struct Case {
    int word, value;
    ReportFont expected;
  };
  OptionArray base = encodeFontBlock(ReportFont{100, 0, 400, false, false, "Arial"});
  const Case cases[] = {
      {0, 0, fallback},                                            // no font stored
      {0, 39, ReportFont{80, 0, 400, false, false, "Arial"}},       // size below 4 pt: the default size
      {0, 1001, ReportFont{80, 0, 400, false, false, "Arial"}},     // above 100 pt
      {4, 70, ReportFont{100, 0, 400, false, false, "Arial"}},      // weight below 100 reads as 400
      {5, 2, ReportFont{100, 0, 400, false, false, "Arial"}},       // italic neither 0 nor 1
      {6, -1, ReportFont{100, 0, 400, false, false, "Arial"}},      // underline neither 0 nor 1
  };
  for (const Case& c : cases) {
    OptionArray block = base;
    block[c.word] = std::int16_t(c.value);
    EXPECT_EQ(decodeFontBlock(block, fallback), c.expected) << "word " << c.word << " = " << c.value;
  }
  // A face without its terminating zero is cut at 34 bytes.
  OptionArray unterminated = base;
  for (int i = 7; i < 24; ++i) unterminated[i] = 0x4141;
  EXPECT_EQ(decodeFontBlock(unterminated, fallback).face, std::string(34, 'A'));
}

TEST(ReportOptions, PageDefaultsAndMargins) {
  PageDefaults page{500, 750, 1250, 2000, false, true};
  PageDefaults back = decodePageDefaults(encodePageDefaults(page));
  EXPECT_EQ(back.top, 500);
  EXPECT_EQ(back.left, 750);
  EXPECT_EQ(back.right, 1250);
  EXPECT_EQ(back.bottom, 2000);
  EXPECT_FALSE(back.portrait);
  EXPECT_TRUE(back.initialised);
  EXPECT_FALSE(decodePageDefaults(OptionArray{}).initialised);
  EXPECT_EQ(decodePageDefaults(OptionArray{}).top, 1000);
  EXPECT_EQ(usableMargin(7500, 8500), 7500);
  EXPECT_EQ(usableMargin(7501, 8500), 1000);
  EXPECT_EQ(usableMargin(-1, 8500), 1000);
}

TEST(ReportLayout, MarginsTitlesFooterAndBody) {
  ReportOptions o = defaults();
  ReportLayout layout = layoutReport(letter(100), o, {QStringLiteral(" ")});
  EXPECT_EQ(layout.left, 100);
  EXPECT_EQ(layout.right, 750);
  EXPECT_EQ(layout.title1.top(), 100);
  EXPECT_EQ(layout.title1.height(), 16);
  EXPECT_EQ(layout.title2.top(), 120);
  // With 1 inch margins on letter, the body starts half an inch below the last title.
  EXPECT_EQ(layout.bodyTop, 136 + 50);
  EXPECT_EQ(layout.footer.height(), 81 * 100 / 720);
  EXPECT_EQ(layout.footer.bottom() + 1, 1000);
  // An empty primary title moves the secondary one to the top margin.
  o.head1.clear();
  layout = layoutReport(letter(100), o, {QStringLiteral(" ")});
  EXPECT_TRUE(layout.title1.isEmpty());
  EXPECT_EQ(layout.title2.top(), 100);
}

TEST(ReportLayout, PicturesSideAndColumns) {
  ReportOptions o = defaults();
  o.sizeIndex = 2;  // 2.666 x 2 in
  std::vector<QString> texts(4, QStringLiteral(" "));
  ReportLayout left = layoutReport(letter(100), o, texts);
  EXPECT_EQ(left.entries[0].picture, QRect(100, left.bodyTop, 266, 200));
  EXPECT_EQ(left.entries[0].text.left(), 100 + 266 + 25);
  o.picturesRight = true;
  ReportLayout right = layoutReport(letter(100), o, texts);
  EXPECT_EQ(right.entries[0].picture.right() + 1, 750);
  EXPECT_EQ(right.entries[0].text.right() + 1, 750 - 25 - 266);
  o.twoColumns = true;
  // Pairs share a row, the second moved right by body width - entry width.
  texts[1] = QStringLiteral("x ").repeated(20);  // one word a line: taller than the picture
  ReportLayout two = layoutReport(letter(100), o, texts);
  EXPECT_EQ(two.entryWidth, 650 / 2 - 25);
  EXPECT_EQ(two.entries[0].picture.top(), two.entries[1].picture.top());
  EXPECT_EQ(two.entries[1].picture.right() + 1, 750);
  int pairHeight = two.entries[1].text.height();
  EXPECT_GT(pairHeight, 200);
  EXPECT_EQ(two.entries[0].text.height(), pairHeight);
  EXPECT_EQ(two.entries[2].picture.top(), two.bodyTop + pairHeight + 25);
  EXPECT_GE(two.textWidth, 1);
}

TEST(ReportLayout, PaginationNeverLeavesABlankPageAndClipsToTheBody) {
  ReportOptions o = defaults();
  o.sizeIndex = 6;  // 4 in high: two entries a page in a 7.1 in body
  ReportLayout layout = layoutReport(letter(100), o, std::vector<QString>(5, QStringLiteral(" ")));
  std::vector<int> pages;
  for (const ReportEntry& e : layout.entries) pages.push_back(e.page);
  // 4 + 0.25 + 4 > body: one entry a page
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(layout.pageCount, 5);
  // A text far taller than the body stays on page 1, clipped to the body.
  std::vector<QString> texts = {QString(20000, QChar('w')).replace(QRegularExpression("(.{3})"), "\\1 "),
                                QStringLiteral(" ")};
  ReportLayout tall = layoutReport(letter(100), o, texts);
  EXPECT_EQ(tall.entries[0].page, 1);
  EXPECT_LE(tall.entries[0].text.bottom(), tall.bodyBottom);
  EXPECT_EQ(tall.entries[1].page, 2);
  EXPECT_EQ(tall.entries[1].picture.top(), tall.bodyTop);
}

}  // namespace
}  // namespace vlm::print
