/*
 * Opens, creates and closes a library file through a BlockIo, reads and writes its fixed-size
 * blocks, and groups changes into nested update levels. The three open paths reset the hints and
 * lead into createLibrary or openExisting. On failure, these close the library and leave the
 * reason in lastError_. Every block write passes through VLM_PutBlock, which hands the block's
 * before-image to the journal while a level is active. rollbackLevel can then restore both the
 * file and the scalars that beginLevel saved. Calls to beginUpdate must be paired with
 * commitUpdate or rollbackUpdate, and only the outermost commit syncs the file.
 */
#include "LibraryStore.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/stat.h>

#include "Messages.h"
#include "StoreUpdate.h"

namespace vlm {

namespace {

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

LibraryStore::LibraryStore() = default;

LibraryStore::~LibraryStore() { VLM_CloseLibrary(); }

// Returns false so that callers can write return fail(...).
bool LibraryStore::fail(const char* text) {
  lastError_ = text;
  return false;
}

bool LibraryStore::failWithDetail(const char* format, const std::string& detail) {
  std::string text = format;
  std::size_t at = text.find("%s");
  // Only the first "%s" is replaced, with at most 255 bytes of the detail; a format without one is
  // kept as it is.
  if (at != std::string::npos) text.replace(at, 2, detail.substr(0, 255));
  lastError_ = text;
  return false;
}

void LibraryStore::showMessage(const std::string& text) {
  if (messageSink_)
    messageSink_(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

// --- open and close ---------------------------------------------------------------------------

bool LibraryStore::VLM_OpenLibrary(const std::string& path, bool create) {
  if (open_) return fail(msg::kAlreadyOpen);
  lastError_.clear();
  readOnly_ = false;
  freeSlotHint_ = 0;
  allocationHint_ = 1;
  // Creating refuses an existing path and leaves the library writable.
  if (create) {
    if (fileExists(path)) return fail(msg::kAlreadyExists);
    auto file = FileBlockIo::open(path, OpenMode::CreateNew);
    if (!file) return fail(msg::kCannotCreate);
    std::unique_ptr<BlockIo> io = std::move(file);
    // The optional wrapper receives the file's BlockIo before the library uses it.
    if (ioWrapper_) io = ioWrapper_(std::move(io));
    return createLibrary(std::move(io), path);
  }
  if (!fileExists(path)) return fail(msg::kDoesNotExist);
  // A plain open is read-only; writing needs VLM_OpenLibraryForWriting.
  readOnly_ = true;
  auto file = FileBlockIo::open(path, OpenMode::ReadOnly);
  if (!file) return fail(msg::kCannotOpen);
  std::unique_ptr<BlockIo> io = std::move(file);
  if (ioWrapper_) io = ioWrapper_(std::move(io));
  return openExisting(std::move(io), path, true);
}

bool LibraryStore::VLM_OpenLibraryForWriting(const std::string& path) {
  if (open_) return fail(msg::kAlreadyOpen);
  lastError_.clear();
  freeSlotHint_ = 0;
  allocationHint_ = 1;
  if (!fileExists(path)) return fail(msg::kDoesNotExist);
  auto file = FileBlockIo::open(path, OpenMode::ReadWrite);
  if (!file) return fail(msg::kCannotOpen);
  std::unique_ptr<BlockIo> io = std::move(file);
  if (ioWrapper_) io = ioWrapper_(std::move(io));
  return openExisting(std::move(io), path, false);
}

// Uses a BlockIo the caller supplies, with no existence check and no wrapper.
bool LibraryStore::openOnIo(std::unique_ptr<BlockIo> io, const std::string& path, bool readOnly) {
  if (open_) return fail(msg::kAlreadyOpen);
  lastError_.clear();
  freeSlotHint_ = 0;
  allocationHint_ = 1;
  return openExisting(std::move(io), path, readOnly);
}

bool LibraryStore::createLibrary(std::unique_ptr<BlockIo> io, const std::string& path) {
  io_ = std::move(io);
  // open_ is set before the writes because VLM_PutBlock refuses a closed library.
  open_ = true;
  Block system{};
  setMagic(system, kSystemMagic);
  Block allocation{};
  setMagic(allocation, kAllocationMagic);
  writeU32(&allocation[kAllocFirstDirectory], kNewLibraryDirectoryBlock);
  allocation[kAllocBitmap] = 0x07;
  Block directory{};
  setMagic(directory, kDirectoryMagic);
  if (!VLM_PutBlock(0, system) || !VLM_PutBlock(kFirstAllocationBlock, allocation) ||
      !VLM_PutBlock(kNewLibraryDirectoryBlock, directory)) {
    // The write's reason is kept across the close so the caller sees it.
    std::string reason = lastError_;
    VLM_CloseLibrary();
    lastError_ = reason;
    return false;
  }
  firstDirectoryBlock_ = kNewLibraryDirectoryBlock;
  firstEntry_ = lastEntry_ = SlotPosition{kNewLibraryDirectoryBlock, 0};
  highestSequence_ = 0;
  path_ = path;
  // The header of a library just created is loaded like any other; a failure that sets no message
  // is reported as kNoHeaderRecord.
  if (!loadHeaderRecord()) {
    if (lastError_.empty()) lastError_ = msg::kNoHeaderRecord;
    std::string reason = lastError_;
    VLM_CloseLibrary();
    lastError_ = reason;
    return false;
  }
  return true;
}

bool LibraryStore::openExisting(std::unique_ptr<BlockIo> io, const std::string& path, bool readOnly) {
  auto closeWith = [this](const std::string& reason) {
    VLM_CloseLibrary();
    lastError_ = reason;
    return false;
  };
  try {
    io_ = std::move(io);
    readOnly_ = readOnly;
    path_ = path;
    open_ = true;
    Block system;
    // Block 0 must read fully and carry the system magic before the entry chain is walked and the
    // header loaded, in that order.
    if (!VLM_GetBlock(0, system) || !hasMagic(system, kSystemMagic)) return closeWith(msg::kNotALibrary);
    if (!walkEntryChain()) return closeWith(lastError_);
    if (!loadHeaderRecord()) return closeWith(lastError_.empty() ? msg::kNoHeaderRecord : lastError_);
    return true;
  } catch (const std::bad_alloc&) {
    return closeWith(msg::kOutOfMemory);
  } catch (const std::exception& e) {
    VLM_CloseLibrary();
    return failWithDetail(msg::kOpenSystem, e.what());
  }
}

void LibraryStore::VLM_CloseLibrary() {
  // Each background reader gets up to 100 x 100 ms to finish its list; one still running then
  // stops at its next entry, before the lists it reads go away.
  valueListReaders_.closeWithin(std::chrono::milliseconds(100 * 100));
  // An update still open at close is unfinished work: put the file back as it was.
  while (journal_.active() && io_) rollbackLevel();
  savedStates_.clear();
  explicitUpdates_ = 0;
  if (io_ && open_ && !readOnly_) io_->sync();
  io_.reset();
  closedOnce_ = true;
  open_ = false;
  readOnly_ = true;
  systems_.clear();
  photos_.clear();
  systemNames_.clear();
  photoNames_.clear();
  columns_.clear();
  options_.clear();
}

// --- blocks -----------------------------------------------------------------------------------

std::int64_t LibraryStore::VLM_GetDBLength() {
  if (!io_) return -1;
  return io_->length();
}

std::uint32_t LibraryStore::blockCount() {
  std::int64_t length = VLM_GetDBLength();
  if (length <= 0) return 0;
  std::uint64_t blocks = static_cast<std::uint64_t>(length) / kBlockSize;
  // A partial trailing block is not counted; an error or an empty file gives 0, and counts above
  // 32 bits are clamped.
  return blocks > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(blocks);
}

bool LibraryStore::VLM_GetBlock(std::uint32_t n, Block& buffer) {
  if (!open_ || !io_) return fail(msg::kGetBlockClosed);
  // The offset is computed in 64 bits so that large block numbers cannot wrap. A short read counts
  // as a failure.
  std::int64_t got = io_->readAt(std::uint64_t{n} * kBlockSize, buffer.data(), kBlockSize);
  if (got != static_cast<std::int64_t>(kBlockSize)) return fail(msg::kReadShort);
  return true;
}

bool LibraryStore::VLM_PutBlock(std::uint32_t n, const Block& buffer) {
  if (!open_ || !io_) return fail(msg::kPutBlockClosed);
  // Block 0 without the system magic only raises a message; it is still written.
  if (n == 0 && !hasMagic(buffer, kSystemMagic)) showMessage(msg::kInvalidSystemBlock);
  if (journal_.active() && journal_.wantsBeforeImage(n)) {
    Block before;
    std::int64_t got = io_->readAt(std::uint64_t{n} * kBlockSize, before.data(), kBlockSize);
    // Without its before-image the write could not be undone: refuse it.
    if (got < 0) return fail(msg::kWriteError);
    // A short read near the end of the file keeps only the bytes that were read.
    journal_.keepBeforeImage(n, before.data(), static_cast<std::size_t>(got));
  }
  std::int64_t put = io_->writeAt(std::uint64_t{n} * kBlockSize, buffer.data(), kBlockSize);
  if (put != static_cast<std::int64_t>(kBlockSize)) return fail(msg::kWriteError);
  return true;
}

bool LibraryStore::getDirectoryBlock(std::uint32_t n, Block& buffer) {
  if (!VLM_GetBlock(n, buffer)) return false;
  // fail returns false, so this yields false, with a message, for a block whose content is wrong.
  return looksLikeDirectoryBlock(buffer) || fail(msg::kBadDirectoryBlock);
}

bool LibraryStore::getFileBlock(std::uint32_t n, Block& buffer) {
  if (!VLM_GetBlock(n, buffer)) return false;
  return looksLikeFileBlock(buffer) || fail(msg::kBadFileBlock);
}

bool LibraryStore::getAllocationBlock(std::uint32_t n, Block& buffer) {
  if (!VLM_GetBlock(n, buffer)) return false;
  return looksLikeAllocationBlock(buffer) || fail(msg::kBadAllocationBlock);
}

// --- updates ----------------------------------------------------------------------------------

void LibraryStore::beginLevel() {
  // The journal's depth and savedStates_ always move together, one saved scalar set per level.
  assert(static_cast<std::size_t>(journal_.depth()) == savedStates_.size());
  // The file length at the start of the level is recorded, or -1 when there is no io.
  journal_.begin(io_ ? io_->length() : -1);
  savedStates_.push_back(ScalarState{firstEntry_, lastEntry_, freeSlotHint_, allocationHint_, highestSequence_});
}

void LibraryStore::commitLevel() {
  assert(journal_.active() && static_cast<std::size_t>(journal_.depth()) == savedStates_.size());
  journal_.commit();
  // Committing drops the saved scalars and keeps the current ones.
  if (!savedStates_.empty()) savedStates_.pop_back();
}

bool LibraryStore::rollbackLevel() {
  assert(journal_.active() && static_cast<std::size_t>(journal_.depth()) == savedStates_.size());
  // The error that led to the rollback is kept, so the rollback does not hide it.
  std::string reason = lastError_;
  bool restored = true;
  if (io_)
    restored = journal_.rollback(*io_);
  else
    journal_.commit();
  if (!savedStates_.empty()) {
    const ScalarState& s = savedStates_.back();
    firstEntry_ = s.firstEntry;
    lastEntry_ = s.lastEntry;
    freeSlotHint_ = s.freeSlotHint;
    allocationHint_ = s.allocationHint;
    highestSequence_ = s.highestSequence;
    savedStates_.pop_back();
  }
  lastError_ = reason;
  return restored;
}

void LibraryStore::beginUpdate() {
  assert(open_ && "an update needs an open library");
  beginLevel();
  ++explicitUpdates_;
}

bool LibraryStore::commitUpdate() {
  assert(explicitUpdates_ > 0 && "commitUpdate() without beginUpdate()");
  // With asserts off, an unpaired commit is ignored.
  if (explicitUpdates_ == 0) return true;
  commitLevel();
  --explicitUpdates_;
  // Only the outermost commit syncs, and a failed sync is reported as a write error.
  if (explicitUpdates_ == 0 && io_ && !readOnly_ && !io_->sync()) return fail(msg::kWriteError);
  return true;
}

bool LibraryStore::rollbackUpdate() {
  assert(explicitUpdates_ > 0 && "rollbackUpdate() without beginUpdate()");
  if (explicitUpdates_ == 0) return true;
  bool restored = rollbackLevel();
  --explicitUpdates_;
  std::string reason = lastError_;
  // The cached directory may reflect the writes that were undone, so it is reloaded. A failed
  // restore reports a write error; a failed reload keeps the reload's own error; otherwise the
  // earlier reason is put back.
  bool reloaded = reloadDirectory();
  if (!restored) return fail(msg::kWriteError);
  if (reloaded) lastError_ = reason;
  return reloaded;
}

}  // namespace vlm
