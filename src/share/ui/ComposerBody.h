// The composer's body: rich text in which each inline picture is one character carrying the
// photo's file name and its size. Photos dropped from the photo list arrive as pictures; a click
// on a picture selects it and shows a frame whose corner handles resize it (not below 50 x 50).
#pragma once

#include <QImage>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "share/MessageBodies.h"

namespace vlm {

inline constexpr int kMinimumPictureSide = 50;

class ComposerBody : public QTextEdit {
 public:
  // The display picture of a photo fitted into a box; a null image when the photo is missing.
  using PictureLoader = std::function<QImage(const std::string& fileName, int width, int height)>;

  explicit ComposerBody(QWidget* parent = nullptr);

  void setPictureLoader(PictureLoader loader) { loader_ = std::move(loader); }
  // Names of photos dropped here (the list's drag block); the composer inserts them.
  std::function<void(const std::vector<std::string>& names)> photosDropped;
  // A handle was dragged from w x h to the new size; runs before the picture is replaced.
  std::function<void(int extraWidth, int extraHeight)> pictureResized;

  // Replaces the selection with the photo's picture fitted into width x height. False (and no
  // change) when the photo cannot be shown.
  bool insertPicture(const std::string& fileName, int width, int height);

  // The pictures in body order, with their character positions in toPlainText().
  std::vector<InlinePicture> inlinePictures() const;
  // The text for the message: line ends as CR LF, one space per picture, UTF-8; each picture's
  // position becomes its byte offset in it.
  std::string messageText(std::vector<InlinePicture>& pictures) const;

  // The selected picture's frame in viewport coordinates, if one is selected.
  std::optional<QRect> selectedFrame() const;
  // Selects the picture at a document position (as a click on it does).
  bool selectPictureAt(int position);
  // Resizes the selected picture to the frame size given (as dragging a handle does).
  bool resizeSelectedPicture(int width, int height);

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::optional<int> pictureAt(QPoint viewportPoint) const;
  QRect pictureRect(int position) const;
  int handleAt(QPoint viewportPoint) const;  // 0..3 (top-left, top-right, bottom-left, bottom-right) or -1

  PictureLoader loader_;
  // What this body last copied or dragged: pasted back as it was, so that pictures keep their
  // photo names (rich text from elsewhere would lose them).
  mutable QTextDocumentFragment ownFragment_;
  mutable int fragmentSerial_ = 0;
  int resourceCounter_ = 0;
  std::optional<int> selected_;  // document position of the selected picture
  int dragHandle_ = -1;
  QRect dragFrame_;
};

}  // namespace vlm
