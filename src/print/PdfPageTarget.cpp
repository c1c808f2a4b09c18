/*
 * Sets up a QPdfWriter with the chosen paper, resolution and margins and draws through a single
 * painter on it. geometry reads the sheet and margin rectangles back from the writer's layout in
 * device pixels. beginDocument must come before drawing and newPage. A failure to begin or to
 * start a page stays in failed_, so healthy and endDocument report it.
 */
#include "PdfPageTarget.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>

namespace vlm::print {

PageGeometry geometryOf(const QPageLayout& layout, int dpi) {
  QRect full = layout.fullRectPixels(dpi);
  QRect paint = layout.paintRectPixels(dpi);
  PageGeometry g;
  g.physicalWidth = full.width();
  g.physicalHeight = full.height();
  g.offsetX = paint.left();
  g.offsetY = paint.top();
  g.printableWidth = paint.width();
  g.printableHeight = paint.height();
  g.ppiX = g.ppiY = dpi;
  return g;
}

PdfPageTarget::PdfPageTarget(const PdfPrinterSettings& settings)
    : writer_(std::make_unique<QPdfWriter>(QFile::decodeName(QByteArray::fromStdString(settings.output)))) {
  writer_->setResolution(settings.dpi);
  writer_->setCreator(QStringLiteral("Vellumine"));
  QPageLayout layout(QPageSize(settings.a4 ? QPageSize::A4 : QPageSize::Letter), QPageLayout::Portrait,
                     QMarginsF(settings.left, settings.top, settings.right, settings.bottom), QPageLayout::Inch);
  // The minimum margins are cleared in full-page mode before standard mode is restored, so the
  // margins given, down to zero, stay in effect.
  layout.setMode(QPageLayout::FullPageMode);
  layout.setMinimumMargins(QMarginsF());
  layout.setMode(QPageLayout::StandardMode);
  writer_->setPageLayout(layout);
}

PdfPageTarget::~PdfPageTarget() {
  // Ends the painter when endDocument was never called, so the writer is not destroyed while it is
  // still being painted on.
  if (painter_.isActive()) painter_.end();
}

PageGeometry PdfPageTarget::geometry() const { return geometryOf(writer_->pageLayout(), writer_->resolution()); }

bool PdfPageTarget::beginDocument(const QString& name) {
  writer_->setTitle(name);
  failed_ = !painter_.begin(writer_.get());
  return !failed_;
}

bool PdfPageTarget::newPage() {
  // After a failure, later pages are refused without asking the writer.
  if (failed_ || !writer_->newPage()) failed_ = true;
  return !failed_;
}

bool PdfPageTarget::healthy() const { return !failed_ && painter_.isActive(); }

bool PdfPageTarget::endDocument() {
  // A document that never began cannot end successfully.
  if (!painter_.isActive()) return false;
  return painter_.end() && !failed_;
}

}  // namespace vlm::print
