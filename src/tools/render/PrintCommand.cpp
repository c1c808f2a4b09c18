// vlmtool print photos LIB --pdf OUT --type ROW [--copies C] [--photo NAME ...] [--cut-lines]
//                   [--paper letter|a4] [--margins IN | --margins L,T,R,B] [--dpi D]
// vlmtool print report LIB --pdf OUT [--paper ...] [--margins ...] [--dpi D]
// vlmtool print layout LIB NAME --pdf OUT [--paper ...] [--margins ...] [--dpi D]
// Prints into a PDF with the same print core the program uses; prints the layout as JSON.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LibraryText.h"
#include "PrintCommands.h"
#include "RenderCommands.h"
#include "ToolSupport.h"
#include "ValueArguments.h"
#include "engine/LibraryStore.h"
#include "print/LibraryPhotoPictures.h"
#include "print/PdfPageTarget.h"
#include "print/PhotoPrintJob.h"
#include "print/PrintTypes.h"

namespace vlmtool {

namespace {

// Fonts and PDF pages need a QGuiApplication; without a display the offscreen platform serves.
bool ensureGui() {
  // The application is created at most once; later calls find the existing instance.
  if (QGuiApplication::instance()) return true;
  // A platform the user has already chosen through QT_QPA_PLATFORM is kept; offscreen is only the
  // default.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QGuiApplication keeps references to argc and argv, so they are static to outlive it.
  static int argc = 1;
  static char name[] = "vlmtool";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  return application != nullptr;
}

std::optional<vlm::print::PdfPrinterSettings> pdfSettings(const Arguments& args) {
  vlm::print::PdfPrinterSettings settings;
  auto pdf = args.option("--pdf");
  // --pdf is required and must not be empty. The other settings are optional and checked by the
  // print layer's parsers.
  if (!pdf || pdf->empty()) {
    failure("--pdf OUT is required");
    return std::nullopt;
  }
  settings.output = *pdf;
  if (auto paper = args.option("--paper"); paper && !vlm::print::parsePaper(*paper, settings)) {
    failure("Paper must be letter or a4: " + *paper);
    return std::nullopt;
  }
  if (auto dpi = args.option("--dpi"); dpi && !vlm::print::parseDpi(*dpi, settings)) {
    failure("Resolution must be 72-2400: " + *dpi);
    return std::nullopt;
  }
  if (auto margins = args.option("--margins"); margins && !vlm::print::parseMargins(*margins, settings)) {
    failure("Margins must be IN or L,T,R,B, each 0-5 inches: " + *margins);
    return std::nullopt;
  }
  return settings;
}

vlm::print::PrintFeedback terminalFeedback() {
  vlm::print::PrintFeedback feedback;
  // The step callback always returns false.
  feedback.step = [](const QString&) { return false; };
  // Nobody to ask on the command line: the question is shown and printing goes on.
  feedback.confirm = [](const QString& question) {
    std::fprintf(stderr, "%s\n", question.toLocal8Bit().constData());
    // Returning true lets printing continue after each question, which is printed on stderr.
    return true;
  };
  feedback.report = [](const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); };
  return feedback;
}

ExitStatus printPhotos(const Arguments& args, const vlm::print::PdfPrinterSettings& settings) {
  long row = 0, copies = 1;
  auto type = args.option("--type");
  // The row index must lie within the print type table.
  if (!type || !parseInteger(*type, 0, vlm::print::kPrintTypeRows - 1, row))
    return failure("--type ROW is required, 0-20");
  // Heading rows of the table are titles, not sizes, and cannot be printed.
  if (vlm::print::basePrintTypes()[row].heading) return failure("Row " + *type + " is a heading, not a print type");
  if (auto c = args.option("--copies"); c && !parseInteger(*c, 1, 50, copies)) return failure("Copies must be 1-50");

  vlm::LibraryStore store;
  store.setMessageSink([](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  if (!store.VLM_OpenLibrary(args.positional[1], false)) return failure(store.lastError());
  std::vector<vlm::DirectoryInfo*> photos;
  std::vector<std::string> names = args.all("--photo");
  // Without --photo every photo in the library is printed. With it, only the named photos are
  // printed, in the order given, and a name repeated on the command line is printed again.
  if (names.empty()) {
    for (const auto& photo : store.photos()) photos.push_back(photo.get());
  }
  for (std::string name : names) {
    // The typed name is kept for the error message, because toLibraryText changes name in place.
    std::string given = name;
    if (!toLibraryText(name, "Photo name")) return kExitFailure;
    vlm::DirectoryInfo* photo = store.VLM_FindEntry(name, false);
    if (!photo) return failure("No photo named " + given);
    photos.push_back(photo);
  }
  if (photos.empty()) return failure("Picture must be selected before operation");

  vlm::print::PdfPageTarget target(settings);
  vlm::print::PageGeometry geometry = target.geometry();
  // The row chosen in the base table picks the same row from the types adjusted for this page
  // geometry. Any --cut-lines flag tests true, since flags are stored with an empty value.
  vlm::print::PhotoPageJob job{vlm::print::printTypesFor(geometry)[row], int(copies), bool(args.option("--cut-lines"))};
  vlm::print::LibraryPhotoPictures pictures(store, photos, [](const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
  });
  // The layout is computed separately from the print run so that its figures can be reported in
  // the JSON line.
  vlm::print::PhotoLayout layout = vlm::print::layoutPhotos(vlm::print::printerScale(geometry), job.type.width,
                                                            job.type.height, job.copies, pictures.count());
  vlm::print::PrintOutcome outcome = vlm::print::printPhotoPages(target, job, pictures, terminalFeedback());
  std::printf(
      "{\"pages\": %d, \"pages_sent\": %d, \"fits\": %s, \"turned\": %s, \"columns\": %d, \"rows\": %d, "
      "\"cell\": [%d, %d], \"gap\": [%d, %d], \"origin\": [%d, %d], \"printable\": [%d, %d, %d, %d], "
      "\"page\": [%d, %d], \"dpi\": %d}\n",
      layout.pageCount, outcome.pagesSent, layout.fits ? "true" : "false", layout.turned ? "true" : "false",
      layout.columns, layout.rows, layout.cellWidth, layout.cellHeight, layout.gapX, layout.gapY, layout.originX,
      layout.originY, geometry.offsetX, geometry.offsetY, geometry.printableWidth, geometry.printableHeight,
      geometry.physicalWidth, geometry.physicalHeight, geometry.ppiX);
  // The JSON summary is printed even when printing failed. The failure message depends on whether
  // the layout said the pictures fit.
  if (!outcome.ok) return failure(layout.fits ? "Printing failed" : "Image will not fit");
  return flushedOutput();
}

}  // namespace

ExitStatus runPrint(const Arguments& args) {
  if (args.positional.empty()) return usage();
  const std::string& what = args.positional[0];
  if (what != "photos" && what != "report" && what != "layout") return usage();
  // photos and report take LIB only (two positionals), while layout also takes NAME (three).
  if (args.positional.size() != (what == "layout" ? 3u : 2u)) return usage();
  auto settings = pdfSettings(args);
  // pdfSettings has already printed the reason.
  if (!settings) return kExitUsage;
  // The drawing platform is started only after the arguments are checked, and before any library
  // is opened.
  if (!ensureGui()) return failure("Cannot start the drawing platform");
  if (what == "photos") return printPhotos(args, *settings);
  if (what == "layout") return runPrintLayout(args, *settings);
  return runPrintReport(args, *settings);
}

}  // namespace vlmtool
