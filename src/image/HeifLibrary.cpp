#include "HeifLibrary.h"

#include <dlfcn.h>

namespace vlm {

namespace {

const HeifLibrary* load() {
  void* module = dlopen(VLM_HEIF_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!module) return nullptr;
  static HeifLibrary library;
  bool complete = true;
#define VLM_HEIF_RESOLVE(name)                                                   \
  library.name = reinterpret_cast<decltype(&::name)>(dlsym(module, #name)); \
  complete = complete && library.name != nullptr;
  VLM_HEIF_FUNCTIONS(VLM_HEIF_RESOLVE)
#undef VLM_HEIF_RESOLVE
  // The module stays loaded for the rest of the run: decoders may keep threads and state.
  return complete ? &library : nullptr;
}

}  // namespace

const HeifLibrary* heifLibrary() {
  static const HeifLibrary* library = load();
  return library;
}

}  // namespace vlm
