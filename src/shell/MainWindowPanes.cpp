// The main window as the browsing panes' host: pane places and split, the column commands of the
// Filter and Edit menus and the filter box, the context menu, and showing around a slide show.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>

#include "CommandIds.h"
#include "MainWindow.h"
#include "WindowPlacement.h"
#include "platform/SettingsStore.h"

namespace vlm {

void MainWindow::setPanes(QWidget* picture, QWidget* list, QWidget* grid) {
  Q_ASSERT(picture && list && grid);
  QList<int> outerSizes = outer_->sizes();
  delete outer_->widget(0);
  outer_->insertWidget(0, picture);
  delete inner_->widget(1);
  delete inner_->widget(0);
  inner_->addWidget(list);
  inner_->addWidget(grid);
  outer_->setSizes(outerSizes);
}

void MainWindow::coverPicturePane(QWidget* widget) {
  if (!widget || coveredPicture_) return;
  QWidget* picture = outer_->replaceWidget(0, widget);
  // Kept in the window, hidden, so that it lives as long as the window whatever happens meanwhile.
  picture->setParent(this);
  picture->hide();
  coveredPicture_ = picture;
  widget->show();
}

QWidget* MainWindow::uncoverPicturePane() {
  if (!coveredPicture_) return nullptr;
  QWidget* cover = outer_->replaceWidget(0, std::exchange(coveredPicture_, nullptr));
  outer_->widget(0)->show();
  if (cover) cover->hide();
  return cover;
}

QByteArray MainWindow::splitterState() const { return outer_->saveState(); }
void MainWindow::restoreSplitterState(const QByteArray& state) { outer_->restoreState(state); }

void MainWindow::showLeftToolBar(QToolBar* toolBar, bool show) {
  if (toolBarArea(toolBar) == Qt::NoToolBarArea) addToolBar(Qt::LeftToolBarArea, toolBar);
  toolBar->setVisible(show);
  // The panes take their new widths now, before anyone measures or restores them.
  if (layout()) layout()->activate();
}

void MainWindow::setPictureShare(int percent) {
  int width = std::max(1, outer_->width());
  int picture = std::max(1, percent * width / 100);
  outer_->setSizes({picture, std::max(1, width - picture)});
}

void MainWindow::showGridPane(bool grid) { inner_->setSizes(grid ? QList<int>{0, 10000} : QList<int>{10000, 0}); }

void MainWindow::whenFirstShown(std::function<void()> callback) {
  if (shownOnce_) {
    QTimer::singleShot(0, this, std::move(callback));
    return;
  }
  firstShown_ = std::move(callback);
}

bool MainWindow::event(QEvent* event) {
  bool shownOrSized = event->type() == QEvent::Show || event->type() == QEvent::Resize;
  if (shownOrSized && !shownOnce_ && isVisible()) {
    shownOnce_ = true;
    // After the window's layout has given the splitters their widths.
    if (firstShown_) QTimer::singleShot(0, this, std::exchange(firstShown_, nullptr));
  }
  return QMainWindow::event(event);
}

void MainWindow::clearColumnCommands() {
  for (QMenu* menu : {filterMenu_, editMenu_})
    for (QAction* entry : menu->actions()) {
      int id = entry->objectName().toInt();
      if ((id >= cmd::FirstFilterColumn && id <= cmd::LastFilterColumn) ||
          (id >= cmd::FirstEditColumn && id <= cmd::LastEditColumn)) {
        menu->removeAction(entry);
        delete entry;
      }
    }
  filterCombo_->clear();
}

void MainWindow::setFilterColumns(const std::vector<FilterColumn>& columns, std::function<void(int)> filter) {
  clearColumnCommands();
  filterColumn_ = std::move(filter);
  setHandler(cmd::FilterUsingColumn, [this] {
    QVariant position = filterCombo_->currentData();
    if (position.isValid() && filterColumn_) filterColumn_(position.toInt());
  });
  QList<QAction*> existing = filterMenu_->actions();
  QAction* before = existing.size() > 2 ? existing[2] : nullptr;  // the second separator
  for (const FilterColumn& column : columns) {
    QString name = QString::fromLatin1(column.name.c_str());
    filterCombo_->addItem("Filter by " + name, column.position);
    // Only the first sixteen columns have command ids of their own.
    if (column.position >= 16) continue;
    auto* item = new QAction("Filter by " + name, filterMenu_);
    item->setObjectName(QString::number(cmd::FirstFilterColumn + column.position));
    filterMenu_->insertAction(before, item);
    int position = column.position;
    connect(item, &QAction::triggered, this, [this, position] {
      if (filterColumn_) filterColumn_(position);
    });
    if (column.type >= 3 && column.type <= 7) {
      auto* edit = new QAction("Edit " + name, editMenu_);
      edit->setObjectName(QString::number(cmd::FirstEditColumn + column.position));
      edit->setEnabled(false);  // editing is not offered by this program
      editMenu_->addAction(edit);
    }
  }
  if (filterCombo_->count() > 0) filterCombo_->setCurrentIndex(0);
}

void MainWindow::showPhotoContextMenu(QPoint globalPosition) { contextMenu_->exec(globalPosition); }

void MainWindow::setSlideShowStart(bool start, bool endAfterShow) {
  slideShowStart_ = start;
  endAfterShow_ = endAfterShow;
}

QScreen* MainWindow::windowScreen() const { return screen() ? screen() : QGuiApplication::primaryScreen(); }

void MainWindow::showAsAtStartup() {
  bool restore = settings_.readInt(kSettingsSection, "VellumineStartupLastUsedWindowSize", 0) != 0;
  int state = restore ? settings_.readInt(kSettingsSection, "VellumineStartupLastUsedWindowMaxNormal", 3) : 3;
  if (state != 3) {
    // The last normal placement, or two thirds of the usable screen in its middle; the frame is
    // placed (move), and kept on the screen once the window manager has added it.
    QRect usable = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                    : QRect(0, 0, 1024, 768);
    QRect placement = placementFromText(settings_.readString(kSettingsSection, kNormalPlacementSetting, ""));
    if (placement.isEmpty()) {
      QSize size = usable.size() * 2 / 3;
      placement = QRect(usable.center() - QPoint(size.width() / 2, size.height() / 2), size);
    }
    placement = keptInside(placement, usable);
    resize(placement.size());
    move(placement.topLeft());
    showNormal();
    QTimer::singleShot(0, this, [this] { keepFrameOnScreen(*this); });
    return;
  }
  // Without a window manager (a bare X server) the maximised state alone does nothing.
  if (QScreen* primary = QGuiApplication::primaryScreen()) setGeometry(primary->availableGeometry());
  showMaximized();
}

void MainWindow::closeProgram() {
  QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MainWindow::watchLibrary(QObject* receiver, std::function<void()> opened, std::function<void()> closing) {
  Q_ASSERT(receiver);
  if (opened) connect(this, &MainWindow::libraryOpened, receiver, std::move(opened));
  if (closing) connect(this, &MainWindow::libraryClosing, receiver, std::move(closing));
}

void MainWindow::watchOptions(QObject* receiver, std::function<void(const OptionsChange&)> changed) {
  Q_ASSERT(receiver && changed);
  connect(this, &MainWindow::optionsChanged, receiver, std::move(changed));
}

}  // namespace vlm
