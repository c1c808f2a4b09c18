// How a slide is drawn: the picture fitted (never enlarged) and placed as the picture pane places
// it, the caption strip with its four lines, and a photo without a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include "browse/SlideShowFrame.h"

using namespace vlm;

namespace {

// Screen size shared by the tests below, 320 wide and 200 high, so that the centring and caption
// strip arithmetic can be worked by hand.
constexpr QSize kScreen(320, 200);

// Builds a one-colour RGB32 image of the given size, so that its pixels are easy to recognise
// after composing.
QImage solid(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Each case runs with smooth scaling off and on, and the fitted size must match in both. Example:
// 800x400 into 320x200 is limited by width, scale 0.4, giving 320x160; 300x600 is limited by
// height, scale 1/3, giving 100x200.
TEST(SlideShowFrame, FitShrinksKeepingProportionsAndNeverEnlarges) {
  struct Case {
    QSize picture, box, fitted;
  } cases[] = {
      {{640, 400}, {320, 200}, {320, 200}},
      {{800, 400}, {320, 200}, {320, 160}},
      {{300, 600}, {320, 200}, {100, 200}},
      {{100, 50}, {320, 200}, {100, 50}},   // smaller than the box: kept as it is
      {{320, 200}, {320, 200}, {320, 200}},
      {{400, 300}, {0, 0}, {400, 300}},     // no box left: nothing to fit into
  };
  for (const Case& c : cases) {
    for (bool smooth : {false, true}) {
      QImage fitted = fitSlidePicture(solid(c.picture.width(), c.picture.height(), Qt::red), c.box, smooth);
      EXPECT_EQ(fitted.size(), c.fitted) << c.picture.width() << "x" << c.picture.height() << " smooth " << smooth;
    }
  }
}

TEST(SlideShowFrame, PictureCentredWithoutCaption) {
  QFont font = QApplication::font();
  SlidePicture slide = makeSlidePicture(0, solid(100, 50, Qt::red), "", 0, kScreen, false);
  QImage frame(kScreen, QImage::Format_RGB32);
  composeSlideFrame(frame, slide, font);
  // (320 - 100) / 2 = 110 across, (200 - 50) / 2 = 75 down.
  EXPECT_EQ(frame.pixel(110, 75), QColor(Qt::red).rgb());
  // The last picture pixel is at 110 + 100 - 1 = 209 across and 75 + 50 - 1 = 124 down; the three
  // checks after it test ground pixels just outside the picture.
  EXPECT_EQ(frame.pixel(209, 124), QColor(Qt::red).rgb());
  EXPECT_EQ(frame.pixel(109, 75), kSlideGround);
  EXPECT_EQ(frame.pixel(110, 74), kSlideGround);
  EXPECT_EQ(frame.pixel(210, 125), kSlideGround);
}

TEST(SlideShowFrame, CaptionStripUnderThePicture) {
  QFont font = QApplication::font();
  QString caption = "p1.jpg; Harbour";
  // The caption's strip height at full screen width must exceed four rows, leaving room for text
  // beneath the four lines.
  int height = measureCaption(caption, kScreen.width(), font);
  ASSERT_GT(height, 4);
  SlidePicture slide = makeSlidePicture(0, solid(640, 400, Qt::green), caption, height, kScreen, true);
  // The strip is taken from the bottom of the screen, so the 640x400 picture is fitted into 320 by
  // (200 - height); the height is the limit, so the picture fills that room exactly.
  EXPECT_EQ(slide.picture.height(), kScreen.height() - height) << "fitted into the room above the strip";
  QImage frame(kScreen, QImage::Format_RGB32);
  composeSlideFrame(frame, slide, font);
  int strip = kScreen.height() - height;
  // The strip's four top rows from its first row down: white, two mid grey, one dark grey.
  const QRgb lines[] = {QColor(Qt::white).rgb(), qRgb(128, 128, 128), qRgb(128, 128, 128), qRgb(64, 64, 64)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(frame.pixel(5, strip + i), lines[i]) << "line " << i;
  // The row just above the strip still shows the picture; the alpha byte is masked off so that
  // only colour is compared.
  EXPECT_EQ(frame.pixel(kScreen.width() / 2, strip - 1) & 0xFFFFFF, QColor(Qt::green).rgb() & 0xFFFFFF);
  // Some of the caption's white text lies below the lines.
  bool text = false;
  // Any pixel below the four lines with red above 200 counts as caption text.
  for (int y = strip + 4; y < kScreen.height(); ++y)
    for (int x = 0; x < kScreen.width(); ++x) text = text || qRed(frame.pixel(x, y)) > 200;
  EXPECT_TRUE(text);
}

TEST(SlideShowFrame, PhotoWithoutPictureShowsGroundAndCaption) {
  QFont font = QApplication::font();
  int height = measureCaption("no picture", kScreen.width(), font);
  // A null QImage stands for a photo without a picture; the frame is filled red first, so any
  // pixel left unpainted would show.
  SlidePicture slide = makeSlidePicture(0, QImage(), "no picture", height, kScreen, false);
  QImage frame(kScreen, QImage::Format_RGB32);
  frame.fill(Qt::red);
  composeSlideFrame(frame, slide, font);
  EXPECT_EQ(frame.pixel(kScreen.width() / 2, 10), kSlideGround);
  EXPECT_EQ(frame.pixel(5, kScreen.height() - height), QColor(Qt::white).rgb());
  // An empty caption takes no height.
  EXPECT_EQ(measureCaption("", kScreen.width(), font), 0);
}

}  // namespace
