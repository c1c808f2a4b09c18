// An editor window for tests: in-memory settings, messages and questions captured, no timers.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "editor/ops/Apply.h"
#include "editor/text/TextDrawing.h"
#include "editor/ui/EditorRules.h"
#include "editor/ui/EditorWindow.h"
#include "editor/ui/ImageViewer.h"
#include "editor/ui/OperationPanel.h"
#include "image/CIDImage.h"
#include "platform/SettingsStore.h"

struct EditorUnderTest {
  vlm::MemorySettingsStore settings;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::deque<QMessageBox::StandardButton> answers;  // Cancel when none is left
  std::unique_ptr<vlm::editor::EditorWindow> window;

  explicit EditorUnderTest(vlm::editor::EditorOptions options = {}) {
    options.settings = &settings;
    options.welcomeCloseMs = 0;
    options.startupDelayMs = -1;
    options.report = [this](const QString& text) { messages.push_back(text.toStdString()); };
    window = std::make_unique<vlm::editor::EditorWindow>(options);
    window->setAsk([this](const QString& text) {
      questions.push_back(text.toStdString());
      if (answers.empty()) return QMessageBox::Cancel;
      QMessageBox::StandardButton answer = answers.front();
      answers.pop_front();
      return answer;
    });
    window->setOpenChooser([] { return QString(); });
    window->setSaveChooser([] { return QString(); });
  }
};

// A small picture with a pattern in every byte, written as the given type.
inline std::string writePicture(const QTemporaryDir& dir, const std::string& name, int type, int width = 24,
                                int height = 16) {
  vlm::CIDImage image;
  image.allocate(width, height);
  for (std::size_t i = 0; i < image.byteCount(); ++i) image.pixels()[i] = static_cast<std::uint8_t>((i * 37) % 251);
  std::string path = dir.path().toStdString() + "/" + name;
  image.saveFile(path, type, 90);
  return path;
}

inline std::vector<std::uint8_t> pixelsOf(const vlm::CIDImage& image) {
  return {image.pixels(), image.pixels() + image.byteCount()};
}

inline std::string fileStart(const std::string& path, std::size_t count) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {};
  std::string bytes(count, '\0');
  bytes.resize(std::fread(bytes.data(), 1, count, file));
  std::fclose(file);
  return bytes;
}

// An editor window with a picture open at zoom 100 %, for driving its panels and comparing the
// document with the core's replay of the history.
struct PanelEditor {
  QTemporaryDir dir;
  EditorUnderTest editor;
  std::string path;

  // Fixtures write their picture into dir first, then open it.
  void openPicture(std::string file) {
    editor.window->resize(900, 650);
    editor.window->start();
    path = std::move(file);
    EXPECT_TRUE(editor.window->openFile(path));
    editor.window->sliderReleased(vlm::editor::positionForZoom(100));
  }
  vlm::editor::EditorWindow& window() { return *editor.window; }
  template <class Panel = vlm::editor::OperationPanel>
  Panel* open(int item) {
    window().dispatch(item);
    return dynamic_cast<Panel*>(window().currentPanel());
  }
  const std::vector<vlm::edit::OperationRecord>& records() { return window().history().records(); }

  // The picture as opened with the first count records of the history applied as a replay applies them.
  void replayInto(vlm::CIDImage& fresh, std::size_t count = SIZE_MAX) {
    EXPECT_EQ(fresh.loadFile(path), 0);
    for (std::size_t i = 0; i < count && i < records().size(); ++i)
      vlm::edit::applyRecord(fresh, records()[i], vlm::edit::textDrawer());
  }
  std::vector<std::uint8_t> replay(std::size_t count = SIZE_MAX) {
    vlm::CIDImage fresh;
    replayInto(fresh, count);
    return pixelsOf(fresh);
  }
  std::vector<std::uint8_t> opened() { return replay(0); }
  // The picture as opened with one record applied.
  std::vector<std::uint8_t> replayOf(const vlm::edit::OperationRecord& record) {
    vlm::CIDImage fresh;
    EXPECT_EQ(fresh.loadFile(path), 0);
    vlm::edit::applyRecord(fresh, record, vlm::edit::textDrawer());
    return pixelsOf(fresh);
  }

  // A mouse event on the view at a point of the picture.
  void mouse(QEvent::Type type, QPoint image, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QWidget* port = window().view()->viewport();
    QPoint at = window().view()->mapping().toView(image);
    QMouseEvent event(type, at, port->mapToGlobal(at), button, buttons, keys);
    QApplication::sendEvent(port, &event);
  }
};
