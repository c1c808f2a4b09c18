#include "PrintingCommands.h"

#include <QMessageBox>

#include "PrintImageDialog.h"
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

PrintFeedback feedbackFor(TaskProgressWindow& window, CommandHost& host) {
  PrintFeedback feedback;
  feedback.step = [&window](const QString& text) { return window.progressStep(text); };
  feedback.confirm = [&window](const QString& question) {
    return QMessageBox::question(&window, QStringLiteral("Vellumine"), question,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  };
  feedback.report = [&host](const QString& text) { host.report(text); };
  return feedback;
}

void printSelectedImages(CommandHost& host, const PrintablePhotos& photos) {
  std::vector<DirectoryInfo*> chosen = photos.selected ? photos.selected() : std::vector<DirectoryInfo*>{};
  // A focused row that is not selected gives no photos: an empty print job helps nobody.
  if (!host.currentPhoto() || chosen.empty()) {
    host.report(QString::fromLatin1(kPictureMustBeSelected));
    return;
  }
  ProgramPrinter& printer = ProgramPrinter::instance();
  if (!printer.chosen()) printer.runSetup(host.dialogParent());
  printer.printer().setPageOrientation(QPageLayout::Portrait);
  auto warn = [&host](const std::string& text) { host.report(QString::fromLatin1(text)); };
  LibraryPhotoPictures previewPictures(host.store(), chosen, warn);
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
    return window.run() != 0;
  };
  PrintImageDialog dialog(printer.geometry(), previewPictures, print, host.dialogParent());
  dialogPointer = &dialog;
  dialog.exec();
}

}  // namespace

void attachPrinting(CommandHost& host, PrintablePhotos photos) {
  host.setHandler(cmd::PrintSetup, [&host] { print::ProgramPrinter::instance().runSetup(host.dialogParent()); });
  host.setHandler(cmd::PrintSelected, [&host, photos] { printSelectedImages(host, photos); });
}

}  // namespace vlm
