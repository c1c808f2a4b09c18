// The "Image Properties" window: one fixed-pitch list of the current photo's stored pictures
// and camera data (see share/ImagePropertiesList.h), opened modally over the main window.
#pragma once

#include <QDialog>

#include "exif/ExifList.h"

class QListWidget;

namespace vlm {

class LibraryStore;
struct DirectoryInfo;

class ImagePropertiesWindow : public QDialog {
 public:
  // The list box scrolls at least this far sideways, so that long tag values can be read.
  static constexpr int kHorizontalExtent = 1600;

  explicit ImagePropertiesWindow(const exif::ExifList& lines, QWidget* parent = nullptr);

  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_;
};

// Lists the photo and runs the window modally. Memory running out while a picture is read is
// reported in a message box first; reading failures are lines of the list.
void showImageProperties(QWidget* parent, LibraryStore& store, DirectoryInfo& photo);

}  // namespace vlm
