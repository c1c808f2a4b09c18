/*
 * Implements vlmtool add: checks the --time, --item and file options, reads every given file into
 * memory, and only then writes the photo's entry, items and files inside one store update that is
 * rolled back on the first failed call.
 */
#include <string>
#include <utility>
#include <vector>

#include "LibraryText.h"
#include "ToolSupport.h"
#include "ValueArguments.h"
#include "engine/BlockFormat.h"
#include "engine/LibraryStore.h"

namespace vlmtool {

namespace {

struct FileOption {
  const char* option;
  vlm::FileType type;
};
// Files are stored in this order, whatever their order on the command line.
constexpr FileOption kFileOptions[] = {
    {"--original", vlm::FileType::Original},       {"--high-res", vlm::FileType::HighResolution},
    {"--full-screen", vlm::FileType::FullScreen},  {"--thumbnail", vlm::FileType::Thumbnail},
    {"--sound", vlm::FileType::Sound},
};

std::string extensionOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "/a.b/c" has no extension, while "/a/b.jpg"
  // gives "jpg".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

// The whole photo is one update: any failure leaves the library as it was.
ExitStatus addPhoto(vlm::LibraryStore& store, const Arguments& args, const std::string& name) {
  std::uint32_t time = 0;
  if (auto t = args.option("--time")) {
    long seconds = 0;
    // The range is exactly that of a 32-bit unsigned number, so the cast below keeps the value.
    if (!parseInteger(*t, 0, 0xFFFFFFFFL, seconds)) return failure("Time must be a number of seconds: " + *t);
    time = static_cast<std::uint32_t>(seconds);
  }
  // The name is --name: an item of that name would give a second photo of one name, or one
  // without a name.
  std::vector<std::pair<std::string, std::string>> items;
  for (const std::string& item : args.all("--item")) {
    std::size_t equals = item.find('=');
    // An item needs a non-empty name; its value may be empty, as in "Note=".
    if (equals == std::string::npos || equals == 0) return failure("Item must be NAME=VALUE: " + item);
    items.emplace_back(item.substr(0, equals), item.substr(equals + 1));
    if (!toLibraryText(items.back().first, "Item name") || !toLibraryText(items.back().second, "Item value"))
      return kExitFailure;
    if (items.back().first == vlm::kFileNameItem)
      return failure("The item \"File Name\" is the photo's name: give it with --name");
  }

  // Reading and checking happen before beginUpdate, so a missing or oversized file leaves the
  // library untouched.
  std::vector<std::pair<vlm::FileType, std::vector<std::uint8_t>>> files;
  for (const FileOption& file : kFileOptions) {
    auto path = args.option(file.option);
    if (!path) continue;
    std::string error;
    auto bytes = readWholeFile(*path, error);
    if (!bytes) return failure(error);
    // Each stored file is a 4-byte length followed by the bytes, so the length plus 4 must still
    // fit in 32 bits.
    if (bytes->size() > 0xFFFFFFFFu - 4) return failure("File too large: " + *path);
    std::vector<std::uint8_t> content(4 + bytes->size());
    vlm::writeU32(content.data(), static_cast<std::uint32_t>(bytes->size()));
    std::copy(bytes->begin(), bytes->end(), content.begin() + 4);
    files.emplace_back(file.type, std::move(content));
  }

  store.beginUpdate();
  auto fail = [&store]() {
    // The reason is read before rollbackUpdate so the message is the failing call's.
    std::string reason = store.lastError();
    store.rollbackUpdate();
    return failure(reason);
  };
  vlm::DirectoryInfo* entry = store.VLM_CreateEntry(name, false);
  if (!entry) return fail();
  if (auto original = args.option("--original")) {
    std::string type = extensionOf(*original);
    // The extension becomes the original-type item only when the path has one.
    if (!type.empty()) store.VLM_SetTextItem(*entry, vlm::kOriginalTypeItem, type, false, false);
  }
  for (const auto& [itemName, value] : items)
    if (!store.VLM_SetTextItem(*entry, itemName, value, false, false)) return fail();
  if (!store.VLM_WriteInformation(*entry)) return fail();
  for (const auto& [type, content] : files)
    if (!store.VLM_PutFile(static_cast<int>(type), content, *entry, time)) return fail();
  if (!store.commitUpdate()) return failure(store.lastError());
  return kExitOk;
}

}  // namespace

ExitStatus runAdd(const Arguments& args) {
  // The one positional argument is the library's path.
  if (args.positional.size() != 1) return usage();
  auto name = args.option("--name");
  if (!name || name->empty()) return usage();
  std::string libraryName = *name;
  if (!toLibraryText(libraryName, "Photo name")) return kExitFailure;
  vlm::LibraryStore store;
  if (!store.VLM_OpenLibraryForWriting(args.positional[0])) return failure(store.lastError());
  return addPhoto(store, args, libraryName);
}

}  // namespace vlmtool
