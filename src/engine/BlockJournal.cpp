/*
 * Records each before-image into every open level that lacks one for that block. A committed inner
 * level therefore leaves its before-images in the enclosing levels, so an outer rollback still
 * restores blocks first written inside it.
 */
#include "BlockJournal.h"

#include <cassert>

#include "BlockFormat.h"

namespace vlm {

void BlockJournal::begin(std::int64_t fileLength) {
  levels_.push_back(Level{});
  levels_.back().fileLength = fileLength;
}

// Lets callers read a block's old contents only when some level still needs them.
bool BlockJournal::wantsBeforeImage(std::uint32_t n) const {
  for (const Level& level : levels_)
    if (!level.kept.count(n)) return true;
  return false;
}

void BlockJournal::keepBeforeImage(std::uint32_t n, const std::uint8_t* bytes, std::size_t count) {
  for (Level& level : levels_) {
    // Only the first before-image per level is kept; later writes would record intermediate
    // states.
    if (!level.kept.insert(n).second) continue;
    level.beforeImages.emplace_back(n, std::vector<std::uint8_t>(bytes, bytes + count));
  }
}

void BlockJournal::commit() {
  assert(!levels_.empty() && "commit without a level");
  // Without assertions, a commit with no open level is ignored.
  if (!levels_.empty()) levels_.pop_back();
}

bool BlockJournal::rollback(BlockIo& io) {
  if (levels_.empty()) return true;
  Level level = std::move(levels_.back());
  levels_.pop_back();
  bool restored = true;
  // Applied newest first. Empty images belong to blocks that lay past the old end, and the
  // truncation below removes those.
  for (auto it = level.beforeImages.rbegin(); it != level.beforeImages.rend(); ++it) {
    const auto& [n, bytes] = *it;
    if (bytes.empty()) continue;
    std::uint64_t offset = std::uint64_t{n} * kBlockSize;
    if (io.writeAt(offset, bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size()))
      restored = false;
  }
  // A negative length skips truncation; a failed truncation also makes the result false.
  if (level.fileLength >= 0 && io.length() != level.fileLength)
    restored = io.truncate(static_cast<std::uint64_t>(level.fileLength)) && restored;
  return restored;
}

}  // namespace vlm
