// The main window: owns the one open library, its panes, menus, toolbar and status bar, and
// routes every command through the command table.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>

#include "CommandTable.h"
#include "engine/LibraryStore.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;

namespace vlm {

class SettingsStore;
class SettingsMirror;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(SettingsStore& settings, QWidget* parent = nullptr);
  ~MainWindow() override;

  LibraryStore& store() { return store_; }
  SettingsStore& settings() { return settings_; }

  // Commands: the table decides enabling; a handler makes a command usable at all.
  void setHandler(int id, std::function<void()> handler);
  void runCommand(int id);
  QAction* action(int id) const;
  bool commandEnabled(int id) const;
  WindowState state() const;
  void updateCommands();

  // Library handling.
  bool openLibraryByPath(const QString& path);
  void openCommand();
  QString lastFolder() const { return lastFolder_; }
  // Why the last open failed (the engine's text); the window shows no message of its own.
  QString openFailure() const { return openFailure_; }
  QStringList recentFiles() const;

  // State the other parts of the program set.
  void setCurrentPhoto(DirectoryInfo* photo);
  DirectoryInfo* currentPhoto() const { return currentPhoto_; }
  void setLayoutMode(bool on);
  void setEmailWindowOpen(bool open);
  void setEmailAvailable(bool available);
  void setSlideShowStart(bool start, bool endAfterShow);
  bool slideShowStart() const { return slideShowStart_; }
  bool endAfterShow() const { return endAfterShow_; }

  void setStatusMessage(const QString& text);
  void refreshImageCount();

  // The browsing panes take the placeholders' places in the splitters.
  void setPanes(QWidget* picture, QWidget* list, QWidget* grid);
  // Who counts the listed photos for " %d of %d " (all photos of the library until set).
  void setListedCounter(std::function<int()> counter) { listedCounter_ = std::move(counter); }
  QMenu* filterMenu() const { return filterMenu_; }
  QMenu* editMenu() const { return editMenu_; }

  QSplitter* outerSplitter() const { return outer_; }
  QSplitter* innerSplitter() const { return inner_; }
  QComboBox* filterCombo() const { return filterCombo_; }
  // Menu 141: the photo list's and the grid's context menu.
  QMenu* photoContextMenu() const { return contextMenu_; }
  // Set while a drag that started in the photo list runs, so that the window ignores it.
  void setOwnDrag(bool on) { ownDrag_ = on; }

  // Copy: the chosen size (tests answer the dialog here), and the copy itself.
  std::function<bool(class CopyToClipboardDialog&)> copySizeChooser;
  bool copyToClipboard(DirectoryInfo& photo, QSize box);

  // Message boxes of the window go through here so that tests can read them.
  // (signals below: the browsing panes follow the library through them)
  std::function<void(const QString& text)> showMessage;

 signals:
  // A library was opened (the store holds it) or is about to be closed.
  void libraryOpened();
  void libraryClosing();

 protected:
  void closeEvent(QCloseEvent* event) override;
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
  void addRecentFile(const QString& path);
  void rebuildRecentMenu();
  void verifyDatabase();
  void copyCommand();
  int runVerification();
  void showDatabaseProperties();
  void showAbout();
  void showHelp();
  QMenu* addMenuOf(const QString& title, std::initializer_list<int> ids);

  SettingsStore& settings_;
  std::unique_ptr<SettingsMirror> optionMirror_;
  LibraryStore store_;
  std::map<int, QAction*> actions_;
  std::map<int, std::function<void()>> handlers_;
  std::function<int()> listedCounter_;
  QMenu* recentMenu_ = nullptr;
  QMenu* filterMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  std::map<int, QAction*> contextActions_;
  QToolBar* toolBar_ = nullptr;
  QComboBox* filterCombo_ = nullptr;
  QLabel* messagePane_ = nullptr;
  QLabel* countPane_ = nullptr;
  QSplitter* outer_ = nullptr;
  QSplitter* inner_ = nullptr;
  bool noLibrary_ = true;
  bool emailAvailable_ = false;
  bool emailWindowOpen_ = false;
  bool layoutMode_ = false;
  bool slideShowStart_ = false;
  bool endAfterShow_ = false;
  bool ownDrag_ = false;
  DirectoryInfo* currentPhoto_ = nullptr;
  QString lastFolder_;
  QString lastBaseName_;
  QString openFailure_;
};

}  // namespace vlm
