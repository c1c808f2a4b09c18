// One layout page: its objects in drawing order (the first is backmost), its size in page units,
// and the layout stream that saves and opens it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QPoint>

#include "layout/DrawObj.h"

class QPainter;

namespace vlm::layout {

class LayoutView;
class PhotoSource;

inline constexpr const char* kPictureMissing =
    "Image in layout(%s) not found in current database.\nImage is not included in layout.";
inline constexpr const char* kPictureSizeChanged =
    "%s image size in saved layout does not match image in current database.\nImage layout may no longer be the same.";

class LayoutPage {
 public:
  using MessageSink = std::function<void(const std::string&)>;

  explicit LayoutPage(LayoutView* view = nullptr) : view_(view) {}

  const std::vector<std::unique_ptr<CDrawObj>>& objects() const { return objects_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The printable area of the default printer in page units (rounded), or 850 x 1100 without one.
  void updatePageSize(bool hasPrinter, int horizontalPixels, int verticalPixels, int dpiX, int dpiY);

  CDrawObj* add(std::unique_ptr<CDrawObj> object);
  // Ends the object's editing, drops it from the selection and deletes it.
  void remove(CDrawObj* object);
  void deleteAll();
  // Moves the object to the end of the drawing order (drawn last, on top) or to its start.
  void moveToFront(CDrawObj* object);
  void moveToBack(CDrawObj* object);
  // The topmost object meeting the one-unit square at the point; null for none.
  CDrawObj* objectAt(QPoint point) const;
  void drawAll(QPainter& painter, LayoutView& view);

  std::vector<std::uint8_t> writeStream() const;
  // Replaces the objects by those of the stream. A picture whose photo is missing or cannot be
  // loaded is left out, a picture of another size is shown whole, each with a message. A stream
  // that cannot be read leaves the page as it was and returns false.
  bool readStream(std::span<const std::uint8_t> stream, PhotoSource& photos, const MessageSink& message);

 private:
  LayoutView* view_;
  std::vector<std::unique_ptr<CDrawObj>> objects_;
  int width_ = 850;
  int height_ = 1100;
};

// "%s" of a message replaced by the text.
std::string formatMessage(const char* format, const std::string& text);

}  // namespace vlm::layout
