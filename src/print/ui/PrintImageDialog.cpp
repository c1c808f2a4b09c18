/*
 * Builds the print-type list, a preview sized to scale_'s page, a copies spin, an optional
 * preview-page spin and a cut-lines box. Choosing a type or changing copies calls relayout, which
 * lays the photos out into layout_ and repaints. Page and cut-line changes only repaint.
 * PhotoPreview paints by calling back drawPreview, which draws the chosen page from layout_ and
 * job(). OK passes job() to the print callback, and the dialog closes according to the result and
 * the form.
 */
#include "PrintImageDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <algorithm>
#include <QVBoxLayout>

#include "PrintTypeList.h"

namespace vlm::print {

// Forwards painting to the dialog. It is a child of the dialog's group box, so the dialog outlives
// the reference.
class PhotoPreview final : public QWidget {
 public:
  PhotoPreview(PrintImageDialog& dialog, QSize size, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName("152");
    // The widget takes the size of scale_.page, which drawPreview fills white.
    setFixedSize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    dialog_.drawPreview(painter);
  }

 private:
  PrintImageDialog& dialog_;
};

PrintImageDialog::PrintImageDialog(const PageGeometry& geometry, PhotoPictures& photos, Print print, QWidget* parent,
                                   PrintImageDialogForm form)
    : QDialog(parent),
      geometry_(geometry),
      scale_(previewScale(geometry)),
      types_(printTypesFor(geometry)),
      photos_(photos),
      print_(std::move(print)),
      form_(form) {
  setObjectName("220");
  setWindowTitle(QStringLiteral("Print Images"));
  // The list on the left; the preview with the job's controls under it on the right.
  auto* outer = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  outer->addLayout(columns);
  auto* left = new QVBoxLayout;
  columns->addLayout(left);
  auto* listLabel = new QLabel(QStringLiteral("Select type of prints desired:"), this);
  list_ = new QListWidget(this);
  list_->setObjectName("1158");
  list_->setItemDelegate(new PrintTypeDelegate(list_));
  list_->setUniformItemSizes(false);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fillPrintTypeList(*list_, types_);
  // Wide enough for the longest row beside the vertical scroll bar.
  list_->setMinimumWidth(std::max(260, list_->sizeHintForColumn(0) + 2 * list_->frameWidth() +
                                           list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16));
  listLabel->setBuddy(list_);
  left->addWidget(listLabel);
  left->addWidget(list_, 1);

  auto* right = new QVBoxLayout;
  columns->addLayout(right);
  auto* group = new QGroupBox(QStringLiteral("Print Preview"), this);
  auto* groupLayout = new QVBoxLayout(group);
  // expandedTo keeps the widget at least 1 x 1 when the scaled page is empty.
  preview_ = new PhotoPreview(*this, scale_.page.size().expandedTo(QSize(1, 1)), group);
  groupLayout->addWidget(preview_, 0, Qt::AlignCenter);
  right->addWidget(group);

  auto* spins = new QGridLayout;
  right->addLayout(spins);
  auto* copiesText = new QLabel(QStringLiteral("# of times to use photo"), this);
  copiesText->setObjectName("1277");
  copies_ = new QSpinBox(this);
  copies_->setObjectName("1278");
  // At least one use per photo and at most 50.
  copies_->setRange(1, 50);
  copiesText->setBuddy(copies_);
  spins->addWidget(copiesText, 0, 0);
  spins->addWidget(copies_, 0, 1);
  if (form_.previewPageSpin) {
    auto* pageText = new QLabel(QStringLiteral("Preview page"), this);
    pageText->setObjectName("1276");
    page_ = new QSpinBox(this);
    page_->setObjectName("1275");
    // This is only the starting range; relayout narrows it to the layout's page count.
    page_->setRange(1, 20);
    pageText->setBuddy(page_);
    spins->addWidget(pageText, 1, 0);
    spins->addWidget(page_, 1, 1);
    // The layout does not depend on the page shown, so a page change only repaints.
    connect(page_, &QSpinBox::valueChanged, this, [this] { preview_->update(); });
  }
  cutLines_ = new QCheckBox(QStringLiteral("Print cutout lines for fitted photos"), this);
  cutLines_->setObjectName(QString::fromLatin1(form_.cutLinesId));
  cutLines_->setChecked(true);
  right->addWidget(cutLines_);
  right->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  outer->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &PrintImageDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PrintImageDialog::reject);

  // The row is set before currentRowChanged is connected, so the first selection does not reach
  // typeChosen; the relayout below builds the first layout.
  list_->setCurrentRow(type_);
  connect(list_, &QListWidget::currentRowChanged, this, &PrintImageDialog::typeChosen);
  // The copy count changes how many cells the layout needs, so the layout is rebuilt.
  connect(copies_, &QSpinBox::valueChanged, this, [this] { relayout(); });
  connect(cutLines_, &QCheckBox::toggled, this, [this] { preview_->update(); });
  relayout();
}

void PrintImageDialog::typeChosen(int row) {
  // currentRowChanged gives -1 when the list has no current row.
  if (row < 0 || row >= kPrintTypeRows) return;
  if (types_[row].heading) {
    // A heading only labels a group: the current type stays.
    QSignalBlocker block(list_);
    list_->setCurrentRow(type_);
    return;
  }
  type_ = row;
  relayout();
}

void PrintImageDialog::relayout() {
  const PrintType& type = types_[type_];
  // The layout is built for the current type's cell size and for copies times the number of
  // photos.
  layout_ = layoutPhotos(scale_, type.width, type.height, copies_->value(), photos_.count());
  // The page range changes only when the layout fits; otherwise the spin keeps its range.
  if (layout_.fits && page_) {
    QSignalBlocker block(page_);
    // The page goes back to 1 before the range shrinks: showing page 5 with a page count of 3
    // gives page 1, not page 3.
    if (layout_.pageCount < page_->value()) page_->setValue(1);
    page_->setRange(1, layout_.pageCount);
  }
  preview_->update();
}

// Without the spin, the preview always shows page 1.
int PrintImageDialog::previewPage() const { return page_ ? page_->value() : 1; }

// The job carries the chosen type's table entry, the copy count and the cut-lines flag.
PhotoPageJob PrintImageDialog::job() const { return {types_[type_], copies_->value(), cutLines_->isChecked()}; }

void PrintImageDialog::drawPreview(QPainter& painter) {
  painter.fillRect(scale_.page, Qt::white);
  painter.setPen(palette().color(QPalette::Dark));
  // Trimming one pixel keeps the outline's right and bottom edges inside the printable rectangle.
  painter.drawRect(scale_.printable.adjusted(0, 0, -1, -1));
  // With unusable geometry, only the blank page and the outline are shown.
  if (!geometry_.usable()) return;
  drawPhotoPage(painter, scale_, layout_, job(), previewPage(), photos_);
}

void PrintImageDialog::accept() {
  // An empty callback counts as not printed. In the default form the dialog then stays open, so
  // the user can change the job and try again.
  bool printed = print_ && print_(job());
  if (printed || form_.closeWhateverOutcome) QDialog::accept();
}

}  // namespace vlm::print

// The meta-object code sits in this object file, so the editor library links the dialog without
// the rest of the printing windows.
#include "moc_PrintImageDialog.cpp"
