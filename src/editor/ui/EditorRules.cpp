/*
 * These are pure functions of the editor window: numbers go in, and numbers or text come out, with
 * no widget state. Zoom slider positions map to a percent along two straight pieces that meet at
 * position 500 (100 %). The display functions snap numbers that lie near whole hundreds. The
 * layout is scaled from the pixel size of 100 dialog units, and the status pane texts use printf
 * formats.
 */
#include "EditorRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>

namespace vlm::editor {

Size defaultWindowSize(int workWidth, int workHeight) {
  int height = workHeight;
  if (height > 550) height = height * 9 / 10;
  if (height > 700) height = 700;
  int width = workWidth;
  if (width > 700) width = width * 17 / 20;
  // For a 1920 x 1080 work area, the height becomes 972 and is capped at 700, and the width
  // becomes 1632 and is capped at 800. A 600 x 500 area is used unchanged.
  if (width > 800) width = 800;
  return {width, height};
}

// Position 250 gives 50 % and position 600 gives 200 %; both pieces give 100 % at position 500.
double zoomForPosition(int position) { return position >= 500 ? position - 400.0 : position * 0.2; }

int positionForZoom(double zoom) {
  // Truncation loses fractions: a zoom of 33.37 gives position 166, which maps back to 33.2 %.
  double position = zoom < 100.0 ? std::trunc(zoom * 5.0) : std::trunc(zoom + 400.0);
  // A zoom too large for an int is far beyond the slider anyway.
  return static_cast<int>(std::min(position, 1.0e9));
}

// Integer division below 500, so position 499 shows as 99.
int percentForPosition(int position) { return position >= 500 ? position - 400 : position / 5; }

namespace {

struct DisplayBand {
  int low, high, shown;
};

int adjusted(int percent, const DisplayBand (&bands)[5]) {
  // The percent is clamped to 10..600 before the bands are checked.
  if (percent <= 9) return 10;
  if (percent > 600) return 600;
  for (const DisplayBand& band : bands)
    if (percent >= band.low && percent <= band.high) return band.shown;
  return percent;
}

}  // namespace

int releasedDisplayPercent(int position) {
  static const DisplayBand bands[5] = {{99, 103, 100}, {199, 203, 200}, {299, 304, 300}, {399, 404, 400}, {499, 504, 500}};
  return adjusted(percentForPosition(position), bands);
}

int draggingDisplayPercent(int position) {
  // The dragging bands reach further below each hundred: 195 shows as 200 while the thumb is
  // dragged, but stays 195 after release.
  static const DisplayBand bands[5] = {{99, 103, 100}, {194, 203, 200}, {296, 304, 300}, {396, 404, 400}, {496, 504, 500}};
  return adjusted(percentForPosition(position), bands);
}

std::string zoomText(int percent) { return std::to_string(percent) + "%"; }

double fitZoom(int viewWidth, int viewHeight, int imageWidth, int imageHeight) {
  // 4 pixels are taken off the view's outer size in each direction.
  int width = viewWidth - 4;
  int height = viewHeight - 4;
  if (width <= 0 || height <= 0 || imageWidth <= 0 || imageHeight <= 0) return 0.0;
  return std::min(100.0 * width / imageWidth, 100.0 * height / imageHeight);
}

double fitWidthZoom(int viewWidth, int viewHeight, int clientWidth, int clientHeight, int scrollBarWidth,
                    int imageWidth, int imageHeight) {
  int width = viewWidth - 4;
  int height = viewHeight - 4;
  if (width <= 0 || height <= 0 || imageWidth <= 0 || imageHeight <= 0) return 0.0;
  double byWidth = 100.0 * width / imageWidth;
  double byHeight = 100.0 * height / imageHeight;
  // For a 804 x 404 view and a 400 x 400 image, the width ratio is 200 and the height ratio 100,
  // so the function goes on to use the client size less the scroll bar's width.
  if (byWidth <= byHeight) return byWidth;
  int innerWidth = clientWidth - scrollBarWidth;
  if (innerWidth <= 0 || clientHeight <= 0) return byWidth;
  return std::max(100.0 * innerWidth / imageWidth, 100.0 * clientHeight / imageHeight);
}

SliderRange fitSliderRange(double zoom) {
  int position = positionForZoom(zoom);
  // A zoom beyond position 1000 makes the minimum and maximum equal.
  return {position, std::max(position, kMaxZoomPosition)};
}

EditorLayout computeLayout(int unitWidth, int unitHeight, int clientWidth, int clientHeight, int barHeight) {
  EditorLayout layout;
  const int U = unitWidth, V = unitHeight, W = clientWidth;
  // Sizes are percentages of 100 dialog units: with U = 200, the strip is 330 pixels wide and each
  // group 160.
  const int L = U * 165 / 100;
  const int G = U * 80 / 100;
  const int groupHeight = V * 55 / 100;
  const int groupTop = clientHeight - barHeight - groupHeight;
  layout.strip = L;
  // With U = 200, the histogram shows from a client width of 160 + 690 = 850.
  layout.histogramShown = W >= G + U * 345 / 100;
  // The width left over is split evenly into gaps, three when the histogram shows and two when it
  // does not.
  const int gap = layout.histogramShown ? (W - 3 * G - L) / 3 : (W - 2 * G - L) / 2;
  layout.zoomGroup = {L + 4, groupTop, G - 4, groupHeight};
  layout.locatorGroup = {L + G + gap, groupTop, G, groupHeight};
  layout.histogramGroup = {W - gap - G, groupTop, G, groupHeight};
  const int viewTop = V * 11 / 100;
  // max(0, ...) keeps the view's size from going negative in a very small window.
  layout.view = {L + 4, viewTop, std::max(0, W - (L + 4)), std::max(0, groupTop - 8 - viewTop)};
  const int labelTop = V / 50;
  layout.labelStrip = {L + 4, labelTop, std::max(0, W - (L + 4)), std::max(0, viewTop - 1 - labelTop)};
  const int rowHeight = std::max(24, V * 14 / 100);
  layout.undoRedoRow = {4, groupTop + (groupHeight - rowHeight) / 2, L - 8, rowHeight};
  layout.minimum = {U * 345 / 100, V * 260 / 100 + barHeight};
  return layout;
}

std::string sizePaneText(int width, int height) {
  char text[64];
  // The field is 5 wide, and the precision for %d is a minimum digit count, so 640 x 480 gives "
  // 640x480".
  std::snprintf(text, sizeof text, "%5.1dx%.1d", width, height);
  return text;
}

std::string memoryPaneText(double megabytes) {
  char text[64];
  std::snprintf(text, sizeof text, "  %.3fMB", megabytes);
  return text;
}

double memoryInUseMegabytes() {
  struct mallinfo2 info = mallinfo2();
  // In-use heap plus mmap'd blocks, in decimal megabytes of 1,000,000 bytes.
  return static_cast<double>(info.uordblks + info.hblkhd) * 0.000001;
}

std::string externalEditStem(const std::string& arguments) {
  std::string text = arguments;
  // A leading quote keeps the text up to the next quote; without a closing quote, the rest of the
  // text is kept.
  if (!text.empty() && text.front() == '"') {
    text.erase(0, 1);
    std::size_t quote = text.find('"');
    if (quote != std::string::npos) text.resize(quote);
  }
  std::size_t dot = text.rfind('.');
  // Nothing stands in front of a leading "." to drop, so there is no name to compare.
  if (dot == std::string::npos || dot == 0) return {};
  // For "\"photo.jpg\" -x", the text becomes "photo.jpg", the dot is at 5, and the result is
  // "phot".
  return text.substr(0, dot - 1);
}

}  // namespace vlm::editor
