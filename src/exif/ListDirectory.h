// Walking image file directories: 12-byte entries (tag, type, count, value or offset), then the
// Exif (34665) and interoperability (40965) sub-directories with the same key base, so that their
// tags sort in among the directory's own.
//
// The walk is bounded: each directory offset is listed once (a pointer back to an earlier
// directory would otherwise recurse without end), at most kMaxDirectories are listed, and the
// bytes looked at are budgeted, so a crafted file ends quickly. An entry or value reaching
// outside the data ends that directory, as an unknown type does.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "ExifData.h"
#include "ExifList.h"

namespace vlm::exif {

class ExifWalk {
 public:
  static constexpr int kMaxDirectories = 1000;
  static constexpr std::uint64_t kWorkBudget = std::uint64_t{64} << 20;

  ExifWalk(const ExifData& data, ExifList& list) : data_(data), list_(list) {}

  const ExifData& data() const { return data_; }
  ExifList& list() { return list_; }

  // Whether a directory at offset would be listed: inside the data, not listed before, and the
  // walk not at one of its limits.
  bool canList(std::uint32_t offset) const;
  int directoriesListed() const { return directories_; }

  // Lists the directory at offset with the given key base (and its sub-directories).
  void ListDirectory(std::uint32_t offset, std::uint32_t base);

  // The offset stored after the directory's entries; 0 when there is none or it lies outside.
  std::uint32_t nextDirectory(std::uint32_t offset) const;

 private:
  bool spend(std::uint64_t bytes);

  ExifData data_;
  ExifList& list_;
  std::unordered_set<std::uint32_t> listed_;
  int directories_ = 0;
  std::uint64_t budget_ = kWorkBudget;
};

}  // namespace vlm::exif
