// The "Print Report Dialog": titles and their fonts, columns, picture side and size, the photo set,
// page setup, start page, the display information and its font, column names, separator, and a
// live preview of any page.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "print/PageGeometry.h"
#include "print/PhotoPictures.h"
#include "print/ReportLayout.h"
#include "print/ReportOptions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vlm {
struct ColumnDefinition;
struct DirectoryInfo;
}  // namespace vlm

namespace vlm::print {

struct DisplayInfoBoxes;

struct ReportDialogHooks {
  std::function<PageGeometry()> geometry;  // the program's printer, as it is now
  // Page setup: may change the options' page block; true when accepted.
  std::function<bool(ReportOptions&)> pageSetup;
  std::function<std::unique_ptr<PhotoPictures>(const std::vector<DirectoryInfo*>&)> pictures;
  std::function<std::vector<QString>(const ReportOptions&, const std::vector<DirectoryInfo*>&)> texts;
  // A font dialog preset from the block; false when cancelled.
  std::function<bool(ReportFont&)> chooseFont;
  std::function<void(const QString&)> message;
};

class PrintReportDialog final : public QDialog {
  Q_OBJECT
 public:
  PrintReportDialog(ReportOptions options, const std::vector<ColumnDefinition>& columns,
                    std::vector<DirectoryInfo*> selected, std::vector<DirectoryInfo*> listed, ReportDialogHooks hooks,
                    QWidget* parent = nullptr);
  ~PrintReportDialog() override;

  const ReportOptions& options() const { return options_; }
  int startPage() const;
  // The photos the report prints: the selected ones, or every listed one; the first 1000.
  std::vector<DirectoryInfo*> photos() const;
  const ReportLayout& previewLayout() const { return layout_; }
  void drawPreview(QPainter& painter, QSize area);

 private:
  void readControls();
  void relayout();
  void columnsChosen(bool two);
  void sizeChosen(int index);
  void allToggled();
  void pickFont(ReportFont& font);

  ReportOptions options_;
  std::vector<DirectoryInfo*> selected_, listed_;
  ReportDialogHooks hooks_;
  std::unique_ptr<PhotoPictures> pictures_;
  std::vector<QString> texts_;
  PageGeometry geometry_;
  ReportLayout layout_;
  QLineEdit* head1_;
  QLineEdit* head2_;
  QRadioButton* single_;
  QRadioButton* two_;
  QRadioButton* left_;
  QRadioButton* right_;
  QCheckBox* all_;
  QSpinBox* start_;
  QComboBox* size_;
  std::unique_ptr<DisplayInfoBoxes> info_;
  QCheckBox* columnNames_;
  QComboBox* separator_;
  QSpinBox* page_;
  QWidget* preview_;
};

inline constexpr const char* kTwoColumnsTooWide = "Two column printing is not allowed if image size is greater than 3 inches";
inline constexpr const char* kSizeTooWide = "Image size cannot be larger than 3\" and use two column printing";
inline constexpr const char* kReportLimit =
    "The limit for printing photos within this report feature is 1,000,\nOnly the first 1,000 will be printed.";

}  // namespace vlm::print
