// The verification pass over good and corrupted libraries: each failure class with its message,
// the failure box, progress texts, cancel, and read failures during the block scan.
#include <gtest/gtest.h>

#include <cstring>

#include "HeaderFixtures.h"
#include "TestLibrary.h"
#include "engine/Messages.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// Builds the exact text the failure box shows; tests compare each sink message with box(expected).
std::string box(const std::string& error) {
  return std::string("Database verification failed.\n") + msg::kSupportLine +
         "\nTry and export library to new library before doing anything else\nError Message = " + error;
}

// Fails every read that touches one block.
class UnreadableBlock final : public BlockIo {
 public:
  UnreadableBlock(std::unique_ptr<BlockIo> inner, std::uint32_t block) : inner_(std::move(inner)), block_(block) {}
  std::int64_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    std::uint64_t bad = std::uint64_t{block_} * kBlockSize;
    // Tests whether the half-open ranges [offset, offset+n) and [bad, bad+kBlockSize) overlap. For
    // example, with block_ = 5, any read that touches bytes 5*kBlockSize up to 6*kBlockSize-1
    // fails.
    if (armed && offset < bad + kBlockSize && bad < offset + n) return -1;
    return inner_->readAt(offset, buffer, n);
  }
  std::int64_t writeAt(std::uint64_t offset, const void* buffer, std::size_t n) override {
    return inner_->writeAt(offset, buffer, n);
  }
  std::int64_t length() override { return inner_->length(); }
  bool truncate(std::uint64_t length) override { return inner_->truncate(length); }
  bool sync() override { return inner_->sync(); }
  // Static and shared by every instance, so a test must reset it to false. While it is false, the
  // library opens normally.
  static inline bool armed = false;

 private:
  std::unique_ptr<BlockIo> inner_;
  std::uint32_t block_;
};

struct VerifyFixture : ::testing::Test {
  TempDir dir;
  std::string path = dir.file("lib.vlm");
  // Both are set in SetUp from the live chain; the corruption cases patch these exact blocks.
  std::uint32_t firstOfB = 0, secondOfB = 0;  // b's two-block original
  std::uint32_t blocks = 0;                   // blocks in the good file
  std::vector<std::string> boxes;

  // Photos a, b, c in block 2 slots 0-2: a has a thumbnail, b a two-block original, c an
  // information record long enough for continuation slots.
  void SetUp() override {
    LibraryStore writer;
    createLibrary(writer, path);
    ASSERT_TRUE(writer.VLM_AddColumn(column("Title", 'T', 0, "%1"), true));
    addPhoto(writer, {.name = "a"});
    addPhoto(writer, {.name = "b"});
    addPhoto(writer, {.name = "c", .texts = {{'T', std::string(300, 't')}}});
    ASSERT_TRUE(writer.VLM_PutFile(4, storedContent(patternBytes(100, 1)), *writer.VLM_FindEntry("a", false), 0));
    DirectoryInfo* b = writer.VLM_FindEntry("b", false);
    ASSERT_TRUE(writer.VLM_PutFile(1, storedContent(patternBytes(6000, 2)), *b, 0));
    firstOfB = b->original;
    Block first;
    ASSERT_TRUE(writer.VLM_GetBlock(firstOfB, first));
    secondOfB = readU32(&first[kFileNext]);
    // Taken after all writes, so it is the block number that the next appended block gets.
    blocks = static_cast<std::uint32_t>(writer.VLM_GetDBLength() / kBlockSize);
  }

  // Opens the library for reading and runs the pass; progress may cancel.
  int verify(const LibraryStore::ProgressStep& progress = nullptr) {
    LibraryStore store;
    store.setMessageSink([this](const std::string& text) { boxes.push_back(text); });
    EXPECT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
    // Cleared before the pass so a stale message from an earlier call never leaks into the check.
    lastError.clear();
    int result = store.VLM_VerifyDatabase(progress);
    lastError = store.lastError();
    return result;
  }
  // Appends one block at index blocks. Every case first restores the good file, so the appended
  // block is always block blocks, never later.
  void appendBlock(const std::function<void(Block&)>& fill, bool allocated) {
    std::vector<std::uint8_t> bytes = readFile(path);
    Block added{};
    fill(added);
    bytes.insert(bytes.end(), added.begin(), added.end());
    // Sets the block's bit in the allocation bitmap in block 1: byte blocks/8, bit blocks%8. For
    // example, blocks = 10 sets bit 2 of byte 1.
    if (allocated) bytes[kBlockSize + kAllocBitmap + blocks / 8] |= static_cast<std::uint8_t>(1u << (blocks % 8));
    writeFile(path, bytes);
  }
  std::string lastError;
};

// Verifies on the store that created the library, without reopening it, and expects no box.
TEST(Verification, FreshLibraryVerifies) {
  TempDir dir;
  LibraryStore store;
  createLibrary(store, dir.file("new.vlm"));
  std::vector<std::string> boxes;
  store.setMessageSink([&](const std::string& text) { boxes.push_back(text); });
  EXPECT_EQ(store.VLM_VerifyDatabase(nullptr), 1) << store.lastError();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(VerifyFixture, GoodLibraryVerifiesWithItsProgressTexts) {
  std::vector<std::string> texts;
  // Empty progress texts are dropped; returning false never cancels.
  EXPECT_EQ(verify([&](const std::string& text) {
              if (!text.empty()) texts.push_back(text);
              return false;
            }),
            1)
      << lastError;
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(texts, (std::vector<std::string>{"Database Verification -> Checking block 0",
                                             "Database Verification -> Checking allocation tables",
                                             "Database Verification -> Checking directory block 2",
                                             "Database Verification -> Verifying directory allocation"}));
}

TEST_F(VerifyFixture, EachFailureClassHasItsMessage) {
  std::vector<std::uint8_t> good = readFile(path);
  // A const copy, so the lambdas below capture the append position by value.
  const std::uint32_t n = blocks;  // number of the block an append adds
  // Returns a corruptor that edits one slot of directory block 2, the block that holds the three
  // photos' heads.
  auto dirHead = [](int slot, const std::function<void(std::uint8_t*)>& edit) {
    return [=](const std::string& p) { patchBlock(p, 2, [&](Block& b) { edit(slotAt(b, slot)); }); };
  };
  struct Case {
    const char* what;
    std::function<void(const std::string&)> corrupt;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"zero block with its bit set", [&](const std::string&) { appendBlock([](Block&) {}, true); },
       "Mismatch between actual(0) and allocated array(1) for block " + std::to_string(n) + "\n"},
      {"text block",
       [&](const std::string&) { appendBlock([](Block& b) { std::memcpy(b.data(), "Hello, world", 12); }, false); },
       "Found non-File System block #" + std::to_string(n) + ", Header=Hello, world\n"},
      {"allocation block outside the chain",
       [&](const std::string&) { appendBlock([](Block& b) { setMagic(b, kAllocationMagic); }, true); },
       msg::kVerifyAllocationCount},
      {"allocation chain that loops",
       [](const std::string& p) { patchBlock(p, 1, [](Block& b) { writeU32(&b[kAllocNext], 1); }); },
       msg::kVerifyAllocationLoop},
      {"\"FS \" as second block",
       [&](const std::string& p) { patchBlock(p, secondOfB, [](Block& b) { setMagic(b, kFirstFileMagic); }); },
       "file directory entry (2 block/1 index) has invalid sequence\n"},
      {"\"FS+\" as first block",
       [&](const std::string& p) { patchBlock(p, firstOfB, [](Block& b) { setMagic(b, kNextFileMagic); }); },
       "file directory entry (2 block/1 index) has invalid sequence\n"},
      {"wrong back link",
       [&](const std::string& p) { patchBlock(p, secondOfB, [](Block& b) { writeU32(&b[kFileBack], 2); }); },
       "file directory entry (2 block/1 index) has invalid back chain\n"},
      {"file link past the end",
       [&](const std::string& p) { patchBlock(p, firstOfB, [](Block& b) { writeU32(&b[kFileNext], 100000); }); },
       "file directory entry (2 block/1 index) is invalid\n"},
      {"file link to a directory block",
       [&](const std::string& p) { patchBlock(p, firstOfB, [](Block& b) { writeU32(&b[kFileNext], 2); }); },
       "file directory entry (2 block/1 index) is invalid\n"},
      {"directory loop through entry heads",
       [](const std::string& p) { patchBlock(p, 2, [](Block& b) { writeU32(&b[kDirNext], 2); }); },
       msg::kVerifyTooManyHeads},
      {"directory loop through a block without heads",
       [&](const std::string& p) {
         // The appended directory block points back to 2 and forward to itself. Together with the
         // next patch this gives the chain 2 → n → n, a loop through a block that holds no heads.
         appendBlock([&](Block& b) {
           setMagic(b, kDirectoryMagic);
           writeU32(&b[kDirPrevious], 2);
           writeU32(&b[kDirNext], n);
         }, true);
         patchBlock(p, 2, [&](Block& b) { writeU32(&b[kDirNext], n); });
       },
       msg::kVerifyTooManyHeads},
      {"directory link to a file block",
       [&](const std::string& p) { patchBlock(p, 2, [&](Block& b) { writeU32(&b[kDirNext], firstOfB); }); },
       "Invalid directory block " + std::to_string(firstOfB) + " (0x205346\n"},
      {"directory link past the end",
       [](const std::string& p) { patchBlock(p, 2, [](Block& b) { writeU32(&b[kDirNext], 100000); }); },
       "GetBlock Error on 100000\n"},
      {"directory block outside the chain",
       [&](const std::string&) { appendBlock([](Block& b) { setMagic(b, kDirectoryMagic); }, true); },
       msg::kVerifyDirectoryBlockCount},
      {"continuation slot index 29", dirHead(2, [](std::uint8_t* s) { s[kSlotContinuationIndex] = 29; }),
       "directory entry (2 block/2 index) is invalid\n"},
      {"continuation block at the end of the file",
       dirHead(2, [&](std::uint8_t* s) { writeU32(s + kSlotContinuationBlock, n); }),
       "directory entry (2 block/2 index) is invalid\n"},
      {"next continuation slot index 29", dirHead(3, [](std::uint8_t* s) {
         writeU32(s + kSlotContinuationBlock, 2);
         s[kSlotContinuationIndex] = 29;
       }),
       "directory entry (2 block/3 index) is invalid\n"},
      {"entry head that is no longer a head", dirHead(1, [](std::uint8_t* s) { s[kSlotKind] = kFreeSlot; }),
       "Directory chain count(2) does not match actual allocated directory entries(3)\n"},
      {"invalid column", [](const std::string& p) { patchBlock(p, 0, [](Block& b) { b[104 + 23] = 0; }); },
       "Display Format String\"\" for column Title is invalid"},
  };
  // The good bytes are restored before each case, so the corruptions never stack.
  for (const Case& c : cases) {
    writeFile(path, good);
    c.corrupt(path);
    boxes.clear();
    EXPECT_EQ(verify(), 0) << c.what;
    EXPECT_EQ(lastError, c.expected) << c.what;
    // Exactly one box per failing pass, carrying the same text as lastError.
    EXPECT_EQ(boxes, std::vector<std::string>{box(c.expected)}) << c.what;
  }
}

TEST_F(VerifyFixture, CancelEndsThePassWithSuccess) {
  // An unallocated text block makes a full pass fail, as the last check here confirms.
  appendBlock([](Block& b) { std::memcpy(b.data(), "text", 4); }, false);
  // Cancelling at the first progress step ends the pass with 1 and shows no box.
  EXPECT_EQ(verify([](const std::string&) { return true; }), 1);
  EXPECT_TRUE(boxes.empty());
  // Cancelled later, after the failure was found: still a success and no box.
  EXPECT_EQ(verify([](const std::string& text) { return text.find("allocation tables") != std::string::npos; }), 1);
  EXPECT_TRUE(boxes.empty());
  // Without cancel, the same file fails and shows one box. So the two earlier successes come from
  // the cancel alone.
  EXPECT_EQ(verify(), 0);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(VerifyFixture, CancelDuringTheDirectoryChain) {
  // Breaks b's back link, a fault that is found in the directory phase.
  patchBlock(path, secondOfB, [](Block& b) { writeU32(&b[kFileBack], 2); });
  int steps = 0;
  EXPECT_EQ(verify([&](const std::string& text) {
              ++steps;
              // Cancels at the first text that starts with the directory-phase prefix. More than
              // two steps before that shows the block scan and allocation texts ran first.
              return text.rfind("Database Verification -> Checking directory", 0) == 0;
            }),
            1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_GT(steps, 2);
}

TEST_F(VerifyFixture, ProgressEverySixteenBlocks) {
  {
    LibraryStore writer;
    ASSERT_TRUE(writer.VLM_OpenLibraryForWriting(path));
    // A large file in its own writer scope, so the library is closed before verify reopens it.
    ASSERT_TRUE(writer.VLM_PutFile(2, storedContent(patternBytes(30 * 4077, 3)), *writer.VLM_FindEntry("c", false), 0));
  }
  std::vector<std::string> scan;
  EXPECT_EQ(verify([&](const std::string& text) {
              if (text.find("Checking block") != std::string::npos) scan.push_back(text);
              return false;
            }),
            1)
      << lastError;
  // Progress comes at blocks 0, 16 and 32, so these three texts mean the grown file has between 33
  // and 48 blocks.
  EXPECT_EQ(scan, (std::vector<std::string>{"Database Verification -> Checking block 0",
                                            "Database Verification -> Checking block 16",
                                            "Database Verification -> Checking block 32"}));
}

TEST_F(VerifyFixture, UnreadableBlockStopsTheScan) {
  LibraryStore store;
  store.setMessageSink([this](const std::string& text) { boxes.push_back(text); });
  std::uint32_t bad = secondOfB;
  // The wrapper is installed before the open, so every BlockIo the store uses goes through
  // UnreadableBlock.
  store.setIoWrapper([bad](std::unique_ptr<BlockIo> inner) -> std::unique_ptr<BlockIo> {
    return std::make_unique<UnreadableBlock>(std::move(inner), bad);
  });
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false));
  // Armed only after the open succeeds, so only the pass's read of b's second block fails. This
  // message has no trailing newline.
  UnreadableBlock::armed = true;
  EXPECT_EQ(store.VLM_VerifyDatabase(nullptr), 0);
  UnreadableBlock::armed = false;
  EXPECT_EQ(store.lastError(), "GetBlock Error on " + std::to_string(bad));
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(VerifyFixture, VerificationChangesNothing) {
  // Neither a pass that succeeds nor one that fails writes to the file.
  std::vector<std::uint8_t> before = readFile(path);
  EXPECT_EQ(verify(), 1);
  // The file is compared byte for byte after a passing run and after a failing one.
  EXPECT_EQ(readFile(path), before);
  appendBlock([](Block& b) { std::memcpy(b.data(), "text", 4); }, false);
  std::vector<std::uint8_t> failing = readFile(path);
  ASSERT_NE(failing, before);
  EXPECT_EQ(verify(), 0);
  EXPECT_EQ(readFile(path), failing);
}

}  // namespace
