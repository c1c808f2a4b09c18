/*
 * Works out how long a picture stays up. A wave file's length comes from its size and byte rate,
 * and when the show syncs to sound the picture holds for the larger of that length and the delay.
 */
#include "SlideShowTiming.h"

#include <algorithm>
#include <limits>

#include "sound/WaveFile.h"

namespace vlm {

int soundHoldMs(std::uint64_t fileSize, std::uint32_t averageBytesPerSecond, bool readable) {
  std::uint64_t seconds = readable && averageBytesPerSecond ? fileSize / averageBytesPerSecond : 0;
  // A hostile header cannot make the timer wait longer than an int of milliseconds holds.
  seconds = std::min<std::uint64_t>(seconds, (std::numeric_limits<int>::max() - 500) / 1000);
  // E.g. 441000 bytes at 88200 per second is 5 s, so the hold is 5500 ms.
  return static_cast<int>(seconds * 1000 + 500);
}

int soundHoldMs(const std::string& waveFile, const WavePrompts& prompts) {
  WaveInfo info;
  if (openWave(waveFile, &info, prompts) != kWaveOk) return soundHoldMs(0, 0, false);
  int hold = soundHoldMs(info.file->size(), info.formatFields().averageBytesPerSecond, true);
  closeWave(info);
  return hold;
}

int pictureHoldMs(int delayMs, int soundMs, bool syncSound) {
  // Negative delays count as 0.
  delayMs = std::max(0, delayMs);
  return syncSound && soundMs > delayMs ? soundMs : delayMs;
}

}  // namespace vlm
