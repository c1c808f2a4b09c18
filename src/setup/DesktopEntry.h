// Menu entries as desktop files. Programs are named by absolute path for an install under a prefix,
// or by bare name for the package, whose programs are on the search path.
#pragma once

#include <string>

#include "FileMapping.h"

namespace vlm::setup {

// One argument of an Exec line, quoted where the desktop-entry rules require it and with '%'
// doubled, before the value escapes of a desktop string. Empty when the bytes cannot appear in a
// desktop file (not UTF-8, or control characters).
std::string execArgument(const std::string& argument);

// The whole file. programRoot is the prefix (absolute paths) or empty (bare program names, the
// document under /usr). Empty when a path cannot be written into a desktop file.
std::string desktopEntryText(const MenuEntry& entry, const std::string& programRoot);

// The command the main entry gives for a library, as shown in the progress texts.
std::string mainExecLine(const std::string& programRoot);

bool isValidUtf8(const std::string& bytes);

}  // namespace vlm::setup
