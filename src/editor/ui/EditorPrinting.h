// Printing the document image: the photo print dialog for one picture, on the program's printer.
#pragma once

#include <QString>
#include <functional>

#include "print/PhotoPictures.h"

class QWidget;

namespace vlm {
class CIDImage;
}

namespace vlm::editor {

// The document image as the one photo to print; its caption is the file-name part of the path.
class DocumentPictures final : public print::PhotoPictures {
 public:
  DocumentPictures(const CIDImage& image, const QString& path);
  int count() const override { return 1; }
  QString name(int index) const override;
  QImage picture(int index, print::PictureUse use) override;

 private:
  const CIDImage& image_;
  QString fileName_;
};

struct EditorPrintHooks {
  std::function<bool(const QString& question)> confirm;  // true: OK
  std::function<void(const QString& message)> report;
};

// Shows the dialog; OK prints the chosen job as the document "Vellumine Photos" and closes it,
// whatever printing gave. Returns whether pages were printed.
bool runEditorPrintDialog(QWidget* parent, const CIDImage& image, const QString& path, const EditorPrintHooks& hooks);

}  // namespace vlm::editor
