/*
 * Shows a fixed licence text read-only above an "I Agree" button that accepts the dialog and a
 * Cancel button that rejects it. The caller goes on only when exec() returns Accepted.
 */
#include "LicenceDialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::setup {

namespace {

constexpr char kLicence[] =
    "Vellumine licence agreement\n\n"
    "Vellumine is provided as it is, without any warranty of any kind, to the extent the law allows.\n\n"
    "You may install and use Vellumine on any number of computers you own or look after, and you may make copies "
    "of the installation folder for your own safe keeping.\n\n"
    "Your photo libraries are yours. Vellumine opens them read-only and sends nothing anywhere unless you ask it "
    "to mail a photo.\n\n"
    "Choose \"I Agree\" to go on with the installation, or \"Cancel\" to leave your computer as it is.";

}  // namespace

LicenceDialog::LicenceDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Vellumine");
  auto* text = new QPlainTextEdit(kLicence, this);
  text->setObjectName("licenceText");
  // Read-only keeps the text scrollable and selectable but not editable.
  text->setReadOnly(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Only the label of the Ok button changes; it keeps its accept role, so pressing it still emits
  // accepted and closes the dialog with Accepted.
  buttons->button(QDialogButtonBox::Ok)->setText("I Agree");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
  resize(520, 360);
}

}  // namespace vlm::setup
