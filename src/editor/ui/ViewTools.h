// The view's current tool: what a panel puts into the view to take the mouse input over the
// image (the crop rectangle, and later the mask and brush tools). Points reach a tool in image
// pixels; the tool paints itself over the view with the view's mapping.
#pragma once

#include <QPoint>
#include <QRect>
#include <functional>
#include <vector>

class QPainter;

namespace vlm::editor {

// Maps image pixels to viewport positions and back for the tool's painting and input.
struct ViewMapping {
  QPoint origin;       // the image's top-left corner in the viewport
  double zoom = 100;   // percent
  QPoint toView(QPoint image) const;
  QPoint toImage(QPoint view) const;
};

class ViewTool {
 public:
  virtual ~ViewTool() = default;
  // The keys held at the event being passed on (the view sets them before every call).
  Qt::KeyboardModifiers modifiers;
  virtual void press(QPoint image, Qt::KeyboardModifiers modifiers) = 0;
  virtual void move(QPoint image, bool buttonDown) = 0;
  virtual void release(QPoint image) = 0;
  virtual void doubleClick(QPoint) {}
  virtual void rightPress(QPoint) {}
  virtual void paint(QPainter& painter, const ViewMapping& mapping) const = 0;
};

// A rectangle over the image with eight handles: dragging inside moves it, a handle resizes it.
// A move or resize that would take it outside the image is refused.
class TrackingRect : public ViewTool {
 public:
  using Changed = std::function<void(const QRect&)>;
  TrackingRect(QRect rect, QSize imageSize, Changed changed = {});

  const QRect& rect() const { return rect_; }
  void setRect(QRect rect);
  // The handle under an image point (0 none, 1..8 clockwise from top-left, 9 inside), with a
  // grab distance in image pixels.
  int hit(QPoint image, int grab) const;
  void setGrab(int grab) { grab_ = grab; }
  // Drawn as the ellipse inside the rectangle (the mask panel's tracking ellipse).
  void setEllipse(bool on) { figure_ = on ? kOval : kPlain; }
  // The selection figure drawn: oval, round rectangle (32-pixel corners on the screen) or plain.
  enum Figure { kOval = 0, kRoundRect = 1, kPlain = 2 };
  void setFigure(int figure) { figure_ = figure; }

  void press(QPoint image, Qt::KeyboardModifiers modifiers) override;
  void move(QPoint image, bool buttonDown) override;
  void release(QPoint image) override;
  void paint(QPainter& painter, const ViewMapping& mapping) const override;

 private:
  QRect rect_;
  QSize image_;
  Changed changed_;
  int grab_ = 4;
  int figure_ = kPlain;
  int dragging_ = 0;
  QPoint start_;
  QRect startRect_;
};

// A rubber band from the pressed pixel to the pointer; the release ends it with the rectangle
// (inclusive pixels). A release outside the image keeps the last corner reached inside it.
class RubberBand : public ViewTool {
 public:
  using Done = std::function<void(const QRect&)>;
  using Changed = std::function<void(const QRect&)>;
  RubberBand(QSize imageSize, bool ellipse, Done done, Changed changed = {});

  void press(QPoint image, Qt::KeyboardModifiers modifiers) override;
  void move(QPoint image, bool buttonDown) override;
  void release(QPoint image) override;
  void paint(QPainter& painter, const ViewMapping& mapping) const override;

 private:
  QSize image_;
  bool ellipse_;
  Done done_;
  Changed changed_;
  bool active_ = false;
  QPoint start_, end_;
};

// Collects a freehand polygon while the left button is held: the pressed pixel, then every new
// pixel reached, only inside the allowed area. At most kMaxFreehandPoints are kept: the first
// point beyond them is reported once and ends the collecting for that stroke.
class FreehandTool : public ViewTool {
 public:
  using Points = std::function<void(const std::vector<QPoint>& points, bool first)>;
  FreehandTool(QRect allowed, Points points, std::function<void()> tooMany);

  const std::vector<QPoint>& points() const { return points_; }
  void press(QPoint image, Qt::KeyboardModifiers modifiers) override;
  void move(QPoint image, bool buttonDown) override;
  void release(QPoint image) override;
  void doubleClick(QPoint image) override;
  void paint(QPainter& painter, const ViewMapping& mapping) const override;

 private:
  bool add(QPoint image);
  QRect allowed_;
  Points pointsChanged_;
  std::function<void()> tooMany_;
  std::vector<QPoint> points_;
  bool collecting_ = false;
  bool full_ = false;
};

}  // namespace vlm::editor
