// The editor's view of the document image: a scrolling area that keeps only the visible part of
// the image at screen size (the base copy) and the current panel's preview of it (the working
// copy), shows them side by side in compare mode, and hatches what lies outside the edit mask.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

#include "MaskOverlay.h"
#include "ViewTools.h"
#include "editor/ops/Records.h"

namespace vlm {
class CIDImage;
}

namespace vlm::editor {

class VE_ImageViewer : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit VE_ImageViewer(QWidget* parent = nullptr);

  // Shows the image (kept by reference; nullptr for none) at the zoom and refreshes.
  void showImage(const CIDImage* image, double zoom);
  void setZoom(double zoom);
  double zoom() const { return zoom_; }
  const CIDImage* shownImage() const { return image_; }
  // Recomputes the base copy from the document image and repaints.
  void refresh();

  // trunc(size * zoom / 100) in each direction; empty without an image.
  QSize scrollSize() const;
  // The part of the image the view shows, in image pixels.
  QRect visibleSourceRect() const;
  // Where the image's top-left corner stands in the viewport (centring and scrolling).
  QPoint imageOrigin() const;
  // Scrolls so that the source rectangle's top-left corner is at the view's top-left corner.
  void scrollToSource(QPoint topLeft);

  const QImage& baseCopy() const { return base_; }
  // Another picture of the document's size cut and resampled as the base copy is.
  QImage screenCopyOf(const CIDImage& image) const;
  const QImage& workingCopy() const { return working_; }
  void setWorkingCopy(QImage image);
  // While a panel is open the right-hand image is the working copy.
  void setPanelOpen(bool open);
  bool panelOpen() const { return panelOpen_; }

  bool compareMode() const { return compare_; }
  void setCompareMode(bool on);
  double divider() const { return divider_; }
  void setDivider(double percent);
  // The divider's x in the viewport for the current width.
  int dividerX() const;

  bool showMask() const { return showMask_; }
  void setShowMask(bool on);
  const std::vector<edit::MaskShape>& maskShapes() const { return mask_; }
  void setMaskShapes(std::vector<edit::MaskShape> shapes);
  void clearMaskShapes() { setMaskShapes({}); }

  // What the mask panel and the masked panels remember between runs.
  struct MaskMemory {
    bool feathered = true;
    int featherWidth = 10;
    int tool = 0;  // 0 rectangle, 1 ellipse, 2 freehand
    int mode = 0;  // 0 add, 1 subtract, 2 exclusive or
  };
  MaskMemory& maskMemory() { return maskMemory_; }

  // The current tool takes the mouse input over the image and paints itself over the view.
  void setTool(std::unique_ptr<ViewTool> tool);
  std::unique_ptr<ViewTool> takeTool();
  ViewTool* tool() const { return tool_.get(); }
  ViewMapping mapping() const { return {imageOrigin(), zoom_}; }

  // Called when a refresh finds the visible part or the zoomed size changed while a panel is
  // open: the current panel recomputes its preview.
  void setPreviewHook(std::function<void()> hook) { previewHook_ = std::move(hook); }

 signals:
  // The visible part or the shown pixels changed (locator and histogram follow).
  void viewChanged();
  void dividerChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void updateScrollBars();
  bool nearDivider(int x) const;
  int dividingX() const;
  // Hatches the shown image outside the mask region and frames the region's border.
  void drawMask(class QPainter& painter, const QRect& shown) const;

  const CIDImage* image_ = nullptr;
  double zoom_ = 100.0;
  QImage base_;
  QImage working_;
  bool panelOpen_ = false;
  bool compare_ = false;
  double divider_ = 50.0;
  bool showMask_ = true;
  std::vector<edit::MaskShape> mask_;
  mutable MaskOverlayCache overlayCache_;
  QRect lastVisible_;
  QSize lastScrollSize_;
  std::function<void()> previewHook_;
  std::unique_ptr<ViewTool> tool_;
  MaskMemory maskMemory_;
  bool dividing_ = false;
  int dragX_ = 0;
};

// Cuts the source rectangle out of the image and resamples it to the given size (nearest pixel),
// reading only the pixels it needs.
QImage cutAndScale(const CIDImage& image, const QRect& source, QSize size);

}  // namespace vlm::editor
