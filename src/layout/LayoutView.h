// What the drawing objects need from the window that shows them: conversions between page units
// and the pixels being drawn (the screen's, or the printer's while printing), the printing state
// and the selection. The layout window implements it; tests use a plain scale.
#pragma once

#include <QPoint>

namespace vlm::layout {

class CDrawObj;
class CDrawText;

class LayoutView {
 public:
  virtual ~LayoutView() = default;
  // Page units (y up) to device pixels (y down) and back.
  virtual QPoint toDevice(QPoint page) const = 0;
  virtual QPoint toPage(QPoint device) const = 0;
  virtual bool printing() const { return false; }
  virtual int printerDpiX() const { return 600; }
  virtual int printerDpiY() const { return 600; }
  virtual bool active() const { return true; }
  virtual bool isSelected(const CDrawObj&) const { return false; }
  virtual void deselect(CDrawObj&) {}
  // The object's area needs painting again.
  virtual void invalidate(const CDrawObj&) {}
  // The object's tracking rectangle changed while a drag is under way: show its outline there.
  virtual void trackingChanged(const CDrawObj&) {}
  // A text box opened for editing, or its editing ended: the window keeps the edit boxes.
  virtual void openText(CDrawText&) {}
  virtual void closeText(CDrawText&) {}
};

}  // namespace vlm::layout
