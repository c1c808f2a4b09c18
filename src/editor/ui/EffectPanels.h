// The special-effect panels: defocus background, fade out background and add text. Each takes
// its selection from a tracking figure in the view and leaves the document alone until OK.
#pragma once

#include <QPushButton>

#include "AdjustPanels.h"
#include "image/CIDImage.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QTimer;

namespace vlm::editor {

class TrackingRect;

// A button showing a colour; a click offers the colour dialog. Colours are 0x00BBGGRR.
class ColourButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ColourButton(QWidget* parent = nullptr);
  std::uint32_t colour() const { return colour_; }
  void setColour(std::uint32_t colour);

 signals:
  void colourChosen();

 private:
  std::uint32_t colour_ = 0xFFFFFF;
};

// The selection the effect panels start with: the displayed part shrunk on every side by
// (100 - percent) % of its size, in image pixels.
QRect defaultSelection(const QRect& visible, int percent);

class DefocusPanel : public BankPanel {
  Q_OBJECT
 public:
  DefocusPanel(EditorWindow* editor, MenuEntry entry);
  void refreshPreview() override;
  TrackingRect* tracking() const;
  void chooseShape(int shape);
  QCheckBox* softEdges() const { return soft_; }
  edit::DefocusParams params() const;

 protected:
  void valuesChanged() override;
  bool accept() override;
  void resetControls() override;

 private:
  void placeFigure();
  void process();
  QButtonGroup* shapes_;
  QCheckBox* soft_;
  CIDImage copy_;
};

class FadePanel : public OperationPanel {
  Q_OBJECT
 public:
  FadePanel(EditorWindow* editor, MenuEntry entry);
  void refreshPreview() override;
  TrackingRect* tracking() const;
  void chooseShape(int shape);
  ColourButton* colourButton() const { return colour_; }
  edit::FadeParams params() const;

 protected:
  bool accept() override;
  void resetControls() override;
  void closingOwn() override;

 private:
  void placeFigure();
  QButtonGroup* shapes_;
  ColourButton* colour_;
  double dividerBefore_;
};

class TextPanel : public OperationPanel {
  Q_OBJECT
 public:
  TextPanel(EditorWindow* editor, MenuEntry entry);
  void refreshPreview() override;
  TrackingRect* tracking() const;
  QPlainTextEdit* edit() const { return edit_; }
  QComboBox* fontList() const { return fonts_; }
  QComboBox* styleList() const { return styles_; }
  QComboBox* sizeList() const { return sizes_; }
  ColourButton* colourButton() const { return colour_; }
  QPushButton* addAnother() const { return another_; }
  // The record the controls describe now.
  edit::TextParams params() const;
  // The timer's tick: a preview when the text changed since the last one.
  void tick();

 protected:
  bool accept() override;
  void resetControls() override;
  void reapplyRun() override {}
  void closingOwn() override;

 private:
  void addAnotherBox();
  void placeFigure(int shift);
  QComboBox* fonts_;
  QComboBox* styles_;
  QComboBox* sizes_;
  ColourButton* colour_;
  QPlainTextEdit* edit_;
  QPushButton* another_;
  QTimer* timer_;
  QString lastPreviewed_;
  double dividerBefore_;
};

}  // namespace vlm::editor
