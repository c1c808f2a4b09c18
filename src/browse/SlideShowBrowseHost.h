// The slide show's view of the main window: the photo list's rows, selection and focus, the
// pictures and texts of the open library.
#pragma once

#include "SlideShowHost.h"

namespace vlm {

class BrowsePanes;
class PaneHost;

class SlideShowBrowseHost final : public SlideShowHost {
 public:
  SlideShowBrowseHost(PaneHost& host, BrowsePanes& panes) : host_(host), panes_(panes) {}

  int listedCount() const override;
  int firstSelected() const override;
  QImage displayPicture(int index, QSize box, bool highQuality) override;
  std::string captionText(int index, const SlideShowCaptionChoice& choice) override;
  bool sound(int index, std::vector<std::uint8_t>& wave) override;
  void showEnded(int shownIndex) override;

 private:
  PaneHost& host_;
  BrowsePanes& panes_;
};

// The photo's stored sound as wave file bytes; false when it has none.
struct DirectoryInfo;
class LibraryStore;
bool storedSound(LibraryStore& store, DirectoryInfo& photo, std::vector<std::uint8_t>& wave);

}  // namespace vlm
