// The edit mask panel ("Create/Modify Edit Mask") and the panels that work inside the mask:
// brighten, colour, hue/saturation/lightness and sharpen/blur in an area.
#pragma once

#include <QPointer>

#include "AdjustPanels.h"
#include "image/CIDImage.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace vlm::editor {

class MaskPanel : public OperationPanel {
  Q_OBJECT
 public:
  MaskPanel(EditorWindow* editor, MenuEntry entry);

  void chooseTool(int tool);  // 0 rectangle, 1 ellipse, 2 freehand
  void chooseMode(int mode);  // 0 add, 1 subtract, 2 exclusive or
  void completed();           // "Mask\nOperation\nCompleted"
  void undoShape();
  void invert();
  void clearAll();

  QPushButton* completedButton() const { return completed_; }
  QGroupBox* toolGroup() const { return toolGroup_; }

 protected:
  bool accept() override;

 private:
  void freshTool();
  void shapeStarted();
  void replaceLast(edit::MaskShape shape);
  int modeValue() const;

  QButtonGroup* tools_;
  QButtonGroup* modes_;
  QGroupBox* toolGroup_;
  QGroupBox* modeGroup_;
  QPushButton* completed_;
  int toolInUse_ = -1;
  bool appended_ = false;
};

// The value rows of a whole-image panel plus the "Image Mask" group.
class MaskedPanel : public BankPanel {
  Q_OBJECT
 public:
  MaskedPanel(EditorWindow* editor, MenuEntry entry);
  void refreshPreview() override;

  QCheckBox* showMask() const { return showMask_; }
  QCheckBox* feathered() const { return feathered_; }
  QSpinBox* pixels() const { return pixels_; }
  QPushButton* updateMask() const { return update_; }
  // The view's mask with the panel's feather settings, in image pixels.
  edit::MaskSettings maskSettings() const;

 protected:
  bool accept() override;
  void resetControls() override;

 private:
  void settingsChanged();
  bool anyValue() const;
  int kind() const { return entry().itemId; }

  QCheckBox* showMask_;
  QCheckBox* feathered_;
  QSpinBox* pixels_;
  QPushButton* update_;
  CurveBox* curves_ = nullptr;
  ColourStrip* after_ = nullptr;
  CIDImage copy_;  // sharpen/blur in area: the filtered full-resolution copy
};

}  // namespace vlm::editor
