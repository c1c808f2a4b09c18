// vlmtool print report LIB --pdf OUT: the report of every photo (library order, the first 1000)
// with the library's report options; prints the layout as JSON.
#include <cstdio>

#include "PrintCommands.h"
#include "engine/LibraryStore.h"
#include "print/LibraryPhotoPictures.h"
#include "print/PdfPageTarget.h"
#include "print/ReportPage.h"
#include "print/ReportTexts.h"

namespace vlmtool {

// The same library path is used both to open the store and to read the report options.
ExitStatus runPrintReport(const Arguments& args, const vlm::print::PdfPrinterSettings& settings) {
  vlm::LibraryStore store;
  store.setMessageSink([](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  if (!store.VLM_OpenLibrary(args.positional[1], false)) return failure(store.lastError());
  std::vector<vlm::DirectoryInfo*> photos;
  // The loop walks every photo but keeps only the first kReportMaxPhotos in store order. An empty
  // library fails here, before a PDF target is made.
  for (const auto& photo : store.photos())
    if (photos.size() < vlm::print::kReportMaxPhotos) photos.push_back(photo.get());
  if (photos.empty()) return failure("Picture must be selected before operation");

  vlm::print::ReportOptions options = vlm::print::readReportOptions(store, args.positional[1]);
  std::vector<QString> texts = vlm::print::reportTexts(store, photos, options);
  vlm::print::PdfPageTarget target(settings);
  // The layout is computed on its own, only to feed the JSON line; printReportPages gets the same
  // options and texts and paginates for itself.
  vlm::print::ReportLayout layout = vlm::print::layoutReport(target.geometry(), options, texts);
  vlm::print::LibraryPhotoPictures pictures(store, photos, [](const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
  });
  vlm::print::PrintFeedback feedback;
  feedback.report = [](const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); };
  vlm::print::PrintOutcome outcome = vlm::print::printReportPages(target, options, texts, 1, pictures, feedback);
  // The JSON line is printed even when printing failed, so the layout figures are still reported.
  // Only afterwards does outcome.ok decide the exit status.
  std::printf("{\"pages\": %d, \"pages_sent\": %d, \"entries\": %zu, \"body\": [%d, %d], \"margins\": [%d, %d, %d, %d], "
              "\"text_width\": %d}\n",
              layout.pageCount, outcome.pagesSent, layout.entries.size(), layout.bodyTop, layout.bodyBottom, layout.left,
              layout.top, layout.right, layout.bottom, layout.textWidth);
  if (!outcome.ok) return failure("Printing failed");
  return flushedOutput();
}

}  // namespace vlmtool
