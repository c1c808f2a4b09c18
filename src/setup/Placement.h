// Where an install goes and where its menu entries and type go so that the desktop sees them.
#pragma once

#include <string>
#include <vector>

namespace vlm::setup {

// The parts of the environment the choice depends on, read once so tests can give their own.
struct DesktopEnvironment {
  std::string home;
  std::string dataHome;                // XDG_DATA_HOME or ~/.local/share
  std::vector<std::string> dataDirs;   // XDG_DATA_DIRS or /usr/local/share:/usr/share
  std::string configHome;              // XDG_CONFIG_HOME or ~/.config
  bool root = false;

  static DesktopEnvironment fromProcess();
};

struct EntryPlacement {
  std::string shareDir;  // holds applications/ and mime/packages/
  bool perUser = false;  // the user's own data folder: the default handler is set for the user too
  bool outsidePrefix = false;
};

// prefix/share when the desktop looks there; otherwise the user's data folder, or for root the
// first system data folder.
EntryPlacement placeEntries(const std::string& prefix, const DesktopEnvironment& env);

// The install recorded by the main menu entry (its TryExec), else /usr/local for root and ~/.local
// for a user.
std::string defaultPrefix(const DesktopEnvironment& env);

// The prefix named by a main menu entry's TryExec line, or empty when the text names none of our
// shape.
std::string previousPrefixFromEntry(const std::string& text);

// Lexically normal absolute form: no ".", "..", repeated or trailing slashes.
std::string normalPath(const std::string& path, const std::string& base);

}  // namespace vlm::setup
