// The send progress window and the logon dialog, driven like a user would: real sends to mail
// servers on 127.0.0.1, Cancel pressed while the server keeps silent, Escape, empty logon fields.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "../share/ShareTestSupport.h"
#include "share/ui/LogonDialog.h"
#include "platform/SettingsStore.h"
#include "share/StoredPassword.h"
#include "share/ui/MailSendProgress.h"
#include "share/ui/MailSettings.h"

using namespace vlm;
using namespace sharetest;

namespace {

// Gives each test its own output and configuration folders, a logon store in the configuration
// folder, and lists that record every notice shown and every yes/no question asked.
struct ProgressWindow : ::testing::Test {
  TempDir out;
  TempDir config;
  MailLogonStore logonStore{config.file("Vellumine-mail.conf")};
  std::vector<QString> notices;
  std::vector<QString> questions;

  // The body is 2000 bytes past "Hello\r\n", so the message spans several 512-byte steps of the
  // progress count.
  MailSendRequest request(const std::string& server, const std::string& to = "you@away.org") {
    MailSendRequest r;
    r.server = server;
    r.fields = {"me@home.org", to, "", "From the window", "me@home.org"};
    r.body = "Hello\r\n" + std::string(2000, 'w');
    return r;
  }
  // The log path sits in a "log" subfolder of out. The prompts never block: questions are recorded
  // and answered no, messages are recorded, and a logon request is declined.
  std::unique_ptr<MailSendProgress> window(MailSendRequest r, bool log = false) {
    MailSendProgress::Options options;
    options.settings.timeout = std::chrono::seconds(20);
    options.settings.logonStore = &logonStore;
    options.logEnabled = log;
    options.logPath = out.file("log/VLM e-mail log.txt");
    auto w = std::make_unique<MailSendProgress>(std::move(r), options);
    MailSendProgress::Prompts prompts;
    prompts.askYesNo = [this](const QString& q) {
      questions.push_back(q);
      return false;
    };
    prompts.showMessage = [this](const QString& n) { notices.push_back(n); };
    prompts.askLogon = [](MailLogon&, bool&) { return false; };
    w->setPrompts(prompts);
    return w;
  }
};

// The progress maximum is the message size / 512 + 8. For a 2100-byte message that is 4 + 8 = 12.
TEST_F(ProgressWindow, ASuccessfulSendClosesWithAccepted) {
  SmtpPeer peer(out.path, {"aiosmtpd"});
  auto w = window(request(peer.address()));
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(w->exec(), QDialog::Accepted);
  ASSERT_EQ(peer.messageCount(), 1);
  EXPECT_EQ(peer.message(0), w->message());
  EXPECT_EQ(w->statusField()->text(), "disconnecting...");
  EXPECT_EQ(w->progressBar()->maximum(), static_cast<int>(w->message().size() / 512 + 8));
  EXPECT_TRUE(notices.empty());
}

// Logging is on here (true), so the same text shown to the user must also end the log file.
TEST_F(ProgressWindow, AFailureIsShownLoggedAndClosesWithRejected) {
  SmtpPeer peer(out.path, {"aiosmtpd", "--reject-rcpt", "bad@away.org"});
  auto w = window(request(peer.address(), "bad@away.org"), true);
  EXPECT_EQ(w->exec(), QDialog::Rejected);
  const QString expected =
      "An error occurred during sending list of addressee's.\nError Description=SMTP server error response\n"
      "Message content=550 5.1.1 Mailbox unavailable\r\n\nSend operation aborted";
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], expected);
  std::string log = readFile(out.file("log/VLM e-mail log.txt"));
  // The substring keeps the last expected.size() + 1 characters: the expected text plus one
  // newline. The text is ASCII, so its UTF-16 length equals its byte count.
  EXPECT_EQ(log.substr(log.size() - expected.size() - 1), expected.toStdString() + "\n");
}

// The server never answers, so the send cannot finish on its own. Only the press ends it, and it
// must end as Rejected with no notice.
TEST_F(ProgressWindow, CancelAndEscapeStopASilentServerQuietly) {
  for (bool useEscape : {false, true}) {
    SCOPED_TRACE(useEscape ? "Escape" : "Cancel");
    TempDir received;
    SmtpPeer peer(received.path, {"fault", "silent"});
    auto w = window(request(peer.address()));
    bool wasVisibleAfterEscape = false;
    QString statusAfterPress;
    // The timer is parented to the window and fires inside exec's event loop, 800 ms after it
    // starts.
    QTimer::singleShot(800, w.get(), [&] {
      if (useEscape) {
        QTest::keyClick(w.get(), Qt::Key_Escape);
        // Sampled right after Escape: the window is still showing then, so Escape does not close
        // it at once.
        wasVisibleAfterEscape = w->isVisible();
      } else {
        QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
      }
      statusAfterPress = w->statusField()->text();
    });
    EXPECT_EQ(w->exec(), QDialog::Rejected);
    EXPECT_TRUE(w->cancelPressed());
    EXPECT_EQ(statusAfterPress, "Cancel in progress...");
    EXPECT_TRUE(notices.empty());
    if (useEscape) {
      EXPECT_TRUE(wasVisibleAfterEscape);
    }
  }
}

// The window asks about the unresolved name. The fixture answers no, which ends the send as
// Rejected without any notice.
TEST_F(ProgressWindow, UnresolvedNamesAreAskedAndNoCancels) {
  auto w = window(request("127.0.0.1:1", "Joe Bloggs"));
  EXPECT_EQ(w->exec(), QDialog::Rejected);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(questions[0].startsWith("The following names could not be resolved:\nJoe Bloggs"));
  EXPECT_TRUE(notices.empty());
}

// Accepting with an empty password shows one notice and leaves the dialog open and Rejected. Once
// a password is typed, accept closes it as Accepted and returns the values and the save choice.
TEST(LogonDialogTest, EmptyFieldsAreRefusedAndTheDialogStaysOpen) {
  LogonDialog dialog;
  std::vector<QString> notices;
  dialog.setNotice([&](const QString& n) { notices.push_back(n); });
  dialog.setValues("joe", "");
  dialog.show();
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "User ID and Password must be supplied");

  QTest::keyClicks(dialog.passwordField(), "s3cret");
  dialog.saveBox()->setChecked(true);
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.user(), "joe");
  EXPECT_EQ(dialog.password(), "s3cret");
  EXPECT_TRUE(dialog.saveRequested());
  EXPECT_EQ(dialog.passwordField()->echoMode(), QLineEdit::Password);

  // Stored values come back byte for byte (UTF-8, as they go to the server).
  dialog.setValues("jo\xc3\xab", "p\xc3\xa9ss");
  EXPECT_EQ(dialog.user(), "jo\xc3\xab");
  EXPECT_EQ(dialog.password(), "p\xc3\xa9ss");
}

// Without keys every flag is off. A BCC value of 2 still reads as on, and the logon store pointer
// is passed through unchanged.
TEST(MailSettingsTest, OptionsComeFromTheSettingsSection) {
  TempDir dir;
  MailLogonStore logonStore(dir.file("logon.conf"));
  MemorySettingsStore settings;
  MailSendProgress::Options defaults = mailSendOptions(settings, logonStore);
  EXPECT_FALSE(defaults.logEnabled);
  EXPECT_FALSE(defaults.settings.bccToSender);
  EXPECT_FALSE(defaults.settings.allowClearPassword);
  EXPECT_EQ(defaults.settings.logonStore, &logonStore);
  settings.writeInt("Vellumine", "EMail Log", 1);
  settings.writeInt("Vellumine", "EMail BCC Option", 2);
  settings.writeInt("Vellumine", "EMail Allow Clear Password", 1);
  MailSendProgress::Options set = mailSendOptions(settings, logonStore);
  EXPECT_TRUE(set.logEnabled);
  EXPECT_TRUE(set.settings.bccToSender);
  EXPECT_TRUE(set.settings.allowClearPassword);
}

// Migration returns false when there is nothing to move. Otherwise it moves the user and the
// decoded password into the logon file, empties both keys and returns true.
TEST(MailSettingsTest, AnOldLogonMovesToTheOwnerOnlyFileOnce) {
  TempDir dir;
  MailLogonStore logonStore(dir.file("logon.conf"));
  MemorySettingsStore settings;
  EXPECT_FALSE(migrateStoredLogon(settings, logonStore));
  settings.writeString("Vellumine", "EMail Logon User", "ann");
  // legacyStoredPassword produces the old stored form, which migration must decode back to "Secret
  // 7".
  settings.writeString("Vellumine", "EMail FormsLayout", legacyStoredPassword("Secret 7"));
  EXPECT_TRUE(migrateStoredLogon(settings, logonStore));
  MailLogon moved = logonStore.load();
  EXPECT_EQ(moved.user, "ann");
  EXPECT_EQ(moved.password, "Secret 7");
  EXPECT_EQ(settings.readString("Vellumine", "EMail FormsLayout", "x"), "");
  EXPECT_EQ(settings.readString("Vellumine", "EMail Logon User", "x"), "");

  // A logon already in the file is never overwritten.
  settings.writeString("Vellumine", "EMail Logon User", "bob");
  // The current storePassword form is used here. The existing logon in the file still wins.
  settings.writeString("Vellumine", "EMail FormsLayout", storePassword("other"));
  EXPECT_FALSE(migrateStoredLogon(settings, logonStore));
  EXPECT_EQ(logonStore.load().user, "ann");
}

}  // namespace

int main(int argc, char** argv) {
  // Test discovery runs this binary outside ctest's environment, often without a display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The application object must exist before any widget test runs. It takes the arguments first,
  // and gtest then parses its own flags.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
