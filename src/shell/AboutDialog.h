// "About Vellumine": the version, and the release level taken from the program file's date.
#pragma once

#include <QDialog>

namespace vlm {

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);
};

// "Release level %Y.%m.%d" from the last-write date of the given program file.
QString releaseLine(const QString& programPath);

}  // namespace vlm
