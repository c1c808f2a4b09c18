// The "Export selected photos" command: the options window, then the export in the progress
// window, with the duplicate window and the error question as the run asks for them.
#pragma once

#include <functional>
#include <vector>

namespace vlm {

class CommandHost;
struct DirectoryInfo;

// The photos selected in the photo list, in list order.
using PhotoSelection = std::function<std::vector<DirectoryInfo*>()>;

void attachExport(CommandHost& host, PhotoSelection selection);

}  // namespace vlm
