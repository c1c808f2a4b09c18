// Every panel opened on a real camera photo (1280 x 960, from the forensics samples the setup
// installs): it opens in place of the menu, the view keeps showing the photo beside it, and
// Cancel leaves history and picture untouched. Each panel's window is saved as a screenshot.
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <cstdlib>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ui/ImageViewer.h"
#include "editor/ui/OperationPanel.h"

using namespace vlm;
using namespace vlm::editor;

namespace {

const char* const kRealPhoto = "/usr/share/forensics-samples/original-files/pic1/IMG_1054.JPG";

// How far a grab of the view is from one flat colour: a photo has many colours, a blank view one.
int distinctColours(const QImage& image) {
  QSet<QRgb> seen;
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) seen.insert(image.pixel(x, y));
  return int(seen.size());
}

TEST(PanelTour, EveryPanelOpensOnARealPhotoAndCancelChangesNothing) {
  ASSERT_TRUE(QFileInfo::exists(kRealPhoto)) << "scripts/setup installs forensics-samples-files";
  EditorUnderTest editor;
  editor.window->resize(1100, 760);
  editor.window->start();
  ASSERT_TRUE(editor.window->openFile(kRealPhoto));
  editor.window->fit();
  const std::vector<std::uint8_t> before = pixelsOf(editor.window->document());
  // The masked items need an edit mask: an ellipse over the photo's middle.
  edit::MaskShape ellipse;
  ellipse.tool = edit::kToolEllipse;
  ellipse.points = {{400, 250}, {900, 700}};
  const int items[] = {12, 82, 28, 24, 10, 11, 31, 22, 30, 13, 23, 32, 20, 16, 18, 27, 19, 21, 26};
  const char* folder = std::getenv("SCREENSHOT_DIR");
  for (int item : items) {
    SCOPED_TRACE(testing::Message() << "item " << item);
    const bool masked = item == 13 || item == 20 || item == 23 || item == 32;
    editor.window->view()->setMaskShapes(masked ? std::vector<edit::MaskShape>{ellipse} : std::vector<edit::MaskShape>{});
    editor.window->dispatch(item);
    OperationPanel* panel = editor.window->currentPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(editor.window->menuWindow(), nullptr);
    EXPECT_GT(distinctColours(editor.window->view()->viewport()->grab().toImage()), 200);
    if (folder)
      editor.window->grab().save(QDir(folder).filePath(QStringLiteral("velledit-panel-%1.png").arg(item)));
    panel->cancel();
    EXPECT_EQ(editor.window->currentPanel(), nullptr);
  }
  EXPECT_TRUE(editor.messages.empty());
  EXPECT_FALSE(editor.window->history().canUndo());
  EXPECT_EQ(pixelsOf(editor.window->document()), before);
}

}  // namespace
