// "File Usage": which pictures a photo keeps when it enters the library or is edited.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "OptionsPages.h"
#include "PageSupport.h"
#include "shell/CommandHost.h"

namespace vlm {

namespace {

// Object ids of the five full-screen size buttons, paired by index with kSizeNames. The index is
// also the value stored as SaveFullScreenFormat, so button i stands for stored value i.
constexpr int kSizeIds[5] = {1075, 1077, 1079, 1080, 1081};
// The trailing blank of the fourth size is the program's own text.
constexpr const char* kSizeNames[5] = {"640x400", "800x600", "1024x768", "1280x1024 ", "1600x1200"};

// Page for the library's picture-keeping options; every value is read and written through
// LibraryOptionsAccess. When the library is not writable, the controls are disabled and save()
// writes nothing.
class FileUsagePage final : public OptionsPage {
 public:
  FileUsagePage(CommandHost& host, QWidget* parent) : OptionsPage(parent), options_(host) {
    auto* layout = new QVBoxLayout(this);
    auto* originals = new QGroupBox;
    auto* originalsLayout = new QVBoxLayout(originals);
    saveOriginal_ = withId(new QCheckBox("Save original image file"), 32782);
    jpeg_ = withId(new QRadioButton("Save in JPEG format"), 1069);
    originalFormat_ = withId(new QRadioButton("Save in original file format"), 1070);
    replace_ = withId(new QCheckBox("Replace the original image with modified image after editing"), 1072);
    newDefault_ = withId(
        new QCheckBox("Save edited original image as the new default image, but do not modify the original image"), 1074);
    // The button groups make each radio pair exclusive. The two checkboxes below are kept
    // exclusive by the toggled handlers instead.
    auto* formats = new QButtonGroup(this);
    formats->addButton(jpeg_);
    formats->addButton(originalFormat_);
    originalsLayout->addWidget(saveOriginal_);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(jpeg_);
    formatRow->addWidget(originalFormat_);
    originalsLayout->addLayout(formatRow);
    originalsLayout->addWidget(replace_);
    originalsLayout->addWidget(newDefault_);
    layout->addWidget(originals);

    auto* fullScreen = new QGroupBox;
    auto* fullScreenLayout = new QVBoxLayout(fullScreen);
    saveFullScreen_ = withId(new QCheckBox("Save full screen version of image"), 1073);
    fullScreenLayout->addWidget(saveFullScreen_);
    auto* sizeRow = new QHBoxLayout;
    auto* sizes = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
      sizes_[i] = withId(new QRadioButton(kSizeNames[i]), kSizeIds[i]);
      sizes->addButton(sizes_[i]);
      sizeRow->addWidget(sizes_[i]);
    }
    fullScreenLayout->addLayout(sizeRow);
    layout->addWidget(fullScreen);
    layout->addStretch();

    // 1072 and 1074 exclude each other; the dependent controls follow their box at once.
    connect(replace_, &QCheckBox::toggled, this, [this](bool on) {
      if (on) newDefault_->setChecked(false);
    });
    connect(newDefault_, &QCheckBox::toggled, this, [this](bool on) {
      if (on) replace_->setChecked(false);
    });
    connect(saveOriginal_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
    connect(saveFullScreen_, &QCheckBox::toggled, this, [this] { updateEnabling(); });
  }

  void load() override {
    // Either key turns the box on. Because SaveOriginalPictures defaults to 1, the box starts
    // checked when neither key is stored.
    saveOriginal_->setChecked(options_.integer("SaveOriginalPictures", 1) || options_.integer("SaveHighResPictures", 0));
    (options_.integer("SaveOriginalPhotoFormat", 1) == 0 ? jpeg_ : originalFormat_)->setChecked(true);
    replace_->setChecked(options_.integer("SaveOriginalAfterEditing", 0) != 0);
    // newDefault_ is set after replace_. If both stored values are on, its toggled handler clears
    // replace_, so newDefault_ wins.
    newDefault_->setChecked(options_.integer("SaveHiResAfterOrigEditing", 1) || options_.integer("ModifyHighResOnEdit", 0));
    saveFullScreen_->setChecked(options_.integer("SaveFullScreen", 1) != 0);
    storedFormat_ = options_.integer("SaveFullScreenFormat", 1);
    // Only the values 0 to 4 check a button. For example, a stored 7 leaves all five unchecked,
    // and save() then writes the 7 back.
    if (storedFormat_ >= 0 && storedFormat_ < 5) sizes_[storedFormat_]->setChecked(true);
    // Until load() has run, mayLeave lets the user leave regardless of the boxes' construction
    // state.
    loaded_ = true;
    updateEnabling();
  }

  // Kept whether or not the controls may be changed: a library that saves neither picture is
  // pointed out every time.
  bool mayLeave() override {
    // With both boxes cleared, the message is reported and false is returned. The sheet then keeps
    // this tab current and refuses OK.
    if (!loaded_ || saveOriginal_->isChecked() || saveFullScreen_->isChecked()) return true;
    options_.host().report(kNoSaveOption);
    return false;
  }

  void save() override {
    // A read-only library or no library writes nothing here, matching the controls that
    // updateEnabling disabled.
    if (!options_.writable()) return;
    int original = saveOriginal_->isChecked() ? 1 : 0;
    int newDefault = newDefault_->isChecked() ? 1 : 0;
    int format = storedFormat_;  // a stored size class outside the five stays as it is
    for (int i = 0; i < 5; ++i)
      if (sizes_[i]->isChecked()) format = i;
    options_.setInteger("SaveOriginalPictures", original);
    // Both keys get the same value, so the OR in load() reads back exactly what was chosen.
    options_.setInteger("SaveHighResPictures", original);
    options_.setInteger("SaveOriginalPhotoFormat", originalFormat_->isChecked() ? 1 : 0);
    options_.setInteger("SaveFullScreen", saveFullScreen_->isChecked() ? 1 : 0);
    options_.setInteger("SaveFullScreenFormat", format);
    // This is written as 0 whenever the original is not saved, even if the disabled replace box is
    // still checked.
    options_.setInteger("SaveOriginalAfterEditing", original && replace_->isChecked() ? 1 : 0);
    options_.setInteger("SaveHiResAfterOrigEditing", newDefault);
    // Both keys that load() ORs together for this box get the same value.
    options_.setInteger("ModifyHighResOnEdit", newDefault);
  }

 private:
  // Called from load() and from both parent boxes' toggles. A dependent control is enabled only
  // when the library is writable and its parent box is checked.
  void updateEnabling() {
    bool writable = options_.writable();
    saveOriginal_->setEnabled(writable);
    saveFullScreen_->setEnabled(writable);
    for (QWidget* w : std::initializer_list<QWidget*>{jpeg_, originalFormat_, replace_, newDefault_})
      w->setEnabled(writable && saveOriginal_->isChecked());
    for (QRadioButton* size : sizes_) size->setEnabled(writable && saveFullScreen_->isChecked());
  }

  LibraryOptionsAccess options_;
  bool loaded_ = false;
  // The SaveFullScreenFormat read by the last load(), defaulting to 1. save() writes it back when
  // no size button is checked.
  int storedFormat_ = 1;
  QCheckBox* saveOriginal_;
  QRadioButton* jpeg_;
  QRadioButton* originalFormat_;
  QCheckBox* replace_;
  QCheckBox* newDefault_;
  QCheckBox* saveFullScreen_;
  QRadioButton* sizes_[5];
};

}  // namespace

OptionsPage* makeFileUsagePage(CommandHost& host, QWidget* parent) { return new FileUsagePage(host, parent); }

}  // namespace vlm
