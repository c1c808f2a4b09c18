// The print layout window: "Print Layout..." turns the main window into a page-layout editor. The
// layout view takes the picture pane's place, the layout toolbar docks at the left edge, and the
// toolbar's commands reach the view through the window's command table. The page shown is the
// program's printer's, and printing goes to that same printer.
#pragma once

#include <QColor>
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "layout/stream/LayoutRecord.h"
#include "layout/ui/LayoutsDialog.h"

class QToolBar;

namespace vlm {
class CommandHost;
class LayoutHost;
class LibraryStoreOptions;
}  // namespace vlm

namespace vlm::layout {

class CDrawView;
class LibraryPhotoSource;
struct PrinterPage;

inline constexpr const char* kToolbarFailed = "Failed to create Print Layout toolbar\nPrint Layout canceled";

// What the rest of the program adds: the MIME type of a dragged photo, and what the browsing panes
// do when layout mode starts and ends (stop drawing the picture pane; show the current photo again
// and give the keyboard to the photo list or grid).
struct LayoutWiring {
  QString dropFormat;
  std::function<void(bool layoutMode)> modeChanged;
};

class LayoutWindow : public QObject {
 public:
  LayoutWindow(CommandHost& host, LayoutHost& layoutHost, LayoutWiring wiring);
  ~LayoutWindow() override;

  bool isOpen() const { return view_ != nullptr; }
  CDrawView* view() const { return view_; }
  QToolBar* toolBar() const { return toolBar_; }
  const std::string& layoutName() const { return layoutName_; }

  // Command 32850 and 1148.
  void open();
  void close();
  // Print current layout (32851), and Print Selected Images while the view is active.
  void print();

  // The dialogs, replaceable by tests: the layouts dialog (the choice and the name), a colour
  // (false when cancelled), a font for a text box.
  std::function<LayoutsChoice(const std::string& currentName, std::string& chosenName)> chooseLayout;
  std::function<bool(QColor& color)> chooseColor;
  std::function<bool(LogFont& font, std::uint32_t& color, int screenDpiY)> chooseFont;

 private:
  void attachCommands();
  bool selectionHasKind(int first, int last) const;
  bool onePicture() const;
  void layoutsDialog();
  void recolour(bool fill);
  void changeFont();
  PrinterPage currentPrinterPage() const;

  CommandHost& host_;
  LayoutHost& layoutHost_;
  LayoutWiring wiring_;
  QToolBar* toolBar_ = nullptr;
  CDrawView* view_ = nullptr;
  std::unique_ptr<LibraryStoreOptions> options_;
  std::unique_ptr<LibraryPhotoSource> photos_;
  QByteArray splitter_;
  std::string layoutName_;
};

// Attaches the layout window's commands to the main window; it lives as long as the window.
LayoutWindow* attachLayout(CommandHost& host, LayoutHost& layoutHost, LayoutWiring wiring);

}  // namespace vlm::layout
