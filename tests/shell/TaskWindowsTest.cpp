// The progress window's steps and cancel, and the folder picker's "New Folder" checks.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/FolderPicker.h"
#include "shell/TaskProgressWindow.h"

using namespace vlm;

// The Verify operation records what each progressStep returns and the message shown after it, then
// returns 7 only if the second step reported the cancel, so run's result proves it.
TEST(TaskProgressWindow, CancelIsSeenAtTheNextStepAndEmptyTextKeepsTheLine) {
  std::vector<bool> seen;
  std::vector<QString> lines;
  // run looks the operation up by the window's task id and returns that operation's result.
  std::map<int, TaskProgressWindow::Task> operations = {
      {TaskProgressWindow::Verify, [&](TaskProgressWindow& w) {
         seen.push_back(w.progressStep("first"));
         lines.push_back(w.message());
         // The button named "2" sets the cancel flag at once, as cancelRequested shows, but the
         // operation only learns of it when it next calls progressStep.
         w.findChild<QPushButton*>("2")->click();  // pressed between two steps
         seen.push_back(w.cancelRequested());      // flag set, but the operation has not asked yet
         // progressStep returns true once a cancel is pending, and its empty text leaves the
         // previous message in place.
         seen.push_back(w.progressStep(""));
         lines.push_back(w.message());
         return seen.back() ? 7 : 1;
       }}};
  TaskProgressWindow window(TaskProgressWindow::Verify, "Verify", operations);
  // The title is a fixed program name followed by the caption passed to the constructor.
  EXPECT_EQ(window.windowTitle(), "Vellumine Verify");
  EXPECT_EQ(window.run(), 7);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(lines, (std::vector<QString>{"first", "first"}));
}

TEST(TaskProgressWindow, UnknownOperationEndsWithZero) {
  bool ran = false;
  // Window id 2 has no entry in the map, so run returns 0 and never calls the one operation given,
  // which is keyed 1.
  TaskProgressWindow window(2, "Other", {{1, [&](TaskProgressWindow&) { ran = true; return 1; }}});
  EXPECT_EQ(window.run(), 0);
  EXPECT_FALSE(ran);
}

// Each test gets a fresh empty folder under /tmp, removed with all its contents afterwards.
struct FolderFixture : ::testing::Test {
  std::string dir;
  std::vector<QString> messages;
  void SetUp() override {
    char pattern[] = "/tmp/vlm-folder-XXXXXX";
    // mkdtemp fills in the X's in place, and the name is copied into dir before the local pattern
    // buffer goes away.
    dir = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(FolderFixture, MissingInitialFolderIsReportedOnceAndThePathFieldKeepsIt) {
  FolderPicker picker;
  // Messages are recorded as caption:text instead of being shown, so both parts can be checked.
  picker.showMessage = [&](const QString& text, const QString& caption) { messages.push_back(caption + ":" + text); };
  // A missing folder makes start return false after exactly one error message, yet the path field
  // still holds what was asked for.
  EXPECT_FALSE(picker.start(QString::fromStdString(dir + "/gone")));
  EXPECT_EQ(messages, std::vector<QString>{"Error:The specified path does not exist"});
  EXPECT_EQ(picker.chosenPath(), QString::fromStdString(dir + "/gone"));
  // "My Computer" selected: New Folder asks for a parent first.
  picker.newFolder();
  EXPECT_EQ(messages.back(), "Vellumine:Path to parent directory must be selected before creating new directory");
  // An existing folder makes start succeed and select that folder.
  EXPECT_TRUE(picker.start(QString::fromStdString(dir)));
  EXPECT_EQ(picker.selectedFolder(), QString::fromStdString(dir));
}

// confirm takes the whole path-field text and returns the dialog result, or -1 when a message was
// shown and the dialog stays open.
TEST_F(FolderFixture, NewFolderNamesAreCheckedBeforeTheFolderIsMade) {
  QString parent = QString::fromStdString(dir);
  CreateFolderDialog dialog(parent);
  dialog.showMessage = [&](const QString& text, const QString&) { messages.push_back(text); };
  // The field starts as the parent plus "/", ready for the new name to be typed.
  EXPECT_EQ(dialog.findChild<QLineEdit*>("1245")->text(), parent + "/");
  EXPECT_EQ(dialog.confirm(parent + "/"), QDialog::Rejected);  // nothing typed: as Cancel
  EXPECT_EQ(dialog.confirm(parent + "/what?"), -1);              // stays open
  EXPECT_EQ(messages, std::vector<QString>{"what? cannot contain any of the following characters: \\/:<>*?|"});
  EXPECT_FALSE(std::filesystem::exists(dir + "/what?"));
  EXPECT_EQ(dialog.confirm(parent + "/albums/"), QDialog::Accepted);  // checked without its last "/"
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/albums"));
  EXPECT_EQ(dialog.createdPath(), parent + "/albums");
  EXPECT_EQ(dialog.confirm(parent + "/albums"), QDialog::Rejected);  // exists already: no message
  // Over all four confirms, only the invalid-character message was shown.
  EXPECT_EQ(messages.size(), 1u);
}
