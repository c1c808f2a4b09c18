// Fixtures for engine tests: temporary folders, file bytes, stored-file contents and an I/O
// layer that fails on request.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/BlockIo.h"
#include "engine/LibraryStore.h"

namespace vlmtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::vector<std::uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// n bytes of a repeatable pattern that differs per seed.
std::vector<std::uint8_t> patternBytes(std::size_t n, unsigned seed);
// Stored-file content: u32 length, then the data.
std::vector<std::uint8_t> storedContent(const std::vector<std::uint8_t>& data);

// Makes a new library at path and leaves it open for writing in store.
void createLibrary(vlm::LibraryStore& store, const std::string& path);

// Shared switchboard of a FaultyIo: counts transfers and breaks the one asked for.
struct FaultPlan {
  int writes = 0;
  int reads = 0;
  int failWrite = -1;      // index of the write to break (0-based), -1 = none
  bool shortWrite = false; // break it by writing half the bytes instead of failing
  int failRead = -1;
  bool shortRead = false;  // break it by reading half the bytes instead of failing
};

class FaultyIo final : public vlm::BlockIo {
 public:
  FaultyIo(std::unique_ptr<vlm::BlockIo> inner, std::shared_ptr<FaultPlan> plan)
      : inner_(std::move(inner)), plan_(std::move(plan)) {}
  std::int64_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override;
  std::int64_t writeAt(std::uint64_t offset, const void* buffer, std::size_t n) override;
  std::int64_t length() override { return inner_->length(); }
  bool truncate(std::uint64_t length) override { return inner_->truncate(length); }
  bool sync() override { return inner_->sync(); }

 private:
  std::unique_ptr<vlm::BlockIo> inner_;
  std::shared_ptr<FaultPlan> plan_;
};

vlm::LibraryStore::IoWrapper faultyIo(std::shared_ptr<FaultPlan> plan);

}  // namespace vlmtest

namespace vlmtest {

// Reads block n of the file at path, lets edit change it, writes it back.
template <typename Edit>
void patchBlock(const std::string& path, std::uint32_t n, Edit edit) {
  std::vector<std::uint8_t> bytes = readFile(path);
  vlm::Block block{};
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(n) * vlm::kBlockSize, vlm::kBlockSize, block.begin());
  edit(block);
  std::copy(block.begin(), block.end(), bytes.begin() + static_cast<std::ptrdiff_t>(n) * vlm::kBlockSize);
  writeFile(path, bytes);
}

}  // namespace vlmtest
