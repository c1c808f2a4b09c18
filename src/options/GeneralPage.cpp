// "General": start-up choices (settings store) and the library's start-up sort and file-date
// options.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "OptionsPages.h"
#include "PageSupport.h"
#include "engine/LibraryStore.h"
#include "platform/SettingsStore.h"
#include "shell/CommandHost.h"

namespace vlm {

namespace {

// Mixes two stores. The start-up library and window-size boxes live in the settings store and are
// always saved. The sort and file-date choices are library options, shown and saved only when the
// library is writable.
class GeneralPage final : public OptionsPage {
 public:
  GeneralPage(CommandHost& host, QWidget* parent) : OptionsPage(parent), options_(host) {
    auto* layout = new QVBoxLayout(this);
    lastLibrary_ = named(new QCheckBox("Start up with last used library"), "VellumineStartupFileName");
    lastSize_ = named(new QCheckBox("Start up using last used window size"), "VellumineStartupLastUsedWindowSize");
    sort_ = named(new QCheckBox("Sort on start up by"), "VellumineStartupSort");
    column_ = named(new QComboBox, "StartupSortColumn");
    ascending_ = named(new QRadioButton("Sort ascending"), "SortAscending");
    descending_ = named(new QRadioButton("Sort descending"), "SortDescending");
    fileDate_ = named(new QCheckBox("Use file date/time as default"), "OptionFileCreationDate");
    creation_ = named(new QRadioButton("Use file creation date/time"), "UseFileCreationDate");
    modified_ = named(new QRadioButton("Use file modified date/time"), "UseFileModifiedDate");
    // Each group makes its pair of radio buttons exclusive; the checkboxes above them only enable
    // or disable the pair.
    auto* sortChoice = new QButtonGroup(this);
    sortChoice->addButton(ascending_);
    sortChoice->addButton(descending_);
    auto* dateChoice = new QButtonGroup(this);
    dateChoice->addButton(creation_);
    dateChoice->addButton(modified_);

    layout->addWidget(lastLibrary_);
    layout->addWidget(lastSize_);
    auto* sortRow = new QGridLayout;
    sortRow->addWidget(sort_, 0, 0);
    sortRow->addWidget(column_, 0, 1);
    sortRow->addWidget(ascending_, 1, 1);
    sortRow->addWidget(descending_, 2, 1);
    layout->addLayout(sortRow);
    auto* dateRow = new QGridLayout;
    dateRow->addWidget(fileDate_, 0, 0);
    dateRow->addWidget(new QLabel("when adding photos from files"), 1, 0);
    dateRow->addWidget(creation_, 0, 1);
    dateRow->addWidget(modified_, 1, 1);
    layout->addLayout(dateRow);
    layout->addStretch();

    connect(sort_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(fileDate_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
  }

  void load() override {
    SettingsStore& settings = options_.host().settings();
    lastLibrary_->setChecked(settings.readInt(kSettingsSection, "VellumineStartupFileName", 0) != 0);
    lastSize_->setChecked(settings.readInt(kSettingsSection, "VellumineStartupLastUsedWindowSize", 0) != 0);
    // VellumineStartupSort holds 0 for off, 1 for descending and 2 for ascending. Any value other
    // than 1, off included, selects ascending.
    int startupSort = options_.integer("VellumineStartupSort", 0);
    sort_->setChecked(startupSort != 0);
    (startupSort == 1 ? descending_ : ascending_)->setChecked(true);
    // The list is cleared on each load so columns are not added twice. Without an open library it
    // stays empty.
    column_->clear();
    if (options_.open())
      for (const ColumnDefinition& column : options_.host().store().columns()) column_->addItem(libraryText(column.name));
    // The stored column is matched exactly. If it is missing, the first column is chosen, and an
    // empty list gives index -1, which save() treats as no choice.
    int found = column_->findText(libraryText(options_.text("StartupSortColumn", "")), Qt::MatchExactly);
    column_->setCurrentIndex(found >= 0 ? found : (column_->count() ? 0 : -1));
    fileDate_->setChecked(options_.integer("OptionFileCreationDate", 1) != 0);
    (options_.integer("OptionUseFileCreationDate", 1) == 0 ? creation_ : modified_)->setChecked(true);
    // The next stored value is inverted: 0 selects the creation date and any other value selects
    // the modified date.
    updateEnabling();
  }

  void save() override {
    SettingsStore& settings = options_.host().settings();
    settings.writeInt(kSettingsSection, "VellumineStartupFileName", lastLibrary_->isChecked() ? 1 : 0);
    settings.writeInt(kSettingsSection, "VellumineStartupLastUsedWindowSize", lastSize_->isChecked() ? 1 : 0);
    // The library's choices were not offered (read-only or no library): nothing of them is written.
    if (!options_.writable()) return;
    // Sort off writes 0, sort on with descending writes 1, and sort on with ascending writes 2.
    // These are the values that load() reads back.
    options_.setInteger("VellumineStartupSort", !sort_->isChecked() ? 0 : descending_->isChecked() ? 1 : 2);
    // With no columns listed, the stored column stays as it was.
    if (column_->currentIndex() >= 0) options_.setText("StartupSortColumn", toLibraryText(column_->currentText()));
    options_.setInteger("OptionFileCreationDate", fileDate_->isChecked() ? 1 : 0);
    // Creation is written as 0 and modified as 1, the same inverted mapping that load() reads.
    options_.setInteger("OptionUseFileCreationDate", creation_->isChecked() ? 0 : 1);
  }

 private:
  // Sets the object name and returns the same widget, so each control is created and named in one
  // expression.
  template <class Widget>
  Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
  }

  // Runs after load() and on each toggle of the two parent boxes. Column and direction follow the
  // sort box, and the date choice follows the file-date box, each only when the library is
  // writable.
  void updateEnabling() {
    bool writable = options_.writable();
    sort_->setEnabled(writable);
    fileDate_->setEnabled(writable);
    for (QWidget* w : {static_cast<QWidget*>(column_), static_cast<QWidget*>(ascending_), static_cast<QWidget*>(descending_)})
      w->setEnabled(writable && sort_->isChecked());
    creation_->setEnabled(writable && fileDate_->isChecked());
    modified_->setEnabled(writable && fileDate_->isChecked());
  }

  LibraryOptionsAccess options_;
  QCheckBox* lastLibrary_;
  QCheckBox* lastSize_;
  QCheckBox* sort_;
  QComboBox* column_;
  QRadioButton* ascending_;
  QRadioButton* descending_;
  QCheckBox* fileDate_;
  QRadioButton* creation_;
  QRadioButton* modified_;
};

}  // namespace

OptionsPage* makeGeneralPage(CommandHost& host, QWidget* parent) { return new GeneralPage(host, parent); }

}  // namespace vlm
