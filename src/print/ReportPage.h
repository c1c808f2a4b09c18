// Drawing and printing report pages.
#pragma once

#include <functional>

#include "PageTarget.h"
#include "PhotoPage.h"
#include "PhotoPictures.h"
#include "PrintRun.h"
#include "ReportLayout.h"

class QPainter;

namespace vlm::print {

struct ReportPageJob {
  const ReportOptions* options = nullptr;
  const ReportLayout* layout = nullptr;
  const std::vector<QString>* texts = nullptr;
  int startPage = 1;
  int ry = 0;           // the printer's pixels per inch in y (fonts)
  bool printing = true;  // else the preview: thumbnails, pictures at the box's corner
};

// Draws page (1-based) in printer units with the origin at the sheet's corner. healthy is asked
// after every tile when printing.
PageOutcome drawReportPage(QPainter& painter, const ReportPageJob& job, int page, PhotoPictures& photos,
                           const std::function<bool()>& healthy = {});

// The footer's text: the start page number + page - 1.
QString footerNumber(int startPage, int page);

// Prints every page: "Printing page %d" before each; stops on cancel or failure.
PrintOutcome printReportPages(PageTarget& target, const ReportOptions& options, const std::vector<QString>& texts,
                              int startPage, PhotoPictures& photos, const PrintFeedback& feedback);

}  // namespace vlm::print
