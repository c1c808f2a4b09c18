// Exporting selected photos into a folder: one picture file per photo (fitted JPEG or the stored
// file unchanged), optionally its sound as WAV, its information in the ini file, and an XML
// description of all of them. The user is asked through ExportPrompts, so the same run serves
// the progress window and vlmtool.
#pragma once

#include <string>
#include <vector>

#include "ExportOptions.h"

namespace vlm {

class LibraryOptions;
class LibraryStore;
struct DirectoryInfo;

enum class DuplicateChoice {
  None = 0,
  Add = 1,
  Replace = 2,
  Skip = 3,
  Cancel = 4,
  AddAll = 5,
  ReplaceAll = 6,
  SkipAll = 7,
};

inline constexpr const char* kExportingFormat = "Exporting %s";
inline constexpr const char* kDuplicateFormat =
    "Duplicate file name (%s) found,\nSelect appropriate option button to process file:";
inline constexpr const char* kExportErrorFormat = "Error exporting %s\n%s\n\nContinue exporting files?";

class ExportPrompts {
 public:
  virtual ~ExportPrompts() = default;
  // Shows the text (unless empty); true when cancel was requested.
  virtual bool progressStep(const std::string& text) = 0;
  // The duplicate window for the base path (the folder, "/" and the base name).
  virtual DuplicateChoice askDuplicate(const std::string& basePath) = 0;
  // The error question (kExportErrorFormat) for the photo (its library name) and the reason;
  // true for Yes (go on with the next photo).
  virtual bool askContinue(const std::string& photoName, const std::string& reason) = 0;
};

// printf-style "%s" replaced by the text (the first one only).
std::string formatWithText(const std::string& format, const std::string& text);

struct ExportResult {
  bool success = false;
  int picturesWritten = 0;
  int soundsWritten = 0;
  int skipped = 0;
  int failed = 0;  // photos whose error question was answered Yes
  // Set when the XML file could not be written (nothing was asked): the caller shows it.
  std::string error;
};

// Exports the photos in their order. The picture options (the stored-picture choice and JPEG
// quality) come from libraryOptions. Cancel, a Cancel in the duplicate window or No to an error
// question ends the run without the XML file.
ExportResult ExportSelectedPhotos(LibraryStore& store, const LibraryOptions& libraryOptions,
                                  const ExportOptions& options, const std::vector<DirectoryInfo*>& photos,
                                  ExportPrompts& prompts);

}  // namespace vlm
