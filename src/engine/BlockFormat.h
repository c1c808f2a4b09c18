// On-disk layout of a library file (.vlm).
//
// A library is a sequence of 4096-byte blocks; block n lives at byte offset n * 4096 (computed in
// 64 bits). Integers are little-endian, block numbers are u32 and 0 means "none" in every link
// (block 0 is the system block and is never the target of a link). Every block starts with a
// four-byte magic: three characters and a zero byte. A freed block is all zeros.
//
//   block 0        system block "VLM": next header block link, then the header record
//   block 1        first allocation block "VLA": bitmap of blocks 0..32607
//   block 2        first directory block "Dir" on a new library
//   any other      directory blocks, file blocks ("FS " first, "FS+" later), header
//                  continuation blocks ("VLM"), further allocation blocks at 32608 * k
//
// Allocation block                      Directory block
//   0   4    "VLA\0"                       0    4          "Dir\0"
//   4   u32  next allocation block         4    u32        next directory block
//   8   u32  previous allocation block     8    u32        previous directory block
//   12  u32  first directory block (blk 1) 12   4          zero
//   16  u32  highest sequence no. (blk 1)  16   29 x 136   directory slots
//   20  4076 bitmap, LSB first, 1 = used   3960 136        zero
//
// File block                             Head slot (136 bytes)
//   0   4    "FS \0" first, "FS+\0" later  0  u8  kind 1 photo / 255 system
//   4   u32  next file block               1  u8  first continuation slot index
//   8   u32  first: owning directory block 4  u32 first continuation block
//            later: previous file block    8  u32 next entry block     12 u32 previous entry block
//   12  u32  first: time stamp (Unix)      16 u32 x5 file blocks: thumbnail, full screen,
//   16  u16  data bytes in block (1-4077)        high resolution, original, sound
//   18  u8   owning slot index             36 u32 sequence number
//   19  4077 data                          40 u8  next entry slot   41 u8 previous entry slot
//                                          42 89  first bytes of the information record
// Continuation slot (136 bytes)
//   0 u8 kind (2-253 photo, 254 system)  1 u8 next slot index  4 u32 next block  8 128 record bytes
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vlm {

constexpr std::uint32_t kBlockSize = 4096;
using Block = std::array<std::uint8_t, kBlockSize>;

// Block magics and the one-byte tests used when a block of a kind is expected.
constexpr char kSystemMagic[4] = {'V', 'L', 'M', 0};
constexpr char kAllocationMagic[4] = {'V', 'L', 'A', 0};
constexpr char kDirectoryMagic[4] = {'D', 'i', 'r', 0};
constexpr char kFirstFileMagic[4] = {'F', 'S', ' ', 0};
constexpr char kNextFileMagic[4] = {'F', 'S', '+', 0};

// Allocation blocks.
constexpr std::uint32_t kFirstAllocationBlock = 1;
constexpr std::uint32_t kBlocksPerAllocationBlock = 32608;
constexpr std::size_t kAllocNext = 4;
constexpr std::size_t kAllocPrevious = 8;
constexpr std::size_t kAllocFirstDirectory = 12;
constexpr std::size_t kAllocHighestSequence = 16;
constexpr std::size_t kAllocBitmap = 20;
constexpr std::size_t kAllocBitmapBytes = 4076;

// Directory blocks and slots.
constexpr std::uint32_t kNewLibraryDirectoryBlock = 2;
constexpr std::size_t kDirNext = 4;
constexpr std::size_t kDirPrevious = 8;
constexpr int kSlotsPerDirectoryBlock = 29;
constexpr std::size_t kFirstSlotOffset = 16;
constexpr std::size_t kSlotSize = 136;

constexpr std::uint8_t kFreeSlot = 0;
constexpr std::uint8_t kPhotoHead = 1;
constexpr std::uint8_t kFirstPhotoContinuation = 2;
constexpr std::uint8_t kLastPhotoContinuation = 253;
constexpr std::uint8_t kSystemContinuation = 254;
constexpr std::uint8_t kSystemHead = 255;

constexpr std::size_t kSlotKind = 0;
constexpr std::size_t kSlotContinuationIndex = 1;   // head and continuation alike
constexpr std::size_t kSlotContinuationBlock = 4;   // head and continuation alike
constexpr std::size_t kHeadNextBlock = 8;
constexpr std::size_t kHeadPreviousBlock = 12;
constexpr std::size_t kHeadSequence = 36;
constexpr std::size_t kHeadNextSlot = 40;
constexpr std::size_t kHeadPreviousSlot = 41;
constexpr std::size_t kHeadRecord = 42;
constexpr std::size_t kHeadRecordBytes = 89;
constexpr std::size_t kContinuationRecord = 8;
constexpr std::size_t kContinuationRecordBytes = 128;
constexpr int kMaxPhotoContinuations = kLastPhotoContinuation - kPhotoHead;  // 252

// File blocks.
constexpr std::size_t kFileNext = 4;
constexpr std::size_t kFileBack = 8;
constexpr std::size_t kFileTime = 12;
constexpr std::size_t kFileCount = 16;
constexpr std::size_t kFileSlot = 18;
constexpr std::size_t kFileData = 19;
constexpr std::size_t kFileDataCapacity = kBlockSize - kFileData;  // 4077

// System block: the header record chain.
constexpr std::size_t kSystemNext = 4;

inline std::uint16_t readU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void writeU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void writeU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline bool hasMagic(const Block& b, const char (&magic)[4]) {
  return std::memcmp(b.data(), magic, 4) == 0;
}
inline void setMagic(Block& b, const char (&magic)[4]) { std::memcpy(b.data(), magic, 4); }

// The engine's kind tests: one byte decides, as the reader of an expected kind does.
inline bool looksLikeAllocationBlock(const Block& b) { return b[2] == 'A'; }
inline bool looksLikeDirectoryBlock(const Block& b) { return b[2] == 'r'; }
inline bool looksLikeFileBlock(const Block& b) { return b[1] == 'S'; }

inline std::uint8_t* slotAt(Block& b, int slot) {
  return b.data() + kFirstSlotOffset + kSlotSize * static_cast<std::size_t>(slot);
}
inline const std::uint8_t* slotAt(const Block& b, int slot) {
  return b.data() + kFirstSlotOffset + kSlotSize * static_cast<std::size_t>(slot);
}

// Stored-file types and where a head slot keeps each first file block.
enum class FileType : int { Original = 1, HighResolution = 2, FullScreen = 3, Thumbnail = 4, Sound = 5 };
constexpr int kFileTypeCount = 5;
inline bool isValidFileType(int type) { return type >= 1 && type <= kFileTypeCount; }
inline std::size_t headFileOffset(int type) {
  constexpr std::size_t offsets[] = {0, 28, 24, 20, 16, 32};
  return offsets[type];
}
// Order in which an entry's stored files are released when the entry is deleted.
constexpr int kFileDeleteOrder[kFileTypeCount] = {4, 3, 2, 1, 5};

}  // namespace vlm
