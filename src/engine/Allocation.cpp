// Block allocation: first fit over the chain of allocation bitmaps, starting at the allocation
// block where the last block was allocated.
#include "LibraryStore.h"
#include "Messages.h"
#include "StoreUpdate.h"

namespace vlm {

namespace {

// The k-th allocation block covers the range from 32608 * k, and a range gets its block only
// once the file reaches it: a longer chain than the file allows is a loop or garbage.
std::uint32_t maxChainLength(std::uint32_t blocksInFile) {
  return blocksInFile / kBlocksPerAllocationBlock + 2;
}

bool lowestClearBit(const Block& allocation, std::uint32_t& index) {
  for (std::size_t i = 0; i < kAllocBitmapBytes; ++i) {
    std::uint8_t byte = allocation[kAllocBitmap + i];
    if (byte == 0xFF) continue;
    for (std::uint32_t j = 0; j < 8; ++j) {
      if (!(byte & (1u << j))) {
        index = static_cast<std::uint32_t>(8 * i) + j;
        return true;
      }
    }
  }
  return false;
}

void setBit(Block& allocation, std::uint32_t index, bool used) {
  std::uint8_t& byte = allocation[kAllocBitmap + index / 8];
  std::uint8_t mask = static_cast<std::uint8_t>(1u << (index % 8));
  byte = used ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

}  // namespace

// Reads the allocation block that covers block numbers from `base`, following the chain from
// block 1 until `target` (an allocation block number) is reached. Falls back to block 1 when the
// target is not in the chain.
bool LibraryStore::findAllocationBlock(std::uint32_t target, Block& buffer, std::uint32_t& blockNumber,
                                       std::uint32_t& base) {
  blockNumber = kFirstAllocationBlock;
  base = 0;
  if (!getAllocationBlock(kFirstAllocationBlock, buffer)) return false;
  std::uint32_t steps = 0;
  while (blockNumber != target) {
    std::uint32_t next = readU32(&buffer[kAllocNext]);
    if (next == 0) return findAllocationBlock(kFirstAllocationBlock, buffer, blockNumber, base);
    if (++steps >= maxChainLength(blockCount()) || next >= blockCount()) return fail(msg::kBadAllocationBlock);
    if (!getAllocationBlock(next, buffer)) return false;
    blockNumber = next;
    base += kBlocksPerAllocationBlock;
  }
  return true;
}

bool LibraryStore::VLM_AllocateBlock(std::uint32_t& n) {
  Update update(*this);
  Block allocation;
  std::uint32_t current = 0;
  std::uint32_t base = 0;
  if (!findAllocationBlock(allocationHint_, allocation, current, base)) return update.fail();
  std::uint32_t steps = 0;
  for (;;) {
    std::uint32_t index = 0;
    if (lowestClearBit(allocation, index)) {
      setBit(allocation, index, true);
      if (!VLM_PutBlock(current, allocation)) return update.fail();
      n = base + index;
      allocationHint_ = current;
      return update.commit();
    }
    if (++steps >= maxChainLength(blockCount())) return update.fail(msg::kBadAllocationBlock);
    base += kBlocksPerAllocationBlock;
    std::uint32_t next = readU32(&allocation[kAllocNext]);
    if (next != 0) {
      if (next >= blockCount()) return update.fail(msg::kBadAllocationBlock);
      if (!getAllocationBlock(next, allocation)) return update.fail();
      current = next;
      continue;
    }
    // Every block of the chain's range is in use: append an allocation block. It is made when
    // the file has grown to the first block of its range, and it occupies that block itself.
    std::int64_t length = VLM_GetDBLength();
    if (length < 0) return update.fail(msg::kAllocateSeek);
    std::uint64_t atEnd = static_cast<std::uint64_t>(length) / kBlockSize;
    std::uint64_t newNumber = atEnd > base ? atEnd : base;
    // A file that already reaches past the whole new range does not match its bitmaps.
    if (newNumber - base >= kBlocksPerAllocationBlock || newNumber > 0xFFFFFFFFu)
      return update.fail(msg::kBadAllocationBlock);
    Block added{};
    setMagic(added, kAllocationMagic);
    writeU32(&added[kAllocPrevious], current);
    setBit(added, static_cast<std::uint32_t>(newNumber - base), true);
    auto addedNumber = static_cast<std::uint32_t>(newNumber);
    if (!VLM_PutBlock(addedNumber, added)) return update.fail();
    writeU32(&allocation[kAllocNext], addedNumber);
    if (!VLM_PutBlock(current, allocation)) return update.fail();
    current = addedNumber;
    allocation = added;
  }
}

bool LibraryStore::VLM_FreeBlock(std::uint32_t n) {
  allocationHint_ = kFirstAllocationBlock;
  // Blocks 0 and 1 are the system block and the first allocation block: never free.
  if (n <= kFirstAllocationBlock) return fail(msg::kBadAllocationBlock);
  Update update(*this);
  Block allocation;
  if (!getAllocationBlock(kFirstAllocationBlock, allocation)) return update.fail();
  std::uint32_t current = kFirstAllocationBlock;
  for (std::uint32_t step = n / kBlocksPerAllocationBlock; step > 0; --step) {
    std::uint32_t next = readU32(&allocation[kAllocNext]);
    if (next == 0 || next == current) return update.fail(msg::kBadAllocationBlock);
    if (!getAllocationBlock(next, allocation)) return update.fail();
    current = next;
  }
  setBit(allocation, n % kBlocksPerAllocationBlock, false);
  if (!VLM_PutBlock(current, allocation)) return update.fail();
  Block zero{};
  if (!VLM_PutBlock(n, zero)) return update.fail();
  allocationHint_ = kFirstAllocationBlock;
  return update.commit();
}

bool LibraryStore::VLM_InsertBlock(std::uint32_t& n, const Block& buffer) {
  if (!open_) return fail(msg::kInsertBlockClosed);
  Update update(*this);
  if (!VLM_AllocateBlock(n)) return update.fail();
  // Only to learn whether the block already lies inside the file.
  Block scratch;
  bool existed = io_->readAt(std::uint64_t{n} * kBlockSize, scratch.data(), kBlockSize) ==
                 static_cast<std::int64_t>(kBlockSize);
  if (VLM_PutBlock(n, buffer)) return update.commit();
  std::string putError = lastError_;
  VLM_FreeBlock(n);
  n = 0;
  lastError_ = existed ? putError : msg::kDiskFull;
  return update.fail();
}

}  // namespace vlm
