// "Info Font": the photo list's body font, stored as the list's 48-byte font block.
#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "OptionsPages.h"
#include "OptionsRules.h"
#include "PageSupport.h"
#include "shell/CommandHost.h"

namespace vlm {

namespace {

// Styles in the order of style_'s indexes. load() picks index 3, 2, 1 or 0 from bold and italic,
// and save() only looks for the words Bold and Italic in the chosen text.
constexpr const char* kStyles[4] = {"Regular", "Bold", "Italic", "Bold Italic"};
constexpr const char* kSizes[15] = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48"};
// Only the typed length is limited. The text is read with leadingNumber, so, for example, "12pt"
// counts as 12 and "abc" as 0.
constexpr int kTypedSizeCharacters = 32;

// Edits PhotoListBodyFont. load() decodes the stored block into the controls, each control change
// redraws the sample, and save() encodes the controls into a new block and announces the ListFont
// topic.
class InfoFontPage final : public OptionsPage {
 public:
  InfoFontPage(CommandHost& host, QWidget* parent) : OptionsPage(parent), options_(host) {
    auto* grid = new QGridLayout(this);
    face_ = withId(new QComboBox, 1283);
    style_ = withId(new QComboBox, 1284);
    size_ = withId(new QComboBox, 1285);
    size_->setEditable(true);
    size_->lineEdit()->setMaxLength(kTypedSizeCharacters);
    strikeout_ = withId(new QCheckBox("Stri&keout"), 1286);
    underline_ = withId(new QCheckBox("&Underline"), 1287);
    sample_ = withId(new QLabel("AaBbYyZz"), 1288);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setMinimumHeight(80);
    sample_->setFrameShape(QFrame::Box);
    for (const char* style : kStyles) style_->addItem(style);
    for (const char* size : kSizes) size_->addItem(size);
    auto label = [](const char* text, QWidget* buddy) {
      auto* l = new QLabel(text);
      l->setBuddy(buddy);
      return l;
    };
    grid->addWidget(label("&Font:", face_), 0, 0);
    grid->addWidget(label("Font St&yle:", style_), 0, 1);
    grid->addWidget(label("&Size:", size_), 0, 2);
    grid->addWidget(face_, 1, 0);
    grid->addWidget(style_, 1, 1);
    grid->addWidget(size_, 1, 2);
    grid->addWidget(strikeout_, 2, 0);
    grid->addWidget(underline_, 3, 0);
    grid->addWidget(sample_, 2, 1, 3, 2);
    grid->setRowStretch(5, 1);

    connect(face_, &QComboBox::currentTextChanged, this, [this] { drawSample(); });
    connect(style_, &QComboBox::currentTextChanged, this, [this] { drawSample(); });
    connect(size_, &QComboBox::currentTextChanged, this, [this] { drawSample(); });
    connect(strikeout_, &QCheckBox::toggled, this, [this] { drawSample(); });
    connect(underline_, &QCheckBox::toggled, this, [this] { drawSample(); });
  }

  void load() override {
    // The families are listed again on each load, so a newly installed font appears the next time
    // the sheet is opened.
    face_->clear();
    face_->addItems(offeredFamilies());
    ListFont stored = decodeListFont(options_.array("PhotoListBodyFont", 0));
    // Disabling all five controls also makes drawSample and save() return at once.
    if (!options_.writable()) {
      // Nothing here may be changed: the controls and the sample show the window's own font.
      stored = ListFont{};
      for (QWidget* w : controls()) w->setEnabled(false);
      sample_->setFont(font());
    }
    QFontInfo current(font());
    // A stored height of 0 means no font is stored, so each value falls back to the window's font.
    // For example, a height of -16 at 96 dpi gives (16*72 + 48)/96 = 12.
    QString face = stored.height != 0 ? libraryText(stored.face) : current.family();
    int size = stored.height != 0 ? sizeForHeight(stored.height, logicalDpiY()) : current.pointSize();
    // A weight of 700 or more counts as bold.
    bool bold = stored.height != 0 ? stored.weight >= 700 : current.bold();
    bool italic = stored.height != 0 ? stored.italic : current.italic();
    // A stored face missing from the offered families is added only if the block can hold it.
    // Otherwise the first family is selected, because findText gives -1 and max clamps it to 0.
    if (face_->findText(face, Qt::MatchExactly) < 0 && faceFits(face)) face_->addItem(face);
    face_->setCurrentIndex(std::max(0, face_->findText(face, Qt::MatchExactly)));
    style_->setCurrentIndex(bold && italic ? 3 : italic ? 2 : bold ? 1 : 0);
    size_->setCurrentText(QString::number(size));
    underline_->setChecked(stored.height != 0 ? stored.underline : current.underline());
    // Strikeout comes only from the window font; the block has no strikeout field, and save()
    // writes none.
    strikeout_->setChecked(stored.height == 0 && current.strikeOut());
    drawSample();
  }

  void save() override {
    // Disabled controls chose nothing: the list keeps its font.
    if (!options_.writable() || !face_->isEnabled()) return;
    ListFont chosen;
    // For example, size 12 at 96 dpi gives (12*96 + 36)/72 = 16, stored as -16. A size that is not
    // a positive number stores height 0.
    chosen.height = heightForSize(leadingNumber(size_->currentText()), logicalDpiY());
    chosen.weight = style_->currentText().contains("Bold") ? 700 : 400;
    chosen.italic = style_->currentText().contains("Italic");
    chosen.underline = underline_->isChecked();
    chosen.face = toLibraryText(face_->currentText());
    options_.setArray("PhotoListBodyFont", encodeListFont(chosen));
    // The ListFont topic is announced only after the new block has been written.
    options_.host().announceOptions({OptionsTopic::ListFont, {}});
  }

  // Every installed family once, sorted, that the font block can hold whole and that the list
  // finds again under the same name (its rule: a face that comes back as another is not
  // installed). Families that several foundries make are listed once, without the foundry.
  static QStringList offeredFamilies() {
    QStringList families;
    for (QString family : QFontDatabase::families()) {
      // A family listed as "Name [Foundry]" is cut back to "Name". Sorting and removeDuplicates
      // then leave a single entry.
      if (qsizetype foundry = family.indexOf(" ["); foundry > 0 && family.endsWith(']')) family.truncate(foundry);
      // QFontInfo reports the family that was actually matched, so a family that resolves to
      // another name is left out.
      if (faceFits(family) && QFontInfo(QFont(family)).family() == family) families.append(family);
    }
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    return families;
  }

 private:
  std::array<QWidget*, 5> controls() const { return {face_, style_, size_, strikeout_, underline_}; }

  void drawSample() {
    // While the controls are disabled, the sample keeps the window font that load() set.
    if (!face_->isEnabled()) return;
    QFont sample(face_->currentText());
    int height = heightForSize(leadingNumber(size_->currentText()), logicalDpiY());
    // A height of 0 keeps the font's default size. Otherwise the negative height is negated into a
    // pixel size.
    if (height != 0) sample.setPixelSize(-height);
    sample.setWeight(style_->currentText().contains("Bold") ? QFont::Bold : QFont::Normal);
    sample.setItalic(style_->currentText().contains("Italic"));
    sample.setStrikeOut(strikeout_->isChecked());
    sample.setUnderline(underline_->isChecked());
    sample_->setFont(sample);
  }

  LibraryOptionsAccess options_;
  QComboBox* face_;
  QComboBox* style_;
  QComboBox* size_;
  QCheckBox* strikeout_;
  QCheckBox* underline_;
  QLabel* sample_;
};

}  // namespace

OptionsPage* makeInfoFontPage(CommandHost& host, QWidget* parent) { return new InfoFontPage(host, parent); }

}  // namespace vlm
