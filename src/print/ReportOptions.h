// The report's library options: titles, fonts (48-byte blocks in 24 16-bit words), columns,
// picture size, information text choices and the page-defaults block. Every value read from the
// library is outside data and is brought into its range here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/LibraryOption.h"

namespace vlm {
class LibraryStore;
}

namespace vlm::print {

struct ReportFont {
  int size = 80;              // tenths of a point
  std::uint32_t colour = 0;   // 0x00bbggrr
  int weight = 400;
  bool italic = false, underline = false;
  std::string face = "Arial";
  bool operator==(const ReportFont&) const = default;
};

struct PageDefaults {
  int top = 1000, left = 1000, right = 1000, bottom = 1000;  // thousandths of an inch
  bool portrait = true;
  bool initialised = false;
};

inline constexpr int kReportSizes = 7;
inline constexpr int kReportMaxPhotos = 1000;
inline constexpr int kFaceBytes = 34;

struct ReportOptions {
  bool twoColumns = false;
  bool picturesRight = false;
  int sizeIndex = 0;
  std::string head1 = "Vellumine Library", head2;
  ReportFont head1Font{120}, head2Font{100}, bodyFont{80};
  OptionArray columns{};  // output codes, 0 = none
  bool fileNames = false, columnNames = false;
  int separator = 0;
  std::string separatorText = "; ";
  PageDefaults page;
};

// Picture box of size index i: (1.333 + 0.666 i) x (1 + 0.5 i) inches, in thousandths.
int pictureWidthThou(int sizeIndex);
int pictureHeightThou(int sizeIndex);
// The six separators: "; ", ", ", a line feed, two spaces, " | ", " ~ ".
std::string reportSeparator(int index);

ReportFont decodeFontBlock(const OptionArray& block, const ReportFont& fallback);
OptionArray encodeFontBlock(const ReportFont& font);
PageDefaults decodePageDefaults(const OptionArray& block);
OptionArray encodePageDefaults(const PageDefaults& page);

// Reads the options (defaults where absent), each brought into its range; two columns with a
// picture wider than 3 inches falls back to size index 2.
ReportOptions readReportOptions(LibraryStore& store, const std::string& libraryPath);
// Sets every option (write: into the file as well as in memory).
bool writeReportOptions(LibraryStore& store, const ReportOptions& options, bool write);

// A margin outside 0 .. (page length - 1 inch) becomes 1 inch.
int usableMargin(int margin, int pageThou);

}  // namespace vlm::print
