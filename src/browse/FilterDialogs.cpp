/*
 * Implements three fixed-size dialogs that narrow a given list of photos by one column: by a typed
 * date range, by chosen selection items, or by words. Each dialog keeps a copy of the listed
 * photos. Its OK handler calls apply, which rebuilds kept_ using the shared rules (parseTypedDate,
 * dateRange, itemsMatch, wordsMatch). The date dialog stays open with a message when a date does
 * not parse. The other two always accept.
 */
#include "FilterDialogs.h"
#include "shell/FixedSizeDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "FilterRules.h"

namespace vlm {

namespace {

QString title(const ListColumn& column) { return "Filter by " + QString::fromLatin1(column.name.c_str()); }

// Only Cancel is connected here. Each dialog connects OK itself, so it can run apply before
// accepting.
QDialogButtonBox* okCancel(QDialog* dialog) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

std::string latin1(const QString& text) { return text.toLatin1().toStdString(); }

// The prompt, the dialog's input and its three choices (the first one checked), one under another.
QVBoxLayout* promptInputAndChoices(QDialog* dialog, const char* prompt, QWidget* input, const char* const (&texts)[3],
                                   const char* const (&ids)[3], QRadioButton* (&choices)[3]) {
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new QLabel(prompt, dialog));
  layout->addWidget(input);
  for (int i = 0; i < 3; ++i) {
    choices[i] = new QRadioButton(texts[i], dialog);
    choices[i]->setObjectName(ids[i]);
    layout->addWidget(choices[i]);
  }
  // The first choice, "any", is the default mode.
  choices[0]->setChecked(true);
  return layout;
}

}  // namespace

int currentLocalYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills a caller-owned struct. tm_year counts from 1900.
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

DateRangeFilterDialog::DateRangeFilterDialog(const LibraryFacade& library, const ListColumn& column,
                                             std::vector<DirectoryInfo*> listed, int currentYear, QWidget* parent)
    : QDialog(parent), library_(library), column_(column), listed_(std::move(listed)), currentYear_(currentYear) {
  setObjectName("130");
  setWindowTitle(title(column));
  from_ = new QLineEdit(this);
  from_->setObjectName("1110");
  from_->setMaxLength(10);
  to_ = new QLineEdit(this);
  to_->setObjectName("1001");
  to_->setMaxLength(10);
  message_ = new QLabel(this);
  message_->setObjectName("1260");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Starting date range:", this));
  layout->addWidget(from_);
  layout->addWidget(new QLabel("Ending date range", this));
  layout->addWidget(to_);
  layout->addWidget(new QLabel("yy, yyyy, mm/yy, mm/yyyy, mm/dd/yy or mm/dd/yyyy", this));
  layout->addWidget(message_);
  auto* buttons = okCancel(this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (apply(from_->text(), to_->text())) accept();
  });
  layout->addWidget(buttons);
  makeFixedSize(*this);
}

QString DateRangeFilterDialog::messageLine() const { return message_->text(); }

bool DateRangeFilterDialog::apply(const QString& fromText, const QString& toText) {
  auto from = parseTypedDate(latin1(fromText), currentYear_);
  auto to = parseTypedDate(latin1(toText), currentYear_);
  // Both fields must parse. On failure, the message is shown, kept_ keeps its previous contents,
  // and the dialog stays open.
  if (!from || !to) {
    message_->setText("Dates are not in valid formats");
    return false;
  }
  // The third argument is true only when both fields were left empty.
  DayRange range = dateRange(*from, *to, fromText.isEmpty() && toText.isEmpty());
  kept_.clear();
  for (DirectoryInfo* photo : listed_) {
    DateTimeValue value = library_.dateTime(*photo, column_);
    long day = dayNumber(value.year, value.month, value.day);
    // Both ends of the range are inclusive, compared as day numbers.
    if (range.start <= day && day <= range.end) kept_.push_back(photo);
  }
  return true;
}

ItemFilterDialog::ItemFilterDialog(const LibraryFacade& library, const ListColumn& column,
                                   std::vector<DirectoryInfo*> listed, QWidget* parent)
    : QDialog(parent), library_(library), column_(column), listed_(std::move(listed)) {
  setObjectName("186");
  setWindowTitle(title(column));
  list_ = new QListWidget(this);
  list_->setObjectName("1129");
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  list_->setSortingEnabled(true);
  // Each item shows the display text but carries the stored value, which is what gets matched. The
  // list is sorted for display.
  for (const auto& [stored, shown] : library.selectionItems(column)) {
    auto* item = new QListWidgetItem(QString::fromLatin1(shown.c_str()), list_);
    item->setData(Qt::UserRole, QString::fromLatin1(stored.c_str()));
  }
  auto* layout = promptInputAndChoices(
      this, "Select items to filter photos:", list_,
      {"Any of the items selected", "All of the items selected", "None of the items selected"}, {"1094", "1095", "1128"},
      modes_);
  auto* buttons = okCancel(this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<std::string> chosen;
    for (QListWidgetItem* item : list_->selectedItems()) {
      // At most 512 selected items are used, in the order selectedItems returns them.
      if (chosen.size() >= 512) break;
      chosen.push_back(latin1(item->data(Qt::UserRole).toString()));
    }
    // The second choice means All and the third means None. Anything else is treated as Any.
    apply(chosen, modes_[1]->isChecked() ? All : (modes_[2]->isChecked() ? None : Any));
    QApplication::restoreOverrideCursor();
    accept();
  });
  layout->addWidget(buttons);
  makeFixedSize(*this);
}

void ItemFilterDialog::apply(const std::vector<std::string>& chosen, Mode mode) {
  ItemMatch match = mode == All ? ItemMatch::All : (mode == None ? ItemMatch::None : ItemMatch::Any);
  kept_.clear();
  for (DirectoryInfo* photo : listed_)
    if (itemsMatch(library_.selectionValues(*photo, column_), chosen, match)) kept_.push_back(photo);
}

WordsFilterDialog::WordsFilterDialog(const LibraryFacade& library, const ListColumn& column,
                                     std::vector<DirectoryInfo*> listed, QWidget* parent)
    : QDialog(parent), library_(library), column_(column), listed_(std::move(listed)) {
  setObjectName("182");
  setWindowTitle(title(column));
  text_ = new QPlainTextEdit(this);
  text_->setObjectName("1119");
  auto* layout = promptInputAndChoices(this, "Enter words/phrase to filter photos:", text_,
                                       {"Match any of the words", "Match all of the words", "Match exact phrase"},
                                       {"1094", "1095", "1096"}, modes_);
  auto* buttons = okCancel(this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    apply(text_->toPlainText(), modes_[1]->isChecked() ? All : (modes_[2]->isChecked() ? Phrase : Any));
    QApplication::restoreOverrideCursor();
    accept();
  });
  layout->addWidget(buttons);
  makeFixedSize(*this);
}

void WordsFilterDialog::apply(const QString& text, Mode mode) {
  // The typed text is converted to Latin-1 and trimmed once. It is then matched against each
  // photo's display text for the column.
  std::string trimmed = trimFilterText(latin1(text));
  WordMatch match = mode == All ? WordMatch::All : (mode == Phrase ? WordMatch::ExactPhrase : WordMatch::Any);
  kept_.clear();
  for (DirectoryInfo* photo : listed_)
    if (wordsMatch(library_.displayText(*photo, column_), trimmed, match)) kept_.push_back(photo);
}

}  // namespace vlm
