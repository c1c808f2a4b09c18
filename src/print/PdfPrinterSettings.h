// The PDF printer that tests, CI and vlmtool choose instead of a real one: output file, paper,
// resolution and margins. The program reads them from the environment:
//   VLM_PRINTER_PDF=FILE   print into FILE without any dialog
//   VLM_PRINTER_PAPER=letter|a4, VLM_PRINTER_DPI=D (72-2400), VLM_PRINTER_MARGINS=IN or L,T,R,B
#pragma once

#include <optional>
#include <string>

namespace vlm::print {

struct PdfPrinterSettings {
  std::string output;  // file-system path bytes
  bool a4 = false;     // else US letter
  int dpi = 300;
  double left = 0.25, top = 0.25, right = 0.25, bottom = 0.25;  // inches
};

bool parsePaper(const std::string& text, PdfPrinterSettings& settings);
bool parseDpi(const std::string& text, PdfPrinterSettings& settings);
// One length for every side, or left,top,right,bottom; each 0-5 inches.
bool parseMargins(const std::string& text, PdfPrinterSettings& settings);

// Empty when VLM_PRINTER_PDF is not set; the reason in error when a variable is malformed.
std::optional<PdfPrinterSettings> pdfPrinterFromEnvironment(std::string& error);

}  // namespace vlm::print
