// The layout view: the page of the current printer shown at the zoom's scale, the objects drawn
// through the page conversions, the selection, the mouse tools (LayoutTools.h), the edit boxes of
// text boxes being edited, dropped photos, and the page drawn for the printer.
#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "layout/LayoutPage.h"
#include "layout/LayoutView.h"
#include "layout/LayoutViewGeometry.h"

class QPlainTextEdit;

namespace vlm::layout {

class PhotoSource;

inline constexpr std::uint32_t kGridColor = 0x800000;  // navy, as a colour reference (blue in the high byte)

class CDrawView : public QAbstractScrollArea, public LayoutView {
 public:
  explicit CDrawView(PhotoSource& photos, QWidget* parent = nullptr);
  ~CDrawView() override;

  LayoutPage& page() { return page_; }
  PhotoSource& photos() { return photos_; }
  // The printer whose page is shown; the layout page takes its printable area.
  void setPrinterPage(const PrinterPage& printer);
  // The geometry with the window's current client size and scroll position.
  const LayoutViewGeometry& geometry() const;
  QRect pageRectOnClient() const;  // the paper in client pixels, scrolled

  // LayoutView
  QPoint toDevice(QPoint page) const override;
  QPoint toPage(QPoint device) const override;
  bool printing() const override { return printing_; }
  int printerDpiX() const override;
  int printerDpiY() const override;
  bool active() const override { return active_; }
  void setActive(bool on);
  bool isSelected(const CDrawObj& object) const override;
  void deselect(CDrawObj& object) override;
  void invalidate(const CDrawObj& object) override;
  void trackingChanged(const CDrawObj& object) override;
  void openText(CDrawText& text) override;
  void closeText(CDrawText& text) override;

  // Selection.
  const std::vector<CDrawObj*>& selection() const { return selection_; }
  // add false: closes and uncrops the selected objects and empties the selection first.
  void select(CDrawObj* object, bool add);
  void selectWithin(QRect client, bool add);
  // The object's area in client pixels, enlarged for its marks when selected in the active view.
  QRect objectArea(const CDrawObj& object) const;
  // Whether an area in client pixels lies wholly off the paper (the pointer's release test).
  bool offPage(QRect area) const;
  // The edit box of a text box being edited, or null.
  QPlainTextEdit* editBoxOf(const CDrawText& text) const;
  // Ends every editing on the page, so that what was typed is in the objects.
  void closeAllEditing();

  // Commands.
  int zoom() const { return zoom_; }
  void nextZoom();
  void erase();
  void selectNext();
  void bringForward();
  void bringBack();
  void toggleCrop();
  void togglePictureShape(int shape);
  void setSelectionFill(std::uint32_t color);
  void setSelectionOutline(std::uint32_t color);
  // The first selected text box, or null.
  CDrawText* firstSelectedText() const;
  void setSelectionFont(const LogFont& font, std::uint32_t color);
  // Draws the page for a printer whose painter origin is the printable area's corner.
  void printPage(QPainter& painter, const PrinterPage& printer);
  // Places the photo as a dropped picture at the client point; false when it cannot be loaded.
  bool dropPhoto(QPoint client, const std::string& photoName);

  // Wiring by the window: the MIME type a dragged photo carries, the current photo's name (empty
  // for none), and where messages go.
  QString dropFormat;
  std::function<std::string()> currentPhotoName;
  std::function<void(const QString&)> showMessage;
  // Runs after the selection changed, so that commands re-evaluate their enabling.
  std::function<void()> selectionChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class LayoutTool;
  friend class LayoutPointerTool;
  friend class LayoutShapeTool;
  void syncGeometry() const;
  void applyZoom();
  void updateScrollBars();
  void paintGrid(QPainter& painter);
  void paintTracking(QPainter& painter);
  QFont editFont(const LogFont& font) const;
  void selectionHasChanged();

  PhotoSource& photos_;
  LayoutPage page_;
  mutable LayoutViewGeometry geometry_;
  std::vector<CDrawObj*> selection_;
  std::map<CDrawText*, QPlainTextEdit*> editBoxes_;
  int zoom_ = 0;
  bool active_ = false;
  bool printing_ = false;
  bool dropAccepted_ = false;
  int printDpiX_ = 600, printDpiY_ = 600;
  // The pointer's rubber band while a net selection is dragged: from, to in client pixels.
  bool netShown_ = false;
  QPoint netFrom_, netTo_;

 public:
  // The tools' view of the net selection's focus rectangle.
  void showNet(QPoint from, QPoint to);
  void hideNet();
  bool captured = false;
};

}  // namespace vlm::layout
