// "Picture Window": what the picture pane shows under the picture.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "DisplayInfoBoxes.h"
#include "OptionsPages.h"
#include "OptionsRules.h"
#include "PageSupport.h"
#include "engine/LibraryStore.h"
#include "shell/CommandHost.h"

namespace vlm {

namespace {

// One check box: its control id, its label, the integer option it mirrors, and the fallback that
// load() passes to the store.
struct Flag {
  int id;
  const char* label;
  const char* option;
  int fallback;
};
constexpr Flag kFlags[4] = {
    {1002, "Display Info for Thumbnail only Views", "Options_PV_ThumbOnlyInfo", 1},
    {1003, "Display Info for Thumbnail and Info Views", "Options_PV_ThumbInfoInfo", 0},
    {1004, "Display image to fit in Picture View window", "Options_PV_ImageFit", 1},
    {1007, "Precede info with column name", "Options_PV_ColumnNames", 0},
};
// everyColumn stops writing codes once this many slots are filled; the columns after that are left
// out.
constexpr std::size_t kCodeSlots = 18;

class PictureWindowPage final : public OptionsPage {
 public:
  PictureWindowPage(CommandHost& host, QWidget* parent) : OptionsPage(parent), options_(host) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
      flags_[i] = withId(new QCheckBox(kFlags[i].label), kFlags[i].id);
      layout->addWidget(flags_[i]);
    }
    separator_ = withId(new QComboBox, 1258);
    // The combo's index is the value stored in Options_PV_SepValue.
    for (int i = 0; i < kSeparatorCount; ++i) separator_->addItem(separatorName(i));
    auto* form = new QFormLayout;
    form->addRow("Separator character:", separator_);
    layout->addLayout(form);
    boxes_ = new DisplayInfoBoxes;
    layout->addWidget(boxes_);
    layout->addStretch();
  }

  void load() override {
    for (int i = 0; i < 4; ++i) flags_[i]->setChecked(options_.integer(kFlags[i].option, kFlags[i].fallback) != 0);
    int separator = options_.integer("Options_PV_SepValue", 0);
    // A stored separator outside 0..kSeparatorCount-1 selects the first entry, so the combo always
    // has a selection.
    separator_->setCurrentIndex(separator >= 0 && separator < kSeparatorCount ? separator : 0);
    std::vector<InfoBoxColumn> columns;
    if (options_.open()) columns = infoBoxColumns(options_.host().store());
    // A fallback of -1 makes the first code 0xFFFF when nothing is stored or no library is open,
    // and that is the sign to show every column.
    OptionArray codes = options_.array("Options_PV_OutputColumns", -1);
    if (static_cast<std::uint16_t>(codes[0]) == 0xFFFF) codes = everyColumn(columns);
    boxes_->build(columns, codes, options_.integer("Options_PV_Filenames", 1) != 0);
    // Without an open library the whole page is disabled, and save() does nothing.
    setEnabled(options_.open());
  }

  void save() override {
    if (!options_.open()) return;
    for (int i = 0; i < 4; ++i) options_.setInteger(kFlags[i].option, flags_[i]->isChecked() ? 1 : 0);
    // An empty combo reports index -1, which is stored as 0.
    options_.setInteger("Options_PV_SepValue", separator_->currentIndex() < 0 ? 0 : separator_->currentIndex());
    options_.setArray("Options_PV_OutputColumns", boxes_->codes());
    options_.setInteger("Options_PV_Filenames", boxes_->fileName() ? 1 : 0);
    // Listeners get the picture-window topic with no values attached, so they read the options
    // again themselves.
    options_.host().announceOptions({OptionsTopic::PictureWindow, {}});
  }

 private:
  // The choice the picture pane makes while none was ever stored: every column, a Date/Time
  // column's time after its date.
  static OptionArray everyColumn(const std::vector<InfoBoxColumn>& columns) {
    OptionArray codes{};
    std::size_t next = 0;
    for (const InfoBoxColumn& column : columns) {
      // Example: a column with id 5 and a Date/Time column with id 9 give codes 5, 9, 265, because
      // a time code is the column id plus 256; the remaining slots stay 0.
      if (next < kCodeSlots) codes[next++] = static_cast<std::int16_t>(column.id);
      if (column.dateTime && next < kCodeSlots) codes[next++] = static_cast<std::int16_t>(column.id + 256);
    }
    return codes;
  }

  LibraryOptionsAccess options_;
  QCheckBox* flags_[4];
  QComboBox* separator_;
  DisplayInfoBoxes* boxes_;
};

}  // namespace

// The page is created with the given parent, and Qt deletes it together with that parent.
OptionsPage* makePictureWindowPage(CommandHost& host, QWidget* parent) { return new PictureWindowPage(host, parent); }

}  // namespace vlm
