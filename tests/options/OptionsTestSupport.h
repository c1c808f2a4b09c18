// A command host for the options pages without a main window: a library opened for writing (or
// none), a settings store that receives the options' copies, and the messages and announcements
// the pages make.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "browse/BrowseFixture.h"
#include "engine/LibraryStore.h"
#include "engine/SettingsMirror.h"
#include "options/OptionsSheet.h"
#include "platform/SettingsStore.h"
#include "shell/CommandHost.h"

class QWidget;

namespace vlmtest {

class StoreMirror final : public vlm::SettingsMirror {
 public:
  explicit StoreMirror(vlm::SettingsStore& settings) : settings_(settings) {}
  void mirrorInteger(const std::string& name, int value) override { settings_.writeInt(vlm::kSettingsSection, name, value); }
  void mirrorString(const std::string& name, const std::string& value) override {
    settings_.writeString(vlm::kSettingsSection, name, value);
  }

 private:
  vlm::SettingsStore& settings_;
};

class FakeHost final : public vlm::CommandHost {
 public:
  explicit FakeHost(vlm::SettingsStore& settings) : settings_(settings), mirror_(settings) {
    store_.setSettingsMirror(&mirror_);
  }
  // Opens the library at path for writing.
  bool openForWriting(const std::string& path) { return store_.VLM_OpenLibraryForWriting(path); }

  void setHandler(int, std::function<void()>) override {}
  QAction* action(int) const override { return nullptr; }
  bool commandEnabled(int) const override { return true; }
  void runCommand(int) override {}
  vlm::WindowState state() const override {
    vlm::WindowState s;
    s.libraryOpen = store_.isOpen();
    s.libraryWritable = store_.isOpen() && !store_.isReadOnly();
    return s;
  }
  void updateCommands() override {}
  vlm::LibraryStore& store() override { return store_; }
  vlm::SettingsStore& settings() override { return settings_; }
  vlm::DirectoryInfo* currentPhoto() const override { return nullptr; }
  void setCurrentPhoto(vlm::DirectoryInfo*) override {}
  void setStatusMessage(const QString&) override {}
  void refreshImageCount() override {}
  void report(const QString& text) override { reports.push_back(text); }
  QWidget* dialogParent() override { return nullptr; }
  void watchLibrary(QObject*, std::function<void()>, std::function<void()>) override {}
  void watchOptions(QObject*, std::function<void(const vlm::OptionsChange&)>) override {}
  void announceOptions(const vlm::OptionsChange& change) override { announced.push_back(change); }

  std::vector<QString> reports;
  std::vector<vlm::OptionsChange> announced;

 private:
  vlm::SettingsStore& settings_;
  StoreMirror mirror_;
  vlm::LibraryStore store_;
};

// The sheet with the program's tabs over a host, and a way to reach a tab's controls by id.
struct SheetUnderTest {
  explicit SheetUnderTest(vlm::CommandHost& host);
  // Switches to the tab; false when the sheet kept the user where he was.
  bool show(const QString& caption);
  int index(const QString& caption) const;
  QWidget* control(const QString& caption, int id) const;
  template <class W>
  W* control(const QString& caption, int id) const {
    return qobject_cast<W*>(control(caption, id));
  }
  std::unique_ptr<vlm::OptionsPropertySheet> sheet;
};

// One photo with a place and a time taken.
vlmtest::PhotoSpec onePhoto();

// A library with `columns` single-line columns (ids 'A' on), written at dir/many.vlm.
std::string makeManyColumnLibrary(const std::string& dir, int columns);

// The last announced value of a show option, or null.
const vlm::LibraryOption* announcedShowValue(const FakeHost& host, const std::string& name);

}  // namespace vlmtest
