/*
 * Shows the current photo in a scrollable pane. showPhoto reads the options, builds and measures
 * the information text, and asks the library for a display picture sized to the space left.
 * updateScrollBars sets the ranges from that picture and text, and paintEvent centres both on the
 * ground and draws the text strip. While the pane is occupied, loading, resizing and painting all
 * return at once. When there is nothing to draw, message() supplies a centred text.
 */
#include "PictureView.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include "InformationText.h"
#include "LibraryFacade.h"

namespace vlm {

namespace {
const QColor kGround(0, 0, 64);
}

PictureView::PictureView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName("PictureView");
  viewport()->setAutoFillBackground(false);
  setFrameShape(QFrame::NoFrame);
}

// The checks run in this order, so a missing library wins over an empty one, and an empty library
// wins over a missing selection; an empty result means the picture is drawn.
QString PictureView::message() const {
  if (!library_) return "No database is open\n\nSelect \"File-->New\" or \"File-->Open\" to start";
  if (photoCount_ == 0)
    return "New empty database\n\nSelect \"File-->Import\" or \"Edit-->Add\" to add images to database";
  if (!photo_) return "No image selected";
  return {};
}

void PictureView::showPhoto(DirectoryInfo* photo) {
  // While occupied, the previous photo and picture stay as they are.
  if (occupied_) return;
  photo_ = photo;
  picture_ = QImage();
  information_.clear();
  informationHeight_ = 0;
  if (!photo || !library_) {
    updateScrollBars();
    viewport()->update();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const LibraryFacade& lib = *library_;
  fit_ = lib.intOption("Options_PV_ImageFit", 1) != 0;
  // Without a view-mode source the mode counts as 3. Modes 2 and up use one option, off by
  // default; modes 0 and 1 use another, on by default.
  int mode = viewMode_ ? viewMode_() : 3;
  bool wanted = (mode >= 2 && lib.intOption("Options_PV_ThumbInfoInfo", 0)) ||
                (mode <= 1 && lib.intOption("Options_PV_ThumbOnlyInfo", 1));
  if (wanted) {
    std::vector<int> order = columnOrder_ ? columnOrder_() : std::vector<int>();
    std::string text = buildInformationText(lib, *photo, outputCodes(lib, "Options_PV_OutputColumns"),
                                            separatorText(lib.intOption("Options_PV_SepValue", 0)),
                                            lib.intOption("Options_PV_Filenames", 1) != 0,
                                            lib.intOption("Options_PV_ColumnNames", 0) != 0,
                                            order.empty() ? nullptr : &order);
    information_ = QString::fromLatin1(text.c_str());
    // The text is measured at the viewport width so that the strip's height is known before the
    // picture's box is chosen: an 800×600 viewport with a 40-pixel strip leaves an 800×560 box.
    informationHeight_ = measureInformationText(information_, viewport()->width(), viewport()->font());
  }
  QSize box(viewport()->width(), viewport()->height() - informationHeight_);
  if (!fit_) {
    static const QSize sizes[] = {{640, 400}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    int format = lib.intOption("SaveFullScreenFormat", 1);
    // Only indexes 0 to 4 exist in sizes; any other stored value is reported and replaced with 1,
    // which is 800×600.
    if (format < 0 || format > 4) {
      if (showMessage) showMessage("Error in Full Screen Sizes");
      format = 1;  // the usual size class after the error
    }
    box = sizes[format];
  }
  // Pictures are made smaller to fit, never larger.
  picture_ = lib.displayPicture(*photo, box.isEmpty() ? QSize(1, 1) : box, lib.intOption("ResizePictureView", 0) != 0);
  QApplication::restoreOverrideCursor();
  updateScrollBars();
  viewport()->update();
}

void PictureView::updateScrollBars() {
  QSize client = viewport()->size();
  QSize extent(picture_.width(), picture_.height() + informationHeight_);
  // Scroll ranges are set only when not fitting. A 1024×768 picture in an 800×600 viewport gives
  // ranges 224 and 168; a range is clamped at 0 when only the other side overflows.
  bool scroll = !fit_ && (extent.width() > client.width() || extent.height() > client.height());
  horizontalScrollBar()->setRange(0, scroll ? std::max(0, extent.width() - client.width()) : 0);
  verticalScrollBar()->setRange(0, scroll ? std::max(0, extent.height() - client.height()) : 0);
  horizontalScrollBar()->setPageStep(client.width());
  verticalScrollBar()->setPageStep(client.height());
  horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 10));
  verticalScrollBar()->setSingleStep(std::max(1, client.height() / 10));
}

void PictureView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (occupied_) return;
  // A fitted picture depends on the viewport size, so it is loaded again; otherwise only the
  // scroll ranges change.
  if (fit_ && photo_)
    showPhoto(photo_);
  else
    updateScrollBars();
}

void PictureView::paintEvent(QPaintEvent*) {
  if (occupied_) return;
  QPainter painter(viewport());
  QRect client = viewport()->rect();
  painter.fillRect(client, kGround);
  painter.setPen(Qt::white);
  painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  // Unfitted content gets an area at least as large as the picture plus the strip, so the
  // translated painting scrolls over it.
  QRect area = fit_ ? client
                    : QRect(0, 0, std::max(client.width(), picture_.width()),
                            std::max(client.height(), picture_.height() + informationHeight_));
  if (!picture_.isNull() || !information_.isEmpty()) {
    int left = picture_.width() < area.width() ? (area.width() - picture_.width()) / 2 : 0;
    int top = 0;
    if (informationHeight_ > 0) {
      if (picture_.height() + informationHeight_ < area.height())
        top = (area.height() - picture_.height() - informationHeight_) / 2;
      // The strip sits on the area's bottom edge; four one-pixel lines form its top, and the text
      // starts below them.
      QRect strip(area.left(), area.bottom() + 1 - informationHeight_, area.width(), informationHeight_);
      const QColor lines[] = {Qt::white, QColor(128, 128, 128), QColor(128, 128, 128), QColor(64, 64, 64)};
      for (int i = 0; i < 4; ++i) {
        painter.setPen(lines[i]);
        painter.drawLine(strip.left(), strip.top() + i, strip.right(), strip.top() + i);
      }
      painter.setPen(Qt::white);
      painter.drawText(strip.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, information_);
    } else if (picture_.height() < area.height()) {
      top = (area.height() - picture_.height()) / 2;
    }
    if (!picture_.isNull()) painter.drawImage(left, top, picture_);
  }
  QString text = message();
  if (!text.isEmpty()) {
    // The message is centred in the visible viewport, not in the scrolled content.
    painter.resetTransform();
    painter.setPen(Qt::white);
    painter.drawText(client, Qt::AlignCenter | Qt::TextWordWrap, text);
  }
}

}  // namespace vlm
