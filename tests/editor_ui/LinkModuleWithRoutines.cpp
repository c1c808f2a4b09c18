// A stand-in for the main program: the entry it is handed is a LinkProbe of the test, which
// counts the calls and says whether they succeed.
#include "LinkProbe.h"
#include "editor/ui/LibraryLink.h"
#include "image/CIDImage.h"

int VLM_FileSystemLoadImageForEdit(DirectoryInfo* entry, bool flag, vlm::CIDImage* image) {
  auto* probe = reinterpret_cast<LinkProbe*>(entry);
  ++probe->loads;
  probe->lastFlag = flag;
  if (!probe->loadSucceeds || image->allocate(probe->width, probe->height) != 0) return 0;
  for (std::size_t i = 0; i < image->byteCount(); ++i) image->pixels()[i] = static_cast<std::uint8_t>(i * 7);
  return 1;
}

int VLM_FileSystemSaveImageAfterEdit(DirectoryInfo* entry, bool flag, vlm::CIDImage* image) {
  auto* probe = reinterpret_cast<LinkProbe*>(entry);
  ++probe->saves;
  probe->lastFlag = flag;
  probe->savedWidth = image->width();
  probe->savedHeight = image->height();
  return probe->saveSucceeds ? 1 : 0;
}
