/*
 * Runs a photo print job on a page target. It checks the device and the photo count, lays the
 * photos out once at the printer's scale, and asks before large runs. It then opens the document
 * and draws each page with drawPhotoPage, which checks the target's health after every tile. The
 * target's calls run in the order beginDocument, newPage before every page after the first, then
 * endDocument. endDocument runs whether the loop finished, was cancelled or failed.
 */
#include "PhotoPrintJob.h"

#include "PrintMessages.h"

namespace vlm::print {

PrintOutcome printPhotoPages(PageTarget& target, const PhotoPageJob& job, PhotoPictures& photos,
                             const PrintFeedback& feedback) {
  PrintOutcome outcome;
  // Without a step callback nothing can cancel, so the lambda answers false.
  auto step = [&](const QString& text) { return feedback.step ? feedback.step(text) : false; };
  auto report = [&](const char* text) {
    if (feedback.report) feedback.report(QString::fromLatin1(text));
  };
  step(QString::fromLatin1(kPreparingToPrint));
  PageGeometry geometry = target.geometry();
  if (!geometry.usable() || photos.count() <= 0) {
    report(kPaintDibFailed);
    return outcome;
  }
  DrawScale scale = printerScale(geometry);
  PhotoLayout layout = layoutPhotos(scale, job.type.width, job.type.height, job.copies, photos.count());
  int pages = layout.pageCount;
  // Asked before the document starts, so that saying Cancel leaves no empty print job behind.
  if (pages > kManyPages && !(feedback.confirm && feedback.confirm(QString::fromLatin1(kManyPagesQuestion))))
    return outcome;
  if (!target.beginDocument(QString::fromLatin1(kPhotosDocument))) {
    report(kPaintDibFailed);
    return outcome;
  }
  bool ok = true;
  for (int page = 1; page <= pages; ++page) {
    if (step(QString::fromLatin1(kPrintingPageOf).arg(page).arg(pages))) {
      outcome.cancelled = true;
      break;
    }
    if (page > 1 && !target.newPage()) {
      report(kPaintDibFailed);
      ok = false;
      break;
    }
    PageOutcome drawn = drawPhotoPage(target.painter(), scale, layout, job, page, photos,
                                      [&target] { return target.healthy(); });
    // Counted even for a page that failed, since that page was already begun on the device.
    ++outcome.pagesSent;
    if (drawn == PageOutcome::DeviceFailed) report(kPaintDibFailed);
    if (drawn != PageOutcome::Done) {
      ok = false;
      break;
    }
  }
  if (!target.endDocument()) ok = false;
  outcome.ok = ok;
  return outcome;
}

}  // namespace vlm::print
