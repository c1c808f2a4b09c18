/*
 * Looks up the main program's load and save routines in a module opened for each call and calls
 * them with the stored entry and flag. Each failure is passed to the caller's report with its own
 * message, and the module is closed again when the call returns.
 */
#include "LibraryLink.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace vlm::editor {

namespace {

using Routine = int (*)(DirectoryInfo*, bool, CIDImage*);

// The module stays loaded only for the one call.
class Module {
 public:
  // An empty path opens nothing, so loaded() is false. RTLD_NOW makes a module with unresolved
  // symbols fail here rather than during the call.
  explicit Module(const std::string& path) : handle_(path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Module() {
    if (handle_) dlclose(handle_);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  bool loaded() const { return handle_ != nullptr; }
  // Called only after loaded() has succeeded.
  Routine routine(const char* name) const { return reinterpret_cast<Routine>(dlsym(handle_, name)); }

 private:
  void* handle_;
};

}  // namespace

std::string LibraryLink::defaultModulePath() {
  char buffer[PATH_MAX];
  // Should the link not be read, the bare name is returned. A path such as /opt/app/bin/editor
  // gives /opt/app/bin/vellumine; a path without a slash gives the bare name, since npos + 1 is
  // zero.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "vellumine";
  std::string self(buffer, static_cast<std::size_t>(length));
  std::size_t slash = self.rfind('/');
  return self.substr(0, slash + 1) + "vellumine";
}

bool LibraryLink::fetch(CIDImage& image, const Report& report) const {
  Module module(module_);
  if (!module.loaded()) {
    report(kNoModuleForLoad);
    return false;
  }
  Routine load = module.routine(kLoadRoutineName);
  if (!load) {
    report(kNoLoadRoutine);
    return false;
  }
  // A zero return from the routine counts as a failed load.
  if (load(static_cast<DirectoryInfo*>(entry_), flag_, &image) == 0) {
    report(kLoadFailed);
    return false;
  }
  return true;
}

bool LibraryLink::store(CIDImage& image, const Report& report) const {
  Module module(module_);
  if (!module.loaded()) {
    report(kNoModuleForSave);
    return false;
  }
  Routine save = module.routine(kSaveRoutineName);
  if (!save || save(static_cast<DirectoryInfo*>(entry_), flag_, &image) == 0) {
    report(kSaveFailed);
    return false;
  }
  return true;
}

}  // namespace vlm::editor
