/*
 * Drives the installer's progress and directory dialogs, finding child widgets by their numeric
 * object names. optionsIn stages a real install inside one temporary tree, with the desktop data
 * folders pointed into the same tree. processUntil then pumps the Qt event loop so that the
 * dialog's timer moves the InstallRun forward. The progress tests check the finished state after a
 * normal run and after a cancel pressed once the program binary exists.
 */
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

#include "SetupTestSupport.h"
#include "setup/FileMapping.h"
#include "setup/InstallRun.h"
#include "setup/ui/DirectoryDialog.h"
#include "setup/ui/ProgressDialog.h"

namespace vlm::setup {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

InstallOptions optionsIn(const TempDir& dir) {
  // Each required deliverable is written with its own relative path as content, so every
  // non-optional item has a real source file to copy; optional items are not staged.
  for (const Deliverable& item : deliverables())
    if (!item.optional) test::writeText(dir / (std::string("dist/") + item.path), item.path);
  DesktopEnvironment env;
  env.dataHome = dir / "home/.local/share";
  env.dataDirs = {dir / "prefix/share"};
  // Entry placement is computed for the prefix with this environment, and the final lambda returns
  // true for any argument list.
  return {dir / "dist", dir / "prefix", placeEntries(dir / "prefix", env),
          [](const std::vector<std::string>&, std::string&) { return true; }};
}

// Lets the dialog's timer drive the run until the condition holds (bounded in events, not time).
template <typename Condition>
bool processUntil(Condition condition) {
  // The final value of the condition is returned, so a caller's ASSERT fails instead of hanging
  // when the event bound runs out.
  for (int i = 0; i < 100000 && !condition(); ++i) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return condition();
}

TEST(ProgressDialog, RunsEveryStepAndEndsWithTheOutcomeAndOk) {
  TempDir dir;
  InstallRun run(optionsIn(dir));
  ProgressDialog dialog(run);
  dialog.show();
  auto* ok = dialog.findChild<QPushButton*>("1");
  auto* cancel = dialog.findChild<QPushButton*>("2");
  auto* status = dialog.findChild<QLabel*>("1004");
  ASSERT_TRUE(ok && cancel && status);
  // The OK button is hidden before any event runs, and its appearance is what marks the end of the
  // run.
  EXPECT_FALSE(ok->isVisible());
  ASSERT_TRUE(processUntil([&] { return ok->isVisible(); }));
  EXPECT_TRUE(run.succeeded());
  EXPECT_EQ(status->text().toStdString(), kInstalledText);
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_TRUE(fs::exists(dir / "prefix/bin/vellumine"));
  ok->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ProgressDialog, CancelStopsBeforeTheNextStepAndSaysSo) {
  TempDir dir;
  InstallRun run(optionsIn(dir));
  ProgressDialog dialog(run);
  dialog.show();
  auto* status = dialog.findChild<QLabel*>("1004");
  // Once the binary exists at least one copy step has run, so the cancel lands mid-run. The
  // desktop entry must then be absent while the manifest already exists.
  ASSERT_TRUE(processUntil([&] { return fs::exists(dir / "prefix/bin/vellumine"); }));
  dialog.findChild<QPushButton*>("2")->click();
  EXPECT_TRUE(run.cancelled());
  EXPECT_EQ(status->text().toStdString(), kAbortedText);
  EXPECT_FALSE(fs::exists(dir / "prefix/share/applications/vellumine.desktop"));
  EXPECT_TRUE(fs::exists(manifestPath(dir / "prefix")));
}

TEST(DirectoryDialog, EditAndBrowseButtonCarryTheirIds) {
  DirectoryDialog dialog("/opt/vellumine");
  auto* edit = dialog.findChild<QLineEdit*>("1004");
  ASSERT_TRUE(edit);
  ASSERT_TRUE(dialog.findChild<QPushButton*>("1005"));
  // folder() trims the spaces around the text and keeps the inner ones, as the edited value shows.
  EXPECT_EQ(dialog.folder(), "/opt/vellumine");
  edit->setText("  /home/u/Photo Tools  ");
  EXPECT_EQ(dialog.folder(), "/home/u/Photo Tools");
}

}  // namespace
}  // namespace vlm::setup
