/*
 * Removes an install using only what its record lists. The constructor reads the record into
 * entries_ and sets a state. run acts only in the Ready state: it deletes recorded files newest
 * first, rebuilds or removes the type and menu databases those files lived in, clears this
 * program's handler and settings from the user's config folder, and last removes recorded folders
 * innermost first. mayRemove confines every recorded deletion to paths below the prefix or to a
 * few desktop-file shapes, and the record is deleted only when no failure was collected.
 */
#include "UninstallRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "FileMapping.h"
#include "FileOps.h"
#include "MimeAppsList.h"

namespace vlm::setup {

namespace {

// Text after the last slash; with no slash, npos + 1 wraps to 0 and the whole string is returned.
std::string nameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isDesktopFolder(const std::string& path) { return endsWith(path, "/applications"); }
bool isMimePackages(const std::string& path) { return endsWith(path, "/mime/packages"); }

// The files update-mime-database writes, and its per-media-type folders (removed only when empty).
void removeMimeDatabase(const std::string& mime) {
  static const char* const files[] = {"XMLnamespaces", "aliases", "generic-icons", "globs", "globs2", "icons",
                                      "magic", "mime.cache", "subclasses", "treemagic", "types", "version"};
  // Results are not checked: a file already gone is fine, and rmdir leaves any media-type folder
  // that still holds other types.
  for (const char* name : files) ::unlink((mime + "/" + name).c_str());
  ::unlink((mime + "/" + kMimeType + ".xml").c_str());
  static const char* const mediaTypes[] = {"application", "audio", "font", "image", "inode", "message", "model",
                                           "multipart", "text", "video", "x-content", "x-epoc"};
  for (const char* name : mediaTypes) ::rmdir((mime + "/" + name).c_str());
}

}  // namespace

UninstallRun::UninstallRun(std::string prefix, DesktopEnvironment env, ProgramRunner run)
    : prefix_(normalPath(prefix, "/")), env_(std::move(env)), run_(std::move(run)) {
  switch (readManifest(manifestPath(prefix_), entries_)) {
    case ManifestReadResult::Ok: state_ = UninstallState::Ready; break;
    case ManifestReadResult::Missing: state_ = UninstallState::NotInstalled; break;
    case ManifestReadResult::Unreadable:
    case ManifestReadResult::Damaged: state_ = UninstallState::Damaged; break;
  }
}

std::string UninstallRun::refusalMessage() const {
  if (state_ == UninstallState::Damaged)
    return "The install record " + manifestPath(prefix_) +
           " cannot be read or is damaged.\nNothing has been removed.";
  return "Vellumine is not installed in " + prefix_ + ": there is no install record " + manifestPath(prefix_) +
         ".\nNothing has been removed.";
}

bool UninstallRun::mayRemove(const ManifestEntry& entry, const std::string& prefix) {
  const std::string& path = entry.path;
  const std::string root = prefix == "/" ? "" : prefix;
  // The slash in the test keeps "/opt/vx/a" from counting as below "/opt/v"; a prefix of "/" lets
  // every absolute path through.
  if (path.size() > root.size() + 1 && path.compare(0, root.size() + 1, root + "/") == 0) return true;
  std::string parent = parentOf(path);
  std::string name = nameOf(path);
  // Outside the prefix, a file qualifies only as one of our menu entries or our type package, and
  // a folder only as an applications, mime or mime/packages folder.
  if (entry.kind == ManifestKind::File) {
    if (isDesktopFolder(parent)) return name.rfind("vellumine", 0) == 0 && endsWith(name, ".desktop");
    if (isMimePackages(parent)) return name == kMimePackageName;
    return false;
  }
  return isDesktopFolder(path) || isMimePackages(path) || endsWith(path, "/mime");
}

void UninstallRun::run() {
  if (state_ != UninstallState::Ready) return;
  std::set<std::string> mimeRoots;
  std::set<std::string> desktopFolders;

  // Files, newest first.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->kind != ManifestKind::File) continue;
    // A file outside the install is named as a failure and kept; one already gone is not a
    // failure.
    if (!mayRemove(*it, prefix_)) {
      failures_.push_back(it->path + ": outside the install, left alone");
      continue;
    }
    std::string parent = parentOf(it->path);
    // Folders that held removed entries or packages are noted, so each database is dealt with once
    // below.
    if (isMimePackages(parent)) mimeRoots.insert(parentOf(parent));
    if (isDesktopFolder(parent)) desktopFolders.insert(parent);
    if (::unlink(it->path.c_str()) != 0 && errno != ENOENT)
      failures_.push_back(it->path + ": " + std::strerror(errno));
  }

  // Where the install made the type or menu folder and nothing else is left in it, the database
  // files in it are ours too and go; elsewhere the database is rebuilt without us.
  std::set<std::string> madeFolders;
  for (const ManifestEntry& entry : entries_)
    if (entry.kind == ManifestKind::Directory && mayRemove(entry, prefix_)) madeFolders.insert(entry.path);
  std::string error;
  for (const std::string& mime : mimeRoots) {
    const std::string packages = mime + "/packages";
    // A successful rmdir is the emptiness test; if it fails, or the install did not make both
    // folders, the database is rebuilt while packages still exists.
    if (madeFolders.count(packages) && madeFolders.count(mime) && ::rmdir(packages.c_str()) == 0) {
      removeMimeDatabase(mime);
    } else if (run_ && pathExists(packages) && !run_({"update-mime-database", mime}, error)) {
      failures_.push_back(error);
    }
  }
  for (const std::string& folder : desktopFolders) {
    const std::string cache = folder + "/mimeinfo.cache";
    std::vector<std::string> left = regularFilesIn(folder);
    // A folder the install made that is left empty, or holds only the cache, loses the cache;
    // otherwise it is rebuilt if it still exists.
    if (madeFolders.count(folder) && (left.empty() || left == std::vector<std::string>{"mimeinfo.cache"})) {
      ::unlink(cache.c_str());
    } else if (run_ && pathExists(folder) && !run_({"update-desktop-database", folder}, error)) {
      failures_.push_back(error);
    }
  }

  // The handler and the settings file are cleared in the current user's config folder, whatever
  // the prefix; the settings folder goes only if empty.
  if (!removeOurHandler(env_.configHome, error)) failures_.push_back(error);
  const std::string settingsFolder = env_.configHome + "/Vellumine";
  const std::string settings = settingsFolder + "/Vellumine.conf";
  if (::unlink(settings.c_str()) != 0 && errno != ENOENT) failures_.push_back(settings + ": " + std::strerror(errno));
  ::rmdir(settingsFolder.c_str());

  // Folders the install made, innermost first; one still holding something stays.
  const std::string recordFolder = parentOf(manifestPath(prefix_));
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    // The record's own folder is skipped here because the record is still in it.
    if (it->kind != ManifestKind::Directory || it->path == recordFolder || !mayRemove(*it, prefix_)) continue;
    // ENOTEMPTY or EEXIST means the folder still holds something, so it stays without a failure.
    if (::rmdir(it->path.c_str()) != 0 && errno != ENOENT && errno != ENOTEMPTY && errno != EEXIST)
      failures_.push_back(it->path + ": " + std::strerror(errno));
  }

  // With something left, the record stays so that another run can finish the job.
  if (!failures_.empty()) return;
  const std::string record = manifestPath(prefix_);
  if (::unlink(record.c_str()) != 0 && errno != ENOENT) {
    failures_.push_back(record + ": " + std::strerror(errno));
    return;
  }
  ::rmdir(recordFolder.c_str());
  // With the record gone, its folder and any recorded folder containing it are retried: for
  // "/opt/v/share/vellumine", a recorded "/opt/v/share" matches.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->kind == ManifestKind::Directory && it->path != recordFolder && mayRemove(*it, prefix_) &&
        recordFolder.compare(0, it->path.size() + 1, it->path + "/") == 0)
      ::rmdir(it->path.c_str());
}

std::string UninstallRun::finalMessage() const {
  if (state_ != UninstallState::Ready) return refusalMessage();
  if (failures_.empty()) return kRemovedText;
  std::string text = "Vellumine could not be removed completely. These items were left:";
  for (const std::string& failure : failures_) text += "\n  " + failure;
  return text;
}

}  // namespace vlm::setup
