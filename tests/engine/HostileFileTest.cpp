// Corrupted and hostile libraries: every walk over links read from the file ends, every length is
// checked against what the file can hold, and failures carry the engine's texts.
#include <gtest/gtest.h>

#include <cstring>

#include "TestLibrary.h"
#include "engine/BlockFormat.h"
#include "engine/Messages.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// Builds a library of three photos with a stored file under b, patches single blocks of it on
// disk, and checks that opening, reading, allocating or deleting ends with the expected engine
// message and leaves nothing half loaded. SetUp runs before each test, so each test starts from a
// fresh file, with fileBlock holding the first block of b's type-1 file. openFails and
// readOfBFails run a new store on the patched file and return its last error. Patches within one
// test add up unless the saved bytes are written back.
struct HostileFixture : ::testing::Test {
  TempDir dir;
  std::string path = dir.file("lib.vlm");
  std::uint32_t fileBlock = 0;  // first block of b's stored file

  // Three photos a, b, c in block 2 slots 0-2; b has a two-block original.
  void SetUp() override {
    LibraryStore writer;
    createLibrary(writer, path);
    for (const char* n : {"a", "b", "c"}) ASSERT_NE(writer.VLM_CreateEntry(n, false), nullptr);
    DirectoryInfo* b = writer.VLM_FindEntry("b", false);
    ASSERT_TRUE(writer.VLM_PutFile(1, storedContent(patternBytes(6000, 1)), *b, 0));
    fileBlock = b->original;
  }
  // EXPECT rather than ASSERT, so the message is still returned for the caller to compare; a
  // failed open must leave the store closed with no photos.
  std::string openFails() {
    LibraryStore store;
    EXPECT_FALSE(store.VLM_OpenLibrary(path, false));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.photos().empty());
    return store.lastError();
  }
  // The open must succeed, so only the file read is under test. Both read forms must fail: the
  // in-memory one returns 0 and leaves content empty, and the to-disk one creates no output file.
  // The text returned is the error left by the second read.
  std::string readOfBFails() {
    LibraryStore store;
    EXPECT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
    std::vector<std::uint8_t> content;
    EXPECT_EQ(store.VLM_GetFile(1, content, *store.VLM_FindEntry("b", false)), 0u);
    EXPECT_TRUE(content.empty());
    EXPECT_FALSE(store.VLM_GetFile(1, dir.file("out"), *store.VLM_FindEntry("b", false)));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
    return store.lastError();
  }
};

TEST_F(HostileFixture, EntryChainThatLoopsEnds) {
  patchBlock(path, 2, [](Block& b) {
    // c's head now links to block 2 slot 0, which is a, so a walk that followed links without a
    // check would go a, b, c, a and never end.
    writeU32(slotAt(b, 2) + kHeadNextBlock, 2);
    slotAt(b, 2)[kHeadNextSlot] = 0;
  });
  EXPECT_EQ(openFails(), msg::kBadDirectoryBlock);
}

TEST_F(HostileFixture, EntryLinksOutsideTheFileOrBlockEnd) {
  patchBlock(path, 2, [](Block& b) { writeU32(slotAt(b, 0) + kHeadNextBlock, 0x7FFFFFFF); });
  EXPECT_EQ(openFails(), msg::kReadShort);
  patchBlock(path, 2, [](Block& b) {
    writeU32(slotAt(b, 0) + kHeadNextBlock, 2);
    slotAt(b, 0)[kHeadNextSlot] = 200;
  });
  EXPECT_EQ(openFails(), msg::kBadDirectoryBlock);
  // A link to a block of another kind.
  patchBlock(path, 2, [this](Block& b) {
    // fileBlock is a file block, not a directory block.
    writeU32(slotAt(b, 0) + kHeadNextBlock, fileBlock);
    slotAt(b, 0)[kHeadNextSlot] = 0;
  });
  EXPECT_EQ(openFails(), msg::kBadDirectoryBlock);
}

TEST_F(HostileFixture, DirectoryChainThatLoopsEnds) {
  // No entry head at all, and the directory block links to itself.
  patchBlock(path, 2, [](Block& b) {
    // With every slot kind cleared and kDirNext pointing back at block 2, a search for a head
    // would revisit the same block endlessly.
    for (int i = 0; i < kSlotsPerDirectoryBlock; ++i) slotAt(b, i)[kSlotKind] = 0;
    writeU32(&b[kDirNext], 2);
  });
  EXPECT_EQ(openFails(), msg::kBadDirectoryBlock);
}

TEST_F(HostileFixture, UsedSlotsWithoutAChainHeadAreRefused) {
  patchBlock(path, 2, [](Block& b) {
    // All three used slots are marked as continuations, so there is no head to start the entry
    // chain from.
    for (int i = 0; i < 3; ++i) slotAt(b, i)[kSlotKind] = kFirstPhotoContinuation;
  });
  EXPECT_EQ(openFails(), msg::kNoFirstEntry);
}

TEST_F(HostileFixture, BrokenRecordKeepsTheItemsBeforeTheDamageAndTheOpenGoesOn) {
  // b's record in its head: total 22, then "File Name" = "b" and five zeros.
  struct Case {
    const char* what;
    void (*edit)(std::uint8_t* head);
    const char* name;
    std::vector<std::string> items;
  };
  // Each case damages b's head (slot 1). The open must still succeed with all three photos, keep
  // b's items read before the damage, set kBadDirectoryBlock and go on to read c.
  const Case cases[] = {
      {"continuation chain shorter than the record",
       [](std::uint8_t* head) { writeU16(head + kHeadRecord, 500); }, "b", {"File Name"}},
      {"continuation slot index out of range",
       [](std::uint8_t* head) {
         // A total of 500 cannot fit in the head, and the continuation link names slot 29 of block
         // 2, outside the block's slots.
         writeU16(head + kHeadRecord, 500);
         writeU32(head + kSlotContinuationBlock, 2);
         head[kSlotContinuationIndex] = 29;
       },
       "b", {"File Name"}},
      {"second item running past the record",
       [](std::uint8_t* head) {
         // The new item starts right after the 22-byte record: name length 3 for "$A" with its
         // terminating zero, then value length 4 for "abcd", 2 + 3 + 2 + 4 = 11 bytes.
         std::uint8_t* item = head + kHeadRecord + 22;
         writeU16(item, 3);
         std::memcpy(item + 2, "$A", 3);
         writeU16(item + 5, 4);
         std::memcpy(item + 7, "abcd", 4);
         // A total of 22 + 11 - 1 = 32 ends one byte before the second item does.
         writeU16(head + kHeadRecord, 22 + 11 - 1);
       },
       "b", {"File Name"}},
      {"first item running past the record",
       [](std::uint8_t* head) { writeU16(head + kHeadRecord + 2, 80); }, "", {}},
  };
  // Saved so each case starts from the undamaged file rather than from the previous case's edits.
  std::vector<std::uint8_t> good = readFile(path);
  for (const Case& c : cases) {
    writeFile(path, good);
    patchBlock(path, 2, [&](Block& b) { c.edit(slotAt(b, 1)); });
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << c.what;
    ASSERT_EQ(store.photos().size(), 3u) << c.what;
    const DirectoryInfo& b = *store.photos()[1];
    EXPECT_EQ(b.name, c.name) << c.what;
    std::vector<std::string> names;
    for (const InfoItem& item : b.items) names.push_back(item.name);
    EXPECT_EQ(names, c.items) << c.what;
    EXPECT_EQ(store.lastError(), msg::kBadDirectoryBlock) << c.what;
    EXPECT_EQ(store.photos()[2]->name, "c") << c.what;
    if (c.name[0]) {
      EXPECT_EQ(store.VLM_FindEntry(c.name, false), &b) << c.what;
    }
  }
  // The positive control: the same two items within their total are read whole.
  writeFile(path, good);
  patchBlock(path, 2, [&](Block& b) {
    cases[2].edit(slotAt(b, 1));
    // A total of 33 covers both items exactly, so no error is set and "abcd" is read.
    writeU16(slotAt(b, 1) + kHeadRecord, 22 + 11);
  });
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false));
  EXPECT_EQ(store.lastError(), "");
  ASSERT_EQ(store.photos()[1]->items.size(), 2u);
  EXPECT_EQ(valueText(store.photos()[1]->items[1].value), "abcd");
}

TEST_F(HostileFixture, LengthPrefixBeyondTheChainIsNeitherAllocatedNorTrusted) {
  // A length of 0xFFFFFFF0 must be refused by checking it against the chain before any buffer of
  // that size is made.
  patchBlock(path, fileBlock, [](Block& b) { writeU32(&b[kFileData], 0xFFFFFFF0u); });
  EXPECT_EQ(readOfBFails(), msg::kBadFileBlock);
  // Within what the file could hold, but more than this chain has.
  patchBlock(path, fileBlock, [](Block& b) { writeU32(&b[kFileData], 7000); });
  EXPECT_EQ(readOfBFails(), msg::kBadFileBlock);
}

TEST_F(HostileFixture, FileChainThatLoopsEnds) {
  // A length of 20000 keeps the reader asking for more blocks, so it reaches the loop made next.
  patchBlock(path, fileBlock, [](Block& b) { writeU32(&b[kFileData], 20000); });
  std::uint32_t second = 0;
  // patchBlock is used here only to read the second block's number from the first block's
  // kFileNext.
  patchBlock(path, fileBlock, [&](Block& b) { second = readU32(&b[kFileNext]); });
  patchBlock(path, second, [this](Block& b) { writeU32(&b[kFileNext], fileBlock); });
  EXPECT_EQ(readOfBFails(), msg::kBadFileBlock);
}

TEST_F(HostileFixture, FileBlockCountsOutOfRangeAreRefused) {
  // A full first block carries 4077 bytes: 4078 and 65535 are above that, 0 and 3 below it.
  for (std::uint16_t count : std::initializer_list<std::uint16_t>{0, 3, 4078, 65535}) {
    patchBlock(path, fileBlock, [&](Block& b) { writeU16(&b[kFileCount], count); });
    EXPECT_EQ(readOfBFails(), msg::kBadFileBlock) << count;
  }
}

TEST_F(HostileFixture, FileLinkToAnotherKindIsRefused) {
  patchBlock(path, fileBlock, [](Block& b) { writeU32(&b[kFileNext], 2); });
  EXPECT_EQ(readOfBFails(), msg::kBadFileBlock);
}

TEST_F(HostileFixture, AllocationChainThatLoopsEnds) {
  patchBlock(path, 1, [](Block& b) {
    // Every block is marked used and the allocation block links to itself, so a search for a free
    // block has nowhere to end.
    std::fill(b.begin() + kAllocBitmap, b.end(), 0xFF);
    writeU32(&b[kAllocNext], 1);
  });
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path));
  std::uint32_t n = 0;
  EXPECT_FALSE(store.VLM_AllocateBlock(n));
  EXPECT_EQ(store.lastError(), msg::kBadAllocationBlock);
}

TEST_F(HostileFixture, DeletingAFileWhoseChainLoopsChangesNothing) {
  patchBlock(path, fileBlock, [&](Block& b) { writeU32(&b[kFileNext], fileBlock); });
  std::vector<std::uint8_t> before = readFile(path);
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path));
  DirectoryInfo* b = store.VLM_FindEntry("b", false);
  EXPECT_FALSE(store.VLM_DeleteFile(1, *b));
  EXPECT_EQ(store.lastError(), msg::kBadFileBlock);
  EXPECT_EQ(b->original, fileBlock);
  store.VLM_CloseLibrary();
  EXPECT_EQ(readFile(path), before);
}

// Break each read of an open and of a stored-file read in turn: the open fails cleanly or the read
// fails with the engine's text, and nothing is half loaded.
TEST_F(HostileFixture, FailingReadsEndInTheEngineTexts) {
  for (bool shortRead : {false, true}) {
    // Fails the read numbered failAt, counting from 0, and raises it until the open succeeds;
    // every smaller value must make the open fail cleanly.
    for (int failAt = 0;; ++failAt) {
      auto plan = std::make_shared<FaultPlan>();
      plan->failRead = failAt;
      plan->shortRead = shortRead;
      LibraryStore store;
      store.setIoWrapper(faultyIo(plan));
      if (store.VLM_OpenLibrary(path, false)) {
        EXPECT_EQ(store.photos().size(), 3u);
        // Success means failAt lies past every read the open makes, so the open needed at least
        // three reads, each of whose failures was checked above.
        EXPECT_GT(failAt, 2);
        break;
      }
      EXPECT_FALSE(store.isOpen());
      EXPECT_TRUE(store.photos().empty());
      // A failure of the first read is reported as not a library; a failure of any later read is
      // reported as a short read.
      EXPECT_EQ(store.lastError(), failAt == 0 ? msg::kNotALibrary : msg::kReadShort) << failAt;
    }
    auto plan = std::make_shared<FaultPlan>();
    LibraryStore store;
    store.setIoWrapper(faultyIo(plan));
    ASSERT_TRUE(store.VLM_OpenLibrary(path, false));
    plan->failRead = plan->reads + 1;  // the stored file's second block
    plan->shortRead = shortRead;
    std::vector<std::uint8_t> content;
    EXPECT_EQ(store.VLM_GetFile(1, content, *store.VLM_FindEntry("b", false)), 0u);
    EXPECT_EQ(store.lastError(), msg::kReadShort);
    EXPECT_TRUE(content.empty());
  }
}

// The library is written to disk only to obtain its bytes; the store then reads them through
// MemoryBlockIo.
TEST(HostileMemory, OpensFromBytesWithoutTouchingDisk) {
  TempDir dir;
  std::string path = dir.file("lib.vlm");
  {
    LibraryStore writer;
    createLibrary(writer, path);
    ASSERT_NE(writer.VLM_CreateEntry("x", false), nullptr);
  }
  LibraryStore store;
  ASSERT_TRUE(store.openOnIo(std::make_unique<MemoryBlockIo>(readFile(path), false), "memory", true));
  ASSERT_EQ(store.photos().size(), 1u);
  EXPECT_EQ(store.photos()[0]->name, "x");
}

}  // namespace
