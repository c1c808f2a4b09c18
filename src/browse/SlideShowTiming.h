// How long a picture stays on screen in time-delay mode, and how long a photo's sound keeps it
// there when the show waits for sounds.
#pragma once

#include <cstdint>
#include <string>

namespace vlm {

struct WavePrompts;

// The sound's whole seconds (file size div the format's average bytes per second) in
// milliseconds, plus half a second; 500 when the file cannot be read as a wave file.
int soundHoldMs(const std::string& waveFile, const WavePrompts& prompts);
int soundHoldMs(std::uint64_t fileSize, std::uint32_t averageBytesPerSecond, bool readable);

// Timer 1 after a transition: the delay, or the sound's time when the show waits for sounds and
// the sound is longer.
int pictureHoldMs(int delayMs, int soundMs, bool syncSound);

}  // namespace vlm
