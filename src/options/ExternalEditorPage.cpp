// "External Editor": the program the (always disabled) external-editor commands would start.
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ExternalEditorPage.h"
#include "OptionsPages.h"
#include "PageSupport.h"
#include "platform/FilePaths.h"
#include "platform/SettingsStore.h"
#include "shell/CommandHost.h"

namespace vlm {

ExternalEditorPage::ExternalEditorPage(CommandHost& host, QWidget* parent) : OptionsPage(parent), host_(host) {
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  program_ = withId(new QLineEdit, 1104);
  auto* browse = withId(new QPushButton("Browse"), 1022);
  row->addWidget(new QLabel("Program name:"));
  row->addWidget(program_, 1);
  row->addWidget(browse);
  layout->addLayout(row);
  layout->addStretch();
  // This is set before Browse is connected, so browseForProgram always has a chooser. The dialog
  // returns an empty string on Cancel.
  chooseProgram = [this](const QString& start) {
    return QFileDialog::getOpenFileName(this, kSelectEditorTitle, start, "All Files (*)");
  };
  connect(browse, &QPushButton::clicked, this, [this] { browseForProgram(); });
}

void ExternalEditorPage::load() {
  // The stored bytes go through pathFromBytes here, and save() writes them back through pathBytes,
  // so both directions use the same conversion. A missing setting shows an empty field.
  program_->setText(pathFromBytes(host_.settings().readString(kSettingsSection, kExternalEditorSetting, "")));
}

void ExternalEditorPage::save() {
  host_.settings().writeString(kSettingsSection, kExternalEditorSetting, pathBytes(program_->text()));
}

void ExternalEditorPage::browseForProgram() {
  // The dialog opens in the folder of the current text; QFileInfo resolves a relative text against
  // the working directory.
  QString chosen = chooseProgram(QFileInfo(program_->text()).absolutePath());
  if (chosen.isEmpty()) return;
  QFileInfo file(chosen);
  // A directory or a non-executable file is refused with a message showing the path in native
  // separators. The field keeps its previous text.
  if (!file.isFile() || !file.isExecutable()) {
    host_.report(QString(kNotAProgram).arg(QDir::toNativeSeparators(chosen)));
    return;
  }
  program_->setText(chosen);
}

OptionsPage* makeExternalEditorPage(CommandHost& host, QWidget* parent) { return new ExternalEditorPage(host, parent); }

}  // namespace vlm
