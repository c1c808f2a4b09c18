// What the e-mail command decides without windows: the private folders and safe names of the
// hand-off pictures, the names of a dropped drag block, the size estimate and the size box, and
// the account found in a mail program's files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <set>

#include "ShareTestSupport.h"
#include "share/DropNames.h"
#include "share/MailAccountDiscovery.h"
#include "share/MailFolders.h"
#include "share/MessageSizeEstimate.h"

using namespace vlm;
using namespace sharetest;

namespace {

// Builds a drop block for readDropNames. The first four bytes hold the announced length with the
// low byte first, so byte i gets bits 8i to 8i+7 and 13 becomes 0D 00 00 00. The rest of the
// 264-byte header stays zero, and the name bytes follow it unchanged.
std::vector<std::uint8_t> block(std::uint32_t announced, const std::string& names) {
  std::vector<std::uint8_t> b(264 + names.size(), 0);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(announced >> (8 * i));
  for (std::size_t i = 0; i < names.size(); ++i) b[264 + i] = static_cast<std::uint8_t>(names[i]);
  return b;
}

// Creates a folder only its owner can open and prints the path on failure. An ASSERT in a void
// helper only leaves the helper, so the calling test carries on.
void makeFolder(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path; }

// Sets both the access and modification times to the given number of seconds before now, so the
// age check sees the entry as that old. For example, 2 * 86400 makes it two days old and 3600
// makes it one hour old.
void age(const std::string& path, std::time_t seconds) {
  struct utimbuf times {};
  times.actime = times.modtime = std::time(nullptr) - seconds;
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

}  // namespace

// Each case gets its own empty set of used names, so only the cleaning is checked. A slash, a tab,
// DEL, 0x01 and the zero byte each become one underscore. Names made only of dots, a slash or
// nothing become "_". ".jpg" is added even to a name that already ends in it.
TEST(MailFolders, SafeNamesNeverLeaveTheFolderAndStayUnique) {
  struct Case {
    std::string photo, expected;
  } cases[] = {
      {"beach.jpg", "beach.jpg.jpg"},
      {"../../etc/passwd", ".._.._etc_passwd.jpg"},
      {"/", "_.jpg"},
      {".", "_.jpg"},
      {"..", "_.jpg"},
      {"", "_.jpg"},
      {std::string("tab\there\x7f\x01", 11), "tab_here___.jpg"},  // with its zero byte
  };
  for (const Case& c : cases) {
    std::set<std::string> used;
    EXPECT_EQ(safeMailFileName(c.photo, used), c.expected) << c.photo;
  }
  // From here on the set is shared. "a/b" and "a_b" clean to the same name, so the second gets
  // "_2" and the third "_3", with the number placed before the extension.
  std::set<std::string> used;
  EXPECT_EQ(safeMailFileName("a/b", used), "a_b.jpg");
  EXPECT_EQ(safeMailFileName("a_b", used), "a_b_2.jpg");
  EXPECT_EQ(safeMailFileName("a/b", used), "a_b_3.jpg");
  // A 300-character name is cut so that name plus ".jpg" is exactly 255 characters. The second
  // copy is cut further to make room for "_2", so both stay at 255 and still differ.
  std::string longName(300, 'x');
  std::string first = safeMailFileName(longName, used);
  std::string second = safeMailFileName(longName, used);
  EXPECT_EQ(first.size(), 255u);
  EXPECT_EQ(second.size(), 255u);
  EXPECT_NE(first, second);
  EXPECT_EQ(second.substr(second.size() - 6), "_2.jpg");
  // A cut never splits a UTF-8 character.
  std::string accented;
  // 200 two-byte characters give 400 bytes, too many to fit. Every character is two bytes, so an
  // even name length once ".jpg" is taken off shows the cut fell between characters.
  for (int i = 0; i < 200; ++i) accented += "\xC3\xA9";
  std::string cut = safeMailFileName(accented, used);
  EXPECT_LE(cut.size(), 255u);
  EXPECT_EQ((cut.size() - 4) % 2, 0u);
}

TEST(MailFolders, PrivateFolderPerSendAndOnlyOldOnesOfOursAreRemoved) {
  TempDir root;
  // A fresh folder is made under the root with the "~VLMMail_" prefix and mode 0700. The call
  // returns "" when it cannot make one, as for a root that does not exist.
  std::string folder = makePrivateMailFolder(root.path);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.rfind(root.path + "/~VLMMail_", 0), 0u) << folder;
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A second call gives a different folder, so two sends never share one.
  EXPECT_NE(makePrivateMailFolder(root.path), folder);
  EXPECT_EQ(makePrivateMailFolder(root.file("missing")), "");

  // Only "old" qualifies for removal: it has the prefix, is a real folder and is two days old.
  // "young" is an hour old, "foreign" lacks the prefix, "~VLMMail_link" is a symbolic link and
  // "~VLMMail_file" is a plain file. The folder made above is new.
  std::string old = root.file("~VLMMail_old");
  makeFolder(old);
  writeFile(old + "/a.jpg", "x");
  age(old, 2 * 86400);
  std::string young = root.file("~VLMMail_young");
  makeFolder(young);
  age(young, 3600);
  std::string foreign = root.file("Mail_old");
  makeFolder(foreign);
  age(foreign, 2 * 86400);
  // A link with our prefix to somebody's folder is not followed.
  std::string target = root.file("target");
  makeFolder(target);
  writeFile(target + "/keep.jpg", "x");
  age(target, 2 * 86400);
  ASSERT_EQ(symlink(target.c_str(), root.file("~VLMMail_link").c_str()), 0);
  writeFile(root.file("~VLMMail_file"), "x");
  age(root.file("~VLMMail_file"), 2 * 86400);

  // The return value counts the folders removed, so 1 means "old" alone. Passing the current time
  // ties the age test to the ages set above. "old" still held a.jpg, so it is removed together
  // with its contents.
  EXPECT_EQ(removeStaleMailFolders(root.path, std::time(nullptr)), 1);
  EXPECT_NE(access(old.c_str(), F_OK), 0);
  EXPECT_EQ(access(young.c_str(), F_OK), 0);
  EXPECT_EQ(access(foreign.c_str(), F_OK), 0);
  // The link's target keeps its file, so the link was neither followed nor emptied.
  EXPECT_EQ(access((target + "/keep.jpg").c_str(), F_OK), 0);
  EXPECT_EQ(access(root.file("~VLMMail_file").c_str(), F_OK), 0);
  EXPECT_EQ(access(folder.c_str(), F_OK), 0);
}

TEST(DropNames, NamesAreReadWithinTheBytesAndTheAnnouncedLength) {
  using Names = std::vector<std::string>;
  // Two names, each closed by a zero byte, 13 bytes in all: "a.jpg" takes 6 and "bb.jpg" takes 7.
  std::string two = std::string("a.jpg\0bb.jpg\0", 13);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    Names expected;
  } cases[] = {
      {"whole block", [&] { auto b = block(13, two); b.push_back(0); return b; }(), {"a.jpg", "bb.jpg"}},
      {"no closing empty name", block(13, two), {"a.jpg", "bb.jpg"}},
      {"length larger than the bytes", block(0xFFFFFFFFu, two), {"a.jpg", "bb.jpg"}},
      {"last name cut off", block(0xFFFFFFFFu, two + "ccc"), {"a.jpg", "bb.jpg"}},
      {"length stops early", block(6, two), {"a.jpg"}},
      {"empty name ends the list", block(20, std::string("a\0\0b\0", 5)), {"a"}},
      {"nothing after the header", block(10, ""), {}},
      {"shorter than the header", std::vector<std::uint8_t>(100, 'x'), {}},
  };
  // The announced length counts bytes after the header and never reaches past the real bytes. A
  // length of 6 covers only "a.jpg" and its zero. 0xFFFFFFFF falls back to the bytes present.
  // "ccc", which has no closing zero, is dropped. The first empty name ends the list, so "b" is
  // never read. Fewer than 264 bytes gives no names.
  for (const Case& c : cases) EXPECT_EQ(readDropNames(c.bytes.data(), c.bytes.size()), c.expected) << c.what;
  // A null pointer with size zero gives an empty list.
  EXPECT_TRUE(readDropNames(nullptr, 0).empty());
}

// The sizes trace this formula. An empty message is 100, and each body character adds 2, so 10
// characters give 120. Each attachment entry adds 6*w*h/20 for its box, so 640x400 adds 76,800.
// Each inline picture adds (6*w*h+100)/20, so 320x200 adds 19,205. The last pair adds 6*w*h/20,
// where a negative width subtracts and a negative height is counted as positive.
TEST(MessageSize, EstimateStatusAndTheOneMegabyteMark) {
  EXPECT_EQ(EstimateMessageSize(0, {}, {}, 0, 0).size, 100);
  EXPECT_EQ(EstimateMessageSize(10, {}, {}, 0, 0).size, 120);
  EXPECT_EQ(EstimateMessageSize(0, {}, {"a.jpg (640x400)"}, 0, 0).size, 100 + 76800);
  EXPECT_EQ(EstimateMessageSize(0, {{320, 200}}, {}, 0, 0).size, 100 + (6 * 320 * 200 + 100) / 20);
  EXPECT_EQ(EstimateMessageSize(0, {}, {}, 320, -200).size, 100 + 6 * 320 * 200 / 20);
  EXPECT_EQ(EstimateMessageSize(0, {}, {}, -10, 200).size, 100 - 6 * 10 * 200 / 20);
  EXPECT_FALSE(EstimateMessageSize(0, {}, {"a (1600x1200)"}, 0, 0).overLimit);  // 576,100
  // One 1600x1200 entry gives 100 + 576,000 = 576,100, under the mark. Two give 1,152,100, which
  // is over it.
  EXPECT_TRUE(EstimateMessageSize(0, {}, {"a (1600x1200)", "b (1600x1200)"}, 0, 0).overLimit);
  // Over the mark on the way counts even when a smaller extra brings the total back below it.
  EXPECT_TRUE(EstimateMessageSize(0, {}, {"a (1600x1200)", "b (1600x1200)"}, -1600, 1200).overLimit);
  // The status divides by one million and shows three decimals: 76,900 gives 0.077 (from 0.0769)
  // and 100 gives 0.000.
  EXPECT_EQ(messageSizeStatus(76900), "E-Mail message size is now approximately 0.077MB. Limit is 1.0MB");
  EXPECT_EQ(messageSizeStatus(100), "E-Mail message size is now approximately 0.000MB. Limit is 1.0MB");
}

// Settings 0 to 3 pick the four boxes in order. Anything else, whether negative, 4 or very large,
// gets the smallest box, 320x200.
TEST(MessageSize, AttachmentBoxOutsideTheFourChoicesIsTheSmallest) {
  std::pair<int, std::pair<int, int>> cases[] = {{0, {320, 200}},  {1, {640, 400}}, {2, {800, 600}},
                                                 {3, {1600, 1200}}, {4, {320, 200}}, {-1, {320, 200}},
                                                 {99999, {320, 200}}};
  for (const auto& [setting, size] : cases) {
    AttachmentBox box = attachmentBox(setting);
    EXPECT_EQ(std::make_pair(box.width, box.height), size) << setting;
  }
}

namespace {

// The default account is account2. Its first identity, id2, writes the address with an escaped
// character that the reader must turn back into text, and has its own server smtp2 on port 587.
// account1's identity id9 and the default server smtp1 are there for the tests that change the
// default account.
const char* kPrefs = R"(// Mozilla User Preferences
user_pref("mail.accountmanager.accounts", "account1,account2");
user_pref("mail.accountmanager.defaultaccount", "account2");
user_pref("mail.account.account1.identities", "id9");
user_pref("mail.account.account2.identities", "id2,id3");
user_pref("mail.identity.id9.useremail", "wrong@example.org");
user_pref("mail.identity.id2.useremail", "me\u0040home.example");
user_pref("mail.identity.id2.smtpServer", "smtp2");
user_pref("mail.identity.id3.useremail", "third@example.org");
user_pref("mail.smtpserver.smtp1.hostname", "default.example.org");
user_pref("mail.smtpserver.smtp2.hostname", "smtp.home.example");
user_pref("mail.smtpserver.smtp2.port", 587);
user_pref("mail.smtp.defaultserver", "smtp1");
)";

// Fakes a home folder. profile() writes profiles.ini into the program folder and prefs.js into the
// given profile subfolder. Calling it twice with one folder rewrites the same profiles.ini and
// adds a second profile.
struct ThunderbirdHome {
  TempDir home;
  void profile(const std::string& folder, const std::string& ini, const std::string& profilePath,
               const std::string& prefs) {
    std::string base = home.path + "/" + folder;
    runCommand({"mkdir", "-p", base + "/" + profilePath});
    writeFile(base + "/profiles.ini", ini);
    writeFile(base + "/" + profilePath + "/prefs.js", prefs);
  }
};

}  // namespace

// profiles.ini marks old.default with Default=1, but an install section names new.default-release.
// The expected address shows that the install section's choice wins. The old profile's prefs name
// an account "x" with no identities, so picking it would find nothing. Each handler name leads to
// its own folder under the home.
TEST(MailAccountDiscovery, ThunderbirdDefaultAccountInEachProfilePlace) {
  const std::string installIni =
      "[Profile1]\nName=old\nIsRelative=1\nPath=Profiles/old.default\nDefault=1\n\n"
      "[Profile0]\nName=default-release\nIsRelative=1\nPath=Profiles/new.default-release\n\n"
      "[Install4F96D1932A9F858E]\nDefault=Profiles/new.default-release\nLocked=1\n\n"
      "[General]\nStartWithLastProfile=1\nVersion=2\n";
  struct Case {
    const char* handler;
    const char* folder;
  } cases[] = {
      {"thunderbird.desktop", ".thunderbird"},
      {"org.mozilla.Thunderbird.desktop", ".var/app/org.mozilla.Thunderbird/.thunderbird"},
      {"thunderbird_thunderbird.desktop", "snap/thunderbird/common/.thunderbird"},
  };
  for (const Case& c : cases) {
    ThunderbirdHome t;
    t.profile(c.folder, installIni, "Profiles/new.default-release", kPrefs);
    t.profile(c.folder, installIni, "Profiles/old.default", "user_pref(\"mail.accountmanager.defaultaccount\", \"x\");\n");
    MailAccount found = DiscoverMailAccount(c.handler, t.home.path);
    EXPECT_EQ(found.address, "me@home.example") << c.handler;
    EXPECT_EQ(found.server, "smtp.home.example:587") << c.handler;
    // Another mail program's handler finds nothing, even with the files there.
    MailAccount other = DiscoverMailAccount("org.gnome.Evolution.desktop", t.home.path);
    EXPECT_TRUE(other.address.empty() && other.server.empty());
  }
}

// Without an install section, the profile marked Default=1 is used even though it is listed
// second.
TEST(MailAccountDiscovery, ProfileChoiceAndServerFallbacks) {
  ThunderbirdHome t;
  std::string prefs = std::string(kPrefs) + "user_pref(\"mail.accountmanager.defaultaccount\", \"account1\");\n";
  t.profile(".thunderbird", "[Profile0]\nName=a\nIsRelative=1\nPath=p.other\n\n[Profile1]\nName=b\nIsRelative=1\nPath=p.def\nDefault=1\n",
            "p.def", prefs);
  MailAccount found = DiscoverMailAccount("thunderbird.desktop", t.home.path);
  // The later line wins; account1's identity has no server of its own: the default server, port 25 unwritten.
  EXPECT_EQ(found.address, "wrong@example.org");
  EXPECT_EQ(found.server, "default.example.org");

  // accountFromPrefs also runs on parsed text directly. The escaped quote in the address becomes a
  // plain quote, and port 25 is left off the server.
  auto account = accountFromPrefs(readUserPrefs(
      "user_pref(\"mail.accountmanager.defaultaccount\", \"a\");\nuser_pref(\"mail.account.a.identities\", \"i\");\n"
      "user_pref(\"mail.identity.i.useremail\", \"q\\\"x@y.z\");\nuser_pref(\"mail.identity.i.smtpServer\", \"s\");\n"
      "user_pref(\"mail.smtpserver.s.hostname\", \"h\");\nuser_pref(\"mail.smtpserver.s.port\", 25);\n"));
  EXPECT_EQ(account.address, "q\"x@y.z");
  EXPECT_EQ(account.server, "h");
}

TEST(MailAccountDiscovery, BrokenFilesFindNothingOrWhatIsThere) {
  struct Case {
    const char* what;
    std::string ini, prefs;
    MailAccount expected;
  } cases[] = {
      {"no default profile", "[Profile0]\nPath=p\n", kPrefs, {}},
      {"unterminated strings", "[Profile0]\nPath=p\nDefault=1\n",
       "user_pref(\"mail.accountmanager.defaultaccount\", \"account2);\nuser_pref(\"mail.account.account2.identities", {}},
      {"no identity address", "[Profile0]\nPath=p\nDefault=1\n",
       "user_pref(\"mail.accountmanager.defaultaccount\", \"a\");\nuser_pref(\"mail.account.a.identities\", \"i\");\n", {}},
      {"bad escapes and a huge port", "[Profile0]\nPath=p\nDefault=1\n",
       "user_pref(\"mail.accountmanager.defaultaccount\", \"a\");\nuser_pref(\"mail.account.a.identities\", \"i\");\n"
       "user_pref(\"mail.identity.i.useremail\", \"\\uZZZZ\");\nuser_pref(\"mail.identity.i.smtpServer\", \"s\");\n"
       "user_pref(\"mail.smtpserver.s.hostname\", \"h\");\nuser_pref(\"mail.smtpserver.s.port\", 99999999999);\n",
       {"h", ""}},
  };
  for (const Case& c : cases) {
    ThunderbirdHome t;
    t.profile(".thunderbird", c.ini, "p", c.prefs);
    MailAccount found = DiscoverMailAccount("thunderbird.desktop", t.home.path);
    EXPECT_EQ(found.server, c.expected.server) << c.what;
    EXPECT_EQ(found.address, c.expected.address) << c.what;
  }
  // An absolute profile path and a prefs.js that is a folder.
  ThunderbirdHome t;
  // These prefs go into elsewhere/abs, outside the program folder; the empty profiles.ini written
  // there is not the one read.
  t.profile("elsewhere", "", "abs", kPrefs);
  runCommand({"mkdir", "-p", t.home.path + "/.thunderbird"});
  // IsRelative=0 makes the Path a full path that is used unchanged.
  writeFile(t.home.path + "/.thunderbird/profiles.ini",
            "[Profile0]\nIsRelative=0\nPath=" + t.home.path + "/elsewhere/abs\nDefault=1\n");
  EXPECT_EQ(DiscoverMailAccount("thunderbird.desktop", t.home.path).address, "me@home.example");
  // Once prefs.js is a folder, reading it fails and no address is found.
  runCommand({"rm", "-rf", t.home.path + "/elsewhere/abs/prefs.js"});
  runCommand({"mkdir", "-p", t.home.path + "/elsewhere/abs/prefs.js"});
  EXPECT_EQ(DiscoverMailAccount("thunderbird.desktop", t.home.path).address, "");
}
