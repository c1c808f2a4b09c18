// The "Print Image Dialog": the print type list, a live preview of each page, copies, preview page
// and the cut-out lines box. OK hands the chosen job to the print callback; the dialog closes only
// when printing succeeded.
#pragma once

#include <QDialog>
#include <functional>

#include "print/PageGeometry.h"
#include "print/PhotoLayout.h"
#include "print/PhotoPage.h"
#include "print/PhotoPictures.h"
#include "print/PrintTypes.h"

class QCheckBox;
class QListWidget;
class QSpinBox;

namespace vlm::print {

class PhotoPreview;

class PrintImageDialog final : public QDialog {
  Q_OBJECT
 public:
  using Print = std::function<bool(const PhotoPageJob& job)>;
  // geometry: the program's printer's page, read once when the dialog opens.
  PrintImageDialog(const PageGeometry& geometry, PhotoPictures& photos, Print print, QWidget* parent = nullptr);

  PhotoPageJob job() const;
  int currentType() const { return type_; }
  int previewPage() const;
  const PhotoLayout& previewLayout() const { return layout_; }
  const DrawScale& scale() const { return scale_; }
  // Lays the current page out at the preview's scale and draws it.
  void drawPreview(QPainter& painter);

  void accept() override;

 private:
  void typeChosen(int row);
  void relayout();

  PageGeometry geometry_;
  DrawScale scale_;
  PrintTypeTable types_;
  PhotoPictures& photos_;
  Print print_;
  int type_ = kFirstPrintType;
  PhotoLayout layout_;
  QListWidget* list_;
  PhotoPreview* preview_;
  QSpinBox* copies_;
  QSpinBox* page_;
  QCheckBox* cutLines_;
};

}  // namespace vlm::print
