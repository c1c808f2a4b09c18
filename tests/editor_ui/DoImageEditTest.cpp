// The shared library's entry, loaded the way a caller would: run modally inside the caller's
// application and ended through the window's close request (result 1).
#include <dlfcn.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using Entry = int (*)(const char*, void*, bool, QWidget*);

QWidget* editorWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "EditorWindow" && widget->isVisible()) return widget;
  return nullptr;
}

}  // namespace

TEST(DoImageEditEntry, RunsModallyAndReturnsTheWindowsResult) {
  void* library = dlopen(VELLEDITCORE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto entry = reinterpret_cast<Entry>(dlsym(library, "_Z11DoImageEditPKcPvbP7QWidget"));
  ASSERT_NE(entry, nullptr);
  setenv("VELLEDIT_WELCOME_MS", "0", 1);
  QString title;
  std::function<void()> closeWhenShown = [&] {
    if (QWidget* window = editorWindow()) {
      title = window->windowTitle();
      window->close();
      return;
    }
    QTimer::singleShot(20, closeWhenShown);
  };
  QTimer::singleShot(0, closeWhenShown);
  EXPECT_EQ(entry("", nullptr, false, nullptr), 1);
  EXPECT_EQ(title.toStdString(), "Vellumine VellEdit");
  EXPECT_EQ(editorWindow(), nullptr);
  unsetenv("VELLEDIT_WELCOME_MS");
}
