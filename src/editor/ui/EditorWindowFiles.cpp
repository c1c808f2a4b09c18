// The editor window's file commands and ways out: opening, the recent files, saving, the JPEG
// quality, storing through the main program and the exit path with its question.
#include <QApplication>
#include <QGuiApplication>

#include "EditorFiles.h"
#include "EditorPrinting.h"
#include "EditorWindow.h"
#include "ImageViewer.h"
#include "ViewerCompanions.h"
#include "image/ImageFormat.h"
#include "platform/FilePaths.h"
#include "platform/SettingsStore.h"

namespace vlm::editor {

// Loads the file under a wait cursor. history_ and path_ are reset before the load, so both change
// even if it fails. On success the viewer's mask shapes are cleared, the picture is shown at the
// current zoom and fitted, the title and locator are rebuilt, and the method returns true. On
// failure the view still gets the document, the size and title are refreshed, a message names the
// path, and the method returns false.
bool EditorWindow::openFile(const std::string& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  history_.clear();
  path_ = path;
  document_.loadFile(path);
  QApplication::restoreOverrideCursor();
  if (document_.hasImage()) {
    view_->clearMaskShapes();
    showSize();
    imageLoaded_ = true;
    // The view is hidden across showImage and fit, and shown only once the fit has set its zoom.
    view_->hide();
    view_->showImage(&document_, zoom_);
    fit();
    view_->show();
    updateTitle();
    locator_->rebuild();
    update();
    return true;
  }
  // Nothing to show or edit now: editing refuses until an image is opened.
  view_->showImage(&document_, zoom_);
  showSize();
  updateTitle();
  report("Unable to open " + path + "\nEither file does not exist or file is not a valid image file");
  return false;
}

// An unmodified document returns true without asking. Cancel returns false. Yes runs saveAs first.
// Yes and No both return true.
bool EditorWindow::askModified(const QString& question) {
  if (!modified()) return true;
  QMessageBox::StandardButton answer = ask_(question);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) saveAs();
  return true;
}

void EditorWindow::openCommand() {
  if (!askModified("Image has been modified.\nSave image before opening another file?")) return;
  // An empty chooser counts the same as a cancelled choice.
  QString chosen = chooseOpen_ ? chooseOpen_() : QString();
  if (!chosen.isEmpty() && openFile(pathBytes(chosen))) {
    // The recent list changes only after a file was chosen and opened. The menu window is rebuilt
    // in every case that gets past the question.
    recent_ = withRecentFile(recent_, path_);
    writeRecentFiles();
  }
  rebuildMenuWindow();
}

void EditorWindow::openRecent(int id) {
  // The menu id minus item::kRecentFirst indexes recent_: the first recent item reads recent_[0].
  // An empty slot returns before asking anything.
  const std::string file = recent_[static_cast<std::size_t>(id - item::kRecentFirst)];
  if (file.empty()) return;
  if (!askModified("Image has been modified.\nSave image before opening another file?")) return;
  openFile(file);
}

void EditorWindow::writeRecentFiles() {
  // Slot i is stored under "File(i+1)", so recent_[0] goes to "File1". All four are written, empty
  // ones included, and recent_ must hold at least four entries.
  for (int i = 0; i < 4; ++i)
    settings_->writeString(kRecentFileSection, "File" + std::to_string(i + 1), recent_[static_cast<std::size_t>(i)]);
  settings_->flush();
}

// The value is read on every call, 75 when unset, so a change from the dialog applies to the next
// save.
int EditorWindow::jpegQuality() { return settings_->readInt(kEditorSection, "JPG Quality", 75); }

bool EditorWindow::save() {
  if (!imageLoaded()) return false;
  // Saves to the current path in the document's own type. Without an image it writes nothing and
  // returns false.
  return writeDocument(path_, document_.type());
}

bool EditorWindow::saveAs() {
  if (!imageLoaded()) return false;
  QString chosen = chooseSave_ ? chooseSave_() : QString();
  if (chosen.isEmpty()) return false;
  std::string target = pathBytes(chosen);
  // The type comes from the chosen name through saveTypeForName. No chooser or an empty choice
  // returns false.
  return writeDocument(target, saveTypeForName(target));
}

// target is taken by value, so the GIF rename does not touch the caller's string.
bool EditorWindow::writeDocument(std::string target, int type) {
  if (type == imgtype::kGif) {
    // GIF is not written; PNG data goes under a ".png" name, which reads back by its extension.
    if (ask_(QString::fromLatin1(CIDImage::kGifQuestion)) != QMessageBox::Yes) return false;
    target = pngNameForGif(target);
    type = imgtype::kPng;
  }
  int code = document_.saveFile(target, type, jpegQuality());
  // On failure the error is reported, and path_, the title and the history stay as they were.
  if (code != 0) {
    report(CIDImage::errorText(code));
    return false;
  }
  // After a successful write path_ is the name actually written, which is the ".png" name for a
  // GIF.
  path_ = target;
  updateTitle();
  history_.clear();
  return true;
}

void EditorWindow::jpegQualityCommand() {
  JpegQualityDialog dialog(jpegQuality(), this);
  // The new quality is stored only when the dialog is accepted.
  if (dialog.exec() != QDialog::Accepted) return;
  settings_->writeInt(kEditorSection, "JPG Quality", dialog.quality());
  settings_->flush();
}

void EditorWindow::saveAndExit() {
  // Edits are stored through link_ only when there is something to undo. A missing link_ counts as
  // a failed store, and the store's messages are shown through report.
  if (history_.canUndo()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool stored = link_ && link_->store(document_, [this](const std::string& text) { report(text); });
    QApplication::restoreOverrideCursor();
    // The edits are still only here: the editor stays open so that nothing is lost.
    if (!stored) return;
  }
  done(kSaved);
}

void EditorWindow::exitPath(int result) {
  // Cancel, or a failed save or store, returns without saving the geometry or closing. Yes stores
  // through link_ in library mode and otherwise saves to the current path.
  if (modified()) {
    QMessageBox::StandardButton answer = ask_("Image has been modified.\nSave image before exiting?");
    if (answer == QMessageBox::Cancel) return;
    if (answer == QMessageBox::Yes) {
      bool kept;
      if (libraryMode_) {
        kept = link_ && link_->store(document_, [this](const std::string& text) { report(text); });
      } else {
        kept = save();
      }
      if (!kept) return;
    }
  }
  // frameGeometry includes the window frame. The maximized state is written as 1 or 0.
  QRect outer = frameGeometry();
  settings_->writeInt(kEditorSection, "Window Left", outer.left());
  settings_->writeInt(kEditorSection, "Window Top", outer.top());
  settings_->writeInt(kEditorSection, "Window Width", outer.width());
  settings_->writeInt(kEditorSection, "Window Height", outer.height());
  settings_->writeInt(kEditorSection, "Window Maximized", isMaximized() ? 1 : 0);
  settings_->flush();
  done(result);
}

// Without a picture there is nothing to lay out: the same refusal the editing items give.
void EditorWindow::printCommand() {
  if (!imageLoaded()) {
    report(kNoImageMessage);
    return;
  }
  EditorPrintHooks hooks;
  // The print dialog gets the window's own confirm and report callbacks, and the path converted
  // back from bytes.
  hooks.confirm = confirm_;
  hooks.report = report_;
  runEditorPrintDialog(this, document_, pathFromBytes(path_), hooks);
}

}  // namespace vlm::editor
