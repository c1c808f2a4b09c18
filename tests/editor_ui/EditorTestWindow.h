// An editor window for tests: in-memory settings, messages and questions captured, no timers.
#pragma once

#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "editor/ui/EditorWindow.h"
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
