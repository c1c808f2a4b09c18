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

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BlockFormat.h"
#include "BlockIo.h"
#include "BlockJournal.h"
#include "DirectoryInfo.h"
#include "EntryNameIndex.h"

namespace vlm {

struct SlotPosition {
  std::uint32_t block = 0;
  std::uint8_t slot = 0;
  bool operator==(const SlotPosition&) const = default;
};

class DirectoryBlockSet;

class LibraryStore {
 public:
  // Lets tests and fuzzers put their own I/O between the store and the file.
  using IoWrapper = std::function<std::unique_ptr<BlockIo>(std::unique_ptr<BlockIo>)>;
  // Where the engine's own message boxes go (the window that owns the store sets it).
  using MessageSink = std::function<void(const std::string&)>;

  LibraryStore();
  ~LibraryStore();
  LibraryStore(const LibraryStore&) = delete;
  LibraryStore& operator=(const LibraryStore&) = delete;

  void setIoWrapper(IoWrapper wrapper) { ioWrapper_ = std::move(wrapper); }
  void setMessageSink(MessageSink sink) { messageSink_ = std::move(sink); }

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

  // --- updates --------------------------------------------------------------------------------
  // Groups several routines into one all-or-nothing change of the file. rollbackUpdate() puts
  // the file back as it was at beginUpdate() and reloads the entry lists, so every
  // DirectoryInfo pointer taken before it is invalid afterwards.
  void beginUpdate();
  bool commitUpdate();
  bool rollbackUpdate();

 private:
  class Update;
  friend class DirectoryBlockSet;

  struct ScalarState {
    SlotPosition firstEntry, lastEntry;
    std::uint32_t freeSlotHint = 0, allocationHint = 1, highestSequence = 0;
  };

  bool fail(const char* text);
  bool failWithDetail(const char* format, const std::string& detail);
  void showMessage(const std::string& text);
  bool openExisting(std::unique_ptr<BlockIo> io, const std::string& path, bool readOnly);
  bool createLibrary(std::unique_ptr<BlockIo> io, const std::string& path);
  bool loadHeaderRecord();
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
  void rollbackLevel();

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

  BlockJournal journal_;
  std::vector<ScalarState> savedStates_;
  int explicitUpdates_ = 0;
};

}  // namespace vlm
