// The editor's file dialogs and rules: the open dialog with its preview panel, the file-type
// filters, the save type of a name, and the JPEG quality dialog.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <string>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace vlm::editor {

inline constexpr const char* kOpenTitle = "Open Image File for Editing";
// Filters as pairs of description and patterns; Save As offers no type it cannot write.
QStringList openFilters();
QStringList saveAsFilters();

// The type a Save As name is written as: its extension's type, JPEG when the extension is not
// in the format table.
int saveTypeForName(const std::string& path);
// A name ending in ".gif" holds PNG data after saving; the image object reads a ".gif" name as
// GIF, so such a save goes to the same name with ".png" instead.
std::string pngNameForGif(const std::string& path);

// What the preview panel shows for a file: the picture (JPEG decoded at one eighth) and the
// image's full size (0 x 0 when it does not load).
struct FilePreview {
  QImage picture;
  int width = 0;
  int height = 0;
};
FilePreview loadFilePreview(const QString& path);
// "%d x %d\nPixels", or "No Image" when either is 0.
QString previewSizeText(int width, int height);
// The picture fitted into the area less one pixel on each side, centred on white.
QImage previewPicture(const QImage& picture, QSize area);

class CPrevFileDlg : public QFileDialog {
  Q_OBJECT
 public:
  explicit CPrevFileDlg(QWidget* parent, const QString& folder = {});
  QLabel* sizeLabel() const { return size_; }
  QCheckBox* previewBox() const { return preview_; }
  void showPreviewOf(const QString& path);

 private:
  void refreshPicture();

  QCheckBox* preview_;
  QLabel* picture_;
  QLabel* size_;
  FilePreview shown_;
};

class JpegQualityDialog : public QDialog {
  Q_OBJECT
 public:
  JpegQualityDialog(int quality, QWidget* parent);
  int quality() const;
  QSpinBox* spin() const { return spin_; }

 private:
  QSpinBox* spin_;
};

}  // namespace vlm::editor
