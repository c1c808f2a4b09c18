// The show settings, read from the library options the first time a show needs them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/LibraryOption.h"

namespace vlm {

class LibraryStore;

struct SlideShowSettings {
  int delaySeconds = 6;              // "PictureDelay" (decimal text)
  bool startInTimeDelayMode = true;  // "PictureShowAuto" == 1
  bool randomOrder = false;          // "PictureShowRandom"
  bool playSounds = false;           // "PictureShowSound"
  bool syncSound = true;             // "PictureSyncSound": wait for the sound before the next picture
  bool keepPointer = false;          // "PictureShowCursor"
  int transition = 0;                // "PictureShowTranValue"
  int speed = 1;                     // "PictureShowTranSpeed": 0 slow, 1 medium, 2 fast
  std::string separator = "; ";      // "PictureShowSepString"
  std::array<std::int16_t, 24> captionCodes{};  // "ScreenShowShowCol"
  bool captionFileName = false;      // "ScreenShowShowFilename"
  bool captionColumnNames = false;   // "ScreenShowShowColumnName"
  bool highQualityFit = false;       // "ResizeSlideShow"

  int delayMs() const { return delaySeconds * 1000; }
  // The caption's output codes: the first 18 chosen (non-zero) values.
  std::vector<int> outputCodes() const;
};

SlideShowSettings readSlideShowSettings(LibraryStore& store);

// Puts option values (as the library would hold them) into the settings, by the option names
// above; other names are ignored.
void applyShowOptions(SlideShowSettings& settings, const std::vector<LibraryOption>& values);

// "PictureDelay" as the C library reads a number: leading blanks, a sign, then digits up to the
// first other character. Negative values count as 0; the result is at most one day.
int parseDelaySeconds(const std::string& text);

}  // namespace vlm
