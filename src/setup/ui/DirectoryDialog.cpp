/*
 * Asks for the install folder in an editable line pre-filled with the given folder, with a Browse
 * button beside it and OK/Cancel below. The caller reads folder() only after exec() returns
 * Accepted.
 */
#include "DirectoryDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::setup {

DirectoryDialog::DirectoryDialog(const QString& folder, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Vellumine");
  auto* label = new QLabel("Install Vellumine into this folder:", this);
  edit_ = new QLineEdit(folder, this);
  edit_->setObjectName("1004");
  auto* browseButton = new QPushButton("Browse...", this);
  browseButton->setObjectName("1005");
  connect(browseButton, &QPushButton::clicked, this, &DirectoryDialog::browse);
  auto* row = new QHBoxLayout;
  row->addWidget(edit_, 1);
  row->addWidget(browseButton);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // The width is fixed at 480 while the height comes from the layout's size hint, so the dialog
  // opens no taller than its contents.
  resize(480, layout->sizeHint().height());
}

// Surrounding spaces are dropped, so a line holding only spaces yields an empty string.
QString DirectoryDialog::folder() const { return edit_->text().trimmed(); }

void DirectoryDialog::browse() {
  QString chosen = QFileDialog::getExistingDirectory(this, "Select Install Directory", edit_->text(),
                                                     QFileDialog::ShowDirsOnly);
  // Cancelling the picker returns an empty string, which leaves the typed folder as it was.
  if (!chosen.isEmpty()) edit_->setText(chosen);
}

}  // namespace vlm::setup
