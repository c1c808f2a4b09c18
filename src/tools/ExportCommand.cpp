// vlmtool export: the export of selected photos without a window. The duplicate window's answer
// comes from --on-duplicate (without it a duplicate stops the export); error questions are
// answered Yes, each reason printed, and the exit status says whether every photo went out.
#include <cstdio>

#include "LibraryText.h"
#include "ToolSupport.h"
#include "engine/LibraryStore.h"
#include "pictures/LibraryOptions.h"
#include "share/PhotoExport.h"

namespace vlmtool {

namespace {

// Answers the export's questions without a window: the duplicate answer is fixed when the object
// is made, and every error question is answered with true.
class ToolPrompts final : public vlm::ExportPrompts {
 public:
  explicit ToolPrompts(vlm::DuplicateChoice onDuplicate) : onDuplicate_(onDuplicate) {}
  // Returns false for every progress step and prints nothing.
  bool progressStep(const std::string&) override { return false; }
  vlm::DuplicateChoice askDuplicate(const std::string& basePath) override {
    // Only Cancel prints the duplicate name, because the export then stops; the other choices are
    // returned without a message.
    if (onDuplicate_ == vlm::DuplicateChoice::Cancel)
      std::fprintf(stderr, "%s\n", vlm::formatWithText("Duplicate file name (%s) found", basePath).c_str());
    return onDuplicate_;
  }
  bool askContinue(const std::string& photoName, const std::string& reason) override {
    // The photo name is library text and is converted to UTF-8 before printing; returning true
    // lets the export carry on with the next photo.
    std::fprintf(stderr, "Error exporting %s\n%s\n", utf8FromLatin1(photoName).c_str(), reason.c_str());
    return true;
  }

 private:
  vlm::DuplicateChoice onDuplicate_;
};

bool readSide(const std::string& text, int& value) {
  // Accepts 1 to 4 decimal digits with no sign, so stoi can never overflow: "12345" is rejected by
  // its length before conversion, and "0640" reads as 640. The result must also be at most
  // kMaxCustomSide.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return value <= vlm::kMaxCustomSide;
}

}  // namespace

ExitStatus runExport(const Arguments& args) {
  if (args.positional.size() != 2) return usage();
  vlm::LibraryStore store;
  store.setMessageSink([](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  if (!store.VLM_OpenLibrary(args.positional[0], false)) return failure(store.lastError());

  vlm::ExportOptions options;
  options.outputDir = args.positional[1];
  if (auto size = args.option("--size")) {
    // A single digit from '0' to '6' only; for example, "3" gives imageSize 3, while "10" is
    // rejected.
    if (size->size() != 1 || (*size)[0] < '0' || (*size)[0] > '6') return failure("--size takes 0 to 6");
    options.imageSize = (*size)[0] - '0';
  }
  if (auto custom = args.option("--custom")) {
    // Splits at the first lower-case 'x': "640x480" gives width 640 and height 480, while
    // "640X480" has no 'x' and is rejected.
    std::size_t x = custom->find('x');
    if (x == std::string::npos || !readSide(custom->substr(0, x), options.width) ||
        !readSide(custom->substr(x + 1), options.height))
      return failure("--custom takes WxH, each side 0 to 3000");
    // --custom switches imageSize to kCustomSize only when --size was not given, so an explicit
    // --size always wins.
    if (!args.option("--size")) options.imageSize = vlm::kCustomSize;
  }
  // These options are flags: a flag is set when it appears at least once, whatever its value.
  auto flag = [&args](const char* name) { return !args.all(name).empty(); };
  options.original = flag("--original");
  options.enlarge = flag("--enlarge");
  options.sound = flag("--sound");
  options.photoInfo = flag("--ini");
  options.xml = flag("--xml");

  // Without --on-duplicate, the choice stays Cancel.
  vlm::DuplicateChoice onDuplicate = vlm::DuplicateChoice::Cancel;
  if (auto choice = args.option("--on-duplicate")) {
    if (*choice == "replace") onDuplicate = vlm::DuplicateChoice::ReplaceAll;
    else if (*choice == "add") onDuplicate = vlm::DuplicateChoice::AddAll;
    else if (*choice == "skip") onDuplicate = vlm::DuplicateChoice::SkipAll;
    else return failure("--on-duplicate takes replace, add or skip");
  }

  std::vector<vlm::DirectoryInfo*> photos;
  // The name is copied because toLibraryText converts it in place; shown keeps the text as typed
  // for the error message.
  for (std::string name : args.all("--photo")) {
    std::string shown = name;
    if (!toLibraryText(name, "Photo name")) return kExitFailure;
    vlm::DirectoryInfo* photo = store.VLM_FindEntry(name, false);
    // VLM_FindEntry can return an entry whose name differs from the one asked for, so only an
    // exact match is taken.
    if (!photo || photo->name != name) return failure("No photo named " + shown);
    photos.push_back(photo);
  }
  // With no --photo option, every photo in the library is exported, in store order.
  if (args.all("--photo").empty())
    for (const auto& photo : store.photos()) photos.push_back(photo.get());

  vlm::LibraryStoreOptions libraryOptions(store);
  ToolPrompts prompts(onDuplicate);
  vlm::ExportResult result = vlm::ExportSelectedPhotos(store, libraryOptions, options, photos, prompts);
  if (!result.error.empty()) std::fprintf(stderr, "%s\n", result.error.c_str());
  std::printf("%d pictures, %d sounds, %d skipped, %d failed\n", result.picturesWritten, result.soundsWritten,
              result.skipped, result.failed);
  if (flushedOutput() != kExitOk) return kExitFailure;
  // The run counts as successful only if the export reports success and no photo failed; skipped
  // photos do not make it fail.
  return result.success && result.failed == 0 ? kExitOk : kExitFailure;
}

}  // namespace vlmtool
