/*
 * Builds the install as an ordered list of steps, each a status text and an action, and runs one
 * per call to step until the list ends or a stop flag is set. The first step creates the record's
 * folder and opens the install record. The rest go through makeFolder, placeFile, writeFile and
 * runTool: the first three list what they create in the record, and all four add failures to
 * failures_ while the run goes on. finalMessage turns the flags and failures into the closing
 * text. writePackageEntries writes menu entries and the type package directly, with no steps and
 * no record.
 */
#include "InstallRun.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DesktopEntry.h"
#include "FileMapping.h"
#include "FileOps.h"
#include "MimePackage.h"

namespace vlm::setup {

namespace {

// Joins with exactly one slash between: join("/opt/v", "bin") gives "/opt/v/bin", and a folder of
// "/" gives "/bin" rather than "//bin".
std::string join(const std::string& folder, const std::string& name) {
  return (folder == "/" ? "" : folder) + "/" + name;
}

std::string registryText(const std::string& key, const std::string& value) {
  return "Creating Registry Entry - Key=" + key + ", value=" + value;
}

}  // namespace

// Every step is decided here from what the source folder holds at this moment; files that appear
// there later get no step.
InstallRun::InstallRun(InstallOptions options) : options_(std::move(options)) { addSteps(); }

std::string InstallRun::at(const std::string& relative) const { return join(options_.prefix, relative); }

// Folders made before a failure deeper in the chain are still recorded, so removal can find them;
// the failure is named by path and reason.
bool InstallRun::makeFolder(const std::string& path) {
  std::vector<std::string> created;
  std::string error;
  bool ok = makeDirectories(path, created, error);
  for (const std::string& folder : created) manifest_.record(ManifestKind::Directory, folder);
  if (!ok) failures_.push_back(path + ": " + error);
  return ok;
}

void InstallRun::placeFile(const std::string& source, const std::string& destination, bool executable,
                           const std::string& name) {
  // A parent that could not be made was already named by makeFolder, so the item returns without a
  // second entry.
  if (!makeFolder(parentOf(destination))) return;
  // Listed before it exists: an install cut short leaves nothing the record does not name.
  if (!manifest_.record(ManifestKind::File, destination)) {
    failures_.push_back(name + ": the install record could not be written");
    return;
  }
  std::string error;
  if (!copyFileReplacing(source, destination, executable, error)) failures_.push_back(name + ": " + error);
}

void InstallRun::writeFile(const std::string& destination, const std::string& bytes, const std::string& name) {
  if (!makeFolder(parentOf(destination))) return;
  if (!manifest_.record(ManifestKind::File, destination)) {
    failures_.push_back(name + ": the install record could not be written");
    return;
  }
  std::string error;
  if (!writeFileReplacing(destination, bytes, error)) failures_.push_back(name + ": " + error);
}

void InstallRun::runTool(const std::vector<std::string>& argv) {
  std::string error;
  // With no runner in the options the tool is skipped with no failure; when the runner fails, its
  // error text alone becomes the entry.
  if (options_.run && !options_.run(argv, error)) failures_.push_back(error);
}

void InstallRun::addSteps() {
  const std::string record = manifestPath(options_.prefix);
  steps_.push_back({"Creating " + parentOf(record), [this, record] {
                      std::vector<std::string> created;
                      std::string error;
                      // open is reached only when the folders exist, and the folders are recorded
                      // after open because record writes nothing while the file is closed.
                      bool ok = makeDirectories(parentOf(record), created, error) && manifest_.open(record);
                      for (const std::string& folder : created) manifest_.record(ManifestKind::Directory, folder);
                      if (!ok) {
                        // The only failure that ends the run: stopped_ makes finished true, and
                        // prefixFailed_ makes finalMessage report this failure alone.
                        prefixFailed_ = stopped_ = true;
                        // An empty error means makeDirectories succeeded and open failed, so the
                        // errno left by that failure supplies the reason.
                        failures_.push_back(parentOf(record) + ": " + (error.empty() ? std::strerror(errno) : error));
                      }
                    }});

  for (const Deliverable& item : deliverables()) {
    std::string source = join(options_.source, item.path);
    // An optional item absent from the source gets no step; a required one gets a step anyway, and
    // its copy failure is named when it runs.
    if (item.optional && !isRegularFile(source)) continue;
    steps_.push_back({std::string("Copying ") + item.path,
                      [this, source, item] { placeFile(source, at(item.path), item.executable, item.path); }});
  }

  // One step per regular file in the manual pictures folder, in sorted order; a folder that cannot
  // be read yields no steps.
  for (const std::string& name : regularFilesIn(join(options_.source, kManualPictures))) {
    std::string relative = std::string(kManualPictures) + "/" + name;
    steps_.push_back({"Copying " + relative, [this, relative] {
                        placeFile(join(options_.source, relative), at(relative), false, relative);
                      }});
  }

  const std::string templates = join(options_.source, kTemplateFolder);
  for (const std::string& name : templateFiles()) {
    std::string source = join(templates, name);
    // Only the listed templates present in the source are copied, each into the prefix's template
    // folder under the same name.
    if (!isRegularFile(source)) continue;
    std::string destination = join(at(kTemplateFolder), name);
    steps_.push_back({"Copying " + name, [this, source, destination, name] {
                        placeFile(source, destination, false, std::string(kTemplateFolder) + "/" + name);
                      }});
  }

  const std::string applications = join(options_.placement.shareDir, "applications");
  for (const MenuEntry& entry : menuEntries()) {
    std::string needed = join(options_.source, entry.needs);
    // An entry is made only when the file it names as needed was in the source.
    if (!isRegularFile(needed)) continue;
    steps_.push_back({std::string("Creating menu entry for ") + entry.name, [this, entry, applications] {
                        std::string text = desktopEntryText(entry, options_.prefix);
                        // Empty text means the prefix cannot be written into an entry, so nothing
                        // is written and the entry is named as failed.
                        if (text.empty()) {
                          failures_.push_back(std::string(entry.id) + ": the install path cannot be named in a menu entry");
                          return;
                        }
                        writeFile(join(applications, entry.id), text, entry.id);
                      }});
  }

  const std::string mimeRoot = join(options_.placement.shareDir, "mime");
  steps_.push_back({registryText(".vlm", kMimeType), [this, mimeRoot] {
                      writeFile(join(mimeRoot, std::string("packages/") + kMimePackageName), mimePackageText(),
                                kMimePackageName);
                    }});
  steps_.push_back({registryText(kMimeType, kMimeComment), [this, mimeRoot] {
                      runTool({"update-mime-database", mimeRoot});
                    }});
  steps_.push_back({registryText(std::string(kMimeType) + "\\shell\\open\\command", mainExecLine(options_.prefix)),
                    [this, applications] {
                      // Runs after every menu entry step; the default handler is set through
                      // xdg-mime only for a per-user placement.
                      runTool({"update-desktop-database", applications});
                      if (options_.placement.perUser) runTool({"xdg-mime", "default", kMainEntryId, kMimeType});
                    }});

  steps_.push_back({"Removing obsolete templates", [this] {
                      for (const std::string& name : obsoleteTemplateFiles()) {
                        std::string path = join(at(kTemplateFolder), name);
                        // ENOENT and ENOTDIR mean the template or its folder is already gone,
                        // which is not a failure.
                        if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
                          failures_.push_back(std::string(kTemplateFolder) + "/" + name + ": " + std::strerror(errno));
                      }
                    }});
}

std::string InstallRun::step() {
  if (finished()) return finalMessage();
  // next_ moves before the action runs, so the following call goes on to the next step even if
  // this one stops the run.
  Step& current = steps_[next_++];
  current.action();
  return current.status;
}

std::string InstallRun::finalMessage() const {
  // failures_.front() is the prefix failure, since the first step is the only one that sets
  // prefixFailed_ and nothing is pushed before it.
  if (prefixFailed_) return std::string(kPathNotCreatedText) + "\n\n" + failures_.front();
  std::string text;
  if (cancelled_) {
    text = kAbortedText;
  } else if (failures_.empty()) {
    text = kInstalledText;
  } else {
    text = "Vellumine was installed, but these items failed:";
    for (const std::string& failure : failures_) text += "\n  " + failure;
  }
  // The note on where menu entries went follows the success text and the failure list alike, but
  // not a cancellation.
  if (!cancelled_ && options_.placement.outsidePrefix)
    text += "\n\nThe menu entries and the library type are in " + options_.placement.shareDir +
            ", because the desktop does not look in " + options_.prefix + "/share.";
  return text;
}

// Writes each packaged entry with an empty prefix, skipping the editor's entry unless withEditor
// is set, then the type package; the first error stops it, and nothing is recorded.
bool writePackageEntries(const std::string& shareDir, bool withEditor, std::string& error) {
  std::vector<std::string> created;
  if (!makeDirectories(join(shareDir, "applications"), created, error) ||
      !makeDirectories(join(shareDir, "mime/packages"), created, error))
    return false;
  for (const MenuEntry& entry : menuEntries()) {
    if (!entry.packaged || (!withEditor && std::string(entry.needs) == "bin/velledit")) continue;
    if (!writeFileReplacing(join(join(shareDir, "applications"), entry.id), desktopEntryText(entry, ""), error))
      return false;
  }
  return writeFileReplacing(join(shareDir, std::string("mime/packages/") + kMimePackageName), mimePackageText(),
                            error);
}

}  // namespace vlm::setup
