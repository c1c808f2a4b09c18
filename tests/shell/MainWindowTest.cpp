// The main window over real libraries made by the engine: titles, fall-back on failed opens,
// recent files, and enabling through the command table.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/LibraryStore.h"
#include "platform/SettingsStore.h"
#include "shell/CommandIds.h"
#include "shell/CopyToClipboardDialog.h"
#include "shell/DatabasePropertiesDialog.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "shell/TaskProgressWindow.h"
#include "shell/ToolbarIcons.h"

using namespace vlm;

namespace {

// Gives each test a fresh temporary folder, in-memory settings and main window. Both message hooks
// feed one list, and warnings get a "warning: " prefix so tests can tell the two kinds apart.
struct WindowFixture : ::testing::Test {
  std::string dir;
  MemorySettingsStore settings;
  std::unique_ptr<MainWindow> window;
  std::vector<QString> messages;

  void SetUp() override {
    char pattern[] = "/tmp/vlm-shell-XXXXXX";
    dir = mkdtemp(pattern);
    window = std::make_unique<MainWindow>(settings);
    window->showMessage = [this](const QString& text) { messages.push_back(text); };
    window->showWarning = [this](const QString& text) { messages.push_back("warning: " + text); };
  }
  void TearDown() override {
    // The window is destroyed before its library's folder is removed.
    window.reset();
    std::filesystem::remove_all(dir);
  }
  // Creates the library with photos named photo0, photo1 and so on. Only photo0 gets a file of
  // kind 5, which is why Play is enabled for it and not for photo1 in the opening test.
  std::string makeLibrary(const std::string& name, int photos) {
    std::string path = dir + "/" + name;
    LibraryStore store;
    EXPECT_TRUE(store.VLM_OpenLibrary(path, true));
    for (int i = 0; i < photos; ++i) {
      DirectoryInfo* entry = store.VLM_CreateEntry("photo" + std::to_string(i), false);
      if (i == 0) store.VLM_PutFile(5, {2, 0, 0, 0, 'h', 'i'}, *entry, 0);
    }
    return path;
  }
  // Reads the count pane "129", whose text has the form " 3 of 3 ".
  QString count() const { return window->findChild<QLabel*>("129")->text(); }
};

TEST_F(WindowFixture, StartsWithNoLibraryAndOnlyTheAlwaysCommands) {
  EXPECT_EQ(window->windowTitle(), "Vellumine");
  EXPECT_TRUE(window->commandEnabled(cmd::Open));
  EXPECT_TRUE(window->commandEnabled(cmd::About));
  EXPECT_FALSE(window->commandEnabled(cmd::New));
  EXPECT_FALSE(window->commandEnabled(cmd::Copy));
  // Found by the same ids the command table uses.
  EXPECT_TRUE(window->findChild<QAction*>("57601")->isEnabled());
  EXPECT_FALSE(window->findChild<QAction*>("57600")->isEnabled());
  auto* combo = window->findChild<QComboBox*>("161");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->width(), 130);
  EXPECT_EQ(count(), " 0 of 0 ");
}

// Play has a handler but stays disabled until there is a current photo, and it follows that photo.
// It is enabled for photo0 and disabled for photo1, and action 32822 follows the same rule.
TEST_F(WindowFixture, OpeningSetsTitleCountRecentFilesAndEnabling) {
  std::string path = makeLibrary("first.vlm", 3);
  ASSERT_TRUE(window->openLibraryByPath(QString::fromStdString(path)));
  EXPECT_EQ(window->windowTitle(), QString::fromStdString("Vellumine - " + path + " (Read Only)"));
  EXPECT_EQ(count(), " 3 of 3 ");
  EXPECT_EQ(window->recentFiles(), QStringList{QString::fromStdString(path)});
  EXPECT_EQ(settings.readString(kRecentFileSection, "File1", ""), path);
  window->setHandler(cmd::Play, [] {});
  EXPECT_FALSE(window->commandEnabled(cmd::Play));
  window->setCurrentPhoto(window->store().photos()[0].get());
  EXPECT_TRUE(window->commandEnabled(cmd::Play));
  EXPECT_TRUE(window->findChild<QAction*>("32822")->isEnabled());
  window->setCurrentPhoto(window->store().photos()[1].get());
  EXPECT_FALSE(window->findChild<QAction*>("32822")->isEnabled());
}

TEST_F(WindowFixture, FailedOpenShowsTheEngineTextAndKeepsThePreviousLibrary) {
  std::string good = makeLibrary("good.vlm", 2);
  // The file exists but holds plain text, so the engine rejects it with its own reason. A missing
  // path gets "Library not found" instead.
  std::string bad = dir + "/bad.vlm";
  FILE* f = fopen(bad.c_str(), "w");
  fputs("not a library", f);
  fclose(f);
  // From File > Open with no library open: the reason is shown and the window stays empty.
  window->libraryFileChooser = [&](const QString&) { return QString::fromStdString(bad); };
  window->runCommand(cmd::Open);
  EXPECT_EQ(messages, std::vector<QString>{"File is not a valid Vellumine Library"});
  EXPECT_FALSE(window->state().libraryOpen);
  messages.clear();

  ASSERT_TRUE(window->openLibraryByPath(QString::fromStdString(good)));
  QString title = window->windowTitle();
  // A failed open leaves the title, path and count of the library that was already open, and
  // openFailure keeps the engine's text.
  EXPECT_FALSE(window->openLibraryByPath(QString::fromStdString(bad)));
  EXPECT_EQ(messages, std::vector<QString>{"File is not a valid Vellumine Library"});
  messages.clear();
  EXPECT_EQ(window->openFailure(), "File is not a valid Vellumine Library");
  EXPECT_EQ(window->windowTitle(), title);
  EXPECT_TRUE(window->state().libraryOpen);
  EXPECT_EQ(window->store().path(), good);
  EXPECT_EQ(count(), " 2 of 2 ");

  EXPECT_FALSE(window->openLibraryByPath(QString::fromStdString(dir + "/missing.vlm")));
  EXPECT_EQ(messages, std::vector<QString>{"Library not found"});
  EXPECT_EQ(window->store().path(), good);
}

// Five quoted paths are opened in order. The list keeps four, newest first: lib4 down to lib1,
// with lib0 dropped.
TEST_F(WindowFixture, QuotedPathsOpenAndRecentFilesKeepFourNewestFirst) {
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) paths.push_back(makeLibrary("lib" + std::to_string(i) + ".vlm", 1));
  for (const std::string& path : paths) ASSERT_TRUE(window->openLibraryByPath(QString::fromStdString('"' + path + '"')));
  QStringList expected;
  for (int i = 4; i >= 1; --i) expected << QString::fromStdString(paths[i]);
  EXPECT_EQ(window->recentFiles(), expected);
}

TEST_F(WindowFixture, PanesSitInTheirSplitters) {
  EXPECT_EQ(window->outerSplitter()->widget(0)->objectName(), "PictureView");
  EXPECT_EQ(window->innerSplitter()->widget(0)->objectName(), "PhotoList");
  EXPECT_EQ(window->innerSplitter()->widget(1)->objectName(), "ThumbnailViewer");
  window->close();
  // Closing the window writes this key, and the default 0 makes a missing write fail.
  EXPECT_EQ(settings.readInt(kSettingsSection, "VellumineStartupLastUsedWindowMaxNormal", 0), 1);
}

// The first copy finds a stored 0 for the shutdown mark and a startup library. It shows the
// message with the path, opens nothing, and leaves the mark at 0 while it runs. Only its finish
// writes 1.
TEST(StartupMark, UncleanExitWithStartupLibraryShowsTheMessageAndOpensNothing) {
  char pattern[] = "/tmp/vlm-start-XXXXXX";
  std::string dir = mkdtemp(pattern);
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  std::string path = dir + "/last.vlm";
  {
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibrary(path, true));
  }
  MemorySettingsStore settings;
  settings.writeInt(kSettingsSection, "VellumineShutdownOK", 0);
  settings.writeInt(kSettingsSection, "VellumineStartupFileName", 1);
  settings.writeString(kRecentFileSection, "File1", path);
  Startup first(settings, {"vellumine"});
  std::vector<QString> shown;
  first.showMessage = [&](const QString& text) { shown.push_back(text); };
  ASSERT_TRUE(first.run());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith("Vellumine did not shutdown properly\n\n" + QString::fromStdString(path)));
  EXPECT_FALSE(first.previousRunEndedCleanly());
  EXPECT_FALSE(first.mainWindow()->state().libraryOpen);
  EXPECT_EQ(settings.readInt(kSettingsSection, "VellumineShutdownOK", 1), 0);

  // A second copy neither reads nor changes the mark.
  Startup second(settings, {"vellumine"});
  second.showMessage = [&](const QString& text) { shown.push_back(text); };
  // The 7 set here is what the second copy would see on a read. Its finish leaves 7, and the
  // library still opens, so it neither acts on the mark nor writes it.
  settings.writeInt(kSettingsSection, "VellumineShutdownOK", 7);
  ASSERT_TRUE(second.run());
  EXPECT_TRUE(second.anotherCopyRunning());
  EXPECT_TRUE(second.mainWindow()->state().libraryOpen);  // clean as far as it knows: the recent library opens
  second.finish();
  EXPECT_EQ(settings.readInt(kSettingsSection, "VellumineShutdownOK", 0), 7);
  first.finish();
  EXPECT_EQ(settings.readInt(kSettingsSection, "VellumineShutdownOK", 0), 1);
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A healthy library gives an information message. After block 3 is zeroed, the same command gives
// a warning naming the mismatch for block 3.
TEST_F(WindowFixture, VerifyDatabaseReportsSuccessOrTheFailureBox) {
  std::string path = makeLibrary("verify.vlm", 3);
  ASSERT_TRUE(window->openLibraryByPath(QString::fromStdString(path)));
  window->runCommand(cmd::VerifyDatabase);
  EXPECT_EQ(messages, std::vector<QString>{"Database Verification successful"});
  messages.clear();
  window->close();
  // A zero-filled block whose allocation bit is set fails the pass.
  {
    FILE* f = fopen(path.c_str(), "r+b");
    std::vector<char> zero(4096, 0);
    // 4096 * 3 = 12288 is where block 3 starts with 4096-byte blocks, matching "block 3" in the
    // expected text.
    fseek(f, 4096L * 3, SEEK_SET);
    fwrite(zero.data(), 1, zero.size(), f);
    fclose(f);
  }
  ASSERT_TRUE(window->openLibraryByPath(QString::fromStdString(path)));
  window->runCommand(cmd::VerifyDatabase);
  ASSERT_EQ(messages.size(), 1u);
  // A failure is a warning, not an information box.
  EXPECT_TRUE(messages[0].startsWith("warning: Database verification failed.\n")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("Error Message = Mismatch between actual(0) and allocated array(1) for block 3"))
      << messages[0].toStdString();
}

// Kinds 0 to 3 get their names, 7 also reads as Selection, and 9 gives the bare column name.
TEST(DatabaseProperties, ColumnsAreListedWithTheirKind) {
  EXPECT_EQ(columnListText("Notes", 0), "Notes (Single Line Text)");
  EXPECT_EQ(columnListText("Story", 1), "Story (Multi Line Text)");
  EXPECT_EQ(columnListText("Taken", 2), "Taken (Date/Time)");
  EXPECT_EQ(columnListText("People", 3), "People (Selection)");
  EXPECT_EQ(columnListText("Places", 7), "Places (Selection)");
  EXPECT_EQ(columnListText("Odd", 9), "Odd");
}

}  // namespace

namespace {

TEST_F(WindowFixture, LibraryOptionsAreMirroredIntoTheSettingsAtOpen) {
  std::string path = dir + "/options.vlm";
  {
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibrary(path, true));
    ASSERT_TRUE(store.VLM_SetIntegerOption("PhotoListView", 1, true));
    ASSERT_TRUE(store.VLM_SetStringOption("JPEG_ThumbnailQuality", "80", true));
  }
  // Options stored in the library are copied to the settings keys with the same names when it
  // opens.
  ASSERT_TRUE(window->openLibraryByPath(QString::fromStdString(path)));
  EXPECT_EQ(settings.readInt(kSettingsSection, "PhotoListView", 0), 1);
  EXPECT_EQ(settings.readString(kSettingsSection, "JPEG_ThumbnailQuality", ""), "80");
}

}  // namespace

namespace {

TEST_F(WindowFixture, CopyPutsTheFittedDisplayPictureOnTheClipboardInBothForms) {
  std::string path = makeLibrary("copy.vlm", 1);
  {
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path));
    QImage picture(1600, 1200, QImage::Format_RGB888);
    picture.fill(QColor(10, 200, 30));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPG", 90));
    // The content is 4 bytes written by writeU32 with the JPEG's size, followed by the JPEG bytes.
    std::vector<std::uint8_t> content(4 + jpeg.size());
    writeU32(content.data(), static_cast<std::uint32_t>(jpeg.size()));
    std::copy(jpeg.begin(), jpeg.end(), content.begin() + 4);
    ASSERT_TRUE(store.VLM_PutFile(3, content, *store.photos()[0], 0));
  }
  ASSERT_TRUE(window->openLibraryByPath(QString::fromStdString(path)));
  window->runCommand(cmd::Copy);  // no current photo: the command is not even enabled
  EXPECT_TRUE(messages.empty());
  window->setCurrentPhoto(window->store().photos()[0].get());
  // The chooser sees 150x100 preselected, picks entry 4 and returns true to go ahead.
  window->copySizeChooser = [](CopyToClipboardDialog& dialog) {
    EXPECT_EQ(dialog.chosenSize(), QSize(150, 100));  // preselected
    dialog.choose(4);
    return true;
  };
  window->runCommand(cmd::Copy);
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  QImage image = qvariant_cast<QImage>(copied->imageData());
  // The 1600x1200 picture comes back as 800x600, keeping 4:3.
  EXPECT_EQ(image.size(), QSize(800, 600));
  QByteArray bmp = copied->data("image/bmp");
  // A BMP begins with 14 bytes of file header and 40 of info header, so more than 54 bytes means
  // pixel data follows.
  ASSERT_GT(bmp.size(), 54);
  EXPECT_EQ(bmp.left(2), "BM");
  QImage fromBmp = QImage::fromData(bmp, "BMP");
  EXPECT_EQ(fromBmp.size(), QSize(800, 600));
  // The centre is compared with the fill's green of 200 within 8, leaving room for JPEG loss.
  EXPECT_NEAR(QColor(fromBmp.pixel(400, 300)).green(), 200, 8);
}

}  // namespace

namespace {

// File names are bytes (UTF-8 here): a name with a Latin-1 letter and one outside Latin-1 open from
// the Open dialog, the recent-file list and the command line, and keep their bytes in the settings.
TEST_F(WindowFixture, NonAsciiLibraryPathsOpenFromEveryEntry) {
  for (const char* name : {"caf\xc3\xa9.vlm", "\xe5\x86\x99\xe7\x9c\x9f \xd1\x84\xd0\xbe\xd1\x82\xd0\xbe.vlm"}) {
    SCOPED_TRACE(name);
    std::string path = makeLibrary(name, 2);
    // The name counts the recent files so far: "other-0.vlm" on the first pass, "other-2.vlm" on
    // the second. Each pass therefore creates a new library.
    std::string other = makeLibrary("other-" + std::to_string(window->recentFiles().size()) + ".vlm", 1);
    // The UTF-8 decoding of the path bytes is what the file dialog hands back and what the recent
    // list must show.
    QString shown = QString::fromUtf8(path.c_str());

    window->libraryFileChooser = [&](const QString&) { return shown; };
    window->runCommand(cmd::Open);
    ASSERT_TRUE(window->state().libraryOpen) << (messages.empty() ? "" : messages.back().toStdString());
    EXPECT_EQ(window->store().path(), path);
    EXPECT_TRUE(window->windowTitle().endsWith(QString::fromUtf8(name) + " (Read Only)")) << window->windowTitle().toStdString();
    EXPECT_EQ(settings.readString(kRecentFileSection, "File1", ""), path);

    // Opening another library pushes the non-ASCII one to second place in the recent list.
    ASSERT_TRUE(window->openLibraryByPath(QString::fromStdString(other)));
    EXPECT_EQ(window->recentFiles().value(1), shown);
    // cmd::RecentFile + 1 is the second recent entry, hence the "&2 " text.
    QAction* recent = window->findChild<QAction*>(QString::number(cmd::RecentFile + 1));
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text(), "&2 " + shown);
    recent->trigger();
    EXPECT_EQ(window->store().path(), path);
    EXPECT_EQ(count(), " 2 of 2 ");
  }
  EXPECT_TRUE(messages.empty());
}

TEST(StartupCommandLine, NonAsciiLibraryPathOpens) {
  char pattern[] = "/tmp/vlm-start-XXXXXX";
  std::string dir = mkdtemp(pattern);
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  std::string path = dir + "/\xd0\xb0\xd0\xbb\xd1\x8c\xd0\xb1\xd0\xbe\xd0\xbc \xc3\xa9t\xc3\xa9.vlm";
  {
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibrary(path, true));
  }
  MemorySettingsStore settings;
  Startup startup(settings, {"vellumine", QString::fromUtf8(path.c_str())});
  std::vector<QString> shown;
  startup.showMessage = [&](const QString& text) { shown.push_back(text); };
  ASSERT_TRUE(startup.run());
  // The streamed message is evaluated only when the expectation fails, that is when shown is not
  // empty, so front() has an element.
  EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
  EXPECT_TRUE(startup.mainWindow()->state().libraryOpen);
  EXPECT_EQ(startup.mainWindow()->store().path(), path);
  startup.finish();
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Cancel during the pass is never reported as a success: a plain "canceled" note, or the fault the
// pass had already found.
TEST_F(WindowFixture, CanceledVerificationIsNotASuccess) {
  // Forty photos give the pass more work than the libraries of the other tests.
  std::string path = makeLibrary("cancel.vlm", 40);
  ASSERT_TRUE(window->openLibraryByPath(QString::fromStdString(path)));
  // Cancel as soon as the progress window is up, as a user pressing its button would.
  QTimer poll;
  int cancels = 0;
  // Every 5 ms the poll looks for a TaskProgressWindow among the top-level widgets, asks it to
  // cancel, and stops, so exactly one cancel is sent.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<TaskProgressWindow*>(top)) {
        progress->requestCancel();
        ++cancels;
        poll.stop();
      }
  });
  poll.start(5);
  window->runCommand(cmd::VerifyDatabase);
  EXPECT_EQ(cancels, 1);
  // Only the canceled note appears, with no success message beside it.
  EXPECT_EQ(messages, std::vector<QString>{kVerificationCanceled});
}

}  // namespace

namespace {

TEST_F(WindowFixture, HelpSaysWhenTheManualCannotBeShown) {
  std::vector<QUrl> asked;
  // A refusing opener yields a warning that names the manual file.
  window->urlOpener = [&](const QUrl& url) {
    asked.push_back(url);
    return false;
  };
  window->runCommand(cmd::HelpTopics);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith("warning: The manual could not be opened:\n")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains("vellumine-manual.html"));
  // Opened when a program takes it (the test binary's folder has no manual: only the message).
  messages.clear();
  window->urlOpener = [&](const QUrl&) { return true; };
  window->runCommand(cmd::HelpTopics);
  // With an accepting opener, a message still appears when no manual sits beside the binary, and
  // none appears when it is there.
  EXPECT_EQ(messages.size(), QFileInfo::exists(QApplication::applicationDirPath() + "/vellumine-manual.html") ? 0u : 1u);
}

}  // namespace

namespace {

// Every toolbar button has a drawing of its own at each size the toolbar uses, and no two look alike.
TEST(ToolbarIcons, EachCommandHasItsOwnDrawingAtEverySize) {
  // Each id must draw a square icon at 16, 24 and 48 with more than an eighth of its pixels
  // non-transparent. At 24 that means more than 72 of 576 pixels.
  const int ids[] = {cmd::New, cmd::Open, cmd::Copy, cmd::PrintLayout, cmd::AddFromFile, cmd::AddViaTwain,
                     cmd::EditCurrentPhoto, cmd::UndoFilters, cmd::EmailPhoto, cmd::SlideShow, cmd::Play,
                     cmd::HelpTopics};
  std::vector<QImage> seen;
  for (int id : ids) {
    for (int size : {16, 24, 48}) {
      QImage drawn = drawnToolbarIcon(id, size).toImage();
      ASSERT_EQ(drawn.size(), QSize(size, size)) << id;
      int painted = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) painted += qAlpha(drawn.pixel(x, y)) > 0;
      EXPECT_GT(painted, size * size / 8) << id << " at " << size;
    }
    QImage mine = drawnToolbarIcon(id, 24).toImage();
    // Each 24-pixel drawing is compared with every earlier one, so any two identical icons fail.
    for (const QImage& other : seen) EXPECT_NE(mine, other) << id;
    seen.push_back(mine);
    EXPECT_FALSE(toolbarIcon(id).isNull()) << id;
  }
  // Exit has no drawing of its own.
  EXPECT_TRUE(drawnToolbarIcon(cmd::Exit, 24).isNull());
}

TEST_F(WindowFixture, StatusBarHasTheLockKeyPanes) {
  for (const char* name : {"CAP", "NUM", "SCRL"}) {
    auto* pane = window->findChild<QLabel*>(name);
    ASSERT_NE(pane, nullptr) << name;
    // Offscreen the platform cannot tell: blank, never a wrong "on".
    EXPECT_TRUE(pane->text().isEmpty());
  }
}

}  // namespace

namespace {

TEST(FixedSizeDialogs, KeepTheirSizeAndOfferOnlyTheCloseButton) {
  CopyToClipboardDialog copy;
  copy.show();
  // Events are processed after show, before the size is read.
  QApplication::processEvents();
  EXPECT_EQ(copy.minimumSize(), copy.maximumSize());
  EXPECT_TRUE(copy.windowFlags() & Qt::CustomizeWindowHint);
  EXPECT_TRUE(copy.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(copy.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(copy.windowFlags() & Qt::WindowMinimizeButtonHint);
  // The whole title fits the width the dialog takes.
  EXPECT_GT(copy.width(), copy.fontMetrics().horizontalAdvance(copy.windowTitle()) + 100);
}

}  // namespace
