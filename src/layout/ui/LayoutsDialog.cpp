/*
 * Provides a modal dialog with an edit field above an always visible list of the library's layout
 * names, plus Open, Delete, Save and Cancel buttons. fill() loads the names sorted without regard
 * to case and selects the first one that begins with the given prefix. Open and Delete need a
 * selected list item. Save needs a non-empty name in the edit field that no store entry already
 * uses. Open and Save record the choice and the name and close the dialog. Delete removes the
 * layout and refills the list but keeps the dialog open. runLayoutsDialog copies the choice and
 * name out, which stay None and empty after Cancel or Enter.
 */
#include "layout/ui/LayoutsDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/LibraryStore.h"
#include "layout/TextLayout.h"
#include "layout/stream/LayoutStorage.h"
#include "shell/FixedSizeDialog.h"

namespace vlm::layout {

namespace {

// With auto-default off, a focused button does not become the default, so Enter always goes to the
// hidden OK button.
QPushButton* button(const char* text, const char* id, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(id));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

LayoutsDialog::LayoutsDialog(LibraryStore& store, const std::string& currentName, MessageSink message,
                             QWidget* parent)
    : QDialog(parent), store_(store), message_(std::move(message)) {
  setObjectName(QStringLiteral("215"));
  setWindowTitle(QStringLiteral("Print Layout Open/Save Dialog"));
  auto* text = new QLabel(
      QStringLiteral("Select layout name to open or delete or enter name to save current layout:"), this);
  text->setWordWrap(true);
  // A simple combo box: its edit field above an always visible list.
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("1258"));
  edit_->setMaxLength(255);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("1258-list"));
  // Picking a list item copies its text into the edit field; typing in the field leaves the list
  // alone.
  connect(list_, &QListWidget::currentTextChanged, edit_, &QLineEdit::setText);

  QPushButton* open = button("Open", "3", this);
  QPushButton* remove = button("Delete", "4", this);
  QPushButton* save = button("Save", "5", this);
  QPushButton* cancel = button("Cancel", "2", this);
  // Enter presses the hidden default button, which ends the dialog like Cancel.
  QPushButton* ok = button("OK", "1", this);
  ok->setDefault(true);
  ok->hide();
  connect(open, &QPushButton::clicked, this, &LayoutsDialog::openPressed);
  connect(save, &QPushButton::clicked, this, &LayoutsDialog::savePressed);
  connect(remove, &QPushButton::clicked, this, &LayoutsDialog::deletePressed);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {open, remove, save, cancel}) buttons->addWidget(b);
  buttons->addStretch();
  auto* grid = new QGridLayout(this);
  grid->addWidget(text, 0, 0, 1, 2);
  auto* combo = new QVBoxLayout;
  combo->setSpacing(0);
  combo->addWidget(edit_);
  combo->addWidget(list_);
  grid->addLayout(combo, 1, 0);
  grid->addLayout(buttons, 1, 1);
  // 280 x 170 dialog units at the usual 4 x 8 base units are about 420 x 276 pixels.
  list_->setMinimumSize(300, 180);
  fill(currentName);
  makeFixedSize(*this);
}

void LayoutsDialog::fill(const std::string& preselect) {
  std::vector<QString> names;
  for (const std::string& name : layoutNames(store_)) names.push_back(QString::fromLatin1(name.data(), qsizetype(name.size())));
  // The list sorts without regard to case, as a sorted list box does.
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    // Names that are equal without case are ordered by their exact text, so "ABC" sorts before
    // "abc" and the order does not depend on what the store returns.
    int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  list_->clear();
  for (const QString& name : names) list_->addItem(name);
  // An empty prefix matches every name, so an empty name selects the first row. That is why
  // deletePressed clears the row and selection after fill({}).
  const QString prefix = QString::fromLatin1(preselect.data(), qsizetype(preselect.size()));
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
      list_->setCurrentRow(row);
      break;
    }
  }
}

// A list can have a current item that is not selected; in that case, as with no item, the name is
// empty.
std::string LayoutsDialog::selectedName() const {
  QListWidgetItem* item = list_->currentItem();
  if (!item || !item->isSelected()) return {};
  return item->text().toLatin1().toStdString();
}

void LayoutsDialog::openPressed() {
  QListWidgetItem* item = list_->currentItem();
  if (!item || !item->isSelected()) {
    if (message_) message_(kMustBeSelected);
    return;
  }
  chosenName_ = selectedName();
  choice_ = LayoutsChoice::Open;
  accept();
}

void LayoutsDialog::savePressed() {
  // The name is what the edit field holds: choosing a list item fills it, typing replaces it.
  std::string name = latin1FromEditText(edit_->text());
  if (name.empty()) {
    if (message_) message_(kNameRequired);
    return;
  }
  // Any existing store entry with this name blocks the save, so a stored layout must be deleted
  // before its name is saved again.
  if (store_.VLM_FindEntry(name, false)) {
    if (message_) message_(kNameInUse);
    return;
  }
  chosenName_ = name;
  choice_ = LayoutsChoice::Save;
  accept();
}

void LayoutsDialog::deletePressed() {
  QListWidgetItem* item = list_->currentItem();
  if (!item || !item->isSelected()) {
    if (message_) message_(kMustBeSelected);
    return;
  }
  std::string error;
  // A failed delete with an empty error reports nothing, and the list is refilled either way.
  if (!deleteLayout(store_, selectedName(), error) && !error.empty() && message_) message_(error);
  fill({});
  list_->setCurrentRow(-1);
  list_->clearSelection();
  edit_->clear();
  chosenName_.clear();
}

// The exec result is ignored: only Open or Save sets a choice other than None.
LayoutsChoice runLayoutsDialog(LibraryStore& store, const std::string& currentName, std::string& chosenName,
                               const LayoutsDialog::MessageSink& message, QWidget* parent) {
  LayoutsDialog dialog(store, currentName, message, parent);
  dialog.exec();
  chosenName = dialog.chosenName();
  return dialog.choice();
}

}  // namespace vlm::layout
