// The touch-up panels that work with the mouse: fix red eye (ellipses kept as steps of one run,
// applied on OK) and paint and clone (brush strokes drawn live on the document, one record per
// stroke).
#pragma once

#include <QWidget>
#include <optional>

#include "AdjustPanels.h"
#include "ViewTools.h"
#include "editor/ops/Records.h"
#include "image/CIDImage.h"

class QCheckBox;
class QSlider;
class QSpinBox;

namespace vlm::editor {

class ColourButton;

// The brush size: a disc of the size's diameter beside a slider; the size counts on release.
class BrushSizeControl : public QWidget {
  Q_OBJECT
 public:
  explicit BrushSizeControl(QWidget* parent = nullptr);
  int size() const { return size_; }
  QSlider* slider() const { return slider_; }

 signals:
  void sizeChanged(int size);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr int kHeight = 80;
  QSlider* slider_;
  int size_ = 16;
};

class RedEyePanel : public BankPanel {
  Q_OBJECT
 public:
  RedEyePanel(EditorWindow* editor, MenuEntry entry);
  void refreshPreview() override;
  void processAnother();
  // The ellipse being adjusted (image pixels, inclusive), none while a new one is awaited.
  std::optional<QRect> current() const;
  QPushButton* processButton() const { return another_; }

 protected:
  bool accept() override;
  void resetControls() override;
  void reapplyRun() override { refreshPreview(); }
  void closingOwn() override;

 private:
  bool pushCurrent();
  void newBand();
  void ellipseDrawn(const QRect& rect);
  QPushButton* another_;
  double dividerBefore_;
};

// Input of the brush: presses, moves and releases in image pixels, with Ctrl's line mode (Shift
// keeps a line to the anchor's row or column) and a pointer that slides along the image's edge.
class BrushTool : public ViewTool {
 public:
  enum Event { kPress = 0, kMove = 1, kRelease = 2, kRightClick = 3 };
  using Report = std::function<void(Event, QPoint)>;
  BrushTool(QSize imageSize, Report report);
  void setSize(int size) { size_ = size; }
  bool lineMode() const { return lineMode_; }
  // Ctrl went up or the view lost the focus: the open line ends at the anchor.
  void endLine();

  void press(QPoint image, Qt::KeyboardModifiers modifiers) override;
  void move(QPoint image, bool buttonDown) override;
  void release(QPoint image) override;
  void rightPress(QPoint image) override;
  void paint(QPainter& painter, const ViewMapping& mapping) const override;

 private:
  bool accepted(QPoint p) const;
  std::optional<QPoint> slide(QPoint p) const;
  QPoint constrained(QPoint p) const;
  QSize image_;
  Report report_;
  int size_ = 16;
  bool down_ = false;
  bool lineMode_ = false;
  std::optional<QPoint> last_;
  std::optional<QPoint> anchor_;
};

// Paint (item 27) and Clone (item 18).
class BrushPanel : public OperationPanel {
  Q_OBJECT
 public:
  BrushPanel(EditorWindow* editor, MenuEntry entry);
  bool clone() const { return entry().itemId == edit::kClone; }
  SliderBank* transparency() const { return transparency_; }
  BrushSizeControl* sizeControl() const { return size_; }
  ColourButton* colourButton() const { return colour_; }
  QCheckBox* feathered() const { return feathered_; }
  QSpinBox* pixels() const { return pixels_; }
  BrushTool* brush() const;
  void resetStartPosition();

 protected:
  bool accept() override;
  void rejectOwn() override;
  void resetControls() override;
  void reapplyRun() override;
  void closingOwn() override;

 private:
  void brushEvent(BrushTool::Event event, QPoint point);
  void drawSegment();
  void endStroke(QPoint point);
  int widthInImage() const;
  edit::OperationRecord strokeRecord() const;

  SliderBank* transparency_;
  BrushSizeControl* size_;
  ColourButton* colour_ = nullptr;
  QCheckBox* showMask_;
  QCheckBox* feathered_;
  QSpinBox* pixels_;
  CIDImage openCopy_;
  std::optional<edit::PixelCopy> strokeStart_;
  std::vector<edit::Point> stroke_;
  std::optional<QPoint> source_;
  std::optional<QPoint> offset_;
  double dividerBefore_ = 50;
};

}  // namespace vlm::editor
