// The engine object of one open library file.
//
// Every routine returns true (non-zero) on success; on failure it returns false (or 0 / null)
// and leaves the reason in lastError(), in the texts of Messages.h.
//
// Invariants of an open store:
//  1. photos() and systems() hold every entry of the entry chain, in chain order.
//  2. firstEntry/lastEntry name the chain's ends, or (first directory block, slot 0) when the
//     library has no entry at all.
//  3. Every write of a block goes through VLM_PutBlock; while an update is open the block's
//     before-image is kept so that a failed update leaves the file as it was.
//  4. Every walk over links read from the file (entry chain, continuation slots, file blocks,
//     allocation and directory chains) is bounded: a link past the end of the file or back to
//     a visited block ends the walk with the engine's corruption text.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BlockFormat.h"
#include "BlockIo.h"
#include "BlockJournal.h"
#include "ColumnDefinition.h"
#include "DirectoryInfo.h"
#include "EntryNameIndex.h"
#include "LibraryOption.h"
#include "ValueList.h"

namespace vlm {

struct SlotPosition {
  std::uint32_t block = 0;
  std::uint8_t slot = 0;
  bool operator==(const SlotPosition&) const = default;
};

class DirectoryBlockSet;
class SettingsMirror;
class VerificationPass;

class LibraryStore {
 public:
  // Lets tests and fuzzers put their own I/O between the store and the file.
  using IoWrapper = std::function<std::unique_ptr<BlockIo>(std::unique_ptr<BlockIo>)>;
  // Where the engine's own message boxes go (the window that owns the store sets it).
  using MessageSink = std::function<void(const std::string&)>;
  // One progress step of a long routine: shows the text (unless empty) and tells whether the
  // user asked to cancel.
  using ProgressStep = std::function<bool(const std::string& text)>;

  LibraryStore();
  ~LibraryStore();
  LibraryStore(const LibraryStore&) = delete;
  LibraryStore& operator=(const LibraryStore&) = delete;

  void setIoWrapper(IoWrapper wrapper) { ioWrapper_ = std::move(wrapper); }
  void setMessageSink(MessageSink sink) { messageSink_ = std::move(sink); }
  // Integer and string options are copied there whenever they are set (also at open). The mirror
  // must outlive the store or be replaced; null copies nowhere.
  void setSettingsMirror(SettingsMirror* mirror) { settingsMirror_ = mirror; }

  // --- open and close -------------------------------------------------------------------------
  // create = false opens an existing library for reading only; create = true makes a new one.
  bool VLM_OpenLibrary(const std::string& path, bool create);
  // Opens an existing library for reading and writing (the command-line tool's writer).
  bool VLM_OpenLibraryForWriting(const std::string& path);
  // Opens a library over an already opened file (fuzzers, in-memory tests).
  bool openOnIo(std::unique_ptr<BlockIo> io, const std::string& path, bool readOnly);
  void VLM_CloseLibrary();

  bool isOpen() const { return open_; }
  bool isReadOnly() const { return readOnly_; }
  bool closedOnce() const { return closedOnce_; }
  const std::string& path() const { return path_; }
  const std::string& lastError() const { return lastError_; }
  void clearLastError() { lastError_.clear(); }

  // --- blocks ---------------------------------------------------------------------------------
  bool VLM_GetBlock(std::uint32_t n, Block& buffer);
  bool VLM_PutBlock(std::uint32_t n, const Block& buffer);
  bool VLM_InsertBlock(std::uint32_t& n, const Block& buffer);
  bool VLM_AllocateBlock(std::uint32_t& n);
  bool VLM_FreeBlock(std::uint32_t n);
  std::int64_t VLM_GetDBLength();
  bool getDirectoryBlock(std::uint32_t n, Block& buffer);
  bool getFileBlock(std::uint32_t n, Block& buffer);
  bool getAllocationBlock(std::uint32_t n, Block& buffer);

  // --- entries --------------------------------------------------------------------------------
  const std::vector<std::unique_ptr<DirectoryInfo>>& photos() const { return photos_; }
  const std::vector<std::unique_ptr<DirectoryInfo>>& systems() const { return systems_; }
  SlotPosition firstEntry() const { return firstEntry_; }
  SlotPosition lastEntry() const { return lastEntry_; }
  std::uint32_t firstDirectoryBlock() const { return firstDirectoryBlock_; }
  std::uint32_t highestSequence() const { return highestSequence_; }

  DirectoryInfo* VLM_FindEntry(std::string_view name, bool system) const;
  // Raw value bytes into value; returns the value length, 0 when the item is absent.
  std::uint16_t VLM_GetItem(const DirectoryInfo& entry, std::string_view name,
                            std::vector<std::uint8_t>& value) const;
  bool VLM_SetItem(DirectoryInfo& entry, std::string_view name, const std::uint8_t* value,
                   std::uint16_t length, bool write, bool system);
  // Stores the text followed by five zero bytes.
  bool VLM_SetTextItem(DirectoryInfo& entry, std::string_view name, std::string_view text, bool write,
                       bool system);
  // Rewrites the entry's information record from its in-memory items.
  bool VLM_WriteInformation(DirectoryInfo& entry);
  DirectoryInfo* VLM_CreateEntry(std::string_view name, bool system);
  bool VLM_DeleteEntry(DirectoryInfo& entry, bool system);

  // --- stored files ---------------------------------------------------------------------------
  // Content as stored (u32 length L, then L bytes) into content; returns L. 0 and an empty
  // lastError when the entry has no file of that type; 0 with lastError set on failure.
  std::uint32_t VLM_GetFile(int type, std::vector<std::uint8_t>& content, DirectoryInfo& entry);
  // The L data bytes into the file at path, replacing it.
  bool VLM_GetFile(int type, const std::string& path, DirectoryInfo& entry);
  // content holds u32 L then L bytes. time 0 stores the current time.
  bool VLM_PutFile(int type, const std::vector<std::uint8_t>& content, DirectoryInfo& entry,
                   std::uint32_t time);
  bool VLM_DeleteFile(int type, DirectoryInfo& entry);
  std::uint32_t VLM_GetFileTime(int type, DirectoryInfo& entry);
  std::uint32_t lastFileSize() const { return lastFileSize_; }

  // --- header record: columns and options (HeaderRecord.cpp, OptionStore.cpp) ----------------
  const std::vector<ColumnDefinition>& columns() const { return columns_; }
  const std::vector<LibraryOption>& options() const { return options_; }
  // The default when no integer option of that name exists; never creates one.
  std::int16_t VLM_GetIntegerOption(std::string_view name, std::int16_t fallback) const;
  // An absent array option is created in memory (not in the file) with 24 copies of the default.
  OptionArray VLM_GetArrayOption(std::string_view name, std::int16_t fallback);
  std::string VLM_GetStringOption(std::string_view name, std::string_view fallback) const;
  // Update or append; write = rewrite the header record when the library is writable.
  bool VLM_SetIntegerOption(std::string_view name, std::int16_t value, bool write);
  bool VLM_SetArrayOption(std::string_view name, const OptionArray& values, bool write);
  // The text is cut to 79 characters.
  bool VLM_SetStringOption(std::string_view name, std::string_view text, bool write);
  // Appends a column; with write the header record is rewritten and a refused column is removed.
  bool VLM_AddColumn(const ColumnDefinition& column, bool write);
  // Validates, then writes the header record in layout A from block 0 on. Fails with "Write
  // error" on a library opened for reading, and refuses a column whose text would not fit its
  // field with the terminating zero (nothing is ever cut).
  bool VLM_WriteHeaderRecord();
  // True when a column or option record is invalid; the reason is in lastError().
  bool findInvalidColumn();
  // True when a column that passes findInvalidColumn() still holds a text too long for its
  // field with the terminating zero (field name 2 below type 4); the reason is in lastError().
  bool findUnwritableColumn();

  // Distinct values of a selection column gathered in the background since open (empty for
  // other columns), and whether its reader is still at work.
  std::vector<std::string> valueList(std::size_t column) const;
  bool valueListReaderRunning(std::size_t column) const;
  // Waits until every background reader has gone through the photo list.
  void waitForValueLists() { valueListReaders_.finish(); }
  // Tests only: a step each background reader takes before each photo (set before the open).
  void setValueListEntryStep(ValueListReaders::EntryStep step) { valueListReaders_.setEntryStep(std::move(step)); }
  // Value lists of the next open are read before the open returns, without reader threads.
  void setValueListsInThread(bool inThread) { valueListReaders_.setInThread(inThread); }

  // --- verification (DatabaseVerification.cpp) -------------------------------------------------
  // Checks the whole file read-only; 1 when it is sound or the user cancelled, 0 after a failure
  // (lastError() holds the reason; the failure box goes to the message sink).
  int VLM_VerifyDatabase(const ProgressStep& progress);

  // --- updates --------------------------------------------------------------------------------
  // Groups several routines into one all-or-nothing change of the file. rollbackUpdate() puts
  // the file back as it was at beginUpdate() and reads the entry chain and the header record
  // again. Afterwards, everything handed out before it is invalid:
  //  - every DirectoryInfo pointer or reference (photos(), systems(), VLM_FindEntry,
  //    VLM_CreateEntry);
  //  - every pointer, reference or iterator into columns() and options();
  //  - option changes made in memory only (write = false, and array options created by
  //    VLM_GetArrayOption) are gone, and the value-list readers start over.
  // Keep names or column ids across an update and look them up again after a rollback.
  // rollbackUpdate() fails with "Write error" when the file could not be put back completely.
  // beginUpdate() and commitUpdate()/rollbackUpdate() pair up; updates may nest.
  void beginUpdate();
  bool commitUpdate();
  bool rollbackUpdate();

 private:
  class Update;
  friend class DirectoryBlockSet;
  friend class VerificationPass;

  struct ScalarState {
    SlotPosition firstEntry, lastEntry;
    std::uint32_t freeSlotHint = 0, allocationHint = 1, highestSequence = 0;
  };

  // Programmer errors, not bad input (asserted): an entry that this store did not hand out would
  // have its block and slot written into this file.
  void expectOwnEntry([[maybe_unused]] const DirectoryInfo& entry) const {
    assert(entry.store == this && "an entry of another store, or one made by hand");
    assert(entry.slot < kSlotsPerDirectoryBlock);
  }
  bool fail(const char* text);
  bool failWithDetail(const char* format, const std::string& detail);
  void showMessage(const std::string& text);
  bool openExisting(std::unique_ptr<BlockIo> io, const std::string& path, bool readOnly);
  bool createLibrary(std::unique_ptr<BlockIo> io, const std::string& path);
  bool loadHeaderRecord();
  bool gatherHeaderRecord(std::vector<std::uint8_t>& record, std::uint16_t& columnOffset,
                          std::uint16_t& optionCountOffset);
  bool writeHeaderBlocks(const std::vector<std::uint8_t>& record);
  void applyOption(const LibraryOption& option);
  bool rewriteAfterOptionChange(bool write);
  LibraryOption* findOption(std::string_view name, OptionKind kind);
  const LibraryOption* findOption(std::string_view name, OptionKind kind) const;
  void clearHeaderRecord();
  std::uint32_t blockCount();

  // Entry chain (EntryChain.cpp).
  bool findFirstEntry(bool& found);
  bool walkEntryChain();
  bool reloadDirectory();
  bool loadInformation(DirectoryInfo& entry, const Block& headBlock);
  bool writeInformation(DirectoryInfo& entry, DirectoryBlockSet& blocks);
  bool takeFreeSlot(DirectoryBlockSet& blocks, SlotPosition& slot);
  bool collectContinuations(DirectoryBlockSet& blocks, const SlotPosition& head,
                            std::vector<SlotPosition>& chain);
  void addToList(std::unique_ptr<DirectoryInfo> entry);
  void removeFromList(DirectoryInfo& entry);
  void refreshName(DirectoryInfo& entry);

  // Stored files (StoredFiles.cpp).
  bool readStoredFile(int type, const DirectoryInfo& entry, std::vector<std::uint8_t>& content);

  // Allocation (Allocation.cpp).
  bool findAllocationBlock(std::uint32_t target, Block& buffer, std::uint32_t& blockNumber,
                           std::uint32_t& base);

  void beginLevel();
  void commitLevel();
  // False when the file could not be put back completely.
  bool rollbackLevel();

  std::unique_ptr<BlockIo> io_;
  IoWrapper ioWrapper_;
  MessageSink messageSink_;
  bool open_ = false;
  bool readOnly_ = true;
  bool closedOnce_ = false;
  std::string path_;
  std::vector<std::unique_ptr<DirectoryInfo>> photos_;
  std::vector<std::unique_ptr<DirectoryInfo>> systems_;
  mutable EntryNameIndex photoNames_;
  mutable EntryNameIndex systemNames_;
  std::uint32_t freeSlotHint_ = 0;
  std::uint32_t allocationHint_ = 1;
  SlotPosition lastEntry_;
  SlotPosition firstEntry_;
  std::uint32_t firstDirectoryBlock_ = kNewLibraryDirectoryBlock;
  std::uint32_t highestSequence_ = 0;
  std::uint32_t lastFileSize_ = 0;
  std::string lastError_;
  std::vector<ColumnDefinition> columns_;
  std::vector<LibraryOption> options_;
  SettingsMirror* settingsMirror_ = nullptr;
  // Declared after the entry lists so that its threads end before the lists are destroyed.
  ValueListReaders valueListReaders_;

  BlockJournal journal_;
  std::vector<ScalarState> savedStates_;
  int explicitUpdates_ = 0;
};

}  // namespace vlm
