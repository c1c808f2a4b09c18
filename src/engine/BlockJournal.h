// Before-images of the blocks an update overwrites, so that a failed update can put the file
// back exactly as it was. Levels nest: each level keeps its own before-images and the file
// length at its start; rolling back a level restores those and truncates to that length.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "BlockIo.h"

namespace vlm {

class BlockJournal {
 public:
  // A negative length (unknown) skips the truncation on roll-back.
  void begin(std::int64_t fileLength);
  bool active() const { return !levels_.empty(); }
  int depth() const { return static_cast<int>(levels_.size()); }

  // True when some open level has no before-image of block n yet.
  bool wantsBeforeImage(std::uint32_t n) const;
  // Keeps the block's bytes as they were before its first write (fewer than a block, or none,
  // when the block lay at or past the end of the file).
  void keepBeforeImage(std::uint32_t n, const std::uint8_t* bytes, std::size_t count);

  // Drops the innermost level; its changes stay (an enclosing level still covers them).
  void commit();
  // Writes the innermost level's before-images back and truncates the file to its start length.
  // False when the file could not be restored completely.
  bool rollback(BlockIo& io);

 private:
  struct Level {
    std::int64_t fileLength = 0;
    std::unordered_set<std::uint32_t> kept;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> beforeImages;
  };
  std::vector<Level> levels_;
};

}  // namespace vlm
