// A device that takes printed pages: a printer, or a PDF file. The drawing origin of its painter
// is the printable area's corner.
#pragma once

#include <QString>

#include "PageGeometry.h"

class QPainter;

namespace vlm::print {

class PageTarget {
 public:
  virtual ~PageTarget() = default;
  virtual PageGeometry geometry() const = 0;
  // Starts the document with that name (the print job's name, a PDF's title); false on failure.
  virtual bool beginDocument(const QString& name) = 0;
  virtual QPainter& painter() = 0;
  // Ends the current page and starts the next one.
  virtual bool newPage() = 0;
  // False once the device has reported a failure. Qt reports none per drawing call, so this is
  // asked after every tile and every new page.
  virtual bool healthy() const = 0;
  virtual bool endDocument() = 0;
};

}  // namespace vlm::print
