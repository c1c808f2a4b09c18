// The entry chain: finding its first entry, walking it at open, and creating and deleting
// entries with their information records.
#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "DirectoryBlockSet.h"
#include "InformationRecord.h"
#include "LibraryStore.h"
#include "Messages.h"
#include "StoreUpdate.h"

namespace vlm {

namespace {

bool isHeadKind(std::uint8_t kind) { return kind == kPhotoHead || kind == kSystemHead; }

SlotPosition continuationOf(const std::uint8_t* slot) {
  return SlotPosition{readU32(slot + kSlotContinuationBlock), slot[kSlotContinuationIndex]};
}

// Callers pass SlotPosition{} to end the chain at this slot.
void linkContinuation(std::uint8_t* slot, const SlotPosition& next) {
  writeU32(slot + kSlotContinuationBlock, next.block);
  slot[kSlotContinuationIndex] = next.slot;
}

// An entry without a File Name item gets an empty name.
std::string nameFromItems(const DirectoryInfo& entry) {
  const InfoItem* item = entry.findItem(kFileNameItem);
  return item ? valueText(item->value) : std::string();
}

// Slot positions seen by a walk. Real libraries keep their blocks in the lower block numbers and
// get a bitmap; numbers far beyond (a sparse or hostile file) go to a hash set, so memory grows
// with what was visited, not with what a link claims.
class VisitedSlots {
 public:
  // Returns true the first time a position is seen and false on a repeat. The key numbers slots
  // consecutively across blocks: with S slots per block, block 2 slot 3 becomes 2*S+3.
  bool insert(const SlotPosition& pos) {
    std::uint64_t key = std::uint64_t{pos.block} * kSlotsPerDirectoryBlock + pos.slot;
    if (pos.block >= kBitmapBlocks) return far_.insert(key).second;
    // The bitmap at least doubles whenever it grows, so growth costs amortised constant time per
    // insert, and its size follows the highest key reached below the limit.
    if (key >= bits_.size()) bits_.resize(std::max<std::uint64_t>(key + 1, bits_.size() * 2));
    if (bits_[key]) return false;
    bits_[key] = true;
    return true;
  }

 private:
  static constexpr std::uint32_t kBitmapBlocks = 1u << 22;
  std::vector<bool> bits_;
  std::unordered_set<std::uint64_t> far_;
};

// A record of 65535 bytes spreads over at most this many continuation slots.
constexpr std::size_t kMaxContinuations = kMaxRecordLength / kContinuationRecordBytes + 1;

}  // namespace

// Reads the chain anchors from the first allocation block, then scans the directory blocks in
// next-link order for a head whose previous link is 0. It succeeds with found false only when
// every slot scanned is free. A used slot without such a head is an error.
bool LibraryStore::findFirstEntry(bool& found) {
  found = false;
  Block allocation;
  if (!getAllocationBlock(kFirstAllocationBlock, allocation)) return false;
  firstDirectoryBlock_ = readU32(&allocation[kAllocFirstDirectory]);
  highestSequence_ = readU32(&allocation[kAllocHighestSequence]);
  if (firstDirectoryBlock_ == 0) return fail(msg::kBadDirectoryBlock);

  bool anyUsed = false;
  std::unordered_set<std::uint32_t> visited;
  Block directory;
  // Each block number is recorded before it is read, so a next-link loop fails instead of
  // spinning.
  for (std::uint32_t n = firstDirectoryBlock_; n != 0; n = readU32(&directory[kDirNext])) {
    if (!visited.insert(n).second) return fail(msg::kBadDirectoryBlock);
    if (!getDirectoryBlock(n, directory)) return false;
    for (int slot = 0; slot < kSlotsPerDirectoryBlock; ++slot) {
      const std::uint8_t* s = slotAt(directory, slot);
      if (s[kSlotKind] != kFreeSlot) anyUsed = true;
      if (isHeadKind(s[kSlotKind]) && readU32(s + kHeadPreviousBlock) == 0) {
        firstEntry_ = SlotPosition{n, static_cast<std::uint8_t>(slot)};
        found = true;
        return true;
      }
    }
  }
  if (anyUsed) return fail(msg::kNoFirstEntry);
  // An empty library puts both ends at slot 0 of the first directory block, the same position
  // VLM_DeleteEntry restores when the last entry goes.
  firstEntry_ = lastEntry_ = SlotPosition{firstDirectoryBlock_, 0};
  return true;
}

// Follows head next-links from the first entry, builds one DirectoryInfo per head and adds it to
// its list; the last head visited becomes lastEntry_. Heads with sequence 0 get new numbers above
// highestSequence_ in memory. Unless the store is read-only, those numbers are then written back
// in one update.
bool LibraryStore::walkEntryChain() {
  bool found = false;
  if (!findFirstEntry(found)) return false;
  if (!found) return true;

  // An entry reached twice means the chain loops.
  VisitedSlots visited;
  std::vector<DirectoryInfo*> unnumbered;
  Block current;
  std::uint32_t currentNumber = 0;
  bool haveBlock = false;
  SlotPosition pos = firstEntry_;
  for (;;) {
    if (pos.slot >= kSlotsPerDirectoryBlock) return fail(msg::kBadDirectoryBlock);
    // Consecutive entries often share a block, so the block is read again only when the position
    // moves to another one.
    if (!haveBlock || pos.block != currentNumber) {
      if (!getDirectoryBlock(pos.block, current)) return false;
      currentNumber = pos.block;
      haveBlock = true;
    }
    if (!visited.insert(pos)) return fail(msg::kBadDirectoryBlock);

    const std::uint8_t* s = slotAt(current, pos.slot);
    auto entry = std::make_unique<DirectoryInfo>();
    entry->store = this;
    entry->block = pos.block;
    entry->slot = pos.slot;
    entry->system = s[kSlotKind] == kSystemHead;
    for (int type = 1; type <= kFileTypeCount; ++type)
      entry->setFileBlock(type, readU32(s + headFileOffset(type)));
    entry->sequence = readU32(s + kHeadSequence);
    // Example: with highestSequence_ at 40 and two unnumbered heads, they get 41 and 42, and 42 is
    // later stored as the highest.
    if (entry->sequence == 0) {
      entry->sequence = ++highestSequence_;
      unnumbered.push_back(entry.get());
    }
    // A damaged record keeps the items read before the damage, the name first among them; its
    // text stays in lastError and the walk goes on.
    loadInformation(*entry, current);
    // The name comes from whatever items survived loading, and an entry whose load failed still
    // joins its list.
    entry->name = nameFromItems(*entry);
    addToList(std::move(entry));

    // A next block of 0 marks the last head; its slot byte is then ignored.
    SlotPosition next{readU32(s + kHeadNextBlock), s[kHeadNextSlot]};
    if (next.block == 0) {
      lastEntry_ = pos;
      break;
    }
    pos = next;
  }

  // Sequence numbers handed out in memory are kept in the file only when it may be written.
  if (unnumbered.empty() || readOnly_) return true;
  // The sequence numbers are written first, then the raised highest sequence in the allocation
  // block. Any failure returns through update.fail(), and the numbers stay assigned in memory.
  Update update(*this);
  DirectoryBlockSet blocks(*this);
  for (DirectoryInfo* entry : unnumbered) {
    std::uint8_t* s = blocks.slot(SlotPosition{entry->block, entry->slot});
    if (!s) return update.fail();
    writeU32(s + kHeadSequence, entry->sequence);
    blocks.markDirty(entry->block);
  }
  Block allocation;
  if (!blocks.flush() || !getAllocationBlock(kFirstAllocationBlock, allocation)) return update.fail();
  writeU32(&allocation[kAllocHighestSequence], highestSequence_);
  if (!VLM_PutBlock(kFirstAllocationBlock, allocation)) return update.fail();
  return update.commit();
}

// The background readers are stopped before the lists they walk are cleared. Both hints are reset
// so slot and block searches start from the beginning. The header record loads only after the
// entries exist, because loading it starts the readers over photos_.
bool LibraryStore::reloadDirectory() {
  valueListReaders_.stop();
  systems_.clear();
  photos_.clear();
  systemNames_.clear();
  photoNames_.clear();
  freeSlotHint_ = 0;
  allocationHint_ = kFirstAllocationBlock;
  if (!walkEntryChain()) return false;
  return loadHeaderRecord();
}

// Rebuilds entry.items from the record that starts in the head slot, beginning with its 16-bit
// length, and continues through the linked continuation slots. Bytes go into a zero-filled buffer
// of the announced length. Returns false, with lastError set, when the head slot is not a head or
// the chain is broken or too short.
bool LibraryStore::loadInformation(DirectoryInfo& entry, const Block& headBlock) {
  entry.items.clear();
  const std::uint8_t* head = slotAt(headBlock, entry.slot);
  if (!isHeadKind(head[kSlotKind])) return fail(msg::kInvalidDirectoryBlock);
  std::size_t total = readU16(head + kHeadRecord);
  std::vector<std::uint8_t> record(total, 0);
  std::size_t gathered = std::min(total, kHeadRecordBytes);
  std::copy_n(head + kHeadRecord, gathered, record.begin());

  // A chain that breaks or ends before its record does keeps the items read so far: zeros past
  // them are no items. A null text keeps the failed read's own.
  auto brokenChain = [&](const char* text) {
    entry.items = salvageInformationRecord(record.data(), gathered);
    return text ? fail(text) : false;
  };
  Block other;
  const Block* block = &headBlock;
  std::uint32_t blockNumber = entry.block;
  SlotPosition next = continuationOf(head);
  // Every step gathers at least one byte, so the walk ends after at most `total` steps.
  while (next.block != 0 && gathered < total) {
    if (next.slot >= kSlotsPerDirectoryBlock) return brokenChain(msg::kBadDirectoryBlock);
    // other is reused for each change of block; block points either at it or at the head's block.
    if (next.block != blockNumber) {
      if (!getDirectoryBlock(next.block, other)) return brokenChain(nullptr);
      block = &other;
      blockNumber = next.block;
    }
    const std::uint8_t* s = slotAt(*block, next.slot);
    // The last continuation gives only the bytes still missing, so the rest of its slot is
    // ignored.
    std::size_t count = std::min(total - gathered, kContinuationRecordBytes);
    std::copy_n(s + kContinuationRecord, count, record.begin() + static_cast<std::ptrdiff_t>(gathered));
    gathered += count;
    next = continuationOf(s);
  }
  // The chain reached block 0 before the announced length was gathered.
  if (gathered < total) return brokenChain(msg::kBadDirectoryBlock);
  // An item running past the total keeps the items before it.
  if (!parseInformationRecord(record.data(), total, entry.items)) return fail(msg::kBadDirectoryBlock);
  return true;
}

// Lists the continuation slots after head in link order, reading them through the operation's
// block set. It fails on a slot seen twice, a link back to the head, or more than
// kMaxContinuations slots, so damaged links cannot loop.
bool LibraryStore::collectContinuations(DirectoryBlockSet& blocks, const SlotPosition& head,
                                        std::vector<SlotPosition>& chain) {
  chain.clear();
  const std::uint8_t* s = blocks.slot(head);
  if (!s) return false;
  SlotPosition next = continuationOf(s);
  while (next.block != 0) {
    if (chain.size() >= kMaxContinuations || std::find(chain.begin(), chain.end(), next) != chain.end() ||
        next == head)
      return fail(msg::kBadDirectoryBlock);
    chain.push_back(next);
    s = blocks.slot(next);
    if (!s) return false;
    next = continuationOf(s);
  }
  return true;
}

// Searches directory blocks along their next-links, starting at the hint or else the first
// directory block, for a free slot. It zeroes that slot in the cached copy and marks its block
// dirty. Blocks are only peeked while scanning, so a long scan keeps just the block it takes from.
// When no block has a free slot, a new directory block is inserted after the last and the scan
// continues into it.
bool LibraryStore::takeFreeSlot(DirectoryBlockSet& blocks, SlotPosition& slot) {
  std::uint32_t n = freeSlotHint_ ? freeSlotHint_ : firstDirectoryBlock_;
  std::unordered_set<std::uint32_t> visited;
  Block scratch;
  for (;;) {
    if (!visited.insert(n).second) return fail(msg::kBadDirectoryBlock);
    const Block* block = blocks.peek(n, scratch);
    if (!block) return false;
    for (int i = 0; i < kSlotsPerDirectoryBlock; ++i) {
      if (slotAt(*block, i)[kSlotKind] != kFreeSlot) continue;
      // peek may have returned scratch; get caches the block, so the zeroed slot is the copy flush
      // writes.
      Block* kept = blocks.get(n);
      if (!kept) return false;
      std::fill_n(slotAt(*kept, i), kSlotSize, std::uint8_t{0});
      blocks.markDirty(n);
      // Later takes start at this block, which may still hold free slots after this one.
      freeSlotHint_ = n;
      slot = SlotPosition{n, static_cast<std::uint8_t>(i)};
      return true;
    }
    std::uint32_t next = readU32(&(*block)[kDirNext]);
    if (next != 0) {
      n = next;
      continue;
    }
    // The chain is full: add a directory block at its end.
    Block added{};
    setMagic(added, kDirectoryMagic);
    writeU32(&added[kDirPrevious], n);
    std::uint32_t addedNumber = 0;
    // VLM_InsertBlock chooses the new number, and the new block enters the set through adopt
    // instead of a read.
    if (!VLM_InsertBlock(addedNumber, added)) return false;
    Block* kept = blocks.get(n);
    if (!kept) return false;
    writeU32(&(*kept)[kDirNext], addedNumber);
    blocks.markDirty(n);
    blocks.adopt(addedNumber, added);
    n = addedNumber;
  }
}

// Encodes entry.items and lays the record out as head bytes followed by continuation slots. It
// reuses the entry's existing continuation slots in order, takes free slots when more are needed,
// and zeroes any left over. Photo records are limited to kMaxPhotoContinuations slots and every
// record to kMaxRecordLength bytes. Only the block set changes; the caller must flush it.
bool LibraryStore::writeInformation(DirectoryInfo& entry, DirectoryBlockSet& blocks) {
  std::size_t total = informationRecordLength(entry.items);
  int needed = continuationSlotsNeeded(total);
  if (!entry.system && needed > kMaxPhotoContinuations) return fail(msg::kPhotoRecordTooLong);
  if (total > kMaxRecordLength) return fail(msg::kRecordTooLong);
  std::vector<std::uint8_t> record = encodeInformationRecord(entry.items);

  SlotPosition head{entry.block, entry.slot};
  std::vector<SlotPosition> chain;
  if (!collectContinuations(blocks, head, chain)) return false;
  // Example: an old chain of 4 slots and a record needing 2 reuses the first 2, and the other 2
  // are cleared at the end.
  std::vector<SlotPosition> slots(chain.begin(), chain.begin() + std::min<std::ptrdiff_t>(needed, chain.size()));
  while (static_cast<int>(slots.size()) < needed) {
    SlotPosition taken;
    if (!takeFreeSlot(blocks, taken)) return false;
    // Mark it used at once so that the next take does not hand it out again.
    blocks.slot(taken)[kSlotKind] = entry.system ? kSystemContinuation : kFirstPhotoContinuation;
    slots.push_back(taken);
  }

  std::uint8_t* h = blocks.slot(head);
  if (!h) return false;
  std::size_t at = std::min(total, kHeadRecordBytes);
  // The whole head record area is zeroed first, so a shorter record leaves no bytes of the old
  // one.
  std::fill_n(h + kHeadRecord, kHeadRecordBytes, std::uint8_t{0});
  std::copy_n(record.begin(), at, h + kHeadRecord);
  linkContinuation(h, slots.empty() ? SlotPosition{} : slots.front());
  blocks.markDirty(head.block);

  for (std::size_t i = 0; i < slots.size(); ++i) {
    std::uint8_t* s = blocks.slot(slots[i]);
    if (!s) return false;
    // Photo continuation kinds count up from kFirstPhotoContinuation by position in the chain,
    // while system continuations all share one kind.
    s[kSlotKind] = entry.system ? kSystemContinuation : static_cast<std::uint8_t>(kFirstPhotoContinuation + i);
    s[2] = s[3] = 0;
    std::size_t count = std::min(total - at, kContinuationRecordBytes);
    std::fill_n(s + kContinuationRecord, kContinuationRecordBytes, std::uint8_t{0});
    std::copy_n(record.begin() + static_cast<std::ptrdiff_t>(at), count, s + kContinuationRecord);
    at += count;
    // Each slot links to the next one in slots, and the last links to none.
    linkContinuation(s, i + 1 < slots.size() ? slots[i + 1] : SlotPosition{});
    blocks.markDirty(slots[i].block);
  }
  // Slots of an older, longer record are freed.
  for (std::size_t i = slots.size(); i < chain.size(); ++i) {
    std::uint8_t* s = blocks.slot(chain[i]);
    if (!s) return false;
    std::fill_n(s, kSlotSize, std::uint8_t{0});
    blocks.markDirty(chain[i].block);
  }
  return true;
}

// --- entry lists ------------------------------------------------------------------------------

void LibraryStore::addToList(std::unique_ptr<DirectoryInfo> entry) {
  // The background readers walk the photo list: it changes only when they are done.
  valueListReaders_.finish();
  (entry->system ? systemNames_ : photoNames_).added(*entry);
  (entry->system ? systems_ : photos_).push_back(std::move(entry));
}

// The index forgets the entry under its current name before it leaves the list, so another entry
// of that name can take over in the index.
void LibraryStore::removeFromList(DirectoryInfo& entry) {
  valueListReaders_.finish();
  auto& list = entry.system ? systems_ : photos_;
  auto kept = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == &entry; });
  assert(kept != list.end() && "an entry no longer in the store (deleted, or taken before a rollback)");
  (entry.system ? systemNames_ : photoNames_).forget(entry, entry.name, list);
  list.erase(kept);
}

// Clearing the index instead of editing it covers duplicates, because the rebuild finds the first
// entry of each name in list order again.
void LibraryStore::refreshName(DirectoryInfo& entry) {
  std::string name = nameFromItems(entry);
  if (name == entry.name) return;
  entry.name = std::move(name);
  // Renames are rare: the index is rebuilt at the next look-up.
  (entry.system ? systemNames_ : photoNames_).clear();
}

// The first look-up after open, a rename or a clear builds the index from the whole list.
DirectoryInfo* LibraryStore::VLM_FindEntry(std::string_view name, bool system) const {
  return system ? systemNames_.find(name, systems_) : photoNames_.find(name, photos_);
}

// --- items ------------------------------------------------------------------------------------

std::uint16_t LibraryStore::VLM_GetItem(const DirectoryInfo& entry, std::string_view name,
                                        std::vector<std::uint8_t>& value) const {
  // A missing item and an empty value both return 0; only the missing case also clears value.
  const InfoItem* item = entry.findItem(name);
  if (!item) {
    value.clear();
    return 0;
  }
  value = item->value;
  return static_cast<std::uint16_t>(item->value.size());
}

// Removes every item of that name and appends one new item, so a changed item moves to the end of
// record order. With write, the old items are copied first and restored, together with the name,
// when the write fails. Without write, only memory changes and the result is true.
bool LibraryStore::VLM_SetItem(DirectoryInfo& entry, std::string_view name, const std::uint8_t* value,
                               std::uint16_t length, bool write, bool /*system: the entry knows*/) {
  expectOwnEntry(entry);
  assert((value || length == 0) && "a value of that length");
  // The background readers read the items of photo entries: they change only when they are done.
  valueListReaders_.finish();
  std::vector<InfoItem> before = write ? entry.items : std::vector<InfoItem>();
  std::erase_if(entry.items, [&](const InfoItem& item) { return item.name == name; });
  entry.items.push_back(InfoItem{std::string(name), std::vector<std::uint8_t>(value, value + length)});
  // A new File Name updates entry.name and clears the name index.
  if (name == kFileNameItem) refreshName(entry);
  if (!write || VLM_WriteInformation(entry)) return true;
  entry.items = std::move(before);
  refreshName(entry);
  return false;
}

bool LibraryStore::VLM_SetTextItem(DirectoryInfo& entry, std::string_view name, std::string_view text,
                                   bool write, bool system) {
  std::vector<std::uint8_t> value(text.begin(), text.end());
  // Text values are stored with five trailing zero bytes, the same padding VLM_CreateEntry gives
  // the file name.
  value.resize(value.size() + 5, 0);
  // Example: 65531 bytes of text become 65536 bytes and are refused, because the length must fit
  // in 16 bits.
  if (value.size() > 0xFFFF) return fail(msg::kRecordTooLong);
  return VLM_SetItem(entry, name, value.data(), static_cast<std::uint16_t>(value.size()), write, system);
}

// writeInformation changes the cached blocks and flush stores them, all within one update. On
// failure update.fail() is returned and entry.items keep their in-memory values.
bool LibraryStore::VLM_WriteInformation(DirectoryInfo& entry) {
  expectOwnEntry(entry);
  if (!open_) return fail(msg::kPutBlockClosed);
  Update update(*this);
  DirectoryBlockSet blocks(*this);
  if (!writeInformation(entry, blocks) || !blocks.flush()) return update.fail();
  return update.commit();
}

// --- create and delete ------------------------------------------------------------------------

DirectoryInfo* LibraryStore::VLM_CreateEntry(std::string_view name, bool system) {
  if (!open_) return fail(msg::kPutBlockClosed), nullptr;
  // Names are unique within each list, so a duplicate is refused before anything is written.
  if (VLM_FindEntry(name, system)) return fail(msg::kDuplicateName), nullptr;
  Update update(*this);
  DirectoryBlockSet blocks(*this);
  SlotPosition pos;
  if (!takeFreeSlot(blocks, pos)) return update.fail(), nullptr;
  std::uint8_t* s = blocks.slot(pos);
  s[kSlotKind] = system ? kSystemHead : kPhotoHead;
  // An empty library has no last entry to link to: the new entry starts the chain.
  bool empty = photos_.empty() && systems_.empty();
  if (empty) {
    firstEntry_ = pos;
  } else {
    // The current last head gets a next-link to the new slot, and the new head gets a
    // previous-link back to it.
    std::uint8_t* last = blocks.slot(lastEntry_);
    if (!last) return update.fail(), nullptr;
    if (!isHeadKind(last[kSlotKind])) return update.fail(msg::kBadDirectoryBlock), nullptr;
    writeU32(last + kHeadNextBlock, pos.block);
    last[kHeadNextSlot] = pos.slot;
    blocks.markDirty(lastEntry_.block);
    s = blocks.slot(pos);
    writeU32(s + kHeadPreviousBlock, lastEntry_.block);
    s[kHeadPreviousSlot] = lastEntry_.slot;
  }
  lastEntry_ = pos;

  // The allocation block is written directly with VLM_PutBlock, outside the block set.
  // highestSequence_ is raised only after that write succeeds.
  std::uint32_t sequence = highestSequence_ + 1;
  writeU32(s + kHeadSequence, sequence);
  Block allocation;
  if (!getAllocationBlock(kFirstAllocationBlock, allocation)) return update.fail(), nullptr;
  writeU32(&allocation[kAllocHighestSequence], sequence);
  if (!VLM_PutBlock(kFirstAllocationBlock, allocation)) return update.fail(), nullptr;
  highestSequence_ = sequence;

  auto entry = std::make_unique<DirectoryInfo>();
  entry->store = this;
  entry->block = pos.block;
  entry->slot = pos.slot;
  entry->system = system;
  entry->sequence = sequence;
  std::vector<std::uint8_t> fileName(name.begin(), name.end());
  // The file name gets the same five trailing zeros as VLM_SetTextItem.
  fileName.resize(fileName.size() + 5, 0);
  entry->items.push_back(InfoItem{std::string(kFileNameItem), std::move(fileName)});
  entry->name = std::string(name);
  if (!writeInformation(*entry, blocks) || !blocks.flush()) return update.fail(), nullptr;
  // The entry joins its list only after commit, so a failed create adds nothing to the lists.
  update.commit();
  DirectoryInfo* created = entry.get();
  addToList(std::move(entry));
  return created;
}

// Deletes in three stages inside one update. First the head is unlinked from its neighbours and
// flushed, then the stored files are deleted in kFileDeleteOrder, and last the head and its
// continuation slots are zeroed and flushed. On failure the file-block fields are restored from a
// copy taken at the start and update.fail() is returned. The entry leaves its list only after
// commit.
bool LibraryStore::VLM_DeleteEntry(DirectoryInfo& entry, bool /*system: the entry knows*/) {
  expectOwnEntry(entry);
  if (!open_) return fail(msg::kPutBlockClosed);
  Update update(*this);
  DirectoryInfo before = entry;
  auto restore = [&]() {
    for (int type = 1; type <= kFileTypeCount; ++type) entry.setFileBlock(type, before.fileBlock(type));
    return update.fail();
  };
  SlotPosition head{entry.block, entry.slot};
  SlotPosition emptyLibrary{firstDirectoryBlock_, 0};
  {
    DirectoryBlockSet blocks(*this);
    std::uint8_t* s = blocks.slot(head);
    if (!s) return restore();
    // fail records the message, and the comma makes restore() give the result.
    if (!isHeadKind(s[kSlotKind])) return fail(msg::kInvalidDirectoryBlock), restore();
    SlotPosition next{readU32(s + kHeadNextBlock), s[kHeadNextSlot]};
    SlotPosition previous{readU32(s + kHeadPreviousBlock), s[kHeadPreviousSlot]};
    if (previous.block != 0) {
      std::uint8_t* p = blocks.slot(previous);
      if (!p) return restore();
      writeU32(p + kHeadNextBlock, next.block);
      p[kHeadNextSlot] = next.slot;
      blocks.markDirty(previous.block);
    }
    if (next.block != 0) {
      std::uint8_t* n = blocks.slot(next);
      if (!n) return restore();
      writeU32(n + kHeadPreviousBlock, previous.block);
      n[kHeadPreviousSlot] = previous.slot;
      blocks.markDirty(next.block);
    }
    // With its only entry gone the library is empty again: both ends return to the position a
    // new library has, so that the next entry starts a fresh chain.
    if (previous.block == 0) firstEntry_ = next.block ? next : emptyLibrary;
    if (next.block == 0) lastEntry_ = previous.block ? previous : emptyLibrary;
    // The unlink is flushed before any file is deleted.
    if (!blocks.flush()) return restore();
  }
  for (int type : kFileDeleteOrder)
    if (!VLM_DeleteFile(type, entry)) return restore();
  {
    DirectoryBlockSet blocks(*this);
    std::vector<SlotPosition> chain;
    // The head still holds its continuation link, because the unlink changed only its neighbours.
    if (!collectContinuations(blocks, head, chain)) return restore();
    chain.push_back(head);
    for (const SlotPosition& pos : chain) {
      // Zeroing a whole slot frees it, the same way writeInformation frees leftover continuations.
      std::fill_n(blocks.slot(pos), kSlotSize, std::uint8_t{0});
      blocks.markDirty(pos.block);
    }
    if (!blocks.flush()) return restore();
  }
  // The hint is reset so the next free-slot search starts from the first directory block and can
  // reach the slots just freed.
  freeSlotHint_ = 0;
  update.commit();
  removeFromList(entry);
  return true;
}

}  // namespace vlm
