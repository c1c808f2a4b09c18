// The sound device of the program: at most one wave file open at a time, played asynchronously.
// Each call answers with an empty text on success or the device's error text.
#pragma once

#include <memory>
#include <string>

namespace vlm {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Loads a wave file; fails while another one is open.
  virtual std::string open(const std::string& path) = 0;
  // Starts the open sound and returns at once.
  virtual std::string play() = 0;
  // Halts the open sound; fails when nothing is open.
  virtual std::string stop() = 0;
  // Lets go of the open sound and its file; fails when nothing is open.
  virtual std::string close() = 0;
  virtual bool isOpen() const = 0;
  // True while the open sound has not played to its end.
  virtual bool isPlaying() const = 0;
};

// The SDL2 audio device. Without a usable audio server or card (and always with
// SDL_AUDIODRIVER=dummy) it falls back to SDL's silent driver, which still takes as long as the
// sound lasts, so that everything timed by a sound behaves the same.
std::unique_ptr<SoundPlayer> makeSoundPlayer();
// Name of the SDL audio driver in use after the first open ("dummy", "pulseaudio", ...).
std::string soundDriverName();

}  // namespace vlm
