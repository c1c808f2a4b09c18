// Print runs against a page target that can fail: the device's failure is reported with the
// system's message and ends the run; cancel keeps the pages already sent.
#include <QPainter>
#include <gtest/gtest.h>

#include "print/PhotoPrintJob.h"
#include "print/PrintMessages.h"
#include "print/ReportPage.h"

namespace vlm::print {
namespace {

// A page target that paints into a 400 x 525 in-memory image. Its geometry is an 8.5 x 11 inch
// sheet at 50 ppi with 12-pixel offsets.
class ImageTarget final : public PageTarget {
 public:
  // -1 keeps the device healthy for ever. With 1, the first check passes and every later one
  // fails.
  int failAfterChecks = -1;  // the device breaks once this many health checks have passed
  int pages = 0;
  QString document;

  PageGeometry geometry() const override {
    PageGeometry g;
    g.physicalWidth = 425;
    g.physicalHeight = 550;
    g.offsetX = g.offsetY = 12;
    g.printableWidth = 400;
    g.printableHeight = 525;
    g.ppiX = g.ppiY = 50;
    return g;
  }
  bool beginDocument(const QString& name) override {
    document = name;
    image_ = QImage(400, 525, QImage::Format_RGB888);
    // The first page is counted when the document begins; newPage adds each later one.
    pages = 1;
    return painter_.begin(&image_);
  }
  QPainter& painter() override { return painter_; }
  bool newPage() override {
    ++pages;
    return healthy();
  }
  // checks_ is mutable so that the const health check can count its calls.
  bool healthy() const override { return failAfterChecks < 0 || checks_++ < failAfterChecks; }
  bool endDocument() override { return painter_.end(); }

 private:
  QImage image_;
  QPainter painter_;
  mutable int checks_ = 0;
};

class Solid final : public PhotoPictures {
 public:
  explicit Solid(int count) : count_(count) {}
  int count() const override { return count_; }
  QString name(int) const override { return QStringLiteral("x.jpg"); }
  QImage picture(int, PictureUse) override {
    QImage image(20, 30, QImage::Format_RGB888);
    image.fill(Qt::red);
    return image;
  }

 private:
  int count_;
};

struct Recorder {
  std::vector<QString> steps, reports, questions;
  int cancelAtStep = -1;
  bool answer = true;
  PrintFeedback feedback() {
    PrintFeedback f;
    f.step = [this](const QString& text) {
      steps.push_back(text);
      // step asks for a cancel when its zero-based index equals cancelAtStep. At -1 it never does.
      return int(steps.size()) - 1 == cancelAtStep;
    };
    f.confirm = [this](const QString& q) {
      questions.push_back(q);
      return answer;
    };
    f.report = [this](const QString& text) { reports.push_back(text); };
    return f;
  }
};

TEST(PhotoPrintJob, DeviceFailureShowsThePaintDibMessageAndStops) {
  ImageTarget target;
  target.failAfterChecks = 1;
  Solid photos(20);
  Recorder recorder;
  // The first page is sent, then the next health check fails. The run stops with a single report
  // of the paint failure message and is not ok.
  PrintOutcome outcome = printPhotoPages(target, {basePrintTypes()[19], 1, true}, photos, recorder.feedback());
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.pagesSent, 1);
  ASSERT_EQ(recorder.reports.size(), 1u);
  EXPECT_EQ(recorder.reports[0], kPaintDibFailed);
  EXPECT_EQ(target.document, kPhotosDocument);
}

TEST(PhotoPrintJob, StepsQuestionAndCancel) {
  ImageTarget target;
  Solid photos(3);
  Recorder recorder;
  recorder.cancelAtStep = 3;  // Preparing, page 1, page 2, then cancel before page 3
  // A full-page type puts one print on each page, so 3 photos times 10 copies is 30 pages. That is
  // enough to ask the question once before printing.
  PrintOutcome outcome = printPhotoPages(target, {printTypesFor(ImageTarget().geometry())[1], 10, true}, photos, recorder.feedback());
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.cancelled);
  // Cancelling at step 3 keeps the two pages already sent, and the outcome is still ok.
  EXPECT_EQ(outcome.pagesSent, 2);
  EXPECT_EQ(target.pages, 2);
  ASSERT_EQ(recorder.questions.size(), 1u);  // 30 pages: asked first
  EXPECT_EQ(recorder.steps[0], kPreparingToPrint);
  EXPECT_EQ(recorder.steps[1], "Printing page 1 of 30...");
  // Saying Cancel to the question prints nothing, and starts no document.
  ImageTarget untouched;
  Recorder no;
  no.answer = false;
  // Declining the question fails the run before beginDocument, so no document name is set.
  EXPECT_FALSE(printPhotoPages(untouched, {printTypesFor(ImageTarget().geometry())[1], 10, true}, photos, no.feedback()).ok);
  EXPECT_TRUE(untouched.document.isEmpty());
  // 20 pages are not asked about.
  ImageTarget twenty;
  Recorder quiet;
  Solid one(1);
  // One photo with 20 copies makes 20 pages, which runs without the question.
  EXPECT_TRUE(printPhotoPages(twenty, {printTypesFor(ImageTarget().geometry())[1], 20, true}, one, quiet.feedback()).ok);
  EXPECT_TRUE(quiet.questions.empty());
  EXPECT_EQ(twenty.pages, 20);
}

TEST(ReportPrintJob, PagesAreNumberedFromTheStartPage) {
  ImageTarget target;
  Solid photos(4);
  ReportOptions options;
  options.page.initialised = true;
  options.sizeIndex = 6;
  std::vector<QString> texts(4, QStringLiteral(" "));
  Recorder recorder;
  // The report starts at page 5. The progress step shows the count from 1 with no total, while the
  // footer of the first page reads "5".
  PrintOutcome outcome = printReportPages(target, options, texts, 5, photos, recorder.feedback());
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(target.document, kReportDocument);
  EXPECT_EQ(outcome.pagesSent, layoutReport(target.geometry(), options, texts).pageCount);
  EXPECT_EQ(recorder.steps[1], "Printing page 1");
  EXPECT_EQ(footerNumber(5, 1), "5");
}

}  // namespace
}  // namespace vlm::print
