/*
 * Implements the engine test helpers: a temporary folder that deletes itself, whole-file byte
 * reads and writes, a seeded byte pattern, length-prefixed stored content, and a BlockIo
 * decorator. The decorator bumps a shared FaultPlan counter on every transfer and breaks only the
 * transfer whose index matches, passing all others to the wrapped layer.
 */
#include "TestLibrary.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

#include "engine/BlockFormat.h"

namespace vlmtest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vlm-test-XXXXXX").string();
  // mkdtemp fills in the trailing XXXXXX in place, so pattern names the created folder afterwards;
  // a failure throws, so no fixture goes on without its folder.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> patternBytes(std::size_t n, unsigned seed) {
  std::vector<std::uint8_t> bytes(n);
  // Each byte is bits 16-23 of the next linear congruential state, so the same seed always gives
  // the same bytes.
  std::uint32_t state = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(state >> 16);
  }
  return bytes;
}

std::vector<std::uint8_t> storedContent(const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> content(4 + data.size());
  vlm::writeU32(content.data(), static_cast<std::uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), content.begin() + 4);
  return content;
}

void createLibrary(vlm::LibraryStore& store, const std::string& path) {
  ASSERT_TRUE(store.VLM_OpenLibrary(path, true)) << store.lastError();
}

std::int64_t FaultyIo::readAt(std::uint64_t offset, void* buffer, std::size_t n) {
  // The post-increment makes failRead a 0-based call index: with failRead = 2 the third read
  // breaks, either returning -1 or reading only n/2 bytes.
  if (plan_->reads++ == plan_->failRead) return plan_->shortRead ? inner_->readAt(offset, buffer, n / 2) : -1;
  return inner_->readAt(offset, buffer, n);
}

std::int64_t FaultyIo::writeAt(std::uint64_t offset, const void* buffer, std::size_t n) {
  if (plan_->writes++ == plan_->failWrite) {
    if (!plan_->shortWrite) return -1;
    return inner_->writeAt(offset, buffer, n / 2);
  }
  return inner_->writeAt(offset, buffer, n);
}

vlm::LibraryStore::IoWrapper faultyIo(std::shared_ptr<FaultPlan> plan) {
  return [plan](std::unique_ptr<vlm::BlockIo> inner) -> std::unique_ptr<vlm::BlockIo> {
    return std::make_unique<FaultyIo>(std::move(inner), plan);
  };
}

}  // namespace vlmtest
