// vellumine: the main program.
#include <QApplication>

#include "browse/BrowsePanes.h"
#include "browse/DragBlock.h"
#include "browse/PictureView.h"
#include "browse/SlideShowCommands.h"
#include "layout/ui/LayoutWindow.h"
#include "options/Options.h"
#include "platform/SettingsStore.h"
#include "print/ui/PrintingCommands.h"
#include "share/ui/ExportCommand.h"
#include "share/ui/ImagePropertiesWindow.h"
#include "share/ui/MailCommand.h"
#include "share/ui/MailOptionsPage.h"
#include "shell/CommandIds.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

// The settings store lives until main returns, which covers every use by startup, since startup
// holds a reference to it; furnishWindow is set before run, the only later call on startup that
// could use it.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vellumine");
  QApplication::setOrganizationName("Vellumine");
  std::unique_ptr<vlm::SettingsStore> settings = vlm::openUserSettings();
  vlm::Startup startup(*settings, QApplication::arguments());
  // Browsing is attached first because the panes it returns are captured by the printing, export,
  // mail and layout wiring below.
  startup.furnishWindow = [](vlm::MainWindow& window) {
    vlm::BrowsePanes* panes = vlm::attachBrowsing(window);
    vlm::attachSlideShow(window, *panes);
    // The mail options page is given a callback that marks e-mail as available on the window.
    vlm::attachOptions(window, [&window](QWidget* parent) {
      return vlm::makeMailOptionsPage(window.settings(), parent, [&window] { window.setEmailAvailable(true); });
    });
    vlm::attachPrinting(window, {[panes] { return panes->selectedPhotos(); }, [panes] { return panes->model().rows(); }});
    vlm::attachExport(window, [panes] { return panes->selectedPhotos(); });
    vlm::attachMail(window, {&panes->pictureView(), [panes] { return panes->selectedPhotos(); }});
    vlm::layout::LayoutWiring layout;
    layout.dropFormat = QString::fromLatin1(vlm::kImageCopyMimeType);
    // Turning layout mode on marks the picture view occupied; turning it off returns focus to the
    // listed photos and shows the window's current photo again.
    layout.modeChanged = [panes, &window](bool on) {
      panes->pictureView().setOccupied(on);
      if (on) return;
      panes->focusListedPhotos();
      panes->pictureView().showPhoto(window.currentPhoto());
    };
    vlm::layout::attachLayout(window, window, layout);
    // Image properties does nothing while no photo is current.
    window.setHandler(vlm::cmd::ImageProperties, [&window] {
      if (vlm::DirectoryInfo* photo = window.currentPhoto())
        vlm::showImageProperties(window.dialogParent(), window.store(), *photo);
    });
  };
  // A failed run ends with status 1 without entering the event loop; otherwise finish is called
  // after the loop exits, whatever status it returns.
  if (!startup.run()) return 1;
  int status = app.exec();
  startup.finish();
  return status;
}
