// Loads arbitrary header records and works every reader of what they hold: display values in
// both format languages, date and time strings, the information text, options, validation and
// the verification pass. A record that loads and validates must survive a rewrite unchanged, and
// a rewrite must not spoil a library that verified.
//
// Input: block 0 (its magic is forced), then 89 bytes for the head of the library's one photo
// (its information record, so column values come from the input too), then continuation
// blocks numbered from 3 on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/BlockIo.h"
#include "engine/ColumnValues.h"
#include "engine/InformationText.h"
#include "engine/LibraryStore.h"

namespace {

constexpr std::size_t kHeadBytes = 89;

std::vector<std::uint8_t> libraryFrom(const std::uint8_t* data, std::size_t size) {
  std::size_t tail = size > vlm::kBlockSize + kHeadBytes ? size - vlm::kBlockSize - kHeadBytes : 0;
  std::size_t continuations = (tail + vlm::kBlockSize - 1) / vlm::kBlockSize;
  std::vector<std::uint8_t> bytes((3 + continuations) * vlm::kBlockSize, 0);
  std::memcpy(bytes.data(), data, std::min(size, std::size_t{vlm::kBlockSize}));
  std::memcpy(bytes.data(), vlm::kSystemMagic, 4);

  std::uint8_t* allocation = &bytes[vlm::kBlockSize];
  std::memcpy(allocation, vlm::kAllocationMagic, 4);
  vlm::writeU32(allocation + vlm::kAllocFirstDirectory, 2);
  for (std::size_t n = 0; n < 3 + continuations; ++n) allocation[vlm::kAllocBitmap + n / 8] |= 1u << (n % 8);

  std::uint8_t* directory = &bytes[2 * vlm::kBlockSize];
  std::memcpy(directory, vlm::kDirectoryMagic, 4);
  std::uint8_t* head = directory + vlm::kFirstSlotOffset;
  head[vlm::kSlotKind] = vlm::kPhotoHead;
  vlm::writeU32(head + vlm::kHeadSequence, 1);
  if (size > vlm::kBlockSize)
    std::memcpy(head + vlm::kHeadRecord, data + vlm::kBlockSize, std::min(size - vlm::kBlockSize, kHeadBytes));
  if (tail) std::memcpy(&bytes[3 * vlm::kBlockSize], data + vlm::kBlockSize + kHeadBytes, tail);
  return bytes;
}

[[noreturn]] void failed(const char* what, const vlm::LibraryStore& store) {
  std::fprintf(stderr, "%s: %s\n", what, store.lastError().c_str());
  std::abort();
}

bool sameContents(const vlm::LibraryStore& a, const vlm::LibraryStore& b) {
  if (a.columns().size() != b.columns().size() || a.options().size() != b.options().size()) return false;
  for (std::size_t i = 0; i < a.columns().size(); ++i) {
    const vlm::ColumnDefinition &x = a.columns()[i], &y = b.columns()[i];
    if (x.name != y.name || x.id != y.id || x.type != y.type || x.flag != y.flag || x.width != y.width ||
        x.displayFormat != y.displayFormat || x.inputFormat != y.inputFormat || x.fieldName != y.fieldName ||
        x.fieldName2 != y.fieldName2)
      return false;
  }
  for (std::size_t i = 0; i < a.options().size(); ++i) {
    const vlm::LibraryOption &x = a.options()[i], &y = b.options()[i];
    if (x.kind != y.kind || x.name != y.name || x.integer != y.integer || x.array != y.array || x.text != y.text)
      return false;
  }
  return true;
}

// Returns whether the library verifies.
bool readEverything(vlm::LibraryStore& store) {
  const auto& columns = store.columns();
  std::vector<int> codes = vlm::defaultInformationSelection(columns);
  std::vector<int> order;
  for (int p = static_cast<int>(columns.size()) + 2; p >= 0; --p) order.push_back(p);
  for (const auto& photo : store.photos()) {
    for (const vlm::ColumnDefinition& column : columns) {
      vlm::columnDisplayValue(*photo, column);
      vlm::columnDateString(*photo, column);
      vlm::columnTimeString(*photo, column);
    }
    vlm::photoInformationText(columns, *photo, vlm::informationCodes(columns, codes, true, nullptr), true, "; ");
    vlm::photoInformationText(columns, *photo, vlm::informationCodes(columns, codes, true, &order), false, "");
  }
  store.waitForValueLists();
  for (std::size_t i = 0; i < columns.size(); ++i) store.valueList(i);
  for (const vlm::LibraryOption& option : store.options()) {
    store.VLM_GetIntegerOption(option.name, 0);
    store.VLM_GetStringOption(option.name, "");
  }
  return store.VLM_VerifyDatabase([](const std::string&) { return false; }) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * vlm::kBlockSize) return 0;
  vlm::LibraryStore store;
  store.setMessageSink([](const std::string&) {});
  // The lists are waited for below anyway: reader threads would only cost time on every input.
  store.setValueListsInThread(true);
  if (!store.openOnIo(std::make_unique<vlm::MemoryBlockIo>(libraryFrom(data, size), true), "fuzz", false)) return 0;
  bool sound = readEverything(store);
  if (store.findInvalidColumn()) return 0;

  // What loads and validates is written back in layout A and must read back the same.
  if (!store.VLM_WriteHeaderRecord()) return 0;
  std::vector<std::uint8_t> written(static_cast<std::size_t>(store.VLM_GetDBLength()));
  for (std::size_t n = 0; n < written.size() / vlm::kBlockSize; ++n) {
    vlm::Block block;
    if (!store.VLM_GetBlock(static_cast<std::uint32_t>(n), block)) failed("rewritten block unreadable", store);
    std::memcpy(&written[n * vlm::kBlockSize], block.data(), vlm::kBlockSize);
  }
  vlm::LibraryStore reread;
  reread.setMessageSink([](const std::string&) {});
  reread.setValueListsInThread(true);
  if (!reread.openOnIo(std::make_unique<vlm::MemoryBlockIo>(std::move(written), false), "reread", true))
    failed("rewritten library does not open", reread);
  if (!sameContents(store, reread)) failed("rewritten record reads back differently", reread);
  // A rewrite of a sound library leaves it sound.
  if (sound && reread.VLM_VerifyDatabase(nullptr) != 1) failed("rewrite spoiled a sound library", reread);
  return 0;
}
