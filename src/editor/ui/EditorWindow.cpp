/*
 * Runs the editor window: it builds the status bar, view, zoom, locator, histogram and undo/redo
 * widgets, lays them out in dialog units, and turns menu item ids into commands, immediate
 * operations or operation panels. Every change reaches the view through the document image; the
 * history replays records through the host callbacks set in the constructor. The menu window and
 * the stack of open panels take turns on the left strip: opening a panel removes the menu, and
 * closing the last panel rebuilds it. The settingSlider_ and layingOut_ flags keep changes made in
 * code from being taken for user zoom requests.
 */
#include "EditorWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <cmath>
#include <fstream>
#include <iterator>

#include "EditorDialogs.h"
#include "EditorFiles.h"
#include "ImageViewer.h"
#include "MenuWindow.h"
#include "OperationPanel.h"
#include "Panels.h"
#include "UndoRedoButton.h"
#include "ViewerCompanions.h"
#include "editor/ops/Apply.h"
#include "editor/text/TextDrawing.h"
#include "image/ImageFormat.h"
#include "platform/FilePaths.h"
#include "platform/SettingsStore.h"

namespace vlm::editor {

namespace {

// A click in the channel moves the thumb straight to the clicked place.
class ZoomSlider : public QSlider {
 public:
  using QSlider::QSlider;

 protected:
  // A left click off the handle jumps straight to the value under the pointer; a press on the
  // handle keeps QSlider's normal dragging.
  void mousePressEvent(QMouseEvent* event) override {
    QStyleOptionSlider option;
    initStyleOption(&option);
    QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (event->button() == Qt::LeftButton && !handle.contains(event->position().toPoint())) {
      // The value is scaled across the whole widget width. For a range of 100 to 300 on a
      // 200-pixel slider, a click at x=100 gives 200. setValue then emits valueChanged, which the
      // window takes as a release.
      int value = QStyle::sliderValueFromPosition(minimum(), maximum(), static_cast<int>(event->position().x()),
                                                  width());
      setValue(value);
      return;
    }
    QSlider::mousePressEvent(event);
  }
};

// Draws a 17x17 icon in dark blue on a transparent background. The width-only form is a wide
// rectangle crossed by a horizontal line; the full fit is two nested squares.
QIcon fitIcon(bool widthOnly) {
  QPixmap pixmap(17, 17);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(0, 0, 0x80));
  if (widthOnly) {
    painter.drawRect(1, 4, 14, 8);
    painter.drawLine(3, 8, 13, 8);
  } else {
    painter.drawRect(2, 2, 12, 12);
    painter.drawRect(5, 5, 6, 6);
  }
  return QIcon(pixmap);
}

// Returns the process arguments after the program name, joined by spaces, from the NUL-separated
// /proc/self/cmdline. For "prog\0-e\0a.jpg\0" it gives "-e a.jpg". An unreadable file, or one with
// no NUL, gives an empty string.
std::string processArguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t first = all.find('\0');
  if (first == std::string::npos) return {};
  std::string rest = all.substr(first + 1);
  while (!rest.empty() && rest.back() == '\0') rest.pop_back();
  for (char& c : rest)
    if (c == '\0') c = ' ';
  return rest;
}

// Creates the Vellumine folder under the user's config location when it is missing, then opens the
// INI store named after kEditorSection.
std::unique_ptr<SettingsStore> openEditorSettings() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vellumine";
  QDir().mkpath(folder);
  return openIniSettings(pathBytes(folder + "/" + kEditorSection + ".conf"));
}

// Items that dispatch refuses while the view has no mask shapes.
bool needsMask(int id) { return id == 13 || id == 20 || id == 23 || id == 32; }
// Items applied straight away by runAtOnce, with no panel.
bool runsAtOnce(int id) { return id == 25 || id == 80 || id == 81 || id == 83 || id == 84; }

}  // namespace

EditorWindow::EditorWindow(EditorOptions options, QWidget* parent)
    : QDialog(parent), options_(std::move(options)), libraryMode_(options_.libraryEntry != nullptr) {
  setObjectName("EditorWindow");
  setWindowTitle(kProductTitle);
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  // A store passed in by the caller is only borrowed; otherwise the window owns its own store, and
  // settings_ points at it either way.
  settings_ = options_.settings;
  if (!settings_) {
    ownSettings_ = openEditorSettings();
    settings_ = ownSettings_.get();
  }
  // Every dialog hook below can be replaced through the public setters, so callers can drive the
  // window without message boxes or file dialogs.
  report_ = options_.report ? options_.report
                            : Report([this](const QString& text) { QMessageBox::information(this, kProductTitle, text); });
  ask_ = [this](const QString& text) {
    return QMessageBox::question(this, kProductTitle, text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  };
  confirm_ = [this](const QString& text) {
    return QMessageBox::question(this, kProductTitle, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  };
  chooseOpen_ = [this] {
    QString folder = path_.empty() ? QString() : QFileInfo(pathFromBytes(path_)).absolutePath();
    CPrevFileDlg dialog(this, folder);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                    : QString();
  };
  chooseSave_ = [this] {
    QFileDialog dialog(this, "Save As", path_.empty() ? QString() : QFileInfo(pathFromBytes(path_)).absolutePath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(saveAsFilters());
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                    : QString();
  };
  // The document's questions become Yes/No/Cancel boxes; only Yes counts as agreement, so Cancel
  // is treated like No.
  document_.setQuestionHandler([this](const std::string& question) {
    return ask_(QString::fromLatin1(question.c_str())) == QMessageBox::Yes;
  });

  // The widgets must exist before measureUnits reads the status bar height and before the history
  // callbacks touch the view or pane 0.
  buildWidgets();
  // The history replays through these callbacks: reload the source image, apply one record without
  // recording it again, show a status text, and refresh the undo and redo lists.
  history_.setHost({[this] { return reload(); },
                    [this](const edit::OperationRecord& record) {
                      edit::ApplyOutcome outcome = edit::applyRecord(document_, record, edit::textDrawer());
                      if (outcome.clearsMask) view_->clearMaskShapes();
                    },
                    [this](const std::string& text) { panes_[0]->setText(QString::fromStdString(text)); },
                    [this] { refreshLists(); }});

  if (libraryMode_) {
    // The fetch blocks, so the wait cursor covers it; failures are shown through report and the
    // window is built anyway.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    link_ = std::make_unique<LibraryLink>(options_.modulePath.empty() ? LibraryLink::defaultModulePath()
                                                                      : options_.modulePath,
                                          options_.libraryEntry, options_.libraryFlag);
    link_->fetch(document_, [this](const std::string& text) { report(text); });
    QApplication::restoreOverrideCursor();
  }
  path_ = options_.path;
  // Four recent files are read, under the keys File1 to File4.
  for (int i = 0; i < 4; ++i)
    recent_[static_cast<std::size_t>(i)] = settings_->readString(kRecentFileSection, "File" + std::to_string(i + 1), "");
  table_ = buildMenuTable(libraryMode_);
  measureUnits();
  QSize client = size();
  // The first layout only fixes the minimum size; widgets get their real geometry in layOut once
  // the window has been resized.
  layout_ = computeLayout(unitWidth_, unitHeight_, client.width(), client.height(), barHeight_);
  setMinimumSize(layout_.minimum.width, layout_.minimum.height);
}

// The QPointer is null once the menu is gone, so the delete is skipped then.
EditorWindow::~EditorWindow() { delete menu_.data(); }

MenuWindow* EditorWindow::menuWindow() const { return menu_.data(); }

void EditorWindow::buildWidgets() {
  bar_ = new QStatusBar(this);
  bar_->setSizeGripEnabled(false);
  // Each fixed pane fits a " 0000x0000 " text plus 8 pixels; pane 0 takes the remaining width.
  int paneWidth = bar_->fontMetrics().horizontalAdvance(" 0000x0000 ") + 8;
  for (int i = 0; i < 5; ++i) {
    panes_[i] = new QLabel(this);
    panes_[i]->setObjectName(QString("pane%1").arg(i));
    if (i == 0) {
      bar_->addWidget(panes_[i], 1);
    } else {
      panes_[i]->setFixedWidth(paneWidth);
      bar_->addPermanentWidget(panes_[i]);
    }
  }
  panes_[0]->setText("Ready");
  // Pane 1 shows the memory in use, refreshed once a second.
  auto showMemory = [this] { panes_[1]->setText(QString::fromStdString(memoryPaneText(memoryInUseMegabytes()))); };
  showMemory();
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, showMemory);
  idle->start(1000);

  view_ = new VE_ImageViewer(this);
  view_->setPreviewHook([this] {
    if (OperationPanel* panel = currentPanel()) panel->refreshPreview();
  });
  labels_ = new CompareLabelStrip(view_, this);

  zoomGroup_ = new QGroupBox(this);
  zoomGroup_->setObjectName("zoomGroup");
  auto* zoomColumn = new QVBoxLayout(zoomGroup_);
  zoomColumn->setContentsMargins(4, 2, 4, 2);
  auto* zoomRow = new QHBoxLayout;
  zoomRow->addWidget(new QLabel("Zoom:", zoomGroup_));
  zoomText_ = new QLabel("100%", zoomGroup_);
  zoomText_->setObjectName("zoomText");
  zoomRow->addWidget(zoomText_, 1);
  fitButton_ = new QToolButton(zoomGroup_);
  fitButton_->setObjectName("Fit");
  fitButton_->setToolTip("Fit");
  fitButton_->setIcon(fitIcon(false));
  fitButton_->setIconSize(QSize(17, 17));
  fitWidthButton_ = new QToolButton(zoomGroup_);
  fitWidthButton_->setObjectName("FitWidth");
  fitWidthButton_->setToolTip("Fit width");
  fitWidthButton_->setIcon(fitIcon(true));
  fitWidthButton_->setIconSize(QSize(17, 17));
  zoomColumn->addLayout(zoomRow);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(fitButton_);
  buttonRow->addWidget(fitWidthButton_);
  buttonRow->addStretch(1);
  slider_ = new ZoomSlider(Qt::Horizontal, zoomGroup_);
  slider_->setObjectName("zoomSlider");
  // Tracking is off, so valueChanged arrives only on release or key steps, while sliderMoved
  // reports each drag step. The start value 500 matches lastPosition_.
  slider_->setRange(100, kMaxZoomPosition);
  slider_->setValue(500);
  slider_->setTracking(false);
  zoomColumn->addWidget(slider_);
  zoomColumn->addLayout(buttonRow);
  // settingSlider_ is set while fit and fitWidth move the slider, so their own changes don't come
  // back as a release.
  connect(slider_, &QSlider::valueChanged, this, [this](int p) {
    if (!settingSlider_) sliderReleased(p);
  });
  connect(slider_, &QSlider::sliderMoved, this, [this](int p) { sliderDragged(p); });
  connect(fitButton_, &QToolButton::clicked, this, &EditorWindow::fit);
  connect(fitWidthButton_, &QToolButton::clicked, this, &EditorWindow::fitWidth);

  locatorGroup_ = new QGroupBox(this);
  locatorGroup_->setObjectName("locatorGroup");
  auto* locatorColumn = new QVBoxLayout(locatorGroup_);
  locatorColumn->setContentsMargins(2, 2, 2, 2);
  locator_ = new LocatorControl(view_, locatorGroup_);
  locatorColumn->addWidget(locator_);

  histogramGroup_ = new QGroupBox(this);
  histogramGroup_->setObjectName("histogramGroup");
  auto* histogramColumn = new QVBoxLayout(histogramGroup_);
  histogramColumn->setContentsMargins(2, 2, 2, 2);
  histogram_ = new HistogramControl(view_, histogramGroup_);
  histogramColumn->addWidget(histogram_);

  undo_ = new UndoRedoButton("Undo", this);
  redo_ = new UndoRedoButton("Redo", this);
  connect(undo_, &UndoRedoButton::chosen, this, &EditorWindow::undoTo);
  connect(redo_, &UndoRedoButton::chosen, this, &EditorWindow::redoTo);
}

void EditorWindow::measureUnits() {
  QFontMetrics metrics(font());
  // Dialog units: a quarter of the average character width, an eighth of the character height.
  int average = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
  // Both units are kept in hundredths of a pixel. A 7-pixel average gives 175 (1.75 pixels per
  // unit); a 16-pixel height gives 200. unitHeight_/50 is therefore two vertical units in pixels
  // (4 here).
  unitWidth_ = 100 * average / 4;
  unitHeight_ = 100 * metrics.height() / 8;
  barHeight_ = bar_->sizeHint().height();
}

void EditorWindow::place() {
  // A maximized window ignores the saved position and size.
  if (settings_->readInt(kEditorSection, "Window Maximized", 0) != 0) {
    showMaximized();
    return;
  }
  // Without a primary screen, the default size is worked out for a 1024x768 area.
  QRect work = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                : QRect(0, 0, 1024, 768);
  Size size = defaultWindowSize(work.width(), work.height());
  int left = settings_->readInt(kEditorSection, "Window Left", 10);
  int top = settings_->readInt(kEditorSection, "Window Top", 10);
  int width = settings_->readInt(kEditorSection, "Window Width", size.width);
  int height = settings_->readInt(kEditorSection, "Window Height", size.height);
  // Saved sizes smaller than the minimum set by the constructor are raised to it.
  resize(std::max(width, minimumWidth()), std::max(height, minimumHeight()));
  move(left, top);
  show();
}

void EditorWindow::start() {
  place();
  // A negative delay leaves the start-up work to the caller, who must call startupTimer itself.
  if (options_.startupDelayMs >= 0) QTimer::singleShot(options_.startupDelayMs, this, &EditorWindow::startupTimer);
  // The start file opens only after the window is shown, and the menu is built after that, so its
  // recent-file entries reflect the open.
  if (!path_.empty()) openFile(path_);
  rebuildMenuWindow();
  panes_[0]->setText("Ready");
  showSize();
  update();
}

void EditorWindow::layOut() {
  // While this flag is set, fit and the slider handlers do nothing, so geometry changes made here
  // can't trigger a zoom.
  layingOut_ = true;
  QSize client = size();
  layout_ = computeLayout(unitWidth_, unitHeight_, client.width(), client.height(), barHeight_);
  auto put = [](QWidget* widget, const Box& box) { widget->setGeometry(box.x, box.y, box.width, box.height); };
  put(view_, layout_.view);
  put(labels_, layout_.labelStrip);
  put(zoomGroup_, layout_.zoomGroup);
  put(locatorGroup_, layout_.locatorGroup);
  put(histogramGroup_, layout_.histogramGroup);
  histogramGroup_->setVisible(layout_.histogramShown);
  Box row = layout_.undoRedoRow;
  // The undo and redo buttons share the row with a 4-pixel gap: a 100-pixel row gives two 48-pixel
  // buttons, redo starting at x+52.
  int half = (row.width - 4) / 2;
  undo_->setGeometry(row.x, row.y, half, row.height);
  redo_->setGeometry(row.x + half + 4, row.y, half, row.height);
  bar_->setGeometry(0, client.height() - barHeight_, client.width(), barHeight_);
  layingOut_ = false;
}

void EditorWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Minimizing, or a resize that leaves the size unchanged, skips the relayout and the refit.
  if (isMinimized() || size() == lastClient_) return;
  lastClient_ = size();
  layOut();
  // The menu is built for a fixed area, so a new strip size needs a new menu; before start has
  // built it, there is none to rebuild.
  if (menu_) rebuildMenuWindow();
  if (OperationPanel* panel = currentPanel()) {
    int top = unitHeight_ / 50;
    // The current panel covers the strip from the top margin down to the bottom of the undo/redo
    // row, as in openPanel.
    panel->setGeometry(0, top, layout_.strip, std::max(0, layout_.undoRedoRow.y + layout_.undoRedoRow.height - top));
  }
  // Any resize resets the zoom to fit the whole image.
  fit();
}

void EditorWindow::rebuildMenuWindow() {
  // The old menu may be the one whose click led here: it goes after the event.
  if (menu_) {
    menu_->closeSubMenus();
    menu_->hide();
    menu_->deleteLater();
  }
  int top = unitHeight_ / 50;
  // The menu takes the strip from two vertical units down to 4 pixels above the undo/redo row, and
  // is never given a negative height.
  QRect area(0, top, layout_.strip, std::max(0, layout_.undoRedoRow.y - 4 - top));
  menu_ = new MenuWindow(this, area, buildMenuTree(table_, recent_), 0, 0, nullptr, [this](int id) { dispatch(id); });
  updateTitle();
  // The buttons are hidden while a panel is open; a new menu means the menu has the strip again.
  undo_->show();
  redo_->show();
}

void EditorWindow::closeSubMenus() {
  if (menu_) menu_->closeSubMenus();
}

void EditorWindow::updateTitle() {
  QString title = kProductTitle;
  // The path is shown only while an image is loaded.
  if (imageLoaded()) title += " - " + pathFromBytes(path_);
  setWindowTitle(title);
}

void EditorWindow::showSize() {
  panes_[2]->setText(QString::fromStdString(sizePaneText(document_.width(), document_.height())));
}

void EditorWindow::showTrackingRect(const QRect& rect) {
  bool none = rect.isEmpty();
  panes_[3]->setText(none ? QString() : QString::fromStdString(sizePaneText(rect.left(), rect.top())));
  panes_[4]->setText(none ? QString() : QString::fromStdString(sizePaneText(rect.width(), rect.height())));
}

QString EditorWindow::paneText(int pane) const {
  // The memory pane is computed fresh instead of read from the label, which could be up to a
  // second old. Unknown pane numbers give an empty string.
  if (pane == 1) return QString::fromStdString(memoryPaneText(memoryInUseMegabytes()));
  return pane >= 0 && pane < 5 ? panes_[pane]->text() : QString();
}

void EditorWindow::setZoomText(int percent) { zoomText_->setText(QString::fromStdString(zoomText(percent))); }

void EditorWindow::applyZoom(double zoom) {
  zoom_ = zoom;
  view_->setZoom(zoom);
}

void EditorWindow::fit() {
  if (!imageLoaded() || layingOut_) return;
  // A zero or negative zoom from fitZoom means there is nothing to fit, and the view is left as it
  // was.
  double zoom = fitZoom(view_->width(), view_->height(), document_.width(), document_.height());
  if (zoom <= 0) return;
  SliderRange range = fitSliderRange(zoom);
  settingSlider_ = true;
  // Fitting sets a new slider range whose minimum is the fit zoom, so the slider then only offers
  // zooms from the fit upward.
  slider_->setRange(range.minimum, range.maximum);
  slider_->setValue(range.minimum);
  settingSlider_ = false;
  // Recording the position stops a later release at the same place from applying a zoom again.
  lastPosition_ = range.minimum;
  applyZoom(zoom);
  setZoomText(percentForPosition(range.minimum));
}

void EditorWindow::fitWidth() {
  if (!imageLoaded() || layingOut_) return;
  int frame = view_->frameWidth();
  // The inner size, minus the frame on both sides, and the scroll bar extent are passed so the
  // result can allow for a vertical scroll bar.
  double zoom = fitWidthZoom(view_->width(), view_->height(), view_->width() - 2 * frame,
                             view_->height() - 2 * frame, style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                             document_.width(), document_.height());
  if (zoom <= 0) return;
  // Unlike fit, the slider range stays the same; only the position follows the zoom.
  int position = positionForZoom(zoom);
  settingSlider_ = true;
  slider_->setValue(position);
  settingSlider_ = false;
  lastPosition_ = position;
  applyZoom(zoom);
  setZoomText(percentForPosition(position));
}

void EditorWindow::sliderReleased(int position) {
  if (!imageLoaded() || layingOut_) return;
  // The zoom changes only when the position moved, but the text is always reset, because the
  // released text can differ from the one shown while dragging.
  if (position != lastPosition_) {
    lastPosition_ = position;
    applyZoom(zoomForPosition(position));
  }
  setZoomText(releasedDisplayPercent(position));
}

void EditorWindow::sliderDragged(int position) {
  if (!imageLoaded() || layingOut_) return;
  // Dragging only previews the percentage; the zoom waits for the release.
  if (position != lastPosition_) setZoomText(draggingDisplayPercent(position));
}

void EditorWindow::startupTimer() {
  // A run recognised as an external edit from its command line skips both the welcome dialog and
  // the library-mode display.
  if (externalEditStem(processArguments()) == kExternalEditName) return;
  if (libraryMode_) {
    // Only a photo that really arrived counts as loaded: the fetch may have failed.
    imageLoaded_ = document_.hasImage();
    if (imageLoaded()) {
      view_->showImage(&document_, zoom_);
      fit();
      showSize();
      updateTitle();
    }
    return;
  }
  if (options_.welcomeCloseMs > 0) {
    // The welcome dialog is modal; welcomeCloseMs is passed to it, and zero skips it.
    WelcomeDialog welcome(this, options_.welcomeCloseMs);
    welcome.exec();
  }
}

// The history's base step before a replay: library mode clears and fetches the picture again, and
// file mode reloads path_, where loadFile returns 0 on success.
bool EditorWindow::reload() {
  if (libraryMode_) {
    document_.clear();
    return link_->fetch(document_, [this](const std::string& text) { report(text); });
  }
  return document_.loadFile(path_) == 0;
}

void EditorWindow::afterReplay() {
  panes_[0]->setText("Ready");
  showSize();
  // A replay keeps the current zoom instead of fitting again.
  view_->showImage(&document_, zoom_);
  refreshLists();
  locator_->rebuild();
}

void EditorWindow::refreshLists() {
  undo_->setEntries(history_.undoEntries());
  redo_->setEntries(history_.redoEntries());
}

// Both replays do nothing without a step to take, and the wait cursor covers the whole replay.
void EditorWindow::undoTo(std::size_t index) {
  if (!history_.canUndo()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  history_.undoTo(index);
  afterReplay();
  QApplication::restoreOverrideCursor();
}

void EditorWindow::redoTo(std::size_t index) {
  if (!history_.canRedo()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  history_.redoTo(index);
  afterReplay();
  QApplication::restoreOverrideCursor();
}

void EditorWindow::report(const std::string& text) { report_(QString::fromStdString(text)); }

void EditorWindow::dispatch(int id) {
  // Id 0 carries no command. currentMenu_ is set before the switch so that F1 and mask messages
  // can find the item; it is -1 for an id missing from the table.
  if (id == 0) return;
  currentMenu_ = menuIndexOf(table_, id);
  switch (id) {
    case item::kAbout:
      showAboutBox(this);
      break;
    case item::kContents:
      openHelpPage(0);
      break;
    case item::kOpen:
      // Commands that open something or leave the window return without closing submenus; the ones
      // that break out of the switch close them below.
      openCommand();
      return;
    case item::kSave:
      if (imageLoaded()) save();
      break;
    case item::kSaveAs:
      if (imageLoaded()) saveAs();
      break;
    // The four recent-file items.
    case 43:
    case 44:
    case 45:
    case 46:
      openRecent(id);
      break;
    case item::kExit:
      exitPath(kLeft);
      return;
    case item::kCancelAndExit:
      done(kLeft);
      return;
    case item::kJpegQuality:
      jpegQualityCommand();
      break;
    case item::kSaveAndExit:
      saveAndExit();
      return;
    case item::kPrint:
      printCommand();
      break;
    default:
      if (!imageLoaded()) {
        report(kNoImageMessage);
        return;
      }
      if (needsMask(id) && view_->maskShapes().empty()) {
        // An item missing from the table leaves the name empty.
        const std::string name = currentMenu_ >= 0 ? table_[static_cast<std::size_t>(currentMenu_)].text : "";
        report("Edit mask must be created before using " + name);
        return;
      }
      if (runsAtOnce(id)) {
        runAtOnce(id);
        return;
      }
      if (OperationPanel* panel = currentMenu_ >= 0 ? makePanel(table_[static_cast<std::size_t>(currentMenu_)])
                                                    : nullptr) {
        openPanel(panel);
        return;
      }
      // An item whose panel this editor does not have yet: the menu stays.
      report(kNotSupportedMessage);
      rebuildMenuWindow();
      return;
  }
  closeSubMenus();
}

void EditorWindow::runAtOnce(int id) {
  edit::OperationRecord record;
  // An id with no default record does nothing.
  if (!edit::makeDefaultRecord(id, record)) return;
  if (id != edit::kGrayScale) {
    // Every immediate item other than gray scale gets rotation parameters: -90 for left, 90 for
    // right, 180 for half a turn, 0 for any other id.
    int angle = id == edit::kRotateLeft ? -90 : id == edit::kRotateRight ? 90 : id == edit::kRotate180 ? 180 : 0;
    record.params = edit::RotateParams{angle};
  }
  edit::ApplyOutcome outcome = edit::applyRecord(document_, record, edit::textDrawer());
  if (outcome.clearsMask) view_->clearMaskShapes();
  // The record goes into the history only after it has been applied, so undo can replay it.
  history_.push(std::move(record));
  if (!outcome.message.empty()) report(outcome.message);
  showSize();
  view_->showImage(&document_, zoom_);
  // A rotation can swap width and height, so the zoom is fitted again; gray scale keeps the
  // current zoom.
  if (id != edit::kGrayScale) fit();
  locator_->rebuild();
}

OperationPanel* EditorWindow::makePanel(const MenuEntry& entry) { return createPanel(this, entry); }

// The QPointer can be null if the newest panel was destroyed before panelClosed removed it.
OperationPanel* EditorWindow::currentPanel() const { return panels_.empty() ? nullptr : panels_.back().data(); }

void EditorWindow::openPanel(OperationPanel* panel) {
  if (menu_) {
    menu_->closeSubMenus();
    menu_->hide();
    // The menu may be the one whose click got here, so it is deleted after the event; clearing
    // menu_ lets F1 and resizeEvent tell that a panel has the strip.
    menu_->deleteLater();
    menu_ = nullptr;
  }
  undo_->hide();
  redo_->hide();
  view_->setPanelOpen(true);
  // The panel works on a fresh copy of the base image, so its preview can be thrown away on
  // Cancel.
  view_->setWorkingCopy(view_->baseCopy().copy());
  int top = unitHeight_ / 50;
  panel->setGeometry(0, top, layout_.strip, std::max(0, layout_.undoRedoRow.y + layout_.undoRedoRow.height - top));
  panels_.push_back(panel);
  view_->refresh();
  panel->refreshPreview();
  panel->show();
  panel->raise();
}

void EditorWindow::panelClosed(OperationPanel* panel) {
  locator_->rebuild();
  // Removes the closed panel and any panel already destroyed, so the panel left on top, if any, is
  // live.
  std::erase_if(panels_, [panel](const QPointer<OperationPanel>& p) { return p.isNull() || p.data() == panel; });
  if (panels_.empty()) {
    view_->setPanelOpen(false);
    // When the last panel goes, the view leaves panel mode and the menu comes back; otherwise the
    // panel below redraws its preview.
    rebuildMenuWindow();
  } else {
    currentPanel()->refreshPreview();
  }
  view_->viewport()->update();
}

// Applies without touching the history; the panel adds its record through pushRecord.
void EditorWindow::applyRecordNow(const edit::OperationRecord& record) {
  edit::ApplyOutcome outcome = edit::applyRecord(document_, record, edit::textDrawer());
  if (outcome.clearsMask) view_->clearMaskShapes();
  if (!outcome.message.empty()) report(outcome.message);
  documentChanged();
}

void EditorWindow::documentChanged() {
  showSize();
  view_->showImage(&document_, zoom_);
  locator_->rebuild();
}

void EditorWindow::pushRecord(edit::OperationRecord record) { history_.push(std::move(record)); }

// Takes back the last count records, such as a panel's run of records.
void EditorWindow::takeBackRecords(std::size_t count) { history_.removeLast(count); }

void EditorWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // Escape and Enter are swallowed instead of reaching the dialog's default handling.
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Neither key ends the editor: unsaved edits would go without a question.
      event->accept();
      return;
    case Qt::Key_F1: {
      int context = 0;
      // Help opens on the current item's panel page only while a panel has the strip and that
      // entry has a nonzero panel number, offset by 0x20000; otherwise it opens page 0.
      if (!menu_ && currentMenu_ >= 0 && table_[static_cast<std::size_t>(currentMenu_)].panel != 0)
        context = 0x20000 + table_[static_cast<std::size_t>(currentMenu_)].panel;
      openHelpPage(context);
      event->accept();
      return;
    }
    default:
      QDialog::keyPressEvent(event);
  }
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // The window manager's close request takes the exit path with its question.
  event->ignore();
  exitPath(kSaved);
}

}  // namespace vlm::editor
