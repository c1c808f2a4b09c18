/*
 * Extends a rich-text editor so that inline photos are image characters whose format carries the
 * photo's file name and size, with the picture itself held as a document resource. Message text is
 * built from the plain text, turning each picture into one space and recording its byte offset.
 * Copying and pasting within the same body reinserts the saved fragment so pictures keep their
 * file names; other pastes bring text only, and drops from the photo list go to photosDropped.
 * Mouse handling selects a picture, draws its frame with four corner handles, and on release
 * resizes it by reinserting the photo at the dragged size.
 */
#include "ComposerBody.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <memory>

#include "share/DropNames.h"

namespace vlm {

namespace {

constexpr const char* kImageCopyMime = "application/x-vlmimagecopy";
constexpr const char* kOwnFragmentMime = "application/x-vlm-composer-fragment";
// The format property that marks a picture as a photo and holds its file name as bytes.
constexpr int kFileNameProperty = QTextFormat::UserProperty + 1;
constexpr int kHandleSize = 7;

std::string fileNameOf(const QTextCharFormat& format) {
  QByteArray bytes = format.property(kFileNameProperty).toByteArray();
  return bytes.toStdString();
}

// The cursor ends just after position, and charFormat reports the character before the cursor,
// which is the one at position.
QTextCharFormat formatAt(const QTextDocument* document, int position) {
  QTextCursor cursor(const_cast<QTextDocument*>(document));
  cursor.setPosition(position);
  cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
  return cursor.charFormat();
}

// Only images inserted by insertPicture count; images without the file-name property are not
// photos.
bool isPicture(const QTextCharFormat& format) {
  return format.isImageFormat() && format.hasProperty(kFileNameProperty);
}

}  // namespace

ComposerBody::ComposerBody(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  setAcceptDrops(true);
  viewport()->setMouseTracking(true);
  QFont font("Arial");
  font.setPointSize(10);
  document()->setDefaultFont(font);
}

bool ComposerBody::insertPicture(const std::string& fileName, int width, int height) {
  if (!loader_) return false;
  QImage picture = loader_(fileName, width, height);
  if (picture.isNull()) return false;
  QTextCursor cursor = textCursor();
  cursor.removeSelectedText();
  // Each insert gets a fresh resource name, so a resized picture does not replace the image shown
  // for copies that share the old name.
  QString name = QString("vlm-picture:%1").arg(++resourceCounter_);
  document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
  QTextImageFormat format;
  format.setName(name);
  // The format takes the loader's fitted size, which may be smaller than width x height.
  format.setWidth(picture.width());
  format.setHeight(picture.height());
  format.setProperty(kFileNameProperty, QByteArray::fromStdString(fileName));
  cursor.insertImage(format);
  setTextCursor(cursor);
  return true;
}

std::vector<InlinePicture> ComposerBody::inlinePictures() const {
  std::vector<InlinePicture> pictures;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || !isPicture(fragment.charFormat())) continue;
      QTextImageFormat format = fragment.charFormat().toImageFormat();
      // Copied pictures share a format, so one fragment may hold several of them.
      for (int i = 0; i < fragment.length(); ++i) {
        InlinePicture picture;
        picture.fileName = fileNameOf(format);
        picture.width = static_cast<int>(format.width());
        picture.height = static_cast<int>(format.height());
        picture.position = static_cast<std::size_t>(fragment.position() + i);
        pictures.push_back(picture);
      }
    }
  }
  return pictures;
}

// Walks the plain text once, in step with the pictures in position order. Example: "ab", a
// picture, "é", a picture gives "ab " (the first picture's position 2 stays 2), then two UTF-8
// bytes for é, so the second picture at character 4 gets offset 5.
std::string ComposerBody::messageText(std::vector<InlinePicture>& pictures) const {
  pictures = inlinePictures();
  QString text = toPlainText();
  std::string out;
  std::size_t next = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (next < pictures.size() && pictures[next].position == static_cast<std::size_t>(i)) {
      pictures[next++].position = out.size();
      out += ' ';
    } else if (c == '\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      out += "\r\n";
    } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += QString(text.mid(i, 2)).toUtf8().toStdString();
      ++i;
    } else if (c == QChar::ObjectReplacementCharacter || c.isSurrogate()) {
      out += ' ';
    } else {
      out += QString(c).toUtf8().toStdString();
    }
  }
  pictures.resize(next);  // a picture the text lost cannot be placed
  return out;
}

QMimeData* ComposerBody::createMimeDataFromSelection() const {
  // The editor's own mime data lists a fixed set of formats, so ours goes into a plain one.
  std::unique_ptr<QMimeData> base(QTextEdit::createMimeDataFromSelection());
  auto* mime = new QMimeData;
  mime->setText(base->text());
  mime->setHtml(base->html());
  // The selection is kept as a fragment, and the tag of a new serial and this widget's address
  // lets insertFromMimeData tell its own latest copy from any other.
  ownFragment_ = textCursor().selection();
  mime->setData(kOwnFragmentMime, QByteArray::number(++fragmentSerial_) + ' ' +
                                      QByteArray::number(reinterpret_cast<quintptr>(this)));
  return mime;
}

bool ComposerBody::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(kImageCopyMime) || source->hasText();
}

void ComposerBody::insertFromMimeData(const QMimeData* source) {
  if (source->hasFormat(kImageCopyMime)) {
    QByteArray block = source->data(kImageCopyMime);
    std::vector<std::string> names =
        readDropNames(reinterpret_cast<const std::uint8_t*>(block.constData()), static_cast<std::size_t>(block.size()));
    if (photosDropped) photosDropped(names);
    return;
  }
  // Only the tag of the latest copy from this same body matches; an older copy from here, or one
  // from another body, falls through to plain text.
  QByteArray own = QByteArray::number(fragmentSerial_) + ' ' + QByteArray::number(reinterpret_cast<quintptr>(this));
  if (source->hasFormat(kOwnFragmentMime) && source->data(kOwnFragmentMime) == own) {
    QTextCursor cursor = textCursor();
    cursor.insertFragment(ownFragment_);
    setTextCursor(cursor);
    return;
  }
  // Pictures from elsewhere would carry no photo name the message could use: text only, without
  // the stand-in characters of objects.
  if (source->hasText()) textCursor().insertText(source->text().remove(QChar::ObjectReplacementCharacter));
}

// The box is as wide and tall as the format, with its bottom row on the bottom of the caret
// rectangle at that position.
QRect ComposerBody::pictureRect(int position) const {
  QTextImageFormat format = formatAt(document(), position).toImageFormat();
  QTextCursor cursor(document());
  cursor.setPosition(position);
  QRect caret = cursorRect(cursor);
  int w = static_cast<int>(format.width());
  int h = static_cast<int>(format.height());
  return QRect(caret.left(), caret.bottom() + 1 - h, w, h);
}

std::optional<int> ComposerBody::pictureAt(QPoint viewportPoint) const {
  // Scroll offsets turn the viewport point into document coordinates. A click on a picture's right
  // half hits the position after it, so hit and hit - 1 are both tried, each only if the point
  // lies in that picture's box.
  QPointF documentPoint = viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  int hit = document()->documentLayout()->hitTest(documentPoint, Qt::FuzzyHit);
  for (int position : {hit, hit - 1}) {
    // The last position is the document's closing paragraph mark, never a picture.
    if (position < 0 || position >= document()->characterCount() - 1) continue;
    if (isPicture(formatAt(document(), position)) && pictureRect(position).contains(viewportPoint)) return position;
  }
  return std::nullopt;
}

std::optional<QRect> ComposerBody::selectedFrame() const {
  if (!selected_) return std::nullopt;
  // While a handle is dragged the frame follows the mouse instead of the picture.
  if (dragHandle_ >= 0) return dragFrame_;
  return pictureRect(*selected_);
}

bool ComposerBody::selectPictureAt(int position) {
  if (position < 0 || position >= document()->characterCount() - 1 || !isPicture(formatAt(document(), position)))
    return false;
  QTextCursor cursor(document());
  cursor.setPosition(position);
  cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  selected_ = position;
  viewport()->update();
  return true;
}

bool ComposerBody::resizeSelectedPicture(int width, int height) {
  // Reselecting checks that the stored position still holds a picture and makes it the text
  // selection, which insertPicture then replaces.
  if (!selected_ || !selectPictureAt(*selected_)) return false;
  QTextImageFormat format = formatAt(document(), *selected_).toImageFormat();
  width = std::max(width, kMinimumPictureSide);
  height = std::max(height, kMinimumPictureSide);
  // Example: 120 x 80 dragged to 150 x 60 reports +30 and -20.
  if (pictureResized)
    pictureResized(width - static_cast<int>(format.width()), height - static_cast<int>(format.height()));
  int position = *selected_;
  std::string name = fileNameOf(format);
  if (!insertPicture(name, width, height)) return false;
  selectPictureAt(position);
  return true;
}

int ComposerBody::handleAt(QPoint point) const {
  std::optional<QRect> frame = selectedFrame();
  if (!frame) return -1;
  const QPoint corners[4] = {frame->topLeft(), frame->topRight(), frame->bottomLeft(), frame->bottomRight()};
  for (int i = 0; i < 4; ++i) {
    // Each 7 x 7 handle is centred on a corner and hits count 2 pixels beyond it on every side, an
    // 11 x 11 box.
    QRect handle(corners[i] - QPoint(kHandleSize / 2, kHandleSize / 2), QSize(kHandleSize, kHandleSize));
    if (handle.adjusted(-2, -2, 2, 2).contains(point)) return i;
  }
  return -1;
}

void ComposerBody::paintEvent(QPaintEvent* event) {
  QTextEdit::paintEvent(event);
  std::optional<QRect> frame = selectedFrame();
  if (!frame) return;
  QPainter painter(viewport());
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  // A rectangle drawn with a one-pixel pen covers one pixel more to the right and below, hence the
  // shrink by one.
  painter.drawRect(frame->adjusted(0, 0, -1, -1));
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  for (QPoint corner : {frame->topLeft(), frame->topRight(), frame->bottomLeft(), frame->bottomRight()})
    painter.drawRect(QRect(corner - QPoint(kHandleSize / 2, kHandleSize / 2), QSize(kHandleSize - 1, kHandleSize - 1)));
}

void ComposerBody::mousePressEvent(QMouseEvent* event) {
  QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    int handle = handleAt(point);
    if (handle >= 0) {
      // The frame is captured when the drag starts; mouse moves reshape only this copy.
      dragFrame_ = *selectedFrame();
      dragHandle_ = handle;
      event->accept();
      return;
    }
    if (std::optional<int> picture = pictureAt(point)) {
      selectPictureAt(*picture);
      event->accept();
      return;
    }
  }
  // Any other press drops the picture selection before the editor handles it as usual.
  if (selected_) {
    selected_.reset();
    viewport()->update();
  }
  QTextEdit::mousePressEvent(event);
}

void ComposerBody::mouseMoveEvent(QMouseEvent* event) {
  QPoint point = event->position().toPoint();
  if (dragHandle_ >= 0) {
    // The corner opposite the handle stays where it is.
    QRect frame = dragFrame_;
    QPoint fixed = dragHandle_ == 0 ? frame.bottomRight() : dragHandle_ == 1 ? frame.bottomLeft()
                   : dragHandle_ == 2 ? frame.topRight() : frame.topLeft();
    // Example: handle 3 with the fixed top-left at (10,10) and the mouse at (69,39) gives 60 x 30,
    // raised to 60 x 50 by the minimum.
    int w = std::max(kMinimumPictureSide, std::abs(point.x() - fixed.x()) + 1);
    int h = std::max(kMinimumPictureSide, std::abs(point.y() - fixed.y()) + 1);
    // Left handles (0 and 2) and top handles (0 and 1) grow the frame away from the fixed corner,
    // so its left or top is counted back from it.
    int left = (dragHandle_ == 0 || dragHandle_ == 2) ? fixed.x() - w + 1 : fixed.x();
    int top = (dragHandle_ <= 1) ? fixed.y() - h + 1 : fixed.y();
    dragFrame_ = QRect(left, top, w, h);
    viewport()->update();
    event->accept();
    return;
  }
  int handle = handleAt(point);
  // The diagonal cursor matches the direction of the handle's corner.
  if (handle == 0 || handle == 3)
    viewport()->setCursor(Qt::SizeFDiagCursor);
  else if (handle == 1 || handle == 2)
    viewport()->setCursor(Qt::SizeBDiagCursor);
  else
    viewport()->setCursor(Qt::IBeamCursor);
  QTextEdit::mouseMoveEvent(event);
}

void ComposerBody::mouseReleaseEvent(QMouseEvent* event) {
  if (dragHandle_ >= 0) {
    QSize size = dragFrame_.size();
    // Clearing the handle first makes selectedFrame show the picture's own box again once it is
    // replaced.
    dragHandle_ = -1;
    resizeSelectedPicture(size.width(), size.height());
    viewport()->update();
    event->accept();
    return;
  }
  QTextEdit::mouseReleaseEvent(event);
}

}  // namespace vlm
