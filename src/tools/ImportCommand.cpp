// vlmtool import LIB PATH... [--date-column NAME]
// Each image file (folders recursively, in name order) becomes a photo named after the file:
// its original stored unchanged with "Original Type", a full-screen picture fitted into 800x600
// and a thumbnail fitted into 150x100 (JPEG at the library's "JPEG_FullScreenQuality" and
// "JPEG_ThumbnailQuality", default "75"; both upright by the Exif orientation and in sRGB), and a .wav of the same base name as its sound. With
// --date-column, that Date/Time column gets the picture's Exif DateTimeOriginal, else the file's
// modification time. Each photo is one update; a file that cannot be imported is reported and
// the import goes on. Exit status 1 when any file failed.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "LibraryText.h"
#include "ToolSupport.h"
#include "ValueArguments.h"
#include "engine/BlockFormat.h"
#include "engine/ColumnValues.h"
#include "engine/LibraryStore.h"
#include "image/CIDImage.h"
#include "image/ExifDate.h"
#include "image/ImageFormat.h"
#include "pictures/LibraryOptions.h"

namespace vlmtool {

namespace {

namespace fs = std::filesystem;

constexpr int kFullScreenWidth = 800, kFullScreenHeight = 600;
constexpr int kThumbnailWidth = 150, kThumbnailHeight = 100;

bool isImageName(const fs::path& path) {
  int type = vlm::imageTypeFromPath(path.filename().string());
  return type != vlm::imgtype::kNone && type != vlm::imgtype::kWbmp;
}

// Files named on the command line are taken as they are; folders give their image files, in
// name order, sub-folders in their place in that order.
void collect(const fs::path& path, std::vector<fs::path>& files, std::vector<std::string>& errors) {
  std::error_code error;
  if (!fs::is_directory(path, error)) {
    files.push_back(path);
    return;
  }
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) entries.push_back(it->path());
  if (error) errors.push_back(path.string() + ": " + error.message());
  std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  for (const fs::path& entry : entries) {
    if (fs::is_directory(entry, error)) collect(entry, files, errors);
    else if (isImageName(entry)) files.push_back(entry);
  }
}

// A .wav beside the picture with the same base name, in any case.
std::optional<fs::path> soundFor(const fs::path& picture) {
  std::error_code error;
  std::string stem = picture.stem().string();
  for (fs::directory_iterator it(picture.parent_path().empty() ? "." : picture.parent_path(), error), end;
       !error && it != end; it.increment(error)) {
    std::string extension = it->path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (it->path().stem().string() == stem && extension == ".wav" && it->is_regular_file()) return it->path();
  }
  return std::nullopt;
}

int qualityOption(const vlm::LibraryOptions& options, std::string_view name) {
  long quality = 75;
  if (!parseInteger(options.stringOption(name, "75"), 0, 100, quality)) quality = 75;
  return int(quality);
}

std::vector<std::uint8_t> storedContent(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> content(4 + data.size());
  vlm::writeU32(content.data(), static_cast<std::uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), content.begin() + 4);
  return content;
}

vlm::StoredDateTime dateFor(const vlm::CIDImage& picture, const std::vector<std::uint8_t>& file, const fs::path& path) {
  std::optional<vlm::ExifDateTime> exif = vlm::exifDateTimeOriginal(picture.exifBlock());
  if (!exif && picture.type() == vlm::imgtype::kTiff) exif = vlm::exifDateTimeOriginal(file);
  if (exif)
    return {std::uint32_t(exif->year), std::uint32_t(exif->month), std::uint32_t(exif->day),
            std::uint32_t(exif->hour * 3600 + exif->minute * 60 + exif->second + 1)};
  std::error_code error;
  auto written = fs::last_write_time(path, error);
  std::time_t seconds = error ? std::time(nullptr)
                              : std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm local{};
  localtime_r(&seconds, &local);
  return {std::uint32_t(local.tm_year + 1900), std::uint32_t(local.tm_mon + 1), std::uint32_t(local.tm_mday),
          std::uint32_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + 1)};
}

// The two pictures made from the original, as JPEG files.
int makePictures(vlm::CIDImage& picture, const vlm::LibraryOptions& options, std::vector<std::uint8_t>& fullScreen,
                 std::vector<std::uint8_t>& thumbnail) {
  if (int code = picture.fit(kFullScreenWidth, kFullScreenHeight, true)) return code;
  if (int code = picture.encode(vlm::imgtype::kJpeg, qualityOption(options, "JPEG_FullScreenQuality"), fullScreen))
    return code;
  if (int code = picture.fit(kThumbnailWidth, kThumbnailHeight, true)) return code;
  return picture.encode(vlm::imgtype::kJpeg, qualityOption(options, "JPEG_ThumbnailQuality"), thumbnail);
}

// The Date/Time column named by --date-column, by its id: a rolled-back photo reloads the
// store's columns, so a pointer into them would not outlive the first failure.
const vlm::ColumnDefinition* columnWithId(const vlm::LibraryStore& store, std::uint8_t id) {
  for (const vlm::ColumnDefinition& column : store.columns())
    if (column.id == id) return &column;
  return nullptr;
}

struct Importer {
  vlm::LibraryStore& store;
  std::optional<std::uint8_t> dateColumnId;
  // Set when a rollback could not read the library back: the store no longer matches the file.
  bool storeLost = false;

  // An empty text when the photo went in, else the reason it did not.
  std::string importOne(const fs::path& path) {
    std::string error;
    std::optional<std::vector<std::uint8_t>> original = readWholeFile(path.string(), error);
    if (!original) return error;
    if (original->size() > 0xFFFFFFFFu - 4) return "File too large";
    vlm::CIDImage picture;
    // The pictures are fitted into 800x600 at most: a JPEG need not be decoded at full size.
    picture.setLoadBox(kFullScreenWidth, kFullScreenHeight);
    int type = vlm::imageTypeFromPath(path.filename().string());
    if (int code = picture.loadMemory(*original, type)) return vlm::CIDImage::errorText(code);
    if (!picture.hasImage()) return "no picture in this file";
    // The stored pictures are shown as they are: they must be upright themselves.
    if (int code = picture.makeUpright()) return vlm::CIDImage::errorText(code);
    vlm::StoredDateTime date;
    if (dateColumnId) date = dateFor(picture, *original, path);

    vlm::LibraryStoreOptions options(store);
    std::vector<std::uint8_t> fullScreen, thumbnail;
    if (int code = makePictures(picture, options, fullScreen, thumbnail)) return vlm::CIDImage::errorText(code);
    std::optional<std::vector<std::uint8_t>> sound;
    if (auto soundPath = soundFor(path)) {
      sound = readWholeFile(soundPath->string(), error);
      if (!sound) return error;
    }

    // The photo's name is the file's name as the library's single-byte text.
    std::optional<std::string> name = latin1FromUtf8(path.filename().string());
    if (!name) return "the file name has characters a library cannot hold (only ISO-8859-1 / Latin-1)";
    // The extension names the original's type; a file without a known one is named by the type
    // its content showed, so that the stored original reads back as what it is.
    std::string extension = path.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    if (vlm::imageTypeFromShortName(extension, vlm::imgtype::kNone) == vlm::imgtype::kNone)
      extension = std::string(vlm::imageExtensionForType(picture.type()));
    store.beginUpdate();
    // The reason is the engine's text unless the caller gives its own.
    auto fail = [this](const char* own = nullptr) {
      std::string reason = own ? own : store.lastError();
      if (!store.rollbackUpdate()) storeLost = true;
      return reason.empty() ? std::string("Write error") : reason;
    };
    vlm::DirectoryInfo* entry = store.VLM_CreateEntry(*name, false);
    if (!entry) return fail();
    if (!extension.empty()) store.VLM_SetTextItem(*entry, vlm::kOriginalTypeItem, extension, false, false);
    if (dateColumnId) {
      const vlm::ColumnDefinition* dateColumn = columnWithId(store, *dateColumnId);
      if (!dateColumn) return fail("The Date/Time column is no longer in the library");
      std::vector<std::uint8_t> value = vlm::encodeDateTime(date);
      store.VLM_SetItem(*entry, dateColumn->itemName(), value.data(), std::uint16_t(value.size()), false, false);
    }
    if (!store.VLM_WriteInformation(*entry)) return fail();
    if (!store.VLM_PutFile(1, storedContent(*original), *entry, 0)) return fail();
    if (!store.VLM_PutFile(3, storedContent(fullScreen), *entry, 0)) return fail();
    if (!store.VLM_PutFile(4, storedContent(thumbnail), *entry, 0)) return fail();
    if (sound && !store.VLM_PutFile(5, storedContent(*sound), *entry, 0)) return fail();
    if (!store.commitUpdate()) return store.lastError();
    return {};
  }
};

}  // namespace

ExitStatus runImport(const Arguments& args) {
  if (args.positional.size() < 2) return usage();
  vlm::LibraryStore store;
  store.setMessageSink([](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  if (!store.VLM_OpenLibraryForWriting(args.positional[0])) return failure(store.lastError());

  std::optional<std::uint8_t> dateColumnId;
  if (auto name = args.option("--date-column")) {
    if (!toLibraryText(*name, "Column")) return kExitFailure;
    const vlm::ColumnDefinition* dateColumn = nullptr;
    for (const vlm::ColumnDefinition& column : store.columns())
      if (column.name == *name) dateColumn = &column;
    if (!dateColumn) return failure("No column named " + *name);
    if (!dateColumn->isDateTime()) return failure("Column " + *name + " is not a Date/Time column");
    dateColumnId = dateColumn->id;
  }

  std::vector<fs::path> files;
  std::vector<std::string> errors;
  for (std::size_t i = 1; i < args.positional.size(); ++i) collect(args.positional[i], files, errors);
  for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());

  bool terminal = ::isatty(STDERR_FILENO);
  Importer importer{store, dateColumnId};
  std::size_t imported = 0, failed = errors.size();
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (terminal) std::fprintf(stderr, "\r\033[KImporting %zu of %zu: %s", i + 1, files.size(), files[i].filename().c_str());
    std::string reason = importer.importOne(files[i]);
    if (reason.empty()) {
      ++imported;
      continue;
    }
    ++failed;
    std::fprintf(stderr, "%s%s: %s\n", terminal ? "\r\033[K" : "", files[i].c_str(), reason.c_str());
    if (importer.storeLost) {
      std::fprintf(stderr, "Import stopped: the library could not be read back after that failure\n");
      failed += files.size() - i - 1;
      break;
    }
  }
  if (terminal) std::fprintf(stderr, "\r\033[K");
  std::printf("%zu of %zu photos imported\n", imported, files.size());
  return failed ? kExitFailure : kExitOk;
}

}  // namespace vlmtool
