// The whole-image adjustment panels: slider rows previewed on the base copy.
#pragma once

#include "OperationPanel.h"
#include "image/CIDImage.h"

namespace vlm::editor {

class SliderBank;
class CurveBox;
class ColourStrip;

// Panels whose values are rows of a slider bank, previewed on the base copy and recorded on OK
// when any value is not 0.
class BankPanel : public OperationPanel {
  Q_OBJECT
 public:
  BankPanel(EditorWindow* editor, MenuEntry entry, const std::vector<QString>& rows, const QString& text = {},
            bool compare = true);
  SliderBank* bank() const { return bank_; }

 protected:
  // A value was chosen; most panels recompute their preview.
  virtual void valuesChanged() { refreshPreview(); }
  void resetControls() override;
  SliderBank* bank_;
};

// A bank panel with the curve box under its sliders, showing the tables its values make.
class CurvePanel : public BankPanel {
  Q_OBJECT
 public:
  CurvePanel(EditorWindow* editor, MenuEntry entry, const std::vector<QString>& rows);
  CurveBox* curveBox() const { return curves_; }

 protected:
  CurveBox* curves_;
};

class BrightnessContrastPanel : public CurvePanel {
  Q_OBJECT
 public:
  BrightnessContrastPanel(EditorWindow* editor, MenuEntry entry);
  void refreshPreview() override;

 protected:
  bool accept() override;
  void resetControls() override;
};

class ColorBalancePanel : public CurvePanel {
  Q_OBJECT
 public:
  ColorBalancePanel(EditorWindow* editor, MenuEntry entry);
  void refreshPreview() override;

 protected:
  bool accept() override;
  void resetControls() override;
};

class HslPanel : public BankPanel {
  Q_OBJECT
 public:
  HslPanel(EditorWindow* editor, MenuEntry entry);
  void refreshPreview() override;
  ColourStrip* after() const { return after_; }

 protected:
  bool accept() override;
  void resetControls() override;

 private:
  ColourStrip* after_;
};

class AutoAdjustPanel : public BankPanel {
  Q_OBJECT
 public:
  AutoAdjustPanel(EditorWindow* editor, MenuEntry entry);
  void refreshPreview() override;

 protected:
  bool accept() override;
};

// Filters a full-resolution copy, so the preview shows what the document will hold.
class SharpenBlurPanel : public BankPanel {
  Q_OBJECT
 public:
  SharpenBlurPanel(EditorWindow* editor, MenuEntry entry);
  void refreshPreview() override;

 protected:
  bool accept() override;
  void resetControls() override;

 private:
  void filterCopy();
  CIDImage copy_;
  int filtered_ = 0;  // the amount the copy holds
};

}  // namespace vlm::editor
