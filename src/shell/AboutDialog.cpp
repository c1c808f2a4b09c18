/*
 * Shows the About box: the logo beside the version and release lines, and an OK button that closes
 * it.
 */
#include "AboutDialog.h"
#include "FixedSizeDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "SplashWindow.h"

namespace vlm {

QString releaseLine(const QString& programPath) {
  // A path whose file does not exist gives an invalid time, which formats as an empty string, so
  // only the prefix remains.
  return "Release level " + QFileInfo(programPath).lastModified().toString("yyyy.MM.dd");
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("100");
  setWindowTitle("About Vellumine");
  auto* icon = new QLabel(this);
  icon->setPixmap(logoPixmap());
  auto* lines = new QVBoxLayout;
  lines->addWidget(new QLabel("Vellumine Version 4.", this));
  auto* release = new QLabel(releaseLine(QApplication::applicationFilePath()), this);
  release->setObjectName("releaseLine");
  lines->addWidget(release);
  lines->addWidget(new QLabel("Made by the Vellumine developers.", this));
  lines->addWidget(new QLabel("Contact: support@vellumine.example", this));
  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addLayout(lines);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // Called last, once every widget is in the layout.
  makeFixedSize(*this);
}

}  // namespace vlm
