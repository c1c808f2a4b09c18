// The export options window and the duplicate window, driven like a user would: controls loaded
// from and read back into the options, the question before exporting into the root or the home
// folder, and each of the seven duplicate buttons (and Escape).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "../share/ShareTestSupport.h"
#include "share/PhotoExport.h"
#include "share/ui/ExportFilesDialog.h"
#include "shell/FolderPicker.h"

using namespace vlm;
using namespace sharetest;

namespace {

template <typename T>
T* child(QWidget& parent, const char* id) {
  T* widget = parent.findChild<T*>(id);
  EXPECT_NE(widget, nullptr) << id;
  return widget;
}

struct ExportDialogTest : ::testing::Test {
  TempDir dir;
  std::vector<QString> pickerMessages;
  std::vector<QString> questions;
  bool answer = false;

  std::unique_ptr<ExportFilesDialog> dialog(const ExportOptions& options) {
    auto d = std::make_unique<ExportFilesDialog>(options);
    d->askYesNo = [this](const QString& q) {
      questions.push_back(q);
      return answer;
    };
    return d;
  }
};

TEST_F(ExportDialogTest, ControlsShowTheOptionsAndGiveThemBack) {
  ExportOptions options;
  options.imageSize = 6;
  options.width = 320;
  options.height = 0;
  options.original = true;
  options.sound = true;
  options.xml = true;
  options.outputDir = QFile::encodeName(QString::fromStdString(dir.path)).toStdString();
  auto d = dialog(options);
  EXPECT_TRUE(child<QRadioButton>(*d, "1081")->isChecked());
  EXPECT_EQ(child<QSpinBox>(*d, "1245")->value(), 320);
  EXPECT_TRUE(child<QRadioButton>(*d, "1004")->isChecked());
  EXPECT_FALSE(child<QCheckBox>(*d, "1249")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(*d, "1250")->isChecked());
  EXPECT_FALSE(child<QCheckBox>(*d, "1251")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(*d, "1252")->isChecked());

  child<QRadioButton>(*d, "1076")->setChecked(true);
  child<QSpinBox>(*d, "1246")->setValue(5000);  // the field takes 0 to 3000
  child<QRadioButton>(*d, "1003")->setChecked(true);
  child<QCheckBox>(*d, "1249")->setChecked(true);
  child<QCheckBox>(*d, "1251")->setChecked(true);
  ExportOptions out = d->options();
  EXPECT_EQ(out.imageSize, 1);
  EXPECT_EQ(out.width, 320);
  EXPECT_EQ(out.height, 3000);
  EXPECT_FALSE(out.original);
  EXPECT_TRUE(out.enlarge && out.sound && out.photoInfo && out.xml);
  EXPECT_EQ(out.outputDir, options.outputDir);
  d->accept();
  EXPECT_TRUE(questions.empty());  // an ordinary folder asks nothing
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(ExportDialogTest, RootAndHomeFoldersAskFirst) {
  for (const QString& folder : {QString("/"), QDir::homePath()}) {
    ExportOptions options;
    options.outputDir = QFile::encodeName(folder).toStdString();
    auto d = dialog(options);
    questions.clear();
    answer = false;
    d->accept();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Are you sure that you want to export to " + folder);
    EXPECT_NE(d->result(), QDialog::Accepted);  // No keeps the window open
    answer = true;
    d->accept();
    EXPECT_EQ(d->result(), QDialog::Accepted);
  }
}

TEST_F(ExportDialogTest, AFolderNameOutsideLatin1SurvivesTheRoundTrip) {
  std::string folder = dir.path + "/\xE2\x82\xAC-\xC3\xA9";  // UTF-8 bytes on disk
  ASSERT_TRUE(QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(folder))));
  ExportOptions options;
  options.outputDir = folder;
  auto d = dialog(options);
  EXPECT_EQ(d->options().outputDir, folder);
}

TEST(DuplicateWindow, EachButtonGivesItsChoiceAndEscapeCancels) {
  for (int code = 1; code <= 7; ++code) {
    DuplicateFileDialog dialog("/out/photo");
    QTimer::singleShot(0, &dialog, [&dialog, code] {
      dialog.findChild<QPushButton*>(QString("choice%1").arg(code))->click();
    });
    EXPECT_EQ(dialog.exec(), code);
  }
  DuplicateFileDialog dialog("/out/photo");
  EXPECT_EQ(dialog.windowTitle(), "Copy between libraries");
  QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(dialog.exec(), static_cast<int>(DuplicateChoice::Cancel));
}

}  // namespace
