/*
 * Connects the three print commands to the command host and runs them. Print Setup opens the
 * shared printer's dialog. Print Selected Images opens a preview dialog whose print callback
 * prints the photo pages inside a progress window. Print Report loads the stored report options,
 * lets the report dialog edit them through hooks, saves them, confirms the page count and prints
 * inside a progress window. All three share the single ProgramPrinter, so orientation and margins
 * set by one command stay on the printer for the next.
 */
#include "PrintingCommands.h"

#include <QMessageBox>

#include <QColorDialog>
#include <QFontDialog>
#include <QPageSetupDialog>

#include "PrintImageDialog.h"
#include "PrintReportDialog.h"
#include "engine/LibraryStore.h"
#include "print/ReportPage.h"
#include "print/ReportTexts.h"
#include "ProgramPrinter.h"
#include "print/LibraryPhotoPictures.h"
#include "print/PhotoPrintJob.h"
#include "print/PrintMessages.h"
#include "shell/CommandHost.h"
#include "shell/CommandIds.h"
#include "shell/TaskProgressWindow.h"

namespace vlm {

namespace {

using namespace vlm::print;

// The lambdas hold references to the window and the host, so the feedback may only be used while
// that progress window is alive, as it is inside each task.
PrintFeedback feedbackFor(TaskProgressWindow& window, CommandHost& host) {
  PrintFeedback feedback;
  feedback.step = [&window](const QString& text) { return window.progressStep(text); };
  feedback.confirm = [&window](const QString& question) {
    // Only an explicit Ok counts as yes; Cancel or any other answer gives false.
    return QMessageBox::question(&window, QStringLiteral("Vellumine"), question,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  };
  feedback.report = [&host](const QString& text) { host.report(text); };
  return feedback;
}

void printSelectedImages(CommandHost& host, const PrintablePhotos& photos) {
  // A missing selection callback is treated like an empty selection.
  std::vector<DirectoryInfo*> chosen = photos.selected ? photos.selected() : std::vector<DirectoryInfo*>{};
  // A focused row that is not selected gives no photos: an empty print job helps nobody.
  if (!host.currentPhoto() || chosen.empty()) {
    host.report(QString::fromLatin1(kPictureMustBeSelected));
    return;
  }
  ProgramPrinter& printer = ProgramPrinter::instance();
  // Setup runs only until a printer counts as chosen, and its result is not checked, so cancelling
  // it still goes on with the current printer.
  if (!printer.chosen()) printer.runSetup(host.dialogParent());
  // Photo pages are always portrait on the shared printer, whatever the report's page setup left
  // there.
  printer.printer().setPageOrientation(QPageLayout::Portrait);
  auto warn = [&host](const std::string& text) { host.report(QString::fromLatin1(text)); };
  LibraryPhotoPictures previewPictures(host.store(), chosen, warn);
  // Set after the dialog exists, because the dialog is built with the print callback; the callback
  // only runs from inside exec, when this already points at the dialog that parents the progress
  // window.
  PrintImageDialog* dialogPointer = nullptr;
  auto print = [&](const PhotoPageJob& job) {
    // Printing loads its own pictures: the preview repaints while progress steps let events through.
    LibraryPhotoPictures pictures(host.store(), chosen, warn);
    auto task = [&](TaskProgressWindow& window) {
      PrinterPageTarget target(printer.printer());
      return printPhotoPages(target, job, pictures, feedbackFor(window, host)).ok ? 1 : 0;
    };
    TaskProgressWindow window(TaskProgressWindow::PrintImages, QString::fromLatin1(kPrintImagesTitle),
                              {{TaskProgressWindow::PrintImages, task}}, dialogPointer);
    // The callback tells the dialog the job succeeded when the window's run result is nonzero.
    return window.run() != 0;
  };
  PrintImageDialog dialog(printer.geometry(), previewPictures, print, host.dialogParent());
  dialogPointer = &dialog;
  dialog.exec();
}

// Margins are kept in thousandths of an inch: a left value of 750 becomes 0.75 in.
void applyPageDefaults(QPrinter& printer, const PageDefaults& page) {
  printer.setPageOrientation(page.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  printer.setPageMargins(QMarginsF(page.left / 1000.0, page.top / 1000.0, page.right / 1000.0, page.bottom / 1000.0),
                         QPageLayout::Inch);
}

// "Page  and Printer Setup": margins and orientation into the page block, the printer kept.
bool reportPageSetup(QWidget* parent, ReportOptions& options) {
  ProgramPrinter& printer = ProgramPrinter::instance();
  // The stored margins and orientation go onto the printer first, so the dialog opens showing
  // them.
  applyPageDefaults(printer.printer(), options.page);
  // With the environment's PDF printer nothing is asked; false means the options were left
  // unchanged.
  if (printer.automatic()) return false;
  QPageSetupDialog dialog(&printer.printer(), parent);
  dialog.setWindowTitle(QStringLiteral("Print Report Setup Dialog"));
  if (dialog.exec() != QDialog::Accepted) return false;
  printer.setChosen();
  // Margins read back are rounded to thousandths: 0.7504 in gives int(750.4 + 0.5) = 750.
  QMarginsF margins = printer.printer().pageLayout().margins(QPageLayout::Inch);
  options.page.left = int(margins.left() * 1000 + 0.5);
  options.page.top = int(margins.top() * 1000 + 0.5);
  options.page.right = int(margins.right() * 1000 + 0.5);
  options.page.bottom = int(margins.bottom() * 1000 + 0.5);
  options.page.portrait = printer.printer().pageLayout().orientation() == QPageLayout::Portrait;
  options.page.initialised = true;
  return true;
}

// The platform's font dialog and a colour dialog, sizes kept to 4-100 points.
bool chooseReportFont(QWidget* parent, ReportFont& block) {
  // The size is in tenths of a point: 120 opens the dialog at 12 points.
  QFont initial(QString::fromLatin1(block.face));
  initial.setPointSizeF(block.size / 10.0);
  initial.setWeight(QFont::Weight(std::clamp(block.weight, 100, 900)));
  initial.setItalic(block.italic);
  initial.setUnderline(block.underline);
  bool ok = false;
  QFont font = QFontDialog::getFont(&ok, initial, parent);
  if (!ok) return false;
  // The colour packs red in the low byte, then green, then blue, so 0x00FF00 is pure green.
  QColor start(int(block.colour & 0xFF), int((block.colour >> 8) & 0xFF), int((block.colour >> 16) & 0xFF));
  QColor colour = QColorDialog::getColor(start, parent);
  // Cancelling the colour dialog keeps the old colour, while the chosen font still applies.
  if (!colour.isValid()) colour = start;
  // Sizes are clamped to 40-1000 tenths: a 2.5-point font is saved as 40, a 150-point one as 1000.
  block.size = std::clamp(int(font.pointSizeF() * 10 + 0.5), 40, 1000);
  block.colour = std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 | std::uint32_t(colour.blue()) << 16;
  block.italic = font.italic();
  block.underline = font.underline();
  block.weight = font.weight();
  // The face is cut to fewer than kFaceBytes bytes; characters outside Latin-1 become question
  // marks in toLatin1.
  block.face = font.family().toLatin1().left(kFaceBytes - 1).toStdString();
  return true;
}

void printReport(CommandHost& host, const PrintablePhotos& photos) {
  LibraryStore& store = host.store();
  ReportOptions options = readReportOptions(store, store.path());
  // Options without page settings get defaults, which are stored under PrintReportPageDefaults at
  // once.
  if (!options.page.initialised) {
    options.page = PageDefaults{1000, 1000, 1000, 1000, true, true};
    store.VLM_SetArrayOption("PrintReportPageDefaults", encodePageDefaults(options.page), false);
  }
  QWidget* parent = host.dialogParent();
  // Its result is ignored: when cancelled, the options keep their values.
  reportPageSetup(parent, options);
  auto warn = [&host](const std::string& text) { host.report(QString::fromLatin1(text)); };
  ReportDialogHooks hooks;
  // Geometry is read again on each call, so it follows page-setup changes made from inside the
  // dialog.
  hooks.geometry = [] { return ProgramPrinter::instance().geometry(); };
  hooks.pageSetup = [parent](ReportOptions& o) { return reportPageSetup(parent, o); };
  hooks.pictures = [&store, warn](const std::vector<DirectoryInfo*>& set) -> std::unique_ptr<PhotoPictures> {
    return std::make_unique<LibraryPhotoPictures>(store, set, warn);
  };
  hooks.texts = [&store](const ReportOptions& o, const std::vector<DirectoryInfo*>& set) {
    return reportTexts(store, set, o);
  };
  hooks.chooseFont = [parent](ReportFont& font) { return chooseReportFont(parent, font); };
  hooks.message = [&host](const QString& text) { host.report(text); };
  PrintReportDialog dialog(options, store.columns(), photos.selected ? photos.selected() : std::vector<DirectoryInfo*>{},
                           photos.listed ? photos.listed() : std::vector<DirectoryInfo*>{}, hooks, parent);
  if (dialog.exec() != QDialog::Accepted) return;
  const ReportOptions& chosen = dialog.options();
  // Saved as soon as the dialog is accepted, so cancelling the confirmation below still keeps the
  // choices.
  writeReportOptions(store, chosen, false);
  std::vector<DirectoryInfo*> set = dialog.photos();
  // The same texts feed both the page count and the printing.
  std::vector<QString> texts = reportTexts(store, set, chosen);
  ProgramPrinter& printer = ProgramPrinter::instance();
  // The accepted page settings go onto the printer before layout, so the page count uses the
  // geometry that will be printed.
  applyPageDefaults(printer.printer(), chosen.page);
  int pages = layoutReport(printer.geometry(), chosen, texts).pageCount;
  // Only an interactive printer asks for confirmation; the environment's PDF printer prints
  // straight away.
  if (!printer.automatic() &&
      QMessageBox::question(parent, QStringLiteral("Vellumine"),
                            QStringLiteral("Confirm printing report containing %1 page(s)").arg(pages),
                            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  LibraryPhotoPictures pictures(store, set, warn);
  int start = dialog.startPage();
  auto task = [&](TaskProgressWindow& window) {
    PrinterPageTarget target(printer.printer());
    return printReportPages(target, chosen, texts, start, pictures, feedbackFor(window, host)).ok ? 1 : 0;
  };
  TaskProgressWindow window(TaskProgressWindow::PrintReport, QString::fromLatin1(kPrintReportTitle),
                            {{TaskProgressWindow::PrintReport, task}}, parent);
  window.run();
}

}  // namespace

// Each handler keeps a reference to host, so the host must outlive them; photos is copied into
// both print handlers.
void attachPrinting(CommandHost& host, PrintablePhotos photos) {
  host.setHandler(cmd::PrintSetup, [&host] { print::ProgramPrinter::instance().runSetup(host.dialogParent()); });
  host.setHandler(cmd::PrintSelected, [&host, photos] { printSelectedImages(host, photos); });
  host.setHandler(cmd::PrintReport, [&host, photos] { printReport(host, photos); });
}

}  // namespace vlm
