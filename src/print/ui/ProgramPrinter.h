// The program's printer: one for the whole run, shared by photo printing and the report. It is
// the system's default printer in high resolution, portrait; with no printer installed it writes a
// PDF. VLM_PRINTER_PDF (with VLM_PRINTER_PAPER, _DPI, _MARGINS; see print/PdfPrinterSettings.h)
// makes it a PDF printer that counts as chosen, so the program prints without any dialog.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>

#include "print/PageGeometry.h"
#include "print/PageTarget.h"

class QWidget;

namespace vlm::print {

class ProgramPrinter {
 public:
  static ProgramPrinter& instance();

  QPrinter& printer() { return *printer_; }
  // Whether a printer was chosen in this run (Print Setup accepted, the page setup, or the environment).
  bool chosen() const { return chosen_; }
  void setChosen() { chosen_ = true; }
  // The printer came from VLM_PRINTER_PDF: the program prints without asking anything.
  bool automatic() const { return automatic_; }
  // Print Setup: the platform's print dialog; it only keeps the choice.
  bool runSetup(QWidget* parent);
  // The page as the printer reports it, portrait unless the caller set the orientation.
  PageGeometry geometry() const;

 private:
  ProgramPrinter();
  std::unique_ptr<QPrinter> printer_;
  bool chosen_ = false;
  bool automatic_ = false;
};

// The geometry a printer reports: paper and page rectangles in device pixels and its resolution.
PageGeometry geometryOf(const QPrinter& printer);

// Pages onto a printer; the drawing origin is the printable area's corner.
class PrinterPageTarget final : public PageTarget {
 public:
  explicit PrinterPageTarget(QPrinter& printer) : printer_(printer) {}
  ~PrinterPageTarget() override;
  PageGeometry geometry() const override { return geometryOf(printer_); }
  bool beginDocument(const QString& name) override;
  QPainter& painter() override { return painter_; }
  bool newPage() override;
  bool healthy() const override;
  bool endDocument() override;

 private:
  QPrinter& printer_;
  QPainter painter_;
};

}  // namespace vlm::print
