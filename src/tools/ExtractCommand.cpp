/*
 * Copies one stored file of one photo out of a library to a path. It reads four arguments:
 * library, photo name, a stored-file type name that storedFileType turns into a number, and an
 * output path. The name is looked up with VLM_FindEntry's flag false, then true, and VLM_GetFile
 * writes the file.
 */
#include "StoredFileTypes.h"
#include "LibraryText.h"
#include "ToolSupport.h"
#include "engine/LibraryStore.h"

namespace vlmtool {

ExitStatus runExtract(const Arguments& args) {
  if (args.positional.size() != 4) return usage();
  std::string name = args.positional[1];
  if (!toLibraryText(name, "Photo name")) return kExitFailure;
  int type = storedFileType(args.positional[2]);
  if (type == 0) return failure("Unknown stored file type: " + args.positional[2]);
  vlm::LibraryStore store;
  if (!store.VLM_OpenLibrary(args.positional[0], false)) return failure(store.lastError());
  vlm::DirectoryInfo* entry = store.VLM_FindEntry(name, false);
  if (!entry) entry = store.VLM_FindEntry(name, true);
  if (!entry) return failure("No photo named " + name);
  if (entry->fileBlock(type) == 0) return failure(name + " has no stored file of type " + std::to_string(type));
  if (!store.VLM_GetFile(type, args.positional[3], *entry)) return failure(store.lastError());
  return kExitOk;
}

}  // namespace vlmtool
