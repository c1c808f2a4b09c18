/*
 * Table-driven tests for the setup writers: Exec quoting and desktop-entry text, the MIME package,
 * where menu entries are placed, which manifest items uninstall may delete, removal of the
 * default-handler line, and recovery of an earlier install prefix from a TryExec line. Each table
 * loop streams the failing input into the assertion message.
 */
#include <gtest/gtest.h>

#include "setup/DesktopEntry.h"
#include "setup/FileMapping.h"
#include "setup/MimeAppsList.h"
#include "setup/MimePackage.h"
#include "setup/Placement.h"
#include "setup/UninstallRun.h"

namespace vlm::setup {
namespace {

TEST(DesktopEntry, ExecArgumentsAreQuotedByTheDesktopEntryRules) {
  struct Case {
    std::string argument;
    std::string expected;
  };
  // A plain path passes unchanged, and a space forces double quotes. Inside quotes, ", $, ` and
  // backslash each get a backslash. % doubles even without quotes. Valid UTF-8 passes, while a
  // lone non-UTF-8 byte, a newline or an empty argument gives an empty result.
  const Case cases[] = {
      {"/usr/local/bin/vellumine", "/usr/local/bin/vellumine"},
      {"/opt/My Photos/bin/vellumine", "\"/opt/My Photos/bin/vellumine\""},
      {"/opt/a\"b/x", "\"/opt/a\\\"b/x\""},
      {"/opt/$HOME/x", "\"/opt/\\$HOME/x\""},
      {"/opt/a`b/x", "\"/opt/a\\`b/x\""},
      {"/opt/back\\slash/x", "\"/opt/back\\\\slash/x\""},
      {"/opt/100%/x", "/opt/100%%/x"},
      {"/opt/caf\xc3\xa9/x", "/opt/caf\xc3\xa9/x"},
      {"/opt/latin\xe9/x", ""},
      {"/opt/new\nline", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(execArgument(c.argument), c.expected) << c.argument;
}

TEST(DesktopEntry, TheMainEntryOpensAFileWithAValidFieldCode) {
  const MenuEntry& main = menuEntries().front();
  std::string text = desktopEntryText(main, "/opt/Photo Tools");
  // The backslash of the Exec quoting is itself escaped in a desktop string; %f, never "%1".
  EXPECT_NE(text.find("Exec=\"/opt/Photo Tools/bin/vellumine\" %f\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MimeType=application/x-vellumine-library;\n"), std::string::npos);
  EXPECT_NE(text.find("TryExec=/opt/Photo Tools/bin/vellumine\n"), std::string::npos);
  EXPECT_EQ(text.find("%1"), std::string::npos);
  // An empty prefix gives the packaged form: the bare command name on Exec and no TryExec line at
  // all.
  std::string packaged = desktopEntryText(main, "");
  EXPECT_NE(packaged.find("Exec=vellumine %f\n"), std::string::npos) << packaged;
  EXPECT_EQ(packaged.find("TryExec"), std::string::npos);
  // A path that a desktop file cannot hold gives no entry rather than a broken one.
  EXPECT_EQ(desktopEntryText(main, "/opt/bad\xff"), "");
}

TEST(MimePackage, MagicAsksForBothFirstBlocks) {
  std::string text = mimePackageText();
  EXPECT_NE(text.find("<glob pattern=\"*.vlm\"/>"), std::string::npos);
  // The magic checks a marker at offset 0 and a second marker at offset 4096.
  EXPECT_NE(text.find("offset=\"0\" value=\"VLM\\0\""), std::string::npos);
  EXPECT_NE(text.find("offset=\"4096\" value=\"VLA\\0\""), std::string::npos);
}

TEST(Placement, EntriesGoWhereTheDesktopLooks) {
  DesktopEnvironment env;
  env.home = "/home/u";
  env.dataHome = "/home/u/.local/share";
  env.dataDirs = {"/usr/local/share", "/usr/share"};
  struct Case {
    std::string prefix;
    bool root;
    std::string shareDir;
    bool perUser;
    bool outside;
  };
  // A prefix whose share folder is listed in dataDirs or lies under dataHome places entries there,
  // whatever the root flag. A prefix outside all of them is flagged outside and falls back to the
  // first dataDirs entry for root and to dataHome otherwise. Trailing slashes and .. segments are
  // normalised before matching.
  const Case cases[] = {
      {"/usr/local", true, "/usr/local/share", false, false},
      {"/usr/local/", false, "/usr/local/share", false, false},
      {"/home/u/.local", false, "/home/u/.local/share", true, false},
      {"/opt/vellumine", true, "/usr/local/share", false, true},
      {"/opt/vellumine", false, "/home/u/.local/share", true, true},
      {"/home/u/apps/../.local", false, "/home/u/.local/share", true, false},
  };
  for (const Case& c : cases) {
    env.root = c.root;
    EntryPlacement place = placeEntries(c.prefix, env);
    EXPECT_EQ(place.shareDir, c.shareDir) << c.prefix;
    EXPECT_EQ(place.perUser, c.perUser) << c.prefix;
    EXPECT_EQ(place.outsidePrefix, c.outside) << c.prefix;
  }
}

TEST(Uninstall, OnlyOurOwnItemsOutsideThePrefixMayGo) {
  struct Case {
    ManifestKind kind;
    std::string path;
    bool allowed;
  };
  // Inside the prefix any file may go, but the prefix itself may not, nor a sibling that only
  // shares its leading text. Outside the prefix, only the program's own desktop file and package
  // file may go, plus the applications folder; share and unrelated files stay.
  const Case cases[] = {
      {ManifestKind::File, "/opt/v/bin/vellumine", true},
      {ManifestKind::File, "/opt/v", false},
      {ManifestKind::Directory, "/opt/v", false},
      {ManifestKind::File, "/opt/vellumine-other/bin/x", false},
      {ManifestKind::File, "/home/u/.local/share/applications/vellumine.desktop", true},
      {ManifestKind::File, "/home/u/.local/share/applications/firefox.desktop", false},
      {ManifestKind::File, "/home/u/.local/share/mime/packages/vellumine.xml", true},
      {ManifestKind::File, "/home/u/.local/share/mime/packages/other.xml", false},
      {ManifestKind::File, "/etc/passwd", false},
      {ManifestKind::Directory, "/home/u/.local/share/applications", true},
      {ManifestKind::Directory, "/home/u/.local/share", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UninstallRun::mayRemove({c.kind, c.path}, "/opt/v"), c.allowed) << c.path;
}

TEST(MimeAppsList, OnlyOurHandlerLineGoes) {
  bool changed = false;
  std::string mixed =
      "[Default Applications]\napplication/x-vellumine-library=vellumine.desktop\ntext/html=firefox.desktop\n";
  // Only the line mapping our type to our desktop file goes; other lines and the header remain.
  EXPECT_EQ(withoutOurHandler(mixed, changed), "[Default Applications]\ntext/html=firefox.desktop\n");
  EXPECT_TRUE(changed);
  // When nothing but the header would remain, the result is empty text, and changed reports
  // whether anything was removed.
  EXPECT_EQ(withoutOurHandler("[Default Applications]\napplication/x-vellumine-library=vellumine.desktop\n", changed),
            "");
  EXPECT_TRUE(changed);
  std::string foreign = "[Default Applications]\napplication/x-vellumine-library=other.desktop\n";
  // A handler line naming some other desktop file is left alone and changed becomes false.
  EXPECT_EQ(withoutOurHandler(foreign, changed), foreign);
  EXPECT_FALSE(changed);
}

}  // namespace
}  // namespace vlm::setup

namespace vlm::setup {
namespace {

TEST(Placement, AnEarlierInstallIsFoundOnlyFromAnEntryOfOurShape) {
  struct Case {
    std::string entry;
    std::string prefix;
  };
  // The prefix is the TryExec path with its trailing /bin/<program> removed, so a binary directly
  // under /bin gives "/". Neither the section header nor a final newline is required. A different
  // binary, a relative path, an escaped backslash, or a key that only ends in TryExec gives an
  // empty prefix.
  const Case cases[] = {
      {"[Desktop Entry]\nTryExec=/opt/v/bin/vellumine\n", "/opt/v"},
      {"TryExec=/bin/vellumine\n", "/"},
      {"[Desktop Entry]\nTryExec=/opt/v/bin/vellumine", "/opt/v"},
      {"[Desktop Entry]\nTryExec=/opt/v/bin/velledit\n", ""},
      {"[Desktop Entry]\nTryExec=relative/bin/vellumine\n", ""},
      {"[Desktop Entry]\nTryExec=/opt/a\\\\b/bin/vellumine\n", ""},
      {"[Desktop Entry]\nXTryExec=/opt/v/bin/vellumine\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(previousPrefixFromEntry(c.entry), c.prefix) << c.entry;
}

}  // namespace
}  // namespace vlm::setup
