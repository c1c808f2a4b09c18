// The pictures of the slide show as drawn: a photo fitted to the screen above its caption strip on
// the dark blue ground, laid out as the picture pane lays out a picture with its information text,
// and the copying of transition steps between whole-screen images.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "SlideShowTransition.h"

namespace vlm {

inline constexpr QRgb kSlideGround = 0xFF000040;  // red 0, green 0, blue 64

// One photo ready to be drawn.
struct SlidePicture {
  int index = -1;       // list index it was made for
  QImage picture;       // fitted, in the screen's pixel format; null when the photo has none
  QString caption;
  int captionHeight = 0;
};

// Smaller to fit inside box keeping its proportions, never larger; smooth when highQuality.
QImage fitSlidePicture(const QImage& picture, QSize box, bool highQuality);
// Laid out centred with word breaks at that width: its height + 4; 0 for no text.
int measureCaption(const QString& caption, int width, const QFont& font);
// Where the picture goes: the screen above a caption of that height.
QSize slidePictureBox(QSize screen, int captionHeight);
// The picture fitted into its box (when it is not yet) in the screen's pixel format, with its caption.
SlidePicture makeSlidePicture(int index, const QImage& picture, const QString& caption, int captionHeight,
                              QSize screen, bool highQuality);

// Draws the whole frame: ground, picture, caption strip.
void composeSlideFrame(QImage& frame, const SlidePicture& slide, const QFont& font);

// Carries out one step's copies on the screen image; all three images are the screen's size.
void applyTransitionStep(QImage& screen, const QImage& next, const QImage& old,
                         const std::vector<TransitionBlit>& blits);
// The smallest rectangle holding every copy of a step.
QRect transitionStepBounds(const std::vector<TransitionBlit>& blits);

}  // namespace vlm
