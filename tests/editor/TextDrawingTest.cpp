// Text records drawn with the platform's fonts under the offscreen platform.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "EditorTestSupport.h"
#include "editor/ops/Apply.h"
#include "editor/text/TextDrawing.h"

using namespace vlm::edit;
using vlmtest::Picture;

namespace {

// Counts pixels outside the half-open rectangle r that differ between a and b; both pictures must
// have the same size.
int changedOutside(const Picture& a, const Picture& b, const Rect& r) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      if (!inside && std::memcmp(a.at(x, y), b.at(x, y), 3) != 0) ++n;
    }
  return n;
}

TEST(TextDrawing, DrawsInsideTheRectangleOnly) {
  const Picture original(120, 60, 0, 0, 0);
  vlm::CIDImage image;
  vlmtest::toImage(original, image);
  TextParams params;
  params.rect = {10, 10, 70, 40};
  params.size = 14;
  params.color = 0x0000FF;  // red
  // The CRLF break and words wider than the 60-pixel rectangle force the drawer to wrap.
  params.text = "Wide & wider words wrap\r\nagain";
  OperationRecord record{kText, 0, "Add Text to Image", params};
  // An empty message means the drawer ran without reporting a failure.
  ApplyOutcome outcome = applyRecord(image, record, textDrawer());
  EXPECT_TRUE(outcome.message.empty());
  Picture after = vlmtest::fromImage(image);
  EXPECT_EQ(changedOutside(after, original, params.rect), 0);
  int red = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 70; ++x) red += after.at(x, y)[0] > 128 && after.at(x, y)[2] < 64;
  EXPECT_GT(red, 20);

  // Nothing to draw: the picture stays.
  vlm::CIDImage same;
  vlmtest::toImage(original, same);
  params.text.clear();
  applyRecord(same, {kText, 0, "Add Text to Image", params}, textDrawer());
  EXPECT_EQ(vlmtest::fromImage(same), original);
}

TEST(TextDrawing, WithoutADrawerTheFailureIsReported) {
  vlm::CIDImage image;
  vlmtest::toImage(Picture(20, 20), image);
  TextParams params;
  params.rect = {0, 0, 20, 20};
  params.text = "x";
  // No drawer is passed, so the text record cannot be drawn and the message is kTextFailed.
  EXPECT_EQ(applyRecord(image, {kText, 0, "Add Text to Image", params}).message, kTextFailed);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Set before QGuiApplication is built so the offscreen platform is used; InitGoogleTest has
  // already removed its own flags from argv.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
