/*
 * Shows the layout page on the current printer's paper in a scrolling Qt widget, keeps the list of
 * selected objects, places plain-text edit boxes over text boxes being edited, and accepts dropped
 * photos. Coordinates go through geometry_, which geometry() refreshes from the viewport size,
 * scroll bars and zoom before each conversion, so toDevice and toPage follow the current scroll.
 * Left-button mouse events go to the current tool from LayoutTools, which calls back into select,
 * showNet and the conversions; keys, the context menu and the command methods edit the selection
 * and the page directly. paintEvent draws the background, paper, grid, objects, drag outlines and
 * rubber band, in that order.
 */
#include "layout/ui/CDrawView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "layout/DrawObj.h"
#include "layout/Geometry.h"
#include "layout/LayoutPrinting.h"
#include "layout/ui/LayoutTools.h"

namespace vlm::layout {

namespace {

// Unpacks a colour reference with red in the low byte, green in the next and blue in the third;
// the top byte is ignored.
QColor fromColorRef(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Only Shift and Control reach the tools; other modifiers are dropped.
ToolFlags flagsOf(Qt::KeyboardModifiers modifiers) {
  return {(modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0};
}

// Right and bottom of a rectangle counted exclusively, as the paint's rectangles count them.
int rightOf(const QRect& r) { return r.left() + r.width(); }
int bottomOf(const QRect& r) { return r.top() + r.height(); }
// Inverse of rightOf and bottomOf: edges 10, 20, 30, 50 give a rectangle at (10, 20) sized 20 x
// 30.
QRect fromEdges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

}  // namespace

CDrawView::CDrawView(PhotoSource& photos, QWidget* parent)
    : QAbstractScrollArea(parent), photos_(photos), page_(this) {
  setObjectName("CDrawView");
  setFrameShape(QFrame::NoFrame);
  // Scroll bars stay off until applyZoom turns them on for a zoom other than 0.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  // Tracking lets mouseMoveEvent run with no button held, which the pointer tool uses to show the
  // handle cursor.
  viewport()->setMouseTracking(true);
  // Screen DPI is set once here; the printer's DPI arrives later through setPrinterPage.
  geometry_.setScreenDpi(logicalDpiX(), logicalDpiY());
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // Another pane of the window took the keyboard: this is no longer the active view. Menus and
    // dialogs are windows of their own and leave it active.
    if (now && now->window() == window() && now != this && !isAncestorOf(now)) setActive(false);
  });
}

CDrawView::~CDrawView() {
  // The edit boxes are children and go with the window; the objects must not reach them.
  editBoxes_.clear();
}

// The printer goes into the geometry first, so hasPrinter() below reflects it; the print DPI is
// replaced only when a printer is present, otherwise the previous values (600 at start) stay.
void CDrawView::setPrinterPage(const PrinterPage& printer) {
  geometry_.setPrinter(printer);
  page_.updatePageSize(geometry_.hasPrinter(), printer.printableWidth, printer.printableHeight, printer.dpiX,
                       printer.dpiY);
  if (geometry_.hasPrinter()) {
    printDpiX_ = printer.dpiX;
    printDpiY_ = printer.dpiY;
  }
  updateScrollBars();
  viewport()->update();
}

// Runs before every use of the geometry, because the viewport size, scroll values, scroll bar
// width and zoom can change between calls; geometry_ is mutable so const conversions can refresh
// it.
void CDrawView::syncGeometry() const {
  geometry_.setClientSize(viewport()->size());
  geometry_.setScroll(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
  geometry_.setScrollBarWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
  geometry_.setZoom(zoom_);
}

const LayoutViewGeometry& CDrawView::geometry() const {
  syncGeometry();
  return geometry_;
}

// pageRect is in scrolled-content coordinates; subtracting the scroll offset gives client pixels,
// e.g. a page at x 40 scrolled by 30 starts at client x 10.
QRect CDrawView::pageRectOnClient() const {
  const LayoutViewGeometry& g = geometry();
  return g.pageRect().translated(-g.scroll());
}

QPoint CDrawView::toDevice(QPoint page) const { return geometry().pageToClient(page); }
QPoint CDrawView::toPage(QPoint device) const { return geometry().clientToPage(device); }
int CDrawView::printerDpiX() const { return printDpiX_; }
int CDrawView::printerDpiY() const { return printDpiY_; }

// Repaints only on a real change; the active state decides whether selection marks are drawn and
// enlarges objectArea.
void CDrawView::setActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  viewport()->update();
}

// --- selection ---------------------------------------------------------------------------------

bool CDrawView::isSelected(const CDrawObj& object) const {
  // Linear search over a vector kept in the order objects were selected, without duplicates
  // because select checks before adding.
  return std::find(selection_.begin(), selection_.end(), &object) != selection_.end();
}

// Each selection edit ends here so the repaint and the window's callback are not missed; the
// callback may be unset.
void CDrawView::selectionHasChanged() {
  viewport()->update();
  if (selectionChanged) selectionChanged();
}

void CDrawView::select(CDrawObj* object, bool add) {
  if (!add) {
    // The selection is emptied before the old objects are closed, so any call they make back into
    // the view already sees no selection.
    const std::vector<CDrawObj*> previous = std::exchange(selection_, {});
    for (CDrawObj* o : previous) {
      o->close(*this);
      if (o->kind() == kPicture) static_cast<CDrawImage*>(o)->setCropMode(false);
    }
  }
  // A null object with add false just clears; an object already selected is not added twice.
  if (object && !isSelected(*object)) selection_.push_back(object);
  selectionHasChanged();
}

void CDrawView::deselect(CDrawObj& object) {
  auto it = std::find(selection_.begin(), selection_.end(), &object);
  if (it == selection_.end()) return;
  selection_.erase(it);
  selectionHasChanged();
}

// The client rectangle's far corner is taken exclusively and each corner converted on its own; the
// objects' intersects test decides membership, and hits are appended with add true, so with add
// set the earlier selection stays.
void CDrawView::selectWithin(QRect client, bool add) {
  if (!add) select(nullptr, false);
  const QPoint a = toPage(client.topLeft());
  const QPoint b = toPage(QPoint(rightOf(client), bottomOf(client)));
  const PageRect r{a.x(), a.y(), b.x(), b.y()};
  for (const auto& object : page_.objects())
    if (object->intersects(r)) select(object.get(), true);
}

QRect CDrawView::objectArea(const CDrawObj& object) const {
  const PageRect p = object.position();
  const QPoint a = toDevice({p.left, p.top});
  const QPoint b = toDevice({p.right, p.bottom});
  int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
  int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
  // Selected objects in the active view draw marks outside their bounds, so the area grows by 5 or
  // 6 pixels per side, then one more all round: bounds 100..200 by 50..80 become left 94, top 43,
  // right 207, bottom 86.
  if (active_ && isSelected(object)) {
    left -= 5, top -= 6, right += 6, bottom += 5;
  }
  return fromEdges(left - 1, top - 1, right + 1, bottom + 1);
}

// True only when the area lies entirely beyond one edge of the page; any overlap counts as on the
// page.
bool CDrawView::offPage(QRect area) const {
  const QRect page = pageRectOnClient();
  return area.top() >= bottomOf(page) || bottomOf(area) < page.top() || area.left() >= rightOf(page) ||
         rightOf(area) < page.left();
}

// Both callbacks repaint the whole viewport rather than only the object's area.
void CDrawView::invalidate(const CDrawObj&) { viewport()->update(); }
void CDrawView::trackingChanged(const CDrawObj&) { viewport()->update(); }

// The points are client pixels; paintEvent draws the rectangle after restoring the painter, so it
// is not clipped to the paper.
void CDrawView::showNet(QPoint from, QPoint to) {
  netShown_ = true;
  netFrom_ = from;
  netTo_ = to;
  viewport()->update();
}

void CDrawView::hideNet() {
  netShown_ = false;
  viewport()->update();
}

// --- text editing ------------------------------------------------------------------------------

QFont CDrawView::editFont(const LogFont& f) const {
  // The font's height taken as page units, on the screen, then from tenths of a point to inches.
  const int pixels = std::abs(toDevice({0, std::abs(f.height)}).y() - toDevice({0, 0}).y());
  QFont font(QString::fromLatin1(f.faceName.c_str()));
  // The height measured above in screen pixels is scaled by 100/720 for the pixel size, e.g. 72
  // pixels gives 10; at least 1, so a zero height still yields a font.
  font.setPixelSize(std::max(1, int(std::lround(pixels * 100.0 / 720.0))));
  // A weight of 0 means the default 400; other weights are clamped to Qt's 100..900 range.
  font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
  font.setItalic(f.italic != 0);
  font.setUnderline(f.underline != 0);
  font.setStrikeOut(f.strikeOut != 0);
  return font;
}

// Opening a text box that already has a box only raises it, so there is at most one edit box per
// text object.
void CDrawView::openText(CDrawText& text) {
  auto it = editBoxes_.find(&text);
  if (it != editBoxes_.end()) {
    it->second->raise();
    return;
  }
  // The box is a child of the viewport placed in client pixels; scrollContentsBy moves it when the
  // view scrolls.
  auto* box = new QPlainTextEdit(viewport());
  box->setObjectName("textEdit");
  box->setFrameShape(QFrame::Box);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  const PageRect p = text.position();
  const QPoint a = toDevice({p.left, p.top}), b = toDevice({p.right, p.bottom});
  // The corners are sorted so any orientation works; the box reaches 2 pixels beyond the text box
  // on the left and right and 3 below it.
  box->setGeometry(fromEdges(std::min(a.x(), b.x()) - 2, std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 2,
                             std::max(a.y(), b.y()) + 3));
  const std::string& current = text.fields().text;
  // The placeholder text shows as an empty box; stored text uses CR LF line ends, which the editor
  // receives as LF.
  QString shown = current == kPlaceholderText ? QString() : QString::fromLatin1(current.c_str());
  box->setPlainText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  box->setFont(editFont(text.fields().font));
  editBoxes_[&text] = box;
  box->show();
  box->setFocus();
}

// Reverses openText: the map entry goes before setEditedText, so editBoxOf already returns null
// while the object takes the text, converted back to CR LF.
void CDrawView::closeText(CDrawText& text) {
  auto it = editBoxes_.find(&text);
  if (it == editBoxes_.end()) return;
  QPlainTextEdit* box = it->second;
  editBoxes_.erase(it);
  text.setEditedText(box->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
  box->hide();
  // The box is hidden at once and deleted when control returns to the event loop.
  box->deleteLater();
  viewport()->update();
}

QPlainTextEdit* CDrawView::editBoxOf(const CDrawText& text) const {
  auto it = editBoxes_.find(const_cast<CDrawText*>(&text));
  return it == editBoxes_.end() ? nullptr : it->second;
}

// Each closeText erases the entry it handles, so the loop ends when the map is empty and every
// typed text has reached its object.
void CDrawView::closeAllEditing() {
  while (!editBoxes_.empty()) closeText(*editBoxes_.begin()->first);
}

// --- commands ----------------------------------------------------------------------------------

void CDrawView::nextZoom() {
  // Edit boxes sit at client positions for the old scale, so they are closed before the zoom
  // changes.
  closeAllEditing();
  // Zoom cycles 0, 1, 2, 0; only zoom 0 keeps the scroll bars off.
  zoom_ = (zoom_ + 1) % 3;
  applyZoom();
}

void CDrawView::applyZoom() {
  const bool scrolls = zoom_ != 0;
  setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  updateScrollBars();
  // With scrolling on, the view jumps so the page's top-left corner is at the client's top-left.
  if (scrolls) {
    const QRect r = geometry().pageRect();
    horizontalScrollBar()->setValue(r.left());
    verticalScrollBar()->setValue(r.top());
  }
  viewport()->update();
}

void CDrawView::updateScrollBars() {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // Zoom 0 has no scrolling, so both ranges collapse to 0, which also sets the scroll offset to 0.
  if (zoom_ == 0) {
    h->setRange(0, 0);
    v->setRange(0, 0);
    return;
  }
  // Twice: showing a scroll bar narrows the client area the sizes depend on.
  for (int pass = 0; pass < 2; ++pass) {
    const QSize size = geometry().scrollSize();
    const QSize client = viewport()->size();
    // The range is content size minus client size, never negative; a page step is a whole client
    // width or height and a single step a tenth, at least 1: a 600-pixel client moves 60 per arrow
    // click.
    h->setRange(0, std::max(0, size.width() - client.width()));
    v->setRange(0, std::max(0, size.height() - client.height()));
    h->setPageStep(std::max(1, client.width()));
    v->setPageStep(std::max(1, client.height()));
    h->setSingleStep(std::max(1, client.width() / 10));
    v->setSingleStep(std::max(1, client.height() / 10));
  }
}

void CDrawView::erase() {
  viewport()->update();
  // The selection is taken before removal, so it holds no pointers to objects the page removes;
  // the objects are not closed here.
  const std::vector<CDrawObj*> doomed = std::exchange(selection_, {});
  for (CDrawObj* object : doomed) page_.remove(object);
  selectionHasChanged();
}

// Tab follows the page's object list: the object after the first selected one, wrapping round;
// with nothing selected, or that object not on the page, it starts at index 0. With 3 objects and
// index 2 selected, index 0 is next.
void CDrawView::selectNext() {
  const auto& objects = page_.objects();
  if (objects.empty()) return;
  std::size_t next = 0;
  if (!selection_.empty()) {
    auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == selection_.front(); });
    if (it != objects.end()) next = (std::size_t(it - objects.begin()) + 1) % objects.size();
  }
  // Emptied without closing: an edit box or crop mode stays as it is.
  selection_.clear();
  selection_.push_back(objects[next].get());
  selectionHasChanged();
}

// Both order commands act on the first selected object only.
void CDrawView::bringForward() {
  if (selection_.empty()) return;
  page_.moveToFront(selection_.front());
  viewport()->update();
}

void CDrawView::bringBack() {
  if (selection_.empty()) return;
  page_.moveToBack(selection_.front());
  viewport()->update();
}

void CDrawView::toggleCrop() {
  // Crop mode toggles on the first selected object only, and only when it is a picture.
  if (selection_.empty() || selection_.front()->kind() != kPicture) return;
  auto* picture = static_cast<CDrawImage*>(selection_.front());
  picture->setCropMode(picture->fields().cropMode == 0);
  viewport()->update();
}

// The same shape chosen twice returns a picture to shape 0; another shape replaces the current
// one. Every selected picture is changed.
void CDrawView::togglePictureShape(int shape) {
  for (CDrawObj* object : selection_)
    if (object->kind() == kPicture) {
      std::int32_t& current = object->fields().pictureShape;
      current = current == shape ? 0 : shape;
    }
  viewport()->update();
}

void CDrawView::setSelectionFill(std::uint32_t color) {
  // No repaint is requested here; each object is given the view.
  for (CDrawObj* object : selection_) object->setFillColor(color, this);
}

void CDrawView::setSelectionOutline(std::uint32_t color) {
  for (CDrawObj* object : selection_) object->setOutlineColor(color, this);
}

CDrawText* CDrawView::firstSelectedText() const {
  for (CDrawObj* object : selection_)
    if (object->kind() == kTextBox) return static_cast<CDrawText*>(object);
  return nullptr;
}

// Only text boxes in the selection take the font and colour; other kinds are skipped.
void CDrawView::setSelectionFont(const LogFont& font, std::uint32_t color) {
  for (CDrawObj* object : selection_) {
    if (object->kind() != kTextBox) continue;
    auto* text = static_cast<CDrawText*>(object);
    text->fields().font = font;
    text->fields().textColor = color;
    // The edit box follows at the screen's scale, whatever the box's own height (it may be 0).
    if (QPlainTextEdit* box = editBoxOf(*text)) {
      box->setFont(editFont(font));
      box->update();
    }
  }
  viewport()->update();
}

// printing_ is true only while printLayoutPage runs, so objects asking printing() draw for paper;
// DPI is at least 1. Afterwards setPrinterPage restores the page size for the stored printer and
// applyZoom resets the scroll bars and puts the page corner back at the client corner.
void CDrawView::printPage(QPainter& painter, const PrinterPage& printer) {
  // What was typed into an open edit box is part of the page.
  closeAllEditing();
  printing_ = true;
  printDpiX_ = std::max(1, printer.dpiX);
  printDpiY_ = std::max(1, printer.dpiY);
  page_.updatePageSize(true, printer.printableWidth, printer.printableHeight, printDpiX_, printDpiY_);
  printLayoutPage(painter, page_, printDpiX_, printDpiY_);
  printing_ = false;
  setPrinterPage(geometry_.printer());
  applyZoom();
}

bool CDrawView::dropPhoto(QPoint client, const std::string& photoName) {
  // Any earlier selection is cleared first, even when placing fails.
  select(nullptr, false);
  const QPoint at = toPage(client);
  std::string error;
  std::unique_ptr<CDrawImage> picture =
      CDrawImage::place(PageRect{at.x(), at.y() - 100, at.x() + 150, at.y()}, photos_, photoName, error);
  if (!picture) {
    // On failure the error text from place goes to showMessage, when wired, and nothing is added.
    if (showMessage) showMessage(QString::fromLatin1(error.c_str()));
    return false;
  }
  // The added picture becomes the only selection.
  select(page_.add(std::move(picture)), true);
  viewport()->update();
  return true;
}

// --- painting ----------------------------------------------------------------------------------

void CDrawView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  // The whole viewport is filled first; without a printer only this background shows.
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Mid));
  if (!geometry().hasPrinter()) return;
  const QRect page = pageRectOnClient();
  const int left = page.left(), top = page.top(), right = rightOf(page), bottom = bottomOf(page);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
  painter.drawRect(page);
  // A 3-pixel shadow in the Dark colour runs along the right and bottom edges, starting 3 pixels
  // in from the corners.
  painter.setPen(QPen(palette().color(QPalette::Dark), 3));
  painter.drawLine(right + 1, top + 3, right + 1, bottom + 1);
  painter.drawLine(left + 3, bottom + 1, right + 1, bottom + 1);
  // The white paper lies inside the 2-pixel frame, and the content below is clipped to it.
  const QRect inside = fromEdges(left + 1, top + 1, right - 2, bottom - 2);
  painter.fillRect(inside, Qt::white);

  painter.save();
  painter.setClipRect(inside);
  painter.translate(1, 1);  // the content's origin is one pixel into the frame
  if (!printing_) paintGrid(painter);
  // Objects draw through the view's conversions; the tracking outlines come after so they lie over
  // the objects.
  page_.drawAll(painter, *this);
  paintTracking(painter);
  painter.restore();

  // Drawn after restore, so the rubber band is neither clipped nor shifted by the one-pixel
  // translate.
  if (netShown_) {
    QPen dotted(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(netFrom_, netTo_).normalized());
  }
}

void CDrawView::paintGrid(QPainter& painter) {
  // Page coordinates are centred on the page, with top on the positive y side. Width 850 gives x
  // from -425 to 425; odd sizes give the extra unit to the positive side.
  const int w = page_.width(), h = page_.height();
  const int left = -w / 2, right = w - w / 2, bottom = -h / 2, top = h - h / 2;
  const QColor color = fromColorRef(kGridColor);
  auto line = [&](int x1, int y1, int x2, int y2) { painter.drawLine(toDevice({x1, y1}), toDevice({x2, y2})); };
  painter.setPen(QPen(color, 1, Qt::DashLine));
  line(0, bottom, 0, top);
  line(left, 0, right, 0);
  painter.setPen(QPen(color, 1, Qt::DotLine));
  // The start is a multiple of 100 inside the edge: width 850 gives -400, so dotted lines run from
  // -400 to 400 every 100, skipping the dashed axis at 0.
  for (int x = (w / -200) * 100; x < right; x += 100)
    if (x != 0) line(x, bottom, x, top);
  for (int y = (h / -200) * 100; y < top; y += 100)
    if (y != 0) line(left, y, right, y);
  painter.setPen(QPen(color, 1, Qt::SolidLine));
  painter.setBrush(Qt::NoBrush);
  // A solid frame around the whole grid area.
  painter.drawRect(QRect(toDevice({left, top}), toDevice({right, bottom})));
}

void CDrawView::paintTracking(QPainter& painter) {
  // While a drag is under way only the outline moves; the objects are redrawn at the release.
  QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (CDrawObj* object : selection_) {
    const PageRect& t = object->tracking();
    // Objects not being dragged have tracking equal to position and get no outline.
    if (t == object->position()) continue;
    const QPoint a = toDevice({t.left, t.top}), b = toDevice({t.right, t.bottom});
    // Lines are outlined as a segment, every other kind as a normalized rectangle.
    if (object->kind() == kLine)
      painter.drawLine(a, b);
    else
      painter.drawRect(QRect(a, b).normalized());
  }
}

// --- input -------------------------------------------------------------------------------------

void CDrawView::resizeEvent(QResizeEvent* event) {
  // The base class runs first, then the ranges are recomputed for the new client size.
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
}

void CDrawView::scrollContentsBy(int dx, int dy) {
  // Only the edit boxes move directly; the page follows on the next paint, since geometry() reads
  // the scroll bars again.
  for (auto& [text, box] : editBoxes_) box->move(box->pos() + QPoint(dx, dy));
  viewport()->update();
}

void CDrawView::mousePressEvent(QMouseEvent* event) {
  // Other buttons go to the base class; the context menu comes through contextMenuEvent.
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  // A click makes the view the active one before the click itself is handled.
  setActive(true);
  setFocus(Qt::MouseFocusReason);
  // The tool is looked up on each press from the current tool key.
  toolFor(currentTool()).press(*this, event->position().toPoint(), flagsOf(event->modifiers()));
}

void CDrawView::mouseMoveEvent(QMouseEvent* event) {
  // Moves while the view is inactive are ignored, so hovering it sets no cursor.
  if (!active_) return;
  toolFor(currentTool()).move(*this, event->position().toPoint(), flagsOf(event->modifiers()));
}

void CDrawView::mouseReleaseEvent(QMouseEvent* event) {
  // Release and double click likewise need the active view.
  if (event->button() != Qt::LeftButton || !active_) return;
  toolFor(currentTool()).release(*this, event->position().toPoint(), flagsOf(event->modifiers()));
}

void CDrawView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !active_) return;
  toolFor(currentTool()).doubleClick(*this, event->position().toPoint(), flagsOf(event->modifiers()));
}

void CDrawView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // Tab reaches this switch because focusNextPrevChild returns false, keeping focus in the view.
    case Qt::Key_Delete: erase(); return;
    case Qt::Key_Tab: selectNext(); return;
    default: QAbstractScrollArea::keyPressEvent(event);
  }
}

bool CDrawView::focusNextPrevChild(bool) { return false; }

void CDrawView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // Gaining focus by any route, the keyboard included, makes the view active.
  setActive(true);
}

void CDrawView::contextMenuEvent(QContextMenuEvent* event) {
  // An unselected object under the pointer becomes the only selection; a selected one keeps a
  // multiple selection, and an empty spot leaves the selection as it is. repaint draws at once
  // instead of queuing.
  CDrawObj* object = page_.objectAt(toPage(event->pos()));
  if (object && !isSelected(*object)) select(object, false);
  viewport()->repaint();
}

void CDrawView::dragEnterEvent(QDragEnterEvent* event) {
  // A drag is accepted only when the window has set a format and the data carries it; the answer
  // is kept for dragMoveEvent.
  dropAccepted_ = !dropFormat.isEmpty() && event->mimeData()->hasFormat(dropFormat);
  if (!dropAccepted_) return event->ignore();
  // A copy action leaves the dragged data with its source.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void CDrawView::dragMoveEvent(QDragMoveEvent* event) {
  if (!dropAccepted_) return event->ignore();
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void CDrawView::dragLeaveEvent(QDragLeaveEvent*) { dropAccepted_ = false; }

void CDrawView::dropEvent(QDropEvent* event) {
  // The format is checked again for a drop that arrives without the flag set; the flag is reset
  // either way.
  const bool accepted = dropAccepted_ || (!dropFormat.isEmpty() && event->mimeData()->hasFormat(dropFormat));
  dropAccepted_ = false;
  const std::string name = currentPhotoName ? currentPhotoName() : std::string();
  // The dragged block itself is not read: the current photo is the one placed.
  if (!accepted || name.empty()) return event->ignore();
  // The drop is accepted even when dropPhoto returns false; that case is reported through
  // showMessage.
  dropPhoto(event->position().toPoint(), name);
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

}  // namespace vlm::layout
