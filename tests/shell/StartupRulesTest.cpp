/*
 * Checks the shell's startup rules as plain functions that take values and return a struct or
 * string, so no window is shown. The rules cover how a command line splits into a library path and
 * the slide-show and end-after-show switches, and which library opens given that command, a clean
 * or unclean last exit, the startup-with-last setting and the recent library. They also cover how
 * long paths are shortened for display, when email can be offered, and how the About box's release
 * line comes from a file's modification time. Only the last test touches the file system, through
 * a temporary file it makes and then removes.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <unistd.h>

#include "shell/AboutDialog.h"
#include "shell/StartupRules.h"

using namespace vlm;

// Table-driven: each row holds a raw command line and the path and two flags parseCommandLine must
// return, and the line is streamed into every failure message to name the failing row.
TEST(CommandLine, PathSwitchesAndEndAfterShow) {
  struct Case {
    const char* line;
    const char* path;
    bool show, end;
  };
  // The rows show the rules. Outer spaces are trimmed. "/s" in either case turns on the show, and
  // an "x" after it, as its own token or glued as "/sx", also ends after the show. A leading
  // "/srv" is still path, but an unknown switch such as "/p" ends the path without setting
  // anything. A bare "/s" leaves the path empty, and quotes stay in the returned path.
  const Case cases[] = {
      {"", "", false, false},
      {"  /home/me/photos.vlm  ", "/home/me/photos.vlm", false, false},
      {"/home/me/photos.vlm /s", "/home/me/photos.vlm", true, false},
      {"/home/me/photos.vlm /S x", "/home/me/photos.vlm", true, true},
      {"demo.vlm /s X", "demo.vlm", true, true},
      {"demo.vlm /sx", "demo.vlm", true, true},
      {"\"/home/me/my photos.vlm\" /s", "\"/home/me/my photos.vlm\"", true, false},
      {"/srv/lib.vlm", "/srv/lib.vlm", false, false},           // a path, not a switch
      {"demo.vlm /p", "demo.vlm", false, false},                 // another switch still ends the path
      {"/s", "", true, false},
      {"/home/me/x.vlm", "/home/me/x.vlm", false, false},        // "x" inside the path is no end flag
  };
  for (const Case& c : cases) {
    StartupCommand command = parseCommandLine(c.line);
    EXPECT_EQ(command.libraryPath, c.path) << c.line;
    EXPECT_EQ(command.slideShow, c.show) << c.line;
    EXPECT_EQ(command.endAfterShow, c.end) << c.line;
  }
  // The argument holding a space comes back quoted, and the others are joined as they are with
  // single spaces, in the form parseCommandLine reads.
  EXPECT_EQ(joinCommandLine({"/a b/c.vlm", "/s", "x"}), "\"/a b/c.vlm\" /s x");
  EXPECT_EQ(unquotePath("\"/a b/c.vlm\""), "/a b/c.vlm");
  // A missing closing quote is tolerated: the opening quote alone is stripped.
  EXPECT_EQ(unquotePath("\"/a b/c.vlm"), "/a b/c.vlm");
}

// A command-line path wins even after an unclean exit. Without one, the recent library opens only
// when the exit was clean and startup-with-last is on. An unclean exit with the setting on opens
// nothing and gives a message, while with it off there is nothing to warn about. An empty recent
// path opens nothing.
TEST(StartupLibrary, UncleanExitKeepsTheLastLibraryClosed) {
  struct Case {
    const char* commandLine;
    bool clean, startupWithLast;
    const char* recent;
    const char* open;
    bool message;
  };
  const Case cases[] = {
      {"/x/given.vlm", false, true, "/x/last.vlm", "/x/given.vlm", false},
      {"", true, true, "/x/last.vlm", "/x/last.vlm", false},
      {"", true, false, "/x/last.vlm", "", false},
      {"", false, true, "/x/last.vlm", "", true},
      {"", false, false, "/x/last.vlm", "", false},
      {"", true, true, "", "", false},
  };
  for (const Case& c : cases) {
    StartupChoice choice = chooseStartupLibrary(c.commandLine, c.clean, c.startupWithLast, c.recent);
    EXPECT_EQ(choice.openPath, c.open) << c.commandLine << c.clean << c.startupWithLast;
    EXPECT_EQ(!choice.message.empty(), c.message);
  }
  // The message names the held-back library on its own line between blank lines, so the user can
  // tell which file to check.
  EXPECT_EQ(chooseStartupLibrary("", false, true, "/x/last.vlm").message,
            "Vellumine did not shutdown properly\n\n/x/last.vlm\nwill not be loaded at startup in case this library "
            "is corrupted.");
}

// A ".pdb" extension is shown as ".vlm". Paths of up to 70 characters stay whole, and longer ones
// keep the file name and as much of the folder as fits before "/.../".
TEST(DisplayPath, ShortensTheFolderAndAlwaysShowsVlm) {
  EXPECT_EQ(displayPath("/home/me/photos.vlm"), "/home/me/photos.vlm");
  EXPECT_EQ(displayPath("/home/me/old.pdb"), "/home/me/old.vlm");
  std::string folder = "/home/someone/pictures/holidays/2019/summer/beach/family/and/friends/";
  std::string path = folder + "album.vlm";
  ASSERT_GT(path.size(), 70u);
  std::string shown = displayPath(path);
  EXPECT_LE(shown.size(), 70u);
  // First 70 - 9 - 5 = 56 characters of the folder, cut back to their last "/".
  EXPECT_EQ(shown, "/home/someone/pictures/holidays/2019/summer/beach/.../album.vlm");
  std::string at70 = "/" + std::string(60, 'f') + "/name.vlm";
  ASSERT_EQ(at70.size(), 70u);
  // At exactly 70 characters nothing is cut. One character more leaves 70 - 8 - 5 = 57 characters
  // of a folder whose only "/" is the root, so just "/" stays before "...".
  EXPECT_EQ(displayPath(at70), at70);
  EXPECT_EQ(displayPath("/" + std::string(61, 'f') + "/name.vlm"), "/.../name.vlm");
  // A name too long for any folder keeps only the name.
  std::string longName(80, 'n');
  // The 84-character name alone exceeds 70, so the folder budget is negative and even the root "/"
  // is dropped.
  EXPECT_EQ(displayPath("/a/" + longName + ".vlm"), ".../" + longName + ".vlm");
}

// The first argument, the hand-off, must be on. With mode 0 nothing else is needed, and with mode
// 1 both the address and the server string must be non-empty.
TEST(EmailAvailability, NeedsTheHandOffAndForOwnSendingAnAccount) {
  EXPECT_FALSE(emailAvailable(false, 0, "a@b", "smtp"));
  EXPECT_TRUE(emailAvailable(true, 0, "", ""));
  EXPECT_FALSE(emailAvailable(true, 1, "a@b", ""));
  EXPECT_FALSE(emailAvailable(true, 1, "", "smtp"));
  EXPECT_TRUE(emailAvailable(true, 1, "a@b", "smtp"));
}

// The test gives a temporary file a known modification time, and releaseLine, reading that path,
// formats year, month and day with dots and two-digit month and day.
TEST(AboutBox, ReleaseLineComesFromTheProgramFileDate) {
  char pattern[] = "/tmp/vlm-about-XXXXXX";
  // mkstemp replaces the X's in place, so pattern then holds the real name used for QFile,
  // releaseLine and remove.
  int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  close(fd);
  QFile file(pattern);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // The time of day is set too, but it does not appear in the expected line.
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(12, 0)), QFileDevice::FileModificationTime));
  file.close();
  EXPECT_EQ(releaseLine(pattern), "Release level 2024.03.05");
  std::remove(pattern);
}
