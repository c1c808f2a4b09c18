// The read-only consistency check of a whole library file (the Verify Database command):
//   0. column and option validation;
//   1. block scan: classify every block by its magic, mark used and directory blocks;
//   2. allocation check: every allocation bitmap against the blocks actually in use;
//   3. directory chain: every entry head's stored-file chains and information chain;
//   4. directory allocation: every directory block reached exactly once, every entry counted.
// Each phase runs only while nothing has failed; a cancel at any progress step ends the pass,
// which then counts as a success.
#include <algorithm>
#include <cstring>
#include <exception>

#include "LibraryStore.h"
#include "MessageFormat.h"
#include "Messages.h"

namespace vlm {

namespace {

// Blocks read at once by the scan; the result is the same as block by block.
constexpr std::uint32_t kScanChunkBlocks = 256;
// The scan remembers every file block's header for the chain checks when this costs at most
// this much memory; beyond it the chain checks read the blocks again.
constexpr std::uint64_t kHeaderMemoryBudget = std::uint64_t{256} << 20;
// Limits each stored-file chain walk, so a chain that loops ends after this many blocks instead of
// running for ever.
constexpr int kMaxFileChainBlocks = 16000;
// The same bound for the walk of information continuation slots.
constexpr int kMaxContinuationSlots = 255;

// Offsets, inside a directory slot, of the first block numbers of the five stored-file chains. A
// zero marks an absent file.
constexpr std::size_t kHeadFileFields[] = {16, 20, 24, 28, 32};  // thumbnail first, sound last

// One bit per block. It has one extra byte (bits / 8 + 1), so bit number `bits` is still
// addressable. Out-of-range set and toggle are ignored; test and byte then return false or 0.
class Bitmap {
 public:
  explicit Bitmap(std::uint64_t bits) : bytes_(bits / 8 + 1, 0) {}
  bool test(std::uint64_t n) const { return n / 8 < bytes_.size() && (bytes_[n / 8] >> (n % 8) & 1); }
  void set(std::uint64_t n) {
    if (n / 8 < bytes_.size()) bytes_[n / 8] = static_cast<std::uint8_t>(bytes_[n / 8] | (1u << (n % 8)));
  }
  void toggle(std::uint64_t n) {
    if (n / 8 < bytes_.size()) bytes_[n / 8] = static_cast<std::uint8_t>(bytes_[n / 8] ^ (1u << (n % 8)));
  }
  std::uint8_t byte(std::uint64_t i) const { return i < bytes_.size() ? bytes_[i] : 0; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// kOtherFileBlock is a block whose second byte is 'S' but that matches neither file magic. The
// chain checks accept it as a block of either position.
enum FileMagic : std::uint8_t { kNotAFileBlock = 0, kFirstFileBlock = 1, kLaterFileBlock = 2, kOtherFileBlock = 3 };

struct FileHeader {
  std::uint8_t magic = kNotAFileBlock;
  std::uint32_t next = 0;
  std::uint32_t back = 0;
};

// Only byte 1 gates the result. Next and back pointers are read for any block with 'S' there,
// including kOtherFileBlock.
FileHeader fileHeaderOf(const std::uint8_t* block) {
  FileHeader header;
  if (block[1] != 'S') return header;
  header.magic = std::memcmp(block, kFirstFileMagic, 4) == 0  ? kFirstFileBlock
                 : std::memcmp(block, kNextFileMagic, 4) == 0 ? kLaterFileBlock
                                                              : kOtherFileBlock;
  header.next = readU32(block + kFileNext);
  header.back = readU32(block + kFileBack);
  return header;
}

}  // namespace

// Holds the state that passes from phase to phase: the scan's block bitmaps and cached file
// headers, the allocation count, the first directory block and the number of heads found.
class VerificationPass {
 public:
  VerificationPass(LibraryStore& store, const LibraryStore::ProgressStep& progress)
      : store_(store), progress_(progress) {}

  int run() {
    try {
      runPhases();
    } catch (const std::exception& e) {
      // lastError_ still holds whatever was set before the throw. The message joins that text with
      // the exception's.
      std::string reason = store_.lastError_;
      store_.lastError_ = reason + "\n" + e.what();
      store_.showMessage(boxHead() + "\n" + reason + "\n" + e.what());
      return 0;
    }
    // A cancel counts as success even when a failure was already recorded.
    if (!failed_ || cancelled_) return 1;
    store_.showMessage(boxHead() + "\n" + msg::kVerifyErrorMessage + store_.lastError_);
    return 0;
  }

 private:
  static std::string boxHead() {
    return std::string(msg::kVerifyFailed) + "\n" + msg::kSupportLine + "\n" + msg::kVerifyExportAdvice;
  }

  void runPhases() {
    // The empty first step lets a cancel end the pass before any block is read.
    if (!step("")) return;
    if (store_.findInvalidColumn()) {
      failed_ = true;
      return;
    }
    // A phase returns true after a recorded failure, so failed_ has to be tested separately before
    // the next phase starts.
    if (!scanBlocks() || failed_) return;
    if (!checkAllocation() || failed_) return;
    if (!walkDirectoryChain() || failed_) return;
    checkDirectoryAllocation();
  }

  // False when the user asked to cancel: the pass ends.
  bool step(const std::string& text) {
    // The callback is optional; returning true asks for a cancel. Once cancelled_ is set, every
    // later step also returns false.
    if (progress_ && progress_(text)) cancelled_ = true;
    return !cancelled_;
  }

  void failWith(std::string text) {
    store_.lastError_ = std::move(text);
    failed_ = true;
  }

  // --- phase 1 --------------------------------------------------------------------------------

  bool scanBlocks() {
    std::int64_t length = store_.VLM_GetDBLength();
    if (length < 0) {
      failWith(msg::kVerifyLengthSeek);
      return true;
    }
    // A trailing partial block is not counted, and the count is clamped to 32 bits because block
    // numbers are u32.
    std::uint64_t whole = static_cast<std::uint64_t>(length) / kBlockSize;
    blocks_ = whole > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(whole);
    used_ = Bitmap(blocks_);
    directories_ = Bitmap(blocks_);
    // The three cache arrays cost 1 + 4 + 4 = 9 bytes per block, so the cache is built for up to
    // about 29.8 million blocks (256 MiB / 9).
    if (std::uint64_t{blocks_} * 9 <= kHeaderMemoryBudget) {
      headerMagic_.assign(blocks_, kNotAFileBlock);
      headerNext_.assign(blocks_, 0);
      headerBack_.assign(blocks_, 0);
    }

    // No larger than the library: a small one must not pay for a whole chunk on every pass.
    std::vector<std::uint8_t> chunk(std::size_t{std::min(kScanChunkBlocks, std::max(blocks_, 1u))} * kBlockSize);
    for (std::uint32_t first = 0; first < blocks_;) {
      std::uint32_t count = std::min(kScanChunkBlocks, blocks_ - first);
      std::size_t bytes = std::size_t{count} * kBlockSize;
      // When io_ is missing or the read comes back short, the whole chunk is read again one block
      // at a time through VLM_GetBlock.
      bool whole_chunk = store_.io_ && store_.io_->readAt(std::uint64_t{first} * kBlockSize, chunk.data(), bytes) ==
                                          static_cast<std::int64_t>(bytes);
      for (std::uint32_t k = 0; k < count; ++k) {
        std::uint32_t n = first + k;
        // Progress is reported every 16 blocks. A cancel there makes the phase return false.
        if (n % 16 == 0 && !step(formatMessage(msg::kVerifyCheckingBlock, static_cast<int>(n)))) return false;
        const std::uint8_t* block = chunk.data() + std::size_t{k} * kBlockSize;
        Block single;
        if (!whole_chunk) {
          // Block by block now, so that a failure names its block.
          if (!store_.VLM_GetBlock(n, single)) {
            failWith(formatMessage(msg::kVerifyGetBlock, static_cast<int>(n)));
            return true;
          }
          block = single.data();
        }
        classify(n, block);
      }
      first += count;
    }
    return step(msg::kVerifyCheckingAllocation);
  }

  // The cache is filled for every block, and the bitmaps are marked for known magics. A block with
  // another header and a nonzero first or second byte is foreign: it fails the pass, but the scan
  // goes on, so a later foreign block replaces the message.
  void classify(std::uint32_t n, const std::uint8_t* block) {
    if (!headerMagic_.empty()) {
      FileHeader header = fileHeaderOf(block);
      headerMagic_[n] = header.magic;
      headerNext_[n] = header.next;
      headerBack_[n] = header.back;
    }
    auto is = [block](const char (&magic)[4]) { return std::memcmp(block, magic, 4) == 0; };
    if (is(kSystemMagic) || is(kFirstFileMagic) || is(kNextFileMagic)) {
      used_.set(n);
    } else if (is(kAllocationMagic)) {
      used_.set(n);
      ++allocationBlocks_;
    } else if (is(kDirectoryMagic)) {
      used_.set(n);
      directories_.set(n);
    } else if (block[0] != 0 || block[1] != 0) {
      std::string header(reinterpret_cast<const char*>(block), ::strnlen(reinterpret_cast<const char*>(block), kBlockSize));
      failWith(formatMessage(msg::kVerifyForeignBlock, static_cast<int>(n), header.c_str()));
    }
  }

  // --- phase 2 --------------------------------------------------------------------------------

  bool checkAllocation() {
    // Follows the allocation chain from kFirstAllocationBlock until a zero next pointer. Each
    // visit uses up one allocation block counted by the scan. Running out while the chain goes on
    // means the chain visits some block more than once. Any count left over means some allocation
    // blocks were never reached.
    Block allocation;
    std::uint32_t current = kFirstAllocationBlock;
    for (std::uint64_t position = 0; current != 0; ++position) {
      if (!step("")) return false;
      if (!store_.getAllocationBlock(current, allocation)) {
        failWith(formatMessage(msg::kVerifyGetBlock, static_cast<int>(current)));
        return true;
      }
      if (position == 0) firstDirectory_ = readU32(&allocation[kAllocFirstDirectory]);
      if (allocationBlocks_ == 0) {
        failWith(msg::kVerifyAllocationLoop);
        return true;
      }
      --allocationBlocks_;
      compareBitmap(allocation, position * kBlocksPerAllocationBlock);
      current = readU32(&allocation[kAllocNext]);
    }
    if (allocationBlocks_ != 0) failWith(msg::kVerifyAllocationCount);
    return true;
  }

  // Reports every differing bit: a is the scan's view and b is the bitmap's. Each failWith
  // replaces lastError_, so the last mismatch found is the one shown.
  void compareBitmap(const Block& allocation, std::uint64_t rangeStart) {
    for (std::size_t i = 0; i < kAllocBitmapBytes; ++i) {
      std::uint64_t base = rangeStart + 8 * i;
      if (base > blocks_) return;
      std::uint8_t allocated = allocation[kAllocBitmap + i];
      // Ranges start at multiples of 32608 = 8 x 4076: a bitmap byte is a byte of the scan's map.
      std::uint8_t actual = used_.byte(base / 8);
      if (allocated == actual) continue;
      for (int j = 0; j < 8; ++j) {
        int a = actual >> j & 1, b = allocated >> j & 1;
        if (a == b) continue;
        failWith(formatMessage(msg::kVerifyAllocationMismatch, a, b, static_cast<int>(base + static_cast<unsigned>(j))));
      }
    }
  }

  // --- phase 3 --------------------------------------------------------------------------------

  bool walkDirectoryChain() {
    // Blocks already visited in this walk. A repeat means the chain has a cycle.
    Bitmap reached(blocks_);
    // The number of heads expected from the loaded photos and system entries. Phases 3 and 4
    // compare heads_ against it.
    std::uint64_t entries = store_.photos().size() + store_.systems().size();
    Block directory;
    for (std::uint32_t n = firstDirectory_; n != 0; n = readU32(&directory[kDirNext])) {
      if (!step(formatMessage(msg::kVerifyCheckingDirectory, static_cast<int>(n)))) return false;
      if (n >= blocks_ || !store_.VLM_GetBlock(n, directory)) {
        failWith(formatMessage(msg::kVerifyGetBlockLine, static_cast<int>(n)));
        return true;
      }
      if (std::memcmp(directory.data(), kDirectoryMagic, 3) != 0) {
        failWith(formatMessage(msg::kVerifyInvalidDirectory, static_cast<int>(n), readU32(directory.data())));
        return true;
      }
      // A chain that comes back to a block would go round for ever.
      if (reached.test(n)) {
        failWith(msg::kVerifyTooManyHeads);
        return true;
      }
      reached.set(n);
      // Clears the scan's directory mark for each block reached by the chain. Phase 4 treats any
      // mark still set as a directory block outside the chain.
      directories_.toggle(n);
      for (int slot = 0; slot < kSlotsPerDirectoryBlock; ++slot) {
        const std::uint8_t* s = slotAt(directory, slot);
        if (s[kSlotKind] != kPhotoHead && s[kSlotKind] != kSystemHead) continue;
        ++heads_;
        if (!checkStoredFiles(n, slot, s) || !checkInformationChain(directory, n, slot, s)) return true;
      }
      // Checked after each directory block, so an excess stops the walk early instead of at its
      // end.
      if (heads_ > entries) {
        failWith(msg::kVerifyTooManyHeads);
        return true;
      }
    }
    return true;
  }

  // Uses the scan's cache when it was built, and otherwise reads the block again. Either way, a
  // block number past the scanned range or a block without 'S' gives false.
  bool fileHeader(std::uint32_t n, FileHeader& header) {
    if (n >= blocks_) return false;
    if (!headerMagic_.empty()) {
      header = FileHeader{headerMagic_[n], headerNext_[n], headerBack_[n]};
      return header.magic != kNotAFileBlock;
    }
    Block block;
    if (!store_.VLM_GetBlock(n, block)) return false;
    header = fileHeaderOf(block.data());
    return header.magic != kNotAFileBlock;
  }

  // For each of the five files, the first block must not be a later block, and each later block
  // must not be a first block. Every back pointer must name the block before it, and for the first
  // block that is the head's directory block. Example: a head in block 40 pointing to 100 needs
  // 100.back == 40; if 100.next is 101, then 101.back must be 100.
  bool checkStoredFiles(std::uint32_t directoryBlock, int slot, const std::uint8_t* head) {
    auto failure = [&](const char* text) {
      failWith(formatMessage(text, static_cast<int>(directoryBlock), slot));
      return false;
    };
    for (std::size_t field : kHeadFileFields) {
      std::uint32_t n = readU32(head + field);
      std::uint32_t previous = directoryBlock;
      for (int count = 0; n != 0 && count < kMaxFileChainBlocks; ++count) {
        FileHeader header;
        if (!fileHeader(n, header)) return failure(msg::kVerifyFileInvalid);
        if (count == 0 ? header.magic == kLaterFileBlock : header.magic == kFirstFileBlock)
          return failure(msg::kVerifyFileSequence);
        if (header.back != previous) return failure(msg::kVerifyFileBackChain);
        previous = n;
        n = header.next;
      }
    }
    return true;
  }

  // Follows (block, index) continuation pairs, starting from the head's own slot, until the block
  // is 0 or the step limit is hit. When the pair stays in the directory block already held, that
  // block is reused; otherwise the block is read into `other`. Only the range of each pair is
  // checked.
  bool checkInformationChain(const Block& headBlock, std::uint32_t directoryBlock, int slot,
                             const std::uint8_t* head) {
    std::uint32_t block = readU32(head + kSlotContinuationBlock);
    std::uint8_t index = head[kSlotContinuationIndex];
    if (block >= blocks_ || index >= kSlotsPerDirectoryBlock) {
      failWith(formatMessage(msg::kVerifyInformationInvalid, static_cast<int>(directoryBlock), slot));
      return false;
    }
    const Block* current = &headBlock;
    std::uint32_t currentNumber = directoryBlock;
    Block other;
    for (int steps = 0; block != 0 && steps < kMaxContinuationSlots; ++steps) {
      auto failure = [&]() {
        // Names the block and slot being visited, not the head where the chain started.
        failWith(formatMessage(msg::kVerifyInformationInvalid, static_cast<int>(block), index));
        return false;
      };
      if (block != currentNumber) {
        if (!store_.getDirectoryBlock(block, other)) return failure();
        current = &other;
        currentNumber = block;
      }
      const std::uint8_t* s = slotAt(*current, index);
      std::uint32_t nextBlock = readU32(s + kSlotContinuationBlock);
      std::uint8_t nextIndex = s[kSlotContinuationIndex];
      if (nextBlock >= blocks_ || nextIndex >= kSlotsPerDirectoryBlock) return failure();
      block = nextBlock;
      index = nextIndex;
    }
    return true;
  }

  // --- phase 4 --------------------------------------------------------------------------------

  void checkDirectoryAllocation() {
    if (!step(msg::kVerifyDirectoryAllocation)) return;
    bool unmatched = false;
    Block block;
    for (std::uint32_t n = 0; n < blocks_; ++n) {
      if (!directories_.test(n)) continue;
      unmatched = true;
      if (!store_.VLM_GetBlock(n, block)) failWith(formatMessage(msg::kVerifyGetBlockLower, static_cast<int>(n)));
    }
    if (unmatched) {
      failWith(msg::kVerifyDirectoryBlockCount);
      return;
    }
    if (heads_ != store_.photos().size() + store_.systems().size())
      failWith(formatMessage(msg::kVerifyHeadCount, static_cast<int>(heads_), static_cast<int>(store_.photos().size())));
  }

  LibraryStore& store_;
  // Held by reference: the pass lives only inside VLM_VerifyDatabase, so the caller's callback
  // outlives it.
  const LibraryStore::ProgressStep& progress_;
  bool failed_ = false;
  bool cancelled_ = false;
  std::uint32_t blocks_ = 0;
  Bitmap used_{0};
  Bitmap directories_{0};
  std::uint64_t allocationBlocks_ = 0;
  std::uint32_t firstDirectory_ = 0;
  std::uint64_t heads_ = 0;
  // These three arrays stay empty when over budget. An empty headerMagic_ is the test for "no
  // cache".
  std::vector<std::uint8_t> headerMagic_;
  std::vector<std::uint32_t> headerNext_;
  std::vector<std::uint32_t> headerBack_;
};

int LibraryStore::VLM_VerifyDatabase(const ProgressStep& progress) {
  VerificationPass pass(*this, progress);
  return pass.run();
}

}  // namespace vlm
