// The picture pane: the current photo's display picture on a dark blue ground, fitted or at the
// full-screen size class, with the information text in a strip under it, or a centred message.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <vector>

namespace vlm {

class LibraryFacade;
struct DirectoryInfo;

class PictureView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit PictureView(QWidget* parent = nullptr);

  // What the view needs to know of its surroundings.
  void setLibrary(const LibraryFacade* library, int photoCount) {
    library_ = library;
    photoCount_ = photoCount;
  }
  void setViewModeSource(std::function<int()> viewMode) { viewMode_ = std::move(viewMode); }
  void setColumnOrderSource(std::function<std::vector<int>()> order) { columnOrder_ = std::move(order); }
  // While the e-mail composer or the layout editor occupies the pane, nothing is drawn or loaded.
  void setOccupied(bool occupied) { occupied_ = occupied; }

  void showPhoto(DirectoryInfo* photo);
  DirectoryInfo* photo() const { return photo_; }
  const QImage& picture() const { return picture_; }
  const QString& informationText() const { return information_; }
  QString message() const;

  std::function<void(const QString&)> showMessage;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateScrollBars();

  const LibraryFacade* library_ = nullptr;
  int photoCount_ = 0;
  std::function<int()> viewMode_;
  std::function<std::vector<int>()> columnOrder_;
  bool occupied_ = false;
  DirectoryInfo* photo_ = nullptr;
  QImage picture_;
  QString information_;
  int informationHeight_ = 0;
  bool fit_ = true;
};

}  // namespace vlm
