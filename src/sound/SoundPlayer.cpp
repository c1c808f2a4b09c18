#include "SoundPlayer.h"

#include <SDL.h>

namespace vlm {

namespace {

constexpr const char* kNotOpen = "The sound device is not open.";
constexpr const char* kAlreadyOpen = "A sound is already open on the sound device.";

// Audio is started on first use; a back end that cannot start (no server, no card) is replaced by
// SDL's silent driver.
bool startAudio() {
  if (SDL_WasInit(SDL_INIT_AUDIO)) return true;
  // SDL would otherwise turn SIGINT and SIGTERM into events nobody reads: the program could no
  // longer be ended by a signal.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

bool onSilentDriver() {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver && SDL_strcmp(driver, "dummy") == 0;
}

class SdlSoundPlayer final : public SoundPlayer {
 public:
  ~SdlSoundPlayer() override { close(); }

  std::string open(const std::string& path) override {
    if (device_) return kAlreadyOpen;
    if (!startAudio()) return std::string("The sound system cannot start: ") + SDL_GetError();
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &samples, &length))
      return "The file \"" + path + "\" cannot be played: " + SDL_GetError();
    // Buffers of about 25 ms: stop and close answer at once and the end of a sound is seen promptly.
    spec.samples = 256;
    while (spec.samples < 4096 && spec.samples * 2 * 40 <= spec.freq) spec.samples = static_cast<Uint16>(spec.samples * 2);
    device_ = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (!device_ && !onSilentDriver()) {
      // The machine's audio server or card refused: keep timing the sound on the silent driver.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      if (startAudio()) device_ = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    }
    if (!device_) {
      std::string error = std::string("The sound device cannot be opened: ") + SDL_GetError();
      SDL_FreeWAV(samples);
      return error;
    }
    int queued = SDL_QueueAudio(device_, samples, length);
    SDL_FreeWAV(samples);
    if (queued != 0) {
      std::string error = std::string("The sound cannot be queued: ") + SDL_GetError();
      close();
      return error;
    }
    return {};
  }

  std::string play() override {
    if (!device_) return kNotOpen;
    SDL_PauseAudioDevice(device_, 0);
    return {};
  }

  std::string stop() override {
    if (!device_) return kNotOpen;
    SDL_PauseAudioDevice(device_, 1);
    SDL_ClearQueuedAudio(device_);
    return {};
  }

  std::string close() override {
    if (!device_) return kNotOpen;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    return {};
  }

  bool isOpen() const override { return device_ != 0; }

  bool isPlaying() const override {
    return device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING && SDL_GetQueuedAudioSize(device_) > 0;
  }

 private:
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<SoundPlayer> makeSoundPlayer() { return std::make_unique<SdlSoundPlayer>(); }

std::string soundDriverName() {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver ? driver : "";
}

}  // namespace vlm
