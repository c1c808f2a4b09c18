/*
 * Fills a SlideShowSettings, either from the library store or by laying a list of option values
 * over it by name, and turns the delay text into whole seconds. The fallbacks passed to the store
 * match the struct's defaults.
 */
#include "SlideShowSettings.h"

#include <cctype>

#include "engine/LibraryStore.h"

namespace vlm {

namespace {
constexpr int kLongestDelaySeconds = 3600 * 24;
}

std::vector<int> SlideShowSettings::outputCodes() const {
  std::vector<int> codes;
  // Only the first 18 of the 24 stored codes are looked at. Zeros mark unused slots and are
  // skipped, and the uint16_t cast turns a negative code such as -1 into 65535.
  for (int i = 0; i < 18; ++i)
    if (captionCodes[static_cast<std::size_t>(i)] != 0)
      codes.push_back(static_cast<std::uint16_t>(captionCodes[static_cast<std::size_t>(i)]));
  return codes;
}

int parseDelaySeconds(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping inside the loop keeps a long run of digits from overflowing: "99999999" gives 86400.
    if (value > kLongestDelaySeconds) value = kLongestDelaySeconds;
  }
  // "  90s" gives 90 and "-5" gives 0; text with no digits gives 0.
  return negative ? 0 : static_cast<int>(value);
}

SlideShowSettings readSlideShowSettings(LibraryStore& store) {
  SlideShowSettings s;
  auto flag = [&](const char* name, int fallback) { return store.VLM_GetIntegerOption(name, static_cast<std::int16_t>(fallback)); };
  s.delaySeconds = parseDelaySeconds(store.VLM_GetStringOption("PictureDelay", "6"));
  // Only exactly 1 starts in time-delay mode; 0 or 2 start the show manual.
  s.startInTimeDelayMode = flag("PictureShowAuto", 1) == 1;
  s.randomOrder = flag("PictureShowRandom", 0) != 0;
  s.playSounds = flag("PictureShowSound", 0) != 0;
  s.syncSound = flag("PictureSyncSound", 1) != 0;
  s.keepPointer = flag("PictureShowCursor", 0) != 0;
  s.transition = flag("PictureShowTranValue", 0);
  s.speed = flag("PictureShowTranSpeed", 1);
  s.separator = store.VLM_GetStringOption("PictureShowSepString", "; ");
  s.captionCodes = store.VLM_GetArrayOption("ScreenShowShowCol", 0);
  s.captionFileName = flag("ScreenShowShowFilename", 0) != 0;
  s.captionColumnNames = flag("ScreenShowShowColumnName", 0) != 0;
  s.highQualityFit = flag("ResizeSlideShow", 0) != 0;
  return s;
}

void applyShowOptions(SlideShowSettings& s, const std::vector<LibraryOption>& values) {
  for (const LibraryOption& v : values) {
    const std::string& n = v.name;
    // Each name is looked up only under its own kind, so a value of the wrong kind for a known
    // name is ignored.
    if (v.kind == OptionKind::String) {
      if (n == "PictureDelay") s.delaySeconds = parseDelaySeconds(v.text);
      if (n == "PictureShowSepString") s.separator = v.text;
    } else if (v.kind == OptionKind::Array) {
      if (n == "ScreenShowShowCol") s.captionCodes = v.array;
    } else {
      // Same rule as readSlideShowSettings: PictureShowAuto must be exactly 1.
      if (n == "PictureShowAuto") s.startInTimeDelayMode = v.integer == 1;
      if (n == "PictureShowRandom") s.randomOrder = v.integer != 0;
      if (n == "PictureShowSound") s.playSounds = v.integer != 0;
      if (n == "PictureSyncSound") s.syncSound = v.integer != 0;
      if (n == "PictureShowCursor") s.keepPointer = v.integer != 0;
      if (n == "PictureShowTranValue") s.transition = v.integer;
      if (n == "PictureShowTranSpeed") s.speed = v.integer;
      if (n == "ScreenShowShowFilename") s.captionFileName = v.integer != 0;
      if (n == "ScreenShowShowColumnName") s.captionColumnNames = v.integer != 0;
      if (n == "ResizeSlideShow") s.highQualityFit = v.integer != 0;
    }
  }
}

}  // namespace vlm
