// Block level: the layout of a new library, opening and refusing files, allocation over the
// bitmap chain, freeing, and writes on libraries opened for reading.
#include <gtest/gtest.h>

#include "TestLibrary.h"
#include "engine/BlockFormat.h"
#include "engine/Messages.h"

using namespace vlm;
using namespace vlmtest;

namespace {

Block blockOf(const std::vector<std::uint8_t>& bytes, std::uint32_t n) {
  Block b{};
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(n) * kBlockSize, kBlockSize, b.begin());
  return b;
}

bool allZeroFrom(const Block& b, std::size_t from) {
  return std::all_of(b.begin() + static_cast<std::ptrdiff_t>(from), b.end(), [](std::uint8_t v) { return v == 0; });
}

TEST(NewLibrary, HasExactlyThreeBlocksAndReopensEmpty) {
  TempDir dir;
  std::string path = dir.file("new.vlm");
  {
    LibraryStore store;
    createLibrary(store, path);
    EXPECT_FALSE(store.isReadOnly());
  }
  std::vector<std::uint8_t> bytes = readFile(path);
  // Three blocks fill these 12288 bytes, so each block is 4096 bytes and blockOf reads block n
  // from byte n * 4096.
  ASSERT_EQ(bytes.size(), 12288u);
  Block system = blockOf(bytes, 0), allocation = blockOf(bytes, 1), directory = blockOf(bytes, 2);
  EXPECT_TRUE(hasMagic(system, kSystemMagic));
  EXPECT_TRUE(allZeroFrom(system, 4));
  EXPECT_TRUE(hasMagic(allocation, kAllocationMagic));
  EXPECT_EQ(readU32(&allocation[4]), 0u);
  EXPECT_EQ(readU32(&allocation[8]), 0u);
  EXPECT_EQ(readU32(&allocation[12]), 2u);
  EXPECT_EQ(readU32(&allocation[16]), 0u);
  // Byte 20 is the first bitmap byte of the allocation block. Its value 0x07 sets the low three
  // bits, one for each of blocks 0, 1 and 2. The Allocation tests below read the same byte as 0x3F
  // once blocks 3 to 5 are handed out.
  EXPECT_EQ(allocation[20], 0x07);
  EXPECT_TRUE(allZeroFrom(allocation, 21));
  EXPECT_TRUE(hasMagic(directory, kDirectoryMagic));
  EXPECT_TRUE(allZeroFrom(directory, 4));

  LibraryStore store;
  // Passing false opens an existing file and leaves the store read-only. The empty directory then
  // yields no photos, no systems and no error.
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  EXPECT_TRUE(store.isReadOnly());
  EXPECT_TRUE(store.photos().empty());
  EXPECT_TRUE(store.systems().empty());
  EXPECT_EQ(store.lastError(), "");
  // The first directory entry lives in slot 0 of block 2, the directory block checked above.
  EXPECT_EQ(store.firstEntry(), (SlotPosition{2, 0}));
}

// An empty file, a file with the right three letters but only 100 bytes, and a full block with the
// wrong magic all give the same kNotALibrary message. Each case gets a fresh store, so each one
// starts closed.
TEST(OpenLibrary, RefusesWhatIsNotALibrary) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  std::vector<std::uint8_t> wrongMagic(4096, 0);
  std::copy_n("VLX", 3, wrongMagic.begin());
  std::vector<std::uint8_t> shortFile(100, 0);
  std::copy_n("VLM", 3, shortFile.begin());
  const Case cases[] = {
      {"empty", {}, msg::kNotALibrary},
      {"short", shortFile, msg::kNotALibrary},
      {"magic", wrongMagic, msg::kNotALibrary},
  };
  for (const Case& c : cases) {
    std::string path = dir.file(c.name);
    writeFile(path, c.bytes);
    LibraryStore store;
    EXPECT_FALSE(store.VLM_OpenLibrary(path, false)) << c.name;
    EXPECT_EQ(store.lastError(), c.error) << c.name;
    EXPECT_FALSE(store.isOpen()) << c.name;
    EXPECT_TRUE(store.photos().empty()) << c.name;
  }
  // One store takes two failures in a row: a missing path gives kDoesNotExist and a directory
  // gives kCannotOpen. Each failure replaces the earlier lastError text.
  LibraryStore store;
  EXPECT_FALSE(store.VLM_OpenLibrary(dir.file("missing.vlm"), false));
  EXPECT_EQ(store.lastError(), msg::kDoesNotExist);
  std::filesystem::create_directory(dir.file("folder.vlm"));
  EXPECT_FALSE(store.VLM_OpenLibrary(dir.file("folder.vlm"), false));
  EXPECT_EQ(store.lastError(), msg::kCannotOpen);
}

// Passing true asks for a new library, and an existing file of any content blocks it. Its three
// bytes are left as they were.
TEST(OpenLibrary, CreateOverExistingFileIsRefusedAndLeavesItAlone) {
  TempDir dir;
  std::string path = dir.file("exists.vlm");
  writeFile(path, {1, 2, 3});
  LibraryStore store;
  EXPECT_FALSE(store.VLM_OpenLibrary(path, true));
  EXPECT_EQ(store.lastError(), msg::kAlreadyExists);
  EXPECT_EQ(readFile(path), (std::vector<std::uint8_t>{1, 2, 3}));
}

// A second open on a store that is already open fails before anything is closed. The error only
// has to start with the "Library already open" line, which rfind at position 0 checks. The first
// library keeps its path and its one entry.
TEST(OpenLibrary, OpenWhileOpenFailsWithoutTouchingTheOpenLibrary) {
  TempDir dir;
  LibraryStore first, second;
  createLibrary(first, dir.file("a.vlm"));
  createLibrary(second, dir.file("b.vlm"));
  ASSERT_NE(first.VLM_CreateEntry("kept.jpg", false), nullptr);
  EXPECT_FALSE(first.VLM_OpenLibrary(dir.file("b.vlm"), false));
  EXPECT_EQ(first.lastError().rfind("Library already open\n", 0), 0u);
  EXPECT_TRUE(first.isOpen());
  EXPECT_EQ(first.path(), dir.file("a.vlm"));
  ASSERT_EQ(first.photos().size(), 1u);
  EXPECT_NE(first.VLM_FindEntry("kept.jpg", false), nullptr);
}

// With no file open, each block routine reports its own message and GetDBLength returns -1.
// Closing a store that was never opened still counts as a close for closedOnce.
TEST(BlockRoutines, FailWhenNoFileIsOpen) {
  LibraryStore store;
  Block b{};
  std::uint32_t n = 0;
  EXPECT_FALSE(store.VLM_GetBlock(0, b));
  EXPECT_EQ(store.lastError(), msg::kGetBlockClosed);
  EXPECT_FALSE(store.VLM_PutBlock(3, b));
  EXPECT_EQ(store.lastError(), msg::kPutBlockClosed);
  EXPECT_FALSE(store.VLM_InsertBlock(n, b));
  EXPECT_EQ(store.lastError(), msg::kInsertBlockClosed);
  EXPECT_EQ(store.VLM_GetDBLength(), -1);
  store.VLM_CloseLibrary();
  EXPECT_TRUE(store.closedOnce());
}

// Writing block 0 without the system magic sends kInvalidSystemBlock once through the message
// sink. The write still goes through and returns true, as reading back the 'X' shows.
TEST(BlockRoutines, SystemBlockWithoutMagicIsReportedButWritten) {
  TempDir dir;
  LibraryStore store;
  std::vector<std::string> shown;
  store.setMessageSink([&](const std::string& text) { shown.push_back(text); });
  createLibrary(store, dir.file("a.vlm"));
  Block garbage{};
  garbage[0] = 'X';
  EXPECT_TRUE(store.VLM_PutBlock(0, garbage));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], msg::kInvalidSystemBlock);
  Block back;
  ASSERT_TRUE(store.VLM_GetBlock(0, back));
  EXPECT_EQ(back[0], 'X');
}

// A fresh library already uses blocks 0 to 2, so three inserts hand out 3, 4 and 5. Freeing 4
// zeroes its contents and clears its bit. The next allocation takes the lowest clear bit, which is
// 4 again.
TEST(Allocation, FreedBlockIsZeroedAndReusedFirst) {
  TempDir dir;
  LibraryStore store;
  createLibrary(store, dir.file("a.vlm"));
  Block data{};
  data.fill(0x5A);
  std::uint32_t a = 0, b = 0, c = 0;
  ASSERT_TRUE(store.VLM_InsertBlock(a, data));
  ASSERT_TRUE(store.VLM_InsertBlock(b, data));
  ASSERT_TRUE(store.VLM_InsertBlock(c, data));
  EXPECT_EQ(a, 3u);
  EXPECT_EQ(b, 4u);
  EXPECT_EQ(c, 5u);
  ASSERT_TRUE(store.VLM_FreeBlock(b));
  Block back;
  ASSERT_TRUE(store.VLM_GetBlock(b, back));
  EXPECT_TRUE(allZeroFrom(back, 0));
  std::uint32_t again = 0;
  ASSERT_TRUE(store.VLM_AllocateBlock(again));
  EXPECT_EQ(again, b);
  Block allocation;
  ASSERT_TRUE(store.getAllocationBlock(1, allocation));
  // 0x3F sets bits 0 to 5, so blocks 0 to 5 are all in use once block 4 is taken back.
  EXPECT_EQ(allocation[20], 0x3F);
}

TEST(Allocation, SecondAllocationBlockSitsAtTheStartOfItsRange) {
  TempDir dir;
  std::string path = dir.file("full.vlm");
  LibraryStore store;
  createLibrary(store, path);
  // Mark the whole first range in use and let the file reach its end, as a full library does.
  Block allocation;
  ASSERT_TRUE(store.getAllocationBlock(1, allocation));
  // Every bitmap byte set to 0xFF marks each block of the first range as used.
  std::fill(allocation.begin() + kAllocBitmap, allocation.end(), 0xFF);
  ASSERT_TRUE(store.VLM_PutBlock(1, allocation));
  Block filler{};
  filler.fill(0x11);
  // Writing the range's last block makes the file as long as a full first range.
  ASSERT_TRUE(store.VLM_PutBlock(kBlocksPerAllocationBlock - 1, filler));

  std::uint32_t n = 0;
  ASSERT_TRUE(store.VLM_AllocateBlock(n)) << store.lastError();
  // The new allocation block takes the first block of the second range, kBlocksPerAllocationBlock.
  // The data block handed out gets the one after it.
  EXPECT_EQ(n, kBlocksPerAllocationBlock + 1);
  Block second;
  ASSERT_TRUE(store.getAllocationBlock(kBlocksPerAllocationBlock, second));
  EXPECT_TRUE(hasMagic(second, kAllocationMagic));
  // The chain is linked both ways: the second block names block 1 as its previous block, and block
  // 1 names the second as its next block.
  EXPECT_EQ(readU32(&second[kAllocPrevious]), 1u);
  EXPECT_EQ(second[kAllocBitmap], 0x03);  // itself and the block just handed out
  ASSERT_TRUE(store.getAllocationBlock(1, allocation));
  EXPECT_EQ(readU32(&allocation[kAllocNext]), kBlocksPerAllocationBlock);

  // Freeing a block of the second range reaches the second bitmap.
  ASSERT_TRUE(store.VLM_FreeBlock(n));
  ASSERT_TRUE(store.getAllocationBlock(kBlocksPerAllocationBlock, second));
  // Only bit 0 is left, for the allocation block itself.
  EXPECT_EQ(second[kAllocBitmap], 0x01);
  std::uint32_t reused = 0;
  ASSERT_TRUE(store.VLM_AllocateBlock(reused));
  EXPECT_EQ(reused, n);
}

TEST(Allocation, InsertPastTheEndThatCannotBeWrittenReportsDiskFull) {
  TempDir dir;
  std::string path = dir.file("a.vlm");
  { LibraryStore s; createLibrary(s, path); }
  auto plan = std::make_shared<FaultPlan>();
  LibraryStore store;
  store.setIoWrapper(faultyIo(plan));
  ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path));
  std::vector<std::uint8_t> before = readFile(path);
  // Writes of an insert: the allocation block, then the new block.
  plan->failWrite = plan->writes + 1;
  Block data{};
  std::uint32_t n = 99;
  EXPECT_FALSE(store.VLM_InsertBlock(n, data));
  EXPECT_EQ(store.lastError(), msg::kDiskFull);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(readFile(path), before);
}

// The file is written with one entry and a type-4 file, then reopened with false. Every routine
// that would write fails with kWriteError.
TEST(ReadOnly, EveryWriteFailsWithWriteErrorAndTheFileStaysAsItWas) {
  TempDir dir;
  std::string path = dir.file("a.vlm");
  {
    LibraryStore writer;
    createLibrary(writer, path);
    DirectoryInfo* entry = writer.VLM_CreateEntry("photo.jpg", false);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(writer.VLM_PutFile(4, storedContent(patternBytes(5000, 1)), *entry, 1000));
  }
  std::vector<std::uint8_t> before = readFile(path);
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false));
  DirectoryInfo* entry = store.VLM_FindEntry("photo.jpg", false);
  ASSERT_NE(entry, nullptr);

  Block b{};
  std::uint32_t n = 0;
  EXPECT_FALSE(store.VLM_PutBlock(2, b));
  EXPECT_EQ(store.lastError(), msg::kWriteError);
  EXPECT_FALSE(store.VLM_InsertBlock(n, b));
  EXPECT_EQ(store.lastError(), msg::kWriteError);
  EXPECT_EQ(store.VLM_CreateEntry("new.jpg", false), nullptr);
  EXPECT_EQ(store.lastError(), msg::kWriteError);
  EXPECT_FALSE(store.VLM_SetTextItem(*entry, "$A", "x", true, false));
  EXPECT_EQ(store.lastError(), msg::kWriteError);
  EXPECT_FALSE(store.VLM_PutFile(1, storedContent({1, 2, 3}), *entry, 0));
  EXPECT_EQ(store.lastError(), msg::kWriteError);
  EXPECT_FALSE(store.VLM_DeleteFile(4, *entry));
  EXPECT_FALSE(store.VLM_DeleteEntry(*entry, false));
  EXPECT_EQ(store.lastError(), msg::kWriteError);
  // The failed routines left memory as the file says.
  EXPECT_NE(entry->thumbnail, 0u);
  EXPECT_EQ(entry->findItem("$A"), nullptr);
  EXPECT_EQ(store.photos().size(), 1u);
  store.VLM_CloseLibrary();
  EXPECT_EQ(readFile(path), before);
}

TEST(ReadOnly, OpeningAndReadingEverythingLeavesTheFileByteIdentical) {
  TempDir dir;
  std::string path = dir.file("a.vlm");
  {
    LibraryStore writer;
    createLibrary(writer, path);
    // Each i with i % 7 == 0 (0, 7, … 35) creates a system entry, giving 6 systems and 34 photos.
    // Content sizes grow by 997 bytes per entry.
    for (int i = 0; i < 40; ++i) {
      DirectoryInfo* entry = writer.VLM_CreateEntry("p" + std::to_string(i), i % 7 == 0);
      ASSERT_NE(entry, nullptr);
      ASSERT_TRUE(writer.VLM_PutFile(1 + i % 5, storedContent(patternBytes(100 + 997 * i, i)), *entry, 5));
    }
  }
  // An entry without a sequence number gets one in memory only.
  patchBlock(path, 2, [](Block& b) { writeU32(slotAt(b, 3) + kHeadSequence, 0); });
  std::vector<std::uint8_t> before = readFile(path);
  auto modified = std::filesystem::last_write_time(path);
  {
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
    EXPECT_EQ(store.photos().size() + store.systems().size(), 40u);
    for (const auto* list : {&store.photos(), &store.systems()})
      for (const auto& entry : *list)
        for (int type = 1; type <= 5; ++type) {
          std::vector<std::uint8_t> content;
          store.VLM_GetFile(type, content, *entry);
        }
    // The patched entry still leaves 41 as the highest sequence after the open, while the file
    // keeps its zero, as the byte comparison shows.
    EXPECT_EQ(store.highestSequence(), 41u);
  }
  EXPECT_EQ(readFile(path), before);
  // An unchanged modification time shows that nothing was written back, not even identical bytes.
  EXPECT_EQ(std::filesystem::last_write_time(path), modified);
}

}  // namespace
