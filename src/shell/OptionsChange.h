// What the Options sheet tells the parts that keep or show what the options say.
#pragma once

#include <vector>

#include "engine/LibraryOption.h"

namespace vlm {

enum class OptionsTopic {
  PictureWindow,  // the picture pane's options: show the current photo again
  ListFont,       // "PhotoListBodyFont": make the list's body font again and repaint
  ShowSettings,   // values for the slide show's settings, in `values`
};

struct OptionsChange {
  OptionsTopic topic = OptionsTopic::PictureWindow;
  // ShowSettings: option values by name, as the library would hold them. The read-only library
  // cannot keep them, so whoever runs shows takes them over for the rest of the program run.
  std::vector<LibraryOption> values;
};

}  // namespace vlm
