// The directory blocks one operation reads and changes, kept in memory until the operation
// writes them back together. Every slot change of an operation goes through one set, so no
// stale copy of a block is ever written over a newer one.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "BlockFormat.h"

namespace vlm {

class LibraryStore;
struct SlotPosition;

class DirectoryBlockSet {
 public:
  explicit DirectoryBlockSet(LibraryStore& store) : store_(store) {}

  // The directory block n, read once (typed read); null with the store's lastError on failure.
  Block* get(std::uint32_t n);
  // The head or continuation slot at pos; null when the slot index is out of range or the block
  // cannot be read.
  std::uint8_t* slot(const SlotPosition& pos);
  // The block as cached, or read into scratch without keeping it (for long scans).
  const Block* peek(std::uint32_t n, Block& scratch);
  // Takes a block the operation has just created.
  void adopt(std::uint32_t n, const Block& block);
  void markDirty(std::uint32_t n);
  // Writes every changed block in the order it was first changed.
  bool flush();

 private:
  Block* find(std::uint32_t n);
  LibraryStore& store_;
  std::vector<std::pair<std::uint32_t, std::unique_ptr<Block>>> blocks_;
  std::vector<std::uint32_t> dirty_;
};

}  // namespace vlm
