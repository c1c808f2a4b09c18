// What panes, feature windows and commands may ask of the main window. They reach the window only
// through this interface, never through its widgets, so that the window's layout can change
// without touching them and a feature can be tested against any host.
#pragma once

#include <QString>
#include <functional>

#include "CommandTable.h"
#include "OptionsChange.h"

class QAction;
class QObject;
class QWidget;

namespace vlm {

class LibraryStore;
class SettingsStore;
struct DirectoryInfo;

class CommandHost {
 public:
  virtual ~CommandHost() = default;

  // Commands: the table decides enabling; a handler makes a command usable at all.
  virtual void setHandler(int id, std::function<void()> handler) = 0;
  // The handler set for a command (empty for none), so that a feature can route it while it holds
  // the window and hand it back afterwards.
  virtual std::function<void()> handler(int) const { return {}; }
  // A further condition of a command whose rule leaves it to the feature (EnableRule::LayoutSelection).
  virtual void setEnabler(int, std::function<bool()>) {}
  // The command's action (text, checkable state); null for an id outside the table.
  virtual QAction* action(int id) const = 0;
  virtual bool commandEnabled(int id) const = 0;
  // Runs the handler when the command is enabled; does nothing otherwise.
  virtual void runCommand(int id) = 0;
  virtual WindowState state() const = 0;
  // Re-evaluates every command's rule; call after changing what a rule reads.
  virtual void updateCommands() = 0;

  // The open library (meaningful while state().libraryOpen), the user's settings, the current photo.
  virtual LibraryStore& store() = 0;
  virtual SettingsStore& settings() = 0;
  virtual DirectoryInfo* currentPhoto() const = 0;
  virtual void setCurrentPhoto(DirectoryInfo* photo) = 0;

  // Feedback: the status line (repainted at once, for long work), the image count pane, and a
  // message box with an OK button.
  virtual void setStatusMessage(const QString& text) = 0;
  virtual void refreshImageCount() = 0;
  virtual void report(const QString& text) = 0;

  // The parent of the dialogs and windows a command opens.
  virtual QWidget* dialogParent() = 0;

  // opened runs after a library was opened (or an open failed and the previous one came back);
  // closing runs before the open library closes. Both stop when receiver is destroyed.
  virtual void watchLibrary(QObject* receiver, std::function<void()> opened, std::function<void()> closing) = 0;

  // The Options sheet announces what its OK (or a page's opening) changed; changed runs for each
  // announcement until receiver is destroyed.
  virtual void watchOptions(QObject* receiver, std::function<void(const OptionsChange&)> changed) = 0;
  virtual void announceOptions(const OptionsChange& change) = 0;
};

}  // namespace vlm
