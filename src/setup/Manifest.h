// The install record: one line per directory the installer created and per file it placed, written
// before the item appears so that an install cut short still lists everything it left behind.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vlm::setup {

enum class ManifestKind { Directory, File };

struct ManifestEntry {
  ManifestKind kind;
  std::string path;  // absolute, bytes as the file system has them
  bool operator==(const ManifestEntry&) const = default;
};

// Where the record lives below an install prefix.
std::string manifestPath(const std::string& prefix);

// Path bytes below 0x20, 0x7f and '%' are written as %XX so that every entry stays on one line.
std::string escapeManifestPath(const std::string& path);

enum class ManifestReadResult { Ok, Missing, Unreadable, Damaged };

// Parses a record. Any line that is not a well-formed entry for an absolute path without "." or
// ".." parts makes the whole record damaged: a removal must not act on a half-understood list.
ManifestReadResult parseManifest(const std::string& bytes, std::vector<ManifestEntry>& entries);
ManifestReadResult readManifest(const std::string& path, std::vector<ManifestEntry>& entries);

// Appends entries to the record, flushing each line before the caller creates the item. Entries
// already recorded by an earlier install are not repeated.
class ManifestWriter {
 public:
  ManifestWriter() = default;
  ~ManifestWriter();
  ManifestWriter(const ManifestWriter&) = delete;
  ManifestWriter& operator=(const ManifestWriter&) = delete;

  bool open(const std::string& path);
  bool record(ManifestKind kind, const std::string& path);
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  std::vector<ManifestEntry> known_;
};

}  // namespace vlm::setup
