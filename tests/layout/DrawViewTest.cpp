// The layout view offscreen: tools driven with mouse events at client points computed from the
// page conversions, the objects' positions compared afterwards; selection, keys, edit boxes,
// dropped photos and the painted page.
#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>

#include "LayoutTestSupport.h"
#include "layout/DrawObj.h"
#include "layout/Geometry.h"
#include "layout/ui/CDrawView.h"
#include "layout/ui/LayoutTools.h"

namespace {

using namespace vlm::layout;

constexpr PrinterPage kLetter600{5100, 6600, 150, 150, 4800, 6300, 600, 600};
constexpr const char* kDragType = "application/x-test-photo";

class DrawViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setCurrentTool(kPointerTool);
    photos_.sizes["sunset.jpg"] = {300, 200};
    view_ = std::make_unique<CDrawView>(photos_);
    view_->resize(600, 800);
    view_->setPrinterPage(kLetter600);
    view_->dropFormat = kDragType;
    view_->currentPhotoName = [this] { return current_; };
    view_->show();
  }

  QWidget* port() { return view_->viewport(); }
  QPoint at(int x, int y) { return view_->toDevice({x, y}); }
  void press(QPoint p, Qt::KeyboardModifiers m = {}) { QTest::mousePress(port(), Qt::LeftButton, m, p); }
  void moveTo(QPoint p) { QTest::mouseMove(port(), p); }
  void release(QPoint p, Qt::KeyboardModifiers m = {}) { QTest::mouseRelease(port(), Qt::LeftButton, m, p); }
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = {}) {
    press(from, m);
    moveTo((from + to) / 2);
    moveTo(to);
    release(to, m);
  }
  // Draws with a tool from page point a to page point b.
  CDrawObj* draw(int tool, QPoint a, QPoint b) {
    setCurrentTool(tool);
    std::size_t before = view_->page().objects().size();
    drag(at(a.x(), a.y()), at(b.x(), b.y()));
    return view_->page().objects().size() > before ? view_->page().objects().back().get() : nullptr;
  }
  // The page unit one client pixel spans at the current scale, plus rounding.
  int slack() const {
    Ratio s = view_->geometry().scale();
    return 2 + (100 * s.denominator) / (96 * s.numerator);
  }
  // Compared with the normalised rectangle: numerically top <= bottom, left <= right.
  void expectNear(const PageRect& r, PageRect expected, bool normalise = true) {
    if (normalise) expected = normalised(expected);
    const int e = slack();
    EXPECT_LE(std::abs(r.left - expected.left), e) << r.left << " vs " << expected.left;
    EXPECT_LE(std::abs(r.top - expected.top), e) << r.top << " vs " << expected.top;
    EXPECT_LE(std::abs(r.right - expected.right), e) << r.right << " vs " << expected.right;
    EXPECT_LE(std::abs(r.bottom - expected.bottom), e) << r.bottom << " vs " << expected.bottom;
  }

  layouttest::FakePhotos photos_;
  std::unique_ptr<CDrawView> view_;
  std::string current_ = "sunset.jpg";
};

TEST_F(DrawViewTest, ShapeToolsDrawTheirKindsAndHandBackThePointer) {
  const struct {
    int tool, kind;
  } cases[] = {{kRectTool, kRectangle}, {kRoundRectTool, kRoundRect}, {kOvalTool, kOval}, {kLineTool, kLine},
               {kTextTool, kTextBox}};
  int y = 400;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    CDrawObj* object = draw(c.tool, {-300, y}, {-100, y - 100});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->kind(), c.kind);
    // The press drags the corner of handle 1: a line runs from the release back to the press and
    // keeps that direction; the others are normalised.
    if (c.kind == kLine)
      expectNear(object->position(), {-100, y - 100, -300, y}, false);
    else
      expectNear(object->position(), {-300, y, -100, y - 100});
    EXPECT_EQ(currentTool(), kPointerTool);
    ASSERT_EQ(view_->selection().size(), 1u);
    EXPECT_EQ(view_->selection().front(), object);
    y -= 150;
  }
  EXPECT_EQ(view_->page().objects().size(), 5u);
}

TEST_F(DrawViewTest, ClicksAndFlatDragsOfShapeToolsCreateNothing) {
  CDrawObj* rect = draw(kRectTool, {-100, 100}, {100, -100});
  ASSERT_NE(rect, nullptr);
  view_->select(nullptr, false);

  // A click with a shape tool selects what lies under the pointer.
  setCurrentTool(kOvalTool);
  press(at(0, 0));
  release(at(0, 0));
  EXPECT_EQ(view_->page().objects().size(), 1u);
  ASSERT_EQ(view_->selection().size(), 1u);
  EXPECT_EQ(view_->selection().front(), rect);
  EXPECT_EQ(currentTool(), kPointerTool);

  // A rectangle dragged flat (one client pixel is more than one unit, so stay on the row) is
  // discarded; a line along the same row is kept.
  EXPECT_EQ(draw(kRectTool, {200, 300}, {350, 300}), nullptr);
  CDrawObj* line = draw(kLineTool, {200, 300}, {350, 300});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->kind(), kLine);
  EXPECT_EQ(view_->page().objects().size(), 2u);
}

TEST_F(DrawViewTest, PointerSelectsMovesSizesAndNets) {
  CDrawObj* a = draw(kRectTool, {-300, 300}, {-200, 200});
  CDrawObj* b = draw(kRectTool, {100, 300}, {200, 200});
  CDrawObj* c = draw(kOvalTool, {100, -200}, {200, -300});
  ASSERT_TRUE(a && b && c);

  // Click selects one; Shift+click adds.
  press(at(-250, 250));
  release(at(-250, 250));
  press(at(150, 250), Qt::ShiftModifier);
  release(at(150, 250), Qt::ShiftModifier);
  EXPECT_EQ(view_->selection(), (std::vector<CDrawObj*>{a, b}));

  // Dragging one of them moves both.
  drag(at(-250, 250), at(-250, 150));
  expectNear(a->position(), {-300, 200, -200, 100});
  expectNear(b->position(), {100, 200, 200, 100});

  // A click on empty paper clears; a net over b and c selects both.
  press(at(0, -450));
  release(at(0, -450));
  EXPECT_TRUE(view_->selection().empty());
  drag(at(50, 250), at(250, -250));
  EXPECT_EQ(view_->selection(), (std::vector<CDrawObj*>{b, c}));

  // Shift+net on empty paper keeps the selection and adds what it touches.
  press(at(-250, 150));
  release(at(-250, 150));
  drag(at(50, -150), at(250, -250), Qt::ShiftModifier);
  EXPECT_EQ(view_->selection(), (std::vector<CDrawObj*>{a, c}));

  // With one object selected its lower-right handle sizes it (a click on a selected object keeps
  // the selection, so clear it on the paper first).
  press(at(0, -450));
  release(at(0, -450));
  press(at(-250, 150));
  release(at(-250, 150));
  ASSERT_EQ(view_->selection(), std::vector<CDrawObj*>{a});
  const PageRect before = a->position();
  drag(view_->toDevice({before.right, before.top}), at(0, 0));
  expectNear(a->position(), {-300, 200, 0, 0});
}

TEST_F(DrawViewTest, CtrlDragLeavesCopiesOnTopAndOffPageDragsDeselect) {
  CDrawObj* a = draw(kRectTool, {-100, 100}, {0, 0});
  ASSERT_NE(a, nullptr);
  drag(at(-50, 50), at(250, 50), Qt::ControlModifier);
  ASSERT_EQ(view_->page().objects().size(), 2u);
  CDrawObj* copy = view_->page().objects().back().get();
  EXPECT_NE(copy, a);
  expectNear(copy->position(), {-100, 100, 0, 0});
  expectNear(a->position(), {200, 100, 300, 0});
  EXPECT_EQ(view_->selection(), std::vector<CDrawObj*>{a});

  // Dragged right of the paper: still in the layout, no longer selected.
  const QRect paper = view_->pageRectOnClient();
  const QPoint from = at(250, 50);
  drag(from, QPoint(paper.right() + 300, from.y()));
  EXPECT_EQ(view_->page().objects().size(), 2u);
  EXPECT_TRUE(view_->selection().empty());
  EXPECT_GT(a->position().left, 425);
}

TEST_F(DrawViewTest, KeysRightClickAndDoubleClick) {
  CDrawObj* a = draw(kRectTool, {-300, 300}, {-200, 200});
  CDrawObj* b = draw(kRectTool, {100, 300}, {200, 200});
  view_->select(nullptr, false);
  view_->setFocus();
  QTest::keyClick(view_.get(), Qt::Key_Tab);
  EXPECT_EQ(view_->selection(), std::vector<CDrawObj*>{a});
  QTest::keyClick(view_.get(), Qt::Key_Tab);
  EXPECT_EQ(view_->selection(), std::vector<CDrawObj*>{b});
  QTest::keyClick(view_.get(), Qt::Key_Tab);
  EXPECT_EQ(view_->selection(), std::vector<CDrawObj*>{a});

  // Right click selects what it hits, without a menu.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at(150, 250));
  QApplication::sendEvent(port(), &menu);
  EXPECT_EQ(view_->selection(), std::vector<CDrawObj*>{b});

  // Shift+double-click deselects; Delete erases the selection.
  QTest::mouseDClick(port(), Qt::LeftButton, Qt::ShiftModifier, at(150, 250));
  EXPECT_TRUE(view_->selection().empty());
  press(at(-250, 250));
  release(at(-250, 250));
  QTest::keyClick(view_.get(), Qt::Key_Delete);
  ASSERT_EQ(view_->page().objects().size(), 1u);
  EXPECT_EQ(view_->page().objects().front().get(), b);
}

TEST_F(DrawViewTest, CursorsFollowTheHandlesAndScrollingFollowsTheWindow) {
  CDrawObj* a = draw(kRectTool, {-200, 200}, {0, 0});
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(view_->selection().size(), 1u);
  moveTo(at(-100, -300));
  EXPECT_EQ(port()->cursor().shape(), Qt::ArrowCursor);
  const PageRect p = a->position();
  moveTo(view_->toDevice({p.right, (p.top + p.bottom) / 2}));  // the middle of the right edge
  EXPECT_EQ(port()->cursor().shape(), Qt::SizeHorCursor);

  // Middle zoom: a page of scrolling is the window's height, a line a tenth of it.
  view_->nextZoom();
  QApplication::processEvents();
  EXPECT_EQ(view_->verticalScrollBar()->pageStep(), port()->height());
  EXPECT_EQ(view_->verticalScrollBar()->singleStep(), port()->height() / 10);
  view_->resize(500, 600);
  QApplication::processEvents();
  EXPECT_EQ(view_->verticalScrollBar()->pageStep(), port()->height());
  // Scrolled, the conversions still meet the objects: a click on the rectangle selects it.
  view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value() + 40);
  view_->select(nullptr, false);
  press(at(-100, 100));
  release(at(-100, 100));
  EXPECT_EQ(view_->selection(), std::vector<CDrawObj*>{a});
}

TEST_F(DrawViewTest, ConversionsHoldBeforeTheFirstPaintAndInATinyWindow) {
  // A fresh view that has never painted: the press lands where the conversions say.
  CDrawView fresh(photos_);
  fresh.resize(500, 700);
  fresh.setPrinterPage(kLetter600);
  setCurrentTool(kRectTool);
  QTest::mousePress(fresh.viewport(), Qt::LeftButton, {}, fresh.toDevice({-200, 200}));
  QTest::mouseMove(fresh.viewport(), fresh.toDevice({200, -200}));
  QTest::mouseRelease(fresh.viewport(), Qt::LeftButton, {}, fresh.toDevice({200, -200}));
  ASSERT_EQ(fresh.page().objects().size(), 1u);
  const PageRect r = fresh.page().objects().front()->position();
  EXPECT_LE(std::abs(r.left + 200), 3);
  EXPECT_LE(std::abs(r.right - 200), 3);

  // Squeezed to a few pixels: the scale stays positive and clicks stay on the page's scale.
  view_->resize(3, 2);
  for (int zoom = 0; zoom < 3; ++zoom) {
    const Ratio s = view_->geometry().scale();
    EXPECT_GE(s.numerator, 1);
    EXPECT_GE(s.denominator, 1);
    press(QPoint(1, 1));
    release(QPoint(1, 1));
    view_->nextZoom();
  }
  EXPECT_EQ(view_->zoom(), 0);
}

TEST_F(DrawViewTest, ZoomCyclesAndKeepsThePaperCentreUnderTheConversions) {
  std::vector<Ratio> seen;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(view_->zoom(), i % 3);
    seen.push_back(view_->geometry().scale());
    const QPoint centre = view_->toDevice({0, 0});
    const QPoint back = view_->toPage(centre);
    EXPECT_LE(std::abs(back.x()), 2);
    EXPECT_LE(std::abs(back.y()), 2);
    view_->nextZoom();
  }
  // Whole page < middle < large, then whole page again.
  auto value = [](Ratio r) { return double(r.numerator) / r.denominator; };
  EXPECT_LT(value(seen[0]), value(seen[1]));
  EXPECT_LT(value(seen[1]), value(seen[2]));
  EXPECT_EQ(seen[3], seen[0]);
}

TEST_F(DrawViewTest, TypedTextReachesTheObjectWheneverTheBoxCloses) {
  CDrawObj* object = draw(kTextTool, {-200, 200}, {200, 0});
  ASSERT_NE(object, nullptr);
  auto* text = static_cast<CDrawText*>(object);
  QTest::mouseDClick(port(), Qt::LeftButton, {}, at(0, 100));
  QPlainTextEdit* box = view_->editBoxOf(*text);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->toPlainText().isEmpty());  // the placeholder is not offered for editing
  QTest::keyClicks(box, "Hello");
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClicks(box, "World");

  // Tab leaves the box open (the selection moves on without closing it).
  view_->selectNext();
  EXPECT_NE(view_->editBoxOf(*text), nullptr);

  // Printing closes every open box of the page first.
  QImage sheet(850, 1100, QImage::Format_RGB32);
  QPainter painter(&sheet);
  view_->printPage(painter, PrinterPage{850, 1100, 0, 0, 850, 1100, 100, 100});
  painter.end();
  EXPECT_EQ(view_->editBoxOf(*text), nullptr);
  EXPECT_EQ(text->fields().text, "Hello\r\nWorld");

  // Opened again, the line break comes back as one.
  view_->select(text, false);
  text->open(*view_);
  ASSERT_NE(view_->editBoxOf(*text), nullptr);
  EXPECT_EQ(view_->editBoxOf(*text)->toPlainText(), "Hello\nWorld");
  // Zoom closes it too.
  view_->nextZoom();
  EXPECT_EQ(view_->editBoxOf(*text), nullptr);
}

TEST_F(DrawViewTest, FontChangeOfAnEditedFlatBoxUsesTheViewScale) {
  CDrawObj* object = draw(kTextTool, {-200, 200}, {200, 0});
  ASSERT_NE(object, nullptr);
  auto* text = static_cast<CDrawText*>(object);
  // Squash it to no height at all, then edit it and change the font.
  text->moveTo(PageRect{-200, 100, 200, 100}, view_.get(), true);
  view_->select(text, false);
  text->open(*view_);
  ASSERT_NE(view_->editBoxOf(*text), nullptr);
  LogFont font = text->fields().font;
  font.height = 360;  // 36 points
  view_->setSelectionFont(font, 0x0000FF);
  const int pixels = view_->editBoxOf(*text)->font().pixelSize();
  const int expected = int(std::lround(std::abs(view_->toDevice({0, 360}).y() - view_->toDevice({0, 0}).y()) * 100 / 720.0));
  EXPECT_EQ(pixels, std::max(1, expected));
  EXPECT_EQ(text->fields().font.height, 360);
  EXPECT_EQ(text->fields().textColor, 0x0000FFu);
}

TEST_F(DrawViewTest, DroppedPhotoIsTheCurrentOne) {
  auto dropAt = [&](QPoint p, const char* type) {
    QMimeData data;
    data.setData(type, QByteArray("ignored"));
    QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(port(), &enter);
    QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(port(), &drop);
    return enter.isAccepted() && drop.isAccepted();
  };
  EXPECT_FALSE(dropAt(at(0, 0), "text/uri-list"));
  EXPECT_TRUE(view_->page().objects().empty());

  const QPoint p = at(100, 200);
  const QPoint page = view_->toPage(p);
  ASSERT_TRUE(dropAt(p, kDragType));
  ASSERT_EQ(view_->page().objects().size(), 1u);
  const CDrawObj* picture = view_->page().objects().front().get();
  EXPECT_EQ(picture->kind(), kPicture);
  EXPECT_EQ(picture->fields().photoName, "sunset.jpg");
  EXPECT_EQ(picture->position().left, page.x());
  EXPECT_EQ(picture->position().right, page.x() + 150);
  // Fitted to the 3 : 2 picture: its lower edge (the smaller y) 100 units below the drop point.
  EXPECT_EQ(picture->position().top, page.y() - 100);
  EXPECT_EQ(picture->position().bottom, page.y());
  EXPECT_EQ(view_->selection(), std::vector<CDrawObj*>{const_cast<CDrawObj*>(picture)});

  // Crop and the picture shapes.
  view_->toggleCrop();
  EXPECT_EQ(picture->fields().cropMode, 1u);
  view_->togglePictureShape(2);
  EXPECT_EQ(picture->fields().pictureShape, 2);
  view_->togglePictureShape(2);
  EXPECT_EQ(picture->fields().pictureShape, 0);
  view_->selectNext();  // Tab reselects without closing: crop mode stays
  EXPECT_EQ(picture->fields().cropMode, 1u);
  view_->select(nullptr, false);  // a replaced selection ends crop mode
  EXPECT_EQ(picture->fields().cropMode, 0u);

  // Without a current photo the drop places nothing.
  current_.clear();
  EXPECT_FALSE(dropAt(at(-200, -200), kDragType));
  EXPECT_EQ(view_->page().objects().size(), 1u);
}

TEST_F(DrawViewTest, PaintsWorkspacePaperGridAndObjects) {
  CDrawObj* rect = draw(kRectTool, {100, 300}, {300, 100});
  ASSERT_NE(rect, nullptr);
  view_->setSelectionFill(0x0000FF);  // red
  view_->select(nullptr, false);
  QImage shot = port()->grab().toImage();
  const QRect paper = view_->pageRectOnClient();
  EXPECT_EQ(shot.pixel(2, 2), view_->palette().color(QPalette::Mid).rgb());
  // The content is drawn one pixel into the frame; the grid's dashed y axis runs through x = 0.
  const QPoint fill = at(200, 200) + QPoint(1, 1);
  EXPECT_EQ(shot.pixelColor(fill), QColor(255, 0, 0));
  const QPoint axis = at(0, 250) + QPoint(1, 1);
  bool navy = false;
  for (int dy = 0; dy < 12; ++dy) navy = navy || shot.pixelColor(axis.x(), axis.y() + dy) == QColor(0, 0, 128);
  EXPECT_TRUE(navy);
  // Paper away from grid lines is white.
  EXPECT_EQ(shot.pixelColor(at(-250, -450) + QPoint(1, 1)), QColor(Qt::white));
  EXPECT_TRUE(paper.contains(fill));
}

}  // namespace
