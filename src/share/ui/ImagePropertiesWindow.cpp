#include "ImagePropertiesWindow.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>

#include "exif/ListExifData.h"
#include "pictures/LibraryOptions.h"

namespace vlm {

ImagePropertiesWindow::ImagePropertiesWindow(const exif::ExifList& lines, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName("172");
  setWindowTitle("Image Properties");
  if (parent) setWindowIcon(parent->window()->windowIcon());
  resize(720, 420);

  list_->setObjectName("1100");
  // Fixed pitch: the names are right-aligned to one column and the hex dumps line up.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  const QFontMetrics metrics(list_->font());
  for (const auto& [key, text] : lines) {
    auto* item = new QListWidgetItem(QString::fromLatin1(text.data(), qsizetype(text.size())), list_);
    // Every row claims the whole extent, so the list scrolls sideways that far; a longer row
    // widens it rather than being cut off.
    int width = std::max(kHorizontalExtent, metrics.horizontalAdvance(item->text()) + 8);
    item->setSizeHint(QSize(width, metrics.height() + 2));
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
}

exif::ExifList imagePropertiesList(const PhotoProperties& photo) {
  exif::ExifList list;
  for (const auto& line : photo.lines) list.insert(line, 0);
  if (!photo.cameraName.empty()) exif::ListExifData(photo.camera, photo.cameraName, list);
  return list;
}

void showImageProperties(QWidget* parent, LibraryStore& store, DirectoryInfo& photo) {
  LibraryStoreOptions options(store);
  PhotoProperties properties = readPhotoProperties(store, options, photo, [parent](const std::string& text) {
    QMessageBox::warning(parent, "Vellumine", QString::fromLatin1(text.c_str()), QMessageBox::Ok);
  });
  ImagePropertiesWindow window(imagePropertiesList(properties), parent);
  window.exec();
}

}  // namespace vlm
