// Directory entries: the entry chain, information records over head and continuation slots,
// items, and creating and deleting entries.
#include <gtest/gtest.h>

#include "TestLibrary.h"
#include "engine/BlockFormat.h"
#include "engine/InformationRecord.h"
#include "engine/Messages.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// Runs the directory-entry layer of LibraryStore against a real library file, and each test starts
// from a freshly created library. Tests create, edit or delete entries, then usually reopen for
// writing so the checks read what was persisted rather than what is held in memory. The helpers
// look beneath the store's API by walking the directory block chain and reading raw slots, so slot
// counts and head-slot contents can be checked directly. The last test drives the
// information-record codec with no store: encoding, parsing, salvage of cut or padded records, and
// the head-plus-continuation slot arithmetic the other tests rely on.
struct EntryFixture : ::testing::Test {
  TempDir dir;
  std::string path = dir.file("lib.vlm");
  LibraryStore store;
  void SetUp() override { createLibrary(store, path); }

  // A failed ASSERT here returns only from this helper, not from the calling test.
  void reopen() {
    store.VLM_CloseLibrary();
    ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path)) << store.lastError();
  }
  std::vector<std::string> photoNames() const {
    std::vector<std::string> names;
    for (const auto& e : store.photos()) names.push_back(e->name);
    return names;
  }
  // Counts every occupied slot in the whole directory chain, head or continuation alike: a slot is
  // occupied when its kind byte is nonzero. The first block comes from firstDirectoryBlock and
  // each later one from the kDirNext link of the block just read, until that link is 0.
  int usedSlots() {
    int used = 0;
    Block b;
    for (std::uint32_t n = store.firstDirectoryBlock(); n != 0; n = readU32(&b[kDirNext])) {
      EXPECT_TRUE(store.getDirectoryBlock(n, b));
      for (int i = 0; i < kSlotsPerDirectoryBlock; ++i) used += slotAt(b, i)[kSlotKind] != 0;
    }
    return used;
  }
  // Returns a pointer into the caller's buffer, so it stays valid only until that buffer is
  // reloaded.
  const std::uint8_t* headSlot(const DirectoryInfo& e, Block& b) {
    EXPECT_TRUE(store.getDirectoryBlock(e.block, b));
    return slotAt(b, e.slot);
  }
};

// Sequences count photos and system entries together, so the system entry made fourth reopens with
// sequence 4, and all four entries sit in slots 0 to 3 of block 2.
TEST_F(EntryFixture, EntriesReopenInCreationOrderWithTheirItems) {
  const char* names[] = {"a.jpg", "b.jpg", "c.jpg"};
  for (const char* name : names) {
    DirectoryInfo* e = store.VLM_CreateEntry(name, false);
    ASSERT_NE(e, nullptr) << store.lastError();
    ASSERT_TRUE(store.VLM_SetTextItem(*e, "$A", std::string("value of ") + name, true, false));
  }
  // A photo and a system entry may share a name, but a second photo named b.jpg is refused with
  // kDuplicateName and no entry.
  DirectoryInfo* layout = store.VLM_CreateEntry("a.jpg", true);  // a system entry may share a name
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(store.VLM_CreateEntry("b.jpg", false), nullptr);
  EXPECT_EQ(store.lastError(), msg::kDuplicateName);

  reopen();
  EXPECT_EQ(photoNames(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
  ASSERT_EQ(store.systems().size(), 1u);
  EXPECT_TRUE(store.systems()[0]->system);
  EXPECT_EQ(store.systems()[0]->sequence, 4u);
  EXPECT_EQ(store.highestSequence(), 4u);
  const DirectoryInfo& b = *store.VLM_FindEntry("b.jpg", false);
  EXPECT_EQ(b.sequence, 2u);
  ASSERT_EQ(b.items.size(), 2u);
  EXPECT_EQ(b.items[0].name, "File Name");
  // File Name holds the name followed by five zero bytes: 5 characters plus 5 zeros gives 10.
  EXPECT_EQ(b.items[0].value, (std::vector<std::uint8_t>{'b', '.', 'j', 'p', 'g', 0, 0, 0, 0, 0}));
  std::vector<std::uint8_t> value;
  // The result is the stored byte count: "value of b.jpg" is 14 characters plus five trailing
  // bytes, 19. An absent item gives 0.
  EXPECT_EQ(store.VLM_GetItem(b, "$A", value), 19u);
  EXPECT_EQ(valueText(value), "value of b.jpg");
  EXPECT_EQ(store.VLM_GetItem(b, "$B", value), 0u);
  EXPECT_EQ(store.firstEntry(), (SlotPosition{2, 0}));
  EXPECT_EQ(store.lastEntry(), (SlotPosition{2, 3}));
}

TEST_F(EntryFixture, SettingAnItemMovesItToTheEnd) {
  DirectoryInfo* e = store.VLM_CreateEntry("x", false);
  ASSERT_TRUE(store.VLM_SetTextItem(*e, "$A", "1", false, false));
  ASSERT_TRUE(store.VLM_SetTextItem(*e, "$B", "2", false, false));
  // Setting $A again moves it behind $B, and File Name stays first, so the items reopen as File
  // Name, $B, $A.
  ASSERT_TRUE(store.VLM_SetTextItem(*e, "$A", "3", true, false));
  reopen();
  const auto& items = store.VLM_FindEntry("x", false)->items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].name, "$B");
  EXPECT_EQ(items[2].name, "$A");
  EXPECT_EQ(valueText(items[2].value), "3");
}

TEST_F(EntryFixture, RecordsOf89BytesStayInTheHeadAnd90NeedOneContinuation) {
  // A record holding only "File Name" is 21 bytes plus the name.
  std::string name89(68, 'n'), name90(69, 'm');
  // Record length is a 2-byte prefix plus, per item, 5 bytes, the name and the value: 2 + 5 + 9 +
  // 73 (68 characters and five zeros) = 89, the most a head slot holds.
  ASSERT_EQ(informationRecordLength({InfoItem{"File Name", std::vector<std::uint8_t>(68 + 5)}}), 89u);
  DirectoryInfo* a = store.VLM_CreateEntry(name89, false);
  DirectoryInfo* b = store.VLM_CreateEntry(name90, false);
  ASSERT_TRUE(a && b);
  Block block;
  EXPECT_EQ(readU32(headSlot(*a, block) + kSlotContinuationBlock), 0u);
  const std::uint8_t* head = headSlot(*b, block);
  ASSERT_NE(readU32(head + kSlotContinuationBlock), 0u);
  // Reads the continuation slot from the head's own block, at the index the head stores. Two heads
  // plus this slot make three used slots.
  EXPECT_EQ(slotAt(block, head[kSlotContinuationIndex])[kSlotKind], kFirstPhotoContinuation);
  EXPECT_EQ(usedSlots(), 3);
  reopen();
  EXPECT_EQ(photoNames(), (std::vector<std::string>{name89, name90}));
}

TEST_F(EntryFixture, PhotoRecordsEndAt32345BytesWhileSystemRecordsGoOn) {
  // "File Name" of "p" is 22 bytes; one more item of 5 + 2 + v bytes brings the total to 29 + v.
  DirectoryInfo* photo = store.VLM_CreateEntry("p", false);
  ASSERT_NE(photo, nullptr);
  // 32345 - 29 = 32316 value bytes give exactly the largest photo record, which takes the head and
  // 252 continuation slots, since 89 + 252 x 128 = 32345.
  std::vector<std::uint8_t> fits(32345 - 29, 'x');
  ASSERT_TRUE(store.VLM_SetItem(*photo, "$A", fits.data(), static_cast<std::uint16_t>(fits.size()), true, false))
      << store.lastError();
  EXPECT_EQ(usedSlots(), 1 + 252);
  std::vector<std::uint8_t> before = readFile(path);
  std::vector<std::uint8_t> tooLong(fits.size() + 1, 'y');
  // One byte more is refused before anything is written: the file stays byte-identical and the
  // entry keeps its old value.
  EXPECT_FALSE(store.VLM_SetItem(*photo, "$A", tooLong.data(), static_cast<std::uint16_t>(tooLong.size()), true, false));
  EXPECT_EQ(store.lastError(), msg::kPhotoRecordTooLong);
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(store.photos()[0]->findItem("$A")->value, fits);

  DirectoryInfo* layout = store.VLM_CreateEntry("p", true);
  ASSERT_NE(layout, nullptr);
  // A system entry, given true as the last flag, takes the 32346-byte record that the photo
  // refused.
  ASSERT_TRUE(store.VLM_SetItem(*layout, "$A", tooLong.data(), static_cast<std::uint16_t>(tooLong.size()), true, true))
      << store.lastError();
  reopen();
  EXPECT_EQ(store.VLM_FindEntry("p", false)->findItem("$A")->value, fits);
  EXPECT_EQ(store.VLM_FindEntry("p", true)->findItem("$A")->value, tooLong);
}

TEST_F(EntryFixture, ShorterRecordFreesItsSurplusSlots) {
  DirectoryInfo* e = store.VLM_CreateEntry("e", false);
  std::vector<std::uint8_t> big(1000, 'b');
  ASSERT_TRUE(store.VLM_SetItem(*e, "$A", big.data(), 1000, true, false));
  // A 1000-byte value spreads over continuation slots, and shrinking it to a short text must
  // release all of them.
  EXPECT_EQ(usedSlots(), 1 + continuationSlotsNeeded(informationRecordLength(e->items)));
  ASSERT_TRUE(store.VLM_SetTextItem(*e, "$A", "small", true, false));
  EXPECT_EQ(usedSlots(), 1);
  reopen();
  EXPECT_EQ(valueText(store.photos()[0]->findItem("$A")->value), "small");
}

// Seventy entries are expected to overflow block 2, so the chain must link a second block back to
// block 2 while names still reopen in creation order.
TEST_F(EntryFixture, ManyEntriesGrowTheDirectoryChain) {
  for (int i = 0; i < 70; ++i) ASSERT_NE(store.VLM_CreateEntry("photo" + std::to_string(i), false), nullptr);
  reopen();
  ASSERT_EQ(store.photos().size(), 70u);
  for (int i = 0; i < 70; ++i) EXPECT_EQ(store.photos()[i]->name, "photo" + std::to_string(i));
  Block first;
  ASSERT_TRUE(store.getDirectoryBlock(2, first));
  std::uint32_t second = readU32(&first[kDirNext]);
  ASSERT_NE(second, 0u);
  Block next;
  ASSERT_TRUE(store.getDirectoryBlock(second, next));
  EXPECT_EQ(readU32(&next[kDirPrevious]), 2u);
}

TEST_F(EntryFixture, DeletingRelinksTheChainFromAnyPosition) {
  for (const char* n : {"a", "b", "c", "d", "e"}) ASSERT_NE(store.VLM_CreateEntry(n, false), nullptr);
  DirectoryInfo* withFile = store.VLM_FindEntry("c", false);
  ASSERT_TRUE(store.VLM_PutFile(1, storedContent(patternBytes(9000, 3)), *withFile, 0));
  std::int64_t lengthWithFile = store.VLM_GetDBLength();
  // Deleting c, a and e removes a middle, the first and the last entry in turn, so each deletion
  // relinks the chain differently.
  for (const char* n : {"c", "a", "e"}) ASSERT_TRUE(store.VLM_DeleteEntry(*store.VLM_FindEntry(n, false), false));
  EXPECT_EQ(photoNames(), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(usedSlots(), 2);
  reopen();
  EXPECT_EQ(photoNames(), (std::vector<std::string>{"b", "d"}));
  // The stored file's blocks are free again: a new file of the same size does not grow the library.
  DirectoryInfo* f = store.VLM_CreateEntry("f", false);
  ASSERT_TRUE(store.VLM_PutFile(1, storedContent(patternBytes(9000, 4)), *f, 0));
  EXPECT_EQ(store.VLM_GetDBLength(), lengthWithFile);
}

TEST_F(EntryFixture, LibraryEmptiedByDeletionTakesNewEntriesAndReopens) {
  // The last remaining entry sits in slot 3, behind three freed slots.
  for (const char* n : {"a", "b", "c", "d"}) ASSERT_NE(store.VLM_CreateEntry(n, false), nullptr);
  for (const char* n : {"a", "b", "c", "d"}) ASSERT_TRUE(store.VLM_DeleteEntry(*store.VLM_FindEntry(n, false), false));
  // With every entry deleted, first and last entry both fall back to slot 0 of block 2.
  EXPECT_EQ(store.firstEntry(), (SlotPosition{2, 0}));
  EXPECT_EQ(store.lastEntry(), (SlotPosition{2, 0}));
  ASSERT_NE(store.VLM_CreateEntry("new", false), nullptr);
  ASSERT_NE(store.VLM_CreateEntry("newer", false), nullptr);
  reopen();
  EXPECT_EQ(photoNames(), (std::vector<std::string>{"new", "newer"}));
  // Reopened empty, too.
  for (const char* n : {"new", "newer"}) ASSERT_TRUE(store.VLM_DeleteEntry(*store.VLM_FindEntry(n, false), false));
  // A library with no entries at all must reopen and still accept a new entry.
  reopen();
  EXPECT_TRUE(store.photos().empty());
  ASSERT_NE(store.VLM_CreateEntry("again", false), nullptr);
  reopen();
  EXPECT_EQ(photoNames(), (std::vector<std::string>{"again"}));
}

TEST_F(EntryFixture, NameStopsAtTheFirstZeroButTheItemKeepsItsBytes) {
  DirectoryInfo* e = store.VLM_CreateEntry("plain", false);
  std::vector<std::uint8_t> odd = {'a', 'b', 0, 'c', 0, 0, 0, 0, 0};
  // Replacing the File Name item renames the entry at once. The name is the bytes up to the first
  // zero, "ab", so a lookup by the old name fails, while the item keeps all nine bytes through the
  // reopen.
  ASSERT_TRUE(store.VLM_SetItem(*e, "File Name", odd.data(), static_cast<std::uint16_t>(odd.size()), true, false));
  EXPECT_EQ(e->name, "ab");
  EXPECT_EQ(store.VLM_FindEntry("ab", false), e);
  EXPECT_EQ(store.VLM_FindEntry("plain", false), nullptr);
  reopen();
  EXPECT_EQ(store.photos()[0]->name, "ab");
  EXPECT_EQ(store.photos()[0]->findItem("File Name")->value, odd);
}

TEST(InformationRecord, ParsesWhatItEncodesAndKeepsTheItemsBeforeAnOverrun) {
  std::vector<InfoItem> items = {{"File Name", {'x', 0, 0, 0, 0, 0}}, {"$A", {}}, {"", {1, 2, 3}}};
  std::vector<std::uint8_t> bytes = encodeInformationRecord(items);
  ASSERT_EQ(bytes.size(), informationRecordLength(items));
  std::vector<InfoItem> parsed;
  ASSERT_TRUE(parseInformationRecord(bytes.data(), bytes.size(), parsed));
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[2].value, (std::vector<std::uint8_t>{1, 2, 3}));
  // Cut anywhere inside an item, the record is malformed and keeps exactly the items before it.
  const std::size_t ends[] = {2 + 5 + 9 + 6, 2 + 5 + 9 + 6 + 5 + 2, bytes.size()};
  for (std::size_t cut = 3; cut < bytes.size(); ++cut) {
    std::size_t whole = 0;
    while (ends[whole] <= cut) ++whole;
    if (cut == ends[0] || cut == ends[1]) continue;  // a cut between items is a shorter, sound record
    EXPECT_FALSE(parseInformationRecord(bytes.data(), cut, parsed)) << cut;
    EXPECT_EQ(parsed.size(), whole) << cut;
  }
  // A record of just its two-byte prefix is a sound empty record.
  EXPECT_TRUE(parseInformationRecord(bytes.data(), 2, parsed));
  EXPECT_TRUE(parsed.empty());
  // Zero padding after the real items is no item: a short chain leaves it, and it ends the salvage.
  std::vector<std::uint8_t> padded(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(ends[1]));
  padded.resize(padded.size() + 16, 0);
  // The first two items (29 bytes) followed by 16 zero bytes salvage to two items. With 17 zeros,
  // the strict parse fails but still returns those two.
  EXPECT_EQ(salvageInformationRecord(padded.data(), padded.size()).size(), 2u);
  padded.resize(padded.size() + 1, 0);
  EXPECT_FALSE(parseInformationRecord(padded.data(), padded.size(), parsed));
  EXPECT_EQ(parsed.size(), 2u);
  // A head slot holds 89 bytes and each continuation 128 more: 90 to 217 bytes need one
  // continuation, 218 needs two, and 32345 is the last length that needs only 252.
  EXPECT_EQ(continuationSlotsNeeded(89), 0);
  EXPECT_EQ(continuationSlotsNeeded(90), 1);
  EXPECT_EQ(continuationSlotsNeeded(217), 1);
  EXPECT_EQ(continuationSlotsNeeded(218), 2);
  EXPECT_EQ(continuationSlotsNeeded(32345), 252);
  EXPECT_EQ(continuationSlotsNeeded(32346), 253);
}

}  // namespace
