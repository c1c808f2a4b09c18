/*
 * Builds the report controls from ReportOptions and a preview beside them. Each control is preset
 * before its signal is connected, so nothing relays out during construction. Almost every change
 * calls relayout, which reads all controls back into options_, asks the hooks for the current page
 * geometry and one text per photo, lays the report out and returns the preview to page 1. The
 * preview-page spin only repaints. Pictures are fetched once at the start and again when the photo
 * set changes. OK reads the controls once more before closing, so options() holds the final
 * choices.
 */
#include "PrintReportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "DisplayInfoBoxes.h"
#include "print/ReportPage.h"

namespace vlm::print {

namespace {

// The index is options_.sizeIndex. From index 3 (3.33" wide) on, the size is over 3 inches, which
// columnsChosen and sizeChosen refuse together with two columns.
const char* const kSizeTexts[kReportSizes] = {
    "1.33\"W x 1.00\"H sized to fit in box", "2.00\"W x 1.50\"H sized to fit in box",
    "2.66\"W x 2.00\"H sized to fit in box", "3.33\"W x 2.50\"H sized to fit in box",
    "4.00\"W x 3.00\"H sized to fit in box", "4.66\"W x 3.50\"H sized to fit in box",
    "5.33\"W x 4.00\"H sized to fit in box"};
// The index is stored as options_.separator, and reportSeparator turns it into the separator text.
const char* const kSeparatorNames[6] = {"Semicolon", "Comma", "New Line", "Spaces", "Vertical Bar", "Tilde"};

class ReportPreview final : public QWidget {
 public:
  ReportPreview(PrintReportDialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName("152");
    // This fixed size is passed to drawPreview as the area the page must fit.
    setFixedSize(300, 388);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    dialog_.drawPreview(painter, size());
  }

 private:
  PrintReportDialog& dialog_;
};

}  // namespace

PrintReportDialog::PrintReportDialog(ReportOptions options, const std::vector<ColumnDefinition>& columns,
                                     std::vector<DirectoryInfo*> selected, std::vector<DirectoryInfo*> listed,
                                     ReportDialogHooks hooks, QWidget* parent)
    : QDialog(parent),
      options_(std::move(options)),
      selected_(std::move(selected)),
      listed_(std::move(listed)),
      hooks_(std::move(hooks)) {
  setObjectName("208");
  setWindowTitle(QStringLiteral("Print Report"));
  auto* grid = new QGridLayout(this);
  // Every control change rebuilds the whole layout, not just the picture.
  auto redraw = [this] { relayout(); };
  int row = 0;
  // row is captured by reference and advanced, so each title takes the next grid row.
  auto titleRow = [&](const char* label, const char* editId, const std::string& text, const char* button,
                      const char* buttonId, ReportFont* font) {
    // Titles are kept as Latin-1 bytes; readControls converts them back with toLatin1.
    auto* edit = new QLineEdit(QString::fromLatin1(text), this);
    edit->setObjectName(editId);
    edit->setMaxLength(79);
    auto* pick = new QPushButton(QString::fromLatin1(button), this);
    pick->setObjectName(buttonId);
    grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(pick, row++, 2);
    connect(edit, &QLineEdit::textChanged, this, redraw);
    // font points into options_, which this dialog owns, so the pointer stays valid; chooseFont
    // edits the font in place.
    connect(pick, &QPushButton::clicked, this, [this, font] { pickFont(*font); });
    return edit;
  };
  head1_ = titleRow("Primary Report Title:", "1245", options_.head1, "Primary Font", "1282", &options_.head1Font);
  head2_ = titleRow("Secondary Report Title:", "1246", options_.head2, "Secondary Font", "1281", &options_.head2Font);

  auto* columnsBox = new QGroupBox(this);
  auto* columnsLayout = new QVBoxLayout(columnsBox);
  single_ = new QRadioButton(QStringLiteral("Single Column"), columnsBox);
  single_->setObjectName("1003");
  two_ = new QRadioButton(QStringLiteral("Two Columns"), columnsBox);
  two_->setObjectName("1011");
  columnsLayout->addWidget(single_);
  columnsLayout->addWidget(two_);
  (options_.twoColumns ? two_ : single_)->setChecked(true);
  auto* sideBox = new QGroupBox(this);
  auto* sideLayout = new QVBoxLayout(sideBox);
  left_ = new QRadioButton(QStringLiteral("Images on Left"), sideBox);
  left_->setObjectName("1004");
  right_ = new QRadioButton(QStringLiteral("Images on Right"), sideBox);
  right_->setObjectName("1012");
  sideLayout->addWidget(left_);
  sideLayout->addWidget(right_);
  (options_.picturesRight ? right_ : left_)->setChecked(true);
  grid->addWidget(columnsBox, row, 0);
  grid->addWidget(sideBox, row++, 1);
  // two_ sends toggled on both switches, so columnsChosen also runs with false when Single Column
  // is chosen.
  connect(two_, &QRadioButton::toggled, this, [this](bool on) { columnsChosen(on); });
  connect(right_, &QRadioButton::toggled, this, redraw);

  all_ = new QCheckBox(QStringLiteral("Print report for all photos in library"), this);
  all_->setObjectName("1002");
  grid->addWidget(all_, row++, 0, 1, 2);
  // The photo set depends on this box, so allToggled fetches the pictures again.
  connect(all_, &QCheckBox::toggled, this, [this] { allToggled(); });

  auto* setup = new QPushButton(QStringLiteral("Page  and Printer Setup"), this);
  setup->setObjectName("1277");
  grid->addWidget(setup, row, 0);
  connect(setup, &QPushButton::clicked, this, [this] {
    // relayout re-reads the geometry hook, so a printer change shows up. readControls leaves any
    // page block that pageSetup set in options_ untouched.
    if (hooks_.pageSetup && hooks_.pageSetup(options_)) relayout();
  });
  auto* startText = new QLabel(QStringLiteral("Start Page No."), this);
  startText->setObjectName("1276");
  start_ = new QSpinBox(this);
  start_->setObjectName("1275");
  start_->setRange(1, 1000);
  grid->addWidget(startText, row, 1);
  grid->addWidget(start_, row++, 2);
  connect(start_, &QSpinBox::valueChanged, this, redraw);

  size_ = new QComboBox(this);
  size_->setObjectName("1289");
  for (const char* text : kSizeTexts) size_->addItem(QString::fromLatin1(text));
  size_->setCurrentIndex(options_.sizeIndex);
  grid->addWidget(new QLabel(QStringLiteral("Image Size:"), this), row, 0);
  grid->addWidget(size_, row++, 1, 1, 2);
  connect(size_, &QComboBox::currentIndexChanged, this, [this](int index) { sizeChosen(index); });

  auto* infoGroup = new QGroupBox(QStringLiteral("Optional Display Information"), this);
  auto* infoLayout = new QGridLayout(infoGroup);
  // redraw is the change callback, so toggling any information box relays out the report.
  info_ = std::make_unique<DisplayInfoBoxes>(
      makeDisplayInfoBoxes(infoGroup, columns, options_.columns, options_.fileNames, redraw));
  infoLayout->addWidget(info_->widget, 0, 0, 1, 3);
  auto* infoFont = new QPushButton(QStringLiteral("Info Font"), infoGroup);
  infoFont->setObjectName("1280");
  connect(infoFont, &QPushButton::clicked, this, [this] { pickFont(options_.bodyFont); });
  columnNames_ = new QCheckBox(QStringLiteral("Precede info with column name"), infoGroup);
  columnNames_->setObjectName("1007");
  columnNames_->setChecked(options_.columnNames);
  connect(columnNames_, &QCheckBox::toggled, this, redraw);
  separator_ = new QComboBox(infoGroup);
  separator_->setObjectName("1258");
  for (const char* name : kSeparatorNames) separator_->addItem(QString::fromLatin1(name));
  separator_->setCurrentIndex(options_.separator);
  connect(separator_, &QComboBox::currentIndexChanged, this, redraw);
  infoLayout->addWidget(infoFont, 1, 0);
  infoLayout->addWidget(columnNames_, 1, 1, 1, 2);
  infoLayout->addWidget(new QLabel(QStringLiteral("Info. separator character:"), infoGroup), 2, 0);
  infoLayout->addWidget(separator_, 2, 1);
  grid->addWidget(infoGroup, row++, 0, 1, 3);

  auto* pageText = new QLabel(QStringLiteral("Preview Page No."), this);
  pageText->setObjectName("1278");
  page_ = new QSpinBox(this);
  page_->setObjectName("1279");
  page_->setRange(1, 1000);
  page_->setFixedSize(60, 37);
  grid->addWidget(pageText, row, 0);
  grid->addWidget(page_, row++, 1);
  // The layout does not depend on the page shown, so a page change only repaints.
  connect(page_, &QSpinBox::valueChanged, this, [this] { preview_->update(); });

  preview_ = new ReportPreview(*this, this);
  // The preview spans every row built so far, in column 3.
  grid->addWidget(preview_, 0, 3, row, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  grid->addWidget(buttons, row, 0, 1, 4);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // Reading the controls first makes options() match them even if the last edit did not trigger
    // a relayout.
    readControls();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  move(10, 10);
  // Without this hook, pictures_ stays null and the preview draws no report content.
  if (hooks_.pictures) pictures_ = hooks_.pictures(photos());
  relayout();
  // relayout has already chosen page 1; setting it again with signals blocked avoids another
  // repaint request.
  QSignalBlocker block(page_);
  page_->setValue(1);
}

PrintReportDialog::~PrintReportDialog() = default;

int PrintReportDialog::startPage() const { return start_->value(); }

std::vector<DirectoryInfo*> PrintReportDialog::photos() const {
  // The set is copied, so truncating it leaves the stored lists whole.
  std::vector<DirectoryInfo*> set = all_->isChecked() ? listed_ : selected_;
  if (set.size() > std::size_t(kReportMaxPhotos)) set.resize(kReportMaxPhotos);
  return set;
}

void PrintReportDialog::readControls() {
  options_.head1 = head1_->text().toLatin1().toStdString();
  options_.head2 = head2_->text().toLatin1().toStdString();
  options_.twoColumns = two_->isChecked();
  options_.picturesRight = right_->isChecked();
  // currentIndex is -1 when the combo has no current item, and that is clamped to 0.
  options_.sizeIndex = std::max(0, size_->currentIndex());
  options_.columns = info_->codes();
  options_.fileNames = info_->fileName();
  options_.columnNames = columnNames_->isChecked();
  options_.separator = std::max(0, separator_->currentIndex());
  // The text is derived from the index here, so the two never disagree.
  options_.separatorText = reportSeparator(options_.separator);
}

void PrintReportDialog::relayout() {
  readControls();
  // The geometry is re-read on every relayout. Without a hook it is a default PageGeometry, and
  // drawPreview checks usable() before drawing.
  geometry_ = hooks_.geometry ? hooks_.geometry() : PageGeometry{};
  // Without a texts hook there is one empty string per photo, so the layout still has an entry for
  // each photo.
  texts_ = hooks_.texts ? hooks_.texts(options_, photos()) : std::vector<QString>(photos().size());
  layout_ = layoutReport(geometry_, options_, texts_);
  {
    QSignalBlocker block(page_);
    // Every change returns the preview to page 1. Signals are blocked because an update follows
    // anyway.
    page_->setRange(1, layout_.pageCount);
    page_->setValue(1);
  }
  preview_->update();
}

void PrintReportDialog::columnsChosen(bool two) {
  // Indexes 3 and above are the sizes over 3 inches wide.
  if (two && size_->currentIndex() >= 3) {
    if (hooks_.message) hooks_.message(QString::fromLatin1(kTwoColumnsTooWide));
    // Checking single_ unchecks two_ through radio exclusivity; blocking two_ keeps that toggle
    // from re-entering columnsChosen.
    QSignalBlocker block(two_);
    single_->setChecked(true);
  }
  relayout();
}

void PrintReportDialog::sizeChosen(int index) {
  if (index >= 3 && two_->isChecked()) {
    if (hooks_.message) hooks_.message(QString::fromLatin1(kSizeTooWide));
    QSignalBlocker block(size_);
    // The size goes back to index 2, the 2.66" size and the widest one allowed with two columns;
    // blocking keeps sizeChosen from re-entering.
    size_->setCurrentIndex(2);
  }
  relayout();
}

void PrintReportDialog::allToggled() {
  // The message shows when the box is checked and the listed set is over the limit, or whenever
  // the selected set is over it, whatever the box's state.
  if ((all_->isChecked() && listed_.size() > std::size_t(kReportMaxPhotos)) ||
      selected_.size() > std::size_t(kReportMaxPhotos)) {
    if (hooks_.message) hooks_.message(QString::fromLatin1(kReportLimit));
  }
  if (hooks_.pictures) pictures_ = hooks_.pictures(photos());
  relayout();
}

void PrintReportDialog::pickFont(ReportFont& font) {
  // A cancelled font dialog leaves the layout as it is.
  if (hooks_.chooseFont && hooks_.chooseFont(font)) relayout();
}

void PrintReportDialog::drawPreview(QPainter& painter, QSize area) {
  painter.fillRect(QRect(QPoint(0, 0), area), palette().color(QPalette::Window));
  if (!geometry_.usable()) return;
  const PageGeometry& g = geometry_;
  // Preview pixels per inch: the page fills the width or the height, whichever limits it.
  double a = area.width(), b = area.height();
  // If the page's width-to-height ratio is at least the area's, width limits the scale, otherwise
  // height does. A 5100x6600 page at 600 ppi in the 300x388 area gives 0.7727 < 0.7732, so height
  // limits: s = 388*600/6600 ≈ 35.3, and the page is drawn 300 wide.
  double s = double(g.physicalWidth) / g.physicalHeight >= a / b ? a * g.ppiX / g.physicalWidth
                                                                  : b * g.ppiY / g.physicalHeight;
  painter.save();
  // Maps device units to preview pixels, with x and y scaled separately for printers with unequal
  // resolutions.
  painter.scale(s / g.ppiX, s / g.ppiY);
  painter.fillRect(QRect(0, 0, g.physicalWidth, g.physicalHeight), Qt::white);
  // A width of 0 makes a cosmetic pen, which stays one pixel wide under the scale.
  QPen outline(palette().color(QPalette::Dark), 0);
  painter.setPen(outline);
  painter.drawRect(g.printableRect());
  // Without a pictures object, the preview shows only the blank page and its printable outline.
  if (pictures_) {
    ReportPageJob job{&options_, &layout_, &texts_, start_->value(), g.ppiY, false};
    drawReportPage(painter, job, page_->value(), *pictures_);
  }
  painter.restore();
}

}  // namespace vlm::print
