// The editor window offscreen: dispatch and its refusals, opening, zoom, leaving, and the Undo
// and Redo buttons over the history.
#include <QLabel>
#include <QPointer>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ops/Apply.h"
#include "editor/ui/ImageViewer.h"
#include "editor/ui/MenuWindow.h"
#include "editor/ui/OperationPanel.h"
#include "editor/ui/UndoRedoButton.h"
#include "image/ImageFormat.h"

using namespace vlm;
using namespace vlm::editor;

namespace {
// Returns the text of the table entry at index, or an empty string for any negative index, so a
// window with no current menu item compares as "" instead of indexing out of range.
std::string table_text(const std::vector<MenuEntry>& table, int index) {
  return index >= 0 ? table[static_cast<std::size_t>(index)].text : std::string();
}
}  // namespace

// Before any picture is open, every dispatch is refused with the same no-image message; once a
// picture is open, masked items are refused until a mask shape exists.
TEST(EditorDispatch, RefusalsAndMessages) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->start();
  editor.window->dispatch(10);
  editor.window->dispatch(80);
  EXPECT_EQ(editor.messages, (std::vector<std::string>{kNoImageMessage, kNoImageMessage}));
  editor.messages.clear();
  // writePicture's default size is 24 x 16, which the width check below relies on.
  ASSERT_TRUE(editor.window->openFile(writePicture(dir, "a.png", imgtype::kPng)));
  editor.window->dispatch(13);
  editor.window->dispatch(32);
  editor.window->dispatch(0);
  // Item 0 adds no message, which is why only the two mask refusals are listed.
  EXPECT_EQ(editor.messages, (std::vector<std::string>{"Edit mask must be created before using Brighten area",
                                                       "Edit mask must be created before using Hue, Saturation, Light in area"}));
  // An item with a panel opens it in place of the menu; Cancel brings the menu back.
  editor.window->dispatch(10);
  ASSERT_NE(editor.window->currentPanel(), nullptr);
  EXPECT_EQ(editor.window->menuWindow(), nullptr);
  editor.window->currentPanel()->cancel();
  EXPECT_EQ(editor.window->currentPanel(), nullptr);
  EXPECT_NE(editor.window->menuWindow(), nullptr);
  // With a mask shape the masked item gets past the mask rule to its panel.
  editor.messages.clear();
  // One rectangle in add mode from (1,1) to (5,5) is enough for the view to count as having a
  // mask.
  editor.window->view()->setMaskShapes({edit::MaskShape{edit::kToolRectangle, edit::kModeAdd, {{1, 1}, {5, 5}}}});
  editor.window->dispatch(13);
  EXPECT_TRUE(editor.messages.empty());
  ASSERT_NE(editor.window->currentPanel(), nullptr);
  editor.window->currentPanel()->cancel();
  EXPECT_NE(editor.window->menuWindow(), nullptr);
  // The items that run at once change the picture and leave one record each.
  editor.messages.clear();
  editor.window->dispatch(81);
  editor.window->dispatch(25);
  EXPECT_TRUE(editor.messages.empty());
  // Item 81 turns the 24 x 16 picture a quarter, so the width becomes 16; the size pane pads the
  // width to five characters, giving "   16x24".
  EXPECT_EQ(editor.window->document().width(), 16);
  EXPECT_EQ(editor.window->history().records().size(), 2u);
  EXPECT_EQ(editor.window->paneText(2).toStdString(), "   16x24");
  // The current menu index is left on the last item that ran, here the grey conversion from item
  // 25.
  EXPECT_EQ(table_text(editor.window->menuTable(), editor.window->currentMenuIndex()), "Convert to gray scale");
}

TEST(EditorOpen, AFailedOpenLeavesNothingToEdit) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->start();
  std::string missing = dir.path().toStdString() + "/missing.png";
  // The reported message names the full path that failed to open.
  EXPECT_FALSE(editor.window->openFile(missing));
  EXPECT_EQ(editor.messages.back(),
            "Unable to open " + missing + "\nEither file does not exist or file is not a valid image file");
  EXPECT_FALSE(editor.window->imageLoaded());
  // After a good open, a failed one takes the picture away and editing refuses again.
  ASSERT_TRUE(editor.window->openFile(writePicture(dir, "a.png", imgtype::kPng)));
  EXPECT_TRUE(editor.window->imageLoaded());
  EXPECT_FALSE(editor.window->openFile(missing));
  EXPECT_FALSE(editor.window->imageLoaded());
  // Fit and fit width are called with nothing loaded; messages are cleared afterwards, so only the
  // refusal from item 84 is checked.
  editor.window->fit();
  editor.window->fitWidth();
  editor.messages.clear();
  editor.window->dispatch(84);
  EXPECT_EQ(editor.messages, std::vector<std::string>{kNoImageMessage});
  // With no picture, the title loses its " - path" suffix.
  EXPECT_EQ(editor.window->windowTitle().toStdString(), "Vellumine VellEdit");
}

TEST(EditorZoom, SliderFitAndDisplay) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->resize(900, 700);
  editor.window->start();
  ASSERT_TRUE(editor.window->openFile(writePicture(dir, "wide.png", imgtype::kPng, 2000, 1000)));
  QSlider* slider = editor.window->zoomSlider();
  // The expected fit is computed from the view's own size, so this holds for whatever size the
  // layout gives the view.
  double fit = fitZoom(editor.window->view()->width(), editor.window->view()->height(), 2000, 1000);
  EXPECT_DOUBLE_EQ(editor.window->zoom(), fit);
  EXPECT_EQ(slider->minimum(), positionForZoom(fit));
  // A fit below 100 % keeps the slider's top at 1000, as fitSliderRange does for 50 %.
  EXPECT_EQ(slider->maximum(), 1000);
  // The scroll size is the picture size scaled by zoom / 100 and truncated to int.
  EXPECT_EQ(editor.window->view()->scrollSize(), QSize(static_cast<int>(2000 * fit / 100), static_cast<int>(1000 * fit / 100)));
  // Position 501 gives zoom 101, but a release shows 100 %, matching releasedDisplayPercent; the
  // scroll size becomes 2000 x 1.01 = 2020 by 1000 x 1.01 = 1010.
  editor.window->sliderReleased(501);
  EXPECT_DOUBLE_EQ(editor.window->zoom(), 101.0);
  EXPECT_EQ(editor.window->zoomLabel()->text().toStdString(), "100%");
  EXPECT_EQ(editor.window->view()->scrollSize(), QSize(2020, 1010));
  // While dragging, 596 (zoom 196) is shown as 200 %, the value draggingDisplayPercent gives.
  editor.window->sliderDragged(596);
  EXPECT_EQ(editor.window->zoomLabel()->text().toStdString(), "200%");
  // The keys move the slider and count as a release.
  slider->setValue(700);
  EXPECT_DOUBLE_EQ(editor.window->zoom(), 300.0);
  EXPECT_EQ(editor.window->zoomLabel()->text().toStdString(), "300%");
  editor.window->fit();
  EXPECT_DOUBLE_EQ(editor.window->zoom(), fit);
  // A tiny picture zooms past 600 % with a range that stays valid.
  ASSERT_TRUE(editor.window->openFile(writePicture(dir, "tiny.png", imgtype::kPng, 3, 2)));
  EXPECT_GT(editor.window->zoom(), 600.0);
  EXPECT_EQ(slider->minimum(), slider->maximum());
  EXPECT_EQ(slider->value(), positionForZoom(editor.window->zoom()));
}

TEST(EditorLeaving, KeysDoNotEndTheEditorAndExitAsks) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->start();
  ASSERT_TRUE(editor.window->openFile(writePicture(dir, "a.png", imgtype::kPng)));
  // Item 83 changes the picture, so the exit below has something unsaved to ask about.
  editor.window->dispatch(83);
  // Return and Escape must not close the window: it stays visible with result 0 and nothing is
  // asked.
  QTest::keyClick(editor.window.get(), Qt::Key_Return);
  QTest::keyClick(editor.window.get(), Qt::Key_Escape);
  EXPECT_TRUE(editor.window->isVisible());
  EXPECT_EQ(editor.window->result(), 0);
  EXPECT_TRUE(editor.questions.empty());
  // Exit asks while modified: Cancel stays, No leaves with 2 and writes the placement.
  editor.answers = {QMessageBox::Cancel};
  editor.window->dispatch(47);
  EXPECT_TRUE(editor.window->isVisible());
  EXPECT_EQ(editor.questions, std::vector<std::string>{"Image has been modified.\nSave image before exiting?"});
  editor.answers = {QMessageBox::No};
  editor.window->dispatch(47);
  EXPECT_FALSE(editor.window->isVisible());
  EXPECT_EQ(editor.window->result(), 2);
  // Leaving writes the placement; reading with a default of 7 tells a stored 0 apart from a
  // missing key.
  EXPECT_TRUE(editor.settings.has(kEditorSection, "Window Width"));
  EXPECT_EQ(editor.settings.readInt(kEditorSection, "Window Maximized", 7), 0);
}

TEST(EditorLeaving, CloseRequestTakesTheExitPathWithResultOne) {
  EditorUnderTest editor;
  editor.window->start();
  // With no picture open, nothing is modified, so close() leaves directly with result 1.
  editor.window->close();
  EXPECT_EQ(editor.window->result(), 1);
  EXPECT_FALSE(editor.window->isVisible());
}

TEST(EditorHistoryButtons, UndoAndRedoReproduceTheCoresBytes) {
  QTemporaryDir dir;
  std::string path = writePicture(dir, "a.png", imgtype::kPng, 20, 12);
  // What the core gives for the original, after the turn, and after the turn and the grey.
  CIDImage original, turned, both;
  original.loadFile(path);
  turned.loadFile(path);
  both.loadFile(path);
  edit::OperationRecord turn{edit::kRotateRight, 0, "Rotate Right 90 degrees", edit::RotateParams{90}};
  edit::OperationRecord grey{edit::kGrayScale, 0, "Convert to gray scale", edit::GrayScaleParams{}};
  edit::applyRecord(turned, turn);
  edit::applyRecord(both, turn);
  edit::applyRecord(both, grey);

  EditorUnderTest editor;
  editor.window->start();
  ASSERT_TRUE(editor.window->openFile(path));
  UndoRedoButton* undo = editor.window->undoButton();
  UndoRedoButton* redo = editor.window->redoButton();
  // Undo starts disabled because opening leaves no history.
  EXPECT_FALSE(undo->isEnabled());
  editor.window->dispatch(81);
  editor.window->dispatch(25);
  EXPECT_EQ(pixelsOf(editor.window->document()), pixelsOf(both));
  // The undo list runs newest first, so entry 0 is the grey conversion.
  ASSERT_EQ(undo->list()->actions().size(), 2);
  EXPECT_EQ(undo->list()->actions()[0]->text().toStdString(), "Convert to gray scale");
  EXPECT_EQ(undo->list()->actions()[1]->text().toStdString(), "Rotate Right 90 degrees");
  EXPECT_FALSE(redo->isEnabled());

  undo->click();  // the main part takes back the newest
  EXPECT_EQ(pixelsOf(editor.window->document()), pixelsOf(turned));
  EXPECT_TRUE(redo->isEnabled());
  undo->list()->actions()[0]->trigger();  // the only entry left: back to the file
  EXPECT_EQ(pixelsOf(editor.window->document()), pixelsOf(original));
  EXPECT_FALSE(undo->isEnabled());
  // The redo list puts the next step to redo first; triggering entry 1 redoes both steps in order.
  ASSERT_EQ(redo->list()->actions().size(), 2);
  EXPECT_EQ(redo->list()->actions()[0]->text().toStdString(), "Rotate Right 90 degrees");
  redo->list()->actions()[1]->trigger();  // redo both at once
  EXPECT_EQ(pixelsOf(editor.window->document()), pixelsOf(both));
  EXPECT_EQ(editor.window->paneText(0).toStdString(), "Ready");
  // The 20 x 12 picture turned once is 12 x 20 in the size pane.
  EXPECT_EQ(editor.window->paneText(2).toStdString(), "   12x20");
  // A new operation after an undo empties the redo list.
  undo->click();
  EXPECT_TRUE(redo->isEnabled());
  editor.window->dispatch(83);
  EXPECT_FALSE(redo->isEnabled());
}

TEST(EditorFrame, TitleMenuAndCompanionsAfterOpening) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->resize(800, 600);
  editor.window->start();
  std::string path = writePicture(dir, "a.png", imgtype::kPng, 300, 200);
  ASSERT_TRUE(editor.window->openFile(path));
  // Once a picture is open, the title is the program name followed by " - " and the path.
  EXPECT_EQ(editor.window->windowTitle().toStdString(), "Vellumine VellEdit - " + path);
  ASSERT_NE(editor.window->menuWindow(), nullptr);
  EXPECT_EQ(editor.window->menuWindow()->windowTitle().toStdString(), "Menu Window");
  // The menu window is placed 5 pixels from the left.
  EXPECT_EQ(editor.window->menuWindow()->x(), 5);
  // The memory pane follows memoryPaneText: two leading blanks and an "MB" suffix.
  EXPECT_TRUE(editor.window->paneText(1).startsWith("  "));
  EXPECT_TRUE(editor.window->paneText(1).endsWith("MB"));
  // Pane 3 shows the rectangle's top-left corner and pane 4 its size, both in the padded size
  // format.
  editor.window->showTrackingRect(QRect(12, 7, 100, 50));
  EXPECT_EQ(editor.window->paneText(3).toStdString(), "   12x7");
  EXPECT_EQ(editor.window->paneText(4).toStdString(), "  100x50");
  // An empty rectangle clears both panes.
  editor.window->showTrackingRect(QRect());
  EXPECT_TRUE(editor.window->paneText(3).isEmpty());
  EXPECT_TRUE(editor.window->paneText(4).isEmpty());
  const EditorLayout& layout = editor.window->layoutNow();
  // The view is placed exactly on the view box computed for the current layout.
  EXPECT_EQ(editor.window->view()->geometry(),
            QRect(layout.view.x, layout.view.y, layout.view.width, layout.view.height));
  // The minimum width is 3.45 unit widths with integer division; a unit width of 160 gives 552,
  // the minimum computeLayout reports for 160.
  EXPECT_EQ(editor.window->minimumWidth(), editor.window->unitWidth() * 345 / 100);
  // The base copy holds only the visible part at screen size.
  EXPECT_EQ(editor.window->view()->baseCopy().size(), editor.window->view()->scrollSize().boundedTo(
                                                           editor.window->view()->viewport()->size()));
}

TEST(EditorDispatch, ClickingAnItemWithAPanelInASubMenu) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->start();
  ASSERT_TRUE(editor.window->openFile(writePicture(dir, "a.png", imgtype::kPng)));
  QPointer<MenuWindow> top = editor.window->menuWindow();
  ASSERT_TRUE(top);
  // Top level in file mode: Main Menu, File, Options, Help, Editing Menu, Whole Image Operations.
  top->restAt(top->rowRect(5).center());
  QPointer<MenuWindow> sub = top->subMenu();
  ASSERT_TRUE(sub);
  ASSERT_EQ(sub->rows()[4].entry.text, "Brightness/Contrast");
  // A real mouse click on row 4 of the submenu runs the item through the menu itself rather than
  // through dispatch.
  QTest::mouseClick(sub, Qt::LeftButton, {}, sub->rowRect(4).center());
  EXPECT_TRUE(editor.messages.empty());
  // Flushing deferred deletes makes the QPointers go null, showing that both menu windows were
  // deleted and not just hidden.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(top);
  EXPECT_FALSE(sub);
  // The item's panel takes the menu's place; its Cancel brings a fresh menu back.
  ASSERT_NE(editor.window->currentPanel(), nullptr);
  EXPECT_TRUE(editor.window->currentPanel()->isVisible());
  EXPECT_EQ(editor.window->menuWindow(), nullptr);
  editor.window->currentPanel()->cancel();
  ASSERT_NE(editor.window->menuWindow(), nullptr);
  EXPECT_TRUE(editor.window->menuWindow()->isVisible());
  // The menu brought back after Cancel is a new top level with no submenu open.
  EXPECT_EQ(editor.window->menuWindow()->subMenu(), nullptr);
}
