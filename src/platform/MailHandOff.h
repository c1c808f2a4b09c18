// Handing a message to the user's own mail program (xdg-email).
#pragma once

#include <string>
#include <vector>

namespace vlm {

// True when xdg-email is on the search path and the desktop names a handler for mailto links.
bool mailHandOffAvailable();

// The desktop id of the default mailto handler ("xdg-mime query default x-scheme-handler/mailto"),
// empty when there is none.
std::string mailtoHandler();

// Runs xdg-email with the subject, the body and one --attach per file (paths as bytes), no
// recipient, and waits for it while the program's events go on. Its exit status; -1 when it did
// not start or crashed.
int handOffMail(const std::string& subject, const std::string& body, const std::vector<std::string>& files);

}  // namespace vlm
