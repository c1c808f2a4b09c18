// The one door between the engine and the bytes of a library file. Tests and fuzzers put their
// own implementation here to simulate short reads, short writes, I/O errors or in-memory files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vlm {

class BlockIo {
 public:
  virtual ~BlockIo() = default;
  // Bytes transferred (fewer than n at the end of the file or on a short transfer), -1 on error.
  virtual std::int64_t readAt(std::uint64_t offset, void* buffer, std::size_t n) = 0;
  virtual std::int64_t writeAt(std::uint64_t offset, const void* buffer, std::size_t n) = 0;
  // Length of the file in bytes, -1 on error.
  virtual std::int64_t length() = 0;
  virtual bool truncate(std::uint64_t length) = 0;
  virtual bool sync() = 0;
};

enum class OpenMode { ReadOnly, ReadWrite, CreateNew };

// A file descriptor opened with O_CLOEXEC; reads and writes use pread/pwrite with 64-bit offsets.
class FileBlockIo final : public BlockIo {
 public:
  // Null when the file cannot be opened; errnoOut receives the reason.
  static std::unique_ptr<FileBlockIo> open(const std::string& path, OpenMode mode, int* errnoOut = nullptr);
  ~FileBlockIo() override;
  FileBlockIo(const FileBlockIo&) = delete;
  FileBlockIo& operator=(const FileBlockIo&) = delete;

  std::int64_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override;
  std::int64_t writeAt(std::uint64_t offset, const void* buffer, std::size_t n) override;
  std::int64_t length() override;
  bool truncate(std::uint64_t length) override;
  bool sync() override;

 private:
  explicit FileBlockIo(int fd) : fd_(fd) {}
  int fd_;
};

// A library held in memory: fuzzers and tests open byte strings without touching the disk.
class MemoryBlockIo final : public BlockIo {
 public:
  MemoryBlockIo(std::vector<std::uint8_t> bytes, bool writable)
      : bytes_(std::move(bytes)), writable_(writable) {}
  std::int64_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override;
  std::int64_t writeAt(std::uint64_t offset, const void* buffer, std::size_t n) override;
  std::int64_t length() override { return static_cast<std::int64_t>(bytes_.size()); }
  bool truncate(std::uint64_t length) override;
  bool sync() override { return true; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  bool writable_;
};

}  // namespace vlm
