// The main window: owns the one open library, its panes, menus, toolbar and status bar, and
// routes every command through the command table.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <vector>
#include <memory>

#include "CommandTable.h"
#include "LayoutHost.h"
#include "PaneHost.h"
#include "engine/LibraryStore.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QUrl;

namespace vlm {

class SettingsStore;
class SettingsMirror;

// Shown when Verify Database is stopped before the pass ends.
inline constexpr const char* kVerificationCanceled = "Database Verification canceled before it finished";
// Shown when Help Topics cannot show the manual; %1 is its path.
inline constexpr const char* kManualNotOpened =
    "The manual could not be opened:\n%1\n\nSet up a web browser as this desktop's program for web pages, "
    "or open the file in one yourself.";
// Our own setting beside the start-up ones: the restored window's placement, "x,y,width,height".
inline constexpr const char* kNormalPlacementSetting = "VellumineStartupLastUsedWindowNormalPlacement";

class MainWindow : public QMainWindow, public PaneHost, public LayoutHost {
  Q_OBJECT
 public:
  explicit MainWindow(SettingsStore& settings, QWidget* parent = nullptr);
  ~MainWindow() override;

  // CommandHost
  void setHandler(int id, std::function<void()> handler) override;
  std::function<void()> handler(int id) const override;
  void setEnabler(int id, std::function<bool()> enabler) override;
  QAction* action(int id) const override;
  bool commandEnabled(int id) const override;
  void runCommand(int id) override;
  WindowState state() const override;
  void updateCommands() override;
  LibraryStore& store() override { return store_; }
  SettingsStore& settings() override { return settings_; }
  DirectoryInfo* currentPhoto() const override { return currentPhoto_; }
  void setCurrentPhoto(DirectoryInfo* photo) override;
  void setStatusMessage(const QString& text) override;
  void refreshImageCount() override;
  void report(const QString& text) override { showMessage(text); }
  QWidget* dialogParent() override { return this; }
  void watchLibrary(QObject* receiver, std::function<void()> opened, std::function<void()> closing) override;
  void watchOptions(QObject* receiver, std::function<void(const OptionsChange&)> changed) override;
  void announceOptions(const OptionsChange& change) override { emit optionsChanged(change); }

  // PaneHost
  void setPanes(QWidget* picture, QWidget* list, QWidget* grid) override;
  void setListedCounter(std::function<int()> counter) override { listedCounter_ = std::move(counter); }
  void setPictureShare(int percent) override;
  void showGridPane(bool grid) override;
  void whenFirstShown(std::function<void()> callback) override;
  void setFilterColumns(const std::vector<FilterColumn>& columns, std::function<void(int position)> filter) override;
  void showPhotoContextMenu(QPoint globalPosition) override;
  void setOwnDrag(bool on) override { ownDrag_ = on; }
  bool slideShowStart() const override { return slideShowStart_; }
  bool endAfterShow() const override { return endAfterShow_; }
  void setSlideShowStart(bool start, bool endAfterShow) override;
  QScreen* windowScreen() const override;
  void showAsAtStartup() override;
  void activate() override { activateWindow(); }
  void closeProgram() override;

  // LayoutHost
  void coverPicturePane(QWidget* widget) override;
  QWidget* uncoverPicturePane() override;
  QByteArray splitterState() const override;
  void restoreSplitterState(const QByteArray& state) override;
  void showLeftToolBar(QToolBar* toolBar, bool show) override;
  void setLayoutMode(bool on) override;

  // Library handling.
  bool openLibraryByPath(const QString& path);
  void openCommand();
  QString lastFolder() const { return lastFolder_; }
  // Why the last open failed (the engine's text, also shown in a message box).
  QString openFailure() const { return openFailure_; }
  QStringList recentFiles() const;

  // State the other parts of the program set.
  void setEmailWindowOpen(bool open);
  void setEmailAvailable(bool available);

  // The window's own widgets, for the shell's tests.
  QSplitter* outerSplitter() const { return outer_; }
  QSplitter* innerSplitter() const { return inner_; }
  QComboBox* filterCombo() const { return filterCombo_; }
  QMenu* filterMenu() const { return filterMenu_; }
  QMenu* editMenu() const { return editMenu_; }
  // Menu 141: the photo list's and the grid's context menu.
  QMenu* photoContextMenu() const { return contextMenu_; }

  // Opens the manual (tests answer here; by default the desktop's program for web pages).
  std::function<bool(const QUrl&)> urlOpener;

  // The Open dialog's answer (tests answer it here; empty = Cancel).
  std::function<QString(const QString& folder)> libraryFileChooser;

  // Copy: the chosen size (tests answer the dialog here), and the copy itself.
  std::function<bool(class CopyToClipboardDialog&)> copySizeChooser;
  bool copyToClipboard(DirectoryInfo& photo, QSize box);

  // Message boxes of the window go through here so that tests can read them: information, and the
  // warnings of the engine (a failed verification, a damaged file).
  std::function<void(const QString& text)> showMessage;
  std::function<void(const QString& text)> showWarning;

 signals:
  // A library was opened (the store holds it) or is about to be closed.
  void libraryOpened();
  void libraryClosing();
  void optionsChanged(const vlm::OptionsChange& change);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildActions();
  void buildMenus();
  void buildToolBar();
  void buildStatusBar();
  void buildPanes();
  void buildContextMenu();
  void afterOpenUpdate(const QString& path);
  bool openAndFallBack(const QString& path);
  QString chooseLibraryFile();
  void addRecentFile(const QString& path);
  void rebuildRecentMenu();
  void verifyDatabase();
  void copyCommand();
  int runVerification(bool& cancelled);
  void showDatabaseProperties();
  void showAbout();
  void showHelp();
  void clearColumnCommands();
  void refreshLockKeys();
  QMenu* addMenuOf(const QString& title, std::initializer_list<int> ids);

  SettingsStore& settings_;
  std::unique_ptr<SettingsMirror> optionMirror_;
  LibraryStore store_;
  std::map<int, QAction*> actions_;
  std::map<int, std::function<void()>> handlers_;
  std::map<int, std::function<bool()>> enablers_;
  QWidget* coveredPicture_ = nullptr;  // the picture pane while another widget has its place
  std::function<int()> listedCounter_;
  std::function<void()> firstShown_;
  std::function<void(int)> filterColumn_;
  QMenu* recentMenu_ = nullptr;
  QMenu* filterMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  std::map<int, QAction*> contextActions_;
  QToolBar* toolBar_ = nullptr;
  QComboBox* filterCombo_ = nullptr;
  QLabel* messagePane_ = nullptr;
  QLabel* countPane_ = nullptr;
  std::vector<QLabel*> lockPanes_;  // "CAP", "NUM", "SCRL"
  QSplitter* outer_ = nullptr;
  QSplitter* inner_ = nullptr;
  bool noLibrary_ = true;
  bool emailAvailable_ = false;
  bool emailWindowOpen_ = false;
  bool layoutMode_ = false;
  bool slideShowStart_ = false;
  bool endAfterShow_ = false;
  bool ownDrag_ = false;
  bool shownOnce_ = false;
  DirectoryInfo* currentPhoto_ = nullptr;
  QString lastFolder_;
  QString lastBaseName_;
  QString openFailure_;
};

}  // namespace vlm
