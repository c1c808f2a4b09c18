// The welcome dialog, the About line, help pages and placement from the settings. URLs the editor
// hands to the desktop are caught here instead of starting a browser.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ui/EditorDialogs.h"

using namespace vlm::editor;

// Receives the URLs that QDesktopServices would hand to the desktop. The slot is looked up by the
// name "open" at run time, so it must stay a slot of that name in a Q_OBJECT class; this is why
// the moc output is included at the end.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls.push_back(url); }
};

namespace {

// Routes https and file URLs to the catcher for its lifetime and unregisters both in the
// destructor, so no handler points at the catcher after it is gone.
struct CaughtUrls {
  UrlCatcher catcher;
  CaughtUrls() {
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("file", &catcher, "open");
  }
  ~CaughtUrls() {
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
  }
};

}  // namespace

TEST(WelcomeDialogTest, ATipClosesItselfAndTheWebBoxOpensTheHomePage) {
  CaughtUrls caught;
  // The short second argument lets the dialog's own timer accept it, so exec returns Accepted with
  // no input and no URL is opened.
  WelcomeDialog welcome(nullptr, 50);
  std::vector<std::string> tips(welcomeTips(), welcomeTips() + kTipCount);
  // The tip shown must be one of the kTipCount welcome tips.
  EXPECT_NE(std::find(tips.begin(), tips.end(), welcome.tip().toStdString()), tips.end());
  EXPECT_EQ(welcome.exec(), QDialog::Accepted);  // the timer acts as OK
  EXPECT_TRUE(caught.catcher.urls.empty());

  // A long timer keeps this dialog open while the web box is clicked; the click both hides it and
  // sends exactly one URL, the home page.
  WelcomeDialog again(nullptr, 60000);
  again.show();
  again.webBox()->click();
  EXPECT_FALSE(again.isVisible());
  ASSERT_EQ(caught.catcher.urls.size(), 1u);
  EXPECT_EQ(caught.catcher.urls[0].toString().toStdString(), kHomePage);
}

TEST(EditorHelp, PagesAndTheReleaseLine) {
  EXPECT_TRUE(QRegularExpression("^Version 1 Release level \\d{4}\\.\\d{2}\\.\\d{2}$").match(releaseLevelLine()).hasMatch());
  EXPECT_TRUE(helpPagePath(0).endsWith("/velledit-help/contents.html"));
  EXPECT_TRUE(helpPagePath(0x20000 + 139).endsWith("/velledit-help/131211.html"));
  CaughtUrls caught;
  EditorUnderTest editor;
  editor.window->start();
  // dispatch(38) and F1 each ask for help, giving the two URLs checked below.
  editor.window->dispatch(38);
  QTest::keyClick(editor.window.get(), Qt::Key_F1);
  ASSERT_EQ(caught.catcher.urls.size(), 2u);
  // No page of its own: the contents.
  EXPECT_EQ(caught.catcher.urls[0].toLocalFile(), helpPagePath(0));
  EXPECT_EQ(caught.catcher.urls[1].toLocalFile(), helpPagePath(0));
}

TEST(EditorPlacement, WindowFromTheSettings) {
  EditorUnderTest editor;
  editor.settings.writeInt(kEditorSection, "Window Left", 30);
  editor.settings.writeInt(kEditorSection, "Window Top", 40);
  editor.settings.writeInt(kEditorSection, "Window Width", 700);
  editor.settings.writeInt(kEditorSection, "Window Height", 560);
  editor.window->start();
  // The saved width and height apply unless the window's minimum is larger; a minimum width of
  // 800, for example, would win over the stored 700.
  EXPECT_EQ(editor.window->size(), QSize(std::max(700, editor.window->minimumWidth()),
                                         std::max(560, editor.window->minimumHeight())));
  EXPECT_EQ(editor.window->pos(), QPoint(30, 40));
  EXPECT_EQ(editor.window->windowTitle().toStdString(), "Vellumine VellEdit");
}

TEST(EditorHelp, AboutItemShowsTitleAndReleaseLine) {
  EditorUnderTest editor;
  editor.window->start();
  QStringList texts;
  // The zero-delay timer fires inside the modal loop that dispatch(37) starts. It reads every
  // label of the box, then accepts the box so that dispatch returns.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName().toStdString(), "AboutBox");
    for (QLabel* label : box->findChildren<QLabel*>()) texts << label->text();
    static_cast<QDialog*>(box)->accept();
  });
  editor.window->dispatch(37);
  EXPECT_TRUE(texts.contains("Vellumine VellEdit"));
  EXPECT_TRUE(texts.contains(releaseLevelLine()));
}

#include "EditorDialogsTest.moc"
