// The Print Image dialog and the print commands, offscreen: the list's rules, the spins' ranges,
// the preview's cells, and printing through the program's printer into a PDF.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QSpinBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "../../browse/BrowseFixture.h"
#include "print/ui/PrintImageDialog.h"
#include "print/ui/PrintTypeList.h"
#include "print/ui/PrintingCommands.h"
#include "print/ui/ProgramPrinter.h"
#include "shell/CommandIds.h"
#include "shell/TaskProgressWindow.h"

namespace vlm::print {
namespace {

// Hands out one flat 30 by 20 picture per colour, whatever use is asked for, so the colour at a
// preview cell's centre shows which photo was drawn there.
class SolidPhotos final : public PhotoPictures {
 public:
  explicit SolidPhotos(std::vector<QColor> colours) : colours_(std::move(colours)) {}
  // The photo count is the number of colours given; picture() and name() expect an index below it.
  int count() const override { return int(colours_.size()); }
  QString name(int index) const override { return QStringLiteral("photo%1").arg(index); }
  QImage picture(int index, PictureUse) override {
    QImage image(30, 20, QImage::Format_RGB888);
    image.fill(colours_[index]);
    return image;
  }

 private:
  std::vector<QColor> colours_;
};

// Letter paper at 300 ppi: 8.5 x 11 in gives 2550 x 3300, with a quarter-inch (75) offset and an 8
// x 10.5 in printable area (2400 x 3150).
PageGeometry letter300() {
  PageGeometry g;
  g.physicalWidth = 2550;
  g.physicalHeight = 3300;
  g.offsetX = g.offsetY = 75;
  g.printableWidth = 2400;
  g.printableHeight = 3150;
  g.ppiX = g.ppiY = 300;
  return g;
}

// The dialog starts on type 1. Choosing row 20 selects it, and choosing heading row 18 leaves both
// the type and the list's current row at 20. Row heights are read after show() so the rows have
// been laid out.
TEST(PrintImageDialog, ListRowsAndHeadingsFollowTheTable) {
  SolidPhotos photos({Qt::red});
  PrintImageDialog dialog(letter300(), photos, {});
  auto* list = dialog.findChild<QListWidget*>("1158");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), kPrintTypeRows);
  dialog.show();
  EXPECT_EQ(list->visualItemRect(list->item(0)).height(), kHeadingRowHeight);
  EXPECT_EQ(list->visualItemRect(list->item(1)).height(), kOptionRowHeight);
  EXPECT_EQ(dialog.currentType(), 1);
  list->setCurrentRow(20);
  EXPECT_EQ(dialog.currentType(), 20);
  list->setCurrentRow(18);  // a heading: nothing changes
  EXPECT_EQ(dialog.currentType(), 20);
  EXPECT_EQ(list->currentRow(), 20);
}

// Ten photos on the full-page type need ten pages. The wallet type at nine a page needs ceil(10 /
// 9) = 2, so the page value 7 falls outside and returns to 1. Fifty copies of ten photos make 500
// prints, well over 20 pages at nine a page.
TEST(PrintImageDialog, PageSpinFollowsTheLayout) {
  SolidPhotos photos(std::vector<QColor>(10, Qt::red));
  PrintImageDialog dialog(letter300(), photos, {});
  auto* copies = dialog.findChild<QSpinBox*>("1278");
  auto* page = dialog.findChild<QSpinBox*>("1275");
  EXPECT_EQ(copies->minimum(), 1);
  EXPECT_EQ(copies->maximum(), 50);
  EXPECT_EQ(page->maximum(), 10);  // full page: one photo a page
  page->setValue(7);
  dialog.findChild<QListWidget*>("1158")->setCurrentRow(19);  // wallet: 9 a page
  EXPECT_EQ(page->maximum(), 2);
  EXPECT_EQ(page->value(), 1);  // beyond the new count: back to 1
  copies->setValue(50);  // 500 prints
  EXPECT_EQ(page->maximum(), dialog.previewLayout().pageCount);
  EXPECT_GT(page->maximum(), 20);
  // QSpinBox clamps a value above its maximum, so the copies stay at 50.
  copies->setValue(51);  // outside the range: refused
  EXPECT_EQ(copies->value(), 50);
}

// Three photos fill cells 0 to 2 and cell 3 is left white. grab() renders the preview without
// showing it, and the cells are read in the preview's own pixel coordinates.
TEST(PrintImageDialog, PreviewShowsEachPhotoInItsCell) {
  SolidPhotos photos({Qt::red, Qt::blue, Qt::green});
  PrintImageDialog dialog(letter300(), photos, {});
  dialog.findChild<QListWidget*>("1158")->setCurrentRow(20);  // wallet, cropped
  auto* preview = dialog.findChild<QWidget*>("152");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->height(), 264);
  QImage shot = preview->grab().toImage();
  const PhotoLayout& layout = dialog.previewLayout();
  EXPECT_EQ(shot.pixelColor(layout.cell(0).center()), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(layout.cell(1).center()), QColor(Qt::blue));
  EXPECT_EQ(shot.pixelColor(layout.cell(2).center()), QColor(Qt::green));
  EXPECT_EQ(shot.pixelColor(layout.cell(3).center()), QColor(Qt::white));
  // Saves a picture of the whole dialog only when SCREENSHOT_DIR is set.
  if (const char* folder = std::getenv("SCREENSHOT_DIR"))
    dialog.grab().save(QString(folder) + "/print-image-dialog.png");
}

// The print callback records each job and returns succeed, which it captures by reference. The
// first accept() fails, so exactly one job exists and the dialog stays visible. After succeed
// turns true, the second accept() closes it with Accepted.
TEST(PrintImageDialog, StaysOpenWhenPrintingFails) {
  SolidPhotos photos({Qt::red});
  std::vector<PhotoPageJob> jobs;
  bool succeed = false;
  PrintImageDialog dialog(letter300(), photos, [&](const PhotoPageJob& job) {
    jobs.push_back(job);
    return succeed;
  });
  dialog.findChild<QSpinBox*>("1278")->setValue(3);
  dialog.findChild<QCheckBox*>("1002")->setChecked(false);
  dialog.show();
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].copies, 3);
  EXPECT_FALSE(jobs[0].cutLines);
  succeed = true;
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Returns pdfinfo's standard output, waiting up to 30 seconds; if the tool cannot run the text is
// empty and the checks on it fail with the text printed.
QString pdfInfo(const QString& path) {
  QProcess process;
  process.start("pdfinfo", {path});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The program's printer comes from the environment (set before its first use) and the command
// prints the selected photos without any printer dialog.
TEST(PrintCommands, PrintSelectedImagesWritesThePdfOrAsksForASelection) {
  std::string dir = vlmtest::tempDir();
  std::string pdf = dir + "/printed.pdf";
  setenv("VLM_PRINTER_PDF", pdf.c_str(), 1);
  setenv("VLM_PRINTER_DPI", "100", 1);
  ASSERT_TRUE(ProgramPrinter::instance().chosen());

  vlmtest::BrowseWindow browse;
  std::vector<vlmtest::PhotoSpec> specs(3);
  specs[0].name = "a";
  specs[1].name = "b";
  specs[2].name = "c";
  std::string path = vlmtest::makeBrowseLibrary(dir, specs);
  ASSERT_TRUE(browse.open(path));
  std::vector<DirectoryInfo*> selected;
  // selected is captured by reference and is still empty here, so the first run of the command has
  // no picture to print.
  attachPrinting(*browse.window, {[&] { return selected; }, [&] { return browse.panes->model().rows(); }});

  browse.window->runCommand(cmd::PrintSelected);
  ASSERT_EQ(browse.messages.size(), 1u);
  EXPECT_EQ(browse.messages[0], "Picture must be selected before operation");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));

  selected = browse.panes->model().rows();
  bool accepted = false;
  // runCommand returns only after the dialog closes, so this timer callback polls the top-level
  // widgets every 20 ms until the dialog is visible. It then sets two copies and accepts the
  // dialog once; accepted stops any later poll from pressing again.
  std::function<void()> pressOk = [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<PrintImageDialog*>(top); dialog && dialog->isVisible() && !accepted) {
        accepted = true;
        dialog->findChild<QSpinBox*>("1278")->setValue(2);
        dialog->accept();
        return;
      }
    if (!accepted) QTimer::singleShot(20, pressOk);
  };
  QTimer::singleShot(0, pressOk);
  browse.window->runCommand(cmd::PrintSelected);
  EXPECT_TRUE(accepted);
  // No new message: the only one is from the empty selection.
  EXPECT_EQ(browse.messages.size(), 1u);
  QString info = pdfInfo(QString::fromStdString(pdf));
  EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Vellumine Photos"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+6\\b"))) << info.toStdString();  // full page, 3 x 2
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vlm::print
