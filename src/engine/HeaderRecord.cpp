// The header record carried by block 0 and its continuation chain of system blocks: loading it
// at open (both layouts) and rewriting it in layout A.
#include <algorithm>
#include <unordered_set>

#include "HeaderRecordCodec.h"
#include "LibraryStore.h"
#include "Messages.h"
#include "StoreUpdate.h"

namespace vlm {

namespace {

constexpr std::size_t kContinuationPayload = kBlockSize - 8;  // 4088

std::size_t continuationBlocksFor(std::size_t total) {
  if (total <= kBlockSize) return 0;
  return (total - kBlockSize + kContinuationPayload - 1) / kContinuationPayload;
}

}  // namespace

void LibraryStore::clearHeaderRecord() {
  valueListReaders_.stop();
  columns_.clear();
  options_.clear();
}

bool LibraryStore::gatherHeaderRecord(std::vector<std::uint8_t>& record, std::uint16_t& columnOffset,
                                      std::uint16_t& optionCountOffset) {
  Block block;
  if (!VLM_GetBlock(0, block)) {
    showMessage(msg::kNoHeaderRecord);
    return false;
  }
  if (!hasMagic(block, kSystemMagic)) {
    showMessage(msg::kInvalidDatabaseFormat);
    return false;
  }
  columnOffset = readU16(&block[kHeaderColumnOffset]);
  optionCountOffset = readU16(&block[kHeaderOptionCountOffset]);
  auto announced = static_cast<std::int16_t>(readU16(&block[kHeaderTotalLength]));
  // A negative length asks for an allocation no memory can give.
  if (announced < 0) return fail(msg::kOutOfMemory);
  std::size_t total = announced == 0 ? kDefaultHeaderLength : static_cast<std::size_t>(announced);
  record.assign(total, 0);
  std::size_t gathered = std::min<std::size_t>(total, kBlockSize);
  std::copy_n(block.begin(), gathered, record.begin());

  // Whole block payloads are counted, so that a chain longer than the record (a loop included)
  // is refused after at most one block more than the record needs.
  std::size_t counted = kBlockSize;
  for (std::uint32_t next = readU32(&block[kSystemNext]); next != 0; next = readU32(&block[kSystemNext])) {
    if (counted > total) {
      showMessage(msg::kInvalidDatabaseFormat);
      return false;
    }
    if (!VLM_GetBlock(next, block)) return fail(msg::kNoHeaderRecord);
    if (!hasMagic(block, kSystemMagic)) return fail(msg::kBadHeaderRecord);
    std::size_t count = std::min(kContinuationPayload, total - gathered);
    std::copy_n(block.begin() + 8, count, record.begin() + static_cast<std::ptrdiff_t>(gathered));
    gathered += count;
    counted += kContinuationPayload;
  }
  return true;
}

bool LibraryStore::loadHeaderRecord() {
  clearHeaderRecord();
  std::vector<std::uint8_t> record;
  std::uint16_t columnOffset = 0, optionCountOffset = 0;
  if (!gatherHeaderRecord(record, columnOffset, optionCountOffset)) return false;
  HeaderRecordContents contents;
  const char* error = nullptr;
  if (!decodeHeaderRecord(record, columnOffset, optionCountOffset, contents, error)) return fail(error);
  columns_ = std::move(contents.columns);
  for (const LibraryOption& option : contents.options) applyOption(option);
  valueListReaders_.start(photos_, columns_);
  return true;
}

bool LibraryStore::VLM_WriteHeaderRecord() {
  if (!open_ || !io_) return fail(msg::kPutBlockClosed);
  if (readOnly_) return fail(msg::kWriteError);
  if (findInvalidColumn() || findUnwritableColumn()) return false;
  std::vector<std::uint8_t> record = encodeHeaderRecord(columns_, options_);
  if (record.size() > kMaxHeaderLength) return fail(msg::kHeaderRecordTooLong);
  Update update(*this);
  if (!writeHeaderBlocks(record)) return update.fail();
  return update.commit();
}

bool LibraryStore::writeHeaderBlocks(const std::vector<std::uint8_t>& record) {
  // The continuation blocks the record has now: system blocks inside the file, each once. A link
  // to anything else ends the old chain there; that block is not ours to reuse or free.
  Block block;
  if (!VLM_GetBlock(0, block)) return false;
  std::vector<std::uint32_t> existing;
  std::unordered_set<std::uint32_t> seen;
  std::uint32_t blocks = blockCount();
  for (std::uint32_t next = readU32(&block[kSystemNext]); next != 0 && next < blocks && seen.insert(next).second;
       next = readU32(&block[kSystemNext])) {
    if (!VLM_GetBlock(next, block)) return false;
    if (!hasMagic(block, kSystemMagic)) break;
    existing.push_back(next);
  }

  std::size_t needed = continuationBlocksFor(record.size());
  std::vector<std::uint32_t> chain(existing.begin(),
                                   existing.begin() + static_cast<std::ptrdiff_t>(std::min(needed, existing.size())));
  while (chain.size() < needed) {
    Block placeholder{};
    setMagic(placeholder, kSystemMagic);
    std::uint32_t n = 0;
    if (!VLM_InsertBlock(n, placeholder)) return false;
    chain.push_back(n);
  }

  for (std::size_t i = 0; i <= needed; ++i) {
    Block out{};
    std::size_t from = i == 0 ? 0 : kBlockSize + kContinuationPayload * (i - 1);
    std::size_t to = std::min(record.size(), i == 0 ? kBlockSize : from + kContinuationPayload);
    std::copy(record.begin() + static_cast<std::ptrdiff_t>(from), record.begin() + static_cast<std::ptrdiff_t>(to),
              out.begin() + (i == 0 ? 0 : 8));
    setMagic(out, kSystemMagic);
    writeU32(&out[kSystemNext], i < needed ? chain[i] : 0);
    if (!VLM_PutBlock(i == 0 ? 0 : chain[i - 1], out)) return false;
  }
  for (std::size_t i = needed; i < existing.size(); ++i)
    if (!VLM_FreeBlock(existing[i])) return false;
  return true;
}

}  // namespace vlm
