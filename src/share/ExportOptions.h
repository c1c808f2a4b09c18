// What an export of selected photos is told to do, as the open library remembers it, and the
// size box and JPEG quality that follow from it.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

class LibraryOptions;
class LibraryStore;

inline constexpr std::string_view kExportImageSize = "ExportFiles_ImageSize";
inline constexpr std::string_view kExportImageWidth = "ExportFiles_ImageWidth";
inline constexpr std::string_view kExportImageHeight = "ExportFiles_ImageHeight";
inline constexpr std::string_view kExportOriginal = "ExportFiles_Original";
inline constexpr std::string_view kExportEnlarge = "ExportFiles_Enlarge";
inline constexpr std::string_view kExportSoundFiles = "ExportFiles_SoundFiles";
inline constexpr std::string_view kExportPhotoInfo = "ExportFiles_PhotoInfo";
inline constexpr std::string_view kExportXmlInfo = "ExportFiles_XML_Info";
inline constexpr std::string_view kExportOutputDir = "ExportFiles_OutputDir";
inline constexpr std::string_view kExportFileDirectory = "ExportFileDirectory";
inline constexpr std::string_view kDefaultExportFolder = "C:\\";

inline constexpr int kLargestSizeAvailable = 5;
inline constexpr int kCustomSize = 6;
inline constexpr int kMaxCustomSide = 3000;

struct ExportOptions {
  int imageSize = 0;  // 0..6, see exportBox
  int width = 0;      // custom box, 0..3000
  int height = 0;
  bool original = false;
  bool enlarge = false;
  bool sound = false;
  bool photoInfo = false;
  bool xml = false;
  std::string outputDir;  // file-system bytes

  // A custom box of 0 x 0 writes no pictures, only sounds (and the information files).
  bool soundsOnly() const { return imageSize == kCustomSize && width == 0 && height == 0; }
};

// Out-of-range stored numbers are brought into range (size 0..6, sides 0..3000).
ExportOptions readExportOptions(const LibraryOptions& options);
// Every option with the library's write flag, the output folder last.
bool writeExportOptions(LibraryStore& store, const ExportOptions& options);

struct ExportBox {
  int width;
  int height;
};
// A side of 0 in a custom box is unbounded: the picture is fitted by the other side alone.
inline constexpr int kUnboundedSide = 1 << 24;

// The box a picture of pictureWidth x pictureHeight is fitted into. Box 0 is 600 wide although
// its button reads "640x400": libraries exported with it have always been 600 wide.
ExportBox exportBox(const ExportOptions& options, int pictureWidth, int pictureHeight);

// A quality option's text as a JPEG quality: leading decimal digits, clamped to 1..100; a text
// without digits gives 75.
int qualityFromText(std::string_view text);
// "JPEG_OriginalQuality" when the original is preferred, else the larger of
// "JPEG_HighResQuality" and "JPEG_FullScreenQuality".
int exportJpegQuality(const LibraryOptions& options, bool original);

}  // namespace vlm
