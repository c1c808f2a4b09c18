// Stored files: block chains, content round trips to memory and disk, replacement, deletion,
// and storing that fails part way.
#include <gtest/gtest.h>

#include "TestLibrary.h"
#include "engine/BlockFormat.h"
#include "engine/Messages.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// Gives each test a new library with one entry, photo.jpg, whose stored files of types 1 to 5 are
// put, read back, replaced and deleted. chainLength walks a stored file's blocks through
// getFileBlock and kFileNext, so tests can count the blocks a put used. The fault tests inject
// failing writes through faultyIo and check that the file on disk stays byte for byte as before,
// and that an explicit update rolls every change back.
struct StoredFileFixture : ::testing::Test {
  TempDir dir;
  std::string path = dir.file("lib.vlm");
  LibraryStore store;
  DirectoryInfo* entry = nullptr;
  void SetUp() override {
    createLibrary(store, path);
    entry = store.VLM_CreateEntry("photo.jpg", false);
    ASSERT_NE(entry, nullptr);
  }
  // Counts blocks from first until a kFileNext of 0; a first of 0 gives 0.
  int chainLength(std::uint32_t first) {
    int blocks = 0;
    Block b;
    for (std::uint32_t n = first; n != 0; n = readU32(&b[kFileNext])) {
      EXPECT_TRUE(store.getFileBlock(n, b));
      ++blocks;
    }
    return blocks;
  }
};

TEST_F(StoredFileFixture, ContentRoundTripsAndFillsBlocksOf4077Bytes) {
  struct Case {
    std::size_t size;
    int blocks;
  };
  // A 4-byte length at kFileData takes part of the first block, so n blocks hold 4077 * n - 4
  // bytes: 4073 fits in one, 4074 needs two, 8150 fits in two, 8151 needs three, and 100000 needs
  // ceil(100004 / 4077) = 25. An empty file still takes one block.
  const Case cases[] = {{0, 1}, {1, 1}, {4073, 1}, {4074, 2}, {2 * 4077 - 4, 2}, {2 * 4077 - 3, 3}, {100000, 25}};
  int type = 1;
  for (const Case& c : cases) {
    std::vector<std::uint8_t> data = patternBytes(c.size, static_cast<unsigned>(c.size));
    ASSERT_TRUE(store.VLM_PutFile(type, storedContent(data), *entry, 1234567)) << store.lastError();
    EXPECT_EQ(chainLength(entry->fileBlock(type)), c.blocks) << c.size;
    std::vector<std::uint8_t> content;
    // Cleared so the empty-error check reflects only this read.
    store.clearLastError();
    EXPECT_EQ(store.VLM_GetFile(type, content, *entry), c.size);
    EXPECT_EQ(store.lastError(), "");
    EXPECT_EQ(content, storedContent(data)) << c.size;
    EXPECT_EQ(store.lastFileSize(), c.size);
    EXPECT_EQ(store.VLM_GetFileTime(type, *entry), 1234567u);
    std::string out = dir.file("out" + std::to_string(c.size));
    writeFile(out, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});  // replaced, not overlaid
    ASSERT_TRUE(store.VLM_GetFile(type, out, *entry)) << store.lastError();
    EXPECT_EQ(readFile(out), data) << c.size;
    // Cycles the type through 1, 2, 3, 4, 5, 1, 2 so each type is exercised.
    type = type % 5 + 1;
  }
}

TEST_F(StoredFileFixture, FirstBlockCarriesOwnerAndLaterBlocksTheirPredecessor) {
  ASSERT_TRUE(store.VLM_PutFile(3, storedContent(patternBytes(9000, 1)), *entry, 77));
  Block first, second;
  // Type 3 is kept in the entry's fullScreen field.
  ASSERT_TRUE(store.getFileBlock(entry->fullScreen, first));
  EXPECT_TRUE(hasMagic(first, kFirstFileMagic));
  // The first block points back at its owning entry's block and slot, and a block that is not the
  // last is full at 4077 bytes.
  EXPECT_EQ(readU32(&first[kFileBack]), entry->block);
  EXPECT_EQ(first[kFileSlot], entry->slot);
  EXPECT_EQ(readU16(&first[kFileCount]), 4077);
  ASSERT_TRUE(store.getFileBlock(readU32(&first[kFileNext]), second));
  EXPECT_TRUE(hasMagic(second, kNextFileMagic));
  // Later blocks point back at the block before them and carry no time.
  EXPECT_EQ(readU32(&second[kFileBack]), entry->fullScreen);
  EXPECT_EQ(readU32(&second[kFileTime]), 0u);
  // The head slot names the file too, so it survives a reopen.
  store.VLM_CloseLibrary();
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false));
  EXPECT_EQ(store.photos()[0]->fullScreen, readU32(&second[kFileBack]));
}

TEST_F(StoredFileFixture, ReplacingAndDeletingReleaseTheOldBlocks) {
  ASSERT_TRUE(store.VLM_PutFile(1, storedContent(patternBytes(20000, 1)), *entry, 0));
  // A same-size replacement reuses the released blocks, so the file does not grow.
  std::int64_t length = store.VLM_GetDBLength();
  ASSERT_TRUE(store.VLM_PutFile(1, storedContent(patternBytes(20000, 2)), *entry, 0));
  EXPECT_EQ(store.VLM_GetDBLength(), length);
  std::uint32_t first = entry->original;
  ASSERT_TRUE(store.VLM_DeleteFile(1, *entry));
  EXPECT_EQ(entry->original, 0u);
  Block freed;
  ASSERT_TRUE(store.VLM_GetBlock(first, freed));
  // A released block is zeroed on disk.
  EXPECT_TRUE(std::all_of(freed.begin(), freed.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(store.VLM_DeleteFile(1, *entry));  // nothing left to delete is fine
  std::vector<std::uint8_t> content;
  store.clearLastError();
  EXPECT_EQ(store.VLM_GetFile(1, content, *entry), 0u);
  EXPECT_EQ(store.lastError(), "");
  EXPECT_EQ(store.VLM_GetFileTime(1, *entry), 0u);
  // With no file stored, the in-memory read returns 0 without error, but the to-disk read fails.
  EXPECT_FALSE(store.VLM_GetFile(1, dir.file("none"), *entry));
}

TEST_F(StoredFileFixture, MalformedContentIsRefused) {
  // One byte more than storedContent produced, so its length no longer matches; {1, 0} is the
  // other malformed form.
  std::vector<std::uint8_t> wrongLength = storedContent({1, 2, 3});
  wrongLength.push_back(4);
  for (const auto& content : {std::vector<std::uint8_t>{1, 0}, wrongLength}) {
    EXPECT_FALSE(store.VLM_PutFile(1, content, *entry, 0));
    EXPECT_EQ(store.lastError(), msg::kBadContentHandle);
  }
}

// Break each write of a store in turn, as a full disk or a failing device would: whatever write
// fails, the file is left exactly as it was and the entry still has its previous file.
TEST(StoredFileFaults, FailedStoreLeavesNoHalfStoredFile) {
  for (bool shortWrite : {false, true}) {
    // Each round builds a fresh library with a 6000-byte file, so failures in earlier rounds leave
    // no trace.
    for (int failAt = 0;; ++failAt) {
      TempDir dir;
      std::string path = dir.file("lib.vlm");
      std::vector<std::uint8_t> old = patternBytes(6000, 1);
      {
        LibraryStore writer;
        createLibrary(writer, path);
        DirectoryInfo* e = writer.VLM_CreateEntry("photo.jpg", false);
        ASSERT_TRUE(writer.VLM_PutFile(1, storedContent(old), *e, 10));
      }
      std::vector<std::uint8_t> before = readFile(path);
      auto plan = std::make_shared<FaultPlan>();
      LibraryStore store;
      store.setIoWrapper(faultyIo(plan));
      ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path));
      DirectoryInfo* e = store.VLM_FindEntry("photo.jpg", false);
      std::uint32_t oldFirst = e->original;
      // plan->writes counts the writes made by the open, so failAt is counted from the start of
      // the put.
      plan->failWrite = plan->writes + failAt;
      plan->shortWrite = shortWrite;
      bool stored = store.VLM_PutFile(1, storedContent(patternBytes(10000, 2)), *e, 20);
      if (stored) {
        // The put succeeds only once failAt is past all its writes, so it made more than 10.
        EXPECT_GT(failAt, 10);  // every write of the store was tried
        break;
      }
      EXPECT_TRUE(store.lastError() == msg::kWriteError || store.lastError() == msg::kDiskFull) << store.lastError();
      EXPECT_EQ(e->original, oldFirst) << failAt;
      store.VLM_CloseLibrary();
      EXPECT_EQ(readFile(path), before) << "write " << failAt << (shortWrite ? " (short)" : "");
      // Reopening and reading shows that the old 6000 bytes are still whole and attached.
      ASSERT_TRUE(store.VLM_OpenLibrary(path, false));
      std::vector<std::uint8_t> content;
      EXPECT_EQ(store.VLM_GetFile(1, content, *store.photos()[0]), old.size());
      EXPECT_EQ(content, storedContent(old));
    }
  }
}

TEST(StoredFileFaults, ExplicitUpdateRollsBackEverythingItDid) {
  TempDir dir;
  std::string path = dir.file("lib.vlm");
  {
    LibraryStore writer;
    createLibrary(writer, path);
    ASSERT_NE(writer.VLM_CreateEntry("kept.jpg", false), nullptr);
  }
  std::vector<std::uint8_t> before = readFile(path);
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path));
  store.beginUpdate();
  DirectoryInfo* added = store.VLM_CreateEntry("added.jpg", false);
  ASSERT_NE(added, nullptr);
  ASSERT_TRUE(store.VLM_PutFile(4, storedContent(patternBytes(50000, 5)), *added, 0));
  ASSERT_TRUE(store.VLM_DeleteEntry(*store.VLM_FindEntry("kept.jpg", false), false));
  // Undoes the new entry, its 50000-byte file and the deletion of kept.jpg, both on disk and in
  // the photo list.
  ASSERT_TRUE(store.rollbackUpdate());
  EXPECT_EQ(readFile(path), before);
  ASSERT_EQ(store.photos().size(), 1u);
  EXPECT_EQ(store.photos()[0]->name, "kept.jpg");
  // The store works on after the roll-back.
  ASSERT_NE(store.VLM_CreateEntry("after.jpg", false), nullptr);
  store.VLM_CloseLibrary();
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false));
  // The two entries are kept.jpg and after.jpg.
  EXPECT_EQ(store.photos().size(), 2u);
}

}  // namespace

namespace {

TEST(ExplicitUpdate, RollbackThatCannotRestoreTheFileSaysSo) {
  TempDir dir;
  std::string path = dir.file("lib.vlm");
  { LibraryStore writer; createLibrary(writer, path); }
  for (bool breakRestore : {false, true}) {
    auto plan = std::make_shared<FaultPlan>();
    LibraryStore store;
    store.setIoWrapper(faultyIo(plan));
    ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path));
    store.beginUpdate();
    ASSERT_NE(store.VLM_CreateEntry("added.jpg", false), nullptr);
    // The roll-back's first write puts back a block's before-image.
    if (breakRestore) plan->failWrite = plan->writes;
    // The roll-back reports false and kWriteError only when restoring the block fails.
    EXPECT_EQ(store.rollbackUpdate(), !breakRestore) << breakRestore;
    EXPECT_EQ(store.lastError(), breakRestore ? msg::kWriteError : "") << breakRestore;
  }
}

}  // namespace
