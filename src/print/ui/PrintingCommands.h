// Printing reaches the main window through its command host: Print Setup (57606), Print Selected
// Images (57607) and Print Report (32818).
#pragma once

#include <functional>
#include <vector>

namespace vlm {

class CommandHost;
struct DirectoryInfo;

// The photos the commands print, in list order: the selected ones, and every listed one.
struct PrintablePhotos {
  std::function<std::vector<DirectoryInfo*>()> selected;
  std::function<std::vector<DirectoryInfo*>()> listed;
};

void attachPrinting(CommandHost& host, PrintablePhotos photos);

}  // namespace vlm
