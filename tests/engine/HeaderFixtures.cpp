/*
 * Builds the inputs of the header-record tests. These are column definitions, photos whose column
 * values pass through the engine's own item calls, and hand-assembled option, column and layout-B
 * header records that putBlockZero writes over block 0 of a library file.
 */
#include "HeaderFixtures.h"

#include <gtest/gtest.h>

#include "TestLibrary.h"
#include "engine/ColumnValues.h"
#include "engine/HeaderRecordCodec.h"

namespace vlmtest {

vlm::ColumnDefinition column(const std::string& name, char id, std::uint8_t type, const std::string& display,
                             const std::string& input, const std::string& field, const std::string& field2) {
  vlm::ColumnDefinition c;
  // Every column gets width 120. flag keeps its default, which tests that need another value set
  // afterwards.
  c.width = 120;
  c.name = name;
  c.id = static_cast<std::uint8_t>(id);
  c.type = type;
  c.displayFormat = display;
  c.inputFormat = input;
  c.fieldName = field;
  c.fieldName2 = field2;
  return c;
}

// Sets each value as item "$" plus the column id, with both flags false, then writes the entry's
// information once after all of them. A failed create is reported as a test failure, and the
// function returns nullptr.
vlm::DirectoryInfo* addPhoto(vlm::LibraryStore& store, const PhotoValues& values) {
  vlm::DirectoryInfo* entry = store.VLM_CreateEntry(values.name, false);
  EXPECT_NE(entry, nullptr) << store.lastError();
  if (!entry) return nullptr;
  auto set = [&](char id, const std::vector<std::uint8_t>& bytes) {
    std::string item = std::string(1, '$') + id;
    EXPECT_TRUE(store.VLM_SetItem(*entry, item, bytes.data(), static_cast<std::uint16_t>(bytes.size()), false, false));
  };
  for (const auto& [id, text] : values.texts) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Text values carry five trailing zero bytes, the same layout the engine gives a File Name
    // value.
    bytes.resize(bytes.size() + 5, 0);
    set(id, bytes);
  }
  for (const auto& [id, date] : values.dates) set(id, vlm::encodeDateTime(date));
  for (const auto& [id, list] : values.lists) set(id, vlm::encodeTextList(list));
  for (const auto& [id, pairs] : values.pairs) set(id, vlm::encodePairList(pairs));
  EXPECT_TRUE(store.VLM_WriteInformation(*entry)) << store.lastError();
  return entry;
}

std::vector<std::uint8_t> columnRecord(const vlm::ColumnDefinition& column) {
  // Encodes a whole header with this one column and no options, then cuts out the single column
  // record that starts at kHeaderBody.
  std::vector<std::uint8_t> record = vlm::encodeHeaderRecord({column}, {});
  return std::vector<std::uint8_t>(record.begin() + vlm::kHeaderBody,
                                   record.begin() + vlm::kHeaderBody + vlm::kColumnRecordLength);
}

// Integer option record: kind 0, length 30, name in bytes 2 to 27 (a 26-character name gets no
// terminator), and the value as u16 at 28.
std::vector<std::uint8_t> integerOptionRecord(const std::string& name, std::int16_t value) {
  std::vector<std::uint8_t> record(30, 0);
  record[0] = 0;
  record[1] = 30;
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 26), record.begin() + 2);
  vlm::writeU16(&record[28], static_cast<std::uint16_t>(value));
  return record;
}

// String option record: kind 2, length 108, the name as for integers, and at most 80 text bytes
// from 28.
std::vector<std::uint8_t> stringOptionRecord(const std::string& name, const std::string& text) {
  std::vector<std::uint8_t> record(108, 0);
  record[0] = 2;
  record[1] = 108;
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 26), record.begin() + 2);
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 80), record.begin() + 28);
  return record;
}

std::vector<std::uint8_t> layoutBRecord(const std::vector<std::vector<std::uint8_t>>& options,
                                        const std::vector<std::vector<std::uint8_t>>& columns) {
  std::vector<std::uint8_t> record(vlm::kLayoutBOptionRecords, 0);
  // Copies four bytes: the three letters and their terminating zero.
  std::copy_n("VLM", 4, record.begin());
  vlm::writeU32(&record[vlm::kHeaderBody], static_cast<std::uint32_t>(options.size()));
  for (const auto& option : options) record.insert(record.end(), option.begin(), option.end());
  for (const auto& c : columns) record.insert(record.end(), c.begin(), c.end());
  // This u16 zero ends the column list, and the total length written next includes it.
  record.resize(record.size() + 2, 0);
  vlm::writeU16(&record[vlm::kHeaderTotalLength], static_cast<std::uint16_t>(record.size()));
  return record;
}

void putBlockZero(const std::string& path, const std::vector<std::uint8_t>& record) {
  patchBlock(path, 0, [&](vlm::Block& b) {
    b.fill(0);
    // Bytes beyond one block are dropped.
    std::copy_n(record.begin(), std::min<std::size_t>(record.size(), vlm::kBlockSize), b.begin());
  });
}

}  // namespace vlmtest
