// vlmtool print layout LIB NAME --pdf OUT: one stored layout on one page, drawn as the layout
// window prints it; prints the page size in page units and the number of objects as JSON.
#include <cstdio>

#include "LibraryText.h"
#include "PrintCommands.h"
#include "StoredLayout.h"
#include "engine/LibraryStore.h"
#include "layout/LayoutPage.h"
#include "layout/LayoutPrinting.h"
#include "layout/PhotoSource.h"
#include "layout/stream/LayoutStorage.h"
#include "pictures/LibraryOptions.h"
#include "print/PdfPageTarget.h"

namespace vlmtool {

// positional[1] is the library path and positional[2] the layout name. The name is checked with
// toLibraryText before the library is opened, so a bad name fails without touching the file. Store
// messages go to stderr, which keeps stdout for the single JSON line.
ExitStatus runPrintLayout(const Arguments& args, const vlm::print::PdfPrinterSettings& settings) {
  std::string name = args.positional[2];
  if (!toLibraryText(name, "Layout name")) return kExitFailure;
  vlm::LibraryStore store;
  store.setMessageSink([](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  if (!store.VLM_OpenLibrary(args.positional[1], false)) return failure(store.lastError());
  std::vector<std::uint8_t> stream;
  if (!fetchStoredLayout(store, name, args.positional[2], stream)) return kExitFailure;

  // The page takes its size and resolution from the PDF target's printable area before the stream
  // is read. An unusable geometry stops the command before any layout data is read.
  vlm::print::PdfPageTarget target(settings);
  const vlm::print::PageGeometry geometry = target.geometry();
  if (!geometry.usable()) return failure("Printing failed");
  vlm::layout::LayoutPage page;
  page.updatePageSize(true, geometry.printableWidth, geometry.printableHeight, geometry.ppiX, geometry.ppiY);
  vlm::LibraryStoreOptions options(store);
  vlm::layout::LibraryPhotoSource photos(store, options);
  if (!page.readStream(stream, photos, [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }))
    return failure(vlm::layout::kUnableToRetrieve);

  // The PDF document is begun only after the layout stream has been read, so a read failure leaves
  // no document open. Because the || short-circuits, a target that is not healthy after drawing is
  // never ended.
  if (!target.beginDocument(QString::fromLatin1(name.c_str()))) return failure("Printing failed");
  vlm::layout::printLayoutPage(target.painter(), page, geometry.ppiX, geometry.ppiY);
  if (!target.healthy() || !target.endDocument()) return failure("Printing failed");
  // Example output: {"pages": 1, "objects": 3, "page": [W, H], "dpi": [X, Y]}. The object count
  // and size come from the page after reading, and the dpi from the target geometry.
  std::printf("{\"pages\": 1, \"objects\": %zu, \"page\": [%d, %d], \"dpi\": [%d, %d]}\n", page.objects().size(),
              page.width(), page.height(), geometry.ppiX, geometry.ppiY);
  return flushedOutput();
}

}  // namespace vlmtool
