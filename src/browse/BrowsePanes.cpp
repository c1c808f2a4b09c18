#include "BrowsePanes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QFontInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSplitter>
#include <QBuffer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "DragBlock.h"
#include "FilterDialogs.h"
#include "OriginalImageWindow.h"
#include "PhotoList.h"
#include "PhotoSorter.h"
#include "PictureView.h"
#include "ThumbnailViewer.h"
#include "engine/LibraryStore.h"
#include "platform/SettingsStore.h"
#include "shell/CommandIds.h"
#include "shell/MainWindow.h"

namespace vlm {

namespace {

constexpr int kViewCommands[4] = {cmd::SmallThumbnails, cmd::LargeThumbnails, cmd::SmallThumbnailsInfo,
                                  cmd::LargeThumbnailsInfo};

}  // namespace

BrowsePanes::BrowsePanes(MainWindow& window)
    : QObject(&window),
      window_(window),
      selection_(&model_),
      cache_([this](int row) {
        DirectoryInfo* photo = model_.photoAt(row);
        return photo && library_ ? library_->thumbnail(*photo) : QImage();
      }),
      painter_(cache_, [this](const QString& text) {
        // Shown after the paint that found the error, never inside it.
        QMetaObject::invokeMethod(this, [this, text] { showMessage(text); }, Qt::QueuedConnection);
      }) {
  showMessage = [this](const QString& text) { QMessageBox::information(&window_, "Vellumine", text); };
  list_ = new PhotoList(model_, painter_);
  list_->setSelectionModel(&selection_);
  grid_ = new ThumbnailViewer(model_, selection_, painter_, cache_);
  picture_ = new PictureView;
  picture_->showMessage = [this](const QString& text) { showMessage(text); };
  picture_->setViewModeSource([this] { return viewMode_; });
  picture_->setColumnOrderSource([this] { return listColumnOrder(); });
  window_.setPanes(picture_, list_, grid_);
  window_.setListedCounter([this] { return model_.rowCount(); });

  connect(&selection_, &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { currentChanged(current); });
  connect(list_, &PhotoList::headerClicked, this, &BrowsePanes::sortByColumn);
  connect(list_, &PhotoList::contextMenuAt, this, [this](QPoint at) { window_.photoContextMenu()->exec(at); });
  connect(grid_, &ThumbnailViewer::contextMenuAt, this, [this](QPoint at) { window_.photoContextMenu()->exec(at); });
  connect(list_, &PhotoList::dragRequested, this, &BrowsePanes::startDrag);
  connect(grid_, &ThumbnailViewer::dragRequested, this, &BrowsePanes::startDrag);
  connect(list_, &PhotoList::readOnlyEditRequested, this, [this] {
    if (library_ && library_->store().isReadOnly()) showMessage("Database is read-only.\nPhoto information may not be updated.");
  });
  connect(&window_, &MainWindow::libraryOpened, this, &BrowsePanes::fill);
  connect(&window_, &MainWindow::libraryClosing, this, [this] {
    setCurrentPhoto(nullptr);
    cache_.clear();
    model_.reset(nullptr, {}, {});
    library_.reset();
    picture_->setLibrary(nullptr, 0);
  });

  auto* modes = new QActionGroup(this);
  for (int mode = 0; mode < 4; ++mode) {
    QAction* action = window_.action(kViewCommands[mode]);
    action->setCheckable(true);
    modes->addAction(action);
    window_.setHandler(kViewCommands[mode], [this, mode] { setViewMode(mode, true); });
  }
  window_.setHandler(cmd::SelectAll, [this] { selectAll(); });
  window_.setHandler(cmd::HideSelection, [this] { hideSelection(); });
  window_.setHandler(cmd::SwapHidden, [this] { swapHidden(); });
  window_.setHandler(cmd::UndoFilters, [this] { undoFilters(); });
  window_.setHandler(cmd::ViewOriginalImage, [this] { viewOriginalImage(); });
  window_.setHandler(cmd::FilterUsingColumn, [this] {
    QVariant position = window_.filterCombo()->currentData();
    if (position.isValid()) filterByColumn(position.toInt());
  });
  connect(window_.filterCombo(), &QComboBox::activated, this, [this] { window_.runCommand(cmd::FilterUsingColumn); });
  window_.installEventFilter(this);
  setViewMode(3, false);
  fill();
}

bool BrowsePanes::eventFilter(QObject* watched, QEvent* event) {
  bool shownOrSized = event->type() == QEvent::Show || event->type() == QEvent::Resize;
  if (watched == &window_ && splitPending_ && shownOrSized && window_.isVisible()) {
    splitPending_ = false;
    // After the window's layout has given the splitter its width.
    QTimer::singleShot(0, this, [this] { applySplit(viewMode_); });
  }
  return QObject::eventFilter(watched, event);
}

BrowsePanes::~BrowsePanes() = default;

std::vector<int> BrowsePanes::listColumnOrder() const { return list_->columnOrder(); }

void BrowsePanes::setCurrentPhoto(DirectoryInfo* photo) {
  if (photo == window_.currentPhoto() && photo == picture_->photo()) return;
  window_.setCurrentPhoto(photo);
  picture_->showPhoto(photo);
}

void BrowsePanes::currentChanged(const QModelIndex& current) {
  setCurrentPhoto(current.isValid() ? model_.photoAt(current.row()) : nullptr);
}

std::vector<DirectoryInfo*> BrowsePanes::selectedPhotos() const {
  std::vector<DirectoryInfo*> photos;
  for (const QModelIndex& index : selection_.selectedRows()) photos.push_back(model_.photoAt(index.row()));
  return photos;
}

void BrowsePanes::fill() {
  LibraryStore& store = window_.store();
  bool open = window_.state().libraryOpen;
  library_ = open ? std::make_unique<LibraryFacade>(store) : nullptr;
  cache_.clear();
  setCurrentPhoto(nullptr);
  list_->setUpdatesEnabled(false);
  std::vector<ListColumn> columns = library_ ? library_->columns() : std::vector<ListColumn>();
  std::vector<DirectoryInfo*> rows;
  if (library_)
    for (const auto& photo : store.photos()) rows.push_back(photo.get());
  picture_->setLibrary(library_.get(), static_cast<int>(rows.size()));
  model_.reset(library_.get(), columns, rows);
  descending_.assign(columns.size() + 3, false);
  sortColumn_ = 0;
  applyBodyFont();
  rebuildColumnCommands();
  if (library_) {
    // Widths, then the stored display order when it is valid.
    QHeaderView* header = list_->horizontalHeader();
    int count = static_cast<int>(columns.size()) + 3;
    header->setSectionResizeMode(QHeaderView::Interactive);
    list_->setColumnWidth(0, library_->intOption("PhotoColSize", 150));
    list_->setColumnWidth(1, library_->intOption("SoundColSize", 20));
    for (std::size_t i = 0; i < columns.size(); ++i) list_->setColumnWidth(static_cast<int>(i) + 2, columns[i].width);
    list_->setColumnWidth(count - 1, library_->intOption("FilenameColSize", 225));
    auto stored = library_->arrayOption("ColumnOrder", 0);
    std::vector<int> order;
    bool valid = count <= 24;
    for (int k = 0; k < count && valid; ++k) {
      int column = stored[k] - 1;
      valid = column >= 0 && column < 20;
      order.push_back(column);
    }
    std::vector<int> identity(count);
    for (int k = 0; k < count; ++k) identity[k] = k;
    list_->applyColumnOrder(valid ? order : identity);

    int startupSort = library_->intOption("VellumineStartupSort", 0);
    if (startupSort != 0) {
      std::string name = library_->stringOption("StartupSortColumn", "");
      for (const ListColumn& column : columns) {
        if (column.name != name) continue;
        sortColumn_ = column.position + 2;
        descending_[sortColumn_] = startupSort == 1;
        model_.setRows(sortedRows(model_, sortColumn_, descending_[sortColumn_]));
        break;
      }
    }
    if (model_.rowCount() > 0) {
      QModelIndex first = model_.index(0, 0);
      selection_.setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      setCurrentPhoto(model_.photoAt(0));
    }
  }
  list_->setUpdatesEnabled(true);
  setViewMode(library_ ? library_->intOption("PhotoListView", 3) : viewMode_, false);
  window_.refreshImageCount();
}

void BrowsePanes::refill(std::vector<DirectoryInfo*> rows) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  cache_.clear();
  setCurrentPhoto(nullptr);
  model_.setRows(std::move(rows));
  if (sortColumn_ != 0) model_.setRows(sortedRows(model_, sortColumn_, descending_[sortColumn_]));
  if (viewMode_ <= 1) grid_->refresh();
  window_.setStatusMessage("");
  window_.refreshImageCount();
  QApplication::restoreOverrideCursor();
}

void BrowsePanes::applySplit(int mode) {
  int fallback = window_.settings().readInt(kSettingsSection, "VellumineStartupLastUsedWindowPV-PLSize", 50);
  int general = library_ ? library_->intOption("StartupLastWindowSize", fallback) : fallback;
  int byDefault = mode <= 1 ? 80 : general;
  int percent = library_ ? library_->intOption("StartupLastWindowSize_" + std::to_string(mode), byDefault) : byDefault;
  QSplitter* outer = window_.outerSplitter();
  int width = std::max(1, outer->width());
  int picture = std::max(1, percent * width / 100);
  outer->setSizes({picture, std::max(1, width - picture)});
}

void BrowsePanes::setViewMode(int mode, bool /*saveFirst: nothing is written to a read-only library*/) {
  if (mode < 0 || mode > 3) mode = 3;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  viewMode_ = mode;
  QSplitter* inner = window_.innerSplitter();
  if (mode >= 2) {
    int rowHeight = mode == 3 ? 100 : 65;
    list_->setRowHeight(rowHeight);
    // Every visible row, and the next screenful, stays decoded.
    int screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size().height() : 1200;
    cache_.reserve(2 * (screen / rowHeight + 2));
    if (model_.columnCount() > 0) {
      list_->setColumnWidth(0, mode == 3 ? 150 : 100);
      int last = model_.columnCount() - 1;
      if (list_->columnWidth(last) < 5) list_->setColumnWidth(last, 5);
    }
    grid_->hide();
    list_->show();
    applySplit(mode);
    inner->setSizes({10000, 0});
    QModelIndexList selected = selection_.selectedRows();
    if (!selected.isEmpty()) list_->scrollTo(selected.front());
    list_->setFocus();
  } else {
    list_->hide();
    grid_->show();
    applySplit(mode);
    inner->setSizes({0, 10000});
    grid_->setLargeCells(mode == 1);
    grid_->refresh();
  }
  window_.action(kViewCommands[mode])->setChecked(true);
  // The information strip depends on the mode.
  if (picture_->photo()) picture_->showPhoto(picture_->photo());
  QApplication::restoreOverrideCursor();
}

void BrowsePanes::sortByColumn(int column) {
  if (model_.kindOf(column) == PhotoListModel::Kind::Picture || column >= static_cast<int>(descending_.size())) return;
  descending_[column] = !descending_[column];
  sortColumn_ = column;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DirectoryInfo* current = window_.currentPhoto();
  std::vector<DirectoryInfo*> selected = selectedPhotos();
  model_.setRows(sortedRows(model_, column, descending_[column]));
  cache_.clear();
  // The photos keep their selection and focus where they went.
  QItemSelection keep;
  for (int row = 0; row < model_.rowCount(); ++row)
    if (std::find(selected.begin(), selected.end(), model_.photoAt(row)) != selected.end())
      keep.select(model_.index(row, 0), model_.index(row, model_.columnCount() - 1));
  selection_.select(keep, QItemSelectionModel::ClearAndSelect);
  for (int row = 0; row < model_.rowCount(); ++row)
    if (model_.photoAt(row) == current) selection_.setCurrentIndex(model_.index(row, 0), QItemSelectionModel::NoUpdate);
  QApplication::restoreOverrideCursor();
}

void BrowsePanes::selectAll() {
  if (model_.rowCount() == 0) return;
  QItemSelection all(model_.index(0, 0), model_.index(model_.rowCount() - 1, std::max(0, model_.columnCount() - 1)));
  selection_.select(all, QItemSelectionModel::ClearAndSelect);
  selection_.setCurrentIndex(model_.index(0, 0), QItemSelectionModel::NoUpdate);
  if (viewMode_ <= 1) grid_->refresh();
}

void BrowsePanes::hideSelection() {
  QModelIndexList selected = selection_.selectedRows();
  if (selected.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  window_.setStatusMessage("Hiding Photos, please wait");
  std::vector<int> rows;
  for (const QModelIndex& index : selected) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  selection_.clear();
  setCurrentPhoto(nullptr);
  model_.removeRowsAt(rows);
  cache_.clear();
  if (viewMode_ <= 1) grid_->refresh(); else list_->viewport()->update();
  window_.setStatusMessage("");
  window_.refreshImageCount();
  QApplication::restoreOverrideCursor();
}

void BrowsePanes::swapHidden() {
  if (!library_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  window_.setStatusMessage("Reversing filtered/unfiltered selection");
  std::vector<DirectoryInfo*> listed = model_.rows();
  std::sort(listed.begin(), listed.end());
  std::vector<DirectoryInfo*> unlisted;
  for (const auto& photo : library_->store().photos())
    if (!std::binary_search(listed.begin(), listed.end(), photo.get())) unlisted.push_back(photo.get());
  QApplication::restoreOverrideCursor();
  refill(std::move(unlisted));
}

void BrowsePanes::undoFilters() {
  if (!library_) return;
  std::vector<DirectoryInfo*> all;
  for (const auto& photo : library_->store().photos()) all.push_back(photo.get());
  refill(std::move(all));
}

void BrowsePanes::filterByColumn(int position) {
  if (!library_) return;
  std::vector<ListColumn> columns = model_.columns();
  if (position < 0 || position >= static_cast<int>(columns.size())) return;
  const ListColumn& column = columns[position];
  std::unique_ptr<QDialog> dialog;
  std::function<std::vector<DirectoryInfo*>()> kept;
  if (column.type == 2) {
    auto* d = new DateRangeFilterDialog(*library_, column, model_.rows(), currentLocalYear(), &window_);
    kept = [d] { return d->kept(); };
    dialog.reset(d);
  } else if (column.type >= 3 && column.type <= 7) {
    auto* d = new ItemFilterDialog(*library_, column, model_.rows(), &window_);
    kept = [d] { return d->kept(); };
    dialog.reset(d);
  } else if (column.type <= 1) {
    auto* d = new WordsFilterDialog(*library_, column, model_.rows(), &window_);
    kept = [d] { return d->kept(); };
    dialog.reset(d);
  } else {
    return;
  }
  if (dialog->exec() == QDialog::Accepted) refill(kept());
}

void BrowsePanes::rebuildColumnCommands() {
  QMenu* filters = window_.filterMenu();
  QMenu* edit = window_.editMenu();
  for (QMenu* menu : {filters, edit})
    for (QAction* action : menu->actions()) {
      int id = action->objectName().toInt();
      if ((id >= cmd::FirstFilterColumn && id <= cmd::LastFilterColumn) ||
          (id >= cmd::FirstEditColumn && id <= cmd::LastEditColumn)) {
        menu->removeAction(action);
        delete action;
      }
    }
  QComboBox* combo = window_.filterCombo();
  combo->clear();
  if (!library_) return;
  QList<QAction*> existing = filters->actions();
  QAction* before = existing.size() > 2 ? existing[2] : nullptr;  // the second separator
  for (const ListColumn& column : model_.columns()) {
    QString name = QString::fromLatin1(column.name.c_str());
    combo->addItem("Filter by " + name, column.position);
    if (column.position < 16) {
      auto* item = new QAction("Filter by " + name, filters);
      int id = cmd::FirstFilterColumn + column.position;
      item->setObjectName(QString::number(id));
      filters->insertAction(before, item);
      int position = column.position;
      connect(item, &QAction::triggered, this, [this, position] { if (library_) filterByColumn(position); });
    }
    if (column.type >= 3 && column.type <= 7 && column.position < 16) {
      auto* item = new QAction("Edit " + name, edit);
      item->setObjectName(QString::number(cmd::FirstEditColumn + column.position));
      item->setEnabled(false);  // editing is not offered by this program
      edit->addAction(item);
    }
  }
  if (combo->count() > 0) combo->setCurrentIndex(0);
}

void BrowsePanes::applyBodyFont() {
  QFont fallback = list_->font();
  if (!library_) return list_->setBodyFont(fallback);
  auto block = library_->arrayOption("PhotoListBodyFont", 0);
  if (block[0] == 0) return list_->setBodyFont(fallback);
  std::string face;
  for (int i = 7; i < 24; ++i) {
    auto word = static_cast<std::uint16_t>(block[i]);
    char low = static_cast<char>(word & 0xFF), high = static_cast<char>(word >> 8);
    if (!low) break;
    face += low;
    if (!high) break;
    face += high;
  }
  QFont font(QString::fromLatin1(face.c_str()));
  if (block[0] < 0) font.setPixelSize(-block[0]); else font.setPixelSize(block[0]);
  font.setWeight(block[4] >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(block[5] != 0);
  font.setUnderline(block[6] != 0);
  if (QFontInfo(font).family() != font.family()) {
    // Not installed here: the control's font is used, and it takes the stored font's place.
    font = fallback;
    QFontInfo info(fallback);
    std::array<std::int16_t, 24> replaced{};
    replaced[0] = static_cast<std::int16_t>(-info.pixelSize());
    replaced[4] = static_cast<std::int16_t>(info.bold() ? 700 : 400);
    replaced[5] = info.italic() ? 1 : 0;
    replaced[6] = info.underline() ? 1 : 0;
    QByteArray name = info.family().toLatin1().left(33);
    for (int i = 0; i < name.size(); ++i) {
      auto& word = replaced[7 + i / 2];
      auto byte = static_cast<std::uint8_t>(name[i]);
      word = static_cast<std::int16_t>(i % 2 ? (static_cast<std::uint16_t>(word) | byte << 8) : byte);
    }
    library_->setArrayOption("PhotoListBodyFont", replaced);
  }
  list_->setBodyFont(font);
}

void BrowsePanes::startDrag() {
  if (!library_) return;
  std::vector<std::string> names;
  for (DirectoryInfo* photo : selectedPhotos()) names.push_back(photo->name);
  if (names.empty()) return;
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
  window_.setOwnDrag(true);
  drag->exec(Qt::CopyAction);
  window_.setOwnDrag(false);
}

void BrowsePanes::viewOriginalImage() {
  DirectoryInfo* photo = window_.currentPhoto();
  if (!photo || !library_) return;
  QImage best = library_->bestPicture(*photo, true);
  auto* window = new OriginalImageWindow(best, QString::fromLatin1(photo->name.c_str()),
                                         library_->intOption("ResizeOriginalImage", 0) != 0);
  window->show();
}

BrowsePanes* attachBrowsing(MainWindow& window) { return new BrowsePanes(window); }

}  // namespace vlm
