/*
 * Draws report pages from a finished layout and runs a report print job. drawReportPage paints the
 * titles, the footer number and, for each entry on the requested page, its picture and text. When
 * printing it tiles the picture with a health check; the preview draws the picture whole.
 * printReportPages opens the document and lays the report out once at the device's resolution. It
 * then sends the pages one by one, shifting the painter by the device's offsets for each page.
 */
#include "ReportPage.h"

#include <QPainter>
#include <climits>

#include "PrintMessages.h"
#include "TiledPicture.h"

namespace vlm::print {

namespace {

QColor colourOf(const ReportFont& font) {
  // Red is the low byte of the stored colour.
  return QColor(int(font.colour & 0xFF), int((font.colour >> 8) & 0xFF), int((font.colour >> 16) & 0xFF));
}

void drawLine(QPainter& painter, const QRect& box, const QString& text, const ReportFont& block, int ry) {
  // An empty box, as for a title with no text, draws nothing.
  if (box.isEmpty()) return;
  painter.setFont(reportFont(block, ry));
  painter.setPen(colourOf(block));
  painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

}  // namespace

QString footerNumber(int startPage, int page) { return QString::number(startPage + page - 1); }

PageOutcome drawReportPage(QPainter& painter, const ReportPageJob& job, int page, PhotoPictures& photos,
                           const std::function<bool()>& healthy) {
  const ReportOptions& o = *job.options;
  const ReportLayout& layout = *job.layout;
  painter.save();
  drawLine(painter, layout.title1, QString::fromLatin1(o.head1), o.head1Font, job.ry);
  drawLine(painter, layout.title2, QString::fromLatin1(o.head2), o.head2Font, job.ry);
  drawLine(painter, layout.footer, footerNumber(job.startPage, page), o.bodyFont, job.ry);
  QFont body = reportFont(o.bodyFont, job.ry);
  PageOutcome outcome = PageOutcome::Done;
  for (const ReportEntry& entry : layout.entries) {
    // Entries are not grouped by page, so each page scans the whole list.
    if (entry.page != page) continue;
    QImage picture = photos.picture(entry.photo, job.printing ? PictureUse::Best : PictureUse::Thumbnail);
    // A picture that cannot be loaded ends the page there, and the page's later entries are not
    // drawn.
    if (picture.isNull()) {
      outcome = PageOutcome::PictureFailed;
      break;
    }
    PicturePlacement placement = fitPicture(picture.size(), entry.picture);
    if (job.printing) {
      int tile = tileSide(job.ry);
      if (!drawTiled(painter, picture, placement, tile, tile, healthy)) {
        outcome = PageOutcome::DeviceFailed;
        break;
      }
    } else {
      // The preview puts the fitted picture at the box's corner.
      placement.target.moveTopLeft(entry.picture.topLeft());
      // INT_MAX tiles put the whole picture in one tile, no health check is passed, and the result
      // is not used.
      drawTiled(painter, picture, placement, INT_MAX, INT_MAX, {});
    }
    const QString& text = (*job.texts)[entry.photo];
    painter.setFont(body);
    painter.setPen(colourOf(o.bodyFont));
    painter.drawText(entry.text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     text.isEmpty() ? QStringLiteral(" ") : text);
  }
  painter.restore();
  return outcome;
}

PrintOutcome printReportPages(PageTarget& target, const ReportOptions& options, const std::vector<QString>& texts,
                              int startPage, PhotoPictures& photos, const PrintFeedback& feedback) {
  PrintOutcome outcome;
  auto step = [&](const QString& text) { return feedback.step ? feedback.step(text) : false; };
  step(QString::fromLatin1(kPreparingToPrint));
  PageGeometry geometry = target.geometry();
  if (!geometry.usable() || !target.beginDocument(QString::fromLatin1(kReportDocument))) {
    if (feedback.report) feedback.report(QString::fromLatin1(kPaintDibFailed));
    return outcome;
  }
  ReportLayout layout = layoutReport(geometry, options, texts);
  // ry comes from the printer, so fonts are sized for the device; printing is true, so pictures
  // use the best stored picture and are tiled.
  ReportPageJob job{&options, &layout, &texts, startPage, geometry.ppiY, true};
  bool ok = true;
  for (int page = 1; page <= layout.pageCount; ++page) {
    if (step(QString::fromLatin1(kPrintingPage).arg(page))) {
      outcome.cancelled = true;
      break;
    }
    if (page > 1 && !target.newPage()) {
      if (feedback.report) feedback.report(QString::fromLatin1(kPaintDibFailed));
      ok = false;
      break;
    }
    QPainter& painter = target.painter();
    painter.save();
    painter.translate(-geometry.offsetX, -geometry.offsetY);  // the layout's origin is the sheet's corner
    PageOutcome drawn = drawReportPage(painter, job, page, photos, [&target] { return target.healthy(); });
    painter.restore();
    ++outcome.pagesSent;
    if (drawn == PageOutcome::DeviceFailed && feedback.report) feedback.report(QString::fromLatin1(kPaintDibFailed));
    if (drawn != PageOutcome::Done) {
      ok = false;
      break;
    }
    // Asked again after each page with an empty message, so a cancel pressed while a page was
    // drawing stops the run before the next page.
    if (step(QString())) {
      outcome.cancelled = true;
      break;
    }
  }
  // Reached on every path after beginDocument succeeded, including cancel and failure.
  if (!target.endDocument()) ok = false;
  outcome.ok = ok;
  return outcome;
}

}  // namespace vlm::print
