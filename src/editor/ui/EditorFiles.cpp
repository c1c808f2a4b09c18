/*
 * This file supplies the open and save dialogs' parts: filter lists built from description and
 * pattern pairs, the type a saved name gets, and a preview panel for the open dialog. The preview
 * runs from the dialog's current-file signal through showPreviewOf to refreshPicture.
 * showPreviewOf loads a FilePreview only when the box is ticked and the path is a regular file,
 * and refreshPicture renders it into a fixed 160 x 160 label along with its size text. JPEG files
 * are decoded at one eighth scale, and their full size is read from the file's header. The quality
 * dialog is a single spin box limited to 50..100.
 */
#include "EditorFiles.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include "image/CIDImage.h"
#include "image/ImageFormat.h"
#include "platform/FilePaths.h"
#include "platform/QtImage.h"

namespace vlm::editor {

namespace {

// Patterns are given in both cases: file names on this system are case-sensitive.
QString bothCases(const QString& patterns) {
  QStringList out;
  // Empty pieces between ';' are skipped. Each pattern is added in lower case, and in upper case
  // too when the two differ, so "*" appears once and "*.JPG" gives "*.jpg *.JPG".
  for (const QString& pattern : patterns.split(';', Qt::SkipEmptyParts)) {
    out << pattern.toLower();
    if (pattern.toUpper() != pattern.toLower()) out << pattern.toUpper();
  }
  // Drops repeats, such as patterns in the table that differ only in case.
  out.removeDuplicates();
  return out.join(' ');
}

QStringList filters(const char* const (*pairs)[2], int count) {
  QStringList list;
  for (int i = 0; i < count; ++i) {
    QString description = QString::fromLatin1(pairs[i][0]).trimmed();
    QString patterns = bothCases(QString::fromLatin1(pairs[i][1]));
    // A trailing "(...)" is cut off, and the name is rebuilt in the form Qt expects. For example,
    // "JPEG Files (*.JPG;*.JPEG)" becomes "JPEG Files (*.jpg *.JPG *.jpeg *.JPEG)". "Image Files "
    // has no parenthesis and is only trimmed.
    if (description.endsWith(')')) description = description.left(description.lastIndexOf('(')).trimmed();
    list << description + " (" + patterns + ")";
  }
  return list;
}

}  // namespace

QStringList openFilters() {
  static const char* const pairs[][2] = {
      {"Image Files ", "*.BMP;*.JPG;*.JPEG;*.PCX;*.PNG;*.TGA;*.TIF;*.TIFF;*.PSD;*.WBMP;*.GIF"},
      {"Windows BMP Files (*.BMP)", "*.BMP"},
      {"JPEG Files (*.JPG;*.JPEG)", "*.JPG;*.JPEG"},
      {"ZSoft PCX Files (*.PCX)", "*.PCX"},
      {"Adobe Photoshop Files (*.PSD)", "*.PSD"},
      {"PNG Files (*.PNG)", "*.PNG"},
      {"Targa TGA Files (*.TGA)", "*.TGA"},
      {"Wireless Bitmap Files (*.WBMP)", "*.WBMP"},
      {"TIFF Files (*.TIF;*.TIFF)", "*.TIF;*.TIFF"},
      {"All files (*.*)", "*"},
  };
  // The count comes from std::size, so the table and its count cannot drift apart.
  return filters(pairs, static_cast<int>(std::size(pairs)));
}

QStringList saveAsFilters() {
  static const char* const pairs[][2] = {
      {"Image Files ", "*.BMP;*.JPG;*.JPEG;*.PCX;*.PNG;*.TGA;*.TIF;*.TIFF;*.PSD"},
      {"Windows BMP Files (*.BMP)", "*.BMP"},
      {"JPEG Files (*.JPG;*.JPEG)", "*.JPG;*.JPEG"},
      {"ZSoft PCX Files (*.PCX)", "*.PCX"},
      {"Adobe Photoshop Files (*.PSD)", "*.PSD"},
      {"PNG Files (*.PNG)", "*.PNG"},
      {"Targa TGA Files (*.TGA)", "*.TGA"},
      {"TIFF Files (*.TIF;*.TIFF)", "*.TIF;*.TIFF"},
      {"All files (*.*)", "*"},
  };
  return filters(pairs, static_cast<int>(std::size(pairs)));
}

int saveTypeForName(const std::string& path) {
  int type = imageTypeFromPath(path);
  // A name whose extension the format table does not know is saved as JPEG.
  return type == imgtype::kNone ? imgtype::kJpeg : type;
}

std::string pngNameForGif(const std::string& path) {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder, so "/a.b/photo" gives "/a.b/photo.png", while
  // "x.gif" gives "x.png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
  return path.substr(0, dot) + ".png";
}

FilePreview loadFilePreview(const QString& path) {
  FilePreview preview;
  CIDImage image;
  std::string bytes = pathBytes(path);
  bool jpeg = imageTypeFromPath(bytes) == imgtype::kJpeg;
  // The scale must be set before loading, and it is set only for names whose extension says JPEG.
  if (jpeg) image.setJpegDecodeScale(1, 8);
  // A non-zero result or no image leaves the preview empty: a null picture and 0 x 0, shown as the
  // grey cross and "No Image".
  if (image.loadFile(bytes) != 0 || !image.hasImage()) return preview;
  preview.picture = toQImage(image);
  preview.width = image.width();
  preview.height = image.height();
  // The size is corrected only when both the name and the loaded type are JPEG; otherwise the
  // loaded size stands.
  if (image.type() == imgtype::kJpeg && jpeg) {
    // An eighth rounds up (900 pixels decode to 113), so eight times the decoded size can be
    // wrong by up to 7 pixels: the size comes from the file's header where it can be read.
    QSize full = QImageReader(path).size();
    // The fallback multiplies the decoded size, so a 900-pixel side decoded to 113 is reported as
    // 904.
    preview.width = full.isValid() ? full.width() : image.width() * 8;
    preview.height = full.isValid() ? full.height() : image.height() * 8;
  }
  return preview;
}

QString previewSizeText(int width, int height) {
  if (width == 0 || height == 0) return "No Image";
  return QString::asprintf("%d x %d\nPixels", width, height);
}

QImage previewPicture(const QImage& picture, QSize area) {
  QImage out(area, QImage::Format_RGB32);
  // An empty area gives a null image, which is returned unfilled.
  if (out.isNull()) return out;
  out.fill(Qt::white);
  QSize inner = area - QSize(2, 2);
  QPainter painter(&out);
  if (picture.isNull() || inner.isEmpty()) {
    // The placeholder: a grey cross over the area.
    painter.setPen(Qt::gray);
    painter.drawLine(0, 0, area.width() - 1, area.height() - 1);
    painter.drawLine(area.width() - 1, 0, 0, area.height() - 1);
    return out;
  }
  QImage fitted = picture.scaled(inner, Qt::KeepAspectRatio, Qt::FastTransformation);
  // The fitted picture is centred in the whole area: 158 x 100 inside 160 x 160 is drawn at (1,
  // 30).
  painter.drawImage((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2, fitted);
  return out;
}

CPrevFileDlg::CPrevFileDlg(QWidget* parent, const QString& folder) : QFileDialog(parent, kOpenTitle, folder) {
  setObjectName("CPrevFileDlg");
  // The dialog's own widget layout is needed here, because the preview panel is inserted into it.
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::ReadOnly, false);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setNameFilters(openFilters());
  preview_ = new QCheckBox("&Preview", this);
  preview_->setChecked(true);
  picture_ = new QLabel(this);
  picture_->setFixedSize(160, 160);
  size_ = new QLabel("No Image", this);
  size_->setAlignment(Qt::AlignCenter);
  auto* panel = new QWidget(this);
  auto* column = new QVBoxLayout(panel);
  column->addWidget(preview_);
  column->addWidget(picture_);
  column->addWidget(size_);
  column->addStretch(1);
  // The panel becomes a new column to the right that spans every row. If the layout is not a grid,
  // the panel is not placed.
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
  connect(this, &QFileDialog::currentChanged, this, &CPrevFileDlg::showPreviewOf);
  // Entering a folder clears the preview.
  connect(this, &QFileDialog::directoryEntered, this, [this] { showPreviewOf({}); });
  connect(preview_, &QCheckBox::toggled, this, [this] {
    QStringList chosen = selectedFiles();
    // Toggling re-previews the first selected file, or clears the picture when nothing is
    // selected.
    showPreviewOf(chosen.isEmpty() ? QString() : chosen.front());
  });
  // Starts with the placeholder cross and "No Image".
  refreshPicture();
}

void CPrevFileDlg::showPreviewOf(const QString& path) {
  // Resetting first means that an unticked box, a folder or a failed load shows the placeholder
  // rather than the previous file.
  shown_ = {};
  if (preview_->isChecked() && !path.isEmpty() && QFileInfo(path).isFile()) shown_ = loadFilePreview(path);
  refreshPicture();
}

void CPrevFileDlg::refreshPicture() {
  picture_->setPixmap(QPixmap::fromImage(previewPicture(shown_.picture, picture_->size())));
  size_->setText(previewSizeText(shown_.width, shown_.height));
}

JpegQualityDialog::JpegQualityDialog(int quality, QWidget* parent) : QDialog(parent) {
  setWindowTitle("JPEG File Quality Dialog");
  setObjectName("JpegQualityDialog");
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel("Select JPEG Quality", this));
  spin_ = new QSpinBox(this);
  spin_->setRange(50, 100);
  // QSpinBox clamps a starting quality outside 50..100 to the nearer limit.
  spin_->setValue(quality);
  column->addWidget(spin_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int JpegQualityDialog::quality() const { return spin_->value(); }

}  // namespace vlm::editor
