// The drawing objects of a print layout. Each keeps its stored fields as a DrawRecord (what the
// layout stream holds); the classes add geometry, drawing and, for pictures, the cut picture.
//
// Geometry is in page units (1/100 inch, y up, origin at the page centre). Drawing goes to a
// QPainter in device pixels through the view's conversions: on the screen the device is the
// window, while printing it is the printer, and sizes that the screen keeps in page units
// (pen width, font height) follow the printer's resolution instead.
#pragma once

#include <QPoint>
#include <Qt>
#include <memory>
#include <string>

#include "image/CIDImage.h"
#include "layout/stream/LayoutRecord.h"

class QPainter;

namespace vlm::layout {

class LayoutPage;
class LayoutView;
class PhotoSource;

class CDrawObj {
 public:
  explicit CDrawObj(const PageRect& position);
  explicit CDrawObj(DrawRecord fields) : d_(std::move(fields)) {}
  virtual ~CDrawObj() = default;
  CDrawObj(const CDrawObj&) = delete;
  CDrawObj& operator=(const CDrawObj&) = delete;

  const DrawRecord& fields() const { return d_; }
  DrawRecord& fields() { return d_; }
  int kind() const { return d_.kind; }
  const PageRect& position() const { return d_.position; }
  const PageRect& tracking() const { return d_.tracking; }
  LayoutPage* page() const { return page_; }
  void setPage(LayoutPage* page) { page_ = page; }

  virtual int handleCount() const { return 8; }
  virtual QPoint handlePoint(int n) const;
  virtual Qt::CursorShape handleCursor(int n) const;
  void setOutlineColor(std::uint32_t color, LayoutView* view);
  void setFillColor(std::uint32_t color, LayoutView* view);
  virtual void draw(QPainter&, LayoutView&) {}
  // State 1 or 2 draws inverted squares on the handles; other states nothing.
  virtual void drawSelectionMarks(QPainter& painter, LayoutView& view, int state);
  void moveTo(PageRect r, LayoutView* view, bool final);
  // Handle number under the point (page units), 0 for none.
  int hitHandle(QPoint point, const LayoutView& view) const;
  virtual bool intersects(PageRect r) const;
  virtual void moveHandleTo(int n, QPoint point, LayoutView* view, bool final);
  virtual void open(LayoutView&) {}
  virtual void close(LayoutView&) {}
  // A copy of the stored fields, appended to the page.
  virtual CDrawObj* clone(LayoutPage& page) const;

 protected:
  DrawRecord d_;
  LayoutPage* page_ = nullptr;
};

class CDrawRect : public CDrawObj {
 public:
  explicit CDrawRect(const PageRect& position);
  explicit CDrawRect(DrawRecord fields) : CDrawObj(std::move(fields)) {}
  int handleCount() const override;
  QPoint handlePoint(int n) const override;
  Qt::CursorShape handleCursor(int n) const override;
  void draw(QPainter& painter, LayoutView& view) override;
  bool intersects(PageRect r) const override;
  void moveHandleTo(int n, QPoint point, LayoutView* view, bool final) override;
  CDrawObj* clone(LayoutPage& page) const override;

 protected:
  // The point that handle n stands on (1..8; 9 the corner handle).
  int handlePointNumber(int n) const;
  QPoint cornerHandlePoint() const;
  void moveCornerHandle(QPoint point, LayoutView* view);
};

class CDrawText : public CDrawRect {
 public:
  explicit CDrawText(const PageRect& position);
  explicit CDrawText(DrawRecord fields) : CDrawRect(std::move(fields)) {}
  void draw(QPainter& painter, LayoutView& view) override;
  void drawSelectionMarks(QPainter& painter, LayoutView& view, int state) override;
  void open(LayoutView& view) override;
  void close(LayoutView& view) override;
  CDrawObj* clone(LayoutPage& page) const override;
  // The edit box closed: its text becomes the object's, narrowed to single bytes.
  void setEditedText(const QString& text);
};

class CDrawImage : public CDrawRect {
 public:
  // A new picture (a dropped photo): kind 5, shape 0, crop mode off, loaded with reset. Null
  // with the image layer's text in error when the picture cannot be loaded.
  static std::unique_ptr<CDrawImage> place(const PageRect& position, PhotoSource& photos, const std::string& photoName,
                                           std::string& error);
  CDrawImage(DrawRecord fields, PhotoSource& photos) : CDrawRect(std::move(fields)), photos_(&photos) {}

  void draw(QPainter& painter, LayoutView& view) override;
  void moveHandleTo(int n, QPoint point, LayoutView* view, bool final) override;
  CDrawObj* clone(LayoutPage& page) const override;

  // Loads the best picture and cuts it to the crop; reset first fits crop and height to the whole
  // picture. Returns an image error code (the object is unchanged on failure).
  int loadPicture(bool reset);
  // Loads a picture object read from a stream: the stored crop is kept only when the picture
  // still has the stored size and the crop lies inside it. sizeChanged tells whether it did not.
  int loadStoredPicture(bool& sizeChanged);
  const CIDImage& picture() const { return picture_; }
  void setCropMode(bool on) { d_.cropMode = on ? 1 : 0; }

 private:
  int cut(CIDImage& picture);

  PhotoSource* photos_;
  CIDImage picture_;  // upright, cut to the crop
};

// Builds the object of a record's class (pictures without their picture yet).
std::unique_ptr<CDrawObj> makeDrawObject(const DrawRecord& fields, PhotoSource& photos);

}  // namespace vlm::layout
