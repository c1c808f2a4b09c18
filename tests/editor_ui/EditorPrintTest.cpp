// Item 29, the editor's print dialog, offscreen: its form for one picture, and printing the
// document image through the program's printer into a PDF read back with poppler's tools.
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "image/ImageFormat.h"
#include "print/ui/PrintImageDialog.h"
#include "print/ui/ProgramPrinter.h"

using namespace vlm;
using namespace vlm::editor;

namespace {

// The program's printer is made once per process, from the environment at its first use.
const std::string& printedPdf() {
  // A static local, so the lambda runs once per process and sets the printer's environment before
  // the first ProgramPrinter::instance call reads it.
  static const std::string path = [] {
    // Also static, so the temporary folder, and the PDF path inside it, last for the whole process
    // rather than ending with the lambda.
    static QTemporaryDir dir;
    std::string pdf = dir.path().toStdString() + "/editor.pdf";
    setenv("VLM_PRINTER_PDF", pdf.c_str(), 1);
    setenv("VLM_PRINTER_DPI", "100", 1);
    setenv("VLM_PRINTER_PAPER", "letter", 1);
    setenv("VLM_PRINTER_MARGINS", "0.25", 1);
    EXPECT_TRUE(print::ProgramPrinter::instance().automatic());
    return pdf;
  }();
  return path;
}

// Runs a command-line tool, waits up to 60 s and returns its standard output; a tool that fails to
// start yields an empty string.
QString tool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the page count from pdfinfo's "Pages:" line, so "Pages:  3" gives 3. A missing file or
// missing tool gives 0.
int pdfPages(const std::string& pdf) {
  QRegularExpressionMatch match =
      QRegularExpression("Pages:\\s+(\\d+)").match(tool("pdfinfo", {QString::fromStdString(pdf)}));
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

struct PrintingEditor : PanelEditor {
  // The default name contains non-ASCII letters and a space, so the caption check sees them in the
  // PDF text.
  explicit PrintingEditor(const std::string& name = "Été photo.png") {
    openPicture(writePicture(dir, name, imgtype::kPng, 300, 200));
    // Each confirmation is recorded in questions and consumes one queued answer. It returns true
    // only when that answer is Ok; an empty queue declines.
    editor.window->setConfirm([this](const QString& text) {
      editor.questions.push_back(text.toStdString());
      bool ok = !editor.answers.empty() && editor.answers.front() == QMessageBox::Ok;
      if (!editor.answers.empty()) editor.answers.pop_front();
      return ok;
    });
  }
  // Runs item 29; drive sees the dialog while it is open and decides how it ends.
  bool runDialog(const std::function<void(print::PrintImageDialog&)>& drive) {
    bool seen = false;
    // find polls every 20 ms until the dialog is the active modal widget, then lets drive act on
    // it once. drive must close the dialog, or dispatch(29) does not return.
    std::function<void()> find = [&] {
      if (auto* dialog = qobject_cast<print::PrintImageDialog*>(QApplication::activeModalWidget())) {
        seen = true;
        drive(*dialog);
        return;
      }
      QTimer::singleShot(20, find);
    };
    QTimer::singleShot(0, find);
    editor.window->dispatch(29);
    return seen;
  }
};

TEST(EditorPrint, DialogHasTheEditorsFormAndClosesWhateverPrintingGave) {
  printedPdf();
  PrintingEditor p;
  bool openAfterOk = true;
  ASSERT_TRUE(p.runDialog([&](print::PrintImageDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QSpinBox*>("1275"), nullptr);  // no preview-page spin
    EXPECT_EQ(dialog.findChild<QCheckBox*>("1002"), nullptr);
    auto* cutLines = dialog.findChild<QCheckBox*>("1031");
    ASSERT_NE(cutLines, nullptr);
    EXPECT_TRUE(cutLines->isChecked());
    auto* copies = dialog.findChild<QSpinBox*>("1278");
    EXPECT_EQ(copies->value(), 1);
    // The copies spin is held to 1 through 50: 0 reads back as 1, and 51 as 50.
    copies->setValue(0);
    EXPECT_EQ(copies->value(), 1);
    copies->setValue(51);
    EXPECT_EQ(copies->value(), 50);
    EXPECT_EQ(dialog.currentType(), 1);
    EXPECT_EQ(dialog.previewPage(), 1);
    // 50 full pages: the question comes; Cancel prints nothing, yet the dialog closes.
    dialog.accept();
    openAfterOk = dialog.isVisible();
  }));
  EXPECT_FALSE(openAfterOk);
  EXPECT_EQ(p.editor.questions.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(printedPdf()));
}

// One run's settings and expectations: the list row, the copy count, whether an Ok is queued for
// the question, the printed page count and whether the question came.
struct PrintCase {
  int type;
  int copies;
  bool confirm;
  int pages;  // 0: nothing printed
  bool asked;
};

// Full page holds one print a page, the contact sheet with file names 42, wallet prints 9.
TEST(EditorPrint, PagesAreCopiesOverCellsAndAboveTwentyAsk) {
  printedPdf();
  // Full page gives one page per copy, so 20 copies print without asking and 21 ask. Type 19 with
  // 50 copies fills ceil(50 / 9) = 6 pages and type 5 fills ceil(50 / 42) = 2, and neither asks,
  // so the question follows pages rather than copies.
  const PrintCase cases[] = {
      {1, 3, false, 3, false},  {1, 20, false, 20, false}, {1, 21, false, 0, true},
      {1, 21, true, 21, true},  {19, 50, false, 6, false}, {5, 50, false, 2, false},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", copies " << c.copies);
    // The PDF is removed first so that a file left by an earlier case is not counted.
    std::filesystem::remove(printedPdf());
    PrintingEditor p;
    if (c.confirm) p.editor.answers.push_back(QMessageBox::Ok);
    int previewPages = 0;
    ASSERT_TRUE(p.runDialog([&](print::PrintImageDialog& dialog) {
      dialog.findChild<QListWidget*>("1158")->setCurrentRow(c.type);
      dialog.findChild<QSpinBox*>("1278")->setValue(c.copies);
      previewPages = dialog.previewLayout().pageCount;
      dialog.accept();
    }));
    // The preview counts pages even when printing is declined, so the refused 21 copies still
    // preview as 21 pages.
    EXPECT_EQ(previewPages, c.pages ? c.pages : c.copies);
    EXPECT_EQ(p.editor.questions.size(), c.asked ? 1u : 0u);
    if (c.pages == 0) {
      EXPECT_FALSE(std::filesystem::exists(printedPdf()));
      continue;
    }
    EXPECT_EQ(pdfPages(printedPdf()), c.pages);
    QString info = tool("pdfinfo", {QString::fromStdString(printedPdf())});
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+Vellumine Photos"))) << info.toStdString();
    if (c.type == 5) {
      // The caption is the file-name part of the editor's path.
      QString text = tool("pdftotext", {QString::fromStdString(printedPdf()), "-"});
      // The file name must stand as a word of its own, while the folder path must not appear
      // anywhere.
      EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("(^|\\s)Été photo\\.png(\\s|$)")))) << text.toStdString();
      EXPECT_FALSE(text.contains(p.dir.path())) << text.toStdString();
    }
  }
}

TEST(EditorPrint, PrintsTheDocumentAsEditedAndRefusesWithoutAnImage) {
  printedPdf();
  {
    EditorUnderTest empty;
    empty.window->start();
    // Without an image, item 29 only reports kNoImageMessage.
    empty.window->dispatch(29);
    EXPECT_EQ(empty.messages, std::vector<std::string>{kNoImageMessage});
  }
  std::filesystem::remove(printedPdf());
  PrintingEditor p;
  // The picture printed is the document image: paint it one colour and look at the page's middle.
  CIDImage& document = p.editor.window->document();
  // Overwrites the in-memory document bytes as R, G, B without saving, so a matching page shows
  // that printing reads the document rather than the file.
  for (std::size_t i = 0; i < document.byteCount(); i += 3) {
    document.pixels()[i] = 0x20;
    document.pixels()[i + 1] = 0x40;
    document.pixels()[i + 2] = 0xC0;
  }
  ASSERT_TRUE(p.runDialog([](print::PrintImageDialog& dialog) { dialog.accept(); }));
  ASSERT_EQ(pdfPages(printedPdf()), 1);
  std::string stem = p.dir.path().toStdString() + "/page";
  // -singlefile writes stem.ppm with no page suffix; rendering at 20 dpi keeps the image small.
  tool("pdftoppm", {"-r", "20", "-singlefile", QString::fromStdString(printedPdf()), QString::fromStdString(stem)});
  QImage page(QString::fromStdString(stem + ".ppm"));
  ASSERT_FALSE(page.isNull());
  QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
  // The tolerance of 8 allows small colour shifts through the PDF and the rendering.
  EXPECT_NEAR(middle.red(), 0x20, 8);
  EXPECT_NEAR(middle.green(), 0x40, 8);
  EXPECT_NEAR(middle.blue(), 0xC0, 8);
}

}  // namespace
