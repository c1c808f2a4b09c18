// The folder an export writes into, held open by its descriptor. Every name is one component
// inside it; nothing here follows a symbolic link found in the folder: new files are created
// exclusively, replaced files go through a temporary file and a rename (which replaces a link
// itself, not what it points to), and reads refuse links.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

class ExportFolder {
 public:
  ExportFolder() = default;
  ~ExportFolder();
  ExportFolder(const ExportFolder&) = delete;
  ExportFolder& operator=(const ExportFolder&) = delete;

  bool open(const std::string& path);
  const std::string& path() const { return path_; }
  // The reason of the last failure, for the user.
  const std::string& lastError() const { return error_; }

  // Whether an entry named stem + "." + anything exists (extension "*"), or stem + "." + extension.
  bool hasEntry(const std::string& stem, const std::string& extension);
  bool exists(const std::string& name);

  // Writes bytes under name. replace false: fails when the name is taken (by anything, a link
  // too). replace true: atomically replaces what is there; the old file stays on failure.
  bool writeFile(const std::string& name, const std::uint8_t* bytes, std::size_t count, bool replace);
  bool writeFile(const std::string& name, const std::string& text, bool replace) {
    return writeFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), replace);
  }
  bool removeFile(const std::string& name);

  enum class ReadResult { Read, Missing, Failed };
  // A regular file of at most maxBytes; a link, a folder or a larger file fails.
  ReadResult readFile(const std::string& name, std::string& content, std::size_t maxBytes);

 private:
  bool fail(const std::string& what, const std::string& name, int error);

  int fd_ = -1;
  std::string path_;
  std::string error_;
};

}  // namespace vlm
