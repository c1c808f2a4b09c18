/*
 * Exports photos one after another into a folder. ExportSelectedPhotos reports progress and
 * settles each name clash through the duplicate question, remembering the "All" answers. It then
 * creates a PhotoExporter for the photo, which writes the sound, then the picture, and then the
 * ini section is written. Every failure goes through the error question, where No ends the run.
 * After the loop an XML file listing all the photos is written when it is asked for; only reaching
 * the end sets success.
 */
#include "PhotoExport.h"

#include "ExportFolder.h"
#include "ExportNames.h"
#include "ExportXml.h"
#include "PhotoInfoIni.h"
#include "engine/LibraryStore.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"
#include "pictures/StoredPictures.h"

namespace vlm {

namespace {

constexpr int kSoundFile = 5;
constexpr int kMaxUniqueTries = 100000;

// Choices are counted from 0 and stored picture kinds from 1, so choice 0 is kind 1.
int kindOfChoice(int choice) { return choice + 1; }

// One photo's export; false with the reason in error_ when it failed.
class PhotoExporter {
 public:
  PhotoExporter(LibraryStore& store, const LibraryOptions& libraryOptions, const ExportOptions& options,
                ExportFolder& folder, ExportResult& result)
      : store_(store),
        options_(options),
        folder_(folder),
        pictures_(store, libraryOptions, [this](const std::string& message) { error_ = message; }),
        quality_(exportJpegQuality(libraryOptions, options.original)),
        result_(result) {}

  const std::string& error() const { return error_; }

  bool writeSound(DirectoryInfo& photo, const std::string& base, bool replace) {
    if (photo.fileBlock(kSoundFile) == 0) return true;
    // A photo with no sound block succeeds without writing anything; the comma expression counts a
    // sound only after writeStored succeeded.
    return writeStored(photo, kSoundFile, base + ".wav", replace) && (++result_.soundsWritten, true);
  }

  bool writePicture(DirectoryInfo& photo, const std::string& base, bool replace) {
    // The largest size of the original is the stored file whatever its size: it is copied
    // without being decoded first.
    if (options_.imageSize == kLargestSizeAvailable && options_.original) return copyBest(photo, base, replace);
    CIDImage image;
    if (!pictures_.loadBestPicture(photo, image, options_.original)) return failWithStore("Cannot load the picture");
    int w = image.width(), h = image.height();
    ExportBox box = exportBox(options_, w, h);
    // When the box is not smaller than the picture in either dimension and enlarging is off, the
    // stored file is copied instead of being re-encoded. Example: an 800x600 picture with a
    // 1024x768 box is copied.
    if (!(box.width < w || box.height < h || options_.enlarge)) return copyBest(photo, base, replace);
    if (image.fit(box.width, box.height, true) != imgerr::kNone) return fail("Not enough memory to fit the picture");
    std::vector<std::uint8_t> bytes;
    int code = image.encode(imgtype::kJpeg, quality_, bytes);
    if (code != imgerr::kNone) return fail(CIDImage::errorText(code));
    if (!folder_.writeFile(base + ".jpg", bytes.data(), bytes.size(), replace)) return fail(folder_.lastError());
    ++result_.picturesWritten;
    return true;
  }

 private:
  bool copyBest(DirectoryInfo& photo, const std::string& base, bool replace) {
    int choice = chooseBestPicture(pictures_.factsFor(photo, options_.original));
    if (choice < 0) return fail("Cannot load the picture");
    int kind = kindOfChoice(choice);
    // The extension recorded for the stored kind goes through safeExtension before it becomes part
    // of the file name.
    std::string extension = safeExtension(StoredPictures::extensionForKind(photo, kind));
    if (!writeStored(photo, kind, base + "." + extension, replace)) return false;
    ++result_.picturesWritten;
    return true;
  }

  bool writeStored(DirectoryInfo& photo, int type, const std::string& name, bool replace) {
    std::vector<std::uint8_t> content;
    // Clearing first lets a read that returns length 0 with no error go on as an empty file rather
    // than a failure.
    store_.clearLastError();
    std::uint32_t length = store_.VLM_GetFile(type, content, photo);
    if (length == 0 && !store_.lastError().empty()) return fail(store_.lastError());
    // The content holds 4 bytes of stored length before the file data, so it must have length + 4
    // bytes; only the bytes after those 4 are written.
    if (content.size() < std::size_t{length} + 4) return fail("Cannot read the stored file");
    if (!folder_.writeFile(name, content.data() + 4, length, replace)) return fail(folder_.lastError());
    return true;
  }

  bool fail(const std::string& text) {
    error_ = text;
    return false;
  }
  bool failWithStore(const std::string& fallback) {
    // Order of preference: a message already set by the reader's callback, then the store's error,
    // then the fallback.
    if (error_.empty()) error_ = store_.lastError().empty() ? fallback : store_.lastError();
    return false;
  }

  LibraryStore& store_;
  const ExportOptions& options_;
  ExportFolder& folder_;
  std::string error_;
  StoredPictures pictures_;
  int quality_;
  ExportResult& result_;
};

}  // namespace

std::string formatWithText(const std::string& format, const std::string& text) {
  // Only the first "%s" is replaced, so a format with two "%s" is filled by calling this twice, in
  // order.
  std::size_t at = format.find("%s");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + text + format.substr(at + 2);
}

ExportResult ExportSelectedPhotos(LibraryStore& store, const LibraryOptions& libraryOptions,
                                  const ExportOptions& options, const std::vector<DirectoryInfo*>& photos,
                                  ExportPrompts& prompts) {
  ExportResult result;
  ExportFolder folder;
  std::string folderText = options.outputDir;
  // folderText is used only for the path shown in the duplicate window; the folder itself is
  // opened with outputDir as given.
  if (folderText.empty() || folderText.back() != '/') folderText += '/';
  bool soundsOnly = options.soundsOnly();
  DuplicateChoice remembered = DuplicateChoice::None;

  // The error question; false when the run is to end.
  auto goOn = [&](const std::string& name, const std::string& error) {
    ++result.failed;
    return prompts.askContinue(name, error);
  };

  // The folder is opened once. If that fails, each photo still goes through the error question, so
  // the user can stop at any of them.
  bool folderOpen = folder.open(options.outputDir);
  for (DirectoryInfo* photo : photos) {
    // A cancel in the progress window returns at once, with success false and no XML file.
    if (prompts.progressStep(formatWithText(kExportingFormat, photo->name))) return result;
    if (!folderOpen) {
      if (!goOn(photo->name, folder.lastError())) return result;
      continue;
    }
    std::string base = safeNameComponent(photo->name);
    // A sounds-only run clashes only with an existing WAV file; otherwise a file with the same
    // base name and any extension counts as a clash.
    std::string pattern = soundsOnly ? "wav" : "*";
    bool replace = false;
    // A sounds-only run with sound off writes nothing, so there is nothing to clash with.
    if (!(soundsOnly && !options.sound) && folder.hasEntry(base, pattern)) {
      DuplicateChoice choice = remembered;
      if (choice == DuplicateChoice::None) {
        choice = prompts.askDuplicate(folderText + base);
        int code = static_cast<int>(choice);
        // Any code outside 1..7 is handled like Cancel.
        if (choice == DuplicateChoice::Cancel || code < 1 || code > 7) {
          store.clearLastError();
          return result;
        }
        // Codes 5 to 7 are the "All" answers; remembering one means later clashes are not asked
        // again.
        if (code >= 5) remembered = choice;
      }
      if (choice == DuplicateChoice::Skip || choice == DuplicateChoice::SkipAll) {
        ++result.skipped;
        continue;
      }
      if (choice == DuplicateChoice::Replace || choice == DuplicateChoice::ReplaceAll) {
        replace = true;
        // In a sounds-only run the old WAV file is removed first; every other write gets replace
        // set to true instead.
        if (soundsOnly && !folder.removeFile(base + ".wav")) {
          if (!goOn(photo->name, folder.lastError())) return result;
          continue;
        }
      } else {
        // Add draws base names from UniqueBaseNames until none clashes, at most kMaxUniqueTries
        // times; after that the last name drawn is used.
        UniqueBaseNames names(base);
        int tries = 0;
        do {
          base = names.next();
        } while (folder.hasEntry(base, pattern) && ++tries < kMaxUniqueTries);
      }
    }

    // A new exporter for each photo, so error_ starts empty every time.
    PhotoExporter exporter(store, libraryOptions, options, folder, result);
    bool ok = !options.sound || exporter.writeSound(*photo, base, replace);
    if (ok && !soundsOnly) ok = exporter.writePicture(*photo, base, replace);
    // A copy is taken because WritePhotoInfoIni writes its own reason into error.
    std::string error = exporter.error();
    if (ok && options.photoInfo) ok = WritePhotoInfoIni(*photo, store, folder, error);
    if (!ok && !goOn(photo->name, error)) return result;
  }

  if (options.xml) {
    std::vector<const DirectoryInfo*> listed(photos.begin(), photos.end());
    std::string name = libraryBaseName(store.path()) + ".xml";
    // The XML file is always written with replace set; when the folder never opened, this fails as
    // well.
    if (!folderOpen || !folder.writeFile(name, xmlDocument(store, listed), true)) {
      result.error = formatWithText(formatWithText(kExportErrorFormat, name), folder.lastError());
      // Cuts the text at the blank line, dropping the "Continue exporting files?" question,
      // because nothing is asked here.
      result.error.resize(result.error.find("\n\n"));
      return result;
    }
  }
  result.success = true;
  return result;
}

}  // namespace vlm
