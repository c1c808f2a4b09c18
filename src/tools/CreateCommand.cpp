/*
 * Takes exactly one library path, opens it with VLM_OpenLibrary's second argument true, and closes
 * it again at once; the exit status reports only whether that open succeeded.
 */
#include "ToolSupport.h"
#include "engine/LibraryStore.h"

namespace vlmtool {

ExitStatus runCreate(const Arguments& args) {
  if (args.positional.size() != 1) return usage();
  vlm::LibraryStore store;
  if (!store.VLM_OpenLibrary(args.positional[0], true)) return failure(store.lastError());
  store.VLM_CloseLibrary();
  return kExitOk;
}

}  // namespace vlmtool
