// vellumine: the main program.
#include <QApplication>

#include "browse/BrowsePanes.h"
#include "browse/SlideShowCommands.h"
#include "platform/SettingsStore.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vellumine");
  QApplication::setOrganizationName("Vellumine");
  std::unique_ptr<vlm::SettingsStore> settings = vlm::openUserSettings();
  vlm::Startup startup(*settings, QApplication::arguments());
  startup.furnishWindow = [](vlm::MainWindow& window) {
    vlm::BrowsePanes* panes = vlm::attachBrowsing(window);
    vlm::attachSlideShow(window, *panes);
  };
  if (!startup.run()) return 1;
  int status = app.exec();
  startup.finish();
  return status;
}
