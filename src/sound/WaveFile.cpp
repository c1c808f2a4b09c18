/*
 * Parses RIFF/WAVE bytes through the WaveSource interface, which reads either a file by offset or
 * an in-memory copy. openWave walks the top-level chunks to the first WAVE form, then walks its
 * sub-chunks, keeping the first fmt, data and fact chunks in WaveInfo, which also takes ownership
 * of the source. Every failure path goes through fail, which clears the record, so callers see
 * either a filled WaveInfo or an empty one. formatFields and waveLengthSeconds read the copied
 * format afterwards.
 */
#include "WaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

namespace vlm {

namespace {

class FileSource final : public WaveSource {
 public:
  FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~FileSource() override { ::close(fd_); }
  std::uint64_t size() const override { return size_; }
  // Clamps the request to the bytes left and loops over pread because it may return fewer bytes
  // than asked; an error or end of file stops the loop and the count so far is returned. Size 10,
  // offset 8 and length 4 give 2.
  std::size_t readAt(std::uint64_t offset, std::uint8_t* into, std::size_t length) override {
    assert(into || length == 0);
    if (offset >= size_) return 0;
    length = static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - offset));
    std::size_t done = 0;
    while (done < length) {
      ssize_t got = ::pread(fd_, into + done, length - done, static_cast<off_t>(offset + done));
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

class MemorySource final : public WaveSource {
 public:
  explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::size_t readAt(std::uint64_t offset, std::uint8_t* into, std::size_t length) override {
    assert(into || length == 0);
    if (offset >= bytes_.size()) return 0;
    // Offset is below the vector's size here, so the cast to size_t cannot lose bits.
    length = std::min<std::size_t>(length, bytes_.size() - static_cast<std::size_t>(offset));
    std::memcpy(into, bytes_.data() + offset, length);
    return length;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

std::uint32_t u32At(const std::uint8_t* p) {
  // Little-endian: bytes 01 02 00 00 give 0x0201.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t u16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool isId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

struct Chunk {
  std::uint64_t start = 0;       // offset of the chunk's id
  std::uint64_t dataOffset = 0;  // offset of its contents
  std::uint32_t size = 0;
  std::uint8_t id[4] = {};
  std::uint64_t end() const { return dataOffset + size; }
  // An odd size is followed by one pad byte: size 5 with contents at 20 ends at 25, and the next
  // chunk starts at 26.
  std::uint64_t next() const { return end() + (size & 1); }
};

bool readChunkHeader(WaveSource& source, std::uint64_t at, Chunk& chunk) {
  std::uint8_t header[8];
  // Fails only when fewer than 8 bytes remain, which is how both walks stop at the end of the
  // source.
  if (source.readAt(at, header, sizeof header) != sizeof header) return false;
  chunk.start = at;
  chunk.dataOffset = at + 8;
  chunk.size = u32At(header + 4);
  std::memcpy(chunk.id, header, 4);
  return true;
}

// The first top-level "RIFF" chunk whose form type is "WAVE"; other chunks are stepped over.
bool findWaveForm(WaveSource& source, Chunk& form) {
  std::uint64_t at = 0;
  Chunk chunk;
  // Every step moves on by at least 8 bytes and reading past the end fails, so the walk ends.
  while (readChunkHeader(source, at, chunk)) {
    std::uint8_t formType[4];
    if (isId(chunk.id, "RIFF") && chunk.size >= 4 && source.readAt(chunk.dataOffset, formType, 4) == 4 &&
        isId(formType, "WAVE")) {
      form = chunk;
      return true;
    }
    at = chunk.next();
  }
  return false;
}

WaveResult fail(WaveInfo& info, WaveResult result) {
  closeWave(info);
  return result;
}

}  // namespace

std::unique_ptr<WaveSource> openWaveFileSource(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Only regular files are accepted; the size is taken once here, so bytes added after opening are
  // never read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FileSource>(fd, static_cast<std::uint64_t>(st.st_size));
}

std::unique_ptr<WaveSource> makeWaveMemorySource(std::vector<std::uint8_t> bytes) {
  return std::make_unique<MemorySource>(std::move(bytes));
}

WaveFormat WaveInfo::formatFields() const {
  WaveFormat f;
  // A format shorter than 18 bytes, as after closeWave, yields all-zero fields.
  if (format.size() < kWaveFormatMinimum) return f;
  const std::uint8_t* p = format.data();
  f.formatTag = u16At(p);
  f.channels = u16At(p + 2);
  f.samplesPerSecond = u32At(p + 4);
  f.averageBytesPerSecond = u32At(p + 8);
  f.blockAlign = u16At(p + 12);
  f.bitsPerSample = u16At(p + 14);
  f.extraSize = u16At(p + 16);
  return f;
}

WaveResult openWave(const std::string& path, WaveInfo* info, const WavePrompts& prompts) {
  if (!info) return kWaveNoInfo;
  std::unique_ptr<WaveSource> source = openWaveFileSource(path);
  if (!source) {
    closeWave(*info);
    return kWaveBadFile;
  }
  return openWave(std::move(source), info, prompts);
}

WaveResult openWave(std::unique_ptr<WaveSource> source, WaveInfo* info, const WavePrompts& prompts) {
  if (!info) return kWaveNoInfo;
  // flags survive the clearing of the record; everything else starts fresh.
  std::uint32_t flags = info->flags;
  closeWave(*info);
  info->flags = flags;
  if (!source) return kWaveBadFile;
  info->file = std::move(source);
  WaveSource& file = *info->file;

  Chunk form;
  if (!findWaveForm(file, form)) return fail(*info, kWaveBadFile);
  const std::uint64_t formEnd = form.end();

  bool haveFormat = false, haveData = false, haveCount = false;
  // Sub-chunks begin after the 4-byte form type.
  std::uint64_t at = form.dataOffset + 4;
  Chunk chunk;
  // Sub-chunks are read while their header starts inside the form; each step moves on by at least 8.
  while (at < formEnd && readChunkHeader(file, at, chunk)) {
    if (chunk.end() > formEnd) {
      if (prompts.notifyCorrupt) prompts.notifyCorrupt(kWaveCorruptText);
      return fail(*info, kWaveBadFile);
    }
    // Only the first fmt, data and fact chunks are kept; later ones with the same id are stepped
    // over like unknown chunks.
    if (isId(chunk.id, "fmt ") && !haveFormat) {
      // A chunk running past the end of the file is a short read; nothing is allocated for it.
      if (chunk.end() > file.size()) return fail(*info, kWaveBadFile);
      try {
        // At least 18 bytes, zero-filled, so a 16-byte PCM format reads its extra size as 0.
        info->format.assign(std::max<std::size_t>(chunk.size, kWaveFormatMinimum), 0);
      } catch (const std::bad_alloc&) {
        return fail(*info, kWaveNoMemory);
      }
      if (file.readAt(chunk.dataOffset, info->format.data(), chunk.size) != chunk.size)
        return fail(*info, kWaveBadFile);
      haveFormat = true;
    } else if (isId(chunk.id, "data") && !haveData) {
      info->dataOffset = chunk.dataOffset;
      info->dataSize = chunk.size;
      haveData = true;
    } else if (isId(chunk.id, "fact") && !haveCount && chunk.size >= 4) {
      std::uint8_t count[4];
      if (file.readAt(chunk.dataOffset, count, 4) == 4) {
        info->sampleCount = u32At(count);
        haveCount = true;
      }
    }
    at = chunk.next();
  }

  if (!haveFormat) return fail(*info, kWaveNoFormat);
  // A fact count wins over a computed one.
  if (haveCount) return kWaveOk;
  WaveFormat format = info->formatFields();
  if (format.formatTag == kWaveFormatPcm) {
    // A block alignment of 0 cannot divide anything: such a file has no countable samples.
    info->sampleCount = format.blockAlign ? info->dataSize / format.blockAlign : 0;
    return kWaveOk;
  }
  if (!prompts.askLoadWithoutFact || !prompts.askLoadWithoutFact(kWaveFactQuestion))
    return fail(*info, kWaveRefused);
  // Loading anyway leaves the sample count at 0.
  info->sampleCount = 0;
  return kWaveOk;
}

void closeWave(WaveInfo& info) {
  info.file.reset();
  info.format.clear();
  // shrink_to_fit gives back the format buffer, not only its contents.
  info.format.shrink_to_fit();
  info.flags = 0;
  info.dataOffset = 0;
  info.dataSize = 0;
  info.sampleCount = 0;
}

std::optional<std::uint64_t> waveLengthSeconds(std::uint64_t fileSize, const WaveInfo& info) {
  std::uint32_t rate = info.formatFields().averageBytesPerSecond;
  if (rate == 0) return std::nullopt;
  // Whole seconds, rounded down: a 441,044-byte file at 176,400 bytes per second gives 2.
  return fileSize / rate;
}

}  // namespace vlm
