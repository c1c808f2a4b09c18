/*
 * Builds the main window and runs every command through one path. Each table entry becomes a
 * QAction whose trigger calls runCommand, which checks commandEnabled and then runs the handler
 * registered with setHandler. updateCommands recomputes the enabled states after each handler,
 * each change of window state and each new handler or enabler. Actions are built before the menus
 * and toolbar, because those look actions up by id. The status bar shows an image count and
 * lock-key panes, which an application-wide event filter keeps up to date.
 */
#include "MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "CommandIds.h"
#include "LockKeys.h"
#include "ToolbarIcons.h"
#include "engine/SettingsMirror.h"
#include "platform/SettingsStore.h"

namespace vlm {

namespace {

// Integer and string library options are copied into the settings section under their names.
class SettingsSectionMirror final : public SettingsMirror {
 public:
  // Holds a reference, so the SettingsStore passed to MainWindow must outlive this mirror.
  explicit SettingsSectionMirror(SettingsStore& settings) : settings_(settings) {}
  void mirrorInteger(const std::string& name, int value) override { settings_.writeInt(kSettingsSection, name, value); }
  void mirrorString(const std::string& name, const std::string& value) override {
    settings_.writeString(kSettingsSection, name, value);
  }

 private:
  SettingsStore& settings_;
};

// Creates an empty placeholder pane named after the given class name, filled with the colour (0,
// 0, 128).
QWidget* makePane(const char* className, QWidget* parent) {
  auto* pane = new QWidget(parent);
  pane->setObjectName(className);
  pane->setAutoFillBackground(true);
  QPalette palette = pane->palette();
  palette.setColor(QPalette::Window, QColor(0, 0, 128));
  pane->setPalette(palette);
  return pane;
}

}  // namespace

MainWindow::MainWindow(SettingsStore& settings, QWidget* parent)
    : QMainWindow(parent), settings_(settings), optionMirror_(std::make_unique<SettingsSectionMirror>(settings)) {
  // optionMirror_ owns the mirror and the store gets only a raw pointer, so the mirror must live
  // as long as the store may write options.
  store_.setSettingsMirror(optionMirror_.get());
  setObjectName("128");
  setWindowTitle("Vellumine");
  setMinimumSize(350, 350);
  // While the window is hidden (start-up, a slide show) a box has no owner, so it stands in the
  // middle of the screen rather than over an invisible window.
  showMessage = [this](const QString& text) { QMessageBox::information(isVisible() ? this : nullptr, "Vellumine", text); };
  showWarning = [this](const QString& text) { QMessageBox::warning(isVisible() ? this : nullptr, "Vellumine", text); };
  // Store warnings arrive as std::string and go through showWarning, so replacing showWarning also
  // redirects them.
  store_.setMessageSink([this](const std::string& text) { showWarning(QString::fromLatin1(text.c_str())); });
  buildActions();
  buildMenus();
  buildToolBar();
  buildStatusBar();
  buildPanes();
  buildContextMenu();
  setAcceptDrops(true);

  // Only these commands get handlers here; every other table entry stays disabled until some code
  // calls setHandler for it.
  setHandler(cmd::Open, [this] { openCommand(); });
  setHandler(cmd::Exit, [this] { close(); });
  setHandler(cmd::About, [this] { showAbout(); });
  setHandler(cmd::VerifyDatabase, [this] { verifyDatabase(); });
  setHandler(cmd::Copy, [this] { copyCommand(); });
  setHandler(cmd::DatabaseProperties, [this] { showDatabaseProperties(); });
  setHandler(cmd::HelpTopics, [this] { showHelp(); });
  setHandler(cmd::ViewToolbar, [this] { toolBar_->setVisible(!toolBar_->isVisible()); });
  setHandler(cmd::ViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
  action(cmd::ViewToolbar)->setCheckable(true);
  action(cmd::ViewToolbar)->setChecked(true);
  action(cmd::ViewStatusBar)->setCheckable(true);
  action(cmd::ViewStatusBar)->setChecked(true);
  rebuildRecentMenu();
  // Each setHandler has already updated the commands; this last call also covers the recent-files
  // menu just rebuilt.
  updateCommands();
}

// The library is closed in the destructor body, while the store and the mirror it writes through
// are still alive.
MainWindow::~MainWindow() { store_.VLM_CloseLibrary(); }

void MainWindow::buildActions() {
  for (const CommandSpec& spec : commandTable()) {
    QString text = QString::fromLatin1(spec.text);
    // For "&Copy\tCtrl+C" the text is "&Copy" and the shortcut is "Ctrl+C". Without a tab, the
    // shortcut section is empty and no shortcut is set.
    QString shortcut = text.section('\t', 1);
    auto* action = new QAction(text.section('\t', 0, 0), this);
    action->setObjectName(QString::number(spec.id));
    if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
    action->setShortcutContext(Qt::ApplicationShortcut);
    int id = spec.id;
    // Every trigger goes through runCommand, so a disabled or unhandled command does nothing even
    // when its shortcut fires.
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    addAction(action);
    actions_[spec.id] = action;
  }
  // Replaces the single shortcut taken from the table text with two, adding Ctrl+Insert.
  action(cmd::Copy)->setShortcuts({QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Insert")});
  action(cmd::HelpTopics)->setShortcut(QKeySequence(Qt::Key_F1));
  // F6 and Shift+F6 move the focus between the panes.
  auto* nextPane = new QAction(this);
  nextPane->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)});
  connect(nextPane, &QAction::triggered, this, [this] {
    bool backwards = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    QWidget* focus = QApplication::focusWidget();
    // The panes are ordered picture, photo list, thumbnails; at stays 0 when the focus is in none
    // of them.
    QList<QWidget*> panes = {outer_->widget(0), inner_->widget(0), inner_->widget(1)};
    int at = 0;
    for (int i = 0; i < panes.size(); ++i)
      if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus))) at = i;
    // Adding 2 modulo 3 steps back by one. From the photo list (1), Shift+F6 goes to (1+2)%3 = 0,
    // the picture pane, while F6 goes to 2.
    panes[(at + (backwards ? 2 : 1)) % 3]->setFocus();
  });
  addAction(nextPane);
}

// An id of 0 in the list stands for a separator, so no command added this way can have id 0.
QMenu* MainWindow::addMenuOf(const QString& title, std::initializer_list<int> ids) {
  QMenu* menu = menuBar()->addMenu(title);
  for (int id : ids) {
    if (id == 0)
      menu->addSeparator();
    else
      menu->addAction(action(id));
  }
  return menu;
}

void MainWindow::buildMenus() {
  QMenu* file = addMenuOf("&File", {cmd::New, cmd::Open, 0, cmd::ExportLibrary, cmd::ExportSelected,
                                    cmd::ImportImageFiles, cmd::ImportLibrary, 0, cmd::PrintSelected,
                                    cmd::PrintLayout, cmd::PrintReport, cmd::PrintSetup, 0,
                                    cmd::DatabaseProperties, 0});
  // The recent-files submenu is filled by rebuildRecentMenu.
  recentMenu_ = file->addMenu("Recent &Files");
  file->addSeparator();
  file->addAction(action(cmd::Exit));
  editMenu_ = addMenuOf("&Edit", {cmd::Copy, cmd::Paste, cmd::Delete, cmd::SelectAll, 0, cmd::EditPhotoInformation,
                                  cmd::EditCurrentPhoto, cmd::EditOriginalPhoto, 0, cmd::AddFromFile,
                                  cmd::AddViaTwain, cmd::TwainSetup});
  addMenuOf("&View", {cmd::ViewToolbar, cmd::ViewStatusBar, 0, cmd::SmallThumbnails, cmd::LargeThumbnails,
                      cmd::SmallThumbnailsInfo, cmd::LargeThumbnailsInfo, 0, cmd::ViewOriginalImage,
                      cmd::SlideShow, cmd::ImageProperties});
  filterMenu_ = addMenuOf("F&ilter", {cmd::HideSelection, 0, 0, cmd::SwapHidden, cmd::UndoFilters});
  addMenuOf("&Sound", {cmd::RecordEdit, cmd::Play, cmd::Stop, 0, cmd::ImportSound, cmd::DeleteSound});
  QMenu* tools = addMenuOf("&Tools", {cmd::EmailPhoto, cmd::PublishHtml});
  QMenu* cd = tools->addMenu("Create CD ROM");
  // The submenu's own action takes CreateCd's id as its object name, so it can be found like the
  // other commands. It is not the table's action for that id.
  cd->menuAction()->setObjectName(QString::number(cmd::CreateCd));
  cd->addAction(action(cmd::CdDefaultImage));
  cd->addAction(action(cmd::CdOriginalImage));
  tools->addSeparator();
  for (int id : {cmd::VerifyDatabase, cmd::CompactDatabase, cmd::RecoverDatabase, cmd::ConvertVersion3})
    tools->addAction(action(id));
  tools->addSeparator();
  tools->addAction(action(cmd::Options));
  addMenuOf("&Help", {cmd::HelpTopics, 0, cmd::About});
}

void MainWindow::buildToolBar() {
  toolBar_ = addToolBar("Standard");
  toolBar_->setObjectName("toolbar128");
  toolBar_->setIconSize(QSize(23, 18));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto add = [this](int id) {
    QAction* a = action(id);
    a->setIcon(toolbarIcon(id));
    toolBar_->addAction(a);
  };
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  add(cmd::New);
  add(cmd::Open);
  toolBar_->addSeparator();
  add(cmd::Copy);
  add(cmd::PrintLayout);
  toolBar_->addSeparator();
  add(cmd::AddFromFile);
  add(cmd::AddViaTwain);
  toolBar_->addSeparator();
  add(cmd::EditCurrentPhoto);
  toolBar_->addSeparator();
  filterCombo_ = new QComboBox(toolBar_);
  filterCombo_->setObjectName(QString::number(cmd::FilterCombo));
  filterCombo_->setFixedWidth(130);
  QFont small = filterCombo_->font();
  small.setPointSize(8);
  filterCombo_->setFont(small);
  toolBar_->addWidget(filterCombo_);
  // Choosing a column runs FilterUsingColumn through runCommand, so that command's enabling rule
  // applies here as well.
  connect(filterCombo_, &QComboBox::activated, this, [this] { runCommand(cmd::FilterUsingColumn); });
  auto* gap = new QWidget(toolBar_);
  gap->setFixedWidth(12);
  toolBar_->addWidget(gap);
  add(cmd::UndoFilters);
  toolBar_->addSeparator();
  add(cmd::EmailPhoto);
  add(cmd::SlideShow);
  add(cmd::Play);
  toolBar_->addSeparator();
  add(cmd::HelpTopics);
}

void MainWindow::buildStatusBar() {
  messagePane_ = new QLabel(this);
  messagePane_->setObjectName("statusMessage");
  countPane_ = new QLabel(this);
  countPane_->setObjectName(QString::number(cmd::ImageCountPane));
  countPane_->setToolTip("Image Count");
  statusBar()->addWidget(messagePane_, 1);
  statusBar()->addPermanentWidget(countPane_);
  // The lock-key panes keep their width when blank, so the bar does not jump.
  for (const char* name : {"CAP", "NUM", "SCRL"}) {
    auto* pane = new QLabel(this);
    pane->setObjectName(name);
    pane->setAlignment(Qt::AlignCenter);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QString(name) + "  "));
    statusBar()->addPermanentWidget(pane);
    lockPanes_.push_back(pane);
  }
  // The filter sees events for every object in the application; eventFilter uses them to refresh
  // the lock panes.
  qApp->installEventFilter(this);
  refreshLockKeys();
  refreshImageCount();
}

void MainWindow::buildPanes() {
  outer_ = new QSplitter(Qt::Horizontal, this);
  outer_->setObjectName("VLMSplitWnd");
  outer_->addWidget(makePane("PictureView", outer_));
  inner_ = new QSplitter(Qt::Vertical, outer_);
  inner_->setObjectName("VLMSplitWnd.inner");
  inner_->addWidget(makePane("PhotoList", inner_));
  inner_->addWidget(makePane("ThumbnailViewer", inner_));
  outer_->addWidget(inner_);
  setCentralWidget(outer_);
  // The picture pane's share of the desktop width.
  QRect desktop = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                   : QRect(0, 0, 1024, 768);
  // The default is 70% of the available width: on a 1920-pixel desktop the picture pane gets 1344
  // pixels and the lists get 576.
  int pictureWidth = desktop.width() * 7 / 10;
  // When the last-used-size setting is nonzero, the stored percentage (default 50) replaces the
  // 70%.
  if (settings_.readInt(kSettingsSection, "VellumineStartupLastUsedWindowSize", 0))
    pictureWidth = desktop.width() * settings_.readInt(kSettingsSection, "VellumineStartupLastUsedWindowPV-PLSize", 50) / 100;
  // The second pane gets at least 1 pixel, so a stored 100% still leaves it a size in the
  // splitter.
  outer_->setSizes({pictureWidth, std::max(1, desktop.width() - pictureWidth)});
}

void MainWindow::buildContextMenu() {
  contextMenu_ = new QMenu(this);
  contextMenu_->setObjectName("141");
  const std::pair<int, const char*> items[] = {
      {cmd::Copy, "&Copy"},
      {cmd::Delete, "&Delete"},
      {cmd::EditPhotoInformation, "&Edit Photo Information"},
      {cmd::EditCurrentPhoto, "Edit current photo"},
      {cmd::EditOriginalPhoto, "Edit original photo"},
      {cmd::HideSelection, "&Hide selection"},
      {cmd::RecordEdit, "&Record/edit sound file"},
      {cmd::Play, "&Play sound file"},
      {cmd::Stop, "&Stop playing sound file"},
      {cmd::ImportSound, "Import sound file"},
      {cmd::DeleteSound, "Delete sound file"},
  };
  // Context items are separate QActions with their own text but run the same commands;
  // updateCommands enables them by the same rules.
  for (const auto& [id, text] : items) {
    QAction* item = contextMenu_->addAction(text);
    item->setObjectName(QString::number(id));
    int command = id;
    connect(item, &QAction::triggered, this, [this, command] { runCommand(command); });
    contextActions_[id] = item;
  }
}

QAction* MainWindow::action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::setHandler(int id, std::function<void()> handler) {
  // A handler for an id outside the table could never be enabled: a wiring mistake.
  Q_ASSERT_X(findCommand(id) != nullptr, "MainWindow::setHandler", "command id outside the table");
  Q_ASSERT(handler);
  handlers_[id] = std::move(handler);
  // The new command's action becomes enabled at once if its rule allows it.
  updateCommands();
}

// Rebuilt from the members on each call, so every rule sees the state as it is at that moment.
WindowState MainWindow::state() const {
  WindowState s;
  s.libraryOpen = !noLibrary_;
  s.libraryWritable = !noLibrary_ && !store_.isReadOnly();
  s.currentPhoto = currentPhoto_ != nullptr;
  s.currentPhotoHasSound = currentPhoto_ && currentPhoto_->sound != 0;
  s.layoutMode = layoutMode_;
  s.emailWindowOpen = emailWindowOpen_;
  s.emailAvailable = emailAvailable_;
  return s;
}

bool MainWindow::commandEnabled(int id) const {
  const CommandSpec* spec = findCommand(id);
  // Three checks in order: the command has a table entry and a handler, its rule passes for the
  // current state, and for LayoutSelection its enabler returns true. A LayoutSelection command
  // without an enabler stays disabled.
  if (!spec || !handlers_.count(id)) return false;
  if (!ruleAllows(spec->rule, state())) return false;
  if (spec->rule == EnableRule::LayoutSelection) {
    auto it = enablers_.find(id);
    return it != enablers_.end() && it->second();
  }
  return true;
}

std::function<void()> MainWindow::handler(int id) const {
  auto it = handlers_.find(id);
  return it == handlers_.end() ? std::function<void()>() : it->second;
}

// An enabler is consulted only for LayoutSelection commands; for any other rule it has no effect.
void MainWindow::setEnabler(int id, std::function<bool()> enabler) {
  enablers_[id] = std::move(enabler);
  updateCommands();
}

void MainWindow::updateCommands() {
  for (const auto& [id, a] : actions_) a->setEnabled(commandEnabled(id));
  for (const auto& [id, a] : contextActions_) a->setEnabled(commandEnabled(id));
  // Recent-file entries are enabled unconditionally, outside the table's rules.
  for (QAction* a : recentMenu_ ? recentMenu_->actions() : QList<QAction*>()) a->setEnabled(true);
}

void MainWindow::runCommand(int id) {
  // Checked again here because the filter combo calls runCommand directly, without passing through
  // an action's enabled state.
  if (!commandEnabled(id)) return;
  handlers_[id]();
  updateCommands();
}

void MainWindow::setCurrentPhoto(DirectoryInfo* photo) {
  currentPhoto_ = photo;
  updateCommands();
}
void MainWindow::setLayoutMode(bool on) {
  layoutMode_ = on;
  updateCommands();
}
void MainWindow::setEmailWindowOpen(bool open) {
  emailWindowOpen_ = open;
  updateCommands();
}
void MainWindow::setEmailAvailable(bool available) {
  emailAvailable_ = available;
  updateCommands();
}

void MainWindow::setStatusMessage(const QString& text) {
  messagePane_->setText(text);
  // Long work calls this between steps: let the bar repaint.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::refreshImageCount() {
  int photos = noLibrary_ ? 0 : static_cast<int>(store_.photos().size());
  // Without a listedCounter_, the listed count equals the photo count. With no library open, both
  // counts are 0, giving " 0 of 0 ".
  int listed = noLibrary_ ? 0 : (listedCounter_ ? listedCounter_() : photos);
  countPane_->setText(QString::asprintf(" %d of %d ", listed, photos));
}

void MainWindow::refreshLockKeys() {
  std::optional<LockKeys> keys = readLockKeys();
  const bool on[3] = {keys && keys->caps, keys && keys->num, keys && keys->scroll};
  // A pane shows its own object name (CAP, NUM or SCRL) when its key is on. It is blank when the
  // key is off and also when the state is unknown.
  for (int i = 0; i < 3; ++i) lockPanes_[i]->setText(on[i] ? lockPanes_[i]->objectName() : QString());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  QEvent::Type type = event->type();
  if (type == QEvent::KeyRelease || type == QEvent::ApplicationStateChange || type == QEvent::WindowActivate)
    refreshLockKeys();
  // The event is not consumed here; the base class decides, so the watched object still receives
  // it.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace vlm
