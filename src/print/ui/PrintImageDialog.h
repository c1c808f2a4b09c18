// The "Print Image Dialog": the print type list, a live preview of each page, copies, preview page
// and the cut-out lines box. OK hands the chosen job to the print callback; in the program the
// dialog closes only when printing succeeded. The editor shows the same dialog for its one picture:
// no preview-page spin, its own id for the cut-out box, and it closes whatever printing gave.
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

struct PrintImageDialogForm {
  bool previewPageSpin = true;
  const char* cutLinesId = "1002";
  bool closeWhateverOutcome = false;
};

// The editor's form of the dialog.
inline constexpr PrintImageDialogForm kEditorPrintForm{false, "1031", true};

class PrintImageDialog final : public QDialog {
  Q_OBJECT
 public:
  using Print = std::function<bool(const PhotoPageJob& job)>;
  // geometry: the program's printer's page, read once when the dialog opens.
  PrintImageDialog(const PageGeometry& geometry, PhotoPictures& photos, Print print, QWidget* parent = nullptr,
                   PrintImageDialogForm form = {});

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
  PrintImageDialogForm form_;
  int type_ = kFirstPrintType;
  PhotoLayout layout_;
  QListWidget* list_;
  PhotoPreview* preview_;
  QSpinBox* copies_;
  QSpinBox* page_ = nullptr;  // none in the editor's form: the preview shows page 1
  QCheckBox* cutLines_;
};

}  // namespace vlm::print
