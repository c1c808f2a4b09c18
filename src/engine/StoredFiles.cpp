// Stored files: chains of file blocks holding a u32 length L and L bytes of content.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

#include "LibraryStore.h"
#include "Messages.h"
#include "StoreUpdate.h"

namespace vlm {

// Copies the type's chain into content, 4-byte length prefix included, and stops once L + 4 bytes
// are in. The first block must count at least 4 bytes and later blocks at least 1. With L = 10, 14
// bytes are wanted: a first block counting 8 supplies 8, and the next supplies min(its count, 6).
// Content is empty after any failure.
bool LibraryStore::readStoredFile(int type, const DirectoryInfo& entry, std::vector<std::uint8_t>& content) {
  content.clear();
  std::uint32_t n = entry.fileBlock(type);
  Block block;
  if (!getFileBlock(n, block)) return false;
  std::size_t count = readU16(&block[kFileCount]);
  if (count < 4 || count > kFileDataCapacity) return fail(msg::kBadFileBlock);
  std::uint64_t total = std::uint64_t{readU32(&block[kFileData])} + 4;
  // Never trust the length prefix beyond what the file's blocks could hold.
  if (total > std::uint64_t{blockCount()} * kFileDataCapacity) return fail(msg::kBadFileBlock);
  try {
    // Zero-filled before any copy, so a length too large to allocate fails as out of memory
    // instead of throwing.
    content.assign(total, 0);
  } catch (const std::bad_alloc&) {
    return fail(msg::kOutOfMemory);
  }
  std::size_t filled = std::min<std::size_t>(count, total);
  std::memcpy(content.data(), &block[kFileData], filled);
  // Block numbers already read. A chain that ends (next 0) or comes back to one of these before L
  // + 4 bytes are filled is rejected.
  std::unordered_set<std::uint32_t> visited{n};
  // The copy stops once the announced content is complete; blocks beyond it are not read.
  while (filled < total) {
    std::uint32_t next = readU32(&block[kFileNext]);
    if (next == 0 || !visited.insert(next).second) {
      content.clear();
      return fail(msg::kBadFileBlock);
    }
    if (!getFileBlock(next, block)) {
      content.clear();
      return false;
    }
    count = readU16(&block[kFileCount]);
    if (count == 0 || count > kFileDataCapacity) {
      content.clear();
      return fail(msg::kBadFileBlock);
    }
    std::size_t take = std::min<std::size_t>(count, total - filled);
    std::memcpy(content.data() + filled, &block[kFileData], take);
    filled += take;
  }
  return true;
}

// Returns L, the length without the prefix, while content gets all L + 4 bytes; lastFileSize_
// changes only on success. A zero return covers an invalid type, no file, a failed read and an
// empty file alike.
std::uint32_t LibraryStore::VLM_GetFile(int type, std::vector<std::uint8_t>& content, DirectoryInfo& entry) {
  expectOwnEntry(entry);
  content.clear();
  if (!isValidFileType(type) || entry.fileBlock(type) == 0) return 0;
  if (!readStoredFile(type, entry, content)) return 0;
  lastFileSize_ = readU32(content.data());
  return lastFileSize_;
}

bool LibraryStore::VLM_GetFile(int type, const std::string& path, DirectoryInfo& entry) {
  expectOwnEntry(entry);
  if (!isValidFileType(type) || entry.fileBlock(type) == 0) return false;
  // The whole chain is read and checked before the target file is touched.
  std::vector<std::uint8_t> content;
  if (!readStoredFile(type, entry, content)) return false;
  struct stat st {};
  // An existing file lacking owner write permission gets it, so the truncating open below can
  // succeed; the chmod result is not used.
  if (::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) ::chmod(path.c_str(), st.st_mode | S_IWUSR);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failWithDetail(msg::kGetFileFile, std::strerror(errno));
  std::size_t done = 4;
  while (done < content.size()) {
    ssize_t put = ::write(fd, content.data() + done, content.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A write of 0 bytes would repeat forever, so it is reported as a full disk, and the
    // descriptor is closed before failing.
    if (put <= 0) {
      int error = put < 0 ? errno : ENOSPC;
      ::close(fd);
      return failWithDetail(msg::kGetFileFile, std::strerror(error));
    }
    done += static_cast<std::size_t>(put);
  }
  if (::close(fd) != 0) return failWithDetail(msg::kGetFileFile, std::strerror(errno));
  return true;
}

// Replaces the type's file with content, which must be a u32 L followed by exactly L bytes, all
// inside one update. On any failure the entry's in-memory block number is restored and the update
// is failed.
bool LibraryStore::VLM_PutFile(int type, const std::vector<std::uint8_t>& content, DirectoryInfo& entry,
                               std::uint32_t time) {
  expectOwnEntry(entry);
  if (!open_) return fail(msg::kPutBlockClosed);
  if (!isValidFileType(type) || content.size() < 4 ||
      std::uint64_t{readU32(content.data())} + 4 != content.size())
    return fail(msg::kBadContentHandle);
  Update update(*this);
  std::uint32_t previousFirst = entry.fileBlock(type);
  auto failed = [&]() {
    entry.setFileBlock(type, previousFirst);
    return update.fail();
  };
  // The directory block is read only after the delete, so head already carries the field the
  // delete cleared.
  if (!VLM_DeleteFile(type, entry)) return failed();
  Block head;
  if (!getDirectoryBlock(entry.block, head)) return failed();
  if (time == 0) time = static_cast<std::uint32_t>(std::time(nullptr));

  std::uint32_t first = 0;
  std::uint32_t previous = 0;
  Block previousBlock{};
  for (std::size_t at = 0; at < content.size(); at += kFileDataCapacity) {
    std::size_t count = std::min(kFileDataCapacity, content.size() - at);
    Block block{};
    // Block 0 means none, so first == 0 marks the first block; only that block points back at the
    // directory block and holds the time.
    setMagic(block, first == 0 ? kFirstFileMagic : kNextFileMagic);
    writeU32(&block[kFileBack], first == 0 ? entry.block : previous);
    if (first == 0) writeU32(&block[kFileTime], time);
    writeU16(&block[kFileCount], static_cast<std::uint16_t>(count));
    block[kFileSlot] = entry.slot;
    std::memcpy(&block[kFileData], content.data() + at, count);
    std::uint32_t n = 0;
    // A block's number is known only once it is inserted, so the previous block is rewritten with
    // its next field. The last block keeps the 0 next of its zero-filled start.
    if (!VLM_InsertBlock(n, block)) return failed();
    if (first == 0) {
      first = n;
    } else {
      writeU32(&previousBlock[kFileNext], n);
      if (!VLM_PutBlock(previous, previousBlock)) return failed();
    }
    previous = n;
    previousBlock = block;
  }
  writeU32(slotAt(head, entry.slot) + headFileOffset(type), first);
  if (!VLM_PutBlock(entry.block, head)) return failed();
  entry.setFileBlock(type, first);
  return update.commit();
}

// Follows the field stored in the directory block, not the entry's copy, and clears it before
// freeing anything. An invalid type counts as nothing to delete.
bool LibraryStore::VLM_DeleteFile(int type, DirectoryInfo& entry) {
  expectOwnEntry(entry);
  if (!isValidFileType(type)) return true;
  Update update(*this);
  std::uint32_t inMemory = entry.fileBlock(type);
  auto failed = [&]() {
    entry.setFileBlock(type, inMemory);
    return update.fail();
  };
  Block head;
  if (!getDirectoryBlock(entry.block, head)) return failed();
  std::uint8_t* field = slotAt(head, entry.slot) + headFileOffset(type);
  std::uint32_t n = readU32(field);
  entry.setFileBlock(type, 0);
  if (n == 0) return update.commit();
  // Written before any block is freed, so the directory never points at a freed block.
  writeU32(field, 0);
  if (!VLM_PutBlock(entry.block, head)) return failed();
  std::unordered_set<std::uint32_t> visited;
  while (n != 0) {
    // A repeated block number means a loop: the message is set, then failed() supplies the return
    // value.
    if (!visited.insert(n).second) return fail(msg::kBadFileBlock), failed();
    Block block;
    if (!getFileBlock(n, block)) return failed();
    std::uint32_t next = readU32(&block[kFileNext]);
    if (!VLM_FreeBlock(n)) return failed();
    n = next;
  }
  return update.commit();
}

// The time stored in the chain's first block; 0 for an invalid type, no file or a failed read.
std::uint32_t LibraryStore::VLM_GetFileTime(int type, DirectoryInfo& entry) {
  expectOwnEntry(entry);
  if (!isValidFileType(type) || entry.fileBlock(type) == 0) return 0;
  Block block;
  if (!getFileBlock(entry.fileBlock(type), block)) return 0;
  return readU32(&block[kFileTime]);
}

}  // namespace vlm
