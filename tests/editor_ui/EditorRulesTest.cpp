// The editor window's arithmetic and the host's command line.
#include <gtest/gtest.h>

#include "editor/host/HostCommandLine.h"
#include "editor/ui/EditorRules.h"

using namespace vlm::editor;

TEST(HostCommandLine, TrimsWhiteSpaceThenQuotes) {
  EXPECT_EQ(trimmedCommandLine("  \"/pics/a b.jpg\"  "), "/pics/a b.jpg");
  EXPECT_EQ(trimmedCommandLine("\t/pics/x.png\n"), "/pics/x.png");
  // Quotes come off after the blanks, so blanks inside the quotes stay.
  EXPECT_EQ(trimmedCommandLine("\" a.jpg \""), " a.jpg ");
  EXPECT_EQ(trimmedCommandLine("   "), "");
  char program[] = "velledit", first[] = "/pics/a", second[] = "b.jpg";
  char* argv[] = {program, first, second};
  EXPECT_EQ(joinedArguments(3, argv), "/pics/a b.jpg");
}

TEST(EditorPlacement, DefaultSizesFromTheWorkArea) {
  EXPECT_EQ(defaultWindowSize(1024, 768), (Size{800, 691}));
  EXPECT_EQ(defaultWindowSize(800, 600), (Size{680, 540}));
  EXPECT_EQ(defaultWindowSize(640, 480), (Size{640, 480}));
  EXPECT_EQ(defaultWindowSize(1920, 1080), (Size{800, 700}));
}

TEST(ZoomSlider, PositionsAndPercents) {
  struct Case {
    int position;
    double zoom;
    int percent, released, dragging;
  };
  const Case cases[] = {
      {500, 100, 100, 100, 100}, {501, 101, 101, 100, 100}, {1000, 600, 600, 600, 600}, {250, 50, 50, 50, 50},
      {40, 8, 8, 10, 10},        {596, 196, 196, 196, 200}, {603, 203, 203, 200, 200}, {697, 297, 297, 297, 300},
      {904, 504, 504, 500, 500}, {495, 99, 99, 100, 100},   {397, 79.4, 79, 79, 79},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_DOUBLE_EQ(zoomForPosition(c.position), c.zoom);
    EXPECT_EQ(percentForPosition(c.position), c.percent);
    EXPECT_EQ(releasedDisplayPercent(c.position), c.released);
    EXPECT_EQ(draggingDisplayPercent(c.position), c.dragging);
  }
  EXPECT_EQ(positionForZoom(100), 500);
  EXPECT_EQ(positionForZoom(99.99), 499);
  EXPECT_EQ(positionForZoom(33.3), 166);
  EXPECT_EQ(positionForZoom(250.7), 650);
  EXPECT_EQ(zoomText(100), "100%");
}

TEST(ZoomSlider, FitAndItsRange) {
  // A 1000 x 500 image in a 504 x 504 view: 50 %, the slider from 250 to 1000.
  EXPECT_DOUBLE_EQ(fitZoom(504, 504, 1000, 500), 50.0);
  EXPECT_EQ(fitSliderRange(50.0).minimum, 250);
  EXPECT_EQ(fitSliderRange(50.0).maximum, 1000);
  // A tiny image fits at 2000 %: the range stays valid instead of running backwards.
  double tiny = fitZoom(204, 204, 10, 10);
  EXPECT_DOUBLE_EQ(tiny, 2000.0);
  EXPECT_EQ(fitSliderRange(tiny).minimum, 2400);
  EXPECT_EQ(fitSliderRange(tiny).maximum, 2400);
  // No view area or no image: no zoom at all (fit is skipped, nothing divides by zero).
  EXPECT_EQ(fitZoom(4, 300, 100, 100), 0.0);
  EXPECT_EQ(fitZoom(300, 300, 0, 0), 0.0);
  // Fit width: the width ratio when it is the smaller...
  EXPECT_DOUBLE_EQ(fitWidthZoom(404, 404, 400, 400, 16, 800, 200), 50.0);
  // ...otherwise the larger ratio against the client less a scroll bar.
  EXPECT_DOUBLE_EQ(fitWidthZoom(404, 204, 400, 200, 16, 100, 400), 384.0);
}

TEST(EditorLayout, GroupsAndTheNarrowRule) {
  EditorLayout wide = computeLayout(160, 200, 1000, 700, 20);
  EXPECT_EQ(wide.strip, 264);
  EXPECT_TRUE(wide.histogramShown);
  EXPECT_EQ(wide.zoomGroup, (Box{268, 570, 124, 110}));
  // Three groups with gaps of (W - 3G - L) / 3; the histogram ends one gap short of the edge.
  int gap = (1000 - 3 * 128 - 264) / 3;
  EXPECT_EQ(wide.histogramGroup.x + wide.histogramGroup.width, 1000 - gap);
  EXPECT_EQ(wide.view, (Box{268, 22, 732, 570 - 8 - 22}));
  EXPECT_EQ(wide.minimum, (Size{552, 540}));
  EditorLayout narrow = computeLayout(160, 200, 128 + 551, 700, 20);
  EXPECT_FALSE(narrow.histogramShown);
  EXPECT_TRUE(computeLayout(160, 200, 128 + 552, 700, 20).histogramShown);
}

TEST(EditorStatus, PaneTexts) {
  EXPECT_EQ(sizePaneText(640, 480), "  640x480");
  EXPECT_EQ(sizePaneText(0, 0), "    0x0");
  EXPECT_EQ(memoryPaneText(12.3456), "  12.346MB");
}

TEST(ExternalEditRule, StemOfTheCommandLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"VLM External Edit1.jpg", "VLM External Edit"},
      {"VLM External Edit.jpg", "VLM External Edi"},
      {"\"VLM External Edit2.jpg\" more", "VLM External Edit"},
      {"/tmp/VLM External Edit1.jpg", "/tmp/VLM External Edit"},
      {"no dot here", ""},
      {".jpg", ""},
      {".", ""},
      {"", ""},
  };
  for (const auto& [input, stem] : cases) EXPECT_EQ(externalEditStem(input), stem) << input;
}
