// Play and Stop over the real SDL audio device (the silent driver in tests): one sound at a time,
// the sound file's life, and the "Open Error" / "Close Error" boxes.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "WaveBytes.h"
#include "sound/SoundFile.h"
#include "sound/SoundPlayback.h"
#include "sound/SoundPlayer.h"

using namespace vlm;
using namespace vlmtest;
namespace fs = std::filesystem;

namespace {

// One message box as the playback callback reported it.
struct Box {
  std::string title, text;
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Wires a real player and a sound file in TMPDIR into SoundPlayback, whose callback records boxes
// instead of showing them. Members are built in declaration order, so player and file exist before
// playback takes them.
struct PlaybackTest : ::testing::Test {
  std::unique_ptr<SoundPlayer> player = makeSoundPlayer();
  std::unique_ptr<SoundFile> file = SoundFile::create();
  std::vector<Box> boxes;
  SoundPlayback playback{*player, file.get(),
                         [this](const std::string& t, const std::string& x) { boxes.push_back({t, x}); }};
};

TEST_F(PlaybackTest, PlayWritesOpensAndPlaysAsynchronously) {
  ASSERT_TRUE(file);
  std::vector<std::uint8_t> wave = pcmWave(8000, 5000);
  // On success writeAndPlay returns the sound file's path.
  EXPECT_EQ(playback.writeAndPlay(wave), file->path());
  // The streamed text is evaluated only when the check fails, which is when a box exists, so
  // front() is never called on an empty list.
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  EXPECT_TRUE(player->isOpen());
  EXPECT_TRUE(player->isPlaying()) << "a 5-second sound plays on after the call returns";
  EXPECT_EQ(contents(file->path()), asText(wave));
  // Confirms that the silent driver set by the test main is the one in use.
  EXPECT_EQ(soundDriverName(), "dummy");

  // stop closes the device, and a close without error deletes the sound file.
  playback.stop();
  EXPECT_FALSE(player->isOpen());
  EXPECT_FALSE(file->exists()) << "a successful close deletes the sound file";
  EXPECT_TRUE(boxes.empty());
}

// The sound device must not take over the signals that end the program.
TEST_F(PlaybackTest, SignalsStillEndTheProgram) {
  ASSERT_FALSE(playback.writeAndPlay(pcmWave(8000, 100)).empty());
  for (int signal : {SIGTERM, SIGINT}) {
    struct sigaction current {};
    // A null new action makes sigaction only read the handler installed for the signal.
    ASSERT_EQ(sigaction(signal, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << signal;
  }
}

// stop with nothing open may be called repeatedly without any box appearing.
TEST_F(PlaybackTest, StopWithNothingOpenIsQuiet) {
  playback.stop();
  playback.stop();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(file->exists()) << "nothing was closed, so nothing is deleted";
}

// A second writeAndPlay while the first sound plays rewrites the file and plays the new sound with
// no box, dealing with the sound already open itself.
TEST_F(PlaybackTest, PlayTwiceRestartsWithTheNewSound) {
  std::vector<std::uint8_t> first = pcmWave(8000, 3000), second = pcmWave(11025, 4000);
  ASSERT_FALSE(playback.writeAndPlay(first).empty());
  ASSERT_FALSE(playback.writeAndPlay(second).empty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(contents(file->path()), asText(second));
  // The device holds one sound: a second open on it is refused.
  EXPECT_FALSE(player->open(file->path()).empty());
}

// writeOnly writes the file without opening the device. playOnly then opens and plays the file
// already there, and both return its path.
TEST_F(PlaybackTest, WriteOnlyThenPlayOnly) {
  std::vector<std::uint8_t> wave = pcmWave(8000, 2000);
  EXPECT_EQ(playback.writeOnly(wave), file->path());
  EXPECT_FALSE(player->isOpen());
  EXPECT_EQ(contents(file->path()), asText(wave));
  EXPECT_EQ(playback.playOnly(), file->path());
  EXPECT_TRUE(player->isPlaying());
}

// Polls every 20 ms, for at most 20 seconds, until the 200 ms sound ends, relying on the silent
// driver still timing it.
TEST_F(PlaybackTest, SoundEndsOnItsOwn) {
  ASSERT_FALSE(playback.writeAndPlay(pcmWave(8000, 200)).empty());
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (player->isPlaying() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(player->isOpen()) << "a finished sound stays open until the next stop";
}

TEST_F(PlaybackTest, UnplayableFileShowsOpenError) {
  // Bytes that are not a wave fail to open: the result is empty and one Open Error box appears,
  // its text no longer than kSoundOpenErrorLimit.
  EXPECT_EQ(playback.writeAndPlay({'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'}), "");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Open Error");
  EXPECT_FALSE(boxes[0].text.empty());
  EXPECT_LE(boxes[0].text.size(), kSoundOpenErrorLimit);
  EXPECT_FALSE(player->isOpen());
  // The failed open left nothing to close, so stop adds no second box.
  playback.stop();
  EXPECT_EQ(boxes.size(), 1u);
}

// A device whose close fails: the only way to see the "Close Error" path.
class FailingClose final : public SoundPlayer {
 public:
  // open always succeeds without touching a file, and stop succeeds only while open.
  std::string open(const std::string&) override { open_ = true; return {}; }
  std::string play() override { return {}; }
  std::string stop() override { return open_ ? "" : "not open"; }
  // close always fails with 400 characters, which the Close Error box shows cut to
  // kSoundCloseErrorLimit.
  std::string close() override { return std::string(400, 'e'); }
  bool isOpen() const override { return open_; }
  bool isPlaying() const override { return false; }

 private:
  bool open_ = false;
};

// A failed close shows exactly one Close Error box and keeps the sound file, because only a close
// without error deletes it.
TEST(PlaybackCloseError, ShownAndSoundFileKept) {
  FailingClose device;
  auto file = SoundFile::create();
  std::vector<Box> boxes;
  SoundPlayback playback(device, file.get(), [&](const std::string& t, const std::string& x) { boxes.push_back({t, x}); });
  ASSERT_FALSE(playback.writeAndPlay(pcmWave(8000, 100)).empty());
  playback.stop();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Close Error");
  EXPECT_EQ(boxes[0].text, std::string(kSoundCloseErrorLimit, 'e'));
  EXPECT_TRUE(file->exists());
}

}  // namespace
