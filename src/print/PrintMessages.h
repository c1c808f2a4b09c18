// The texts the printing code shows and the names its documents get.
#pragma once

namespace vlm::print {

inline constexpr const char* kImageWillNotFit = "Image will not fit";
// Shown for every setup, page or device failure, in both the photo and the report print runs.
inline constexpr const char* kPaintDibFailed = "Error in print routine\nPaintDib routine failed!";
inline constexpr const char* kPreparingToPrint = "Preparing to print page(s)";
// %1 page, %2 count (QString::arg).
inline constexpr const char* kPrintingPageOf = "Printing page %1 of %2...";
// Report printing shows this text, with no total.
inline constexpr const char* kPrintingPage = "Printing page %1";
inline constexpr const char* kManyPagesQuestion =
    "Printing color prints may take substantial disk space. Press OK to confirm intent to print over 20 pages.";
inline constexpr const char* kPictureMustBeSelected = "Picture must be selected before operation";
// Passed to beginDocument as the print job's name; the report uses the next one.
inline constexpr const char* kPhotosDocument = "Vellumine Photos";
inline constexpr const char* kReportDocument = "Vellumine Report";
inline constexpr const char* kPrintImagesTitle = "Print Images";
inline constexpr const char* kPrintReportTitle = "Print Report";
// Compared with >, so 21 pages asks and 20 pages do not.
inline constexpr int kManyPages = 20;

}  // namespace vlm::print
