/*
 * Tests for drawing photo pages. They cover tiled drawing of placed pictures (turned ones
 * included), crop and fit placement, a device that refuses partway, how photos and copies fill a
 * page's slots, cut-out lines, unloadable pictures, the picture kind chosen for previews, and
 * wrapping of caption text. SolidPhotos answers each picture request with a one-colour image and
 * records what kind of picture was asked for, so the colour at a cell's centre tells which photo
 * landed there. printPage runs layoutPhotos and drawPhotoPage at printer scale onto a white image
 * the size of the printable area.
 */
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

#include "print/CaptionText.h"
#include "print/PhotoPage.h"
#include "print/TiledPicture.h"

namespace vlm::print {
namespace {

// Photos of one solid colour each (or none: a picture that cannot be loaded).
class SolidPhotos final : public PhotoPictures {
 public:
  explicit SolidPhotos(std::vector<QColor> colours, QSize size = {40, 30}) : colours_(std::move(colours)), size_(size) {}
  int count() const override { return int(colours_.size()); }
  QString name(int index) const override { return QStringLiteral("photo%1.jpg").arg(index); }
  QImage picture(int index, PictureUse use) override {
    uses.push_back(use);
    // An invalid colour, such as a default QColor, gives a null image: a picture that cannot be
    // loaded.
    if (!colours_[index].isValid()) return {};
    QImage image(size_, QImage::Format_RGB888);
    image.fill(colours_[index]);
    return image;
  }
  std::vector<PictureUse> uses;

 private:
  std::vector<QColor> colours_;
  QSize size_;
};

// A picture with a different colour in each quadrant, to see where each part lands.
QImage quadrants(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  QPainter p(&image);
  p.fillRect(0, 0, w / 2, h / 2, Qt::red);
  // Widths of w - w / 2 cover odd sizes, so the four fills always meet with no gap.
  p.fillRect(w / 2, 0, w - w / 2, h / 2, Qt::green);
  p.fillRect(0, h / 2, w / 2, h - h / 2, Qt::blue);
  p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::yellow);
  return image;
}

TEST(TiledPicture, TilesOfATurnedPictureMatchTheWholeTurnedPicture) {
  for (int turnCase : {0, 1}) {
    // A landscape picture into a portrait cell turns by 90; a portrait one into a landscape by 270.
    QImage picture = turnCase == 0 ? quadrants(120, 80) : quadrants(80, 120);
    QRect cell = turnCase == 0 ? QRect(0, 0, 80, 120) : QRect(0, 0, 120, 80);
    // A landscape picture into a portrait cell, or the reverse, makes placePicture turn it, by 90
    // or 270 degrees.
    PicturePlacement placement = placePicture(picture.size(), cell, false);
    EXPECT_EQ(placement.turn, turnCase == 0 ? 90 : 270);
    QImage page(cell.size(), QImage::Format_RGB888);
    page.fill(Qt::white);
    {
      QPainter painter(&page);
      // 25 x 25 tiles, with a device check that always passes.
      ASSERT_TRUE(drawTiled(painter, picture, placement, 25, 25, [] { return true; }));
    }
    // The expected result turns and scales the whole picture at once. Each pixel sampled on the
    // 20-pixel grid is compared at its offset within the placement's target.
    QImage expected = picture.transformed(QTransform().rotate(placement.turn)).scaled(placement.target.size());
    for (int y = 10; y < cell.height(); y += 20)
      for (int x = 10; x < cell.width(); x += 20)
        EXPECT_EQ(page.pixelColor(x, y), expected.pixelColor(x - placement.target.left(), y - placement.target.top()))
            << "turn " << placement.turn << " at " << x << "," << y;
  }
}

TEST(TiledPicture, CropTakesTheMiddleAndFitKeepsTheShape) {
  // Crop: 400 x 100 into 200 x 100 keeps the scale set by the height and takes the middle 200
  // columns, starting at column 100.
  PicturePlacement crop = placePicture({400, 100}, QRect(10, 10, 200, 100), true);
  EXPECT_EQ(crop.turn, 0);
  EXPECT_EQ(crop.source, QRect(100, 0, 200, 100));
  EXPECT_EQ(crop.target, QRect(10, 10, 200, 100));
  // Fit: the scale is halved to 200 x 50 and centred in the cell's height, at top 10 + (100 - 50)
  // / 2 = 35.
  PicturePlacement fit = placePicture({400, 100}, QRect(10, 10, 200, 100), false);
  EXPECT_EQ(fit.source, QRect(0, 0, 400, 100));
  EXPECT_EQ(fit.target, QRect(10, 35, 200, 50));
}

TEST(TiledPicture, StopsAtTheFirstTileTheDeviceRefuses) {
  QImage picture = quadrants(100, 100);
  QImage page(100, 100, QImage::Format_RGB888);
  QPainter painter(&page);
  int asked = 0;
  PicturePlacement placement = fitPicture(picture.size(), QRect(0, 0, 100, 100));
  // A 100 x 100 picture in 25-pixel tiles makes 16 tiles. The check passes twice and fails the
  // third time, so drawing stops there and returns false.
  EXPECT_FALSE(drawTiled(painter, picture, placement, 25, 25, [&] { return ++asked < 3; }));
  EXPECT_EQ(asked, 3);
  asked = 0;
  EXPECT_TRUE(drawTiled(painter, picture, placement, 25, 25, [&] { return ++asked > 0; }));
  EXPECT_EQ(asked, 16);
  // The tile side depends on the resolution: 999 at 300 and 1200 at 600.
  EXPECT_EQ(tileSide(300), 999);
  EXPECT_EQ(tileSide(600), 1200);
}

// Draws page n at the printer's scale onto an image the size of the printable area.
QImage printPage(const PageGeometry& g, const PhotoPageJob& job, int page, PhotoPictures& photos,
                 PageOutcome* outcome = nullptr) {
  DrawScale scale = printerScale(g);
  PhotoLayout layout = layoutPhotos(scale, job.type.width, job.type.height, job.copies, photos.count());
  QImage image(g.printableWidth, g.printableHeight, QImage::Format_RGB888);
  image.fill(Qt::white);
  QPainter painter(&image);
  PageOutcome drawn = drawPhotoPage(painter, scale, layout, job, page, photos, [] { return true; });
  if (outcome) *outcome = drawn;
  return image;
}

PageGeometry letter(int ppi) {
  PageGeometry g;
  // An 8.5 x 11 inch sheet with quarter-inch margins. Halves are taken after multiplying, so at 50
  // ppi the width is 425 and the printable height is 525.
  g.physicalWidth = 17 * ppi / 2;
  g.physicalHeight = 11 * ppi;
  g.offsetX = g.offsetY = ppi / 4;
  g.printableWidth = 8 * ppi;
  g.printableHeight = 21 * ppi / 2;
  g.ppiX = g.ppiY = ppi;
  return g;
}

TEST(PhotoPage, SlotsFollowPhotosAndCopiesAndLeaveTheRestEmpty) {
  PageGeometry g = letter(50);
  const std::vector<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::magenta};
  SolidPhotos photos(colours);
  PhotoPageJob job{basePrintTypes()[20], 2, false};  // wallet, cropped: no cut-out lines
  PhotoLayout layout = layoutPhotos(printerScale(g), job.type.width, job.type.height, job.copies, photos.count());
  // At 50 ppi the wallet type gives 9 slots. Four photos with two copies each fill slots 0 to 7 in
  // order, photo slot / 2, so slot 8 stays white.
  ASSERT_EQ(layout.slotsPerPage(), 9);
  QImage page = printPage(g, job, 1, photos);
  for (int slot = 0; slot < 9; ++slot) {
    QColor expected = slot < 8 ? colours[slot / 2] : QColor(Qt::white);
    EXPECT_EQ(page.pixelColor(layout.cell(slot).center()), expected) << "slot " << slot;
  }
  // Printing asks for the best picture.
  EXPECT_EQ(photos.uses.front(), PictureUse::Best);
}

TEST(PhotoPage, CutOutLinesOnlyForFittedTypes) {
  PageGeometry g = letter(100);
  // Both rows ask for cut-out lines. Only row 19 draws black dots along the first six pixels of
  // the cell's top edge; row 20 shows the red picture there.
  for (int row : {19, 20}) {
    SolidPhotos photos({Qt::red});
    PhotoPageJob job{basePrintTypes()[row], 1, true};
    PhotoLayout layout = layoutPhotos(printerScale(g), job.type.width, job.type.height, 1, 1);
    QImage page = printPage(g, job, 1, photos);
    // The cell's corner: black dots around a fitted print, the picture itself when cropped.
    QRect cell = layout.cell(0);
    bool dark = false;
    for (int x = cell.left(); x < cell.left() + 6; ++x) dark |= page.pixelColor(x, cell.top()) == QColor(Qt::black);
    EXPECT_EQ(dark, row == 19) << "row " << row;
  }
}

TEST(PhotoPage, UnloadablePictureEndsThePageAtItsCell) {
  PageGeometry g = letter(50);
  // The second photo cannot be loaded. The page ends at slot 1 with PictureFailed, so slot 0 is
  // red and slot 2 is never drawn.
  SolidPhotos photos({Qt::red, QColor(), Qt::blue});
  PhotoPageJob job{basePrintTypes()[20], 1, false};
  PhotoLayout layout = layoutPhotos(printerScale(g), job.type.width, job.type.height, 1, 3);
  PageOutcome outcome{};
  QImage page = printPage(g, job, 1, photos, &outcome);
  EXPECT_EQ(outcome, PageOutcome::PictureFailed);
  EXPECT_EQ(page.pixelColor(layout.cell(0).center()), QColor(Qt::red));
  EXPECT_EQ(page.pixelColor(layout.cell(2).center()), QColor(Qt::white));
}

TEST(PhotoPage, PreviewUsesThumbnailsForSmallCellsOnly) {
  PageGeometry g = letter(300);
  // At preview scale on a 300 ppi letter sheet, row 4 is expected to ask for thumbnails and row 1
  // (a full-page size from printTypesFor) for display pictures.
  for (auto [row, expected] : {std::pair{4, PictureUse::Thumbnail}, std::pair{1, PictureUse::Display}}) {
    SolidPhotos photos({Qt::red});
    PrintTypeTable table = printTypesFor(g);
    PhotoPageJob job{table[row], 1, true};
    DrawScale scale = previewScale(g);
    PhotoLayout layout = layoutPhotos(scale, job.type.width, job.type.height, 1, 1);
    QImage image(scale.page.size(), QImage::Format_RGB888);
    QPainter painter(&image);
    EXPECT_EQ(drawPhotoPage(painter, scale, layout, job, 1, photos), PageOutcome::Done);
    ASSERT_FALSE(photos.uses.empty());
    EXPECT_EQ(photos.uses.front(), expected) << "row " << row;
  }
}

TEST(CaptionText, LongNamesWrapAndEndInAnEllipsis) {
  QFont font = captionFont(8, 100);
  QFontMetrics metrics(font);
  // A short name fits on one line and is returned unchanged.
  QStringList shortLines = captionLines(QStringLiteral("a.jpg"), font, 125, 37);
  EXPECT_EQ(shortLines, QStringList{QStringLiteral("a.jpg")});
  QString longName = QStringLiteral("a very long file name that cannot possibly fit in the box.jpg");
  // Room for two line spacings plus one pixel limits the long name to two lines. The last line
  // ends in the ellipsis character U+2026, and no line is wider than 125.
  int height = 2 * metrics.lineSpacing() + 1;
  QStringList lines = captionLines(longName, font, 125, height);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.back().toStdString();
  for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), 125);
}

}  // namespace
}  // namespace vlm::print
