// The one table of the main window's commands: text and the rule that enables each. The window
// evaluates every rule from its state after every change; a command without a handler stays
// disabled whatever its rule says.
#pragma once

#include <vector>

namespace vlm {

struct WindowState {
  bool libraryOpen = false;
  bool libraryWritable = false;
  bool currentPhoto = false;
  bool currentPhotoHasSound = false;
  bool layoutMode = false;
  bool emailWindowOpen = false;
  bool emailAvailable = false;
  bool clipboardHasFiles = false;
};

enum class EnableRule {
  Off,                    // no command behind it
  Always,
  Framework,              // the application's own commands (exit, bars, recent files, help)
  Library,                // a library is open
  LibraryAndPhoto,        // ... and there is a current photo
  LibraryPhotoAndSound,   // ... and that photo has a sound
  PrintLayout,            // (library open and layout mode off) or the e-mail window is open
  LibraryNoLayout,        // library open and layout mode off
  Email,                  // e-mail available, library open, layout mode off
  Paste,                  // writable library open and files on the clipboard
  LayoutWindow,           // the layout window is open (layout mode)
  LayoutSelection,        // ... and what it has selected allows it (the feature's enabler decides)
};

struct CommandSpec {
  int id;
  const char* text;  // menu text with its accelerator after a tab; for toolbar-only commands the
                     // status line text, a line break, and the tooltip
  EnableRule rule;
};

const std::vector<CommandSpec>& commandTable();
const CommandSpec* findCommand(int id);
bool ruleAllows(EnableRule rule, const WindowState& state);

}  // namespace vlm
