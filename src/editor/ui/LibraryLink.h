// Library mode's link to the main program: the routine that hands the editor a photo and the
// one that takes it back, looked up by name in the main program's module each time one is
// needed. The module path is given by the caller so that tests can hand in their own module.
#pragma once

#include <functional>
#include <string>

struct DirectoryInfo;

namespace vlm {
class CIDImage;
}

// The two routines as the main program would declare them.
int VLM_FileSystemLoadImageForEdit(DirectoryInfo* entry, bool flag, vlm::CIDImage* image);
int VLM_FileSystemSaveImageAfterEdit(DirectoryInfo* entry, bool flag, vlm::CIDImage* image);

namespace vlm::editor {

inline constexpr const char* kLoadRoutineName = "_Z30VLM_FileSystemLoadImageForEditP13DirectoryInfobPN3vlm8CIDImageE";
inline constexpr const char* kSaveRoutineName = "_Z32VLM_FileSystemSaveImageAfterEditP13DirectoryInfobPN3vlm8CIDImageE";

inline constexpr const char* kNoModuleForLoad = "Unable to connect to VLM for image to edit";
inline constexpr const char* kNoLoadRoutine = "Error - Unable to load VLM Image function";
inline constexpr const char* kLoadFailed = "Error - Unable to load VLM Image";
inline constexpr const char* kNoModuleForSave = "Unable to connect to VLM to save image";
inline constexpr const char* kSaveFailed = "Error - Unable to save VLM Image";

class LibraryLink {
 public:
  using Report = std::function<void(const std::string&)>;

  LibraryLink(std::string modulePath, void* entry, bool flag) : module_(std::move(modulePath)), entry_(entry), flag_(flag) {}

  // The main program's module: "vellumine" beside the running program.
  static std::string defaultModulePath();

  // Fills the image with the photo; false (after reporting why) when that did not happen.
  bool fetch(CIDImage& image, const Report& report) const;
  // Hands the image back for storing; false (after reporting why) when it was not stored. A
  // module without the save routine is reported as a failed save: nothing is called.
  bool store(CIDImage& image, const Report& report) const;

  const std::string& modulePath() const { return module_; }

 private:
  std::string module_;
  void* entry_;
  bool flag_;
};

}  // namespace vlm::editor
