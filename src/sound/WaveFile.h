// Reader of RIFF/WAVE sound files: finds the "WAVE" form, copies its "fmt " chunk, notes where the
// first "data" chunk lies and takes the sample count from a "fact" chunk (or works it out for PCM).
// Plain C++ with no Qt, so that the fuzzer links it alone.
//
// File layout read here (all numbers little-endian):
//   offset  size  meaning
//   0       4     chunk id ("RIFF" for the form; any other top-level chunk is skipped)
//   4       4     chunk size S (bytes after these 8; odd sizes are followed by one pad byte)
//   8       4     form type ("WAVE")
//   12      ...   sub-chunks, each: id (4), size (4), S bytes, pad byte when S is odd
//
// Every chunk size is checked against the end of its RIFF chunk and against the file's size before
// anything is read or allocated, so hostile sizes end the walk instead of over-reading.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vlm {

// Result codes of openWave.
enum WaveResult : int {
  kWaveOk = 0,
  kWaveNoFormat = 1,      // no "fmt " chunk
  kWaveNoInfo = 4,        // no information record given
  kWaveBadFile = 6,       // open, read or structure error
  kWaveNoMemory = 7,
  kWaveRefused = 8,       // the user refused a non-PCM file without a "fact" chunk
};

inline constexpr const char* kWaveCorruptText = "Wave file is corrupt";
inline constexpr const char* kWaveFactQuestion =
    "This wave file does not have a 'fact' chunk and requires one! This is completely invalid and MUST be "
    "fixed! Attempt to load it anyway?";
inline constexpr const char* kWaveFactTitle = "wioFileOpen";
inline constexpr std::uint16_t kWaveFormatPcm = 1;
inline constexpr std::size_t kWaveFormatMinimum = 18;  // a WAVEFORMATEX without its extra bytes

// Random access to the bytes of a wave file.
class WaveSource {
 public:
  virtual ~WaveSource() = default;
  virtual std::uint64_t size() const = 0;
  // Copies up to length bytes from offset; returns how many were copied.
  virtual std::size_t readAt(std::uint64_t offset, std::uint8_t* into, std::size_t length) = 0;
};

std::unique_ptr<WaveSource> openWaveFileSource(const std::string& path);  // null when it cannot be opened
std::unique_ptr<WaveSource> makeWaveMemorySource(std::vector<std::uint8_t> bytes);

// The fields of a WAVEFORMATEX at the start of the copied "fmt " chunk.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSecond = 0;
  std::uint32_t averageBytesPerSecond = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;
};

struct WaveInfo {
  std::uint32_t flags = 0;
  std::unique_ptr<WaveSource> file;
  std::uint64_t dataOffset = 0;         // file offset of the first "data" chunk's contents
  std::uint32_t dataSize = 0;
  std::uint32_t sampleCount = 0;        // from "fact", computed for PCM, or 0
  std::vector<std::uint8_t> format;     // the "fmt " chunk, at least 18 bytes, zero-padded

  WaveFormat formatFields() const;
};

// How the reader talks to the user: the corrupt-file notice and the question about a missing
// "fact" chunk (true = load anyway). Both may be left empty: the notice is then dropped and the
// question answered No.
struct WavePrompts {
  std::function<void(const std::string& text)> notifyCorrupt;
  std::function<bool(const std::string& question)> askLoadWithoutFact;
};

// Opens a wave file and fills info; on any result but kWaveOk info is left cleared.
WaveResult openWave(const std::string& path, WaveInfo* info, const WavePrompts& prompts);
WaveResult openWave(std::unique_ptr<WaveSource> source, WaveInfo* info, const WavePrompts& prompts);
void closeWave(WaveInfo& info);

// Length of a sound in whole seconds: file size div the format's average bytes per second.
// Empty when the rate is 0 (the length cannot be told).
std::optional<std::uint64_t> waveLengthSeconds(std::uint64_t fileSize, const WaveInfo& info);

}  // namespace vlm
