/*
 * Caches the directory blocks of one operation as (number, block) pairs in a vector that is
 * searched linearly, so each block is read from the store once and every later change edits that
 * same copy. get and slot read through the cache and keep what they read, peek reads without
 * keeping, and adopt installs a block the caller built. markDirty records block numbers in the
 * order they were first changed, and flush writes them back.
 */
#include "DirectoryBlockSet.h"

#include <algorithm>

#include "LibraryStore.h"
#include "Messages.h"

namespace vlm {

Block* DirectoryBlockSet::find(std::uint32_t n) {
  for (auto& [number, block] : blocks_)
    if (number == n) return block.get();
  return nullptr;
}

Block* DirectoryBlockSet::get(std::uint32_t n) {
  if (Block* cached = find(n)) return cached;
  auto block = std::make_unique<Block>();
  // On a failed read the new block is dropped and nothing is cached, so a later get tries the read
  // again.
  if (!store_.getDirectoryBlock(n, *block)) return nullptr;
  // Blocks live behind unique_ptr, so pointers returned earlier stay valid when the vector grows.
  blocks_.emplace_back(n, std::move(block));
  return blocks_.back().second.get();
}

std::uint8_t* DirectoryBlockSet::slot(const SlotPosition& pos) {
  if (pos.slot >= kSlotsPerDirectoryBlock) {
    store_.fail(msg::kBadDirectoryBlock);
    return nullptr;
  }
  Block* block = get(pos.block);
  return block ? slotAt(*block, pos.slot) : nullptr;
}

// A cached block is returned with its unflushed changes; otherwise scratch is overwritten and
// nothing is kept.
const Block* DirectoryBlockSet::peek(std::uint32_t n, Block& scratch) {
  if (const Block* cached = find(n)) return cached;
  return store_.getDirectoryBlock(n, scratch) ? &scratch : nullptr;
}

void DirectoryBlockSet::adopt(std::uint32_t n, const Block& block) {
  if (Block* cached = find(n)) {
    *cached = block;
    return;
  }
  blocks_.emplace_back(n, std::make_unique<Block>(block));
}

void DirectoryBlockSet::markDirty(std::uint32_t n) {
  if (std::find(dirty_.begin(), dirty_.end(), n) == dirty_.end()) dirty_.push_back(n);
}

bool DirectoryBlockSet::flush() {
  for (std::uint32_t n : dirty_) {
    Block* block = find(n);
    // A dirty number with no cached block is skipped. The first failed write returns false and
    // leaves dirty_ as it was.
    if (block && !store_.VLM_PutBlock(n, *block)) return false;
  }
  dirty_.clear();
  return true;
}

}  // namespace vlm
