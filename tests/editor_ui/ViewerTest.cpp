// The view: compare mode with its divider, the base copy cut from the visible part, the locator
// that scrolls and the histogram's counts. With SCREENSHOT_DIR set, the compare display is saved.
#include <QScrollBar>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ui/ImageViewer.h"
#include "editor/ui/ViewerCompanions.h"
#include "image/ImageFormat.h"

using namespace vlm;
using namespace vlm::editor;

TEST(ImageViewer, CompareModeAndTheDivider) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->resize(900, 650);
  editor.window->start();
  ASSERT_TRUE(editor.window->openFile(writePicture(dir, "a.png", imgtype::kPng, 600, 400)));
  VE_ImageViewer* view = editor.window->view();
  QImage grey = view->baseCopy().convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB888);
  view->setPanelOpen(true);
  view->setWorkingCopy(grey);
  view->setCompareMode(true);
  QImage shown = view->viewport()->grab().toImage();
  QPoint origin = view->imageOrigin();
  int divider = view->dividerX();
  QPoint left(origin.x() + 10, origin.y() + 10), right(divider + 20, origin.y() + 10);
  EXPECT_EQ(QColor(shown.pixel(left)), QColor(view->baseCopy().pixel(left - origin)));
  EXPECT_EQ(QColor(shown.pixel(right)), QColor(grey.pixel(right - origin)));
  EXPECT_NE(QColor(view->baseCopy().pixel(right - origin)), QColor(grey.pixel(right - origin)));  // control
  EXPECT_EQ(QColor(shown.pixel(divider - 2, 5)), QColor(Qt::white));
  EXPECT_EQ(QColor(shown.pixel(divider + 1, 5)), QColor(0x80, 0x80, 0x80));
  if (const char* folder = std::getenv("SCREENSHOT_DIR"))
    editor.window->grab().save(QString(folder) + "/velledit-compare.png");
  // Dragging the divider past either edge leaves it at 99 % or 1 %.
  QWidget* port = view->viewport();
  QTest::mousePress(port, Qt::LeftButton, {}, QPoint(divider, 30));
  QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(port->width() + 50, 30));
  EXPECT_DOUBLE_EQ(view->divider(), 99.0);
  QTest::mousePress(port, Qt::LeftButton, {}, QPoint(view->dividerX(), 30));
  QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(-40, 30));
  EXPECT_DOUBLE_EQ(view->divider(), 1.0);
  // Away from the divider a press is not a drag.
  QTest::mousePress(port, Qt::LeftButton, {}, QPoint(port->width() / 2, 30));
  QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(port->width() / 2, 30));
  EXPECT_DOUBLE_EQ(view->divider(), 1.0);
}

TEST(ImageViewer, BaseCopyIsTheVisiblePartAndTheLocatorScrolls) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->resize(900, 650);
  editor.window->start();
  ASSERT_TRUE(editor.window->openFile(writePicture(dir, "a.png", imgtype::kPng, 600, 400)));
  editor.window->sliderReleased(700);  // 300 %
  VE_ImageViewer* view = editor.window->view();
  QSize client = view->viewport()->size();
  EXPECT_EQ(view->baseCopy().size(), client);
  QRect source = view->visibleSourceRect();
  EXPECT_EQ(source.topLeft(), QPoint(0, 0));
  EXPECT_EQ(source.width(), static_cast<int>(client.width() * 100.0 / 300.0));
  // The base copy's pixel (0, 0) and one further on come straight from the document.
  const CIDImage& doc = editor.window->document();
  QColor first(doc.pixels()[0], doc.pixels()[1], doc.pixels()[2]);
  EXPECT_EQ(QColor(view->baseCopy().pixel(0, 0)), first);
  int sx = static_cast<int>(static_cast<long long>(90) * source.width() / client.width());
  const std::uint8_t* p = doc.pixels() + 3 * sx;
  EXPECT_EQ(QColor(view->baseCopy().pixel(90, 0)), QColor(p[0], p[1], p[2]));
  // Scrolled to the end, the source rectangle reaches the image's edge (less what truncating the
  // scroll position to image pixels leaves out).
  view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
  EXPECT_GE(view->visibleSourceRect().right() + 1, 599);
  EXPECT_EQ(view->baseCopy().size(), client);
  // Dragging the locator's mark to its bottom-right corner scrolls the view there.
  view->horizontalScrollBar()->setValue(0);
  LocatorControl* locator = editor.window->locator();
  QRect mark = locator->markRect();
  ASSERT_FALSE(mark.isEmpty());
  QTest::mousePress(locator, Qt::LeftButton, {}, mark.center());
  QTest::mouseMove(locator, QPoint(locator->width() - 1, locator->height() - 1));
  QTest::mouseRelease(locator, Qt::LeftButton, {}, QPoint(locator->width() - 1, locator->height() - 1));
  EXPECT_GT(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->maximum() * 9 / 10);
  EXPECT_GT(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum() * 9 / 10);
}

TEST(HistogramCounts, ThreeChannelsOf256Bins) {
  QImage image(3, 1, QImage::Format_RGB888);
  image.setPixel(0, 0, qRgb(10, 20, 30));
  image.setPixel(1, 0, qRgb(10, 20, 31));
  image.setPixel(2, 0, qRgb(255, 0, 30));
  HistogramCounts counts = countHistogram(image);
  EXPECT_EQ(counts[0][10], 2u);
  EXPECT_EQ(counts[0][255], 1u);
  EXPECT_EQ(counts[1][20], 2u);
  EXPECT_EQ(counts[2][30], 2u);
  EXPECT_EQ(counts[2][31], 1u);
  EXPECT_EQ(countHistogram(QImage())[0][0], 0u);
}
