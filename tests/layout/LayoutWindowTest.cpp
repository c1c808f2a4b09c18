// The layout window in a real main window offscreen, printing to the program's PDF printer
// (letter, 0.25-inch margins, 600 dpi): layout mode in and out, the toolbar and the commands'
// enabling, and one printed page read back with poppler's tools.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LayoutTestSupport.h"
#include "PdfReadBack.h"
#include "engine/LibraryStore.h"
#include "layout/DrawObj.h"
#include "layout/LayoutDocument.h"
#include "layout/stream/LayoutStorage.h"
#include "layout/stream/LayoutStream.h"
#include "layout/ui/CDrawView.h"
#include "layout/ui/LayoutTools.h"
#include "layout/ui/LayoutWindow.h"
#include "platform/SettingsStore.h"
#include "shell/CommandIds.h"
#include "shell/MainWindow.h"

namespace {

using namespace vlm;
using namespace vlm::layout;
using layouttest::output;
using layouttest::Ppm;
using layouttest::readPpm;

std::string g_dir;

class LayoutWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setCurrentTool(kPointerTool);
    library_ = g_dir + "/lib.vlm";
    {
      LibraryStore store;
      ASSERT_TRUE(store.VLM_OpenLibrary(library_, true));
      store.VLM_CreateEntry("photo0", false);
    }
    window_ = std::make_unique<MainWindow>(settings_);
    window_->showMessage = [this](const QString& text) { messages_.push_back(text); };
    window_->resize(1000, 800);
    layout_ = attachLayout(*window_, *window_, LayoutWiring{});
    ASSERT_TRUE(window_->openLibraryByPath(QString::fromStdString(library_)));
    window_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    window_.reset();
    std::filesystem::remove(library_);
  }
  CDrawView* view() const { return layout_->view(); }
  CDrawObj* drawWith(int command, QPoint a, QPoint b) {
    CDrawView* view = layout_->view();
    window_->runCommand(command);
    QWidget* port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, view->toDevice(a));
    QTest::mouseMove(port, view->toDevice(b));
    QTest::mouseRelease(port, Qt::LeftButton, {}, view->toDevice(b));
    return view->page().objects().empty() ? nullptr : view->page().objects().back().get();
  }

  MemorySettingsStore settings_;
  std::unique_ptr<MainWindow> window_;
  LayoutWindow* layout_ = nullptr;
  std::string library_;
  std::vector<QString> messages_;
};

TEST_F(LayoutWindowTest, LayoutModeTakesThePicturePlaceAndGivesItBack) {
  QSplitter* split = window_->outerSplitter();
  QWidget* picture = split->widget(0);
  const QList<int> sizes = split->sizes();
  ASSERT_TRUE(window_->commandEnabled(cmd::PrintLayout));
  EXPECT_FALSE(window_->commandEnabled(cmd::SelectTool));

  window_->runCommand(cmd::PrintLayout);
  ASSERT_TRUE(layout_->isOpen());
  EXPECT_TRUE(window_->state().layoutMode);
  EXPECT_EQ(split->widget(0), layout_->view());
  EXPECT_FALSE(picture->isVisible());
  EXPECT_FALSE(window_->commandEnabled(cmd::PrintLayout));
  EXPECT_FALSE(window_->commandEnabled(cmd::PrintSetup));
  QToolBar* bar = window_->findChild<QToolBar*>("188");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(window_->toolBarArea(bar), Qt::LeftToolBarArea);
  QStringList tips;
  for (QAction* a : bar->actions()) tips << (a->isSeparator() ? "|" : a->toolTip());
  EXPECT_EQ(tips.join(","), "Open or Save Layout,Print current layout,|,Select tool,Zoom,|,Line,Rectangle,"
                            "Rounded rectangle,Oval,Fill color,Line color,|,Text box,Font,|,Crop,Oval picture,"
                            "Image round rectangle,|,Bring forward,Bring back,|,Close layout window");
  EXPECT_EQ(window_->action(cmd::LayoutsDialog)->statusTip(), "Open, Save or Delete Print Layout Page");
  // The page is the program's printer's: letter with 0.25-inch margins.
  EXPECT_EQ(layout_->view()->page().width(), 800);
  EXPECT_EQ(layout_->view()->page().height(), 1050);

  // Enabling follows the selection.
  for (int id : {cmd::FillColor, cmd::LineColor, cmd::LayoutFont, cmd::Crop, cmd::BringForward})
    EXPECT_FALSE(window_->commandEnabled(id)) << id;
  EXPECT_TRUE(window_->commandEnabled(cmd::LayoutZoom));
  ASSERT_NE(drawWith(cmd::TextBoxTool, {-300, 300}, {0, 100}), nullptr);
  EXPECT_TRUE(window_->commandEnabled(cmd::LayoutFont));
  EXPECT_FALSE(window_->commandEnabled(cmd::LineColor));  // a text box alone
  EXPECT_TRUE(window_->commandEnabled(cmd::BringForward));
  CDrawObj* rect = drawWith(cmd::RectangleTool, {100, 300}, {300, 100});
  ASSERT_NE(rect, nullptr);
  layout_->view()->selectWithin(QRect(layout_->view()->toDevice({-350, 350}), layout_->view()->toDevice({350, 50})),
                                false);
  ASSERT_EQ(layout_->view()->selection().size(), 2u);
  EXPECT_TRUE(window_->commandEnabled(cmd::LineColor));
  EXPECT_FALSE(window_->commandEnabled(cmd::BringForward));
  EXPECT_FALSE(window_->commandEnabled(cmd::Crop));
  // Line color recolours the text box's pen too; a cancelled dialog changes nothing.
  layout_->chooseColor = [](QColor& c) {
    c = QColor(0, 128, 0);
    return true;
  };
  window_->runCommand(cmd::LineColor);
  for (CDrawObj* o : layout_->view()->selection()) EXPECT_EQ(o->fields().penColor, 0x008000u);
  layout_->chooseColor = [](QColor&) { return false; };
  window_->runCommand(cmd::FillColor);
  EXPECT_EQ(rect->fields().brushColor, 0xC0C0C0u);

  window_->runCommand(cmd::CloseLayout);
  EXPECT_FALSE(layout_->isOpen());
  EXPECT_FALSE(window_->state().layoutMode);
  EXPECT_EQ(split->widget(0), picture);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(split->sizes(), sizes);
  EXPECT_TRUE(window_->commandEnabled(cmd::PrintLayout));
  EXPECT_FALSE(window_->commandEnabled(cmd::SelectTool));

  // Each opening starts with an empty page.
  window_->runCommand(cmd::PrintLayout);
  EXPECT_TRUE(layout_->view()->page().objects().empty());
  window_->runCommand(cmd::CloseLayout);
}

TEST_F(LayoutWindowTest, PrintsOnePageWithWhatWasTypedAndKeepsTheScreen) {
  window_->runCommand(cmd::PrintLayout);
  CDrawView* view = layout_->view();
  ASSERT_NE(view, nullptr);
  // A black 100 x 100 unit square with its corner at the page centre.
  auto square = std::make_unique<CDrawRect>(PageRect{0, 0, 100, 100});
  square->fields().brushColor = 0;
  view->page().add(std::move(square));
  CDrawObj* box = drawWith(cmd::TextBoxTool, {-350, -200}, {0, -350});
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->kind(), kTextBox);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->toDevice({-200, -300}));
  QPlainTextEdit* edit = view->editBoxOf(*static_cast<CDrawText*>(box));
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "Zebra42 typed");
  const auto selection = view->selection();
  const Ratio scale = view->geometry().scale();

  const std::string pdf = std::getenv("VLM_PRINTER_PDF");
  std::filesystem::remove(pdf);
  window_->runCommand(cmd::PrintCurrentLayout);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string info = output("pdfinfo '" + pdf + "'");
  const std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1) << info;
  EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
  EXPECT_NE(output("pdftotext '" + pdf + "' -").find("Zebra42 typed"), std::string::npos);
  const std::string ppm = g_dir + "/page";
  output("pdftoppm -r 100 -singlefile '" + pdf + "' '" + ppm + "'");
  Ppm page = readPpm(ppm + ".ppm");
  ASSERT_EQ(page.width, 850);
  ASSERT_EQ(page.height, 1100);
  // The printable centre is the sheet's centre (425, 550); the square spans one inch right and up.
  EXPECT_EQ(page.at(475, 500), 0x000000u);
  EXPECT_EQ(page.at(428, 547), 0x000000u);
  EXPECT_EQ(page.at(522, 453), 0x000000u);
  for (QPoint white : {QPoint(420, 500), QPoint(530, 500), QPoint(475, 445), QPoint(475, 555)})
    EXPECT_EQ(page.at(white.x(), white.y()), 0xFFFFFFu) << white.x() << "," << white.y();

  // The screen is as it was: same selection, same scale.
  EXPECT_EQ(view->selection(), selection);
  EXPECT_EQ(view->geometry().scale(), scale);
  EXPECT_EQ(static_cast<CDrawText*>(box)->fields().text, "Zebra42 typed");

  // Print Selected Images prints the page while the layout view is the active view.
  std::filesystem::remove(pdf);
  view->setActive(true);
  window_->runCommand(cmd::PrintSelected);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  window_->runCommand(cmd::CloseLayout);
}

TEST_F(LayoutWindowTest, SavedLayoutHoldsTheDrawnPositions) {
  window_->runCommand(cmd::PrintLayout);
  CDrawObj* a = drawWith(cmd::OvalTool, {-200, 200}, {0, 0});
  CDrawObj* b = drawWith(cmd::LineTool, {50, 50}, {250, -150});
  ASSERT_TRUE(a && b);
  const PageRect pa = a->position(), pb = b->position();
  // Saved into a writable copy of the library and read back as a stream.
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(g_dir + "/writable.vlm", true));
  std::string name;
  ASSERT_TRUE(saveStoredLayout(store, "drawn", layout_->view()->page(), {}, name));
  std::vector<std::uint8_t> stream;
  std::string error;
  ASSERT_EQ(fetchLayout(store, "drawn", stream, error), LayoutFetch::Found) << error;
  auto records = readLayoutStream(stream, error);
  ASSERT_TRUE(records) << error;
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0].kind, kOval);
  EXPECT_EQ((*records)[0].position, pa);
  EXPECT_EQ((*records)[1].kind, kLine);
  EXPECT_EQ((*records)[1].position, pb);
  EXPECT_LE(std::abs(pb.left - 250), 3);  // the line runs from the release back to the press
  EXPECT_LE(std::abs(pb.right - 50), 3);
  store.VLM_CloseLibrary();
  std::filesystem::remove(g_dir + "/writable.vlm");
  // Left open, with an edit box: the main window goes away with the layout window in it.
  view()->select(b, false);
  drawWith(cmd::TextBoxTool, {-300, -300}, {-100, -400})->open(*view());
  window_.reset();
}

TEST_F(LayoutWindowTest, FontAndOrderCommandsAndALibraryOpenEndsTheWindow) {
  window_->runCommand(cmd::PrintLayout);
  CDrawView* view = layout_->view();
  CDrawObj* first = drawWith(cmd::TextBoxTool, {-300, 300}, {0, 100});
  CDrawObj* second = drawWith(cmd::TextBoxTool, {-300, 0}, {0, -200});
  ASSERT_TRUE(first && second && first != second);
  view->select(first, false);
  view->select(second, true);
  int asked = 0;
  layout_->chooseFont = [&](LogFont& font, std::uint32_t& color, int) {
    ++asked;
    font.height = 240;
    font.faceName = "DejaVu Serif";
    color = 0xFF0000;
    return asked == 1;  // the second time the dialog is cancelled
  };
  window_->runCommand(cmd::LayoutFont);
  for (CDrawObj* o : {first, second}) {
    EXPECT_EQ(o->fields().font.height, 240);
    EXPECT_EQ(o->fields().font.faceName, "DejaVu Serif");
    EXPECT_EQ(o->fields().textColor, 0xFF0000u);
  }
  window_->runCommand(cmd::LayoutFont);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(first->fields().font.faceName, "DejaVu Serif");

  // Bring back and bring forward move the one selected object to either end of the drawing order.
  view->select(second, false);
  window_->runCommand(cmd::BringBack);
  EXPECT_EQ(view->page().objects().front().get(), second);
  window_->runCommand(cmd::BringForward);
  EXPECT_EQ(view->page().objects().back().get(), second);

  // An edit box left open when another library is opened: the window closes without a crash.
  second->open(*view);
  ASSERT_TRUE(window_->openLibraryByPath(QString::fromStdString(library_)));
  EXPECT_FALSE(layout_->isOpen());
  EXPECT_FALSE(window_->state().layoutMode);
}

TEST_F(LayoutWindowTest, LayoutsDialogOutcomesCloseTheEditBoxesFirst) {
  {
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibraryForWriting(library_));
    DrawRecord d;
    d.position = d.tracking = {-100, -100, 100, 100};
    std::string error;
    ASSERT_TRUE(storeLayout(store, "kept", writeLayoutStream({d, d}), error)) << error;
  }
  ASSERT_TRUE(window_->openLibraryByPath(QString::fromStdString(library_)));
  window_->runCommand(cmd::PrintLayout);
  CDrawView* view = layout_->view();
  CDrawObj* box = drawWith(cmd::TextBoxTool, {-300, 300}, {0, 100});
  ASSERT_NE(box, nullptr);
  box->open(*view);
  QTest::keyClicks(view->editBoxOf(*static_cast<CDrawText*>(box)), "typed before saving");

  // Save (the window's library is read-only, so the engine refuses; the text is in the object).
  std::string offered = "?";
  layout_->chooseLayout = [&](const std::string& current, std::string& chosen) {
    offered = current;
    chosen = "mine";
    return LayoutsChoice::Save;
  };
  window_->runCommand(cmd::LayoutsDialog);
  EXPECT_EQ(offered, "");
  EXPECT_EQ(view->editBoxOf(*static_cast<CDrawText*>(box)), nullptr);
  EXPECT_EQ(box->fields().text, "typed before saving");

  // Open replaces the page and names it.
  box->open(*view);
  layout_->chooseLayout = [&](const std::string&, std::string& chosen) {
    chosen = "kept";
    return LayoutsChoice::Open;
  };
  window_->runCommand(cmd::LayoutsDialog);
  ASSERT_EQ(view->page().objects().size(), 2u);
  EXPECT_EQ(view->page().objects().front()->position(), (PageRect{-100, -100, 100, 100}));
  EXPECT_EQ(layout_->layoutName(), "kept");
  EXPECT_TRUE(view->selection().empty());
  window_->runCommand(cmd::CloseLayout);
}

// Pictures of the layout for a person to look at: rectangles, an oval picture, a text box and the
// grid at each zoom, in a real window (the end-to-end script runs this under Xvfb).
TEST_F(LayoutWindowTest, Screenshots) {
  const char* dir = std::getenv("VLM_LAYOUT_SHOTS");
  if (!dir) GTEST_SKIP() << "VLM_LAYOUT_SHOTS not set";
  window_->runCommand(cmd::PrintLayout);
  CDrawView* view = layout_->view();
  CDrawObj* red = drawWith(cmd::RectangleTool, {-350, 450}, {-50, 250});
  ASSERT_NE(red, nullptr);
  red->fields().brushColor = 0x0000FF;
  CDrawObj* round = drawWith(cmd::RoundRectangleTool, {50, 450}, {350, 250});
  ASSERT_NE(round, nullptr);
  round->fields().brushColor = 0x00C000;
  layouttest::FakePhotos photos;
  photos.sizes["picture"] = {300, 200};
  std::string error;
  auto picture = CDrawImage::place(PageRect{-300, -200, 0, 0}, photos, "picture", error);
  ASSERT_TRUE(picture) << error;
  picture->fields().pictureShape = 2;
  view->page().add(std::move(picture));
  CDrawObj* text = drawWith(cmd::TextBoxTool, {50, -50}, {350, -250});
  ASSERT_NE(text, nullptr);
  text->fields().text = "Layout text box";
  view->select(red, false);
  for (int zoom = 0; zoom < 3; ++zoom) {
    QApplication::processEvents();
    QTest::qWait(200);
    const QString path = QString("%1/layout-zoom-%2.png").arg(dir).arg(zoom);
    ASSERT_TRUE(window_->grab().save(path));
    window_->runCommand(cmd::LayoutZoom);
  }
  window_->runCommand(cmd::CloseLayout);
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/vlm-layout-window-XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  g_dir = pattern;
  // The program's printer is made once, from the environment, before anything asks for it.
  setenv("VLM_PRINTER_PDF", (g_dir + "/printed.pdf").c_str(), 1);
  setenv("VLM_PRINTER_PAPER", "letter", 1);
  setenv("VLM_PRINTER_DPI", "600", 1);
  setenv("VLM_PRINTER_MARGINS", "0.25", 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  int status = RUN_ALL_TESTS();
  std::filesystem::remove_all(g_dir);
  return status;
}
