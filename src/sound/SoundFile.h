// The one temporary wave file of a program run ("~VLMSND<unique>.wav" in $TMPDIR or /tmp) that every
// photo's sound is copied to before it plays.
//
// The name is made with mkstemps, so nobody can guess it in advance, and the file is created with
// mode 0600. The object keeps its file open while the file exists, so the path can be checked to
// still name that very file (a held inode is never reused): anything else found at the path (a
// link, another file) is never written nor deleted, and a fresh unique name is made instead. After
// a deletion the path is claimed again with O_EXCL.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace vlm {

class SoundFile {
 public:
  // Makes the file in folder, or in $TMPDIR (when it names a folder) or /tmp when folder is empty.
  // Null when no file can be made there.
  static std::unique_ptr<SoundFile> create(const std::string& folder = {});
  ~SoundFile();  // removes the file when it still exists
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  const std::string& path() const { return path_; }
  // Replaces the file's contents; false when the file cannot be written safely.
  bool write(const std::uint8_t* bytes, std::size_t length);
  // Deletes the file (after the sound device let go of it); the path stays this object's name.
  void remove();
  bool exists() const;

 private:
  explicit SoundFile(std::string folder) : folder_(std::move(folder)) {}
  bool makeUnique();
  bool pathIsOwn() const;
  bool claim();
  void release();

  std::string folder_;
  std::string path_;
  int fd_ = -1;  // open while the file exists
};

}  // namespace vlm
