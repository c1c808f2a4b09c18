// "Screen Show": how the slide show starts, paces, sounds, moves between pictures and captions them.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DisplayInfoBoxes.h"
#include "NumberSpinEdit.h"
#include "OptionsPages.h"
#include "OptionsRules.h"
#include "PageSupport.h"
#include "browse/SlideShowTransition.h"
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
// The fifth flag is placed lower in the layout, under the separator, next to the info boxes it
// qualifies.
constexpr Flag kFlags[5] = {
    {1059, "Play Sound with pictures", "PictureShowSound", 0},
    {1002, "Synchronize sound with pictures", "PictureSyncSound", 1},
    {1246, "Show in random order", "PictureShowRandom", 0},
    {1247, "Show Pointer Cursor", "PictureShowCursor", 0},
    {1007, "Precede info with column name", "ScreenShowShowColumnName", 0},
};
// Ids of the Slow, Med and Fast buttons; a button's index is the value stored in
// PictureShowTranSpeed.
constexpr int kSpeedIds[3] = {1265, 1266, 1005};
constexpr const char* kSpeedNames[3] = {"Slow", "Med", "Fast"};

// kind keeps LibraryOption's default value, and save() writes an entry as an integer only when its
// kind is Integer.
LibraryOption integerValue(const char* name, int value) {
  LibraryOption option;
  option.name = name;
  option.integer = static_cast<std::int16_t>(value);
  return option;
}

class ScreenShowPage final : public OptionsPage {
 public:
  ScreenShowPage(CommandHost& host, QWidget* parent) : OptionsPage(parent), options_(host) {
    auto* layout = new QVBoxLayout(this);
    manual_ = withId(new QRadioButton("Default at startup to manual mode"), 1068);
    timed_ = withId(new QRadioButton("Default at startup to time delay mode"), 1067);
    // A QButtonGroup is exclusive by default, so only one start mode can be checked at a time.
    auto* modes = new QButtonGroup(this);
    modes->addButton(manual_);
    modes->addButton(timed_);
    layout->addWidget(manual_);
    layout->addWidget(timed_);
    // The buttons run to 100 although OK keeps at most 60.
    delay_ = new NumberSpinEdit(1051, 1052, 0, 100);
    auto* form = new QFormLayout;
    form->addRow("Delay between pictures", delay_);
    layout->addLayout(form);
    for (int i = 0; i < 5; ++i) flags_[i] = withId(new QCheckBox(kFlags[i].label), kFlags[i].id);
    // All five flags exist, but only the first four go here; the fifth is added after the
    // separator row.
    for (int i = 0; i < 4; ++i) layout->addWidget(flags_[i]);

    auto* transitions = new QGroupBox("Transition");
    auto* transitionLayout = new QVBoxLayout(transitions);
    transition_ = withId(new QComboBox, 1267);
    // The combo's index is the value stored in PictureShowTranValue.
    for (int kind = 0; kind < kTransitionKindCount; ++kind) transition_->addItem(transitionName(kind));
    transitionLayout->addWidget(transition_);
    auto* speedRow = new QHBoxLayout;
    auto* speeds = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
      speeds_[i] = withId(new QRadioButton(kSpeedNames[i]), kSpeedIds[i]);
      speeds->addButton(speeds_[i]);
      speedRow->addWidget(speeds_[i]);
    }
    transitionLayout->addLayout(speedRow);
    layout->addWidget(transitions);

    separator_ = withId(new QComboBox, 1258);
    for (int i = 0; i < kSeparatorCount; ++i) separator_->addItem(separatorName(i));
    auto* separatorForm = new QFormLayout;
    separatorForm->addRow("Separator character:", separator_);
    layout->addLayout(separatorForm);
    layout->addWidget(flags_[4]);
    boxes_ = new DisplayInfoBoxes;
    layout->addWidget(boxes_);
    layout->addStretch();
  }

  void load() override {
    (options_.integer("PictureShowAuto", 1) == 1 ? timed_ : manual_)->setChecked(true);
    // The delay is stored as text, and "6" is the fallback.
    delay_->setValue(libraryText(options_.text("PictureDelay", "6")));
    for (int i = 0; i < 5; ++i) flags_[i]->setChecked(options_.integer(kFlags[i].option, kFlags[i].fallback) != 0);
    int transition = options_.integer("PictureShowTranValue", 0);
    transition_->setCurrentIndex(transition >= 0 && transition < kTransitionKindCount ? transition : 0);
    int speed = options_.integer("PictureShowTranSpeed", 1);
    // A stored speed outside 0..2 selects Med; for example, 7 checks speeds_[1].
    speeds_[speed >= 0 && speed < 3 ? speed : 1]->setChecked(true);
    // This page stores the separator as its string and maps it back to an index with
    // separatorIndexOf, while the picture window page stores the index.
    separator_->setCurrentIndex(separatorIndexOf(options_.text("PictureShowSepString", "; ")));
    std::vector<InfoBoxColumn> columns;
    if (options_.open()) columns = infoBoxColumns(options_.host().store());
    // Column codes fall back to 0 here, with no every-column case as on the picture window page.
    boxes_->build(columns, options_.array("ScreenShowShowCol", 0), options_.integer("ScreenShowShowFilename", 0) != 0);
    setEnabled(options_.open());
  }

  void save() override {
    if (!options_.open()) return;
    OptionsChange change;
    change.topic = OptionsTopic::ShowSettings;
    // change gathers every setting in the order it is written, and it is announced whether or not
    // the library keeps the settings.
    auto& v = change.values;
    v.push_back(integerValue("PictureShowAuto", timed_->isChecked() ? 1 : 0));
    LibraryOption delay;
    delay.kind = OptionKind::String;
    delay.name = "PictureDelay";
    // The delay is stored as text after clampedDelay.
    delay.text = clampedDelay(delay_->value());
    v.push_back(delay);
    for (int i = 0; i < 5; ++i) v.push_back(integerValue(kFlags[i].option, flags_[i]->isChecked() ? 1 : 0));
    // An empty transition combo reports index -1, which is stored as 0.
    v.push_back(integerValue("PictureShowTranValue", std::max(transition_->currentIndex(), 0)));
    // Med is kept if no speed button is checked, matching the fallback that load() uses.
    int speed = 1;
    for (int i = 0; i < 3; ++i)
      if (speeds_[i]->isChecked()) speed = i;
    v.push_back(integerValue("PictureShowTranSpeed", speed));
    LibraryOption separator;
    separator.kind = OptionKind::String;
    separator.name = "PictureShowSepString";
    separator.text = separatorString(separator_->currentIndex());
    v.push_back(separator);
    LibraryOption columns;
    columns.kind = OptionKind::Array;
    columns.name = "ScreenShowShowCol";
    columns.array = boxes_->codes();
    v.push_back(columns);
    v.push_back(integerValue("ScreenShowShowFilename", boxes_->fileName() ? 1 : 0));

    // A read-only library keeps none of these; the show keeps them for the rest of the run.
    if (options_.writable()) {
      // Each entry is written by its kind, so an entry built with a different kind is written
      // through a different setter.
      for (const LibraryOption& option : v) {
        if (option.kind == OptionKind::Integer) options_.setInteger(option.name, option.integer);
        if (option.kind == OptionKind::String) options_.setText(option.name, option.text);
        if (option.kind == OptionKind::Array) options_.setArray(option.name, option.array);
      }
    }
    // The show receives the full set even from a read-only library and keeps it for the rest of
    // the run.
    options_.host().announceOptions(change);
  }

 private:
  LibraryOptionsAccess options_;
  QRadioButton* manual_;
  QRadioButton* timed_;
  NumberSpinEdit* delay_;
  QCheckBox* flags_[5];
  QComboBox* transition_;
  QRadioButton* speeds_[3];
  QComboBox* separator_;
  DisplayInfoBoxes* boxes_;
};

}  // namespace

// The page is created with the given parent, and Qt deletes it together with that parent.
OptionsPage* makeScreenShowPage(CommandHost& host, QWidget* parent) { return new ScreenShowPage(host, parent); }

}  // namespace vlm
