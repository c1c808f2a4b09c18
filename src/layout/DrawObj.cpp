// Geometry, handles and moves of the drawing objects. Drawing is in DrawPainting.cpp.
#include "layout/DrawObj.h"

#include <QPainterPath>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "image/ImageError.h"
#include "layout/Geometry.h"
#include "layout/LayoutPage.h"
#include "layout/LayoutView.h"
#include "layout/PhotoSource.h"
#include "layout/stream/LayoutStream.h"

namespace vlm::layout {

namespace {

QRectF rectF(const PageRect& r) { return QRectF(r.left, r.top, double(widthOf(r)), double(heightOf(r))); }

// The corner radii are half the stored corner width and height. The test passes when r meets the
// filled shape, or when r's centre lies inside it.
bool meetsRoundRect(const PageRect& p, const PageRect& r, std::int32_t cw, std::int32_t ch) {
  QPainterPath path;
  path.addRoundedRect(rectF(p), cw / 2.0, ch / 2.0);
  return path.intersects(rectF(r)) || path.contains(rectF(r).center());
}

bool meetsEllipse(const PageRect& p, const PageRect& r) {
  QPainterPath path;
  path.addEllipse(rectF(p));
  return path.intersects(rectF(r)) || path.contains(rectF(r).center());
}

}  // namespace

// --- CDrawObj ----------------------------------------------------------------------------------

CDrawObj::CDrawObj(const PageRect& position) {
  d_.drawClass = DrawClass::Obj;
  // A new object starts with its preview rectangle equal to its stored one.
  d_.position = d_.tracking = position;
}

// The handles are placed on the normalised box, so handle 1 keeps its place whichever way the box
// was dragged.
QPoint CDrawObj::handlePoint(int n) const { return eightHandlePoint(normalised(d_.position), n); }

Qt::CursorShape CDrawObj::handleCursor(int n) const {
  // Handles 2 and 6 sit on edges that move up and down, and 4 and 8 on edges that move sideways. 3
  // and 7 share one diagonal, while 1, 5 and any other number get the other.
  switch (n) {
    case 2:
    case 6: return Qt::SizeVerCursor;
    case 3:
    case 7: return Qt::SizeFDiagCursor;
    case 4:
    case 8: return Qt::SizeHorCursor;
    default: return Qt::SizeBDiagCursor;
  }
}

void CDrawObj::setOutlineColor(std::uint32_t color, LayoutView* view) {
  d_.penColor = color;
  // With no view, only the colour changes.
  if (view) view->invalidate(*this);
}

void CDrawObj::setFillColor(std::uint32_t color, LayoutView* view) {
  d_.brushColor = color;
  if (view) view->invalidate(*this);
}

void CDrawObj::moveTo(PageRect r, LayoutView* view, bool final) {
  // Whatever the pointer did, the object stays where a saved layout can be read back.
  for (std::int32_t* v : {&r.left, &r.top, &r.right, &r.bottom}) *v = std::clamp(*v, -kCoordinateLimit, kCoordinateLimit);
  // A preview to the same rectangle is skipped; a final move always goes through.
  if (r == d_.tracking && !final) return;
  // The old area is invalidated before the change and the new area after it, so both repaint. A
  // line keeps its end order because its direction matters.
  if (final) {
    if (view) view->invalidate(*this);
    if (d_.kind != kLine) r = normalised(r);
    d_.position = d_.tracking = r;
    if (view) view->invalidate(*this);
  } else {
    // A preview changes only tracking; the stored position stays until the final move.
    d_.tracking = r;
    if (view) view->trackingChanged(*this);
  }
}

int CDrawObj::hitHandle(QPoint point, const LayoutView& view) const {
  for (int n = 1; n <= handleCount(); ++n) {
    QPoint device = view.toDevice(handlePoint(n));
    // The square is 8 device pixels wide, converted back to page units. Page y rises where device
    // y falls, so a has the larger y, which the test below reflects. Lower handle numbers win
    // ties.
    QPoint a = view.toPage(device - QPoint(4, 4));  // upper left of the square
    QPoint b = view.toPage(device + QPoint(4, 4));  // lower right
    if (a.x() <= point.x() && point.x() < b.x() && b.y() < point.y() && point.y() <= a.y()) return n;
  }
  return 0;
}

bool CDrawObj::intersects(PageRect r) const { return overlaps(normalised(r), normalised(d_.position)); }

void CDrawObj::moveHandleTo(int n, QPoint point, LayoutView* view, bool final) {
  // The handles move the stored rectangle's sides: 1 left and top, then clockwise to 8, the left
  // side. Numbers outside 1..8 do nothing.
  PageRect r = d_.position;
  const int x = point.x(), y = point.y();
  switch (n) {
    case 1: r.left = x, r.top = y; break;
    case 2: r.top = y; break;
    case 3: r.right = x, r.top = y; break;
    case 4: r.right = x; break;
    case 5: r.right = x, r.bottom = y; break;
    case 6: r.bottom = y; break;
    case 7: r.left = x, r.bottom = y; break;
    case 8: r.left = x; break;
    default: return;
  }
  moveTo(r, view, final);
}

CDrawObj* CDrawObj::clone(LayoutPage& page) const { return page.add(std::make_unique<CDrawObj>(d_)); }

// --- CDrawRect ---------------------------------------------------------------------------------

CDrawRect::CDrawRect(const PageRect& position) : CDrawObj(position) { d_.drawClass = DrawClass::Rect; }

// A line has its 2 ends, and a round rectangle 8 plus the corner handle. A picture has 4, plus the
// corner handle when crop mode is off and its shape is 1.
int CDrawRect::handleCount() const {
  switch (d_.kind) {
    case kLine: return 2;
    case kRoundRect: return 9;
    case kPicture: return d_.cropMode == 0 && d_.pictureShape == 1 ? 5 : 4;
    default: return 8;
  }
}

int CDrawRect::handlePointNumber(int n) const {
  // A line's handle 2 stands on point 5, the right-bottom end. A picture's four handles sit on the
  // corners 1, 3, 5, 7, or on the sides 2, 4, 6, 8 in crop mode. For example, n = 3 without crop
  // maps to 5.
  if (d_.kind == kLine) return n == 1 ? 1 : 5;
  if (d_.kind == kPicture && n <= 4) return d_.cropMode ? 2 * n : 2 * n - 1;
  return n;
}

QPoint CDrawRect::cornerHandlePoint() const {
  PageRect p = normalised(d_.position);
  // The corner handle sits half the corner size in from the right and bottom edges.
  return {p.right - d_.cornerWidth / 2, p.bottom - d_.cornerHeight / 2};
}

QPoint CDrawRect::handlePoint(int n) const {
  // Line handles sit on the raw ends, not on the normalised box.
  if (d_.kind == kLine) return n == 1 ? QPoint(d_.position.left, d_.position.top)
                                      : QPoint(d_.position.right, d_.position.bottom);
  if ((d_.kind == kRoundRect && n == 9) || (d_.kind == kPicture && n == 5)) return cornerHandlePoint();
  return eightHandlePoint(normalised(d_.position), handlePointNumber(n));
}

Qt::CursorShape CDrawRect::handleCursor(int n) const {
  if ((d_.kind == kRoundRect && n == 9) || (d_.kind == kPicture && n == 5)) return Qt::SizeAllCursor;
  return CDrawObj::handleCursor(handlePointNumber(n));
}

bool CDrawRect::intersects(PageRect r) const {
  r = normalised(r);
  const PageRect p = normalised(d_.position);
  if (d_.kind == kLine) return lineMeets(d_.position, r);
  // The box test with r inflated by 2 units rules out far misses before any path is built. A
  // picture of shape 0 is a box, 1 a round rectangle, 2 an ellipse, and any other shape is never
  // hit.
  if (!overlaps(inflated(r, 2), p)) return false;
  switch (d_.kind) {
    case kRoundRect: return meetsRoundRect(p, r, d_.cornerWidth, d_.cornerHeight);
    case kOval: return meetsEllipse(p, r);
    case kPicture:
      if (d_.pictureShape == 0) return true;
      if (d_.pictureShape == 1) return meetsRoundRect(p, r, d_.cornerWidth, d_.cornerHeight);
      if (d_.pictureShape == 2) return meetsEllipse(p, r);
      return false;
    default: return true;
  }
}

void CDrawRect::moveCornerHandle(QPoint point, LayoutView* view) {
  const PageRect p = normalised(d_.position);
  const std::int64_t cx = p.left + widthOf(p) / 2, cy = p.top + heightOf(p) / 2;
  // Clamped into [centre, edge - 1]; a rectangle without extent gets no corner at all.
  std::int64_t x = std::max<std::int64_t>(std::min<std::int64_t>(point.x(), p.right - 1), cx);
  std::int64_t y = std::max<std::int64_t>(std::min<std::int64_t>(point.y(), p.bottom - 1), cy);
  d_.cornerWidth = std::int32_t((p.right - x) * 2);
  d_.cornerHeight = std::int32_t((p.bottom - y) * 2);
  if (view) view->invalidate(*this);
}

void CDrawRect::moveHandleTo(int n, QPoint point, LayoutView* view, bool final) {
  if (d_.kind == kRoundRect && n == 9) return moveCornerHandle(point, view);
  // A line's handle 2 moves the end that moveHandleTo's case 5 sets.
  if (d_.kind == kLine && n == 2) n = 5;
  CDrawObj::moveHandleTo(n, point, view, final);
}

CDrawObj* CDrawRect::clone(LayoutPage& page) const { return page.add(std::make_unique<CDrawRect>(d_)); }

// --- CDrawText ---------------------------------------------------------------------------------

CDrawText::CDrawText(const PageRect& position) : CDrawRect(position) {
  d_.drawClass = DrawClass::Text;
  d_.kind = kTextBox;
  d_.text = kPlaceholderText;
  d_.font = defaultTextFont();
}

void CDrawText::open(LayoutView& view) { view.openText(*this); }
void CDrawText::close(LayoutView& view) { view.closeText(*this); }

CDrawObj* CDrawText::clone(LayoutPage& page) const { return page.add(std::make_unique<CDrawText>(d_)); }

// --- CDrawImage --------------------------------------------------------------------------------

std::unique_ptr<CDrawImage> CDrawImage::place(const PageRect& position, PhotoSource& photos,
                                              const std::string& photoName, std::string& error) {
  DrawRecord d;
  d.drawClass = DrawClass::Image;
  d.kind = kPicture;
  d.position = d.tracking = position;
  d.photoName = photoName;
  auto image = std::make_unique<CDrawImage>(std::move(d), photos);
  // The new picture is loaded with reset. On failure, error gets the image layer's text and
  // nothing is placed.
  if (int code = image->loadPicture(true)) {
    error = CIDImage::errorText(code);
    return nullptr;
  }
  return image;
}

int CDrawImage::cut(CIDImage& picture) {
  const PageRect& c = d_.crop;
  const int h = picture.height();
  // The crop counts y from the picture's bottom edge; the picture's rows run from the top.
  if (int code = picture.crop(c.left, h - c.bottom, c.right, h - c.top)) return code;
  d_.croppedWidth = picture.width();
  d_.croppedHeight = picture.height();
  d_.position = normalised(d_.position);
  // The cropped size is recorded and the position normalised before the cut picture is moved into
  // picture_.
  return picture_.moveFrom(picture);
}

int CDrawImage::loadPicture(bool reset) {
  CIDImage picture;
  if (int code = photos_->loadBestPicture(d_.photoName, picture)) return code;
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0) return imgerr::kBadParam;
  if (reset) {
    d_.croppedWidth = w;
    d_.croppedHeight = h;
    d_.crop = d_.full = {0, 0, w, h};
    PageRect p = normalised(d_.position);
    // Kept within the page limit, so that what is placed can always be saved and read back.
    const double bottom = double(p.top) + std::round(double(widthOf(p)) * h / w);
    p.bottom = std::int32_t(std::clamp(bottom, double(-kCoordinateLimit), double(kCoordinateLimit)));
    d_.position = d_.tracking = p;
  }
  return cut(picture);
}

int CDrawImage::loadStoredPicture(bool& sizeChanged) {
  CIDImage picture;
  if (int code = photos_->loadBestPicture(d_.photoName, picture)) return code;
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0) return imgerr::kBadParam;
  const PageRect& c = d_.crop;
  // The stored crop must be non-empty and lie inside a picture that still has the stored full
  // size. Otherwise the picture is loaded as if newly placed.
  sizeChanged = widthOf(d_.full) != w || heightOf(d_.full) != h || c.left < 0 || c.left >= c.right ||
                c.right > w || c.top < 0 || c.top >= c.bottom || c.bottom > h;
  if (!sizeChanged) return cut(picture);
  return loadPicture(true);
}

void CDrawImage::moveHandleTo(int n, QPoint point, LayoutView* view, bool final) {
  if (d_.cropMode == 0 && d_.pictureShape == 1 && n == 5) return moveCornerHandle(point, view);
  if (n < 1 || n > 4) return;
  const int x = point.x(), y = point.y();
  if (d_.cropMode == 0) {
    PageRect r = d_.tracking;
    // Without crop mode, a corner drag sets one side, and the opposite edge follows the width
    // times the cropped picture's aspect. With an 800 × 600 crop, a = 0.75, so handle 3 dragged
    // 400 units right of left puts bottom at top + 300. Each step builds on the last preview.
    const double a = d_.croppedWidth > 0 ? double(d_.croppedHeight) / d_.croppedWidth : 1.0;
    auto rounded = [&](std::int64_t span) {
      return std::int32_t(std::clamp(std::round(double(span) * a), -double(kCoordinateLimit), double(kCoordinateLimit)));
    };
    switch (n) {
      case 1: r.left = x, r.top = r.bottom - rounded(std::int64_t{r.right} - x); break;
      case 2: r.right = x, r.top = r.bottom - rounded(std::int64_t{x} - r.left); break;
      case 3: r.right = x, r.bottom = r.top + rounded(std::int64_t{x} - r.left); break;
      case 4: r.left = x, r.bottom = r.top + rounded(std::int64_t{r.right} - x); break;
    }
    moveTo(r, view, final);
    // Only the final move recuts the picture to the new box; its result is not checked.
    if (final) loadPicture(false);
    return;
  }
  PageRect r = normalised(d_.tracking);
  const PageRect p = normalised(d_.position);
  const std::int64_t gap = 20;
  switch (n) {
    // In crop mode, a side moves only inside the stored box and stays at least 20 units from the
    // opposite side. Points outside that range leave the side where it was.
    case 1: if (p.top < y && y < p.bottom - gap) r.top = y; break;
    case 2: if (p.left + gap < x && x < p.right) r.right = x; break;
    case 3: if (p.top + gap < y && y < p.bottom) r.bottom = y; break;
    case 4: if (p.left < x && x < p.right - gap) r.left = x; break;
  }
  if (!final) return moveTo(r, view, false);
  if (view) view->invalidate(*this);
  // The crop is recomputed from the old box and the new one against the full picture size, before
  // the new box is stored.
  d_.crop = updatedCrop(d_.crop, p, r, d_.full.right, d_.full.bottom);
  d_.position = d_.tracking = r;
  loadPicture(false);
  if (view) view->invalidate(*this);
}

CDrawObj* CDrawImage::clone(LayoutPage& page) const {
  auto copy = std::make_unique<CDrawImage>(d_, *photos_);
  // The copy loads its own picture, and a failed load is not reported.
  copy->loadPicture(false);
  return page.add(std::move(copy));
}

std::unique_ptr<CDrawObj> makeDrawObject(const DrawRecord& fields, PhotoSource& photos) {
  switch (fields.drawClass) {
    case DrawClass::Obj: return std::make_unique<CDrawObj>(fields);
    case DrawClass::Rect: return std::make_unique<CDrawRect>(fields);
    case DrawClass::Text: return std::make_unique<CDrawText>(fields);
    case DrawClass::Image: return std::make_unique<CDrawImage>(fields, photos);
  }
  // A class outside the four known ones gives null.
  return nullptr;
}

}  // namespace vlm::layout
