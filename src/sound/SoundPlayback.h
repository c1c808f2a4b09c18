// Playing a photo's sound: the sound is copied into the program's one sound file and handed to the
// sound device. Play and Stop commands and the slide show call these; the device keeps at most one
// sound open, and every play first stops and closes whatever is open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vlm {

class SoundFile;
class SoundPlayer;

inline constexpr const char* kSoundOpenErrorTitle = "Open Error";
inline constexpr const char* kSoundCloseErrorTitle = "Close Error";
inline constexpr std::size_t kSoundOpenErrorLimit = 540;
inline constexpr std::size_t kSoundCloseErrorLimit = 280;

class SoundPlayback {
 public:
  // warn shows a warning box without an owner window: (title, text).
  using Warn = std::function<void(const std::string& title, const std::string& text)>;

  SoundPlayback(SoundPlayer& player, SoundFile* file, Warn warn);

  // Stops and closes the open sound and deletes the sound file; nothing happens when nothing is
  // open. A failed close is reported as "Close Error" and the file is kept.
  void stop();
  // The Play command: stop, copy the wave into the sound file, open and play it. Returns the
  // sound file's path, or an empty text when nothing plays.
  std::string writeAndPlay(const std::vector<std::uint8_t>& wave);
  // The slide show while it prepares a picture: stop and copy; returns the path.
  std::string writeOnly(const std::vector<std::uint8_t>& wave);
  // The slide show after a transition: stop, then open and play what was copied before.
  std::string playOnly();

  std::string path() const;
  SoundPlayer& player() { return player_; }

 private:
  bool write(const std::vector<std::uint8_t>& wave);
  std::string openAndPlay();

  SoundPlayer& player_;
  SoundFile* file_;
  Warn warn_;
};

}  // namespace vlm
