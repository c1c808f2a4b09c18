// The caps-lock, num-lock and scroll-lock states for the status bar's "CAP", "NUM" and "SCRL"
// panes. Qt has no portable way to read them; on X11 they come from the keyboard extension's
// named indicators, elsewhere (Wayland, offscreen) they are unknown and the panes stay blank.
#pragma once

#include <optional>

namespace vlm {

struct LockKeys {
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

// Empty when the platform cannot tell.
std::optional<LockKeys> readLockKeys();

}  // namespace vlm
