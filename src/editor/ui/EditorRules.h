// The editor window's arithmetic, kept apart from the widgets so that it can be checked alone:
// default placement, zoom slider positions and their display, layout from dialog units, the
// status pane texts and the "VLM External Edit" start-up rule.
#pragma once

#include <string>

namespace vlm::editor {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Box&) const = default;
};

// The window's size when the settings hold none, from the desktop's work area.
Size defaultWindowSize(int workWidth, int workHeight);

// --- zoom ------------------------------------------------------------------------------------
// Slider positions run from the fit position to 1000: p / 5 percent below 500, p - 400 from 500.
constexpr int kMaxZoomPosition = 1000;
double zoomForPosition(int position);
// The position of a zoom: trunc(zoom * 5) below 100 %, trunc(zoom + 400) from 100 % on.
int positionForZoom(double zoom);
// The percent number for a position, before any display adjustment.
int percentForPosition(int position);
// The number shown after a release (and after the keys), and while the thumb is dragged.
int releasedDisplayPercent(int position);
int draggingDisplayPercent(int position);
std::string zoomText(int percent);

// Fit: the zoom that shows the whole image in a view of the given outer size (less 4 pixels in
// each direction). Zero when the image or the view has no area (fit is then skipped).
double fitZoom(int viewWidth, int viewHeight, int imageWidth, int imageHeight);
// Fit width: the width ratio when it is the smaller; otherwise the larger of the two ratios
// against the client size without scroll bars, less a vertical scroll bar's width.
double fitWidthZoom(int viewWidth, int viewHeight, int clientWidth, int clientHeight, int scrollBarWidth,
                     int imageWidth, int imageHeight);
// The slider range after a fit: [p, max(p, 1000)], so that a tiny image zoomed past 600 %
// still has a valid range.
struct SliderRange {
  int minimum;
  int maximum;
};
SliderRange fitSliderRange(double zoom);

// --- layout ----------------------------------------------------------------------------------
struct EditorLayout {
  int strip = 0;  // the left strip's width (menu window or panel)
  Box zoomGroup, locatorGroup, histogramGroup;
  bool histogramShown = true;
  Box view;
  Box labelStrip;
  Box undoRedoRow;  // under the menu window, in the left strip
  Size minimum;
};
// unitWidth, unitHeight: pixels of 100 dialog units; client: the window's client size; bar: the
// status bar's height.
EditorLayout computeLayout(int unitWidth, int unitHeight, int clientWidth, int clientHeight, int barHeight);

// --- status panes ------------------------------------------------------------------------------
std::string sizePaneText(int width, int height);  // "%5.1dx%.1d"
std::string memoryPaneText(double megabytes);      // "  %.3fMB"
// Bytes the process's allocator holds for the program (mallinfo2).
double memoryInUseMegabytes();

// --- start-up ----------------------------------------------------------------------------------
// The text the "VLM External Edit" rule compares: the command line's first quoted part (or all
// of it), cut in front of its last "." less the character standing just before it. A text
// without "." or whose "." is its first character gives an empty string.
std::string externalEditStem(const std::string& arguments);
inline constexpr const char* kExternalEditName = "VLM External Edit";

}  // namespace vlm::editor
