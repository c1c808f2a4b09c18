/*
 * Routes every play request through one order: stop and close whatever the player holds, delete
 * the sound file, copy the new wave into it, then open and play it. writeOnly and playOnly split
 * that order in two.
 */
#include "SoundPlayback.h"

#include "SoundFile.h"
#include "SoundPlayer.h"

namespace vlm {

SoundPlayback::SoundPlayback(SoundPlayer& player, SoundFile* file, Warn warn)
    : player_(player), file_(file), warn_(std::move(warn)) {}

// Empty when no sound file was given, so the player is then asked to open an empty path.
std::string SoundPlayback::path() const { return file_ ? file_->path() : std::string(); }

void SoundPlayback::stop() {
  // Stopping a device with nothing open fails; that is the quiet "nothing plays" case.
  if (!player_.stop().empty()) return;
  std::string error = player_.close();
  if (!error.empty()) {
    if (warn_) warn_(kSoundCloseErrorTitle, error.substr(0, kSoundCloseErrorLimit));
    return;
  }
  // Deleted only after a successful close, so the device never holds a removed file.
  if (file_) file_->remove();
}

bool SoundPlayback::write(const std::vector<std::uint8_t>& wave) {
  return file_ && file_->write(wave.data(), wave.size());
}

std::string SoundPlayback::openAndPlay() {
  std::string error = player_.open(path());
  if (!error.empty()) {
    if (warn_) warn_(kSoundOpenErrorTitle, error.substr(0, kSoundOpenErrorLimit));
    return {};
  }
  player_.play();
  return path();
}

std::string SoundPlayback::writeAndPlay(const std::vector<std::uint8_t>& wave) {
  stop();
  write(wave);
  return openAndPlay();
}

std::string SoundPlayback::writeOnly(const std::vector<std::uint8_t>& wave) {
  stop();
  write(wave);
  return path();
}

std::string SoundPlayback::playOnly() {
  stop();
  return openAndPlay();
}

}  // namespace vlm
