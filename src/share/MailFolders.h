// Private folders for the pictures handed to the user's mail program. The mail program reads the
// files after the hand-off returns, so they stay; folders older than a day go at the next start.
#pragma once

#include <ctime>
#include <set>
#include <string>
#include <string_view>

namespace vlm {

inline constexpr const char* kMailFolderPrefix = "~VLMMail_";
inline constexpr std::time_t kStaleMailFolderSeconds = 24 * 60 * 60;

// $TMPDIR when it names a folder, else /tmp. Never the library's folder.
std::string mailTempRoot();

// A new folder "~VLMMail_XXXXXX" (mode 0700) in root; empty when none could be made.
std::string makePrivateMailFolder(const std::string& root);

// "<safe name>.jpg" for a photo name: "/" and control characters become "_", a name that is
// empty, "." or ".." becomes "_", the whole name is at most 255 bytes, and a name already in
// used gets "_2", "_3", ... before ".jpg". The result is added to used.
std::string safeMailFileName(std::string_view photoName, std::set<std::string>& used);

// Removes our folders in root (their name starts with the prefix, they belong to this user and are
// real folders) whose last change is more than kStaleMailFolderSeconds before now, with the plain
// files inside them. Returns how many folders went.
int removeStaleMailFolders(const std::string& root, std::time_t now);

}  // namespace vlm
