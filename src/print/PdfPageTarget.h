// Pages into a PDF file, with the geometry a printer with that paper, resolution and margins
// would report.
#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "PageTarget.h"
#include "PdfPrinterSettings.h"

namespace vlm::print {

class PdfPageTarget final : public PageTarget {
 public:
  explicit PdfPageTarget(const PdfPrinterSettings& settings);
  ~PdfPageTarget() override;

  PageGeometry geometry() const override;
  bool beginDocument(const QString& name) override;
  QPainter& painter() override { return painter_; }
  bool newPage() override;
  bool healthy() const override;
  bool endDocument() override;

 private:
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  bool failed_ = false;
};

// The geometry of a page layout at a resolution: the sheet, the printable area inside the margins.
PageGeometry geometryOf(const QPageLayout& layout, int dpi);

}  // namespace vlm::print
