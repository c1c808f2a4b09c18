// A library with columns of every kind and a handful of photos, opened in a main window with the
// browsing panes, for widget tests (offscreen).
#pragma once

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "browse/BrowsePanes.h"
#include "engine/LibraryStore.h"
#include "platform/SettingsStore.h"
#include "shell/MainWindow.h"

namespace vlmtest {

struct PhotoSpec {
  std::string name;
  std::string place;                                  // column "Place" (single line text)
  std::uint32_t year = 0, month = 0, day = 0, time = 0;  // column "Taken" (date/time)
  std::vector<std::string> people;                    // column "People" (selection)
  bool sound = false;
  QColor colour = Qt::red;                            // thumbnail and full-screen picture
};

// Writes the library and returns its path.
std::string makeBrowseLibrary(const std::string& dir, const std::vector<PhotoSpec>& photos,
                              const std::vector<std::pair<std::string, int>>& integerOptions = {},
                              const std::vector<std::pair<std::string, std::string>>& stringOptions = {});

struct BrowseWindow {
  vlm::MemorySettingsStore settings;
  std::unique_ptr<vlm::MainWindow> window;
  vlm::BrowsePanes* panes = nullptr;
  std::vector<QString> messages;

  BrowseWindow();
  bool open(const std::string& path);
  std::vector<std::string> listedNames() const;
  QString count() const;
};

std::string tempDir();

}  // namespace vlmtest
