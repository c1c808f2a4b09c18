/*
 * Reads and writes a library's export options, and derives from them the box a picture is fitted
 * into and the JPEG quality to save with. Reading and writing both clamp the size choice to 0..6
 * and the sides to 0..3000, so the int16 options written never leave that range.
 */
#include "ExportOptions.h"

#include <algorithm>

#include "engine/LibraryStore.h"
#include "pictures/LibraryOptions.h"

namespace vlm {

ExportOptions readExportOptions(const LibraryOptions& options) {
  ExportOptions out;
  out.imageSize = std::clamp(options.integerOption(kExportImageSize, 0), 0, kCustomSize);
  out.width = std::clamp(options.integerOption(kExportImageWidth, 0), 0, kMaxCustomSide);
  out.height = std::clamp(options.integerOption(kExportImageHeight, 0), 0, kMaxCustomSide);
  // Only a stored 1 selects the original; the other flags take any non-zero value.
  out.original = options.integerOption(kExportOriginal, 0) == 1;
  out.enlarge = options.integerOption(kExportEnlarge, 0) != 0;
  out.sound = options.integerOption(kExportSoundFiles, 0) != 0;
  out.photoInfo = options.integerOption(kExportPhotoInfo, 0) != 0;
  out.xml = options.integerOption(kExportXmlInfo, 0) != 0;
  out.outputDir = options.stringOption(kExportOutputDir, kDefaultExportFolder);
  return out;
}

bool writeExportOptions(LibraryStore& store, const ExportOptions& options) {
  auto put = [&store](std::string_view name, int value) {
    return store.VLM_SetIntegerOption(name, static_cast<std::int16_t>(value), true);
  };
  // The && chain stops at the first failed write, and the later options keep their stored values.
  return put(kExportImageSize, std::clamp(options.imageSize, 0, kCustomSize)) &&
         put(kExportImageWidth, std::clamp(options.width, 0, kMaxCustomSide)) &&
         put(kExportImageHeight, std::clamp(options.height, 0, kMaxCustomSide)) &&
         put(kExportOriginal, options.original ? 1 : 0) && put(kExportEnlarge, options.enlarge ? 1 : 0) &&
         put(kExportSoundFiles, options.sound ? 1 : 0) && put(kExportPhotoInfo, options.photoInfo ? 1 : 0) &&
         put(kExportXmlInfo, options.xml ? 1 : 0) &&
         store.VLM_SetStringOption(kExportOutputDir, options.outputDir, true);
}

ExportBox exportBox(const ExportOptions& options, int pictureWidth, int pictureHeight) {
  static constexpr ExportBox kBoxes[] = {{600, 400}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
  // Sizes 0 to 4 index the table; 5 and any value outside 0..6 fall through to the picture's own
  // size.
  if (options.imageSize >= 0 && options.imageSize < kLargestSizeAvailable) return kBoxes[options.imageSize];
  if (options.imageSize == kCustomSize)
    return {options.width > 0 ? options.width : kUnboundedSide, options.height > 0 ? options.height : kUnboundedSide};
  return {pictureWidth, pictureHeight};
}

int qualityFromText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits = true;
    // Capping at 1000 keeps a long run of digits from overflowing; the clamp below brings it to
    // 100 anyway.
    value = std::min(value * 10 + (text[i] - '0'), 1000L);
  }
  if (!digits) return 75;
  if (negative) value = -value;
  // A leading minus makes any value 1: "-20" gives 1, and " 250x" gives 100.
  return static_cast<int>(std::clamp(value, 1L, 100L));
}

int exportJpegQuality(const LibraryOptions& options, bool original) {
  // For a scaled picture the higher of the two qualities wins, so 60 and 90 give 90.
  if (original) return qualityFromText(options.stringOption("JPEG_OriginalQuality", "75"));
  return std::max(qualityFromText(options.stringOption("JPEG_HighResQuality", "75")),
                  qualityFromText(options.stringOption("JPEG_FullScreenQuality", "75")));
}

}  // namespace vlm
