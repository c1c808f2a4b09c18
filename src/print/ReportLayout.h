// The report's pages in printer device units (origin at the sheet's corner): margins, titles,
// footer, body, and for every photo its page, picture box and text box.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "PageGeometry.h"
#include "ReportOptions.h"

namespace vlm::print {

struct ReportEntry {
  int page = 1;
  int photo = 0;
  QRect picture;
  QRect text;
};

struct ReportLayout {
  int left = 0, top = 0, right = 0, bottom = 0;
  QRect title1, title2, footer;  // empty title: no box
  int bodyTop = 0, bodyBottom = 0;
  int entryWidth = 0, textWidth = 0;
  std::vector<ReportEntry> entries;
  int pageCount = 1;
};

// The font of a block for a device of ry pixels per inch.
QFont reportFont(const ReportFont& font, int ry);
// Height of a text word-wrapped at width in the font.
int measureReportText(const QString& text, const QFont& font, int width);

// texts: each photo's information text (a single space stands for an empty one).
ReportLayout layoutReport(const PageGeometry& geometry, const ReportOptions& options, const std::vector<QString>& texts);

}  // namespace vlm::print
