// "Quality": JPEG qualities of the stored pictures and where pictures are resized smoothly.
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "NumberSpinEdit.h"
#include "OptionsPages.h"
#include "OptionsRules.h"
#include "PageSupport.h"
#include "shell/CommandHost.h"

namespace vlm {

namespace {

// One JPEG quality row: the ids of its edit and spin controls, its label, and the text option that
// holds the quality.
struct Quality {
  int editId, spinId;
  const char* label;
  const char* option;
};
constexpr Quality kQualities[3] = {
    {1037, 1038, "Thumbnail Pictures", "JPEG_ThumbnailQuality"},
    {1039, 1040, "Full Screen Pictures", "JPEG_FullScreenQuality"},
    {1045, 1046, "Original Pictures", "JPEG_OriginalQuality"},
};
struct Resize {
  int id;
  const char* label;
  const char* option;
};
// Each check box mirrors one integer option that is either 0 or 1.
constexpr Resize kResizes[4] = {
    {1002, "Picture View Window", "ResizePictureView"},
    {1003, "Slide Show Window", "ResizeSlideShow"},
    {1004, "Original Image Window", "ResizeOriginalImage"},
    {1005, "Web Page Generation", "ResizeWebPages"},
};

class QualityPage final : public OptionsPage {
 public:
  QualityPage(CommandHost& host, QWidget* parent) : OptionsPage(parent), options_(host) {
    auto* layout = new QVBoxLayout(this);
    auto* qualities = new QGroupBox("JPEG Quality");
    auto* form = new QFormLayout(qualities);
    for (int i = 0; i < 3; ++i) {
      // The controls accept qualities from 50 to 100.
      edits_[i] = new NumberSpinEdit(kQualities[i].editId, kQualities[i].spinId, 50, 100);
      form->addRow(kQualities[i].label, edits_[i]);
    }
    layout->addWidget(qualities);
    auto* resizes = new QGroupBox("High Quality Resizing");
    auto* resizeLayout = new QVBoxLayout(resizes);
    for (int i = 0; i < 4; ++i) {
      resizes_[i] = withId(new QCheckBox(kResizes[i].label), kResizes[i].id);
      resizeLayout->addWidget(resizes_[i]);
    }
    layout->addWidget(resizes);
    layout->addStretch();
  }

  void load() override {
    for (int i = 0; i < 3; ++i) {
      // Qualities are stored as text, and "75" is the fallback.
      edits_[i]->setValue(libraryText(options_.text(kQualities[i].option, "75")));
      // The qualities can be edited only when the library may be written, while the resize boxes
      // need only an open library.
      edits_[i]->setEnabled(options_.writable());
    }
    for (int i = 0; i < 4; ++i) {
      resizes_[i]->setChecked(options_.integer(kResizes[i].option, 0) != 0);
      resizes_[i]->setEnabled(options_.open());
    }
    // The stored slide show choice is also announced on load, so the show holds it even if the
    // sheet is cancelled.
    if (options_.open()) announceSlideShowResize(options_.integer("ResizeSlideShow", 0));
  }

  void save() override {
    if (!options_.open()) return;
    // The first edit's enabled state stands for all three, because load() enables them together;
    // while they are disabled, no quality is written.
    if (edits_[0]->isEnabled()) {
      // High resolution and original both take the Original Pictures value, so JPEG_HighResQuality
      // has no control of its own; every value passes through clampedQuality before it is stored.
      std::string original = clampedQuality(edits_[2]->value());
      options_.setText("JPEG_FullScreenQuality", clampedQuality(edits_[1]->value()));
      options_.setText("JPEG_HighResQuality", original);
      options_.setText("JPEG_OriginalQuality", original);
      options_.setText("JPEG_ThumbnailQuality", clampedQuality(edits_[0]->value()));
    }
    for (int i = 0; i < 4; ++i) options_.setInteger(kResizes[i].option, resizes_[i]->isChecked() ? 1 : 0);
    // The show keeps its settings for the program run; without this the new choice would reach
    // it only when the sheet is opened again.
    announceSlideShowResize(resizes_[1]->isChecked() ? 1 : 0);
  }

 private:
  // Sends a show-settings change that carries only ResizeSlideShow, as a 16-bit integer.
  void announceSlideShowResize(int value) {
    OptionsChange change;
    change.topic = OptionsTopic::ShowSettings;
    LibraryOption option;
    option.name = "ResizeSlideShow";
    option.integer = static_cast<std::int16_t>(value);
    change.values.push_back(option);
    options_.host().announceOptions(change);
  }

  LibraryOptionsAccess options_;
  NumberSpinEdit* edits_[3];
  QCheckBox* resizes_[4];
};

}  // namespace

// The page is created with the given parent, and Qt deletes it together with that parent.
OptionsPage* makeQualityPage(CommandHost& host, QWidget* parent) { return new QualityPage(host, parent); }

}  // namespace vlm
