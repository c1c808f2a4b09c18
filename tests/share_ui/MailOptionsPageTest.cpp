// The E-Mail page of the Options sheet: what it loads, the notes and enabling as the choices
// change, the discovered account, and what OK writes.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <sys/stat.h>

#include "../share/ShareTestSupport.h"
#include "platform/SettingsStore.h"
#include "share/MailLogonStore.h"
#include "share/ui/MailSettings.h"
#include "share/ui/MailOptionsPage.h"

using namespace vlm;

namespace {

// Bundles an in-memory settings store with a MailOptionsPage built over it, then swaps the page's
// three hooks for lambdas that read or update the fields above. Each test can then set whether
// hand-off is available and what discovery returns, and can count how often the page reports mail
// as usable. settings is declared before page because the page is constructed with a reference to
// it.
struct Page {
  MemorySettingsStore settings;
  // Starts true, so load sees a working hand-off unless a case clears it.
  bool handOff = true;
  MailAccount account;
  // Counts calls to mailUsable. The OK test expects 0 or 1 after a single save.
  int usable = 0;
  MailOptionsPage page{settings, nullptr};

  Page() {
    page.handOffAvailable = [this] { return handOff; };
    page.discover = [this] { return account; };
    page.mailUsable = [this] { ++usable; };
  }
  // Finds a child by object name, which is the decimal text of id. A missing control records a
  // non-fatal failure naming the id, and nullptr is returned.
  template <class W>
  W* control(int id) {
    W* w = page.findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  QString notes() { return control<QLabel>(1117)->text(); }
  // Checks the two address fields 1111 and 1112, the get-default button 1118 and the check boxes
  // 1135 and 1134, tracking both "all enabled" and "any enabled". If only 1118 were on, all is
  // false and any is true, so the expectation fails and false is returned.
  bool composeEnabled() {
    bool all = true, any = false;
    for (int id : {1111, 1112, 1118, 1135, 1134}) {
      bool on = control<QWidget>(id)->isEnabled();
      all = all && on;
      any = any || on;
    }
    EXPECT_EQ(all, any) << "the compose controls are enabled together";
    return all;
  }
};

}  // namespace

// The cases show that load picks compose when the primary option is 1, or when it is 0 but both
// addresses are stored. Each missing address adds its own note, and when hand-off is unavailable
// the install note replaces the others even with both addresses present.
TEST(MailOptionsPage, LoadingChoosesComposeWhenBothAddressesAreThere) {
  struct Case {
    const char* what;
    int primary;
    std::string from, server;
    bool handOff;
    bool compose;
    QString notes;
  } cases[] = {
      {"hand-off", 0, "", "", true, false, "E-Mail Support should be functional"},
      {"both addresses", 0, "me@home.org", "mail.home.org", true, true,
       "From and server addresses are available and MAPI support is installed.   E-mail support should work"},
      {"compose, no sender", 1, "", "mail.home.org", true, true, "From address is required.  "},
      {"compose, no server", 1, "me@home.org", "", true, true, "Server address is required.  "},
      {"compose, nothing", 1, "", "", true, true, "From address is required.  Server address is required.  "},
      {"no mail program", 1, "a@b.c", "d", false, true,
       "Simple MAPI support is not installed. You must install MAPI support to use this feature"},
  };
  // A fresh Page per case keeps settings and hook results from leaking between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Page p;
    p.handOff = c.handOff;
    p.settings.writeInt(kSettingsSection, "EMail Primary Option", c.primary);
    p.settings.writeString(kSettingsSection, "EMailFromAddress", c.from);
    p.settings.writeString(kSettingsSection, "EMailServerAddress", c.server);
    p.page.load();
    EXPECT_EQ(p.control<QRadioButton>(1004)->isChecked(), c.compose);
    EXPECT_EQ(p.control<QRadioButton>(1268)->isChecked(), !c.compose);
    EXPECT_EQ(p.composeEnabled(), c.compose);
    EXPECT_EQ(p.notes(), c.notes);
  }
}

TEST(MailOptionsPage, HandOffEmptiesTheAddressesAndGetDefaultFillsThem) {
  Page p;
  p.settings.writeString(kSettingsSection, "EMailFromAddress", "me@home.org");
  p.settings.writeString(kSettingsSection, "EMailServerAddress", "mail.home.org");
  // Attachment size 9 is stored, and after load radio 1113 is the one checked.
  p.settings.writeInt(kSettingsSection, "EMailAttachmentSize", 9);  // hand-edited
  p.page.load();
  EXPECT_TRUE(p.control<QRadioButton>(1113)->isChecked());
  // Clicking hand-off clears both stored addresses from the fields, not just their enabling.
  p.control<QRadioButton>(1268)->click();
  EXPECT_EQ(p.control<QLineEdit>(1111)->text(), "");
  EXPECT_EQ(p.control<QLineEdit>(1112)->text(), "");
  EXPECT_FALSE(p.composeEnabled());
  EXPECT_EQ(p.notes(), "E-Mail Support should be functional");

  // Going back to compose re-enables the controls. The cleared addresses are not refilled.
  p.control<QRadioButton>(1004)->click();
  EXPECT_TRUE(p.composeEnabled());
  // The account's first value lands in the server field 1112 and its second in the from field
  // 1111, as the assertions below show.
  p.account = {"smtp.found.org:587", "found@found.org"};
  p.control<QPushButton>(1118)->click();
  EXPECT_EQ(p.control<QLineEdit>(1111)->text(), "found@found.org");
  EXPECT_EQ(p.control<QLineEdit>(1112)->text(), "smtp.found.org:587");
  EXPECT_EQ(p.notes(),
            "From and server addresses are available and MAPI support is installed.   E-mail support should work");
  // An empty result empties the field.
  p.account = {"", "only@found.org"};
  // Discovery runs again on each click, and the fields and notes are recomputed from its new
  // result.
  p.control<QPushButton>(1118)->click();
  EXPECT_EQ(p.control<QLineEdit>(1112)->text(), "");
  EXPECT_EQ(p.notes(), "Server address is required.  ");
}

// OK reports mail as usable in two cases: compose with a server address, or hand-off while
// hand-off is available. A compose save without a server still writes every value but reports
// nothing.
TEST(MailOptionsPage, OkWritesEveryValueAndMakesMailUsableOnlyWhenItIs) {
  struct Case {
    bool handOff;
    bool compose;
    std::string server;
    int usable;
  } cases[] = {{true, true, "mail.home.org", 1}, {true, true, "", 0}, {true, false, "", 1}, {false, false, "", 0}};
  for (const Case& c : cases) {
    Page p;
    p.handOff = c.handOff;
    p.page.load();
    // The choice is made by clicking after load, the same path a user's click takes, so the page's
    // enabling reacts.
    p.control<QRadioButton>(c.compose ? 1004 : 1268)->click();
    if (c.compose) {
      p.control<QLineEdit>(1111)->setText("me@home.org");
      p.control<QLineEdit>(1112)->setText(QString::fromStdString(c.server));
      p.control<QCheckBox>(1135)->setChecked(true);
      p.control<QCheckBox>(1134)->setChecked(true);
    }
    // Radio 1114 is chosen in every case, and the saved attachment size is 2 each time.
    p.control<QRadioButton>(1114)->setChecked(true);
    p.page.save();
    EXPECT_EQ(p.usable, c.usable);
    // Each read passes a default that no case expects (-1 or "?"), so a key that save never wrote
    // fails the comparison.
    EXPECT_EQ(p.settings.readInt(kSettingsSection, "EMail Primary Option", -1), c.compose ? 1 : 0);
    EXPECT_EQ(p.settings.readString(kSettingsSection, "EMailFromAddress", "?"), c.compose ? "me@home.org" : "");
    EXPECT_EQ(p.settings.readString(kSettingsSection, "EMailServerAddress", "?"), c.server);
    EXPECT_EQ(p.settings.readInt(kSettingsSection, "EMailAttachmentSize", -1), 2);
    EXPECT_EQ(p.settings.readInt(kSettingsSection, "EMail BCC Option", -1), c.compose ? 1 : 0);
    EXPECT_EQ(p.settings.readInt(kSettingsSection, "EMail Log", -1), c.compose ? 1 : 0);
  }
}

// Runs twice. When the logon file can be created, the user moves into it and the password key is
// emptied. When it cannot, the password stays in the settings file and that file's mode becomes
// 0600.
TEST(MailPasswordAtStartup, APasswordLeftInTheSettingsFileMovesOutOrTheFileBecomesOwnerOnly) {
  for (bool logonFileWritable : {true, false}) {
    SCOPED_TRACE(logonFileWritable ? "moved" : "kept");
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/vlm-mailpw-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string ini = dir + "/Vellumine.conf";
    {
      auto settings = openIniSettings(ini);
      settings->writeString(kSettingsSection, "EMail Logon User", "me");
      settings->writeString(kSettingsSection, "EMail FormsLayout", "\xE6\xC2");  // the old doubled form of "sa"
      settings->flush();
    }
    // Setting 0644 first means the 0600 check below can only pass if keepPasswordPrivate changed
    // the mode.
    chmod(ini.c_str(), 0644);
    // A logon file below a plain file cannot be written.
    std::string logonPath = logonFileWritable ? dir + "/Vellumine-mail.conf" : ini + "/Vellumine-mail.conf";
    // Reopening reads back what flush wrote, so the call sees the file as it is on disk.
    auto settings = openIniSettings(ini);
    keepPasswordPrivate(*settings, MailLogonStore(logonPath));
    struct stat info {};
    ASSERT_EQ(stat(ini.c_str(), &info), 0);
    if (logonFileWritable) {
      EXPECT_EQ(MailLogonStore(logonPath).load().user, "me");
      EXPECT_EQ(settings->readString(kSettingsSection, "EMail FormsLayout", "?"), "");
    } else {
      EXPECT_EQ(info.st_mode & 0777, 0600u);
      EXPECT_FALSE(settings->readString(kSettingsSection, "EMail FormsLayout", "").empty());
    }
    // The folder still holds files, so it is removed recursively.
    sharetest::runCommand({"rm", "-rf", dir});
  }
}
