/*
 * Builds the one printer the program shares and wraps a QPrinter as a page target. The printer is
 * made on first use of instance(): a PDF printer from the environment settings, else the default
 * system printer, else a PDF file when none is installed. runSetup and setChosen record that a
 * printer was picked. PrinterPageTarget needs beginDocument before newPage or drawing, and
 * endDocument closes the job; its destructor ends a job left open.
 */
#include "ProgramPrinter.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cstdio>

#include "print/PdfPrinterSettings.h"

namespace vlm::print {

ProgramPrinter& ProgramPrinter::instance() {
  // A function-local static, built on the first call and kept for the rest of the run.
  static ProgramPrinter printer;
  return printer;
}

ProgramPrinter::ProgramPrinter() {
  std::string error;
  std::optional<PdfPrinterSettings> pdf = pdfPrinterFromEnvironment(error);
  // Settings errors go to standard error; without settings the usual printer choice follows.
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  if (pdf) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(QFile::decodeName(QByteArray::fromStdString(pdf->output)));
    printer_->setResolution(pdf->dpi);
    QPageLayout layout(QPageSize(pdf->a4 ? QPageSize::A4 : QPageSize::Letter), QPageLayout::Portrait,
                       QMarginsF(pdf->left, pdf->top, pdf->right, pdf->bottom), QPageLayout::Inch);
    // Zero minimum margins keep the environment's small margins from being raised to a device
    // minimum.
    layout.setMinimumMargins(QMarginsF());
    printer_->setPageLayout(layout);
    chosen_ = automatic_ = true;
    return;
  }
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  printer_ = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                           : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (info.isNull()) {
    // No printer installed: pages go to a PDF in the documents folder.
    printer_->setOutputFormat(QPrinter::PdfFormat);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder is known.
    printer_->setOutputFileName(QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath("Vellumine.pdf"));
  }
  printer_->setPageOrientation(QPageLayout::Portrait);
}

bool ProgramPrinter::runSetup(QWidget* parent) {
  QPrintDialog dialog(printer_.get(), parent);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  // Cancelling leaves chosen_ as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  chosen_ = true;
  return true;
}

PageGeometry ProgramPrinter::geometry() const { return geometryOf(*printer_); }

PageGeometry geometryOf(const QPrinter& printer) {
  QRect paper = printer.paperRect(QPrinter::DevicePixel).toAlignedRect();
  QRect page = printer.pageRect(QPrinter::DevicePixel).toAlignedRect();
  PageGeometry g;
  g.physicalWidth = paper.width();
  g.physicalHeight = paper.height();
  // The offsets place the printable area inside the paper: a page rectangle starting 150 pixels
  // right of the paper's left edge gives offsetX 150.
  g.offsetX = page.left() - paper.left();
  g.offsetY = page.top() - paper.top();
  g.printableWidth = page.width();
  g.printableHeight = page.height();
  g.ppiX = printer.logicalDpiX();
  g.ppiY = printer.logicalDpiY();
  return g;
}

PrinterPageTarget::~PrinterPageTarget() {
  // Ends a job that was begun but never finished with endDocument.
  if (painter_.isActive()) painter_.end();
}

bool PrinterPageTarget::beginDocument(const QString& name) {
  // Name and creator are set before begin(), which starts the job.
  printer_.setDocName(name);
  printer_.setCreator(QStringLiteral("Vellumine"));
  return painter_.begin(&printer_) && healthy();
}

bool PrinterPageTarget::newPage() { return printer_.newPage() && healthy(); }

bool PrinterPageTarget::healthy() const {
  return painter_.isActive() && printer_.printerState() != QPrinter::Error &&
         printer_.printerState() != QPrinter::Aborted;
}

bool PrinterPageTarget::endDocument() {
  if (!painter_.isActive()) return false;
  // The error state is read before end() and combined with its result, so a job that failed while
  // drawing reports false even when end() succeeds.
  bool ok = printer_.printerState() != QPrinter::Error;
  return painter_.end() && ok;
}

}  // namespace vlm::print
