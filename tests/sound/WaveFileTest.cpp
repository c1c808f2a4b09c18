// The RIFF/WAVE reader: result codes, what it takes from each chunk, the corrupt-file notice and
// the question about a missing "fact" chunk, and hostile sizes that must not over-read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "WaveBytes.h"
#include "sound/WaveFile.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// Format tag 2, used here as the non-PCM format. Without a fact chunk it has no sample count and
// the reader asks before loading.
constexpr std::uint16_t kAdpcm = 2;

// A four-byte little-endian body, the shape of a fact chunk's sample count.
std::vector<std::uint8_t> u32Body(std::uint32_t v) {
  std::vector<std::uint8_t> out;
  putU32(out, v);
  return out;
}
// The 0x55 fill lets the test recognise the first data byte read through dataOffset.
std::vector<std::uint8_t> bytes(std::size_t n, std::uint8_t fill = 0x55) { return std::vector<std::uint8_t>(n, fill); }

// Everything one openWave call produced: the result code, every corrupt notice and fact question
// passed to the prompts, and the filled info.
struct Outcome {
  int result = -1;
  std::vector<std::string> notices;
  std::vector<std::string> questions;
  WaveInfo info;
};

// Both prompts record their text, and the fact question returns answerYes, which decides whether a
// file without a fact chunk is loaded.
Outcome openBytes(std::vector<std::uint8_t> file, bool answerYes = false) {
  Outcome out;
  WavePrompts prompts;
  prompts.notifyCorrupt = [&](const std::string& text) { out.notices.push_back(text); };
  prompts.askLoadWithoutFact = [&](const std::string& q) {
    out.questions.push_back(q);
    return answerYes;
  };
  out.result = openWave(makeWaveMemorySource(std::move(file)), &out.info, prompts);
  return out;
}

struct WaveCase {
  const char* name;
  std::vector<std::uint8_t> file;
  bool answerYes;
  int result;
  std::uint32_t sampleCount;  // checked on success
  std::uint32_t dataSize;     // checked on success
  bool corruptNotice;
  bool factQuestion;
};

// fmt: 8 kHz 16-bit stereo PCM (block 4); an ADPCM fmt with block alignment 256.
const std::vector<std::uint8_t> kPcmFmt = chunk("fmt ", formatBody(1, 2, 8000, 16));
// Block alignment is forced to 256 because channels * bits / 8 would be 1 * 4 / 8 = 0 for 4-bit
// mono.
const std::vector<std::uint8_t> kAdpcmFmt = chunk("fmt ", formatBody(kAdpcm, 1, 8000, 4, true, 256));

// Without a usable fact chunk, the sample count is data size over block alignment: 400/4 = 100,
// 8/4 = 2 when only the first data chunk counts, 40/4 = 10 when the fact body is too short to hold
// a count, 12/4 = 3 after a padded 5-byte LIST, and 16/4 = 4 when the RIFF size overstates the
// file. The first fact chunk's count replaces that. A non-PCM format without fact asks the
// question and loads with count 0 only on yes.
std::vector<WaveCase> waveCases() {
  // In this table, corrupt notices appear where a chunk claims to run past its RIFF size. A format
  // chunk running past the file's end, a missing WAVE form, an empty or truncated file and a
  // changed RIFF id fail with no notice. Top-level chunks other than a RIFF WAVE, such as a
  // leading JUNK or an AVI RIFF, are skipped to reach the next one.
  return {
      {"PcmWithoutFactCountsBlocks", riffWave(join({kPcmFmt, chunk("data", bytes(400))})), false, kWaveOk, 100, 400,
       false, false},
      {"FactCountWins", riffWave(join({kPcmFmt, chunk("fact", u32Body(77)), chunk("data", bytes(400))})), false,
       kWaveOk, 77, 400, false, false},
      {"FirstFactOnly", riffWave(join({chunk("fact", u32Body(5)), kPcmFmt, chunk("fact", u32Body(9)),
                                       chunk("data", bytes(8))})),
       false, kWaveOk, 5, 8, false, false},
      {"FirstDataOnly", riffWave(join({kPcmFmt, chunk("data", bytes(8)), chunk("data", bytes(40))})), false, kWaveOk,
       2, 8, false, false},
      {"ShortFactCarriesNoCount", riffWave(join({kPcmFmt, chunk("fact", bytes(3)), chunk("data", bytes(40))})),
       false, kWaveOk, 10, 40, false, false},
      {"OddChunkIsPadded", riffWave(join({chunk("LIST", bytes(5)), kPcmFmt, chunk("data", bytes(12))})), false,
       kWaveOk, 3, 12, false, false},
      {"AdpcmWithFact", riffWave(join({kAdpcmFmt, chunk("fact", u32Body(1000)), chunk("data", bytes(512))})), false,
       kWaveOk, 1000, 512, false, false},
      {"AdpcmWithoutFactLoadedAnyway", riffWave(join({kAdpcmFmt, chunk("data", bytes(512))})), true, kWaveOk, 0, 512,
       false, true},
      {"AdpcmWithoutFactRefused", riffWave(join({kAdpcmFmt, chunk("data", bytes(512))})), false, kWaveRefused, 0, 0,
       false, true},
      {"NoFormatChunk", riffWave(join({chunk("data", bytes(8))})), false, kWaveNoFormat, 0, 0, false, false},
      {"DataLongerThanRiff", riffWave(join({kPcmFmt, chunk("data", bytes(8), 9000)})), false, kWaveBadFile, 0, 0, true,
       false},
      {"ChunkSizeAllOnes", riffWave(join({kPcmFmt, chunk("junk", bytes(4), 0xFFFFFFFF)})), false, kWaveBadFile, 0, 0,
       true, false},
      // The RIFF size may promise more than the file holds: chunks are read until the file ends.
      {"RiffLongerThanFile", riffWave(join({kPcmFmt, chunk("data", bytes(16))}), 0xFFFFFFF0), false, kWaveOk, 4, 16,
       false, false},
      {"FormatPastEndOfFile", riffWave(join({chunk("fmt ", bytes(16), 0x7FFFFFF0)}), 0xFFFFFFF0), false, kWaveBadFile,
       0, 0, false, false},
      {"OtherFormTypeSkipped", join({riffWave(join({kPcmFmt}), -1, "AVI "), riffWave(join({kPcmFmt, chunk("data", bytes(4))}))}),
       false, kWaveOk, 1, 4, false, false},
      {"LeadingJunkChunkSkipped", join({chunk("JUNK", bytes(3)), riffWave(join({kPcmFmt, chunk("data", bytes(4))}))}),
       false, kWaveOk, 1, 4, false, false},
      {"NoWaveForm", riffWave(join({kPcmFmt}), -1, "AVI "), false, kWaveBadFile, 0, 0, false, false},
      {"BigEndianRiffIsNotRiff", [] {
         auto f = riffWave(join({kPcmFmt, chunk("data", bytes(4))}));
         // The last byte of the id now reads RIFX, which is rejected.
         f[3] = 'X';
         return f;
       }(),
       false, kWaveBadFile, 0, 0, false, false},
      {"EmptyFile", {}, false, kWaveBadFile, 0, 0, false, false},
      {"TruncatedHeader", {'R', 'I', 'F', 'F', 4, 0}, false, kWaveBadFile, 0, 0, false, false},
      // A PCM format with block alignment 0 would divide by zero: it counts no samples.
      {"PcmBlockAlignZero", riffWave(join({chunk("fmt ", formatBody(1, 1, 8000, 8, true, 0)), chunk("data", bytes(8))})),
       false, kWaveOk, 0, 8, false, false},
  };
}

class WaveCases : public ::testing::TestWithParam<WaveCase> {};

// Every case goes through openBytes. A failure must leave no file and no format, while a success
// must hold the expected counts and at least kWaveFormatMinimum format bytes.
TEST_P(WaveCases, ResultAndFields) {
  const WaveCase& c = GetParam();
  Outcome out = openBytes(c.file, c.answerYes);
  EXPECT_EQ(out.result, c.result);
  EXPECT_EQ(out.notices, c.corruptNotice ? std::vector<std::string>{kWaveCorruptText} : std::vector<std::string>{});
  EXPECT_EQ(out.questions, c.factQuestion ? std::vector<std::string>{kWaveFactQuestion} : std::vector<std::string>{});
  if (c.result != kWaveOk) {
    EXPECT_EQ(out.info.file, nullptr);
    EXPECT_TRUE(out.info.format.empty());
    return;
  }
  EXPECT_NE(out.info.file, nullptr);
  EXPECT_EQ(out.info.sampleCount, c.sampleCount);
  EXPECT_EQ(out.info.dataSize, c.dataSize);
  ASSERT_GE(out.info.format.size(), kWaveFormatMinimum);
  // The data offset points at the data chunk's own bytes.
  if (c.dataSize && c.dataSize < 1000) {
    std::vector<std::uint8_t> first(1);
    EXPECT_EQ(out.info.file->readAt(out.info.dataOffset, first.data(), 1), 1u);
    EXPECT_EQ(first[0], 0x55);
  }
  // closeWave releases the source and clears the format, leaving info as it is after a failure.
  closeWave(out.info);
  EXPECT_EQ(out.info.file, nullptr);
  EXPECT_TRUE(out.info.format.empty());
}

// Each instance is named after its case, so a failure reads as
// Wave/WaveCases.ResultAndFields/FactCountWins and the like.
INSTANTIATE_TEST_SUITE_P(Wave, WaveCases, ::testing::ValuesIn(waveCases()),
                         [](const auto& param) { return std::string(param.param.name); });

// A 16-byte format with no extra-size word is stored as 18 bytes, the missing word read as zero.
// At 44100 Hz, stereo and 16-bit, that gives block 4 and 44100 * 4 = 176400 bytes per second.
TEST(WaveFile, FormatIsCopiedAndPaddedToEighteenBytes) {
  std::vector<std::uint8_t> file = riffWave(join({chunk("fmt ", formatBody(1, 2, 44100, 16, false)), chunk("data", bytes(4))}));
  Outcome out = openBytes(file);
  ASSERT_EQ(out.result, kWaveOk);
  ASSERT_EQ(out.info.format.size(), 18u);
  WaveFormat f = out.info.formatFields();
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSecond, 44100u);
  EXPECT_EQ(f.averageBytesPerSecond, 44100u * 4);
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_EQ(f.extraSize, 0);

  // A longer format (extra bytes of a compressed format) is kept whole.
  std::vector<std::uint8_t> longFormat = formatBody(kAdpcm, 1, 8000, 4, true, 256);
  // Four bytes follow the extra-size word, and all 22 format bytes are kept.
  longFormat.insert(longFormat.end(), {0xAA, 0xBB, 0xCC, 0xDD});
  // There is no data chunk here, yet the result is ok once the format and fact chunks are read.
  out = openBytes(riffWave(join({chunk("fmt ", longFormat), chunk("fact", u32Body(1))})));
  ASSERT_EQ(out.result, kWaveOk);
  EXPECT_EQ(out.info.format, longFormat);
}

TEST(WaveFile, NoInformationRecordAndMissingFiles) {
  // A null info pointer gives kWaveNoInfo, and it wins over a missing file as well.
  EXPECT_EQ(openWave(makeWaveMemorySource(pcmWave(8000, 10)), nullptr, {}), kWaveNoInfo);
  EXPECT_EQ(openWave("/tmp/no/such/file.wav", nullptr, {}), kWaveNoInfo);
  WaveInfo info;
  EXPECT_EQ(openWave("/tmp/no/such/file.wav", &info, {}), kWaveBadFile);
  // A folder path opens as a bad file.
  EXPECT_EQ(openWave(std::filesystem::temp_directory_path().string(), &info, {}), kWaveBadFile);
}

// The same refuse-or-load choice as the memory cases, read from a real file. Empty prompts act as
// answering no.
TEST(WaveFile, ReadsFromAFileAndUnansweredQuestionRefuses) {
  auto path = std::filesystem::temp_directory_path() / ("wave_test_" + std::to_string(::getpid()) + ".wav");
  std::vector<std::uint8_t> file = riffWave(join({kAdpcmFmt, chunk("data", bytes(512))}));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  WaveInfo info;
  info.flags = 0;
  EXPECT_EQ(openWave(path.string(), &info, {}), kWaveRefused);
  WavePrompts yes;
  yes.askLoadWithoutFact = [](const std::string&) { return true; };
  EXPECT_EQ(openWave(path.string(), &info, yes), kWaveOk);
  EXPECT_EQ(info.dataSize, 512u);
  // The source's size is the whole file, not just the data chunk.
  EXPECT_EQ(info.file->size(), file.size());
  closeWave(info);
  std::filesystem::remove(path);
}

// Many tiny chunks and chunks that claim huge sizes: the walk ends and never reads outside the file.
TEST(WaveFile, HostileChunkWalksEnd) {
  // 20000 empty junk chunks of 8 bytes each make a 160000-byte walk that must still reach the
  // format chunk.
  std::vector<std::uint8_t> many;
  for (int i = 0; i < 20000; ++i) {
    auto c = chunk("junk", {});
    many.insert(many.end(), c.begin(), c.end());
  }
  EXPECT_EQ(openBytes(riffWave(join({many, kPcmFmt}))).result, kWaveOk);
  // A RIFF chunk of size 0xFFFFFFFF whose body is one header claiming the same: corrupt, not a hang.
  EXPECT_EQ(openBytes(riffWave(chunk("data", {}, 0xFFFFFFFF), 0xFFFFFFFF)).result, kWaveBadFile);
  // Top-level chunks skipped by their claimed size land past the end of the file.
  EXPECT_EQ(openBytes(join({chunk("JUNK", bytes(2), 0xFFFFFFFE), pcmWave(8000, 10)})).result, kWaveBadFile);
}

// The total file size, the format's rate, whether a length should result, and the expected whole
// seconds.
struct LengthCase {
  std::uint64_t fileSize;
  std::uint32_t rate;
  bool known;
  std::uint64_t seconds;
};

// The whole file size, header included, is divided by the rate and truncated: 160044/8000 = 20,
// 7999/8000 = 0, 176444/176400 = 1, and 16000/8000 = 2 rather than the 1 a subtracted 44-byte
// header would give. A zero rate gives no value instead of a division by zero.
TEST(WaveFile, LengthInWholeSecondsFromFileSize) {
  const LengthCase cases[] = {
      {160044, 8000, true, 20},   // a 20-second 8 kHz mono 8-bit sound with its 44-byte header
      {7999, 8000, true, 0},
      {16000, 8000, true, 2},
      {176444, 176400, true, 1},
      {1000, 0, false, 0},        // no rate: the length cannot be told
  };
  for (const LengthCase& c : cases) {
    WaveInfo info;
    // Only the format is set on info, and no file is opened for the length.
    info.format = formatBody(1, 1, c.rate, 8);
    auto seconds = waveLengthSeconds(c.fileSize, info);
    EXPECT_EQ(seconds.has_value(), c.known) << c.fileSize;
    if (c.known) {
      EXPECT_EQ(*seconds, c.seconds) << c.fileSize;
    }
  }
}

}  // namespace
