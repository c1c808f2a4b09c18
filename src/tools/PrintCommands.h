// The two halves of vlmtool print: photo pages and the report, both into a PDF.
#pragma once

#include "ToolSupport.h"
#include "print/PdfPrinterSettings.h"

namespace vlmtool {

ExitStatus runPrintReport(const Arguments& args, const vlm::print::PdfPrinterSettings& settings);

}  // namespace vlmtool
