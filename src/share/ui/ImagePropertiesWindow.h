// The "Image Properties" window: one fixed-pitch list of the current photo's stored pictures
// (share/PhotoProperties.h) and camera data (exif/), opened modally over the main window.
#pragma once

#include <QDialog>

#include "exif/ExifList.h"
#include "share/PhotoProperties.h"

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

// The window's list: the picture lines, then the camera data of the best picture.
exif::ExifList imagePropertiesList(const PhotoProperties& photo);

// Lists the photo and runs the window modally. Memory running out while a picture is read is
// reported in a message box first; reading failures are lines of the list.
void showImageProperties(QWidget* parent, LibraryStore& store, DirectoryInfo& photo);

}  // namespace vlm
