// The main toolbar's icons: the desktop theme's icon where a freedesktop name fits the command,
// otherwise (and when the theme lacks it) our own drawing, made at every size the toolbar uses.
#pragma once

#include <QIcon>

namespace vlm {

// The icon of a toolbar command; a null icon for a command without one.
QIcon toolbarIcon(int commandId);

// Our own drawing for a command at one size (what the icon falls back to); null when none.
QPixmap drawnToolbarIcon(int commandId, int size);

}  // namespace vlm
