// The editor window: one editing run over one picture, from a file (file mode) or handed over by
// the main program (library mode). It owns the document image and the history, lays out the
// function menu, the view and its companions, and dispatches every menu item.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditorRules.h"
#include "LibraryLink.h"
#include "MenuTable.h"
#include "editor/ops/History.h"
#include "image/CIDImage.h"

class QGroupBox;
class QLabel;
class QSlider;
class QStatusBar;
class QToolButton;

namespace vlm {
class SettingsStore;
}

namespace vlm::editor {

class VE_ImageViewer;
class LocatorControl;
class HistogramControl;
class CompareLabelStrip;
class MenuWindow;
class UndoRedoButton;
class OperationPanel;

inline constexpr const char* kEditorSection = "Vellumine VellEdit";

inline constexpr const char* kNoImageMessage = "File must be opened before using editing functions";
inline constexpr const char* kNotSupportedMessage = "Function not yet supported";

struct EditorOptions {
  std::string path;             // the image file to open at start; empty for none
  void* libraryEntry = nullptr; // library mode when given
  bool libraryFlag = false;
  std::string modulePath;       // the main program's module; empty: beside the running program
  SettingsStore* settings = nullptr;  // null: the user's "Vellumine VellEdit" store
  int welcomeCloseMs = 15000;   // 0: no welcome dialog
  std::function<void(const QString&)> report;  // messages; null: message boxes
  int startupDelayMs = 200;     // timer 1; negative: not started (the caller runs startupTimer)
};

class EditorWindow : public QDialog {
  Q_OBJECT
 public:
  enum Result { kSaved = 1, kLeft = 2 };

  explicit EditorWindow(EditorOptions options, QWidget* parent = nullptr);
  ~EditorWindow() override;

  // Places and shows the window, starts timer 1 and opens the start path.
  void start();

  // --- what the tests and the dialogs drive --------------------------------------------------
  using Report = std::function<void(const QString&)>;
  using Ask = std::function<QMessageBox::StandardButton(const QString&)>;  // Yes, No or Cancel
  using ChooseFile = std::function<QString()>;
  using Confirm = std::function<bool(const QString&)>;  // OK or Cancel
  void setReport(Report report) { report_ = std::move(report); }
  void setAsk(Ask ask) { ask_ = std::move(ask); }
  void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }
  void setOpenChooser(ChooseFile choose) { chooseOpen_ = std::move(choose); }
  void setSaveChooser(ChooseFile choose) { chooseSave_ = std::move(choose); }

  void dispatch(int itemId);
  bool openFile(const std::string& path);
  void fit();
  void fitWidth();
  // The slider was released (or moved by the keys) at a position.
  void sliderReleased(int position);
  void sliderDragged(int position);
  // Timer 1: the welcome dialog in file mode, the photo marked loaded in library mode.
  void startupTimer();
  void undoTo(std::size_t index);
  void redoTo(std::size_t index);
  // Panes 3 and 4: the tracking rectangle's top-left corner and size, empty for an empty one.
  void showTrackingRect(const QRect& rect);

  // --- state ---------------------------------------------------------------------------------
  bool libraryMode() const { return libraryMode_; }
  // An image is loaded only while the document image has pixels.
  bool imageLoaded() const { return imageLoaded_ && document_.hasImage(); }
  bool modified() const { return imageLoaded() && history_.canUndo(); }
  const std::string& path() const { return path_; }
  CIDImage& document() { return document_; }
  edit::History& history() { return history_; }
  const std::vector<MenuEntry>& menuTable() const { return table_; }
  int currentMenuIndex() const { return currentMenu_; }
  RecentFiles recentFiles() const { return recent_; }
  double zoom() const { return zoom_; }
  int unitWidth() const { return unitWidth_; }
  int unitHeight() const { return unitHeight_; }
  const EditorLayout& layoutNow() const { return layout_; }

  VE_ImageViewer* view() const { return view_; }
  MenuWindow* menuWindow() const;
  UndoRedoButton* undoButton() const { return undo_; }
  UndoRedoButton* redoButton() const { return redo_; }
  QSlider* zoomSlider() const { return slider_; }
  QLabel* zoomLabel() const { return zoomText_; }
  QGroupBox* histogramGroup() const { return histogramGroup_; }
  LocatorControl* locator() const { return locator_; }
  QString paneText(int pane) const;

  // --- the panel protocol --------------------------------------------------------------------
  // The open panels, oldest first; the last is the current one.
  const std::vector<QPointer<OperationPanel>>& panels() const { return panels_; }
  OperationPanel* currentPanel() const;
  // Applies a record to the document image and shows the result (the first application on OK).
  void applyRecordNow(const edit::OperationRecord& record);
  void pushRecord(edit::OperationRecord record);
  // Takes back the last count records of the history (a panel's run).
  void takeBackRecords(std::size_t count);
  // The document image changed outside a record's application: show it again.
  void documentChanged();
  // A panel's window went (OK or Cancel): the panel below, or the menu, takes over.
  void panelClosed(OperationPanel* panel);
  // A message through the window's report function (message box, or captured by tests).
  void reportMessage(const std::string& text) { report(text); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildWidgets();
  void measureUnits();
  void place();
  void layOut();
  void rebuildMenuWindow();
  void closeSubMenus();
  void updateTitle();
  void showSize();
  void setZoomText(int percent);
  void applyZoom(double zoom);
  void afterReplay();
  void refreshLists();
  void runAtOnce(int itemId);
  // The panel of an item, or null when the item has none in this editor.
  OperationPanel* makePanel(const MenuEntry& entry);
  void openPanel(OperationPanel* panel);
  bool reload();

  void openCommand();
  void openRecent(int itemId);
  bool save();
  bool saveAs();
  // Writes the document as type under target (GIF asked for and written as PNG); on success the
  // document takes that path and the history is emptied, on failure the image layer's text is shown.
  bool writeDocument(std::string target, int type);
  void jpegQualityCommand();
  void printCommand();
  void saveAndExit();
  void exitPath(int result);
  bool askModified(const QString& question);  // false: Cancel
  int jpegQuality();
  void writeRecentFiles();

  void report(const std::string& text);

  EditorOptions options_;
  std::unique_ptr<SettingsStore> ownSettings_;
  SettingsStore* settings_;
  std::unique_ptr<LibraryLink> link_;
  bool libraryMode_;
  bool imageLoaded_ = false;
  std::string path_;
  CIDImage document_;
  edit::History history_;
  std::vector<MenuEntry> table_;
  int currentMenu_ = -1;
  RecentFiles recent_{};
  double zoom_ = 100.0;
  int lastPosition_ = 500;
  bool settingSlider_ = false;
  bool layingOut_ = false;
  int unitWidth_ = 0;
  int unitHeight_ = 0;
  int barHeight_ = 0;
  EditorLayout layout_;
  QSize lastClient_;

  Report report_;
  Ask ask_;
  Confirm confirm_;
  ChooseFile chooseOpen_;
  ChooseFile chooseSave_;

  VE_ImageViewer* view_ = nullptr;
  CompareLabelStrip* labels_ = nullptr;
  LocatorControl* locator_ = nullptr;
  HistogramControl* histogram_ = nullptr;
  QGroupBox* zoomGroup_ = nullptr;
  QGroupBox* locatorGroup_ = nullptr;
  QGroupBox* histogramGroup_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* zoomText_ = nullptr;
  QToolButton* fitButton_ = nullptr;
  QToolButton* fitWidthButton_ = nullptr;
  UndoRedoButton* undo_ = nullptr;
  UndoRedoButton* redo_ = nullptr;
  QStatusBar* bar_ = nullptr;
  QLabel* panes_[5] = {};
  QPointer<MenuWindow> menu_;
  std::vector<QPointer<OperationPanel>> panels_;
};

}  // namespace vlm::editor
