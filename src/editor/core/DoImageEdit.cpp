/*
 * Runs the editor window modally inside the calling process. It first creates a QApplication when
 * none exists, and refuses with -1 when the existing application object is not a widget
 * application.
 */
#include "DoImageEdit.h"

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/ui/EditorWindow.h"

namespace {

// QApplication keeps argc and argv for its whole life.
struct ProcessArguments {
  std::vector<std::string> texts;
  std::vector<char*> pointers;
  int count = 0;
  ProcessArguments() {
    // Linux exposes the process's own arguments here as NUL-separated strings, so argv is rebuilt
    // without the caller supplying it.
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < all.size()) {
      std::size_t end = all.find('\0', start);
      if (end == std::string::npos) end = all.size();
      texts.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    if (texts.empty()) texts.push_back("velledit");
    // Pointers are taken only after texts stops growing, because earlier push_backs could move the
    // strings. The trailing null entry ends the list as argv convention requires.
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    count = static_cast<int>(texts.size());
  }
};

bool displayAvailable() {
  return std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

int welcomeCloseMs() {
  const char* value = std::getenv("VELLEDIT_WELCOME_MS");
  // atoi turns a non-numeric value into 0, and an unset variable means 15 seconds.
  return value ? std::atoi(value) : 15000;
}

}  // namespace

__attribute__((visibility("default"))) int DoImageEdit(const char* path, void* libraryEntry, bool libraryFlag,
                                                       QWidget* parent) {
  std::unique_ptr<ProcessArguments> arguments;
  std::unique_ptr<QApplication> application;
  if (!QCoreApplication::instance()) {
    // Without any display the platform layer would end the process instead of failing.
    if (!displayAvailable()) return -1;
    arguments = std::make_unique<ProcessArguments>();
    application = std::make_unique<QApplication>(arguments->count, arguments->pointers.data());
    QApplication::setApplicationName(vlm::editor::kEditorSection);
  } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    return -1;
  }
  vlm::editor::EditorOptions options;
  options.path = path ? path : "";
  options.libraryEntry = libraryEntry;
  options.libraryFlag = libraryFlag;
  options.welcomeCloseMs = welcomeCloseMs();
  int result;
  {
    vlm::editor::EditorWindow window(options, parent);
    window.start();
    result = window.exec();
  }
  return result;
}
