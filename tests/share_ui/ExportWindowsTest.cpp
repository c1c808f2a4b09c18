// The export options window and the duplicate window, driven like a user would: controls loaded
// from and read back into the options, the question before exporting into the root or the home
// folder, and each of the seven duplicate buttons (and Escape).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "../share/ShareTestSupport.h"
#include "engine/BlockFormat.h"
#include "engine/LibraryStore.h"
#include "platform/SettingsStore.h"
#include "share/ui/ExportCommand.h"
#include "shell/CommandHost.h"
#include "shell/CommandIds.h"
#include "share/PhotoExport.h"
#include "share/ui/ExportFilesDialog.h"
#include "shell/FolderPicker.h"

using namespace vlm;
using namespace sharetest;

namespace {

// Looks up a widget by object name; when it is missing, the test records a failure that names the
// id.
template <typename T>
T* child(QWidget& parent, const char* id) {
  T* widget = parent.findChild<T*>(id);
  EXPECT_NE(widget, nullptr) << id;
  return widget;
}

// Replaces the dialog's yes/no question so that no real window opens: every question is recorded
// and answered with `answer`.
struct ExportDialogTest : ::testing::Test {
  TempDir dir;
  std::vector<QString> pickerMessages;
  std::vector<QString> questions;
  bool answer = false;

  std::unique_ptr<ExportFilesDialog> dialog(const ExportOptions& options) {
    auto d = std::make_unique<ExportFilesDialog>(options);
    // The lambda captures the fixture, so the dialog must not outlive it.
    d->askYesNo = [this](const QString& q) {
      questions.push_back(q);
      return answer;
    };
    return d;
  }
};

TEST_F(ExportDialogTest, ControlsShowTheOptionsAndGiveThemBack) {
  ExportOptions options;
  options.imageSize = 6;
  options.width = 320;
  options.height = 0;
  options.original = true;
  options.sound = true;
  options.xml = true;
  // The folder is stored as the bytes QFile::encodeName gives for the path.
  options.outputDir = QFile::encodeName(QString::fromStdString(dir.path)).toStdString();
  auto d = dialog(options);
  EXPECT_TRUE(child<QRadioButton>(*d, "1081")->isChecked());
  EXPECT_EQ(child<QSpinBox>(*d, "1245")->value(), 320);
  EXPECT_TRUE(child<QRadioButton>(*d, "1004")->isChecked());
  EXPECT_FALSE(child<QCheckBox>(*d, "1249")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(*d, "1250")->isChecked());
  EXPECT_FALSE(child<QCheckBox>(*d, "1251")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(*d, "1252")->isChecked());

  child<QRadioButton>(*d, "1076")->setChecked(true);
  // QSpinBox limits the value to its maximum, so height reads back as 3000.
  child<QSpinBox>(*d, "1246")->setValue(5000);  // the field takes 0 to 3000
  child<QRadioButton>(*d, "1003")->setChecked(true);
  child<QCheckBox>(*d, "1249")->setChecked(true);
  child<QCheckBox>(*d, "1251")->setChecked(true);
  ExportOptions out = d->options();
  EXPECT_EQ(out.imageSize, 1);
  EXPECT_EQ(out.width, 320);
  EXPECT_EQ(out.height, 3000);
  EXPECT_FALSE(out.original);
  EXPECT_TRUE(out.enlarge && out.sound && out.photoInfo && out.xml);
  EXPECT_EQ(out.outputDir, options.outputDir);
  // accept checks the output folder first; this folder is neither the root nor home, so no
  // question is asked.
  d->accept();
  EXPECT_TRUE(questions.empty());  // an ordinary folder asks nothing
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(ExportDialogTest, RootAndHomeFoldersAskFirst) {
  for (const QString& folder : {QString("/"), QDir::homePath()}) {
    ExportOptions options;
    options.outputDir = QFile::encodeName(folder).toStdString();
    auto d = dialog(options);
    questions.clear();
    answer = false;
    // The answer is No, so accept leaves the dialog not accepted; the second accept, answered Yes,
    // closes it.
    d->accept();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Are you sure that you want to export to " + folder);
    EXPECT_NE(d->result(), QDialog::Accepted);  // No keeps the window open
    answer = true;
    d->accept();
    EXPECT_EQ(d->result(), QDialog::Accepted);
  }
}

TEST_F(ExportDialogTest, AFolderNameOutsideLatin1SurvivesTheRoundTrip) {
  std::string folder = dir.path + "/\xE2\x82\xAC-\xC3\xA9";  // UTF-8 bytes on disk
  // decodeName turns the folder's bytes into a QString for mkpath; options() must encode it back
  // to the same bytes.
  ASSERT_TRUE(QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(folder))));
  ExportOptions options;
  options.outputDir = folder;
  auto d = dialog(options);
  EXPECT_EQ(d->options().outputDir, folder);
}

TEST(DuplicateWindow, EachButtonGivesItsChoiceAndEscapeCancels) {
  for (int code = 1; code <= 7; ++code) {
    DuplicateFileDialog dialog("/out/photo");
    // A zero-delay timer runs once exec's event loop starts and clicks the button named choiceN;
    // exec must return N.
    QTimer::singleShot(0, &dialog, [&dialog, code] {
      dialog.findChild<QPushButton*>(QString("choice%1").arg(code))->click();
    });
    EXPECT_EQ(dialog.exec(), code);
  }
  DuplicateFileDialog dialog("/out/photo");
  EXPECT_EQ(dialog.windowTitle(), "Copy between libraries");
  // Escape rejects the dialog, which gives the Cancel choice.
  QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(dialog.exec(), static_cast<int>(DuplicateChoice::Cancel));
}

}  // namespace

namespace {

// Just enough of the main window for one command: its handler, the library, the status line.
class OneCommandHost final : public CommandHost {
 public:
  // Handlers are keyed by command id. runCommand uses at(), so running an id with no handler
  // throws std::out_of_range.
  std::map<int, std::function<void()>> handlers;
  LibraryStore library;
  MemorySettingsStore userSettings;
  std::vector<QString> statuses, reports;

  void setHandler(int id, std::function<void()> handler) override { handlers[id] = std::move(handler); }
  QAction* action(int) const override { return nullptr; }
  // A command counts as enabled only once a handler has been set for it.
  bool commandEnabled(int id) const override { return handlers.count(id) != 0; }
  void runCommand(int id) override { handlers.at(id)(); }
  WindowState state() const override { return {}; }
  void updateCommands() override {}
  LibraryStore& store() override { return library; }
  SettingsStore& settings() override { return userSettings; }
  DirectoryInfo* currentPhoto() const override { return nullptr; }
  void setCurrentPhoto(DirectoryInfo*) override {}
  void setStatusMessage(const QString& text) override { statuses.push_back(text); }
  void refreshImageCount() override {}
  void report(const QString& text) override { reports.push_back(text); }
  QWidget* dialogParent() override { return nullptr; }
  void watchLibrary(QObject*, std::function<void()>, std::function<void()>) override {}
  void watchOptions(QObject*, std::function<void(const OptionsChange&)>) override {}
  void announceOptions(const OptionsChange&) override {}
};

// A 4-byte length written by writeU32, followed by the bytes themselves: 5 bytes of content give a
// 9-byte vector.
std::vector<std::uint8_t> storedContent(const std::string& bytes) {
  std::vector<std::uint8_t> content(4 + bytes.size());
  writeU32(content.data(), static_cast<std::uint32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), content.begin() + 4);
  return content;
}

// Answers the next modal window of type T once it is up.
template <typename T>
void whenShown(std::function<void(T&)> answer) {
  // Every 50 ms, checks whether the active modal window is a T. If it is, it answers once; if not,
  // it schedules another check.
  QTimer::singleShot(50, [answer] {
    if (auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      if (auto* typed = dynamic_cast<T*>(window)) return answer(*typed);
    whenShown<T>(answer);
  });
}

TEST(ExportCommandTest, OkWritesTheOptionsAndExportsTheSelectionInTheProgressWindow) {
  TempDir dir, out;
  OneCommandHost host;
  ASSERT_TRUE(host.library.VLM_OpenLibrary(dir.file("Lib.vlm"), true));
  makeJpeg(dir.file("p.jpg"), 900, 600);
  for (const char* name : {"one", "two", "three"}) {
    DirectoryInfo* entry = host.library.VLM_CreateEntry(name, false);
    ASSERT_TRUE(host.library.VLM_PutFile(1, storedContent(readFile(dir.file("p.jpg"))), *entry, 0));
  }
  ASSERT_TRUE(host.library.VLM_SetStringOption(kExportOutputDir, out.path, true));
  // A file already named three.jpg makes the export ask the duplicate window for the third photo.
  writeFile(out.file("three.jpg"), "already here");
  // Only the third and first photos are selected, in that order; "two" is never exported.
  attachExport(host, [&host] {
    return std::vector<DirectoryInfo*>{host.library.photos()[2].get(), host.library.photos()[0].get()};
  });

  whenShown<ExportFilesDialog>([](ExportFilesDialog& d) {
    // Checks the box that showed options.xml in the first test, so the export writes XML info and
    // saves that option.
    d.findChild<QCheckBox*>("1252")->setChecked(true);
    d.accept();
  });
  // The first choice keeps the existing file and writes the photo as three(1).jpg.
  whenShown<DuplicateFileDialog>([](DuplicateFileDialog& d) { d.findChild<QPushButton*>("choice1")->click(); });
  // runCommand runs the handler directly. Both dialogs are answered by the timers set above while
  // their own exec loops run.
  host.runCommand(cmd::ExportSelected);

  EXPECT_EQ(host.library.VLM_GetIntegerOption(kExportXmlInfo, 0), 1);
  EXPECT_EQ(host.library.VLM_GetStringOption(kExportFileDirectory, ""), out.path);
  EXPECT_EQ(readFile(out.file("three.jpg")), "already here");
  // With the other export options left untouched, the 900x600 source is written as 600x400.
  EXPECT_EQ(runCommand({"identify", "-format", "%w %h", out.file("three(1).jpg")}).out, "600 400");
  EXPECT_EQ(runCommand({"identify", "-format", "%w %h", out.file("one.jpg")}).out, "600 400");
  EXPECT_FALSE(std::filesystem::exists(out.file("two.jpg")));
  // The XML file holds one Image element for each of the two exported photos.
  EXPECT_EQ(runCommand({"xmllint", "--xpath", "count(//Image)", out.file("Lib.xml")}).out, "2\n");
  ASSERT_FALSE(host.statuses.empty());
  // The status line is cleared at the end, and nothing was reported.
  EXPECT_EQ(host.statuses.back(), "");
  EXPECT_TRUE(host.reports.empty());
}

}  // namespace
