/*
 * This file connects the document image to the shared photo print dialog. DocumentPictures
 * presents the image as one named picture, and runEditorPrintDialog opens the dialog with a print
 * callback that sends jobs to the program-wide printer. The callback records whether any page went
 * out, and that record is the function's result once the modal dialog returns.
 */
#include "EditorPrinting.h"

#include <QFileInfo>

#include "image/CIDImage.h"
#include "platform/QtImage.h"
#include "print/PhotoPrintJob.h"
#include "print/ui/PrintImageDialog.h"
#include "print/ui/ProgramPrinter.h"

namespace vlm::editor {

DocumentPictures::DocumentPictures(const CIDImage& image, const QString& path)
    : image_(image), fileName_(QFileInfo(path).fileName()) {}

QString DocumentPictures::name(int) const { return fileName_; }

// The preview and the printer get the same picture: the document image at full size.
QImage DocumentPictures::picture(int, print::PictureUse) { return viewOf(image_); }

bool runEditorPrintDialog(QWidget* parent, const CIDImage& image, const QString& path, const EditorPrintHooks& hooks) {
  print::ProgramPrinter& printer = print::ProgramPrinter::instance();
  // Portrait is set again before every dialog, replacing whatever orientation was last used.
  printer.printer().setPageOrientation(QPageLayout::Portrait);
  DocumentPictures pictures(image, path);
  bool printed = false;
  auto print = [&](const print::PhotoPageJob& job) {
    print::PrintFeedback feedback;
    feedback.confirm = hooks.confirm;
    feedback.report = hooks.report;
    print::PrinterPageTarget target(printer.printer());
    // Each run of the callback overwrites printed, so the last job decides the result.
    printed = print::printPhotoPages(target, job, pictures, feedback).pagesSent > 0;
    return printed;
  };
  print::PrintImageDialog dialog(printer.geometry(), pictures, print, parent, print::kEditorPrintForm);
  dialog.exec();
  return printed;
}

}  // namespace vlm::editor
