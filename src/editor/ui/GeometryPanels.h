// The panels that change the picture's geometry: crop (a tracking rectangle in the view), rotate
// to a specific angle (previewed on the document itself) and resize (a box to fit into).
#pragma once

#include "AdjustPanels.h"
#include "image/CIDImage.h"

class QButtonGroup;
class QCheckBox;
class QSpinBox;

namespace vlm::editor {

class TrackingRect;

class CropPanel : public OperationPanel {
  Q_OBJECT
 public:
  CropPanel(EditorWindow* editor, MenuEntry entry);
  TrackingRect* tracking() const;

 protected:
  bool accept() override;
  void resetControls() override;

 private:
  void placeRectangle();
};

class RotateAnglePanel : public BankPanel {
  Q_OBJECT
 public:
  RotateAnglePanel(EditorWindow* editor, MenuEntry entry);

 protected:
  void valuesChanged() override;
  bool accept() override;
  void rejectOwn() override;
  void resetControls() override;

 private:
  void restore();
  CIDImage copy_;  // the document as the panel found it
};

class ResizePanel : public OperationPanel {
  Q_OBJECT
 public:
  ResizePanel(EditorWindow* editor, MenuEntry entry);
  // Choices 0..5 are the fixed sizes, 6 the custom one.
  void choose(int choice);
  QSpinBox* customWidth() const { return width_; }
  QSpinBox* customHeight() const { return height_; }
  QCheckBox* enlargement() const { return enlarge_; }

 protected:
  bool accept() override;
  void resetControls() override;

 private:
  QButtonGroup* choices_;
  QSpinBox* width_;
  QSpinBox* height_;
  QCheckBox* enlarge_;
};

}  // namespace vlm::editor
