// "Copy to Clipboard": the size class the current photo is fitted into before it is copied.
#pragma once

#include <QDialog>
#include <QSize>

class QButtonGroup;

namespace vlm {

class CopyToClipboardDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CopyToClipboardDialog(QWidget* parent = nullptr);
  QSize chosenSize() const;
  void choose(int index);  // 0 thumbnail ... 4 full screen
};

}  // namespace vlm
