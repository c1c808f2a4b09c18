/*
 * Runs the "Export selected photos" command. The handler shows the options window and stores the
 * chosen options in the library. It then runs ExportSelectedPhotos as the only task of a progress
 * window, and reports any error once that window has closed. WindowPrompts adapts the run's
 * questions (progress text, duplicate choice, whether to go on after a failed photo) to Qt windows
 * parented on the progress window. If storing the options fails, the command stops with the
 * store's last error and nothing is exported.
 */
#include "ExportCommand.h"

#include <QFile>
#include <QMessageBox>

#include "ExportFilesDialog.h"
#include "engine/LibraryStore.h"
#include "pictures/LibraryOptions.h"
#include "share/PhotoExport.h"
#include "shell/CommandHost.h"
#include "shell/CommandIds.h"
#include "shell/TaskProgressWindow.h"

namespace vlm {

namespace {

// The run's questions as windows over the progress window. Library texts are ISO-8859-1, paths
// file-system bytes, the reasons UTF-8 (the system's messages are ASCII).
class WindowPrompts final : public ExportPrompts {
 public:
  explicit WindowPrompts(TaskProgressWindow& window) : window_(window) {}
  bool progressStep(const std::string& text) override {
    return window_.progressStep(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  }
  DuplicateChoice askDuplicate(const std::string& basePath) override {
    DuplicateFileDialog dialog(QFile::decodeName(QByteArray::fromStdString(basePath)), &window_);
    // exec returns the number the duplicate window passed to done, so this cast depends on those
    // numbers being DuplicateChoice values; Escape arrives as Cancel through that window's reject.
    return static_cast<DuplicateChoice>(dialog.exec());
  }
  bool askContinue(const std::string& photoName, const std::string& reason) override {
    // QString::replace swaps every occurrence of the literal two-placeholder sequence for name,
    // newline and reason. A format without that exact sequence is shown as it is.
    QString question = QString::fromLatin1(kExportErrorFormat)
                           .replace(QString("%s\n%s"), QString::fromLatin1(photoName.data(), photoName.size()) +
                                                           "\n" + QString::fromUtf8(reason.data(), reason.size()));
    return QMessageBox::question(&window_, "Vellumine", question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  }

 private:
  TaskProgressWindow& window_;
};

void exportSelected(CommandHost& host, const PhotoSelection& selection) {
  LibraryStore& store = host.store();
  LibraryStoreOptions libraryOptions(store);
  ExportFilesDialog dialog(readExportOptions(libraryOptions), host.dialogParent());
  if (dialog.exec() != QDialog::Accepted) return;
  ExportOptions options = dialog.options();
  // The library remembers the choice even when the export then fails.
  if (!writeExportOptions(store, options) ||
      !store.VLM_SetStringOption(kExportFileDirectory, options.outputDir, true)) {
    host.report(QString::fromLatin1(store.lastError().c_str()));
    return;
  }
  // The selection is read only after OK, so it holds the photos selected at that moment, in list
  // order.
  std::vector<DirectoryInfo*> photos = selection();
  ExportResult result;
  // The single task is keyed by the same ExportFiles id that the progress window is built with
  // below. result is captured by reference so it can be read after run returns.
  std::map<int, TaskProgressWindow::Task> operations = {
      {TaskProgressWindow::ExportFiles, [&](TaskProgressWindow& window) {
         WindowPrompts prompts(window);
         result = ExportSelectedPhotos(store, libraryOptions, options, photos, prompts);
         // The task's return is 1 on success and 0 otherwise.
         return result.success ? 1 : 0;
       }}};
  TaskProgressWindow progress(TaskProgressWindow::ExportFiles, "Export Files", operations, host.dialogParent());
  progress.run();
  host.setStatusMessage(QString());
  // The error is reported whenever the run left one, whatever its success flag says.
  if (!result.error.empty()) host.report(QString::fromUtf8(result.error.c_str()));
}

}  // namespace

void attachExport(CommandHost& host, PhotoSelection selection) {
  // host is captured by reference, so it must outlive the handler; the selection function is moved
  // into the lambda.
  host.setHandler(cmd::ExportSelected, [&host, selection = std::move(selection)] { exportSelected(host, selection); });
}

}  // namespace vlm
