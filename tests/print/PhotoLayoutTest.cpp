#include <gtest/gtest.h>

#include "print/PageGeometry.h"
#include "print/PhotoLayout.h"
#include "print/PrintTypes.h"

namespace vlm::print {
namespace {

// A sheet of w x h inches at ppi with margins in inches (left, top, right, bottom).
PageGeometry sheet(double w, double h, int ppi, double l, double t, double r, double b) {
  PageGeometry g;
  g.physicalWidth = int(w * ppi);
  g.physicalHeight = int(h * ppi);
  g.offsetX = int(l * ppi);
  g.offsetY = int(t * ppi);
  g.printableWidth = g.physicalWidth - g.offsetX - int(r * ppi);
  g.printableHeight = g.physicalHeight - g.offsetY - int(b * ppi);
  g.ppiX = g.ppiY = ppi;
  return g;
}

TEST(PhotoLayout, ContactSheetOnLetterTurnsForMoreCells) {
  // 8 x 10.5 in printable: 5 x 9 = 45 straight against 7 x 7 = 49 turned.
  PhotoLayout layout = layoutPhotos(printerScale(sheet(8.5, 11, 100, 0.25, 0.25, 0.25, 0.25)), 1250, 1000, 1, 49);
  ASSERT_TRUE(layout.fits);
  EXPECT_TRUE(layout.turned);
  EXPECT_EQ(layout.columns, 7);
  EXPECT_EQ(layout.rows, 7);
  EXPECT_EQ(layout.cellWidth, 100);
  EXPECT_EQ(layout.cellHeight, 125);
  EXPECT_EQ(layout.pageCount, 1);
}

TEST(PhotoLayout, EqualCountsChooseTheTurnedArrangement) {
  // A square printable area gives the same count either way round.
  PhotoLayout layout = layoutPhotos(printerScale(sheet(8, 8, 100, 1, 1, 1, 1)), 1000, 2000, 1, 1);
  ASSERT_TRUE(layout.fits);
  EXPECT_TRUE(layout.turned);
  EXPECT_EQ(layout.cellWidth, 200);
  EXPECT_EQ(layout.cellHeight, 100);
  // Control: a wide printable area prefers the straight arrangement of a wide print.
  PhotoLayout wide = layoutPhotos(printerScale(sheet(8, 4, 100, 0, 0, 0, 0)), 2000, 1000, 1, 1);
  EXPECT_FALSE(wide.turned);
}

TEST(PhotoLayout, TypeThatDoesNotFitHasOnePage) {
  // 8 x 10 in on a sheet with a 7 x 9 in printable area fits neither way round; the page count
  // must not keep a value from an earlier type.
  PhotoLayout layout = layoutPhotos(printerScale(sheet(8.5, 11, 100, 0.75, 1, 0.75, 1)), 8000, 10000, 50, 100);
  EXPECT_FALSE(layout.fits);
  EXPECT_EQ(layout.pageCount, 1);
}

TEST(PhotoLayout, PageCountCoversEveryCopy) {
  // Wallet on letter: 3 x 3 cells turned or straight; 10 photos x 3 copies = 30 slots.
  PhotoLayout layout = layoutPhotos(printerScale(sheet(8.5, 11, 100, 0.25, 0.25, 0.25, 0.25)), 2500, 3250, 3, 10);
  ASSERT_TRUE(layout.fits);
  int perPage = layout.slotsPerPage();
  EXPECT_EQ(layout.pageCount, (30 + perPage - 1) / perPage);
  // Each photo fills three consecutive slots, across pages.
  for (int n = 0; n < 30; ++n)
    EXPECT_EQ(photoForSlot(layout, n / perPage + 1, n % perPage, 3), n / 3) << n;
}

// Every cell must lie inside the printable area, whatever the margins; the written correction of
// the gap grows it instead (wide right margin: the cells would run 44 units past the edge).
TEST(PhotoLayout, CellsStayInsideThePrintableAreaForAnyMargins) {
  struct Margins { double l, t, r, b; };
  const Margins margins[] = {{0.25, 0.25, 0.25, 0.25}, {0.5, 0.5, 2, 2}, {2, 2, 0.5, 0.5}, {0, 0, 0, 0},
                             {0.1, 1.3, 1.7, 0.2}, {1, 0.3, 0.3, 1.5}};
  const PrintTypeTable& types = basePrintTypes();
  for (const Margins& m : margins) {
    for (int ppi : {100, 300, 600}) {
      PageGeometry g = sheet(8.5, 11, ppi, m.l, m.t, m.r, m.b);
      PrintTypeTable table = printTypesFor(g);
      for (int row = 0; row < kPrintTypeRows; ++row) {
        if (types[row].heading) continue;
        for (bool printing : {true, false}) {
          DrawScale scale = printing ? printerScale(g) : previewScale(g);
          PhotoLayout layout = layoutPhotos(scale, table[row].width, table[row].height, 1, 100);
          if (!layout.fits) continue;
          QRect area = printing ? QRect(QPoint(0, 0), scale.printable.size()) : scale.printable;
          for (int slot = 0; slot < layout.slotsPerPage(); ++slot)
            EXPECT_TRUE(area.contains(layout.cell(slot)))
                << "row " << row << " ppi " << ppi << " printing " << printing << " margins " << m.l << ","
                << m.t << "," << m.r << "," << m.b << " slot " << slot;
          EXPECT_GE(layout.gapX, 0);
          EXPECT_GE(layout.gapY, 0);
        }
      }
    }
  }
}

TEST(PhotoLayout, RightMarginNarrowsTheGap) {
  // 2 wallet columns (2.5 in wide at 100 ppi), printable 0.5 .. 6.5 in: the widened gap (97) puts
  // the second cell's right edge at 694, past 650; the gap shrinks by ceil(44 / 2) = 22.
  PageGeometry g = sheet(8.5, 11, 100, 0.5, 0.5, 2, 0.5);
  DrawScale scale = printerScale(g);
  PhotoLayout layout = layoutPhotos(scale, 2500, 3250, 1, 2);
  ASSERT_EQ(layout.columns, 2);
  EXPECT_FALSE(layout.turned);
  EXPECT_EQ(layout.gapX, 75);
  EXPECT_EQ(layout.originX + 50, 75);
  EXPECT_EQ(layout.cell(1).right() + 1 + 50, 650);
}

TEST(PageGeometry, PreviewRefusesPagesWithoutSize) {
  PageGeometry g = sheet(8.5, 11, 300, 0.25, 0.25, 0.25, 0.25);
  EXPECT_EQ(previewPixelsPerInch(g), 24);
  EXPECT_EQ(previewScale(g).page.height(), 264);
  PageGeometry flat = g;
  flat.physicalHeight = 0;
  EXPECT_EQ(previewPixelsPerInch(flat), 1);
  EXPECT_FALSE(layoutPhotos(previewScale(flat), 2500, 3250, 1, 1).fits);
  // A page so tall that the scale would round to 0 pixels per inch still draws at 1.
  PageGeometry tall = g;
  tall.physicalHeight = 1000000;
  tall.printableHeight = 999000;
  EXPECT_EQ(previewPixelsPerInch(tall), 1);
}

TEST(PrintTypes, FullPageSizesAreQuantisedToThePreview) {
  // 24 preview pixels per inch: a 2450-pixel (8.1667 in) printable width is 196 preview pixels.
  PageGeometry g = sheet(8.5, 11, 300, 0.2, 0.25, 0.13333, 0.25);
  g.printableWidth = 2450;
  PrintTypeTable table = printTypesFor(g);
  EXPECT_EQ(table[1].width, 196 * 1000 / 24);
  EXPECT_EQ(table[2].width, 196 * 1000 / 24);
  EXPECT_EQ(table[1].height, (g.printableHeight * 24 / 300) * 1000 / 24);
  EXPECT_EQ(table[10].width, 7000);  // 5 x 7 as stored
  EXPECT_EQ(table[10].height, 5000);
  EXPECT_TRUE(table[0].heading);
  EXPECT_EQ(table[5].layout, 2);
}

}  // namespace
}  // namespace vlm::print
