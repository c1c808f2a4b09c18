// The hand-off path end to end through xdg-email: a fake mail program (xdg-email's hook on PATH)
// receives the final mailto URI; its attachments are read back as the mail program would. The
// availability check against a real desktop entry registered with xdg-mime.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <sys/stat.h>

#include "MailUiFixture.h"
#include "platform/MailHandOff.h"
#include "shell/CommandIds.h"
#include "shell/MainWindow.h"

using namespace vlm;
using namespace mailtest;
using sharetest::TempDir;

namespace {

// A folder on PATH holding xdg-email-hook.sh, which writes the URI it gets and exits with status.
struct FakeMailProgram {
  TempDir bin;
  std::string uriFile = bin.file("uri.txt");
  ScopedEnv path;
  explicit FakeMailProgram(int status)
      : path("PATH", bin.path + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")) {
    sharetest::writeFile(bin.file("xdg-email-hook.sh"),
                         "#!/bin/sh\nprintf '%s' \"$1\" > '" + uriFile + "'\nexit " + std::to_string(status) + "\n");
    chmod(bin.file("xdg-email-hook.sh").c_str(), 0755);
  }
  QUrlQuery query() const {
    QUrl uri(QString::fromStdString(sharetest::readFile(uriFile)));
    EXPECT_EQ(uri.scheme(), "mailto");
    EXPECT_TRUE(uri.path().isEmpty()) << "no recipient: " << uri.path().toStdString();
    return QUrlQuery(uri.query(QUrl::FullyEncoded));
  }
};

std::vector<std::string> names(int count) {
  std::vector<std::string> result;
  for (int i = 0; i < count; ++i) result.push_back("photo" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".jpg");
  result[3] = "sub/dir.jpg";  // a library made elsewhere may hold "/" in a name
  result[4] = "..";
  return result;
}

// The mail program runs on beside the program; its end comes as an event.
bool handOffEnded(MainWindow& window) {
  return QTest::qWaitFor([&window] { return window.findChildren<QProcess*>().isEmpty(); }, 30000);
}

}  // namespace

TEST(MailHandOff, TwentyOfTwentyFiveSelectedPhotosReachTheMailProgramFromAPrivateFolder) {
  FakeMailProgram mailer(0);
  MailWindow w(names(25));
  w.browse.panes->selectAll();
  ASSERT_EQ(w.browse.panes->selectedPhotos().size(), 25u);
  w.window().runCommand(cmd::EmailPhoto);
  ASSERT_TRUE(handOffEnded(w.window()));
  ASSERT_EQ(w.browse.messages, std::vector<QString>{"Maximum of 20 photos may be sent"});

  QUrlQuery query = mailer.query();
  EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Attached Photos");
  EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "Hope that you like the attached photos");
  QStringList attached = query.allQueryItemValues("attach", QUrl::FullyDecoded);
  ASSERT_EQ(attached.size(), 20);
  std::vector<std::string> listed = w.browse.listedNames();
  QString folder = QFileInfo(attached[0]).absolutePath();
  EXPECT_EQ(QFileInfo(folder).absolutePath(), QString::fromStdString(w.tmp.path));
  EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("~VLMMail_"));
  struct stat info {};
  ASSERT_EQ(stat(folder.toStdString().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  for (int i = 0; i < 20; ++i) {
    QFileInfo file(attached[i]);
    EXPECT_EQ(file.absolutePath(), folder);
    std::string expected = listed[i] == "sub/dir.jpg" ? "sub_dir.jpg.jpg" : listed[i] == ".." ? "_.jpg" : listed[i] + ".jpg";
    EXPECT_EQ(file.fileName().toStdString(), expected);
    // The best picture (400 x 300) fitted into the 320 x 200 box, as a JPEG.
    QImageReader reader(attached[i]);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(266, 200)) << expected;
  }
}

TEST(MailHandOff, TheBoxFollowsTheSettingAndAFailingMailProgramIsReported) {
  FakeMailProgram mailer(3);
  MailWindow w(names(6));
  w.browse.settings.writeInt(kSettingsSection, "EMailAttachmentSize", 1);
  w.browse.panes->selectAll();
  w.window().runCommand(cmd::EmailPhoto);
  EXPECT_TRUE(w.browse.messages.empty()) << "the program does not wait for the mail program";
  ASSERT_TRUE(handOffEnded(w.window()));
  EXPECT_EQ(w.browse.messages, std::vector<QString>{"Error occurred trying to send message!"});
  QStringList attached = mailer.query().allQueryItemValues("attach", QUrl::FullyDecoded);
  ASSERT_EQ(attached.size(), 6);
  EXPECT_EQ(QImageReader(attached[0]).size(), QSize(533, 400));
  // The files stay for the mail program, which reads them after the hand-off returns.
  for (const QString& file : attached) EXPECT_TRUE(QFileInfo::exists(file));

  // A hand-edited size outside the four choices is the smallest box, never 0 x 0.
  w.browse.messages.clear();
  w.browse.settings.writeInt(kSettingsSection, "EMailAttachmentSize", 7);
  w.window().runCommand(cmd::EmailPhoto);
  ASSERT_TRUE(handOffEnded(w.window()));
  attached = mailer.query().allQueryItemValues("attach", QUrl::FullyDecoded);
  ASSERT_EQ(attached.size(), 6);
  EXPECT_EQ(QImageReader(attached[0]).size(), QSize(266, 200));
}

TEST(MailHandOff, ACurrentPhotoWithoutSelectionHandsOverNoFilesAndNoCurrentPhotoNothing) {
  FakeMailProgram mailer(0);
  MailWindow w({"a.jpg", "b.jpg"});
  w.browse.panes->selection().clearSelection();
  ASSERT_NE(w.window().currentPhoto(), nullptr);
  w.window().runCommand(cmd::EmailPhoto);
  ASSERT_TRUE(handOffEnded(w.window()));
  EXPECT_TRUE(w.browse.messages.empty());
  QUrlQuery query = mailer.query();
  EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Attached Photos");
  EXPECT_TRUE(query.allQueryItemValues("attach").isEmpty());
  EXPECT_TRUE(QDir(QString::fromStdString(w.tmp.path)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
      << "no folder for a send without pictures";

  sharetest::runCommand({"rm", "-f", mailer.uriFile});
  w.window().setCurrentPhoto(nullptr);
  w.window().runCommand(cmd::EmailPhoto);
  EXPECT_EQ(w.browse.messages, std::vector<QString>{"Photo must be selected before picture can be sent"});
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(mailer.uriFile)));
}

TEST(MailHandOff, AvailableOnlyWithARegisteredMailtoHandler) {
  IsolatedDesktop desktop;
  EXPECT_FALSE(mailHandOffAvailable());
  EXPECT_EQ(mailtoHandler(), "");
  sharetest::CommandResult set = desktop.registerMailto("fake-mail.desktop", "Fake Mail");
  ASSERT_EQ(set.status, 0) << set.out;
  EXPECT_EQ(mailtoHandler(), "fake-mail.desktop");
  EXPECT_TRUE(mailHandOffAvailable());
}
