// vlmtool print report LIB --pdf OUT: the report with the library's report options.
#include "PrintCommands.h"

namespace vlmtool {

ExitStatus runPrintReport(const Arguments&, const vlm::print::PdfPrinterSettings&) {
  return failure("print report is not available yet");
}

}  // namespace vlmtool
