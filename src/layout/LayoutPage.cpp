/*
 * Holds a page's objects as owned pointers, in drawing order, and keeps the view informed as
 * objects leave. Hit testing walks from the topmost object down. Drawing adds selection marks only
 * on an active screen view. Streams are written from each object's fields in order. When reading,
 * every object is built first and replaces the current set only at the end, so a failure midway
 * leaves the page intact.
 */
#include "layout/LayoutPage.h"

#include <algorithm>

#include "layout/LayoutView.h"
#include "layout/PhotoSource.h"
#include "layout/stream/LayoutStream.h"

namespace vlm::layout {

// Only the first "%s" is replaced; a format without one is returned unchanged.
std::string formatMessage(const char* format, const std::string& text) {
  std::string out = format;
  std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, text);
  return out;
}

void LayoutPage::updatePageSize(bool hasPrinter, int horizontalPixels, int verticalPixels, int dpiX, int dpiY) {
  if (!hasPrinter || dpiX <= 0 || dpiY <= 0 || horizontalPixels <= 0 || verticalPixels <= 0) {
    width_ = 850;
    height_ = 1100;
    return;
  }
  // Printer pixels become page units at 100 per inch, rounded half up. For example, 5100 pixels at
  // 600 dpi give (510000 + 300) / 600 = 850.
  width_ = int((std::int64_t{horizontalPixels} * 100 + dpiX / 2) / dpiX);
  height_ = int((std::int64_t{verticalPixels} * 100 + dpiY / 2) / dpiY);
}

CDrawObj* LayoutPage::add(std::unique_ptr<CDrawObj> object) {
  object->setPage(this);
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

// A pointer not on the page is ignored. The view is told before the erase because the erase
// destroys the object.
void LayoutPage::remove(CDrawObj* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
  if (it == objects_.end()) return;
  if (view_) {
    object->close(*view_);
    view_->deselect(*object);
    view_->invalidate(*object);
  }
  objects_.erase(it);
}

// Each object goes through remove, so the view is updated for each one.
void LayoutPage::deleteAll() {
  while (!objects_.empty()) remove(objects_.back().get());
}

void LayoutPage::moveToFront(CDrawObj* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
  // The rotation puts the object last, on top, and keeps the others in their order.
  if (it != objects_.end()) std::rotate(it, it + 1, objects_.end());
}

void LayoutPage::moveToBack(CDrawObj* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
  // The rotation puts the object first, backmost, and keeps the others in their order.
  if (it != objects_.end()) std::rotate(objects_.begin(), it, it + 1);
}

CDrawObj* LayoutPage::objectAt(QPoint point) const {
  // The test runs from the last object drawn to the first, so the topmost match wins.
  const PageRect square{point.x(), point.y(), point.x() + 1, point.y() + 1};
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
    if ((*it)->intersects(square)) return it->get();
  return nullptr;
}

void LayoutPage::drawAll(QPainter& painter, LayoutView& view) {
  for (const auto& object : objects_) {
    object->draw(painter, view);
    // Marks are drawn right after their own object, so objects drawn later can cover them.
    if (view.active() && !view.printing() && view.isSelected(*object)) object->drawSelectionMarks(painter, view, 1);
  }
}

std::vector<std::uint8_t> LayoutPage::writeStream() const {
  std::vector<DrawRecord> records;
  records.reserve(objects_.size());
  // Records keep the drawing order, so reading the stream back restores the stacking.
  for (const auto& object : objects_) records.push_back(object->fields());
  return writeLayoutStream(records);
}

bool LayoutPage::readStream(std::span<const std::uint8_t> stream, PhotoSource& photos, const MessageSink& message) {
  std::string error;
  auto records = readLayoutStream(stream, error);
  // An unreadable stream returns before any object is built or removed.
  if (!records) return false;
  // Built aside and swapped in only once the whole stream has been read.
  std::vector<std::unique_ptr<CDrawObj>> built;
  for (const DrawRecord& record : *records) {
    std::unique_ptr<CDrawObj> object = makeDrawObject(record, photos);
    if (record.drawClass == DrawClass::Image) {
      // The cast assumes makeDrawObject gives a CDrawImage for an Image record.
      auto* image = static_cast<CDrawImage*>(object.get());
      if (!photos.hasPhoto(record.photoName)) {
        if (message) message(formatMessage(kPictureMissing, record.photoName));
        continue;
      }
      bool sizeChanged = false;
      // A nonzero code means the picture failed to load; the object is dropped with the code's
      // text.
      if (int code = image->loadStoredPicture(sizeChanged)) {
        if (message) message(CIDImage::errorText(code));
        continue;
      }
      if (sizeChanged && message) message(formatMessage(kPictureSizeChanged, record.photoName));
    }
    built.push_back(std::move(object));
  }
  // The old objects are removed only now, through remove, so the view is cleared of them before
  // the new set goes in.
  deleteAll();
  for (auto& object : built) add(std::move(object));
  return true;
}

}  // namespace vlm::layout
