/*
 * Builds the browsing panes, which are a list and a thumbnail grid over one photo model and one
 * selection model, plus a picture view, and hands them to the host. Host callbacks drive the life
 * cycle. fill rebuilds the model, columns, sort and first selection from the library store
 * whenever a library opens. A second callback drops everything when the library closes. Selection
 * changes flow through setCurrentPhoto into both the host and the picture view. Drags from either
 * pane go through startDrag, which packs the selected names into a drag block.
 */
#include "BrowsePanes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QDrag>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

#include "DragBlock.h"
#include "OriginalImageWindow.h"
#include "PhotoList.h"
#include "PhotoSorter.h"
#include "PictureView.h"
#include "ThumbnailViewer.h"
#include "engine/LibraryStore.h"
#include "shell/CommandIds.h"
#include "shell/PaneHost.h"
#include "shell/WindowPlacement.h"

namespace vlm {

// Members are built in declaration order. model_ and cache_ therefore exist before selection_ and
// painter_ take their addresses.
BrowsePanes::BrowsePanes(PaneHost& host)
    : QObject(host.dialogParent()),
      host_(host),
      selection_(&model_),
      cache_([this](int row) {
        // With no library, or a row with no photo, the loader returns a null image.
        DirectoryInfo* photo = model_.photoAt(row);
        return photo && library_ ? library_->thumbnail(*photo) : QImage();
      }),
      painter_(cache_, [this](const QString& text) {
        // Shown after the paint that found the error, never inside it.
        QMetaObject::invokeMethod(this, [this, text] { showMessage(text); }, Qt::QueuedConnection);
      }) {
  showMessage = [this](const QString& text) { QMessageBox::information(host_.dialogParent(), "Vellumine", text); };
  list_ = new PhotoList(model_, painter_);
  list_->setSelectionModel(&selection_);
  grid_ = new ThumbnailViewer(model_, selection_, painter_, cache_);
  picture_ = new PictureView;
  picture_->showMessage = [this](const QString& text) { showMessage(text); };
  picture_->setViewModeSource([this] { return viewMode_; });
  picture_->setColumnOrderSource([this] { return listColumnOrder(); });
  host_.setPanes(picture_, list_, grid_);
  host_.setListedCounter([this] { return model_.rowCount(); });

  connect(&selection_, &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { currentChanged(current); });
  connect(list_, &PhotoList::headerClicked, this, &BrowsePanes::sortByColumn);
  connect(list_, &PhotoList::contextMenuAt, this, [this](QPoint at) { host_.showPhotoContextMenu(at); });
  connect(grid_, &ThumbnailViewer::contextMenuAt, this, [this](QPoint at) { host_.showPhotoContextMenu(at); });
  connect(list_, &PhotoList::dragRequested, this, &BrowsePanes::startDrag);
  connect(grid_, &ThumbnailViewer::dragRequested, this, &BrowsePanes::startDrag);
  connect(list_, &PhotoList::readOnlyEditRequested, this, [this] {
    if (library_ && library_->store().isReadOnly()) showMessage("Database is read-only.\nPhoto information may not be updated.");
  });
  host_.watchLibrary(
      this, [this] { fill(); },
      [this] {
        // On close the current photo is cleared first, then the cache and model are emptied, and
        // only then is the facade released. Nothing is left pointing into the closed library.
        setCurrentPhoto(nullptr);
        cache_.clear();
        model_.reset(nullptr, {}, {});
        library_.reset();
        picture_->setLibrary(nullptr, 0);
      });
  host_.watchOptions(this, [this](const OptionsChange& change) {
    // Option changes are ignored while no library is open.
    if (!library_) return;
    if (change.topic == OptionsTopic::PictureWindow) picture_->showPhoto(host_.currentPhoto());
    if (change.topic == OptionsTopic::ListFont) applyBodyFont();
  });

  // The four view-mode actions form an exclusive group, so checking one in setViewMode unchecks
  // the others.
  auto* modes = new QActionGroup(this);
  for (int mode = 0; mode < 4; ++mode) {
    QAction* action = host_.action(kViewModeCommands[mode]);
    Q_ASSERT(action);
    action->setCheckable(true);
    modes->addAction(action);
    host_.setHandler(kViewModeCommands[mode], [this, mode] { setViewMode(mode, true); });
  }
  host_.setHandler(cmd::SelectAll, [this] { selectAll(); });
  host_.setHandler(cmd::HideSelection, [this] { hideSelection(); });
  host_.setHandler(cmd::SwapHidden, [this] { swapHidden(); });
  host_.setHandler(cmd::UndoFilters, [this] { undoFilters(); });
  host_.setHandler(cmd::ViewOriginalImage, [this] { viewOriginalImage(); });
  // The split is applied once the window is first shown, when the host can size the panes.
  host_.whenFirstShown([this] { applySplit(viewMode_); });
  // Starts in mode 3. fill then switches to the library's stored mode, or keeps this one when no
  // library is open.
  setViewMode(3, false);
  fill();
}

BrowsePanes::~BrowsePanes() = default;

std::vector<int> BrowsePanes::listColumnOrder() const { return list_->columnOrder(); }

void BrowsePanes::setCurrentPhoto(DirectoryInfo* photo) {
  // Returns early only when both the host and the picture view already hold this photo. If either
  // differs, both are set again.
  if (photo == host_.currentPhoto() && photo == picture_->photo()) return;
  host_.setCurrentPhoto(photo);
  picture_->showPhoto(photo);
}

void BrowsePanes::currentChanged(const QModelIndex& current) {
  setCurrentPhoto(current.isValid() ? model_.photoAt(current.row()) : nullptr);
}

std::vector<DirectoryInfo*> BrowsePanes::selectedPhotos() const {
  std::vector<DirectoryInfo*> photos;
  // Photos are listed in the order selectedRows returns them.
  for (const QModelIndex& index : selection_.selectedRows()) photos.push_back(model_.photoAt(index.row()));
  return photos;
}

void BrowsePanes::fill() {
  LibraryStore& store = host_.store();
  bool open = host_.state().libraryOpen;
  // A new facade is made on every fill. With no library open, library_ is null and the model is
  // emptied.
  library_ = open ? std::make_unique<LibraryFacade>(store) : nullptr;
  cache_.clear();
  // The current photo is cleared before the rows are replaced, so neither the host nor the picture
  // view keeps a photo from the previous fill.
  setCurrentPhoto(nullptr);
  // Repaints are suspended while the model, widths and sort change, and re-enabled below.
  list_->setUpdatesEnabled(false);
  std::vector<ListColumn> columns = library_ ? library_->columns() : std::vector<ListColumn>();
  std::vector<DirectoryInfo*> rows;
  if (library_)
    for (const auto& photo : store.photos()) rows.push_back(photo.get());
  picture_->setLibrary(library_.get(), static_cast<int>(rows.size()));
  model_.reset(library_.get(), columns, rows);
  // One sort-direction flag per section (information columns plus fixed sections), all ascending.
  // sortColumn_ starts at section 0.
  descending_.assign(columns.size() + PhotoListModel::kFixedSections, false);
  sortColumn_ = 0;
  // Runs even without a library, and then falls back to the list's own font.
  applyBodyFont();
  offerFilterColumns();
  if (library_) {
    // Widths and order are applied before the start-up sort. After the sort, the first row is made
    // current so the picture view shows it.
    applyListColumns();
    applyStartupSort();
    if (model_.rowCount() > 0) {
      QModelIndex first = model_.index(0, 0);
      selection_.setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      setCurrentPhoto(model_.photoAt(0));
    }
  }
  list_->setUpdatesEnabled(true);
  // saveFirst is false here because this is a restore, not a user choice.
  setViewMode(library_ ? library_->intOption("PhotoListView", 3) : viewMode_, false);
  host_.refreshImageCount();
}

void BrowsePanes::startDrag() {
  if (!library_) return;
  std::vector<std::string> names;
  for (DirectoryInfo* photo : selectedPhotos()) names.push_back(photo->name);
  if (names.empty()) return;
  // The custom format carries the library path and the selected names. When the picture view holds
  // an image, it is added both as image data and BMP-encoded as "image/bmp".
  std::vector<std::uint8_t> block = buildDragBlock(library_->store().path(), names);
  auto* data = new QMimeData;
  data->setData(kImageCopyMimeType, QByteArray(reinterpret_cast<const char*>(block.data()),
                                               static_cast<qsizetype>(block.size())));
  if (!picture_->picture().isNull()) {
    data->setImageData(picture_->picture());
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture_->picture().save(&buffer, "BMP");
    data->setData("image/bmp", bmp);
  }
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  // exec blocks until the drop finishes. The host's own-drag flag is therefore set exactly for the
  // duration of this drag.
  host_.setOwnDrag(true);
  drag->exec(Qt::CopyAction);
  host_.setOwnDrag(false);
}

void BrowsePanes::viewOriginalImage() {
  DirectoryInfo* photo = host_.currentPhoto();
  if (!photo || !library_) return;
  QImage best = library_->bestPicture(*photo, true);
  auto* window = new OriginalImageWindow(best, QString::fromLatin1(photo->name.c_str()),
                                         library_->intOption("ResizeOriginalImage", 0) != 0);
  window->show();
  // The zero-delay timer runs after show has been processed, so the window frame is known when it
  // is kept on screen.
  QTimer::singleShot(0, window, [window] { keepFrameOnScreen(*window); });
}

// The panes are parented to the host's dialog parent through QObject, which deletes them with it.
BrowsePanes* attachBrowsing(PaneHost& host) { return new BrowsePanes(host); }

}  // namespace vlm
