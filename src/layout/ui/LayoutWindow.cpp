/*
 * Runs the print layout mode. open() builds the left toolbar once from the host's actions and asks
 * for a printer if none is chosen yet. It then switches the host into layout mode and lays a new
 * CDrawView, built on a photo source over the library store's options, over the picture pane.
 * close() undoes those steps and destroys the view and its sources. Commands reach these methods
 * through handlers and enablers registered once, at construction, so they exist before the first
 * open. The layouts dialog, colour and font choices go through replaceable std::function members,
 * and the stored layout name also names the print job.
 */
#include "layout/ui/LayoutWindow.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QToolBar>
#include <cmath>

#include "engine/DirectoryInfo.h"
#include "engine/LibraryStore.h"
#include "layout/DrawObj.h"
#include "layout/LayoutDocument.h"
#include "layout/PhotoSource.h"
#include "layout/ui/CDrawView.h"
#include "layout/ui/LayoutToolbarIcons.h"
#include "layout/ui/LayoutTools.h"
#include "layout/ui/LayoutsDialog.h"
#include "pictures/LibraryOptions.h"
#include "print/ui/ProgramPrinter.h"
#include "shell/CommandHost.h"
#include "shell/CommandIds.h"
#include "shell/LayoutHost.h"

namespace vlm::layout {

namespace {

// The layout toolbar's buttons in order; 0 is a separator.
constexpr int kToolbarButtons[] = {cmd::LayoutsDialog, cmd::PrintCurrentLayout, 0, cmd::SelectTool, cmd::LayoutZoom,
                                   0, cmd::LineTool, cmd::RectangleTool, cmd::RoundRectangleTool, cmd::OvalTool,
                                   cmd::FillColor, cmd::LineColor, 0, cmd::TextBoxTool, cmd::LayoutFont, 0, cmd::Crop,
                                   cmd::OvalPicture, cmd::RoundPicture, 0, cmd::BringForward, cmd::BringBack, 0,
                                   cmd::CloseLayout};

// Packs the colour as 0x00BBGGRR, red in the low byte: (255, 0, 0) gives 0x000000FF and (0, 0,
// 255) gives 0x00FF0000. dialogFont unpacks the same layout.
std::uint32_t colorRef(const QColor& c) {
  return std::uint32_t(c.red()) | std::uint32_t(c.green()) << 8 | std::uint32_t(c.blue()) << 16;
}

// The stored height is in tenths of a point, sign ignored, so pixels = |height| × dpi / 720: a
// height of 120 (12 pt) at 96 dpi gives 16 px, with at least 1 px. A weight of 0 counts as 400,
// and weights are clamped to 100–900.
QFont fontOf(const LogFont& f, int screenDpiY) {
  QFont font(QString::fromLatin1(f.faceName.c_str()));
  font.setPixelSize(std::max(1, int(std::lround(std::abs(f.height) * double(screenDpiY) / 720.0))));
  font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
  font.setItalic(f.italic != 0);
  font.setUnderline(f.underline != 0);
  font.setStrikeOut(f.strikeOut != 0);
  return font;
}

// A cancelled dialog returns an invalid colour, so this returns false and leaves the colour as it
// was.
bool dialogColor(QColor& color) {
  QColor chosen = QColorDialog::getColor(color, QApplication::activeWindow());
  if (!chosen.isValid()) return false;
  color = chosen;
  return true;
}

// The font dialog comes first, and cancelling it changes nothing. Cancelling the colour dialog
// after it keeps the old colour but still applies the font.
bool dialogFont(LogFont& f, std::uint32_t& color, int screenDpiY) {
  bool ok = false;
  QFont font = QFontDialog::getFont(&ok, fontOf(f, screenDpiY), QApplication::activeWindow());
  if (!ok) return false;
  const QColor start(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
  if (chosen.isValid()) color = colorRef(chosen);
  // The height in tenths of a point, as the stored description keeps it.
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / std::max(1, screenDpiY);
  f.height = std::max(1, int(std::lround(points * 10)));
  f.weight = font.weight();
  f.italic = font.italic() ? 1 : 0;
  f.underline = font.underline() ? 1 : 0;
  f.strikeOut = font.strikeOut() ? 1 : 0;
  // Characters outside Latin-1 become '?', and the name is cut to at most kFaceNameBytes - 1
  // bytes.
  f.faceName = font.family().toLatin1().left(kFaceNameBytes - 1).toStdString();
  return true;
}

}  // namespace

// The QObject parent is the host's dialog parent, which sets the window's lifetime. The layouts
// dialog reports its messages through the host.
LayoutWindow::LayoutWindow(CommandHost& host, LayoutHost& layoutHost, LayoutWiring wiring)
    : QObject(host.dialogParent()), host_(host), layoutHost_(layoutHost), wiring_(std::move(wiring)), chooseColor(dialogColor),
      chooseFont(dialogFont) {
  chooseLayout = [this](const std::string& current, std::string& chosen) {
    auto message = [this](const std::string& text) { host_.report(QString::fromLatin1(text.c_str())); };
    return runLayoutsDialog(host_.store(), current, chosen, message, host_.dialogParent());
  };
  attachCommands();
}

LayoutWindow::~LayoutWindow() = default;

// Copies the program printer's geometry field by field into the view's page description.
PrinterPage LayoutWindow::currentPrinterPage() const {
  const print::PageGeometry g = print::ProgramPrinter::instance().geometry();
  return PrinterPage{g.physicalWidth, g.physicalHeight, g.offsetX, g.offsetY, g.printableWidth, g.printableHeight,
                     g.ppiX, g.ppiY};
}

// A second open while the view exists does nothing. The splitter state is saved here so close can
// put it back.
void LayoutWindow::open() {
  if (view_) return;
  splitter_ = layoutHost_.splitterState();
  // The toolbar is built only once and then reused by later openings.
  if (!toolBar_) {
    toolBar_ = new QToolBar(QStringLiteral("Print Layout"));
    toolBar_->setObjectName("188");
    toolBar_->setIconSize(QSize(16, 15));
    toolBar_->setMovable(true);  // the gripper
    for (int id : kToolbarButtons) {
      if (id == 0) {
        toolBar_->addSeparator();
        continue;
      }
      QAction* action = host_.action(id);
      // If any command has no action, the half-built toolbar is deleted before layout mode starts,
      // so the next open tries to build it again.
      if (!action) {
        delete std::exchange(toolBar_, nullptr);
        host_.report(QString::fromLatin1(kToolbarFailed));
        return;
      }
      // The command text is the status tip, a newline, then the button text, which also serves as
      // the tooltip. value(1) is empty when there is no newline.
      const QStringList texts = QString::fromLatin1(findCommand(id)->text).split('\n');
      action->setText(texts.value(1));
      action->setToolTip(texts.value(1));
      action->setStatusTip(texts.value(0));
      action->setIcon(layoutToolbarIcon(id));
      toolBar_->addAction(action);
    }
  }
  layoutHost_.showLeftToolBar(toolBar_, true);

  print::ProgramPrinter& printer = print::ProgramPrinter::instance();
  // Whatever the setup's outcome, the page size below comes from the printer that is current
  // afterwards.
  if (!printer.chosen()) printer.runSetup(host_.dialogParent());

  layoutHost_.setLayoutMode(true);
  if (wiring_.modeChanged) wiring_.modeChanged(true);
  // The view is built on photos_, and photos_ on options_. close deletes the view before resetting
  // them.
  options_ = std::make_unique<LibraryStoreOptions>(host_.store());
  photos_ = std::make_unique<LibraryPhotoSource>(host_.store(), *options_);
  view_ = new CDrawView(*photos_);
  view_->dropFormat = wiring_.dropFormat;
  view_->currentPhotoName = [this]() -> std::string {
    DirectoryInfo* photo = host_.currentPhoto();
    return photo ? photo->name : std::string();
  };
  view_->showMessage = [this](const QString& text) { host_.report(text); };
  view_->selectionChanged = [this] { host_.updateCommands(); };
  // A new view starts unnamed, so printing uses the default job name until a layout is opened or
  // saved.
  layoutName_.clear();
  layoutHost_.coverPicturePane(view_);
  view_->setPrinterPage(currentPrinterPage());
  view_->setFocus(Qt::OtherFocusReason);
  host_.updateCommands();
}

void LayoutWindow::close() {
  if (!view_) return;
  // Open edit boxes are ended before the view is torn down.
  view_->closeAllEditing();
  if (toolBar_) layoutHost_.showLeftToolBar(toolBar_, false);
  QWidget* cover = layoutHost_.uncoverPicturePane();
  // view_ is cleared before the mode callbacks run, so isOpen() already reports false inside them.
  CDrawView* view = std::exchange(view_, nullptr);
  layoutHost_.setLayoutMode(false);
  if (wiring_.modeChanged) wiring_.modeChanged(false);
  layoutHost_.restoreSplitterState(splitter_);
  // Unsaved changes go with the view.
  if (cover != view) delete cover;
  delete view;
  photos_.reset();
  options_.reset();
  host_.updateCommands();
}

void LayoutWindow::print() {
  if (!view_) return;
  // Text still being typed is committed so that it is printed.
  view_->closeAllEditing();
  print::ProgramPrinter& program = print::ProgramPrinter::instance();
  QPrinter& printer = program.printer();
  // No dialog: the page goes to the current printer. Only with no printer installed and none
  // chosen does the print dialog ask where it should go.
  if (!program.chosen() && !program.automatic() && QPrinterInfo::availablePrinters().isEmpty()) {
    QPrintDialog dialog(&printer, host_.dialogParent());
    if (dialog.exec() != QDialog::Accepted) return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    print::PrinterPageTarget target(printer);
    const print::PageGeometry g = target.geometry();
    const PrinterPage page{g.physicalWidth, g.physicalHeight, g.offsetX, g.offsetY, g.printableWidth,
                           g.printableHeight, g.ppiX, g.ppiY};
    const QString name = layoutName_.empty() ? QStringLiteral("Print Layout") : QString::fromLatin1(layoutName_.c_str());
    // If the geometry is unusable or the document cannot begin, nothing is printed and nothing is
    // reported.
    if (g.usable() && target.beginDocument(name)) {
      view_->printPage(target.painter(), page);
      target.endDocument();
    }
  }
  QApplication::restoreOverrideCursor();
  // The screen follows the printer the page went to.
  view_->setPrinterPage(currentPrinterPage());
}

// Kinds are compared as an inclusive numeric range, so (kRectangle, kLine) matches every kind
// numbered between them, and equal bounds test a single kind.
bool LayoutWindow::selectionHasKind(int first, int last) const {
  if (!view_) return false;
  for (CDrawObj* object : view_->selection())
    if (object->kind() >= first && object->kind() <= last) return true;
  return false;
}

// True only for exactly one selected object, and only when that object is a picture.
bool LayoutWindow::onePicture() const {
  return view_ && view_->selection().size() == 1 && view_->selection().front()->kind() == kPicture;
}

void LayoutWindow::layoutsDialog() {
  if (!view_) return;
  // What was typed into an open edit box is part of what is saved (and not lost by an open).
  view_->closeAllEditing();
  auto message = [this](const std::string& text) { host_.report(QString::fromLatin1(text.c_str())); };
  std::string chosen;
  switch (chooseLayout(layoutName_, chosen)) {
    case LayoutsChoice::Open:
      // The selection is cleared before the stored layout is loaded into the page.
      view_->select(nullptr, false);
      openStoredLayout(host_.store(), chosen, view_->page(), *photos_, message, layoutName_);
      break;
    case LayoutsChoice::Save: saveStoredLayout(host_.store(), chosen, view_->page(), message, layoutName_); break;
    case LayoutsChoice::None: break;
  }
  // The view is repainted after every outcome, including None.
  view_->viewport()->update();
}

// Nothing happens with an empty selection or a cancelled dialog. The dialog always starts at
// black, not at the selection's colour.
void LayoutWindow::recolour(bool fill) {
  if (!view_ || view_->selection().empty()) return;
  QColor color = Qt::black;
  if (!chooseColor(color)) return;
  if (fill)
    view_->setSelectionFill(colorRef(color));
  else
    view_->setSelectionOutline(colorRef(color));
}

// The dialog starts from the first selected text box's font and colour, and the result goes to
// setSelectionFont.
void LayoutWindow::changeFont() {
  if (!view_) return;
  CDrawText* first = view_->firstSelectedText();
  if (!first) return;
  LogFont font = first->fields().font;
  std::uint32_t color = first->fields().textColor;
  if (!chooseFont(font, color, view_->geometry().screenDpiY())) return;
  view_->setSelectionFont(font, color);
}

// Registered once from the constructor; the enablers are evaluated whenever the host's
// updateCommands runs, which open, close and every selection change trigger.
void LayoutWindow::attachCommands() {
  host_.setHandler(cmd::PrintLayout, [this] { open(); });
  host_.setHandler(cmd::CloseLayout, [this] { close(); });
  host_.setHandler(cmd::PrintCurrentLayout, [this] { print(); });
  host_.setHandler(cmd::LayoutsDialog, [this] { layoutsDialog(); });
  const std::pair<int, int> tools[] = {{cmd::SelectTool, kPointerTool}, {cmd::LineTool, kLineTool},
                                       {cmd::RectangleTool, kRectTool}, {cmd::RoundRectangleTool, kRoundRectTool},
                                       {cmd::OvalTool, kOvalTool},       {cmd::TextBoxTool, kTextTool}};
  // The init-capture copies the structured binding's key into each lambda. A tool command sets the
  // program-wide tool, which outlives the view, and deselects everything.
  for (auto [id, key] : tools)
    host_.setHandler(id, [this, key = key] {
      setCurrentTool(key);
      if (view_) view_->select(nullptr, false);
    });
  host_.setHandler(cmd::LayoutZoom, [this] {
    if (view_) view_->nextZoom();
  });
  host_.setHandler(cmd::EraseSelection, [this] {
    if (view_) view_->erase();
  });
  host_.setHandler(cmd::FillColor, [this] { recolour(true); });
  host_.setHandler(cmd::LineColor, [this] { recolour(false); });
  host_.setHandler(cmd::LayoutFont, [this] { changeFont(); });
  host_.setHandler(cmd::Crop, [this] { view_->toggleCrop(); });
  host_.setHandler(cmd::OvalPicture, [this] { view_->togglePictureShape(2); });
  host_.setHandler(cmd::RoundPicture, [this] {
    view_->togglePictureShape(1);
    view_->viewport()->repaint();
  });
  host_.setHandler(cmd::BringForward, [this] { view_->bringForward(); });
  host_.setHandler(cmd::BringBack, [this] { view_->bringBack(); });

  host_.setEnabler(cmd::FillColor, [this] { return selectionHasKind(kRectangle, kLine); });
  host_.setEnabler(cmd::LineColor, [this] { return selectionHasKind(kRectangle, kLine); });
  host_.setEnabler(cmd::LayoutFont, [this] { return selectionHasKind(kTextBox, kTextBox); });
  host_.setEnabler(cmd::Crop, [this] { return onePicture(); });
  host_.setEnabler(cmd::OvalPicture, [this] { return onePicture(); });
  host_.setEnabler(cmd::RoundPicture, [this] { return onePicture(); });
  host_.setEnabler(cmd::BringForward, [this] { return view_ && view_->selection().size() == 1; });
  host_.setEnabler(cmd::BringBack, [this] { return view_ && view_->selection().size() == 1; });

  // Print Selected Images prints the page while the layout view is the active view.
  std::function<void()> printSelected = host_.handler(cmd::PrintSelected);
  host_.setHandler(cmd::PrintSelected, [this, printSelected] {
    if (view_ && view_->active())
      print();
    else if (printSelected)
      printSelected();
  });

  // A library opened or closed ends the layout window: its pictures belong to the library.
  host_.watchLibrary(this, [this] { close(); }, [this] { close(); });
}

// The window is owned by its QObject parent, the host's dialog parent.
LayoutWindow* attachLayout(CommandHost& host, LayoutHost& layoutHost, LayoutWiring wiring) {
  return new LayoutWindow(host, layoutHost, std::move(wiring));
}

}  // namespace vlm::layout
