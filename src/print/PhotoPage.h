// Drawing one page of photo prints at a scale: the preview's or the printer's.
#pragma once

#include <functional>

#include "PageGeometry.h"
#include "PhotoLayout.h"
#include "PhotoPictures.h"
#include "PrintTypes.h"

class QPainter;

namespace vlm::print {

enum class PageOutcome {
  Done,
  NotFit,         // the page carries "Image will not fit"
  PictureFailed,  // a photo's picture could not be loaded; the page ends at its cell
  DeviceFailed,   // the device refused a tile
};

struct PhotoPageJob {
  PrintType type;
  int copies = 1;
  bool cutLines = true;
};

// Draws page (1-based). healthy is asked after every tile when printing.
PageOutcome drawPhotoPage(QPainter& painter, const DrawScale& scale, const PhotoLayout& layout,
                          const PhotoPageJob& job, int page, PhotoPictures& photos,
                          const std::function<bool()>& healthy = {});

// The largest cell (in preview pixels) that still shows thumbnails.
inline constexpr int kThumbnailCellArea = 14999;

}  // namespace vlm::print
