// The Print Report dialog's rules and the report command through the program's printer.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

#include "../../browse/BrowseFixture.h"
#include "print/ui/PrintReportDialog.h"
#include "print/ui/PrintingCommands.h"
#include "print/ui/ProgramPrinter.h"
#include "shell/CommandIds.h"

namespace vlm::print {
namespace {

// Letter paper at 100 ppi: 850 x 1100 physical, a 25 offset, 800 x 1050 printable.
PageGeometry letter100() {
  PageGeometry g;
  g.physicalWidth = 850;
  g.physicalHeight = 1100;
  g.offsetX = g.offsetY = 25;
  g.printableWidth = 800;
  g.printableHeight = 1050;
  g.ppiX = g.ppiY = 100;
  return g;
}

// Holds 1001 entries, one more than the report limit, with listed pointing into entries. Those
// pointers stay valid because entries is sized once and never grows. Messages are collected
// instead of shown, and the page comes from letter100.
struct ReportDialogFixture : ::testing::Test {
  std::vector<QString> messages;
  std::vector<DirectoryInfo> entries = std::vector<DirectoryInfo>(1001);
  std::vector<DirectoryInfo*> listed;
  ReportDialogHooks hooks;
  void SetUp() override {
    for (DirectoryInfo& e : entries) listed.push_back(&e);
    hooks.geometry = [] { return letter100(); };
    hooks.message = [this](const QString& text) { messages.push_back(text); };
  }
};

// At size 4, choosing two columns is refused with kTwoColumnsTooWide and the button unchecks
// itself. At size 1 two columns are allowed. Choosing size 5 after that is refused with
// kSizeTooWide, and the combo ends on index 2 rather than 5, as the options also show.
TEST_F(ReportDialogFixture, WidePicturesAndTwoColumnsExcludeEachOther) {
  ReportOptions options;
  options.sizeIndex = 4;
  PrintReportDialog dialog(options, {}, {listed[0]}, listed, hooks);
  auto* two = dialog.findChild<QRadioButton*>("1011");
  auto* size = dialog.findChild<QComboBox*>("1289");
  two->setChecked(true);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], kTwoColumnsTooWide);
  EXPECT_FALSE(two->isChecked());
  size->setCurrentIndex(1);
  two->setChecked(true);
  EXPECT_TRUE(two->isChecked());
  size->setCurrentIndex(5);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], kSizeTooWide);
  EXPECT_EQ(size->currentIndex(), 2);
  EXPECT_TRUE(dialog.options().twoColumns);
  EXPECT_EQ(dialog.options().sizeIndex, 2);
}

// The dialog starts with the one selected photo. Ticking all photos takes the first 1000 of the
// 1001 listed and reports kReportLimit. Unticking returns to the selection, which fits on one
// page.
TEST_F(ReportDialogFixture, AllPhotosAreLimitedToTheFirstThousand) {
  PrintReportDialog dialog(ReportOptions{}, {}, {listed[3]}, listed, hooks);
  EXPECT_EQ(dialog.photos().size(), 1u);
  dialog.findChild<QCheckBox*>("1002")->setChecked(true);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], kReportLimit);
  EXPECT_EQ(dialog.photos().size(), 1000u);
  // The page spin follows the layout: 1000 one-inch entries at 1.25 in each.
  auto* page = dialog.findChild<QSpinBox*>("1279");
  EXPECT_EQ(page->maximum(), dialog.previewLayout().pageCount);
  EXPECT_GT(page->maximum(), 100);
  dialog.findChild<QCheckBox*>("1002")->setChecked(false);
  EXPECT_EQ(page->maximum(), 1);
}

// Runs pdfinfo on the file and returns its standard output, waiting up to 30 seconds.
QString pdfInfo(const QString& path) {
  QProcess process;
  process.start("pdfinfo", {path});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(ReportCommand, PrintsTheSelectedPhotosIntoThePdf) {
  std::string dir = vlmtest::tempDir();
  std::string pdf = dir + "/report.pdf";
  setenv("VLM_PRINTER_PDF", pdf.c_str(), 1);
  setenv("VLM_PRINTER_DPI", "100", 1);
  // The output file is also set on the printer directly. The environment is read at the printer's
  // first use, and an earlier test in the same process may already have made the printer.
  ProgramPrinter::instance().printer().setOutputFileName(QString::fromStdString(pdf));
  vlmtest::BrowseWindow browse;
  std::vector<vlmtest::PhotoSpec> specs(3);
  specs[0].name = "a";
  specs[1].name = "b";
  specs[2].name = "c";
  ASSERT_TRUE(browse.open(vlmtest::makeBrowseLibrary(dir, specs)));
  attachPrinting(*browse.window, {[&] { return browse.panes->model().rows(); }, [&] { return browse.panes->model().rows(); }});
  bool pressed = false;
  // Polls every 20 ms until the report dialog is visible, then sets the size and start page and
  // clicks OK; runCommand returns only when the dialog is gone.
  std::function<void()> pressOk = [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<PrintReportDialog*>(top); dialog && dialog->isVisible()) {
        pressed = true;
        dialog->findChild<QComboBox*>("1289")->setCurrentIndex(6);  // 4 in high: a page each
        dialog->findChild<QSpinBox*>("1275")->setValue(5);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        return;
      }
    QTimer::singleShot(20, pressOk);
  };
  QTimer::singleShot(0, pressOk);
  browse.window->runCommand(cmd::PrintReport);
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(browse.messages.empty());
  QString info = pdfInfo(QString::fromStdString(pdf));
  EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Vellumine Report"))) << info.toStdString();
  // Three photos at one entry a page make three pages.
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\b"))) << info.toStdString();
  QProcess text;
  // Extracts the text of page 1 only, written to standard output by the trailing -.
  text.start("pdftotext", {"-f", "1", "-l", "1", QString::fromStdString(pdf), "-"});
  text.waitForFinished(30000);
  QString page1 = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(page1.contains("Vellumine Library"));
  // The last word on page 1 is its page number, so numbering starts at 5 rather than 1.
  EXPECT_EQ(page1.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts).last(), "5");  // start page 5
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vlm::print
