/*
 * Keeps one static list of commands, each with an id, its menu or toolbar text and the rule that
 * enables it. It can look a command up by id and check a rule against a WindowState snapshot. The
 * main window builds its actions from this table in table order. It finds a command's spec with
 * findCommand and asks ruleAllows whether the current state permits it; the handler check, and for
 * LayoutSelection the enabler check, are made on top of the rule by the caller. The table is built
 * on the first call and lives until the program exits, so pointers that findCommand returns stay
 * valid.
 */
#include "CommandTable.h"

#include "CommandIds.h"

namespace vlm {

const std::vector<CommandSpec>& commandTable() {
  using R = EnableRule;
  // A function-local static is built once, on the first call, and its initialisation is
  // thread-safe. It is not destroyed before exit, which is what lets findCommand hand out pointers
  // into it.
  static const std::vector<CommandSpec> table = {
      {cmd::New, "&New\tCtrl+N", R::Off},
      {cmd::Open, "&Open...\tCtrl+O", R::Always},
      {cmd::ExportLibrary, "Export Library", R::Off},
      {cmd::ExportSelected, "Export selected photos", R::LibraryAndPhoto},
      {cmd::ImportImageFiles, "Import Image Files", R::Off},
      {cmd::ImportLibrary, "Import Library", R::Off},
      {cmd::PrintSelected, "&Print Selected Images...\tCtrl+P", R::Library},
      {cmd::PrintLayout, "Print Layout...", R::PrintLayout},
      {cmd::PrintReport, "Print Report...", R::Library},
      {cmd::PrintSetup, "P&rint Setup...", R::LibraryNoLayout},
      {cmd::DatabaseProperties, "Database Properties", R::Library},
      {cmd::RecentFile, "Recent File", R::Framework},
      {cmd::Exit, "E&xit", R::Framework},
      {cmd::AddViaTwain, "&Add photo via TWAIN Interface", R::Off},
      {cmd::AddFromFile, "Add photo from file", R::Off},
      {cmd::Copy, "&Copy\tCtrl+C", R::LibraryAndPhoto},
      {cmd::Paste, "Paste\tCtrl+V", R::Paste},
      {cmd::Delete, "Delete", R::Off},
      {cmd::SelectAll, "Select All", R::Library},
      {cmd::EditPhotoInformation, "Edit Photo Information\tCtrl+E", R::Off},
      {cmd::EditCurrentPhoto, "Edit current photo\tCtrl+I", R::Off},
      {cmd::EditOriginalPhoto, "Edit original photo", R::Off},
      {cmd::ViewToolbar, "&Toolbar", R::Framework},
      {cmd::ViewStatusBar, "&Status Bar", R::Framework},
      {cmd::SmallThumbnails, "Small Thumbnails", R::Always},
      {cmd::LargeThumbnails, "Large Thumbnails", R::Always},
      {cmd::SmallThumbnailsInfo, "Small Thumbnail w / Info", R::Always},
      {cmd::LargeThumbnailsInfo, "Large Thumbnail w / Info", R::Always},
      {cmd::ViewOriginalImage, "View Original Image", R::LibraryAndPhoto},
      {cmd::SlideShow, "Picture Slide Show\t+", R::Library},
      {cmd::ImageProperties, "Image Properties", R::LibraryAndPhoto},
      {cmd::HideSelection, "Hide selection(s)\tCtrl+H", R::LibraryAndPhoto},
      {cmd::SwapHidden, "Swap hidden for selected\tCtrl+S", R::Library},
      {cmd::UndoFilters, "Undo all filters", R::Library},
      {cmd::FilterUsingColumn, "Filter using selected column", R::Library},
      {cmd::RecordEdit, "&Record/Edit", R::Off},
      {cmd::Play, "&Play", R::LibraryPhotoAndSound},
      {cmd::Stop, "&Stop", R::LibraryPhotoAndSound},
      {cmd::ImportSound, "&Import sound file", R::Off},
      {cmd::DeleteSound, "Delete sound file", R::Off},
      {cmd::EmailPhoto, "e-Mail Photo ", R::Email},
      {cmd::PublishHtml, "Publish HTML pages", R::Off},
      {cmd::TwainSetup, "TWAIN Setup", R::Off},
      {cmd::CdDefaultImage, "using default image", R::Off},
      {cmd::CdOriginalImage, "using original image", R::Off},
      {cmd::CreateCd, "Create CD ROM", R::Off},
      {cmd::VerifyDatabase, "Verify Database", R::Library},
      {cmd::CompactDatabase, "Compact Database", R::Off},
      {cmd::RecoverDatabase, "Recover damaged database", R::Off},
      {cmd::ConvertVersion3, "Convert Version 3 database", R::Off},
      {cmd::Options, "&Options", R::Always},
      {cmd::HelpTopics, "&Help Topics", R::Framework},
      {cmd::About, "&About Vellumine", R::Always},
      {cmd::LayoutsDialog, "Open, Save or Delete Print Layout Page\nOpen or Save Layout", R::LayoutWindow},
      {cmd::PrintCurrentLayout, "Print current layout\nPrint current layout", R::LayoutWindow},
      {cmd::SelectTool, "Select tool\nSelect tool", R::LayoutWindow},
      {cmd::LayoutZoom, "Zoom\nZoom", R::LayoutWindow},
      {cmd::LineTool, "Line tool\nLine", R::LayoutWindow},
      {cmd::RectangleTool, "Rectangle\nRectangle", R::LayoutWindow},
      {cmd::RoundRectangleTool, "Rounded rectangle\nRounded rectangle", R::LayoutWindow},
      {cmd::OvalTool, "Oval\nOval", R::LayoutWindow},
      {cmd::FillColor, "Fill color\nFill color", R::LayoutSelection},
      {cmd::LineColor, "Line color\nLine color", R::LayoutSelection},
      {cmd::TextBoxTool, "Text box\nText box", R::LayoutWindow},
      {cmd::LayoutFont, "Font\nFont", R::LayoutSelection},
      {cmd::Crop, "Crop\nCrop", R::LayoutSelection},
      {cmd::OvalPicture, "Oval picture\nOval picture", R::LayoutSelection},
      {cmd::RoundPicture, "Image round rectangle\nImage round rectangle", R::LayoutSelection},
      {cmd::BringForward, "Bring forward\nBring forward", R::LayoutSelection},
      {cmd::BringBack, "Bring back\nBring back", R::LayoutSelection},
      {cmd::CloseLayout, "Close layout window\nClose layout window", R::LayoutWindow},
      {cmd::EraseSelection, "Erase the selection\nErase", R::LayoutWindow},
      {32855, "", R::Off},
      {32856, "", R::Off},
      {32860, "", R::Off},
  };
  return table;
}

// Searches the table in order and returns the first entry whose id matches. An id that is not in
// the table gives null, and commandEnabled treats that as disabled. The search is linear, and the
// main window runs it for every command on every state change.
const CommandSpec* findCommand(int id) {
  for (const CommandSpec& spec : commandTable())
    if (spec.id == id) return &spec;
  return nullptr;
}

// A pure function of the rule and the snapshot; it knows nothing of handlers or enablers. Example:
// with libraryOpen true, layoutMode true and emailWindowOpen false, PrintLayout gives (true &&
// false) || false = false. The same state with the e-mail window open gives true.
bool ruleAllows(EnableRule rule, const WindowState& s) {
  switch (rule) {
    // Off is false for every state, so such a command stays disabled even if a handler is
    // registered for it.
    case EnableRule::Off: return false;
    case EnableRule::Always:
    // Always and Framework pass for every state; here they differ only in how the table labels
    // them.
    case EnableRule::Framework: return true;
    case EnableRule::Library: return s.libraryOpen;
    case EnableRule::LibraryAndPhoto: return s.libraryOpen && s.currentPhoto;
    case EnableRule::LibraryPhotoAndSound: return s.libraryOpen && s.currentPhoto && s.currentPhotoHasSound;
    case EnableRule::PrintLayout: return (s.libraryOpen && !s.layoutMode) || s.emailWindowOpen;
    case EnableRule::LibraryNoLayout: return s.libraryOpen && !s.layoutMode;
    case EnableRule::Email: return s.emailAvailable && s.libraryOpen && !s.layoutMode;
    case EnableRule::Paste: return s.libraryWritable && s.libraryOpen && s.clipboardHasFiles;
    // LayoutSelection passes here on layout mode alone. The caller must also ask the command's own
    // enabler about the selection, as MainWindow::commandEnabled does.
    case EnableRule::LayoutWindow:
    case EnableRule::LayoutSelection: return s.layoutMode;
  }
  // Reached only when the rule holds a value outside the enumerators, such as an integer cast to
  // EnableRule.
  return false;
}

}  // namespace vlm
