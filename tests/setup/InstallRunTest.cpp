/*
 * Checks that an InstallRun, stepped until finished(), copies a distribution folder into a prefix
 * and records what it made, and that an UninstallRun on the same prefix removes only what that
 * record lists. Each test builds a Fixture: a distribution with every required deliverable, an
 * empty prefix, a desktop environment under a temporary home, and a runner that records tool
 * command lines instead of running them. The install runs first because the uninstall reads the
 * record it wrote. Cases cover a round trip, cancelling, failed items, an uncreatable prefix,
 * reinstalling over an open file, and a missing or damaged record.
 */
#include <sys/stat.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "SetupTestSupport.h"
#include "setup/FileMapping.h"
#include "setup/InstallRun.h"
#include "setup/UninstallRun.h"

namespace vlm::setup {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A distribution folder holding every required deliverable (the editor pair left out).
void makeDistribution(const TempDir& dir) {
  // Each file holds "content of " and its own path, so a test can tell which source a copied file
  // came from; optional items are not written.
  for (const Deliverable& item : deliverables())
    if (!item.optional) test::writeText(dir / (std::string("dist/") + item.path), std::string("content of ") + item.path);
}

// Returns the sorted paths below root, relative to it, with a trailing slash on folders so that
// before-and-after lists compare folders too; an absent root gives an empty list.
std::vector<std::string> filesBelow(const std::string& root) {
  std::vector<std::string> names;
  if (!fs::exists(root)) return names;
  for (const auto& item : fs::recursive_directory_iterator(root))
    names.push_back(fs::relative(item.path(), root).string() + (item.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

struct Fixture {
  TempDir dir;
  // Each tool command line that the install or uninstall asked to run, in order.
  std::vector<std::vector<std::string>> toolRuns;
  DesktopEnvironment env;

  Fixture() {
    makeDistribution(dir);
    fs::create_directories(dir / "prefix");
    env.home = dir / "home";
    env.dataHome = dir / "home/.local/share";
    env.configHome = dir / "home/.config";
    // The prefix's share folder is among the data folders, so the install counts as system-wide,
    // which the round-trip test relies on for its two tool runs.
    env.dataDirs = {dir / "prefix/share"};
  }
  // Records the command line and reports success without running anything or writing the output
  // text.
  ProgramRunner runner() {
    return [this](const std::vector<std::string>& argv, std::string&) {
      toolRuns.push_back(argv);
      return true;
    };
  }
  InstallOptions options() {
    return {dir / "dist", dir / "prefix", placeEntries(dir / "prefix", env), runner()};
  }
};

// Calls step() until finished() and returns how many steps that took.
int runToEnd(InstallRun& run) {
  int steps = 0;
  while (!run.finished()) {
    run.step();
    ++steps;
  }
  return steps;
}

TEST(InstallRun, InstallsRecordsAndUninstallLeavesThePrefixAsItWas) {
  Fixture f;
  // A user's file and an obsolete template are placed before the snapshot: the first must survive
  // both runs, and the install removes the second.
  test::writeText(f.dir / "prefix/keep.txt", "the user's own file");
  test::writeText(f.dir / "prefix/share/vellumine/HTML Templates/Modern 4 Column.htm1", "obsolete");
  test::writeText(f.dir / "dist/share/vellumine/HTML Templates/Modern 4 Column.xml", "template");
  std::vector<std::string> before = filesBelow(f.dir / "prefix");

  InstallRun run(f.options());
  runToEnd(run);
  ASSERT_TRUE(run.succeeded()) << run.finalMessage();
  EXPECT_EQ(run.finalMessage(), kInstalledText);
  EXPECT_EQ(test::readText(f.dir / "prefix/bin/vlmtool"), "content of bin/vlmtool");
  struct stat info {};
  ASSERT_EQ(::stat((f.dir / "prefix/bin/vlmtool").c_str(), &info), 0);
  // vlmtool is installed as rwxr-xr-x (0755).
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_TRUE(fs::exists(f.dir / "prefix/share/applications/vellumine.desktop"));
  // No editor in the distribution: no editor entry pointing at nothing.
  EXPECT_FALSE(fs::exists(f.dir / "prefix/share/applications/vellumine-velledit.desktop"));
  EXPECT_FALSE(fs::exists(f.dir / "prefix/share/vellumine/HTML Templates/Modern 4 Column.htm1"));
  EXPECT_EQ(test::readText(f.dir / "prefix/share/vellumine/HTML Templates/Modern 4 Column.xml"), "template");
  ASSERT_EQ(f.toolRuns.size(), 2u);  // the system-wide place: no per-user default handler
  EXPECT_EQ(f.toolRuns[0][0], "update-mime-database");

  UninstallRun removal(f.dir / "prefix", f.env, f.runner());
  ASSERT_EQ(removal.state(), UninstallState::Ready);
  removal.run();
  EXPECT_TRUE(removal.failures().empty()) << removal.finalMessage();
  EXPECT_EQ(removal.finalMessage(), kRemovedText);
  std::vector<std::string> after = filesBelow(f.dir / "prefix");
  // The obsolete template the install removed is the one difference; folders that were there
  // before the install stay.
  std::erase(before, "share/vellumine/HTML Templates/Modern 4 Column.htm1");
  EXPECT_EQ(after, before);
  EXPECT_TRUE(fs::exists(f.dir / "prefix"));
}

// Four steps are enough for bin/vellumine to exist before cancel(). The run then counts as
// finished but not succeeded, and the record written so far lets the uninstall empty the prefix.
TEST(InstallRun, AnInstallCutShortIsStillRecorded) {
  Fixture f;
  InstallRun run(f.options());
  for (int i = 0; i < 4; ++i) run.step();
  run.cancel();
  ASSERT_TRUE(run.finished());
  EXPECT_FALSE(run.succeeded());
  EXPECT_EQ(run.finalMessage(), kAbortedText);
  ASSERT_TRUE(fs::exists(f.dir / "prefix/bin/vellumine"));

  UninstallRun removal(f.dir / "prefix", f.env, f.runner());
  ASSERT_EQ(removal.state(), UninstallState::Ready);
  removal.run();
  EXPECT_TRUE(removal.failures().empty()) << removal.finalMessage();
  EXPECT_EQ(filesBelow(f.dir / "prefix"), std::vector<std::string>{});
}

// One source file is removed and a folder sits where Samples.vlm must go. Both failures are named
// in the message, and the other items are still installed.
TEST(InstallRun, EveryFailedItemIsNamedAndTheRestIsInstalled) {
  Fixture f;
  fs::remove(f.dir / "dist/bin/vlmtool");
  // A folder where a file must go cannot be replaced by the file.
  fs::create_directories(f.dir / "prefix/share/vellumine/Samples.vlm/inside");
  InstallRun run(f.options());
  runToEnd(run);
  EXPECT_FALSE(run.succeeded());
  ASSERT_EQ(run.failures().size(), 2u) << run.finalMessage();
  EXPECT_NE(run.finalMessage().find("bin/vlmtool: No such file or directory"), std::string::npos);
  EXPECT_NE(run.finalMessage().find("share/vellumine/Samples.vlm: "), std::string::npos);
  EXPECT_TRUE(fs::exists(f.dir / "prefix/bin/vellumine-uninstall"));
  EXPECT_TRUE(fs::exists(f.dir / "prefix/share/applications/vellumine.desktop"));
}

// The prefix lies below a regular file, so it cannot be created. The message starts with
// kPathNotCreatedText (rfind at position 0), and no tool runs.
TEST(InstallRun, APrefixThatCannotBeCreatedEndsTheInstall) {
  Fixture f;
  test::writeText(f.dir / "a-file", "x");
  InstallOptions options = f.options();
  options.prefix = f.dir / "a-file/deeper";
  InstallRun run(options);
  runToEnd(run);
  EXPECT_TRUE(run.prefixFailed());
  EXPECT_EQ(run.finalMessage().rfind(kPathNotCreatedText, 0), 0u) << run.finalMessage();
  EXPECT_TRUE(f.toolRuns.empty());
}

// The stream opened before the second install still reads the first bytes, which holds only if the
// new file replaced the old one rather than being written into it.
TEST(InstallRun, AReinstallReplacesFilesWithoutWritingIntoTheOldOnes) {
  Fixture f;
  InstallRun first(f.options());
  runToEnd(first);
  // A running program holds its file open: it must keep reading the old bytes.
  std::ifstream running(f.dir / "prefix/bin/vellumine", std::ios::binary);
  ASSERT_TRUE(running);
  test::writeText(f.dir / "dist/bin/vellumine", "a newer program");
  InstallRun second(f.options());
  runToEnd(second);
  ASSERT_TRUE(second.succeeded()) << second.finalMessage();
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(running), {}), "content of bin/vellumine");
  EXPECT_EQ(test::readText(f.dir / "prefix/bin/vellumine"), "a newer program");
  // No temporary file is left beside it: the folder holds what the distribution's holds.
  EXPECT_EQ(filesBelow(f.dir / "prefix/bin"), filesBelow(f.dir / "dist/bin"));
}

// The prefix is three folders below one that exists, and the install makes all three.
TEST(InstallRun, ParentFoldersAreCreatedAndRecorded) {
  Fixture f;
  InstallOptions options = f.options();
  options.prefix = f.dir / "prefix/several/levels/deep";
  InstallRun run(options);
  runToEnd(run);
  ASSERT_TRUE(run.succeeded()) << run.finalMessage();
  UninstallRun removal(options.prefix, f.env, f.runner());
  removal.run();
  EXPECT_TRUE(removal.failures().empty()) << removal.finalMessage();
  // The prefix itself stays, even though the install made it.
  EXPECT_EQ(filesBelow(f.dir / "prefix/several"), (std::vector<std::string>{"levels/", "levels/deep/"}));
}

// A folder with no record is reported NotInstalled. run() removes nothing and never calls the
// runner, which counts its calls and would report success.
TEST(Uninstall, WithoutARecordNothingIsTouched) {
  TempDir dir;
  test::writeText(dir / "ReadMe.txt", "mine");
  test::writeText(dir / "Samples.vlm", "mine too");
  DesktopEnvironment env;
  env.configHome = dir / "config";
  int runs = 0;
  UninstallRun removal(dir.path(), env, [&](const std::vector<std::string>&, std::string&) { return ++runs > 0; });
  EXPECT_EQ(removal.state(), UninstallState::NotInstalled);
  removal.run();
  EXPECT_NE(removal.finalMessage().find("Nothing has been removed"), std::string::npos);
  EXPECT_EQ(filesBelow(dir.path()), (std::vector<std::string>{"ReadMe.txt", "Samples.vlm"}));
  EXPECT_EQ(runs, 0);
}

// bin/vlmtool is turned into a folder holding a user's file, so removing it as a file fails. One
// failure names the path, the record is kept, and the other files are still removed.
TEST(Uninstall, AnItemThatCannotBeRemovedIsNamedAndTheRecordKept) {
  Fixture f;
  InstallRun run(f.options());
  runToEnd(run);
  ASSERT_TRUE(run.succeeded()) << run.finalMessage();
  fs::remove(f.dir / "prefix/bin/vlmtool");
  test::writeText(f.dir / "prefix/bin/vlmtool/user-file", "x");
  UninstallRun removal(f.dir / "prefix", f.env, f.runner());
  removal.run();
  ASSERT_EQ(removal.failures().size(), 1u) << removal.finalMessage();
  EXPECT_NE(removal.failures()[0].find(f.dir / "prefix/bin/vlmtool: "), std::string::npos);
  EXPECT_TRUE(fs::exists(manifestPath(f.dir / "prefix")));
  EXPECT_FALSE(fs::exists(f.dir / "prefix/bin/vellumine"));
  // Nothing recursive: the user's file inside stays.
  EXPECT_TRUE(fs::exists(f.dir / "prefix/bin/vlmtool/user-file"));
}

// The record is replaced by one whose path has a parent step, so the uninstall reads it as Damaged
// and run() leaves the installed program in place.
TEST(Uninstall, ADamagedRecordChangesNothing) {
  Fixture f;
  InstallRun run(f.options());
  runToEnd(run);
  test::writeText(manifestPath(f.dir / "prefix"), "file\t/etc/../etc/passwd\n");
  UninstallRun removal(f.dir / "prefix", f.env, f.runner());
  EXPECT_EQ(removal.state(), UninstallState::Damaged);
  removal.run();
  EXPECT_TRUE(fs::exists(f.dir / "prefix/bin/vellumine"));
}

}  // namespace
}  // namespace vlm::setup
