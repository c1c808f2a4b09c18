/*
 * Chooses which of a photo's stored pictures to use and fetches it from the library store, either
 * decoded into a CIDImage or copied out to a file. chooseBestPicture depends only on
 * BestPictureFacts; factsFor fills those facts from the photo's file blocks, the store's file
 * times and two library options. loadBestPicture and writeBestPicture make the same choice and
 * then map it to a stored kind. A failed read that the store blames on memory calls the warning
 * callback, and the call returns false.
 */
#include "StoredPictures.h"

#include <cstdlib>

#include "engine/LibraryStore.h"
#include "engine/Messages.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace vlm {

namespace {

// These numbers are the file indices passed to fileBlock, VLM_GetFile and VLM_GetFileTime.
constexpr int kOriginal = 1, kHighResolution = 2, kFullScreen = 3, kThumbnail = 4;
constexpr std::int64_t kMadeTogetherSeconds = 30;

// Each entry is a choice (0 original, 1 high resolution, 2 full screen) or -1, at index u + s - 1
// from 0 to 14.
constexpr int kTableA[15] = {2, 1, 1, 0, 2, 1, 1, -1, 2, 1, 1, 0, 0, 1, 1};
constexpr int kTableB[15] = {2, 1, 1, 0, 0, 0, 0, -1, 2, 1, 1, 0, 0, 0, 0};

bool madeTogether(std::uint32_t copy, std::uint32_t original) {
  // A copy time of 0 never counts as made together. Example: with the original at 1025, a copy at
  // 1000 is 25 seconds off and counts, while a copy at 995 does not.
  return copy != 0 && std::llabs(std::int64_t{copy} - std::int64_t{original}) < kMadeTogetherSeconds;
}

// Chosen kind (0, 1, 2) to stored-file kind (1, 2, 3).
int kindOfChoice(int choice) { return choice + 1; }

}  // namespace

int chooseBestPicture(const BestPictureFacts& f) {
  // Example: full screen and original only give u = 1 + 4 = 5; if they were stored 10 seconds
  // apart, u becomes 4, and with SaveHiResAfterOrigEditing set s = 8, so index 11, where both
  // tables give 0, the original.
  int u = (f.hasFullScreen ? 1 : 0) + (f.hasHighResolution ? 2 : 0) + (f.hasOriginal ? 4 : 0);
  if (u == 5 && madeTogether(f.fullScreenTime, f.originalTime)) u = 4;
  if (u >= 6 && madeTogether(f.highResolutionTime, f.originalTime)) u = 4;
  int s = f.saveHiResAfterOrigEditing != 0 && f.hasOriginal ? 8 : 0;
  // The sum is 0 only when no picture is stored, because s requires an original.
  if (u + s == 0) return -1;
  int index = u + s - 1;
  bool tableB = f.preferOriginal || f.saveOriginalAfterEditing != 0;
  return tableB ? kTableB[index] : kTableA[index];
}

StoredPictures::StoredPictures(LibraryStore& store, const LibraryOptions& options, MemoryWarning warning)
    : store_(store), options_(options), warning_(std::move(warning)) {}

std::string StoredPictures::extensionForKind(const DirectoryInfo& photo, int kind) {
  if (kind != kOriginal) return "jpg";
  const InfoItem* item = photo.findItem(kOriginalTypeItem);
  std::string type = item ? valueText(item->value) : std::string();
  return type.empty() ? "jpg" : type;
}

bool StoredPictures::outOfMemory(bool ranOut) {
  if (ranOut && warning_) warning_(kInsufficientMemory);
  return false;
}

bool StoredPictures::loadKind(DirectoryInfo& photo, int kind, CIDImage& image) {
  image.clear();
  // A kind outside 1..4, or one with no file block, fails without touching the store and leaves
  // the image cleared.
  if (kind < kOriginal || kind > kThumbnail || photo.fileBlock(kind) == 0) return false;
  std::vector<std::uint8_t> content;
  std::uint32_t length = store_.VLM_GetFile(kind, content, photo);
  // The content holds 4 leading bytes and then length bytes of picture, so a shorter buffer or a
  // zero length is a failure, which warns only if the store's last error is out of memory.
  if (length == 0 || content.size() < std::size_t{length} + 4)
    return outOfMemory(store_.lastError() == msg::kOutOfMemory);
  // A name outside the format table leaves the type open: the content decides.
  int type = imageTypeFromShortName(extensionForKind(photo, kind), imgtype::kNone);
  // The first 4 bytes are skipped, and the type comes from the kind's extension.
  int code = image.loadMemory(ByteSpan(content.data() + 4, length), type);
  if (code == imgerr::kOutOfMemory) return outOfMemory(true);
  return code == imgerr::kNone && image.hasImage();
}

bool StoredPictures::loadThumbnail(DirectoryInfo& photo, CIDImage& image) {
  return loadKind(photo, kThumbnail, image);
}

bool StoredPictures::loadDisplayPicture(DirectoryInfo& photo, CIDImage& image) {
  // Only the first kind that has a file block is tried; if that load fails, the next kind is not
  // tried.
  for (int kind : {kFullScreen, kHighResolution, kOriginal})
    if (photo.fileBlock(kind) != 0) return loadKind(photo, kind, image);
  image.clear();
  return false;
}

BestPictureFacts StoredPictures::factsFor(DirectoryInfo& photo, bool preferOriginal) {
  BestPictureFacts facts;
  facts.hasFullScreen = photo.fileBlock(kFullScreen) != 0;
  facts.hasHighResolution = photo.fileBlock(kHighResolution) != 0;
  facts.hasOriginal = photo.fileBlock(kOriginal) != 0;
  facts.fullScreenTime = facts.hasFullScreen ? store_.VLM_GetFileTime(kFullScreen, photo) : 0;
  facts.highResolutionTime = facts.hasHighResolution ? store_.VLM_GetFileTime(kHighResolution, photo) : 0;
  facts.originalTime = facts.hasOriginal ? store_.VLM_GetFileTime(kOriginal, photo) : 0;
  facts.saveHiResAfterOrigEditing = options_.integerOption(kSaveHiResAfterOrigEditing, 1);
  facts.saveOriginalAfterEditing = options_.integerOption(kSaveOriginalAfterEditing, 0);
  facts.preferOriginal = preferOriginal;
  return facts;
}

bool StoredPictures::loadBestPicture(DirectoryInfo& photo, CIDImage& image, bool preferOriginal) {
  image.clear();
  int choice = chooseBestPicture(factsFor(photo, preferOriginal));
  // chosenKind is set even when it is -1, so the caller can tell that no picture was chosen.
  image.setChosenKind(choice);
  if (choice < 0) return false;
  return loadKind(photo, kindOfChoice(choice), image);
}

bool StoredPictures::writeBestPicture(DirectoryInfo& photo, std::string& path, bool preferOriginal,
                                      CIDImage& chosen) {
  int choice = chooseBestPicture(factsFor(photo, preferOriginal));
  chosen.setChosenKind(choice);
  if (choice < 0) return false;
  int kind = kindOfChoice(choice);
  std::string target = path + "." + extensionForKind(photo, kind);
  // On failure, path keeps its old value; it is replaced only after the file is written.
  if (!store_.VLM_GetFile(kind, target, photo)) return outOfMemory(store_.lastError() == msg::kOutOfMemory);
  path = target;
  return true;
}

}  // namespace vlm
