// Opening a library read-only and finding one of its photos by a name given on the command line.
#pragma once

#include <string>

#include "engine/LibraryStore.h"

namespace vlmtool {

// Opens libraryPath read-only (the engine's messages go to stderr) and finds the photo whose name
// is the UTF-8 text name. Null, with the reason already on stderr, when either fails.
vlm::DirectoryInfo* openLibraryPhoto(vlm::LibraryStore& store, const std::string& libraryPath, const std::string& name);

}  // namespace vlmtool
