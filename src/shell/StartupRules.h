// The start-up decisions of the main program, apart from any window: reading its command line,
// choosing the library to open, and the path shown in the title.
#pragma once

#include <string>
#include <vector>

namespace vlm {

struct StartupCommand {
  std::string libraryPath;  // may still carry its quotes; the library lookup removes them
  bool slideShow = false;
  bool endAfterShow = false;
};

// The command line as one text, arguments joined by spaces (an argument with a space is quoted).
std::string joinCommandLine(const std::vector<std::string>& arguments);

// The library path ends where the first switch begins: a word of its own that starts with "/"
// and holds no second "/" (so "/home/me/lib.vlm" stays a path while "/s" and "/sx" are switches).
// "/s" or "/S" asks for a slide show; an "x" or "X" after it ends the program after the show.
StartupCommand parseCommandLine(const std::string& commandLine);

struct StartupChoice {
  std::string openPath;  // empty: open nothing
  std::string message;   // non-empty: show it first
};

StartupChoice chooseStartupLibrary(const std::string& commandLinePath, bool previousRunEndedCleanly,
                                   bool startupWithLastLibrary, const std::string& mostRecentPath);

// "Vellumine - " title path: at most 70 characters, always ending in the base name and ".vlm".
std::string displayPath(const std::string& path);

// The library lookup's clean-up of a path: surrounding double quotes removed.
std::string unquotePath(const std::string& path);

}  // namespace vlm

namespace vlm {

// E-mail is offered when the mail hand-off works; with "EMail Primary Option" set (own SMTP
// sending) it also needs a sender and a server address.
bool emailAvailable(bool handOffAvailable, int primaryOption, const std::string& fromAddress,
                    const std::string& serverAddress);

}  // namespace vlm
