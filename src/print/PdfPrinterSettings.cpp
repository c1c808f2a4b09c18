/*
 * Reads the PDF printer's settings from environment variables, starting from the struct's defaults
 * and overwriting only the fields whose variable is set and well-formed. A malformed variable
 * leaves its field unchanged and puts a message in error, but the settings are still returned.
 * When several variables are malformed, the message of the last one checked wins.
 */
#include "PdfPrinterSettings.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace vlm::print {

namespace {
bool parseNumber(const std::string& text, double low, double high, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  double parsed = std::strtod(text.c_str(), &end);
  // The whole text must parse, and the negated range test also rejects NaN, so "3x" and "nan" both
  // fail.
  if (end != text.c_str() + text.size() || !(parsed >= low && parsed <= high)) return false;
  value = parsed;
  return true;
}
}  // namespace

bool parsePaper(const std::string& text, PdfPrinterSettings& settings) {
  if (text != "letter" && text != "a4") return false;
  settings.a4 = text == "a4";
  return true;
}

bool parseDpi(const std::string& text, PdfPrinterSettings& settings) {
  double value = 0;
  // Fractions are refused: "300.5" parses but is not whole, while "300.0" gives 300.
  if (!parseNumber(text, 72, 2400, value) || value != static_cast<int>(value)) return false;
  settings.dpi = static_cast<int>(value);
  return true;
}

bool parseMargins(const std::string& text, PdfPrinterSettings& settings) {
  std::vector<double> values;
  std::stringstream stream(text);
  std::string piece;
  // getline drops a trailing empty piece, which is why a trailing comma is checked separately
  // below; an empty middle piece, as in "1,,3,4", fails parseNumber.
  while (std::getline(stream, piece, ',')) {
    double value = 0;
    if (!parseNumber(piece, 0, 5, value)) return false;
    values.push_back(value);
  }
  if (!text.empty() && text.back() == ',') return false;
  // A single value applies to every side, so "0.5" becomes 0.5 on each side; two or three values
  // fail.
  if (values.size() == 1) values.assign(4, values[0]);
  if (values.size() != 4) return false;
  settings.left = values[0];
  settings.top = values[1];
  settings.right = values[2];
  settings.bottom = values[3];
  return true;
}

std::optional<PdfPrinterSettings> pdfPrinterFromEnvironment(std::string& error) {
  const char* output = std::getenv("VLM_PRINTER_PDF");
  // An unset or empty VLM_PRINTER_PDF means no PDF printer, and the other variables are not read.
  if (!output || !*output) return std::nullopt;
  PdfPrinterSettings settings;
  settings.output = output;
  if (const char* paper = std::getenv("VLM_PRINTER_PAPER"); paper && !parsePaper(paper, settings))
    error = "VLM_PRINTER_PAPER must be letter or a4";
  if (const char* dpi = std::getenv("VLM_PRINTER_DPI"); dpi && !parseDpi(dpi, settings))
    error = "VLM_PRINTER_DPI must be 72-2400";
  if (const char* margins = std::getenv("VLM_PRINTER_MARGINS"); margins && !parseMargins(margins, settings))
    error = "VLM_PRINTER_MARGINS must be IN or L,T,R,B (0-5 inches)";
  return settings;
}

}  // namespace vlm::print
