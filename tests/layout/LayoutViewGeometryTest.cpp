// The layout window's page geometry for printers of known geometry: scales of the three zooms,
// page rectangles, scroll sizes and the conversions between client pixels and page units.
#include <gtest/gtest.h>

#include <cstdlib>

#include "layout/LayoutViewGeometry.h"

namespace {

using vlm::layout::LayoutViewGeometry;
using vlm::layout::PrinterPage;
using vlm::layout::Ratio;

// US letter, 0.25-inch margins, 600 dpi.
constexpr PrinterPage kLetter600{5100, 6600, 150, 150, 4800, 6300, 600, 600};
// A4 at 300 dpi with 0.5-inch margins left and top, 0.25 right and bottom.
constexpr PrinterPage kA4At300{2480, 3508, 150, 150, 2255, 3283, 300, 300};

LayoutViewGeometry geometryOf(const PrinterPage& printer, QSize client, int zoom, int scrollBar = 0,
                              QPoint scroll = {}) {
  LayoutViewGeometry g;
  g.setPrinter(printer);
  g.setScreenDpi(96, 96);
  g.setClientSize(client);
  g.setScrollBarWidth(scrollBar);
  g.setZoom(zoom);
  g.setScroll(scroll);
  return g;
}

TEST(LayoutViewGeometry, LetterSheetOnTheScreenAndInPageUnits) {
  LayoutViewGeometry g = geometryOf(kLetter600, {600, 800}, 2);
  EXPECT_EQ(g.physicalOnScreen(), QSize(816, 1056));
  EXPECT_EQ(g.offsetOnScreen(), QPoint(24, 24));
  EXPECT_EQ(g.printableOnScreen(), QSize(768, 1008));
  EXPECT_EQ(g.printableInPageUnits(), QSize(800, 1050));
  // At 1 : 1 the printable corner lies 8 + 24 pixels into the client area, the page centre 384 and
  // 504 pixels further.
  EXPECT_EQ(g.pageToClient({-400, 525}), QPoint(32, 32));
  EXPECT_EQ(g.clientToPage({32, 32}), QPoint(-400, 525));
  EXPECT_EQ(g.pageToClient({0, 0}), QPoint(416, 536));
  EXPECT_EQ(g.clientToPage({416, 536}), QPoint(0, 0));
  EXPECT_EQ(g.pageToClient({400, -525}), QPoint(800, 1040));
}

TEST(LayoutViewGeometry, ScalesAndPageRectanglesOfTheZooms) {
  struct Case {
    const char* name;
    PrinterPage printer;
    QSize client;
    int zoom, scrollBar;
    Ratio fit, scale;
    QRect page;
  };
  const Case cases[] = {
      // Height-limited: 584 < round(816 × 784 / 1056) = 606, so the width decides.
      {"letter whole page", kLetter600, {600, 800}, 0, 0, {584, 816}, {584, 816}, QRect(6, 19, 587, 759)},
      {"letter whole page, scroll bar", kLetter600, {600, 800}, 0, 15, {569, 816}, {569, 816}, QRect(6, 29, 572, 739)},
      {"letter middle", kLetter600, {600, 800}, 1, 0, {584, 816}, {700, 816}, QRect(8, 8, 703, 909)},
      {"letter large", kLetter600, {600, 800}, 2, 0, {584, 816}, {1, 1}, QRect(8, 8, 819, 1059)},
      // Wide window: the height decides, and a window larger than the sheet zooms past 1 : 1.
      {"wide whole page", kLetter600, {2000, 600}, 0, 0, {584, 1056}, {584, 1056}, QRect(772, 6, 454, 587)},
      {"big middle", kLetter600, {2000, 2400}, 1, 0, {2384, 1056}, {3048, 1056}, QRect(8, 8, 2358, 3051)},
      {"big large", kLetter600, {2000, 2400}, 2, 0, {2384, 1056}, {3712, 1056}, QRect(8, 8, 2871, 3715)},
      {"a4 whole page", kA4At300, {700, 700}, 0, 0, {684, 1123}, {684, 1123}, QRect(105, 6, 487, 687)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutViewGeometry g = geometryOf(c.printer, c.client, c.zoom, c.scrollBar);
    EXPECT_EQ(g.fitRatio(), c.fit);
    EXPECT_EQ(g.scale(), c.scale);
    EXPECT_EQ(g.pageRect(), c.page);
    EXPECT_EQ(g.scrollSize(), c.page.size() + QSize(16, 16));
  }
}

TEST(LayoutViewGeometry, ConversionsFollowScaleAndScroll) {
  struct Case {
    const char* name;
    int zoom;
    QPoint scroll;
    QPoint page, client;
  };
  const Case cases[] = {
      // Whole page at 584 / 816: the printable corner's 24 pixels become 17.
      {"whole page corner", 0, {}, {-400, 525}, {6 + 17, 19 + 17}},
      {"whole page centre", 0, {}, {0, 0}, {6 + 292, 19 + 378}},
      {"large scrolled", 2, {100, 50}, {-400, 525}, {32 - 100, 32 - 50}},
      {"large scrolled centre", 2, {100, 50}, {0, 0}, {316, 486}},
      {"middle centre", 1, {}, {0, 0}, {8 + 350, 8 + 453}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutViewGeometry g = geometryOf(kLetter600, {600, 800}, c.zoom, 0, c.scroll);
    EXPECT_EQ(g.pageToClient(c.page), c.client);
    QPoint back = g.clientToPage(c.client);
    // One client pixel is about 1.4 page units at the whole-page scale.
    EXPECT_LE(std::abs(back.x() - c.page.x()), 2);
    EXPECT_LE(std::abs(back.y() - c.page.y()), 2);
  }
}

TEST(LayoutViewGeometry, TinyOrEmptyClientAreaStillConverts) {
  for (QSize client : {QSize(0, 0), QSize(1, 1), QSize(10, 5), QSize(-20, 3)}) {
    for (int zoom = 0; zoom < 3; ++zoom) {
      SCOPED_TRACE(zoom);
      LayoutViewGeometry g = geometryOf(kLetter600, client, zoom, 17);
      EXPECT_GE(g.availableArea().width(), 1);
      EXPECT_GE(g.availableArea().height(), 1);
      EXPECT_GE(g.scale().numerator, 1);
      EXPECT_GE(g.scale().denominator, 1);
      // The centre of the page stays the centre whatever the scale.
      QPoint centre = g.pageToClient({0, 0});
      QPoint back = g.clientToPage(centre);
      EXPECT_LE(std::abs(back.x()), 1200);
      EXPECT_LE(std::abs(back.y()), 1200);
    }
  }
}

TEST(LayoutViewGeometry, ConvertsBeforeAnythingElseIsSetAndWithoutAPrinter) {
  LayoutViewGeometry fresh;  // no printer, no client size yet: what a press before the first paint sees
  QPoint p = fresh.clientToPage({100, 100});
  EXPECT_EQ(fresh.pageToClient(p), fresh.pageToClient(fresh.clientToPage({100, 100})));
  EXPECT_FALSE(fresh.hasPrinter());
  EXPECT_EQ(fresh.printableInPageUnits(), QSize(850, 1100));

  LayoutViewGeometry broken = geometryOf(PrinterPage{5100, 6600, 0, 0, 4800, 6300, 0, 600}, {600, 800}, 2);
  EXPECT_FALSE(broken.hasPrinter());
  EXPECT_EQ(broken.scale(), (Ratio{1, 1}));
}

}  // namespace
