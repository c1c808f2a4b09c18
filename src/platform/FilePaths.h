// File-system paths are bytes on Linux, normally UTF-8. Every conversion between a path held as a
// QString (dialogs, the command line, titles) and one held as bytes (the engine, the settings
// store) goes through these two; Latin-1 is for the library's own texts only.
#pragma once

#include <QString>
#include <string>

namespace vlm {

std::string pathBytes(const QString& path);
QString pathFromBytes(const std::string& bytes);

}  // namespace vlm
