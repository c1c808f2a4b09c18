// Handing a message to the user's own mail program (xdg-email).
#pragma once

#include <functional>
#include <string>
#include <vector>

class QObject;

namespace vlm {

// True when xdg-email is on the search path and the desktop names a handler for mailto links.
bool mailHandOffAvailable();

// The desktop id of the default mailto handler ("xdg-mime query default x-scheme-handler/mailto"),
// empty when there is none.
std::string mailtoHandler();

// Starts xdg-email with the subject, the body and one --attach per file (paths as bytes) and no
// recipient. The mail program may hold xdg-email until its own window closes, so this returns at
// once; finished gets the exit status (-1 when it did not start or crashed) unless owner is gone.
void handOffMail(const std::string& subject, const std::string& body, const std::vector<std::string>& files,
                 QObject* owner, std::function<void(int status)> finished);

}  // namespace vlm
