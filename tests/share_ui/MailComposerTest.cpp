// The composer over a real main window and library: drops from the photo list into the
// attachment list and the body, pictures resized by their handles, the size estimate and its
// warning, the keys that must not lose a message, closing, and sends to a real SMTP server
// whose received message Python's email package takes apart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTextDocument>
#include <cstdlib>
#include <iostream>

#include "MailUiFixture.h"
#include "browse/PictureView.h"
#include "share/MessageSizeEstimate.h"
#include "share/ui/ComposerBody.h"
#include "share/ui/MailComposer.h"
#include "shell/CommandIds.h"
#include "shell/MainWindow.h"

using namespace vlm;
using namespace mailtest;
using sharetest::TempDir;

namespace {

// The drag format the photo list produces. drop() wraps a dragBlock under it.
constexpr const char* kMime = "application/x-vlmimagecopy";

// HOME points at a temporary folder so that settings and desktop lookups stay inside the test.
// askDiscard is replaced by a hook that logs each question in questions and answers with discard.
// listBefore keeps the photo list's width from before the composer opened.
struct Composer : ::testing::Test {
  TempDir home;
  ScopedEnv homeEnv{"HOME", home.path};
  std::unique_ptr<MailWindow> w;
  std::vector<QString> questions;
  bool discard = false;
  int listBefore = -1;

  // Settings are written before the command runs because the composer reads its sender and server
  // when it opens. An empty server gives no composer and a null return, unless another source
  // supplies one.
  MailComposer* open(const std::string& server = "mail.home.org", const std::vector<std::string>& photos = {"red.jpg", "green.jpg", "blue.jpg"}) {
    w = std::make_unique<MailWindow>(photos);
    w->browse.settings.writeInt(kSettingsSection, "EMail Primary Option", 1);
    w->browse.settings.writeString(kSettingsSection, "EMailFromAddress", "me@home.org");
    w->browse.settings.writeString(kSettingsSection, "EMailServerAddress", server);
    w->window().show();
    w->window().activateWindow();
    QApplication::processEvents();
    // Index 1 of the outer splitter is the photo list, whose width the composer changes while it
    // is open.
    listBefore = w->window().outerSplitter()->sizes()[1];
    w->window().runCommand(cmd::EmailPhoto);
    MailComposer* c = composer();
    if (c) {
      c->askDiscard = [this](const QString& q) {
        questions.push_back(q);
        return discard;
      };
    }
    return c;
  }
  // Closed composers can remain children of the picture view, so only open ones count. Finding
  // more than one fails the test.
  MailComposer* composer() {
    MailComposer* open = nullptr;
    for (QObject* child : w->browse.panes->pictureView().children())
      if (auto* c = dynamic_cast<MailComposer*>(child); c && !c->isClosed()) {
        EXPECT_EQ(open, nullptr) << "one composer at a time";
        open = c;
      }
    return open;
  }
  // Sends the enter and drop events straight to the target and synchronously, so their effects are
  // visible as soon as this returns. The QMimeData only has to outlive the two calls.
  static void drop(QWidget* target, const QByteArray& block) {
    QMimeData data;
    data.setData(kMime, block);
    QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
  }
};

// The status bar's message label, where the size estimate and its warning appear.
QString statusLine(MainWindow& window) { return window.findChild<QLabel*>("statusMessage")->text(); }

}  // namespace

TEST_F(Composer, OpensOverThePicturePaneAndClosingGivesTheListItsWidthBack) {
  MailComposer* c = open();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->parentWidget(), &w->browse.panes->pictureView());
  EXPECT_EQ(c->geometry(), w->browse.panes->pictureView().rect());
  EXPECT_TRUE(w->window().state().emailWindowOpen);
  EXPECT_EQ(statusLine(w->window()), "E-Mail message with drag and drop image support");
  EXPECT_EQ(c->fromField()->text(), "me@home.org");
  EXPECT_TRUE(c->fromField()->isReadOnly());
  EXPECT_EQ(QApplication::focusWidget(), c->toButton());
  EXPECT_EQ(c->body()->document()->defaultFont().family(), "Arial");
  EXPECT_EQ(c->body()->document()->defaultFont().pointSize(), 10);
  EXPECT_EQ(w->window().outerSplitter()->sizes()[1], 172);
  for (int id : {1118, 1, 2, 1107, 1103, 1108, 1104, 1105, 1109, 1117})
    EXPECT_NE(c->findChild<QWidget*>(QString::number(id)), nullptr) << id;
  // The command again does not make a second composer.
  w->window().runCommand(cmd::EmailPhoto);
  EXPECT_EQ(composer(), c);

  // Both address buttons report the missing address book through the browse messages rather than
  // opening anything.
  QTest::mouseClick(c->toButton(), Qt::LeftButton);
  QTest::mouseClick(c->ccButton(), Qt::LeftButton);
  EXPECT_EQ(w->browse.messages, (std::vector<QString>{"Address Book is not available", "Address Book is not available"}));

  QTest::mouseClick(c->cancelButton(), Qt::LeftButton);  // empty: closes without asking
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(composer(), nullptr);
  EXPECT_FALSE(w->window().state().emailWindowOpen);
  EXPECT_EQ(w->window().outerSplitter()->sizes()[1], listBefore);
  EXPECT_NE(listBefore, 172);
  EXPECT_EQ(statusLine(w->window()), "Ready");
}

TEST_F(Composer, WithoutAddressesItSaysSoAndCloses) {
  EXPECT_EQ(open(""), nullptr);
  // With no server in the settings and no mailto program to ask, the command reports kNoAddresses
  // and leaves no composer.
  EXPECT_EQ(w->browse.messages.back().toStdString(), kNoAddresses);
  EXPECT_FALSE(w->window().state().emailWindowOpen);
}

TEST_F(Composer, MissingAddressesComeFromTheMailtoProgramsDefaultAccount) {
  // Thunderbird is the desktop's mailto program; its default profile names the account.
  IsolatedDesktop desktop;
  sharetest::runCommand({"mkdir", "-p", home.path + "/.thunderbird/abc.default"});
  ASSERT_EQ(desktop.registerMailto("thunderbird.desktop", "Mail").status, 0);
  sharetest::writeFile(home.path + "/.thunderbird/profiles.ini",
                       "[Profile0]\nName=default\nIsRelative=1\nPath=abc.default\nDefault=1\n");
  // The prefs form a chain. The default account names an identity, which gives an address and an
  // SMTP server id, and that id gives a host and port. Only host and port are used, joined as
  // "host:port".
  sharetest::writeFile(home.path + "/.thunderbird/abc.default/prefs.js",
                       "user_pref(\"mail.accountmanager.defaultaccount\", \"account1\");\n"
                       "user_pref(\"mail.account.account1.identities\", \"id1\");\n"
                       "user_pref(\"mail.identity.id1.useremail\", \"found@home.example\");\n"
                       "user_pref(\"mail.identity.id1.smtpServer\", \"smtp1\");\n"
                       "user_pref(\"mail.smtpserver.smtp1.hostname\", \"smtp.home.example\");\n"
                       "user_pref(\"mail.smtpserver.smtp1.port\", 587);\n");
  MailComposer* c = open("");
  ASSERT_NE(c, nullptr) << (w->browse.messages.empty() ? "" : w->browse.messages.back().toStdString());
  EXPECT_EQ(c->fromField()->text(), "me@home.org");  // the settings' address stays
  EXPECT_EQ(c->serverAddress(), "smtp.home.example:587");
}

TEST_F(Composer, AttachmentDropsKeepOneEntryPerNameAndSizeAndDeleteRemoves) {
  MailComposer* c = open();
  ASSERT_NE(c, nullptr);
  // Duplicate names within a drop, and across drops at the same size, collapse into one entry.
  drop(c->attachmentList(), dragBlock({"red.jpg", "green.jpg", "red.jpg"}));
  drop(c->attachmentList(), dragBlock({"green.jpg"}));
  EXPECT_EQ(c->attachmentEntries(), (std::vector<std::string>{"red.jpg (320x200)", "green.jpg (320x200)"}));
  // The last estimate ran before the second entry was added.
  EXPECT_EQ(statusLine(w->window()), QString::fromStdString(messageSizeStatus(100 + 2 * (6 * 320 * 200 / 20))));
  // Setting 1 selects the 640 x 400 box. The same photo at another size therefore gets its own
  // entry.
  w->browse.settings.writeInt(kSettingsSection, "EMailAttachmentSize", 1);
  drop(c->attachmentList(), dragBlock({"red.jpg"}));
  ASSERT_EQ(c->attachmentList()->count(), 3);
  EXPECT_EQ(c->attachmentList()->itemText(2), "red.jpg (640x400)");
  // A hand-edited size still gives an entry with a size suffix.
  w->browse.settings.writeInt(kSettingsSection, "EMailAttachmentSize", -4);
  drop(c->attachmentList(), dragBlock({"blue.jpg"}));
  EXPECT_EQ(c->attachmentEntries().back(), "blue.jpg (320x200)");

  // With the popup closed, the Delete key reaches the list itself.
  c->attachmentList()->hidePopup();
  c->attachmentList()->setCurrentIndex(1);
  QTest::keyClick(c->attachmentList(), Qt::Key_Delete);
  EXPECT_EQ(c->attachmentEntries(),
            (std::vector<std::string>{"red.jpg (320x200)", "red.jpg (640x400)", "blue.jpg (320x200)"}));
  // Removing entry 1 moves the current entry back to 0.
  EXPECT_EQ(c->attachmentList()->currentIndex(), 0);
  // Two 320 x 200 entries plus one at 640 x 400 give 100 + 38400 + 6 * 640 * 400 / 20 = 100 +
  // 38400 + 76800 = 115300.
  EXPECT_EQ(statusLine(w->window()),
            QString::fromStdString(messageSizeStatus(100 + 2 * (6 * 320 * 200 / 20) + 6 * 640 * 400 / 20)));

  // A block from another program that claims more than it holds, its last name cut off.
  QByteArray broken = dragBlock({"green.jpg"});
  // The first two bytes are overwritten and the last name is cut short. The block then holds less
  // than its header claims, yet the readable "green.jpg" is still taken.
  broken[0] = '\xff';
  broken[1] = '\xff';
  broken.chop(1);
  broken.append("blue");
  drop(c->attachmentList(), broken);
  EXPECT_EQ(c->attachmentEntries().back(), "green.jpg (320x200)");
}

TEST_F(Composer, BodyDropsTypeALineFeedThenFittedPicturesThatHandlesResize) {
  MailComposer* c = open();
  ASSERT_NE(c, nullptr);
  c->body()->setPlainText("Hi");
  c->body()->moveCursor(QTextCursor::End);
  // The drop first adds a line feed after "Hi", then the pictures.
  drop(c->body()->viewport(), dragBlock({"red.jpg", "green.jpg", "blue.jpg"}));
  QString text = c->body()->toPlainText();
  EXPECT_EQ(text.left(3), "Hi\n");
  std::vector<InlinePicture> pictures = c->body()->inlinePictures();
  ASSERT_EQ(pictures.size(), 3u);
  for (const InlinePicture& p : pictures) {
    // The 400 x 300 display picture fitted into the 320 x 200 box: 300 scales to 200 and 400 to
    // 266.67, which becomes 266.
    EXPECT_EQ(std::make_pair(p.width, p.height), std::make_pair(266, 200)) << p.fileName;  // 400 x 300 fitted
    // Each picture is an object in the text, so its position holds the object replacement
    // character.
    EXPECT_EQ(text[static_cast<qsizetype>(p.position)], QChar::ObjectReplacementCharacter);
  }
  EXPECT_EQ(pictures[0].fileName, "red.jpg");
  EXPECT_EQ(pictures[2].fileName, "blue.jpg");
  // A photo the library does not hold inserts nothing.
  drop(c->body()->viewport(), dragBlock({"missing.jpg"}));
  EXPECT_EQ(c->body()->inlinePictures().size(), 3u);

  // Handles: the picture is replaced at the new size, never below 50 x 50.
  ASSERT_TRUE(c->body()->selectPictureAt(static_cast<int>(pictures[1].position)));
  ASSERT_TRUE(c->body()->selectedFrame().has_value());
  EXPECT_EQ(c->body()->selectedFrame()->size(), QSize(266, 200));
  // The picture is refitted into a box of at least 50 x 50, here 100 x 50. Fitting 400 x 300 into
  // that gives 50 / 300 of the size, which is 66 x 50.
  ASSERT_TRUE(c->body()->resizeSelectedPicture(100, 20));
  pictures = c->body()->inlinePictures();
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[1].fileName, "green.jpg");
  EXPECT_EQ(std::make_pair(pictures[1].width, pictures[1].height), std::make_pair(66, 50));
  // The estimate ran with the change of the frame before the picture was replaced.
  std::int64_t expected = 2 * c->body()->toPlainText().size() + 100 + 3 * ((6 * 266 * 200 + 100) / 20) +
                          6 * (100 - 266) * std::abs(50 - 200) / 20;
  EXPECT_EQ(statusLine(w->window()), QString::fromStdString(messageSizeStatus(expected)));

  // Copied and pasted within the body, a picture stays a picture of its photo.
  ASSERT_TRUE(c->body()->selectPictureAt(static_cast<int>(pictures[2].position)));
  c->body()->copy();
  c->body()->moveCursor(QTextCursor::End);
  c->body()->paste();
  ASSERT_EQ(c->body()->inlinePictures().size(), 4u);
  EXPECT_EQ(c->body()->inlinePictures()[3].fileName, "blue.jpg");
  EXPECT_EQ(c->body()->inlinePictures()[3].width, 266);
  // Text from elsewhere brings no picture and no stand-in character.
  auto* foreign = new QMimeData;
  foreign->setText(QString("x") + QChar::ObjectReplacementCharacter + "y");
  QApplication::clipboard()->setMimeData(foreign);
  c->body()->paste();
  EXPECT_TRUE(c->body()->toPlainText().endsWith("xy"));
  EXPECT_EQ(c->body()->inlinePictures().size(), 4u);
  pictures = c->body()->inlinePictures();

  // Dragging a corner handle with the mouse.
  ASSERT_TRUE(c->body()->selectPictureAt(static_cast<int>(pictures[0].position)));
  // Dragging the bottom-right handle to the top-left corner plus (133, 99) asks for about half the
  // fitted 266 x 200. The result keeps the 4:3 shape, 133 x 100.
  QRect frame = *c->body()->selectedFrame();
  QWidget* viewport = c->body()->viewport();
  // Mouse events go straight to the viewport, carrying the matching global position, the way the
  // body's handle tracking receives them.
  auto mouse = [viewport](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  };
  QPoint to = frame.topLeft() + QPoint(133, 99);
  mouse(QEvent::MouseButtonPress, frame.bottomRight(), Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  pictures = c->body()->inlinePictures();
  EXPECT_EQ(std::make_pair(pictures[0].width, pictures[0].height), std::make_pair(133, 100));
}

TEST_F(Composer, TheSizeWarningComesOncePerComposer) {
  MailComposer* c = open();
  ASSERT_NE(c, nullptr);
  // Setting 3 gives pictures large enough for the estimate to cross the warning threshold on the
  // first drop. The later drops cross it again, but the warning is not repeated.
  w->browse.settings.writeInt(kSettingsSection, "EMailAttachmentSize", 3);
  drop(c->attachmentList(), dragBlock({"red.jpg", "green.jpg"}));
  drop(c->attachmentList(), dragBlock({"blue.jpg"}));
  drop(c->body()->viewport(), dragBlock({"blue.jpg"}));
  EXPECT_EQ(std::count(w->browse.messages.begin(), w->browse.messages.end(), QString(kMessageSizeWarning)), 1);
  EXPECT_TRUE(c->sizeWarningShown());
}

TEST_F(Composer, EnterNeverSendsOrClosesAndEscapeAsksBeforeDiscarding) {
  MailComposer* c = open();
  ASSERT_NE(c, nullptr);
  // The pointer rests over the photo list, right of the composer.
  QCursor::setPos(c->mapToGlobal(QPoint(c->width() + 20, 40)));
  c->toField()->setFocus();
  QTest::keyClicks(c->toField(), "you@away.org");
  // Return and Enter in the address and subject fields only move focus to the next field; in the
  // body, Return breaks the line.
  QTest::keyClick(c->toField(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), c->ccField());
  QTest::keyClick(c->ccField(), Qt::Key_Enter);
  EXPECT_EQ(QApplication::focusWidget(), c->subjectField());
  QTest::keyClicks(c->subjectField(), "Hello");
  QTest::keyClick(c->subjectField(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), c->body());
  QTest::keyClicks(c->body(), "line");
  QTest::keyClick(c->body(), Qt::Key_Return);
  QTest::keyClicks(c->body(), "two");
  EXPECT_EQ(c->body()->toPlainText(), "line\ntwo");
  // On these widgets Return must neither send nor close the message. Each iteration checks that
  // the same composer is still open.
  for (QWidget* elsewhere : std::initializer_list<QWidget*>{c->fromField(), c->sendButton(), c->cancelButton(),
                                                            c->attachmentList()}) {
    elsewhere->setFocus();
    QTest::keyClick(elsewhere, Qt::Key_Return);
    ASSERT_EQ(composer(), c) << elsewhere->objectName().toStdString();
  }
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(c->toField()->text(), "you@away.org");

  // Escape and Cancel ask; No keeps everything.
  QTest::keyClick(c->subjectField(), Qt::Key_Escape);
  QTest::mouseClick(c->cancelButton(), Qt::LeftButton);
  // Each attempt asks the same question. The answer false keeps the composer open with everything
  // typed.
  EXPECT_EQ(questions, (std::vector<QString>{kDiscardQuestion, kDiscardQuestion}));
  ASSERT_EQ(composer(), c);
  EXPECT_EQ(c->subjectField()->text(), "Hello");
  discard = true;
  QTest::keyClick(c->body(), Qt::Key_Escape);
  EXPECT_EQ(composer(), nullptr);
}

TEST_F(Composer, OpeningAnotherLibraryClosesIt) {
  MailComposer* c = open();
  ASSERT_NE(c, nullptr);
  c->toField()->setText("you@away.org");
  // Opening a library, even one already open and with a message started, closes the composer.
  ASSERT_TRUE(w->browse.open(w->library));
  EXPECT_EQ(composer(), nullptr);
  EXPECT_FALSE(w->window().state().emailWindowOpen);
}

TEST_F(Composer, SendGoesToTheServerWithInlinePicturesAtTheirSizesAndClosesTheComposer) {
  TempDir received;
  // A local aiosmtpd server stores each message it receives under received.
  sharetest::SmtpPeer peer(received.path, {"aiosmtpd"});
  MailComposer* c = open(peer.address());
  ASSERT_NE(c, nullptr);
  c->toField()->setText("you@away.org");
  c->subjectField()->setText("Two pictures");
  c->body()->setPlainText("Look:");
  c->body()->moveCursor(QTextCursor::End);
  drop(c->body()->viewport(), dragBlock({"red.jpg", "green.jpg"}));
  std::vector<InlinePicture> pictures = c->body()->inlinePictures();
  ASSERT_EQ(pictures.size(), 2u);
  ASSERT_TRUE(c->body()->selectPictureAt(static_cast<int>(pictures[1].position)));
  ASSERT_TRUE(c->body()->resizeSelectedPicture(160, 100));
  c->body()->moveCursor(QTextCursor::End);
  c->body()->insertPlainText("\nBye");
  // The attachment box becomes 640 x 400. The 400 x 300 picture is scaled up to fill its height:
  // 300 becomes 400 and 400 becomes 533.
  w->browse.settings.writeInt(kSettingsSection, "EMailAttachmentSize", 1);
  drop(c->attachmentList(), dragBlock({"blue.jpg"}));
  c->attachmentList()->hidePopup();
  if (const char* shots = std::getenv("SCREENSHOT_DIR")) {
    QApplication::processEvents();
    w->window().grab().save(QString::fromUtf8(shots) + "/composer-two-pictures.png");
  }
  // Recomputes the estimate with no frame change, so the status line holds the final figure for
  // the message as sent.
  c->EstimateMessageSize(0, 0);
  QString estimateText = statusLine(w->window());

  std::vector<QString> notices;
  std::string sent;
  // Replaces the progress dialog's run. Questions are answered no, notices are collected, and
  // logon is declined. The message text that went out is kept so it can be compared with the
  // estimate.
  c->runSend = [&](MailSendProgress& progress) {
    progress.setPrompts({[](const QString&) { return false; }, [&](const QString& n) { notices.push_back(n); },
                         [](MailLogon&, bool&) { return false; }});
    int result = progress.exec();
    sent = progress.message();
    return result;
  };
  QTest::mouseClick(c->sendButton(), Qt::LeftButton);
  EXPECT_TRUE(notices.empty()) << notices[0].toStdString();
  ASSERT_EQ(peer.messageCount(), 1);
  EXPECT_EQ(composer(), nullptr);

  sharetest::MessageReport report = sharetest::checkMessage(peer.message(0));
  EXPECT_EQ(report.first("structure"),
            "multipart/mixed(multipart/alternative(text/plain,multipart/related(text/html,image/jpeg,image/jpeg)),"
            "image/jpeg)");
  std::vector<std::string> images = report.all("image");
  ASSERT_EQ(images.size(), 3u);
  EXPECT_NE(images[0].find("red.jpg.jpg"), std::string::npos);
  // Each picture keeps the size it was fitted to in the body, and the message fits the display
  // picture into that size again: 400 x 300 into 266 x 200 is 266 x 199.
  auto refit = [](std::pair<int, int> box) {
    auto [width, height] = sharetest::fitSize(400, 300, box.first, box.second);
    return std::to_string(width) + "x" + std::to_string(height);
  };
  EXPECT_EQ(images[0].substr(images[0].rfind('|') + 1), refit({266, 200}));
  EXPECT_EQ(images[1].substr(images[1].rfind('|') + 1), refit({133, 100}));
  EXPECT_NE(images[2].find("blue.jpg.jpg"), std::string::npos);
  EXPECT_EQ(images[2].substr(images[2].rfind('|') + 1), "533x400");
  // The plain-text alternative shows each inline picture as " [Image]", with CRLF line ends.
  EXPECT_EQ(report.first("plain"), "Look:\r\n [Image] [Image]\r\nBye\r\n");
  EXPECT_EQ(report.first("subject"), "Two pictures");
  EXPECT_TRUE(report.all("defect").empty()) << report.first("defect");

  // How the composer's estimate compares with what really went out.
  double estimate = estimateText.section("approximately ", 1).section("MB", 0, 0).toDouble() * 1e6;
  double ratio = estimate / static_cast<double>(sent.size());
  std::cout << "size estimate " << estimate << " bytes, message " << sent.size() << " bytes, ratio " << ratio << "\n";
  RecordProperty("estimate_ratio", std::to_string(ratio));
  EXPECT_GT(estimate, 0);
}

TEST_F(Composer, AFailedSendKeepsEverythingTyped) {
  // Port 1 on the loopback address refuses the connection, so sending fails at once.
  MailComposer* c = open("127.0.0.1:1");
  ASSERT_NE(c, nullptr);
  c->toField()->setText("you@away.org");
  c->subjectField()->setText("Kept");
  drop(c->body()->viewport(), dragBlock({"red.jpg"}));
  drop(c->attachmentList(), dragBlock({"green.jpg"}));
  c->attachmentList()->hidePopup();
  std::vector<QString> notices;
  c->runSend = [&](MailSendProgress& progress) {
    progress.setPrompts({[](const QString&) { return false; }, [&](const QString& n) { notices.push_back(n); },
                         [](MailLogon&, bool&) { return false; }});
    return progress.exec();
  };
  QTest::mouseClick(c->sendButton(), Qt::LeftButton);
  // The failure arrives as exactly one notice. The composer stays open with its subject, inline
  // picture and attachment intact.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].contains("Connection refused")) << notices[0].toStdString();
  ASSERT_EQ(composer(), c);
  EXPECT_EQ(c->subjectField()->text(), "Kept");
  EXPECT_EQ(c->body()->inlinePictures().size(), 1u);
  EXPECT_EQ(c->attachmentEntries().size(), 1u);
}
