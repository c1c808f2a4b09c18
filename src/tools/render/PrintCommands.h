// The parts of vlmtool print: photo pages, the report and a stored layout, each into a PDF.
#pragma once

#include "ToolSupport.h"
#include "print/PdfPrinterSettings.h"

namespace vlmtool {

ExitStatus runPrintReport(const Arguments& args, const vlm::print::PdfPrinterSettings& settings);
ExitStatus runPrintLayout(const Arguments& args, const vlm::print::PdfPrinterSettings& settings);

}  // namespace vlmtool
