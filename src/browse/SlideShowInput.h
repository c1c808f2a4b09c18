// What a released key or a mouse button does in the show window.
#pragma once

#include <Qt>

namespace vlm {

enum class SlideShowAction {
  Nothing,           // the keys that start a show: Shift, plus, equals, numeric-pad plus
  BackAndAdvance,    // Page Up, Up arrow
  Advance,           // Page Down, Down arrow
  SwitchMode,        // End: manual -> time-delay and advance; time-delay -> manual
  EndShow,           // any other key
};

SlideShowAction slideShowKeyAction(int key);

}  // namespace vlm
