// Handing a message to the user's own mail program (xdg-email).
#pragma once

namespace vlm {

// True when xdg-email is on the search path and the desktop names a handler for mailto links.
bool mailHandOffAvailable();

}  // namespace vlm
